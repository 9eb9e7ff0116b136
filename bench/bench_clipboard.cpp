// Copy and paste on a large component, and a keystroke of find. A generated component of 1,900
// elements gets one level-1 check box with 99 children at its end (2,000 elements); the benchmark
// copies that subtree and pastes it after itself (the new 100 elements are undone outside the
// timed part), beside the plain rebuild of the same page. Folder copying is not part of a paste
// (the commit copies the files). A copy of an element whose folder holds 20 MB of files captures
// them into the editor's content store (read, hashed and written once, on the same volume as the
// store in the benchmark). A find keystroke on the same page runs the search of the field's text
// and highlights the matches in the tree.
#include "BenchSession.h"
#include "ContentStore.h"
#include "Desktop.h"
#include "ElementClipboard.h"
#include "FileIo.h"
#include "ElementScript.h"
#include "FolderUtils.h"
#include "InfoIni.h"
#include "Naming.h"
#include "Paths.h"
#include "TFormKVMain.h"
#include "TextFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kElements = 2000;
constexpr int kSubtree = 100;
const QString kSubtreeId = QStringLiteral("5000");

// The generated script with a level-1 check box of 99 children (IDs 5000 to 5099) before its end.
void WriteComponentWithSubtree(const QString &folder)
{
    QStringList hints;
    QStringList script = MakeBenchScript(kElements - kSubtree, hints, folder);
    script.removeLast();  // "{END_SCRIPT}"
    for (int i = 0; i < kSubtree; ++i) {
        const QString id = QString::number(5000 + i);
        const ElementKind kind = i == 0 ? ElementKind::CheckBox1 : i % 2 ? ElementKind::CheckBox2 : ElementKind::RadioButton;
        script += MakeElementBlock(kind, id, QStringLiteral("Copied option"), QStringLiteral("Копия")).split(QStringLiteral("\r\n"));
        hints << QStringLiteral("ID=") + id << QStringLiteral("Подсказка ") + id << QStringLiteral("Hint ") + id;
    }
    script << EndScriptMarker();
    SaveLines(folder + QStringLiteral("/Tirno.ini"), LineList{script, TextEncoding::Ansi});
    SaveLines(folder + QStringLiteral("/Hints.ini"), LineList{hints, TextEncoding::Ansi});
}

// Selects an element as the tree and the preview do.
void select(Session &session, const QString &id)
{
    session.window->elementPage()->SelectElement(id);
    if (session.window->session().SelectedElementId != id || session.window->session().SelectedFrameKind == 0)
        Fail(QStringLiteral("selecting did not take: ") + id);
}

Session *g_session = nullptr;

void BM_PlainRebuild(benchmark::State &state)
{
    TFormKVMain &w = *g_session->window;
    for (auto _ : state) {
        w.elementPage()->RebuildElementPage();
        Session::settle();
    }
    state.counters["elements"] = double(w.session().NodeIds.size());
}

// Ctrl+C and Ctrl+V of the 100-element subtree with the subtree's root selected: the copy goes in
// after it as one step (script, entries of the working copies, journal, rebuild).
void BM_CopyPasteSubtree(benchmark::State &state)
{
    Session &s = *g_session;
    TFormKVMain &w = *s.window;
    for (auto _ : state) {
        state.PauseTiming();
        select(s, kSubtreeId);
        state.ResumeTiming();
        w.elementPage()->Clipboard->CopyClick();
        w.elementPage()->Clipboard->PasteClick();
        Session::settle();
        state.PauseTiming();
        if (w.session().NodeIds.size() != kElements + kSubtree)
            Fail(QStringLiteral("the paste did not add the subtree"));
        w.elementPage()->History->UndoClick();
        w.elementPage()->History->ElementHistory->clear();
        Session::settle();
        if (w.session().NodeIds.size() != kElements)
            Fail(QStringLiteral("the undo did not take the paste back"));
        state.ResumeTiming();
    }
    state.counters["elements"] = double(kElements);
}

// Ctrl+C of an element (no children) whose folder holds 20 MB in four files: every file is
// captured into the content store. Each iteration changes a byte of every file first (outside the
// timed part), so every content is new to the store, and empties the store afterwards.
void BM_CopyElementWith20MB(benchmark::State &state)
{
    Session &s = *g_session;
    TFormKVMain &w = *s.window;
    const QString id = QStringLiteral("5001");
    const QString folder = w.session().ComponentPath + QStringLiteral("/ID_") + id;
    const QList<QPair<QString, qint64>> files = {{QStringLiteral("screenshot.jpg"), 1 << 20},
                                                 {QStringLiteral("Files for copy/Rus/Assets/Art/a.dds"), 9 << 20},
                                                 {QStringLiteral("Files for copy/Eng/Assets/Art/a.dds"), 9 << 20},
                                                 {QStringLiteral("Files for copy/info.xml"), 1 << 20}};
    QList<QByteArray> contents;
    for (const auto &[path, size] : files) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char((i * 7919) >> 5);
        contents << bytes;
    }
    const ContentStore store;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (qsizetype f = 0; f < files.size(); ++f) {
            contents[f][0] = char(round);
            contents[f][1] = char(round >> 8);
            const QString path = folder + QLatin1Char('/') + files.at(f).first;
            CreateFolderPath(QFileInfo(path).absolutePath());
            WriteFileAtomic(path, contents.at(f));
        }
        ++round;
        select(s, id);
        state.ResumeTiming();
        w.elementPage()->Clipboard->CopyClick();
        state.PauseTiming();
        const CopiedElements copy = DecodeCopiedElements(QGuiApplication::clipboard()->mimeData()->data(QLatin1String(kElementsMimeType)));
        if (copy.elements.size() != 1 || copy.elements.first().files.size() != files.size())
            Fail(QStringLiteral("the copy did not capture the element's files"));
        QDir(store.root()).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["MB"] = 20;
}

// One keystroke in the find field: the search over IDs, captions and hints and the highlight of
// the matching nodes (two texts in turn, each matching one element in eleven).
void BM_FindKeystroke(benchmark::State &state)
{
    TFormKVMain &w = *g_session->window;
    bool flip = false;
    for (auto _ : state) {
        w.elementPage()->FindEdit1->setText(flip ? QStringLiteral("Эпох") : QStringLiteral("Эпоха"));
        flip = !flip;
    }
    w.elementPage()->FindEdit1->clear();
}

} // namespace

BENCHMARK(BM_PlainRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPasteSubtree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyElementWith20MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindKeystroke)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    {
        Session s(kElements, WriteComponentWithSubtree);
        g_session = &s;
        benchmark::RunSpecifiedBenchmarks();
        g_session = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
