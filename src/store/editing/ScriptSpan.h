// Deleting and moving an element with its children and its attribute entries.
#pragma once

#include "ElementScript.h"

#include <QString>
#include <QStringList>

// Deleting and moving an element together with everything that belongs to it in the working
// script, and clearing the deleted elements' attribute entries from the working copies.
//
// An element's span runs from its marker line to the line before the first closing marker after
// it: "{CHECKBOX_1}", "{LABEL}" and "{END_SCRIPT}" close every span, "{CHECKBOX_2}" and
// "{RADIO_BUTTON}" close the span of a level-2 element or a value editor as well; value-editor
// markers close none. So a Label's or CheckBox1's span holds its children and their value editors,
// a CheckBox2's or RadioButton's its value editor; comment and empty lines inside, also those just
// above the closing marker, belong to it. Every function scans the lines once and leaves them
// unchanged when no element has the ID.

struct ElementSpan
{
    int first = -1;   // the element's marker line, -1 when there is no such element
    int last = -1;    // the line before the closing marker (or the script's last line)
    ElementKind kind = ElementKind::Label;
    QStringList ids;  // the element's ID, then the IDs of the elements inside, in script order

    bool isEmpty() const { return first < 0; }
    int count() const { return isEmpty() ? 0 : last - first + 1; }
};

// Finds the span of the element id (compared upper-cased).
ElementSpan FindElementSpan(const QStringList &lines, const QString &id);

// What a delete took out of the script.
struct DeletedSpan
{
    ElementSpan span;   // where the lines stood; empty when nothing was deleted
    QStringList lines;  // the removed lines, in order
};

// Removes the span of element id from the lines.
DeletedSpan DeleteElementSpan(QStringList &lines, const QString &id);

// Clears the deleted elements (ids as DeleteElementSpan found them, the deleted element first)
// out of the component's working state: each ID whose element folder exists is appended to the
// pending folder deletions; the first entry of each ID is removed from the working copies,
// "Hints", "Alignment", "Requires_dll", "Depend_groups" and "Combobox_list" for the first ID and
// the first three only for the others (a child is never a CheckBox1). Each working copy concerned
// is read once (a missing one counts as empty) and written back once in its encoding. Nothing is
// touched when ids is empty. Throws StoreError when a working copy cannot be read or written.
void ClearDeletedElements(const QString &componentPath, const QStringList &ids,
                          QStringList &pendingFolderDeletions);

// The lines with the run [first, last] taken out and put back before line `at` (a line outside the
// run, counted before the removal; lines.size() for the end).
QStringList MoveLineRun(const QStringList &lines, int first, int last, int at);

// Why a move did or did not happen; a refused move leaves the lines as they were.
enum class MoveOutcome {
    Moved,
    MissingElement,  // no element has the ID
    ValueEditor,     // value editors are never moved on their own
    NoPlace,         // nothing to pass: the first or last element, or a level-2 element that would
                     // leave the first CheckBox1 upwards
    BlockedByLabel   // a level-2 element would have to go under a Label, which takes no children
};

// Moves the element id one place up with its span: a Label or CheckBox1 changes places with the
// level-1 element above it (each with its children); a CheckBox2 or RadioButton goes above its
// previous sibling, or, when it is the first child, becomes the last child of the CheckBox1
// above its parent.
MoveOutcome MoveElementUp(QStringList &lines, const QString &id);

// Moves the element id one place down with its span: a Label or CheckBox1 changes places with the
// next level-1 element (each with its children); a CheckBox2 or RadioButton goes below its next
// sibling and that sibling's value editor, or, when it is the last child, becomes the first child
// (after the value editor) of the next CheckBox1.
MoveOutcome MoveElementDown(QStringList &lines, const QString &id);
