// Dragging an element node of the element tree to another place: the drop indicator shows where
// a drop can go, and a drop is the sequence of single moves that brings the element there.
#include "ElementPage.h"
#include "TFormKVMain.h"

#include "Desktop.h"
#include "ElementSteps.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTreeWidget>

namespace {

// Where the view puts its drop indicator for a point over a node (as the item views decide it).
ElementPage::DropAt indicatorAt(const QTreeWidget *tree, const QTreeWidgetItem *item, const QPoint &point)
{
    const QRect rect = tree->visualItemRect(item);
    const int margin = qBound(2, qRound(qreal(rect.height()) / 5.5), 12);
    if (point.y() - rect.top() < margin)
        return ElementPage::DropAt::Above;
    if (rect.bottom() - point.y() < margin)
        return ElementPage::DropAt::Below;
    return ElementPage::DropAt::On;
}

// Watches the drags over the tree: refused places show no indicator; a drop goes to the window.
class TreeDropFilter : public QObject
{
public:
    explicit TreeDropFilter(ElementPage &window) : QObject(&window), m_window(window)
    {
        setObjectName(QStringLiteral("TreeDropFilter"));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_forwarding)
            return false;
        if (event->type() == QEvent::DragEnter)
            m_records.reset();  // a new drag: the script may have changed since the last one
        if (event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
            return false;
        auto *drop = static_cast<QDropEvent *>(event);
        QTreeWidget *tree = m_window.TreeView1;
        const QPoint point = drop->position().toPoint();
        const QTreeWidgetItem *target = tree->itemAt(point);
        // The script does not change while the pointer moves: it is scanned once per drag (and
        // again should it have changed all the same; comparing a shared list costs nothing).
        if (!m_records || m_scanned != m_window.session().WorkingScript) {
            m_scanned = m_window.session().WorkingScript;
            m_records = ScanElementScript(m_scanned);
        }
        const std::optional<ElementPlace> place =
            target ? m_window.DropPlace(*m_records, target, indicatorAt(tree, target, point)) : std::nullopt;
        const bool allowed = place && m_window.CanDropSelectedElement(*m_records, *place);
        if (event->type() == QEvent::DragMove) {
            // The tree keeps the indicator of the last place it was shown for, so it draws one only
            // while the pointer is over a place a drop can go.
            if (tree->showDropIndicator() != allowed) {
                tree->setDropIndicatorShown(allowed);
                tree->viewport()->update();
            }
            if (allowed)
                return false;  // the tree draws its indicator
            // Refused here, but the tree still scrolls when the pointer nears its edge.
            m_forwarding = true;
            QCoreApplication::sendEvent(tree->viewport(), drop);
            m_forwarding = false;
            drop->ignore();
            return true;
        }
        // The tree rebuilds from the script: it must not move or remove nodes itself.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        m_records.reset();
        if (allowed)
            RunGuarded(&m_window, [this, &place] { m_window.DropSelectedElement(*place); });
        return true;
    }

private:
    ElementPage &m_window;
    bool m_forwarding = false;  // a refused drag move on its way to the tree
    QStringList m_scanned;  // the script the records are of
    std::optional<QList<ElementRecord>> m_records;
};

} // namespace

void ElementPage::enableTreeDragging()
{
    TreeView1->setDragEnabled(true);
    TreeView1->setAcceptDrops(true);
    TreeView1->viewport()->setAcceptDrops(true);
    TreeView1->setDropIndicatorShown(true);
    TreeView1->setDragDropMode(QAbstractItemView::InternalMove);
    TreeView1->viewport()->installEventFilter(new TreeDropFilter(*this));
}

std::optional<ElementPlace> ElementPage::DropPlace(const QTreeWidgetItem *target, DropAt position) const
{
    return DropPlace(ScanElementScript(session().WorkingScript), target, position);
}

std::optional<ElementPlace> ElementPage::DropPlace(const QList<ElementRecord> &records,
                                                   const QTreeWidgetItem *target, DropAt position) const
{
    if (session().SelectedFrameKind == 0 || !target)
        return std::nullopt;
    const QString over = session().NodeIds.value(session().NodeTexts.indexOf(target->text(0)));
    if (over.isEmpty())
        return std::nullopt;
    return DropPlaceAt(records, session().SelectedElementId, over, position);
}

bool ElementPage::CanDropSelectedElement(const ElementPlace &place) const
{
    return CanDropSelectedElement(ScanElementScript(session().WorkingScript), place);
}

bool ElementPage::CanDropSelectedElement(const QList<ElementRecord> &records, const ElementPlace &place) const
{
    return PlanDrop(session().WorkingScript, records, session().SelectedElementId, place).outcome == DropOutcome::Moved;
}

void ElementPage::DropSelectedElement(const ElementPlace &place)
{
    const QString id = session().SelectedElementId;
    RecordElementStep(new MoveElementStep(*this, id, MoveElementStep::Direction::Drop),
                      [this, id, place] { DropElement(session().WorkingScript, id, place); }, id);
}
