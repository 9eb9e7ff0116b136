// Every element command in a shown main window, painting included, at 200, 2,000 and 20,000
// elements, beside the plain rebuild of the same script (up to 2,000 elements): add at the end,
// apply a changed caption, delete a level-2 check box, move a level-1 check box down and up in turn, drop it below the next level-1
// node of the tree (the drop events the tree gets from a drag), undo a move and redo it. Whatever
// a command leaves behind is taken back outside the timing, so the script keeps its size. Every
// iteration of a command also times a plain rebuild of the same window, outside the command's
// timing (counter `rebuild_ms`, processor time): the two are compared in the same state of the
// process, as the processor time of the same rebuild grows over a run while windows are made and
// dropped (by two fifths at 200 elements). After the runs a table gives each command's time
// against its own rebuilds at each size and how the time per element grows from 200 to 2,000
// elements.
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

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

// Everything the command left to do: deferred deletions, layout, painting.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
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
    for (QTreeWidgetItemIterator it(w.elementPage()->TreeView1); *it; ++it)
        if ((*it)->parent() && (*it)->text(0).section(QLatin1Char(' '), 0, 0) == id)
            return *it;
    Fail(QStringLiteral("no node for element ") + id);
}

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The plain rebuild a command is compared with, timed while the command's timing is paused.
class PairedRebuild
{
public:
    explicit PairedRebuild(Session &s) : m_session(s) {}

    void run()
    {
        if (m_session.elements > 2000)
            return;  // a rebuild of 20,000 elements takes seconds; the table compares up to 2,000
        const double start = ProcessCpuMs();
        m_session.window->elementPage()->RebuildElementPage();
        settle();
        m_total += ProcessCpuMs() - start;
    }

    double total() const { return m_total; }

private:
    Session &m_session;
    double m_total = 0;
};

void Report(benchmark::State &state, Session &s, const PairedRebuild *rebuild = nullptr)
{
    state.counters["elements"] = double(s.window->session().NodeIds.size());
    if (rebuild)
        state.counters["rebuild_ms"] = benchmark::Counter(rebuild->total(), benchmark::Counter::kAvgIterations);
}

void BM_Rebuild(benchmark::State &state)
{
    Session &s = BenchSessionOf(int(state.range(0)));
    for (auto _ : state) {
        s.window->elementPage()->RebuildElementPage();
        settle();
    }
    Report(state, s);
}

void BM_Add(benchmark::State &state)
{
    Session &s = BenchSessionOf(int(state.range(0)));
    PairedRebuild rebuild(s);
    TFormKVMain &w = *s.window;
    for (auto _ : state) {
        state.PauseTiming();
        rebuild.run();
        s.prepareAdd(QString(), 1);
        const QString id = NewElementId(w.session().WorkingScript, w.session().PendingFolderDeletions);
        settle();
        state.ResumeTiming();
        w.addElementPage()->Button21Click();
        settle();
        state.PauseTiming();
        s.expectCount(s.elements + 1);
        s.select(id);
        w.elementPage()->Button19Click();
        w.elementPage()->History->ElementHistory->clear();
        settle();
        s.expectCount(s.elements);
        state.ResumeTiming();
    }
    Report(state, s, &rebuild);
}

void BM_Apply(benchmark::State &state)
{
    Session &s = BenchSessionOf(int(state.range(0)));
    PairedRebuild rebuild(s);
    TFormKVMain &w = *s.window;
    const Group group(s.elements);
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        rebuild.run();
        s.select(group.edited);
        w.elementPage()->N1Click();
        w.editElementPage()->LabeledEdit11->setText(flip ? QStringLiteral("Эпоха") : QStringLiteral("Эпоха игры"));
        settle();
        state.ResumeTiming();
        w.editElementPage()->Button17Click();
        settle();
        state.PauseTiming();
        if (w.CurrentPage() != TFormKVMain::PageElements)
            Fail(QStringLiteral("apply did not return to the element page"));
        w.elementPage()->History->ElementHistory->clear();
        flip = !flip;
        state.ResumeTiming();
    }
    Report(state, s, &rebuild);
}

void BM_Delete(benchmark::State &state)
{
    Session &s = BenchSessionOf(int(state.range(0)));
    PairedRebuild rebuild(s);
    TFormKVMain &w = *s.window;
    const Group group(s.elements);
    const QStringList original = w.session().WorkingScript;
    for (auto _ : state) {
        state.PauseTiming();
        rebuild.run();
        s.select(group.child);
        settle();
        state.ResumeTiming();
        w.elementPage()->Button19Click();
        settle();
        state.PauseTiming();
        s.expectCount(s.elements - 1);
        w.elementPage()->History->UndoClick();
        w.elementPage()->History->ElementHistory->clear();
        settle();
        if (w.session().WorkingScript != original)
            Fail(QStringLiteral("the undo did not restore the script"));
        state.ResumeTiming();
    }
    Report(state, s, &rebuild);
}

void BM_Move(benchmark::State &state)
{
    Session &s = BenchSessionOf(int(state.range(0)));
    PairedRebuild rebuild(s);
    TFormKVMain &w = *s.window;
    const Group group(s.elements);
    bool down = true;
    for (auto _ : state) {
        state.PauseTiming();
        rebuild.run();
        s.select(group.parent);
        const QStringList before = w.session().WorkingScript;
        settle();
        state.ResumeTiming();
        (down ? w.elementPage()->Button20 : w.elementPage()->Button16)->click();
        settle();
        state.PauseTiming();
        if (w.session().WorkingScript == before)
            Fail(QStringLiteral("the move was refused"));
        w.elementPage()->History->ElementHistory->clear();
        down = !down;
        state.ResumeTiming();
    }
    if (!down) {
        s.select(group.parent);
        w.elementPage()->Button16->click();
        w.elementPage()->History->ElementHistory->clear();
        settle();
    }
    Report(state, s, &rebuild);
}

void BM_Drop(benchmark::State &state)
{
    Session &s = BenchSessionOf(int(state.range(0)));
    PairedRebuild rebuild(s);
    TFormKVMain &w = *s.window;
    const Group group(s.elements);
    const QStringList original = w.session().WorkingScript;
    QMimeData data;
    // Drag events reach a widget only from a drag in progress: the tree's filter, which answers for
    // the tree, gets them. Looked up once: a search of the window's children grows with the frames.
    QObject *filter = w.findChild<QObject *>(QStringLiteral("TreeDropFilter"));
    QWidget *viewport = w.elementPage()->TreeView1->viewport();
    for (auto _ : state) {
        state.PauseTiming();
        rebuild.run();
        s.select(group.parent);
        QTreeWidgetItem *target = NodeOf(w, group.edited);
        w.elementPage()->TreeView1->scrollToItem(target);
        settle();
        const QRect rect = w.elementPage()->TreeView1->visualItemRect(target);
        const QPoint point(rect.center().x(), rect.bottom() - 1);
        if (w.elementPage()->TreeView1->itemAt(point) != target)
            Fail(QStringLiteral("the node to drop on is not in view"));
        state.ResumeTiming();
        // A drag enters the tree, stops below the node and drops there.
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        filter->eventFilter(viewport, &enter);
        QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        filter->eventFilter(viewport, &move);
        QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        filter->eventFilter(viewport, &drop);
        settle();
        state.PauseTiming();
        if (w.session().WorkingScript == original)
            Fail(QStringLiteral("the drop was refused"));
        w.elementPage()->History->UndoClick();
        w.elementPage()->History->ElementHistory->clear();
        settle();
        if (w.session().WorkingScript != original)
            Fail(QStringLiteral("the undo did not restore the script"));
        state.ResumeTiming();
    }
    Report(state, s, &rebuild);
}

// Undo (timed) and redo (not timed) of one move in turn, or the other way round.
void TimeHistory(benchmark::State &state, bool undo)
{
    Session &s = BenchSessionOf(int(state.range(0)));
    PairedRebuild rebuild(s);
    TFormKVMain &w = *s.window;
    const Group group(s.elements);
    const QStringList original = w.session().WorkingScript;
    s.select(group.parent);
    w.elementPage()->Button20->click();
    settle();
    if (undo) {
        w.elementPage()->History->UndoClick();
        settle();
    }
    for (auto _ : state) {
        state.PauseTiming();
        rebuild.run();
        undo ? w.elementPage()->History->RedoClick() : w.elementPage()->History->UndoClick();
        settle();
        state.ResumeTiming();
        undo ? w.elementPage()->History->UndoClick() : w.elementPage()->History->RedoClick();
        settle();
    }
    if (w.session().WorkingScript == original)
        w.elementPage()->History->RedoClick();  // back to the state after the move, then undone below
    w.elementPage()->History->UndoClick();
    w.elementPage()->History->ElementHistory->clear();
    settle();
    if (w.session().WorkingScript != original)
        Fail(QStringLiteral("undo and redo did not restore the script"));
    Report(state, s, &rebuild);
}

void BM_Undo(benchmark::State &state)
{
    TimeHistory(state, true);
}

void BM_Redo(benchmark::State &state)
{
    TimeHistory(state, false);
}

// Collects each benchmark's processor time per iteration and that of its paired rebuilds (the
// medians where repetitions are asked for) for the table after the runs: on a machine shared with
// other work, the wall time says more about the others than about the command.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    struct Times
    {
        double command = 0;
        double rebuild = 0;  // the paired rebuild's; the command's own for the plain rebuild
    };
    std::map<std::string, std::map<int, Times>> times;  // command -> element count -> ms

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool wanted = run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.repetitions <= 1;
            if (!wanted)
                continue;
            Times &entry = times[run.run_name.function_name][std::stoi(run.run_name.args)];
            entry.command = run.GetAdjustedCPUTime();
            const auto paired = run.counters.find("rebuild_ms");
            entry.rebuild = paired != run.counters.end() ? double(paired->second) : entry.command;
        }
    }

    void PrintTable() const
    {
        std::printf("\n%-12s %12s %12s %14s %14s %18s\n", "command", "CPU ms 200", "CPU ms 2000", "/rebuild 200",
                    "/rebuild 2000", "per element 2000/200");
        for (const auto &[name, byCount] : times) {
            if (!byCount.count(200) || !byCount.count(2000))
                continue;
            const Times &small = byCount.at(200);
            const Times &large = byCount.at(2000);
            std::printf("%-12s %12.2f %12.2f %14.2f %14.2f %18.2f\n", name.c_str(), small.command, large.command,
                        small.command / small.rebuild, large.command / large.rebuild,
                        (large.command / 2000) / (small.command / 200));
        }
        std::printf("(/rebuild: against the plain rebuilds timed beside the command in the same iterations)\n");
    }
};

} // namespace

BENCHMARK(BM_Rebuild)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apply)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Move)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drop)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the crash journals go to the test folders
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    DropBenchSession();
    benchmark::Shutdown();
    return 0;
}
