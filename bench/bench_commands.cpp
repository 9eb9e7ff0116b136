// Every element command in a shown main window, painting included, at 200 and 2,000 elements,
// beside the plain rebuild of the same script: add at the end, apply a changed caption, delete a
// level-2 check box, move a level-1 check box down and up in turn, drop it below the next level-1
// node of the tree (the drop events the tree gets from a drag), undo a move and redo it. Whatever
// a command leaves behind is taken back outside the timing, so the script keeps its size. After
// the runs a table gives each command's time against the rebuild at each size and how the time
// per element grows from 200 to 2,000 elements.
//
// Run it on a real screen or a virtual one (the offscreen platform paints little of what a screen
// shows): xvfb-run -a build/bench/bench_commands --benchmark_repetitions=5
#include "BenchSession.h"
#include "ScriptEdit.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStandardPaths>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<int, std::unique_ptr<Session>> g_sessions;

// Everything the command left to do: deferred deletions, layout, painting.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// One session per element count, made when first asked for and kept for the run.
Session &session(int count)
{
    std::unique_ptr<Session> &s = g_sessions[count];
    if (!s) {
        s = std::make_unique<Session>(count);
        // Painted on the screen from here on.
        for (int i = 0; i < 500 && !(s->window->windowHandle() && s->window->windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
    }
    return *s;
}

// The elements a command works on, in a group of eleven in the middle of the script (see
// MakeBenchScript): a level-1 check box with a value editor and two level-2 check boxes, then one
// with three children.
struct Group
{
    QString parent;  // the first level-1 check box, moved and dropped
    QString child;   // its first level-2 check box, deleted
    QString edited;  // the second level-1 check box, whose caption changes; the drop goes below it

    explicit Group(int count)
    {
        const int first = 11 * (count / 22) + 1;  // the group's label
        parent = QString::number(first + 1);
        child = QString::number(first + 3);
        edited = QString::number(first + 5);
    }
};

QTreeWidgetItem *NodeOf(TFormKVMain &w, const QString &id)
{
    for (QTreeWidgetItemIterator it(w.TreeView1); *it; ++it)
        if ((*it)->parent() && (*it)->text(0).section(QLatin1Char(' '), 0, 0) == id)
            return *it;
    Fail(QStringLiteral("no node for element ") + id);
}

void Report(benchmark::State &state, Session &s)
{
    state.counters["elements"] = double(s.window->NodeIds.size());
}

void BM_Rebuild(benchmark::State &state)
{
    Session &s = session(int(state.range(0)));
    for (auto _ : state) {
        s.window->RebuildElementPage();
        settle();
    }
    Report(state, s);
}

void BM_Add(benchmark::State &state)
{
    Session &s = session(int(state.range(0)));
    TFormKVMain &w = *s.window;
    for (auto _ : state) {
        state.PauseTiming();
        s.prepareAdd(QString(), 1);
        const QString id = NewElementId(w.WorkingScript, w.PendingFolderDeletions);
        settle();
        state.ResumeTiming();
        w.Button21Click();
        settle();
        state.PauseTiming();
        s.expectCount(s.elements + 1);
        s.select(id);
        w.Button19Click();
        w.ElementHistory->clear();
        settle();
        s.expectCount(s.elements);
        state.ResumeTiming();
    }
    Report(state, s);
}

void BM_Apply(benchmark::State &state)
{
    Session &s = session(int(state.range(0)));
    TFormKVMain &w = *s.window;
    const Group group(s.elements);
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        s.select(group.edited);
        w.N1Click();
        w.LabeledEdit11->setText(flip ? QStringLiteral("Эпоха") : QStringLiteral("Эпоха игры"));
        settle();
        state.ResumeTiming();
        w.Button17Click();
        settle();
        state.PauseTiming();
        if (w.CurrentPage() != TFormKVMain::PageElements)
            Fail(QStringLiteral("apply did not return to the element page"));
        w.ElementHistory->clear();
        flip = !flip;
        state.ResumeTiming();
    }
    Report(state, s);
}

void BM_Delete(benchmark::State &state)
{
    Session &s = session(int(state.range(0)));
    TFormKVMain &w = *s.window;
    const Group group(s.elements);
    const QStringList original = w.WorkingScript;
    for (auto _ : state) {
        state.PauseTiming();
        s.select(group.child);
        settle();
        state.ResumeTiming();
        w.Button19Click();
        settle();
        state.PauseTiming();
        s.expectCount(s.elements - 1);
        w.UndoClick();
        w.ElementHistory->clear();
        settle();
        if (w.WorkingScript != original)
            Fail(QStringLiteral("the undo did not restore the script"));
        state.ResumeTiming();
    }
    Report(state, s);
}

void BM_Move(benchmark::State &state)
{
    Session &s = session(int(state.range(0)));
    TFormKVMain &w = *s.window;
    const Group group(s.elements);
    bool down = true;
    for (auto _ : state) {
        state.PauseTiming();
        s.select(group.parent);
        const QStringList before = w.WorkingScript;
        settle();
        state.ResumeTiming();
        (down ? w.Button20 : w.Button16)->click();
        settle();
        state.PauseTiming();
        if (w.WorkingScript == before)
            Fail(QStringLiteral("the move was refused"));
        w.ElementHistory->clear();
        down = !down;
        state.ResumeTiming();
    }
    if (!down) {
        s.select(group.parent);
        w.Button16->click();
        w.ElementHistory->clear();
        settle();
    }
    Report(state, s);
}

void BM_Drop(benchmark::State &state)
{
    Session &s = session(int(state.range(0)));
    TFormKVMain &w = *s.window;
    const Group group(s.elements);
    const QStringList original = w.WorkingScript;
    QMimeData data;
    for (auto _ : state) {
        state.PauseTiming();
        s.select(group.parent);
        QTreeWidgetItem *target = NodeOf(w, group.edited);
        w.TreeView1->scrollToItem(target);
        settle();
        const QRect rect = w.TreeView1->visualItemRect(target);
        const QPoint point(rect.center().x(), rect.bottom() - 1);
        if (w.TreeView1->itemAt(point) != target)
            Fail(QStringLiteral("the node to drop on is not in view"));
        state.ResumeTiming();
        // A drag enters the tree, stops below the node and drops there. Drag events reach a widget
        // only from a drag in progress: the tree's filter, which answers for the tree, gets them.
        QObject *filter = w.findChild<QObject *>(QStringLiteral("TreeDropFilter"));
        QWidget *viewport = w.TreeView1->viewport();
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        filter->eventFilter(viewport, &enter);
        QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        filter->eventFilter(viewport, &move);
        QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        filter->eventFilter(viewport, &drop);
        settle();
        state.PauseTiming();
        if (w.WorkingScript == original)
            Fail(QStringLiteral("the drop was refused"));
        w.UndoClick();
        w.ElementHistory->clear();
        settle();
        if (w.WorkingScript != original)
            Fail(QStringLiteral("the undo did not restore the script"));
        state.ResumeTiming();
    }
    Report(state, s);
}

// Undo (timed) and redo (not timed) of one move in turn, or the other way round.
void TimeHistory(benchmark::State &state, bool undo)
{
    Session &s = session(int(state.range(0)));
    TFormKVMain &w = *s.window;
    const Group group(s.elements);
    const QStringList original = w.WorkingScript;
    s.select(group.parent);
    w.Button20->click();
    settle();
    if (undo) {
        w.UndoClick();
        settle();
    }
    for (auto _ : state) {
        state.PauseTiming();
        undo ? w.RedoClick() : w.UndoClick();
        settle();
        state.ResumeTiming();
        undo ? w.UndoClick() : w.RedoClick();
        settle();
    }
    if (w.WorkingScript == original)
        w.RedoClick();  // back to the state after the move, then undone below
    w.UndoClick();
    w.ElementHistory->clear();
    settle();
    if (w.WorkingScript != original)
        Fail(QStringLiteral("undo and redo did not restore the script"));
    Report(state, s);
}

void BM_Undo(benchmark::State &state)
{
    TimeHistory(state, true);
}

void BM_Redo(benchmark::State &state)
{
    TimeHistory(state, false);
}

// Collects each benchmark's processor time per iteration (the median where repetitions are asked
// for) for the table after the runs: on a machine shared with other work, the wall time says more
// about the others than about the command.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, std::map<int, double>> times;  // command -> element count -> ms

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool wanted = run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.repetitions <= 1;
            if (wanted)
                times[run.run_name.function_name][std::stoi(run.run_name.args)] = run.GetAdjustedCPUTime();
        }
    }

    void PrintTable() const
    {
        const auto rebuild = times.find("BM_Rebuild");
        if (rebuild == times.end() || !rebuild->second.count(200) || !rebuild->second.count(2000))
            return;
        std::printf("\n%-12s %12s %12s %14s %14s %18s\n", "command", "CPU ms 200", "CPU ms 2000", "/rebuild 200",
                    "/rebuild 2000", "per element 2000/200");
        for (const auto &[name, byCount] : times) {
            if (!byCount.count(200) || !byCount.count(2000))
                continue;
            const double small = byCount.at(200);
            const double large = byCount.at(2000);
            std::printf("%-12s %12.2f %12.2f %14.2f %14.2f %18.2f\n", name.c_str(), small, large,
                        small / rebuild->second.at(200), large / rebuild->second.at(2000), (large / 2000) / (small / 200));
        }
    }

};

} // namespace

BENCHMARK(BM_Rebuild)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apply)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Move)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drop)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the crash journals go to the test folders
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    g_sessions.clear();
    benchmark::Shutdown();
    return 0;
}
