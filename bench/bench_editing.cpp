// The element page's editing commands on a large component, each with the rebuild it ends in,
// beside the plain rebuild of the same script. A generated component of 2,000 elements is opened
// in a main window on the offscreen platform; every command is undone outside the timed part so
// the script keeps its size: add at the end (then delete it), delete a level-2 check box (then add
// it back under its parent), move a level-1 check box with children down and up in turn, and apply
// a changed caption on the edit page; and switch the preview language with an element selected. A
// command should cost little more than the rebuild. Undo and redo of a move, a delete and an
// apply are timed the same way (the memory of a long history is measured without a window, in
// bench_history).
#include "BenchScripts.h"
#include "BenchSession.h"
#include "Desktop.h"
#include "ElementScript.h"
#include "ElementSteps.h"
#include "FolderUtils.h"
#include "FrameTIRNOPanel.h"
#include "InfoIni.h"
#include "Naming.h"
#include "Paths.h"
#include "ScriptEdit.h"
#include "TFormKVMain.h"
#include "TextFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

constexpr int kElements = 2000;

// Made in main after the application, freed before it.
Session *g_session = nullptr;

Session &session()
{
    return *g_session;
}

// IDs in the middle of the script (group 91 of eleven starts at 991).
const QString kParent = QStringLiteral("992");   // level-1 check box with a value editor and two level-2 boxes
const QString kChild = QStringLiteral("994");    // its first level-2 check box
const QString kMoved = QStringLiteral("992");    // moved down past "996" with its radio group and back
const QString kEdited = QStringLiteral("996");   // level-1 check box whose caption changes

// The script's size, and how many of its frames the preview shows after the last command (all of
// them, or the preview the user sees is not the script).
void Report(benchmark::State &state)
{
    TFormKVMain &w = *session().window;
    int shown = 0;
    for (const QWidget *frame : w.elementPage()->ElementPreview()->ElementFrames())
        shown += frame->isVisible();
    state.counters["elements"] = double(w.session().NodeIds.size());
    state.counters["shown"] = double(shown);
}

void BM_PlainRebuild(benchmark::State &state)
{
    TFormKVMain &w = *session().window;
    for (auto _ : state) {
        w.elementPage()->RebuildElementPage();
        Session::settle();
    }
    Report(state);
}

// The same rebuild while another page is shown, then the element page again, as add and apply
// do it: showing the page shows the whole new preview.
void BM_RebuildOffPage(benchmark::State &state)
{
    TFormKVMain &w = *session().window;
    for (auto _ : state) {
        state.PauseTiming();
        w.ShowPage(TFormKVMain::PageAddElement);
        Session::settle();
        state.ResumeTiming();
        w.elementPage()->RebuildElementPage();
        w.ShowPage(TFormKVMain::PageElements);
        Session::settle();
    }
    Report(state);
}

// Add at the end: the add page opened with Button15, a level-1 check box with hints, Button21.
void BM_Add(benchmark::State &state)
{
    Session &s = session();
    TFormKVMain &w = *s.window;
    for (auto _ : state) {
        state.PauseTiming();
        s.prepareAdd(QString(), 1);
        const QString id = NewElementId(w.session().WorkingScript, w.session().PendingFolderDeletions);
        state.ResumeTiming();
        w.addElementPage()->Button21Click();
        Session::settle();
        state.PauseTiming();
        s.expectCount(kElements + 1);
        s.select(id);
        w.elementPage()->Button19Click();
        Session::settle();
        s.expectCount(kElements);
        state.ResumeTiming();
    }
    Report(state);
}

// Delete a level-2 check box in the middle; it is added back under its parent outside the timing
// (it takes the same ID again: it has no folder, so nothing waits for deletion under that ID).
void BM_Delete(benchmark::State &state)
{
    Session &s = session();
    TFormKVMain &w = *s.window;
    for (auto _ : state) {
        state.PauseTiming();
        s.select(kChild);
        state.ResumeTiming();
        w.elementPage()->Button19Click();
        Session::settle();
        state.PauseTiming();
        s.expectCount(kElements - 1);
        s.prepareAdd(kParent, 0);
        w.addElementPage()->Button21Click();
        Session::settle();
        s.expectCount(kElements);
        state.ResumeTiming();
    }
    Report(state);
}

// Move a level-1 check box with three children down one place, then up again, in turn.
void BM_Move(benchmark::State &state)
{
    Session &s = session();
    TFormKVMain &w = *s.window;
    const QStringList original = w.session().WorkingScript;
    bool down = true;
    for (auto _ : state) {
        state.PauseTiming();
        s.select(kMoved);
        const QStringList before = w.session().WorkingScript;
        state.ResumeTiming();
        if (down)
            w.elementPage()->Button20Click();
        else
            w.elementPage()->Button16Click();
        Session::settle();
        state.PauseTiming();
        if (w.session().WorkingScript == before)
            Fail(QStringLiteral("the move was refused"));
        down = !down;
        state.ResumeTiming();
    }
    if (!down) {  // an odd count: back to where it started
        s.select(kMoved);
        w.elementPage()->Button16Click();
        Session::settle();
    }
    if (w.session().WorkingScript != original)
        Fail(QStringLiteral("moving down and up did not restore the script"));
    Report(state);
}

// The same move with the crash journal switched off: what the journal adds to a command.
void BM_MoveWithoutJournal(benchmark::State &state)
{
    TFormKVMain &w = *session().window;
    const QString journal = std::exchange(w.session().JournalFile, QString());
    BM_Move(state);
    w.session().JournalFile = journal;
}

// Apply on the edit page: a level-1 check box's Russian caption changes between two texts.
void BM_Apply(benchmark::State &state)
{
    Session &s = session();
    TFormKVMain &w = *s.window;
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        s.select(kEdited);
        state.ResumeTiming();
        w.elementPage()->N1Click();
        w.editElementPage()->LabeledEdit11->setText(flip ? QStringLiteral("Эпоха") : QStringLiteral("Эпоха игры"));
        w.editElementPage()->Button17Click();
        Session::settle();
        state.PauseTiming();
        if (w.CurrentPage() != TFormKVMain::PageElements)
            Fail(QStringLiteral("apply did not return to the element page"));
        flip = !flip;
        state.ResumeTiming();
    }
    Report(state);
}

// Selecting a node (no rebuild): the edit page's fields and the buttons follow the selection.
void BM_Select(benchmark::State &state)
{
    Session &s = session();
    bool flip = false;
    for (auto _ : state) {
        s.select(flip ? kEdited : kMoved);
        flip = !flip;
    }
    Report(state);
}

// Switching the preview language with an element selected: the rebuild in the other language and
// the same selection made again. It should cost what the plain rebuild costs.
void BM_SwitchLanguage(benchmark::State &state)
{
    Session &s = session();
    TFormKVMain &w = *s.window;
    s.select(kEdited);
    for (auto _ : state) {
        w.SetPreviewLanguage(w.PreviewLanguageShown == PreviewLanguage::English ? PreviewLanguage::Russian
                                                                                : PreviewLanguage::English);
        Session::settle();
        state.PauseTiming();
        if (w.session().SelectedElementId != kEdited || w.session().SelectedFrameKind == 0)
            Fail(QStringLiteral("the selection did not stay"));
        state.ResumeTiming();
    }
    w.SetPreviewLanguage(PreviewLanguage::Russian);
    Report(state);
}

// Undo of one step (timed) and its redo (not timed), in turn; `make` records the step once.
template <typename Make>
void TimeUndo(benchmark::State &state, Make make)
{
    Session &s = session();
    TFormKVMain &w = *s.window;
    const QStringList original = w.session().WorkingScript;
    make(s);
    Session::settle();
    if (!w.elementPage()->History->ElementHistory->canUndo())
        Fail(QStringLiteral("the command left no step"));
    for (auto _ : state) {
        w.elementPage()->History->UndoClick();
        Session::settle();
        state.PauseTiming();
        if (w.session().WorkingScript != original)
            Fail(QStringLiteral("the undo did not restore the script"));
        w.elementPage()->History->RedoClick();
        Session::settle();
        state.ResumeTiming();
    }
    w.elementPage()->History->UndoClick();
    w.elementPage()->History->ElementHistory->clear();
    Session::settle();
    Report(state);
}

void BM_UndoMove(benchmark::State &state)
{
    TimeUndo(state, [](Session &s) {
        s.select(kMoved);
        s.window->elementPage()->Button20Click();
    });
}

void BM_UndoDelete(benchmark::State &state)
{
    TimeUndo(state, [](Session &s) {
        s.select(kParent);  // a level-1 check box with its value editor and two children
        s.window->elementPage()->Button19Click();
    });
}

void BM_UndoApply(benchmark::State &state)
{
    TimeUndo(state, [](Session &s) {
        s.select(kEdited);
        s.window->elementPage()->N1Click();
        s.window->editElementPage()->LabeledEdit11->setText(QStringLiteral("Эпоха игры"));
        s.window->editElementPage()->Button17Click();
    });
}

// Redo of a delete (timed) after its undo (not timed).
void BM_RedoDelete(benchmark::State &state)
{
    Session &s = session();
    TFormKVMain &w = *s.window;
    s.select(kParent);
    w.elementPage()->Button19Click();
    Session::settle();
    for (auto _ : state) {
        state.PauseTiming();
        w.elementPage()->History->UndoClick();
        Session::settle();
        state.ResumeTiming();
        w.elementPage()->History->RedoClick();
        Session::settle();
    }
    w.elementPage()->History->UndoClick();
    w.elementPage()->History->ElementHistory->clear();
    Session::settle();
    Report(state);
}

} // namespace

BENCHMARK(BM_PlainRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildOffPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Move)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveWithoutJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Select)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchLanguage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoApply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoDelete)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the crash journals go to the test folders
    benchmark::Initialize(&argc, argv);
    {
        Session s(kElements);
        g_session = &s;
        benchmark::RunSpecifiedBenchmarks();
        g_session = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
