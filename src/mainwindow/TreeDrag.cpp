// Dragging an element node of the element tree to another place: the drop indicator shows where
// a drop can go, and a drop is the sequence of single moves that brings the element there.
#include "TFormKVMain.h"

#include "Desktop.h"
#include "ElementSteps.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTreeWidget>

namespace {

bool isLevel1(ElementKind kind)
{
    return kind == ElementKind::Label || kind == ElementKind::CheckBox1;
}

bool isLevel2(ElementKind kind)
{
    return kind == ElementKind::CheckBox2 || kind == ElementKind::RadioButton;
}

// Where the view puts its drop indicator for a point over a node (as the item views decide it).
TFormKVMain::DropAt indicatorAt(const QTreeWidget *tree, const QTreeWidgetItem *item, const QPoint &point)
{
    const QRect rect = tree->visualItemRect(item);
    const int margin = qBound(2, qRound(qreal(rect.height()) / 5.5), 12);
    if (point.y() - rect.top() < margin)
        return TFormKVMain::DropAt::Above;
    if (rect.bottom() - point.y() < margin)
        return TFormKVMain::DropAt::Below;
    return TFormKVMain::DropAt::On;
}

// Watches the drags over the tree: refused places show no indicator; a drop goes to the window.
class TreeDropFilter : public QObject
{
public:
    explicit TreeDropFilter(TFormKVMain &window) : QObject(&window), m_window(window)
    {
        setObjectName(QStringLiteral("TreeDropFilter"));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::DragEnter)
            m_checked.reset();  // a new drag: the script may have changed since the last one
        if (event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
            return false;
        auto *drop = static_cast<QDropEvent *>(event);
        QTreeWidget *tree = m_window.TreeView1;
        const QPoint point = drop->position().toPoint();
        const QTreeWidgetItem *target = tree->itemAt(point);
        const std::optional<ElementPlace> place =
            target ? m_window.DropPlace(target, indicatorAt(tree, target, point)) : std::nullopt;
        // Trying the moves takes a while on a long script: the answer for the place last asked
        // about is kept while the pointer stays there.
        if (place && !(m_checked && m_checked->first == *place))
            m_checked = qMakePair(*place, m_window.CanDropSelectedElement(*place));
        const bool allowed = place && m_checked->second;
        if (event->type() == QEvent::DragMove) {
            if (allowed)
                return false;  // the tree draws its indicator
            drop->ignore();
            return true;
        }
        // The tree rebuilds from the script: it must not move or remove nodes itself.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        m_checked.reset();
        if (allowed)
            RunGuarded(&m_window, [this, &place] { m_window.DropSelectedElement(*place); });
        return true;
    }

private:
    TFormKVMain &m_window;
    std::optional<QPair<ElementPlace, bool>> m_checked;
};

} // namespace

void TFormKVMain::enableTreeDragging()
{
    TreeView1->setDragEnabled(true);
    TreeView1->setAcceptDrops(true);
    TreeView1->viewport()->setAcceptDrops(true);
    TreeView1->setDropIndicatorShown(true);
    TreeView1->setDragDropMode(QAbstractItemView::InternalMove);
    TreeView1->viewport()->installEventFilter(new TreeDropFilter(*this));
}

std::optional<ElementPlace> TFormKVMain::DropPlace(const QTreeWidgetItem *target, DropAt position) const
{
    const QList<ElementRecord> records = ScanElementScript(WorkingScript);
    const int dragged = FindElementIndex(records, SelectedElementId);
    const int over = target ? FindElementIndex(records, NodeIds.value(NodeTexts.indexOf(target->text(0)))) : -1;
    if (SelectedFrameKind == 0 || dragged < 0 || over < 0 || over == dragged)
        return std::nullopt;
    const ElementRecord &moving = records.at(dragged);
    const ElementRecord &node = records.at(over);

    // The sibling before `index` among those of the moving element's level and parent, passing
    // over the moving element itself.
    auto siblingBefore = [&](int index, int parent) {
        for (int i = index - 1; i >= 0; --i) {
            if (i == dragged)
                continue;
            const ElementRecord &r = records.at(i);
            if (isLevel1(moving.Kind) ? isLevel1(r.Kind) : isLevel2(r.Kind) && r.Parent == parent)
                return r.Id;
            if (i == parent)
                break;
        }
        return QString();
    };

    if (isLevel1(moving.Kind)) {
        if (!isLevel1(node.Kind) || position == DropAt::On)
            return std::nullopt;
        return ElementPlace{QString(), position == DropAt::Above ? siblingBefore(over, -1) : node.Id};
    }
    if (!isLevel2(moving.Kind))
        return std::nullopt;  // value editors stay with their owners
    switch (node.Kind) {
    case ElementKind::CheckBox1:
        // On a check box of level 1 or just below it: its first child.
        if (position == DropAt::Above)
            return std::nullopt;
        return ElementPlace{node.Id, QString()};
    case ElementKind::ValueEditor1:
        // Below the parent's own value editor: the first child.
        if (position != DropAt::Below)
            return std::nullopt;
        return ElementPlace{records.at(node.Parent).Id, QString()};
    case ElementKind::ValueEditor2: {
        // A child's value editor goes with the child: after that child.
        const ElementRecord &owner = records.at(node.Parent);
        if (owner.Id == moving.Id)
            return std::nullopt;
        return ElementPlace{records.at(owner.Parent).Id, owner.Id};
    }
    case ElementKind::CheckBox2:
    case ElementKind::RadioButton:
        if (position == DropAt::On)
            return std::nullopt;
        return ElementPlace{records.at(node.Parent).Id,
                            position == DropAt::Above ? siblingBefore(over, node.Parent) : node.Id};
    case ElementKind::Label:
        break;
    }
    return std::nullopt;
}

bool TFormKVMain::CanDropSelectedElement(const ElementPlace &place) const
{
    QStringList trial = WorkingScript;
    return DropElement(trial, SelectedElementId, place) == DropOutcome::Moved;
}

void TFormKVMain::DropSelectedElement(const ElementPlace &place)
{
    const QString id = SelectedElementId;
    RecordElementStep(new MoveElementStep(*this, id, MoveElementStep::Direction::Drop),
                      [this, id, place] { DropElement(WorkingScript, id, place); });
    SelectElement(id);
}
