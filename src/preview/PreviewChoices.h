// What the author set in a preview to try it, carried from one build of the preview to the next.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QWidget;
class TFrame2;

// Per element ID: the options chosen (check boxes and radio buttons), the value editors'
// positions and the drop-down lists' choices. A build shows every option unchosen and every
// value at its default; these are put back on the new frames of the elements that still stand.
struct PreviewChoices
{
    QHash<QString, bool> chosen;     // check boxes and radio buttons, by element ID
    QHash<QString, int> values;      // value editors' positions
    QHash<QString, int> dropDowns;   // level-1 check boxes' drop-down lists: the item shown

    bool isEmpty() const { return chosen.isEmpty() && values.isEmpty() && dropDowns.isEmpty(); }
};

// The choices of a preview as its controls show them now (empty for no preview).
PreviewChoices TakePreviewChoices(const TFrame2 *header);

// Puts the choices back on a new preview, in the frames' order and as a click would, so that the
// preview's behaviour follows them (children enabled under a chosen level-1 check box, one choice
// per radio group, dependent groups pulled along). Elements the preview no longer has are left out;
// a value outside its editor's new range goes to the nearer end.
void ApplyPreviewChoices(TFrame2 *header, const PreviewChoices &choices);

// The same for some of a preview's frames: those an update takes away, and those it makes anew
// (in the preview's order, once the preview holds them).
PreviewChoices TakeFrameChoices(const QList<QWidget *> &frames);
void ApplyFrameChoices(const QList<QWidget *> &frames, const PreviewChoices &choices);
