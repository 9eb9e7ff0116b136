// Dragging the selected element's node of the element tree to another place.
#pragma once

#include "ScriptDrop.h"

#include <QObject>

#include <optional>

class ElementPage;
class QTreeWidgetItem;

class TreeDrag : public QObject
{
    Q_OBJECT

public:
    // Lets the page's tree start drags and watches the drops over it.
    explicit TreeDrag(ElementPage &page);

    using DropAt = DropPosition;
    // Where a drop at a node would put the selected element, or nothing.
    std::optional<ElementPlace> DropPlace(const QTreeWidgetItem *target, DropAt at) const;
    std::optional<ElementPlace> DropPlace(const DropRecords &records, const QTreeWidgetItem *target,
                                          DropAt at) const;
    // True when some sequence of single moves brings the selected element to the place.
    bool CanDropSelectedElement(const ElementPlace &place) const;
    bool CanDropSelectedElement(const DropRecords &records, const ElementPlace &place) const;
    // Moves the selected element to the place by those moves, as one step; it stays selected.
    // records, when given, are ScanForDrop of the working script (a drag has them).
    void DropSelectedElement(const ElementPlace &place, const DropRecords *records = nullptr);

private:
    ElementPage &page;
};
