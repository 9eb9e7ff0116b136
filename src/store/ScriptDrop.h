#pragma once

#include "ElementScript.h"

#include <QString>
#include <QStringList>

#include <optional>

// Dragging an element to another place in the tree: carried out as the single moves up or down
// (MoveElementUp, MoveElementDown) that bring it there, so the result is always what the same
// moves made one by one give, and a place that no sequence of moves reaches is refused.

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

// Why a drop did or did not happen; anything but Moved leaves the lines as they were.
enum class DropOutcome {
    Moved,
    AlreadyThere,    // the element stands at the place
    MissingElement,  // no element has the ID
    ValueEditor,     // value editors are never moved on their own
    Unreachable      // no sequence of moves in either direction brings it there
};

// Moves element id to the place by single moves in one direction, counting them in `moves`.
DropOutcome DropElement(QStringList &lines, const QString &id, const ElementPlace &place, int *moves = nullptr);
