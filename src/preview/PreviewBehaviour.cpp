/*
 * Keeps the previewed option controls consistent: a control's signal runs a processor, which finds
 * the related controls by walking the header's element frames in order. Position decides what
 * belongs together: the frames after a level-1 check box, up to the next one, are its children,
 * and a level-2 value editor follows the option above it. Tags join dependent check boxes, radio
 * buttons and drop-down lists. setPreview has to come first, since without a header the walks find
 * no frames.
 */
#include "PreviewBehaviour.h"

#include "FrameCommon.h"
#include "FrameParts.h"
#include "FrameTIRNOPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

PreviewBehaviour::PreviewBehaviour(QObject *parent) : QObject(parent) {}

void PreviewBehaviour::setPreview(TFrame2 *header)
{
    m_header = header;
    m_chainRunning = false;
}

QList<QWidget *> PreviewBehaviour::frames() const
{
    // m_header is a QPointer, so once the preview is deleted the list is empty and the processors
    // have nothing to change.
    return m_header ? m_header->ElementFrames() : QList<QWidget *>();
}

void PreviewBehaviour::connectFrame(QWidget *frame)
{
    const FrameParts parts = PartsOf(frame);
    if (parts.checkBox) {
        QCheckBox *box = parts.checkBox;
        if (parts.role == FrameParts::CheckBox1)
            connect(box, &QCheckBox::toggled, this, [this, box] { TIRNOCheckBoxProcessor(box); });
        else
            connect(box, &QCheckBox::toggled, this, [this, box] { TIRNOCheckBox2Processor(box); });
        // Qt runs slots in the order they were connected, so this signal goes out after the
        // processor above has settled the controls that depend on the box.
        connect(box, &QCheckBox::toggled, this, &PreviewBehaviour::choicesChanged);
    }
    if (QRadioButton *radio = parts.radio) {
        connect(radio, &QRadioButton::toggled, this, [this, radio](bool checked) {
            if (checked)
                TIRNORadioButtonProcessor(radio);
        });
        connect(radio, &QRadioButton::toggled, this, &PreviewBehaviour::choicesChanged);
    }
    // activated comes from the user's choice and not from setCurrentIndex, so restoring a list's
    // item in code does not check a radio button.
    if (QComboBox *list = parts.dropDown)
        connect(list, &QComboBox::activated, this, [this, list] { TIRNOComboboxProcessor(list); });
}

void PreviewBehaviour::TIRNOCheckBoxProcessor(QObject *sender)
{
    const FrameParts parts = PartsOf(FrameOf(sender));
    if (parts.role == FrameParts::CheckBox1 && sender == parts.checkBox)
        levelOneToggled(parts.checkBox);
    else
        valueEditorPart(sender);
}

void PreviewBehaviour::levelOneToggled(QCheckBox *sender)
{
    const bool on = sender->isChecked();
    const QList<QWidget *> all = frames();
    const qsizetype own = all.indexOf(FrameOf(sender));
    const FrameParts ownParts = PartsOf(all.value(own));
    if (ownParts.dropDown)
        ownParts.dropDown->setEnabled(on);

    QRadioButton *firstRadio = nullptr;
    bool anyRadioChecked = false;
    for (qsizetype i = own + 1; i < all.size(); ++i) {
        const FrameParts parts = PartsOf(all[i]);
        if (parts.role == FrameParts::CheckBox1)
            break;
        if (parts.role == FrameParts::CheckBox2)
            parts.checkBox->setEnabled(on);
        if (parts.radio) {
            parts.radio->setEnabled(on);
            if (!firstRadio)
                firstRadio = parts.radio;
            anyRadioChecked = anyRadioChecked || parts.radio->isChecked();
        }
        for (QAbstractButton *button : parts.buttons)
            button->setEnabled(on);
        if (parts.role == FrameParts::ValueEditor1)
            parts.setValueEditorEnabled(on);
        // memory's enabled state remembers whether the editor's option is chosen, as
        // valueEditorPart left it. An option chosen while the level-1 box was off thus gets its
        // editor back when the box goes on.
        if (parts.role == FrameParts::ValueEditor2)
            parts.setValueEditorEnabled(on && parts.memory->isEnabled());
    }
    // A radio group always has a choice, whether the check box went on or off.
    if (firstRadio && !anyRadioChecked)
        firstRadio->setChecked(true);
}

void PreviewBehaviour::valueEditorPart(QObject *sender)
{
    auto *button = qobject_cast<QAbstractButton *>(sender);
    if (!button)
        return;
    const bool on = button->isChecked();
    const bool enabled = button->isEnabled();
    const QList<QWidget *> all = frames();
    // A sender outside the preview gives indexOf -1, so i starts at 0 and the loop does not run.
    // Otherwise the walk ends at the next check box or radio button, because the editors after
    // that one belong to it.
    for (qsizetype i = all.indexOf(FrameOf(sender)) + 1; i > 0 && i < all.size(); ++i) {
        const FrameParts parts = PartsOf(all[i]);
        if (parts.checkBox || parts.radio)
            break;
        if (parts.role == FrameParts::ValueEditor2) {
            parts.memory->setEnabled(on);
            parts.setValueEditorEnabled(on && enabled);
        }
    }
}

void PreviewBehaviour::TIRNOCheckBox2Processor(QObject *sender)
{
    // This runs before the guard because boxes toggled by the chain come back here through their
    // own signals: each needs its editor updated but must not start another chain.
    valueEditorPart(sender);
    auto *box = qobject_cast<QCheckBox *>(sender);
    const int group = box ? Tag(box) : 0;
    if (group == 0 || m_chainRunning)
        return;
    // Checking a box checks every box of its group below it; unchecking unchecks every box above.
    m_chainRunning = true;
    const bool on = box->isChecked();
    bool afterSender = false;
    for (QWidget *frame : frames()) {
        const FrameParts parts = PartsOf(frame);
        if (parts.role != FrameParts::CheckBox2 || Tag(parts.checkBox) != group)
            continue;
        if (parts.checkBox == box) {
            afterSender = true;
            continue;
        }
        if (on && afterSender)
            parts.checkBox->setChecked(true);
        else if (!on && !afterSender)
            parts.checkBox->setChecked(false);
    }
    m_chainRunning = false;
}

void PreviewBehaviour::TIRNORadioButtonProcessor(QObject *sender)
{
    valueEditorPart(sender);
    auto *radio = qobject_cast<QRadioButton *>(sender);
    const int group = radio ? Tag(radio) : 0;
    if (!radio || !radio->isChecked() || group == 0)
        return;
    for (QWidget *frame : frames()) {
        QRadioButton *other = PartsOf(frame).radio;
        if (other && other != radio && Tag(other) == group && other->isChecked()) {
            // The slot made in connectFrame ignores a button going off, so the call below turns
            // off that button's value editor. It goes no deeper, because other is unchecked by
            // then and the call returns after the editor part.
            other->setChecked(false);
            TIRNORadioButtonProcessor(other);
        }
    }
}

void PreviewBehaviour::TIRNOComboboxProcessor(QObject *sender)
{
    auto *list = qobject_cast<QComboBox *>(sender);
    const int group = list ? Tag(list) : 0;
    if (group == 0)
        return;
    int position = 0;
    for (QWidget *frame : frames()) {
        QRadioButton *radio = PartsOf(frame).radio;
        if (!radio || Tag(radio) != group)
            continue;
        // The index counts the radio buttons with the list's tag, not the frames: index 2 means
        // the third such button. An index of -1, when nothing is selected, matches none.
        if (position++ == list->currentIndex()) {
            radio->setChecked(true);
            return;
        }
    }
}

void ExampleChainClick(QCheckBox *first, QCheckBox *second, QCheckBox *third, QCheckBox *sender)
{
    const QList<QCheckBox *> chain = {first, second, third};
    const qsizetype at = chain.indexOf(sender);
    if (at < 0)
        return;
    const bool on = sender->isChecked();
    // With the second box as sender (at = 1), checking it checks the third and leaves the first;
    // unchecking it unchecks the first and leaves the third.
    for (qsizetype i = 0; i < chain.size(); ++i) {
        if (on && i > at)
            chain[i]->setChecked(true);
        if (!on && i < at)
            chain[i]->setChecked(false);
    }
}
