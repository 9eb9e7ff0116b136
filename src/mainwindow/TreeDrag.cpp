// Dragging an element node of the element tree to another place: the drop indicator shows where
// a drop can go, and a drop is the sequence of single moves that brings the element there.
#include "TreeDrag.h"
#include "ElementHistory.h"
#include "ComponentSession.h"
#include "ElementPage.h"

#include "Desktop.h"
#include "ElementSteps.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTreeWidget>

namespace {

// Where the view puts its drop indicator for a point over a node (as the item views decide it).
TreeDrag::DropAt indicatorAt(const QTreeWidget *tree, const QTreeWidgetItem *item, const QPoint &point)
{
    const QRect rect = tree->visualItemRect(item);
    const int margin = qBound(2, qRound(qreal(rect.height()) / 5.5), 12);
    if (point.y() - rect.top() < margin)
        return TreeDrag::DropAt::Above;
    if (rect.bottom() - point.y() < margin)
        return TreeDrag::DropAt::Below;
    return TreeDrag::DropAt::On;
}

// Watches the drags over the tree: refused places show no indicator; a drop goes to the window.
class TreeDropFilter : public QObject
{
public:
    TreeDropFilter(ElementPage &window, TreeDrag &drag) : QObject(&drag), m_window(window), m_drag(drag)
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
            m_records = ScanForDrop(m_scanned);
        }
        const std::optional<ElementPlace> place =
            target ? m_drag.DropPlace(*m_records, target, indicatorAt(tree, target, point)) : std::nullopt;
        const bool allowed = place && m_drag.CanDropSelectedElement(*m_records, *place);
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
        const DropRecords records = std::move(*m_records);  // of the working script, which the drop changes
        m_records.reset();
        if (allowed)
            RunGuarded(&m_window, [this, &place, &records] { m_drag.DropSelectedElement(*place, &records); });
        return true;
    }

private:
    ElementPage &m_window;
    TreeDrag &m_drag;
    bool m_forwarding = false;  // a refused drag move on its way to the tree
    QStringList m_scanned;  // the script the records are of
    std::optional<DropRecords> m_records;
};

} // namespace

TreeDrag::TreeDrag(ElementPage &owner) : QObject(&owner), page(owner)
{
    page.TreeView1->setDragEnabled(true);
    page.TreeView1->setAcceptDrops(true);
    page.TreeView1->viewport()->setAcceptDrops(true);
    page.TreeView1->setDropIndicatorShown(true);
    page.TreeView1->setDragDropMode(QAbstractItemView::InternalMove);
    page.TreeView1->viewport()->installEventFilter(new TreeDropFilter(page, *this));
}

std::optional<ElementPlace> TreeDrag::DropPlace(const QTreeWidgetItem *target, DropAt position) const
{
    return DropPlace(ScanForDrop(page.session().WorkingScript), target, position);
}

std::optional<ElementPlace> TreeDrag::DropPlace(const DropRecords &records,
                                                   const QTreeWidgetItem *target, DropAt position) const
{
    if (page.session().SelectedFrameKind == 0 || !target)
        return std::nullopt;
    const QString over = page.session().NodeIds.value(page.session().NodeTexts.indexOf(target->text(0)));
    if (over.isEmpty())
        return std::nullopt;
    return DropPlaceAt(records.records, page.session().SelectedElementId, over, position);
}

bool TreeDrag::CanDropSelectedElement(const ElementPlace &place) const
{
    return CanDropSelectedElement(ScanForDrop(page.session().WorkingScript), place);
}

bool TreeDrag::CanDropSelectedElement(const DropRecords &records, const ElementPlace &place) const
{
    return PlanDrop(page.session().WorkingScript, records, page.session().SelectedElementId, place).outcome == DropOutcome::Moved;
}

void TreeDrag::DropSelectedElement(const ElementPlace &place, const DropRecords *records)
{
    const QString id = page.session().SelectedElementId;
    page.History->RecordElementStep(new MoveElementStep(page, id, MoveElementStep::Direction::Drop),
                                    [this, id, place, records] { DropElement(page.session().WorkingScript, id, place, nullptr, records); }, id);
}
