// Dragging an element to another place: the place and script that single moves give.
#pragma once

#include "ElementScript.h"

#include <QString>
#include <QStringList>

#include <optional>

// Dragging an element to another place in the tree: always the place and the script that the
// single moves up or down (MoveElementUp, MoveElementDown) bringing it there give, and a place that
// no sequence of moves reaches is refused. The number of moves and their direction are worked out
// from the script's records, so a drop costs one pass over the script whatever its distance; a
// script whose blocks do not form a plain tree (a block that gives no element, a value editor away
// from its owner, a level-2 element outside a CheckBox1) is dropped by the moves themselves.

// Where an element stands: its parent (empty for a Label or CheckBox1) and the sibling just before
// it (empty for the first); value editors are nobody's siblings.
struct ElementPlace
{
    QString parentId;
    QString previousId;

    bool operator==(const ElementPlace &other) const
    {
        return parentId == other.parentId && previousId == other.previousId;
    }
};

// The place of element id, or nothing when no element has the ID.
std::optional<ElementPlace> PlaceOfElement(const QStringList &lines, const QString &id);

// Where the pointer is over a node of the tree: its upper edge, its middle, its lower edge.
enum class DropPosition { Above, On, Below };

// The place a drop of element draggedId over the node of element overId means, with records from
// ScanElementScript: a Label or CheckBox1 goes above or below another one; a CheckBox2 or
// RadioButton goes above or below a sibling, after the child whose value editor it is over, or
// first under a CheckBox1 (on it, below it or below its value editor). Nothing where no element of
// the dragged one's kind can stand, for value editors and for the element itself.
std::optional<ElementPlace> DropPlaceAt(const QList<ElementRecord> &records, const QString &draggedId,
                                        const QString &overId, DropPosition position);

// Why a drop did or did not happen; anything but Moved leaves the lines as they were.
enum class DropOutcome {
    Moved,
    AlreadyThere,    // the element stands at the place
    MissingElement,  // no element has the ID
    ValueEditor,     // value editors are never moved on their own
    Unreachable      // no sequence of moves in either direction brings it there
};

// What a drop would do, and for Moved how many single moves in which direction.
struct DropPlan
{
    DropOutcome outcome = DropOutcome::MissingElement;
    int moves = 0;
    bool down = false;
};

// A script's records as drops work with them: ScanElementScript(lines), and whether its blocks
// form a plain tree, found once for all the drops a drag plans over the same script.
struct DropRecords
{
    QList<ElementRecord> records;
    bool plainTree = false;
};
DropRecords ScanForDrop(const QStringList &lines);

// Works out the drop of element id to the place without changing the lines; records are
// ScanForDrop(lines).
DropPlan PlanDrop(const QStringList &lines, const DropRecords &records, const QString &id, const ElementPlace &place);

// Moves element id to the place as the single moves in one direction would, counting them in
// `moves`. records, when given, are ScanForDrop(lines) (a drag has them already).
DropOutcome DropElement(QStringList &lines, const QString &id, const ElementPlace &place, int *moves = nullptr,
                        const DropRecords *records = nullptr);
