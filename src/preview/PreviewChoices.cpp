/*
 * Reads the state of the option controls out of a list of frames, keyed by element ID, and sets it
 * again on frames with the same IDs. Checks go through setChecked, so their signals let
 * PreviewBehaviour adjust the dependent controls; for that the frames have to be connected first.
 * Restoring only switches options on, relying on new frames starting unchosen.
 */
#include "PreviewChoices.h"

#include "FrameParts.h"
#include "FrameTIRNOPanel.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

PreviewChoices TakePreviewChoices(const TFrame2 *header)
{
    return header ? TakeFrameChoices(header->ElementFrames()) : PreviewChoices();
}

void ApplyPreviewChoices(TFrame2 *header, const PreviewChoices &choices)
{
    if (header)
        ApplyFrameChoices(header->ElementFrames(), choices);
}

PreviewChoices TakeFrameChoices(const QList<QWidget *> &frames)
{
    PreviewChoices choices;
    for (QWidget *frame : frames) {
        const FrameParts parts = PartsOf(frame);
        // The ID is the key that finds the element again in the next build, so a frame without one
        // is passed over.
        if (!parts.id || parts.id->text().isEmpty())
            continue;
        const QString id = parts.id->text();
        if (parts.checkBox && parts.checkBox->isChecked())
            choices.chosen.insert(id, true);
        if (parts.radio && parts.radio->isChecked())
            choices.chosen.insert(id, true);
        if (parts.upDown)
            choices.values.insert(id, parts.upDown->position());
        if (parts.dropDown)
            choices.dropDowns.insert(id, parts.dropDown->currentIndex());
    }
    return choices;
}

void ApplyFrameChoices(const QList<QWidget *> &frames, const PreviewChoices &choices)
{
    if (choices.isEmpty())
        return;
    for (QWidget *frame : frames) {
        const FrameParts parts = PartsOf(frame);
        if (!parts.id || parts.id->text().isEmpty())
            continue;
        const QString id = parts.id->text();
        // Radio groups always have a choice; the one remembered takes its place.
        const bool chosen = choices.chosen.value(id, false);
        if (parts.checkBox && chosen && !parts.checkBox->isChecked())
            parts.checkBox->setChecked(true);
        if (parts.radio && chosen && !parts.radio->isChecked())
            parts.radio->setChecked(true);
        // A remembered 50 in an editor whose range is now 0 to 20 becomes 20.
        if (parts.upDown && choices.values.contains(id))
            parts.upDown->setPosition(qBound(parts.upDown->minimum(), choices.values.value(id), parts.upDown->maximum()));
        if (parts.dropDown && choices.dropDowns.contains(id)) {
            const int item = choices.dropDowns.value(id);
            // An index past the end of the new list, or -1 from a list that had no item, is
            // dropped and the list keeps the item it was built with.
            if (item >= 0 && item < parts.dropDown->count())
                parts.dropDown->setCurrentIndex(item);
        }
    }
}
