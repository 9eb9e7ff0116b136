// The versions of a component at 2,000 elements, each with its folder tree and three files (a
// 24 KB screenshot, a unit description, an XML file): the store's part of a commit beside the
// recording that follows it (and what one changed text adds to the content store), listing 200
// versions and the size of a history of 200, comparing two versions (and a version with the folder
// as it is), and restoring one.
#include "AttributeFiles.h"
#include "BenchScripts.h"
#include "ContentStore.h"
#include "FileIo.h"
#include "Naming.h"
#include "ScriptCheck.h"
#include "TextFiles.h"
#include "VersionDiff.h"
#include "VersionHistory.h"
#include "VersionRestore.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kElements = 2000;

// A file written plainly, for the set-up (the editor's own writes are atomic and synced).
void writePlain(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Bytes below a folder.
qint64 bytesBelow(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

struct Component
{
    QTemporaryDir dir;
    QString folder;
    QStringList script;
    QStringList hints;
    ContentStore store;

    Component() : folder(dir.filePath(QStringLiteral("7_4_Bench"))), store(dir.filePath(QStringLiteral("content")))
    {
        script = MakeBenchScript(kElements, hints, folder);
        SaveLines(folder + QStringLiteral("/Tirno.ini"), LineList{script, TextEncoding::Ansi});
        for (const AttributeFile file : AllAttributeFiles())
            SaveLines(AttributeFilePath(folder, file, AttributeForm::Committed),
                      LineList{file == AttributeFile::Hints ? hints : QStringList(), TextEncoding::Ansi});
        writePlain(folder + QStringLiteral("/info.ini"), QByteArrayLiteral("Bench\r\nБенч\r\n"));
        QRandomGenerator random(7);
        for (int id = 1; id <= kElements; ++id) {
            const QString element = folder + QStringLiteral("/ID_") + QString::number(id);
            CreateElementFolderTree(element);
            QByteArray shot(24 * 1024, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(shot.data()), shot.size() / 4);
            writePlain(element + QStringLiteral("/screenshot.jpg"), shot);
            writePlain(element + QStringLiteral("/InfoBigRus.txt"),
                            QStringLiteral("Юнит %1: описание в несколько строк.\r\n").arg(id).repeated(20).toUtf8());
            writePlain(element + QStringLiteral("/Files for copy/Beyond the Sword/Assets/unit.xml"),
                            QStringLiteral("<Unit><Type>UNIT_%1</Type></Unit>\r\n").arg(id).toUtf8());
        }
    }

    // One hint changed, as a texts import or an edit and commit leave it.
    void changeHint(int n)
    {
        hints[1] = QStringLiteral("Подсказка ") + QString::number(n);
        SaveLines(AttributeFilePath(folder, AttributeFile::Hints, AttributeForm::Committed), LineList{hints, TextEncoding::Ansi});
    }

    // The store's part of the element page's commit with one caption changed: the check of the
    // script, every element's folder tree, the script, the working copies committed.
    void commit(int n)
    {
        MakeWorkingCopies(folder);
        script[2] = QStringLiteral("Caption ") + QString::number(n);
        const QString objection =
            CheckElementScriptBytes(EncodeLineList(LineList{script, TextEncoding::Ansi}), folder, true);
        benchmark::DoNotOptimize(objection);
        for (int id = 1; id <= kElements; ++id)
            CreateElementFolderTree(folder + QStringLiteral("/ID_") + QString::number(id));
        SaveLines(folder + QStringLiteral("/Tirno.ini"), LineList{script, TextEncoding::Ansi});
        CommitWorkingCopies(folder);
        DiscardWorkingCopies(folder);
    }
};

// One component for every benchmark (making it takes long); each starts from what the one before
// left.
Component &component()
{
    static Component c;
    return c;
}

// A time some seconds after now: the files just written count as settled.
QDateTime settled(int n)
{
    return QDateTime::currentDateTimeUtc().addSecs(10 + n);
}

void BM_Commit(benchmark::State &state)
{
    Component &c = component();
    int n = 0;
    for (auto _ : state)
        c.commit(n++);
}

// After a commit that changed a caption: the recording told that the commit filled no element
// folder (range 1), and the recording that looks at the whole folder (range 0).
void BM_RecordAfterCommit(benchmark::State &state)
{
    Component &c = component();
    RecordVersion(c.folder, kVersionOfCommit, 0, c.store, settled(0));
    const std::optional<QStringList> touched =
        state.range(0) ? std::optional<QStringList>(QStringList()) : std::optional<QStringList>();
    int n = 0;
    double stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.commit(++n);
        const qint64 before = bytesBelow(c.store.root());
        state.ResumeTiming();
        RecordVersion(c.folder, kVersionOfCommit, 1, c.store, settled(n), touched);
        state.PauseTiming();
        stored += double(bytesBelow(c.store.root()) - before);
        state.ResumeTiming();
    }
    state.counters["stored_KiB"] = stored / 1024 / double(n);
}

// One hint changed (a texts import): the recording that looks at the top only (range 1), and the
// whole one (range 0).
void BM_RecordOneTextChanged(benchmark::State &state)
{
    Component &c = component();
    RecordVersion(c.folder, kVersionOfCommit, 0, c.store, settled(0));
    const std::optional<QStringList> touched =
        state.range(0) ? std::optional<QStringList>(QStringList()) : std::optional<QStringList>();
    int n = 0;
    double stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.changeHint(++n);
        const qint64 before = bytesBelow(c.store.root());
        state.ResumeTiming();
        RecordVersion(c.folder, kVersionOfTextsImport, 1, c.store, settled(n), touched);
        state.PauseTiming();
        stored += double(bytesBelow(c.store.root()) - before);
        state.ResumeTiming();
    }
    state.counters["stored_KiB"] = stored / 1024 / double(n);
}

// The first recording of a component: every file read and stored.
void BM_RecordFirst(benchmark::State &state)
{
    Component &c = component();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearHistory(c.folder, c.store);
        state.ResumeTiming();
        RecordVersion(c.folder, kVersionOfCommit, 0, c.store, settled(n++));
    }
    state.counters["store_MiB"] = double(bytesBelow(c.store.root())) / 1024 / 1024;
}

void BM_List200(benchmark::State &state)
{
    Component &c = component();
    ClearHistory(c.folder, c.store);
    RecordVersion(c.folder, kVersionOfCommit, 0, c.store, settled(0));
    // 199 more versions (their files are copies of the first: listing reads no manifest).
    const QString history = ComponentHistoryFolder(c.folder, c.store);
    const QByteArray first = ReadWholeFile(history + QStringLiteral("/00000001.version"));
    for (int id = 2; id <= 200; ++id)
        WriteFileAtomic(history + QStringLiteral("/%1.version").arg(id, 8, 10, QLatin1Char('0')), first);
    for (auto _ : state) {
        const QList<VersionInfo> versions = ListVersions(c.folder, c.store);
        if (versions.size() != 200)
            state.SkipWithError("versions missing");
        benchmark::DoNotOptimize(versions);
    }
}

// The history's size as the tab shows it, over 200 versions each after one changed hint and one
// element's description changed (every one with parts and chunks of its own; made once): asked
// again with nothing new (range 0), and after one more such version (range 1). "first_ms" is the
// first time it is asked, when every manifest is read; "later_session_ms" the first time in a later
// session, which starts from what the first wrote beside the versions.
void BM_HistorySize200(benchmark::State &state)
{
    Component &c = component();
    int n = 0;
    auto oneMore = [&c, &n] {
        ++n;
        c.changeHint(1000 + n);
        const QString element = QStringLiteral("ID_") + QString::number(1 + (n * 7) % kElements);
        writePlain(c.folder + QLatin1Char('/') + element + QStringLiteral("/InfoBigRus.txt"),
                   QStringLiteral("Описание %1, изменённое.\r\n").arg(n).repeated(20).toUtf8());
        RecordVersion(c.folder, kVersionOfCommit, 1, c.store, settled(n), QStringList{element});
    };
    static double laterMs = 0;
    static double firstMs = [&] {
        ClearHistory(c.folder, c.store);
        RecordVersion(c.folder, kVersionOfCommit, 0, c.store, settled(0));
        while (n < 199)
            oneMore();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(HistorySize(c.folder, c.store));
        const double first = double(timer.nsecsElapsed()) / 1e6;
        // A later session: what was counted is read from beside the versions.
        HistorySize(c.dir.filePath(QStringLiteral("7_5_Other")), c.store);
        timer.restart();
        benchmark::DoNotOptimize(HistorySize(c.folder, c.store));
        laterMs = double(timer.nsecsElapsed()) / 1e6;
        return first;
    }();
    n = 1000 * int(state.range(0) + 1);
    if (ListVersions(c.folder, c.store).size() < 200)
        state.SkipWithError("versions missing");
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            oneMore();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(HistorySize(c.folder, c.store));
    }
    state.counters["first_ms"] = firstMs;
    state.counters["later_session_ms"] = laterMs;
    state.counters["MiB"] = double(HistorySize(c.folder, c.store)) / 1024 / 1024;
}

// Two versions apart by 20 elements deleted with their folders, 10 moved, 50 texts changed (made
// once: every repetition compares the same two).
QPair<QString, QString> twoVersions()
{
    static const QPair<QString, QString> ids = [] {
        Component &c = component();
        const QString first = RecordVersion(c.folder, kVersionOfCommit, 0, c.store, settled(0)).version.id;
        QStringList script = c.script;
        for (int i = 0; i < 50; ++i)
            c.hints[1 + 3 * i] = QStringLiteral("Новая подсказка ") + QString::number(i);
        SaveLines(AttributeFilePath(c.folder, AttributeFile::Hints, AttributeForm::Committed), LineList{c.hints, TextEncoding::Ansi});
        for (int i = 0; i < 10; ++i)
            script.move(script.indexOf(QStringLiteral("{LABEL}"), 100 * (i + 1)), script.size() - 2);
        SaveLines(c.folder + QStringLiteral("/Tirno.ini"), LineList{script, TextEncoding::Ansi});
        for (int id = 1900; id < 1920; ++id)
            QDir(c.folder + QStringLiteral("/ID_") + QString::number(id)).removeRecursively();
        const QString second = RecordVersion(c.folder, kVersionOfCommit, 0, c.store, settled(1)).version.id;
        return qMakePair(first, second);
    }();
    return ids;
}

void BM_Diff(benchmark::State &state)
{
    Component &c = component();
    const QPair<QString, QString> ids = twoVersions();
    for (auto _ : state) {
        const VersionDiff diff = DiffVersions(c.folder, ids.first, ids.second, c.store);
        state.counters["texts"] = double(diff.texts.size());
        state.counters["files"] = double(diff.files.size());
    }
}

// The version chosen in the history list against the folder as it is now (the history tab's view).
void BM_DiffWithCurrent(benchmark::State &state)
{
    Component &c = component();
    const QPair<QString, QString> ids = twoVersions();
    for (auto _ : state) {
        const VersionDiff diff = DiffWithCurrent(c.folder, ids.first, c.store);
        state.counters["files"] = double(diff.files.size());
    }
}

// Restoring the version before one changed text and twenty element folders, back and forth.
void BM_Restore(benchmark::State &state)
{
    Component &c = component();
    RecordVersion(c.folder, kVersionOfCommit, 0, c.store, settled(0));
    c.changeHint(1);
    for (int id = 1920; id < 1940; ++id)
        QDir(c.folder + QStringLiteral("/ID_") + QString::number(id)).removeRecursively();
    const QString newer = RecordVersion(c.folder, kVersionOfCommit, 0, c.store, settled(1)).version.id;
    const QString older = QString::number(newer.toInt() - 1);
    bool back = true;
    for (auto _ : state) {
        state.counters["written"] = RestoreVersion(c.folder, back ? older : newer, c.store).written;
        back = !back;
    }
}

} // namespace

BENCHMARK(BM_Commit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RecordAfterCommit)->Arg(1)->Arg(0)->ArgName("touched")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RecordOneTextChanged)->Arg(1)->Arg(0)->ArgName("touched")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Diff)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DiffWithCurrent)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RecordFirst)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_List200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistorySize200)->Arg(0)->Arg(1)->ArgName("after_one_more")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
