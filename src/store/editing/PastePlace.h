// Where pasted elements may go, by the rules of which kind may stand where.
#pragma once

#include "ElementScript.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where copied elements go when they are pasted, by the rules that decide which kind may stand
// where: the add page's modes (what it offers at the end of the script and under each kind of
// element) and the order of kinds in the script.
//
// With an element selected, the copy goes in as its next sibling, after its span, when the
// copy's kind is a sibling's kind (a Label or CheckBox1 after a Label or CheckBox1, a CheckBox2
// or RadioButton after a CheckBox2 or RadioButton); otherwise as its last child when the add page
// would offer the kind under it (a CheckBox2 or RadioButton under a CheckBox1, a ValueEditor1
// directly under a CheckBox1 that has none, a ValueEditor2 under a CheckBox2 or RadioButton that
// has none). Without a selection it goes at the end of the script, where the add page puts a
// Label or CheckBox1. Anything else is refused with the reason.

// The kinds the add page offers in each of its modes: 0 at the end of the script, 1 under a
// CheckBox1 without a value editor, 2 under a CheckBox2 or RadioButton without one, 3 under a
// CheckBox1 with one. Empty for any other mode.
QList<ElementKind> KindsOfAddMode(int mode);

// The add page's mode for a child of the element (1 to 3), or -1 when the add page offers no
// child for it (a Label, a value editor, a CheckBox2 or RadioButton that has its value editor).
int ChildAddMode(ElementKind kind, bool hasValueEditor);

// Why a paste may not go where the selection puts it.
enum class PasteRefusal {
    None,
    MissingElement,         // the selected ID is no element of the script
    LevelOneUnderElement,   // a Label or CheckBox1 after a level-2 element or a value editor
    LevelTwoWithoutParent,  // a CheckBox2 or RadioButton with nothing selected
    UnderLabel,             // a CheckBox2, RadioButton or value editor under a Label
    UnderValueEditor,       // anything under a value editor
    ValueEditorTaken,       // a value editor under an element that has one already
    ValueEditor1Misplaced,  // a ValueEditor1 anywhere but under a CheckBox1
    ValueEditor2Misplaced,  // a ValueEditor2 anywhere but under a CheckBox2 or RadioButton
};

// The message that says why, in the user's words.
QString PasteRefusalText(PasteRefusal refusal);

// Where a paste goes: before line `line` (the script's length: at its end), or the refusal.
struct PastePlace
{
    PasteRefusal refusal = PasteRefusal::None;
    int line = -1;
    bool beforeEndScript = false; // at the end of the script (a missing "{END_SCRIPT}" is added)

    bool allowed() const { return refusal == PasteRefusal::None; }
};

// The place for a copy whose first element is of copiedKind, with selectedId selected (empty for
// no selection). One scan of the lines.
PastePlace FindPastePlace(const QStringList &lines, const QString &selectedId, ElementKind copiedKind);
