// Dragging an element node over the element tree of a generated component (200 and 2,000
// elements, main window on the offscreen platform): the time the tree takes for one new place
// under the pointer (BM_HoverPlace, the drop indicator's question answered; the first place of a
// drag also scans the script, BM_FirstHoverPlace), and a drop from the top of the tree to its
// bottom with the rebuild it ends in (BM_DropToBottom, beside BM_PlainRebuild). The dragged element
// is the first level-1 check box; the places are below the level-1 nodes of the tree in turn.
#include "BenchSession.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>
#include <QUndoStack>

#include <benchmark/benchmark.h>


namespace {

const QString kDragged = QStringLiteral("2");  // the first level-1 check box, under the first label
const QString kAbove = QStringLiteral("1");    // that label: below it is where the element stands

// The level-1 nodes below which the dragged element may go.
QList<QTreeWidgetItem *> Targets(TFormKVMain &w)
{
    QList<QTreeWidgetItem *> targets;
    for (QTreeWidgetItemIterator it(w.elementPage()->TreeView1); *it; ++it)
        if ((*it)->parent() && !(*it)->parent()->parent() && !QStringList{kDragged, kAbove}.contains((*it)->text(0).section(QLatin1Char(' '), 0, 0)))
            targets.append(*it);
    return targets;
}

// A point near the lower edge of a node, brought into view first.
QPoint LowerEdgeOf(TFormKVMain &w, QTreeWidgetItem *item)
{
    w.elementPage()->TreeView1->scrollToItem(item);
    const QRect rect = w.elementPage()->TreeView1->visualItemRect(item);
    return QPoint(rect.center().x(), rect.bottom() - 1);
}

// The tree's filter of drag events, which answers for the tree (without a drag in progress the
// view itself takes no part). Looked up once per window: a search of the window's children grows
// with the frames, and is no part of what a drag costs.
QObject *DropFilter(TFormKVMain &w)
{
    static QPointer<QObject> filter;
    static const TFormKVMain *filterOf = nullptr;
    if (!filter || filterOf != &w) {
        filter = w.findChild<QObject *>(QStringLiteral("TreeDropFilter"));
        filterOf = &w;
    }
    if (!filter)
        Fail(QStringLiteral("the tree takes no drops"));
    return filter;
}

// A drag move over the tree; true when the tree may show its indicator there.
bool HoverAt(TFormKVMain &w, const QPoint &point, const QMimeData &data)
{
    QDragMoveEvent event(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.accept();
    return !DropFilter(w)->eventFilter(w.elementPage()->TreeView1->viewport(), &event) && event.isAccepted();
}

void EnterDrag(TFormKVMain &w, const QMimeData &data)
{
    QDragEnterEvent event(QPoint(0, 0), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    DropFilter(w)->eventFilter(w.elementPage()->TreeView1->viewport(), &event);
}

void BM_HoverPlace(benchmark::State &state)
{
    Session &s = BenchSessionOf(int(state.range(0)));
    TFormKVMain &w = *s.window;
    s.select(kDragged);
    const QList<QTreeWidgetItem *> targets = Targets(w);
    QMimeData data;
    EnterDrag(w, data);
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QPoint point = LowerEdgeOf(w, targets.at(next));
        next = (next + 1) % int(targets.size());
        state.ResumeTiming();
        if (!HoverAt(w, point, data))
            Fail(QStringLiteral("a place below a level-1 node was refused"));
    }
    state.counters["elements"] = double(w.session().NodeIds.size());
}

void BM_FirstHoverPlace(benchmark::State &state)
{
    Session &s = BenchSessionOf(int(state.range(0)));
    TFormKVMain &w = *s.window;
    s.select(kDragged);
    const QList<QTreeWidgetItem *> targets = Targets(w);
    QMimeData data;
    for (auto _ : state) {
        state.PauseTiming();
        const QPoint point = LowerEdgeOf(w, targets.last());
        state.ResumeTiming();
        EnterDrag(w, data);
        if (!HoverAt(w, point, data))
            Fail(QStringLiteral("the place below the last level-1 node was refused"));
    }
    state.counters["elements"] = double(w.session().NodeIds.size());
}

void BM_PlainRebuild(benchmark::State &state)
{
    TFormKVMain &w = *BenchSessionOf(int(state.range(0))).window;
    for (auto _ : state) {
        w.elementPage()->RebuildElementPage();
        Session::settle();
    }
    state.counters["elements"] = double(w.session().NodeIds.size());
}

// The dragged element dropped below the last level-1 node, then taken back by undo (not timed).
void BM_DropToBottom(benchmark::State &state)
{
    Session &s = BenchSessionOf(int(state.range(0)));
    TFormKVMain &w = *s.window;
    const QStringList original = w.session().WorkingScript;
    QMimeData data;
    for (auto _ : state) {
        state.PauseTiming();
        s.select(kDragged);
        const QPoint point = LowerEdgeOf(w, Targets(w).last());
        EnterDrag(w, data);
        QDropEvent event(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        state.ResumeTiming();
        DropFilter(w)->eventFilter(w.elementPage()->TreeView1->viewport(), &event);
        Session::settle();
        state.PauseTiming();
        if (w.session().WorkingScript == original)
            Fail(QStringLiteral("the drop was refused"));
        w.elementPage()->History->UndoClick();
        w.elementPage()->History->ElementHistory->clear();
        Session::settle();
        if (w.session().WorkingScript != original)
            Fail(QStringLiteral("the undo did not restore the script"));
        state.ResumeTiming();
    }
    state.counters["elements"] = double(w.session().NodeIds.size());
}

} // namespace

BENCHMARK(BM_HoverPlace)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstHoverPlace)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRebuild)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropToBottom)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the crash journals go to the test folders
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    DropBenchSession();
    benchmark::Shutdown();
    return 0;
}
