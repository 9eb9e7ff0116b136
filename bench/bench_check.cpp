// The full check against the plain script check: the script part of the full check on the same
// 20,000-element script, the whole check of a 20,000-element component (attribute files and every
// element folder with its tree and three files), and the whole demo store. Bytes processed are the script's, so
// the MB/s figures of the script benchmarks compare directly. A plain walk of the same element
// folders with the system's own calls is the floor under the check (Unix only).

#include "BenchScripts.h"
#include "ComponentCheck.h"
#include "Cp1251.h"
#include "FileIo.h"
#include "InfoIni.h"
#include "ModFiles.h"
#include "Naming.h"
#include "ScriptCheck.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

namespace {

constexpr int kElements = 20000;

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "bench_check: %s\n", why);
    std::abort();
}

// A temporary folder in memory where the system has one: a whole component tree is half a
// million folders.
QString temporaryBase()
{
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/bench_check-XXXXXX")
                                                               : QDir::tempPath() + QStringLiteral("/bench_check-XXXXXX");
}

struct Component
{
    QTemporaryDir dir{temporaryBase()};
    QString path;
    qint64 scriptSize = 0;
    int folders = 0;

    // withTrees: every element but the labels gets its folder and folder tree, as after a commit,
    // and three files in it;
    // otherwise only the value editors get their (empty) folders, as the script check needs.
    explicit Component(bool withTrees)
    {
        if (!dir.isValid())
            fail("no temporary folder");
        path = dir.filePath(QStringLiteral("1_1_Bench_Author_Bench_Component"));
        QDir().mkpath(path);
        QStringList hints;
        const QStringList script = MakeBenchScript(kElements, hints, path);
        WriteFileAtomic(path + QStringLiteral("/Tirno.ini"), EncodeCp1251(script.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        scriptSize = QFile(path + QStringLiteral("/Tirno.ini")).size();
        if (!withTrees)
            return;
        ComponentSettings settings;
        settings.englishName = QStringLiteral("Bench_Component");
        settings.russianName = QStringLiteral("Проверка");
        settings.author = QStringLiteral("Bench_Author");
        SaveInfoIni(path, settings, QStringLiteral("kelvorn.example"));
        WriteVersionRequires(path);
        SaveLines(path + QStringLiteral("/Hints.ini"), LineList{hints, TextEncoding::Ansi});
        for (const ElementRecord &element : ScanElementScript(script)) {
            if (element.Kind == ElementKind::Label)
                continue;
            const QString folder = path + QStringLiteral("/ID_") + element.Id;
            CreateElementFolderTree(folder);
            // Some files in each: a picture every player gets, a Russian text and an XML change script.
            QDir().mkpath(folder + QStringLiteral("/Files for copy/Beyond the Sword/Assets/Art/Bench"));
            WriteFileAtomic(folder + QStringLiteral("/Files for copy/Beyond the Sword/Assets/Art/Bench/unit") + element.Id
                                + QStringLiteral(".dds"),
                            QByteArray(64, 'd'));
            WriteFileAtomic(folder + QStringLiteral("/Files for copy/Rus/Assets/text") + element.Id + QStringLiteral(".xml"),
                            QByteArray("<t/>"));
            WriteFileAtomic(folder + QStringLiteral("/XML/change.xml"), QByteArray("<change/>"));
            ++folders;
        }
        const QList<CheckFinding> findings = CheckComponent(path);
        for (const CheckFinding &finding : findings.mid(0, 5))
            std::fprintf(stderr, "%s: %s\n", qPrintable(finding.file), qPrintable(finding.message));
        if (!findings.isEmpty())
            fail("the generated component does not pass the full check");
    }
};

Component &scriptOnly()
{
    static Component c(false);
    return c;
}

Component &wholeComponent()
{
    static Component c(true);
    return c;
}

void setBytes(benchmark::State &state, const Component &c)
{
    state.SetBytesProcessed(state.iterations() * c.scriptSize);
    state.counters["elements"] = kElements;
}

void BM_CheckElementScript(benchmark::State &state)
{
    const QString script = scriptOnly().path + QStringLiteral("/Tirno.ini");
    if (!CheckElementScript(script).isEmpty())
        fail("the generated script does not pass the check");
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckElementScript(script));
    setBytes(state, scriptOnly());
}

// The script part of the full check on the same script: read, every objection, every element.
void BM_CheckElementScriptFully(benchmark::State &state)
{
    const Component &c = scriptOnly();
    const QString script = c.path + QStringLiteral("/Tirno.ini");
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckElementScriptFully(ReadWholeFile(script), c.path));
    setBytes(state, c);
}

// The whole check of a committed 20,000-element component.
void BM_CheckComponent(benchmark::State &state)
{
    const Component &c = wholeComponent();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckComponent(c.path));
    setBytes(state, c);
    state.counters["element_folders"] = c.folders;
}

// Reading every element folder's tree alone, the part of the check that grows with the files.
void BM_ReadElementFolders(benchmark::State &state)
{
    const Component &c = wholeComponent();
    QStringList folders;
    for (const QString &name : QDir(c.path).entryList({QStringLiteral("ID_*")}, QDir::Dirs))
        folders << c.path + QLatin1Char('/') + name;
    for (auto _ : state)
        for (const QString &folder : folders)
            benchmark::DoNotOptimize(ReadElementFolder(folder));
    state.counters["element_folders"] = folders.size();
}

#ifdef Q_OS_UNIX
// The floor under both: the same folders walked with the system's own calls, names and types
// only, nothing kept. No check of these trees can take less.
long walkFolder(const QByteArray &folder)
{
    long entries = 0;
    DIR *dir = opendir(folder.constData());
    if (!dir)
        return 0;
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])))
            continue;
        ++entries;
        if (entry->d_type == DT_DIR)
            entries += walkFolder(folder + '/' + name);
    }
    closedir(dir);
    return entries;
}

void BM_WalkElementFoldersFloor(benchmark::State &state)
{
    const Component &c = wholeComponent();
    QList<QByteArray> folders;
    for (const QString &name : QDir(c.path).entryList({QStringLiteral("ID_*")}, QDir::Dirs))
        folders << QFile::encodeName(c.path + QLatin1Char('/') + name);
    for (auto _ : state)
        for (const QByteArray &folder : folders)
            benchmark::DoNotOptimize(walkFolder(folder));
    state.counters["element_folders"] = folders.size();
}
#endif

void BM_CheckDemoStore(benchmark::State &state)
{
    const QString store = QStringLiteral(TIRNO_DEMO_FOLDER "/DATA/TIRNO");
    if (!CheckStore(store).isEmpty())
        fail("the demo store has findings");
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckStore(store));
}

} // namespace

BENCHMARK(BM_CheckElementScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckElementScriptFully)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckComponent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadElementFolders)->Unit(benchmark::kMillisecond);
#ifdef Q_OS_UNIX
BENCHMARK(BM_WalkElementFoldersFloor)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_CheckDemoStore)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
