/*
 * Maps the differently named members of the nine frame classes to one FrameParts record, so that
 * other code need not know the classes. PartsOf does the mapping, and CaptionsOf, FrameOf and
 * FrameKindOf work from its result. The record holds plain pointers into the frame and is filled
 * anew on each call, so it must not be used after the frame is deleted. Parts that a frame lacks
 * stay null and have to be tested before use.
 */
#include "FrameParts.h"

#include "FrameTIRNOCheckBox1wSS.h"
#include "FrameTIRNOCheckBox1woSS.h"
#include "FrameTIRNOCheckBox2wSS.h"
#include "FrameTIRNOCheckBox2woSS.h"
#include "FrameTIRNOLabel.h"
#include "FrameTIRNORadioButtonwSS.h"
#include "FrameTIRNORadioButtonwoSS.h"
#include "FrameTIRNOUpDown1.h"
#include "FrameTIRNOUpDown2.h"
#include "FrameWidgets.h"
#include "PreviewLanguage.h"
#include "UpDown.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// Null parts are skipped, so the call does nothing on a check box or radio button frame. On a
// label frame it still reaches the caption, which is set there too.
void FrameParts::setValueEditorEnabled(bool enabled) const
{
    for (QWidget *part : {static_cast<QWidget *>(numberField), static_cast<QWidget *>(upDown),
                          static_cast<QWidget *>(caption)})
        if (part)
            part->setEnabled(enabled);
}

// Tries one class after another and fills the record in the first branch that matches. A null
// pointer or a foreign widget fails every cast and comes back with role Unknown. A new frame class
// needs a branch here, or FrameOf will walk past it.
FrameParts PartsOf(QWidget *frame)
{
    FrameParts p;
    if (auto *f = qobject_cast<TFrame4 *>(frame)) {
        p.role = FrameParts::CheckBox1;
        p.hasScreenshotButton = true;
        p.checkBox = f->NTCCheckBoxX;
        p.dropDown = f->NTCComboBox5;
        p.buttons = {f->BitBtn1, f->BitBtn2, f->NTCButtonX};
        p.unitInfoButton = f->BitBtn1;
        // This is the hidden button whose hint holds the path, not BitBtn2, which the user clicks.
        p.screenshotCarrier = f->NTCButtonX;
        p.id = f->NTC_ID;
        p.translate = f->NTCTranslate;
        p.translateHint = f->NTCTranslateHint;
        p.measure = f->Label1;
    } else if (auto *f = qobject_cast<TFrame3 *>(frame)) {
        p.role = FrameParts::CheckBox1;
        p.checkBox = f->NTCCheckBoxX1;
        p.dropDown = f->NTCComboBox1;
        p.buttons = {f->BitBtn1};
        p.unitInfoButton = f->BitBtn1;
        p.id = f->NTC_ID;
        p.translate = f->NTCTranslate;
        p.translateHint = f->NTCTranslateHint;
        p.measure = f->Label1;
    } else if (auto *f = qobject_cast<TFrame5 *>(frame)) {
        p.role = FrameParts::CheckBox2;
        p.hasScreenshotButton = true;
        p.checkBox = f->NTCCheckBoxX2;
        p.buttons = {f->BitBtn1, f->BitBtn2, f->NTCButtonX1};
        p.unitInfoButton = f->BitBtn1;
        p.screenshotCarrier = f->NTCButtonX1;
        p.id = f->NTC_ID;
        p.translate = f->NTCTranslate;
        p.translateHint = f->NTCTranslateHint;
        p.measure = f->Label1;
    } else if (auto *f = qobject_cast<TFrame6 *>(frame)) {
        p.role = FrameParts::CheckBox2;
        p.checkBox = f->NTCCheckBoxX3;
        p.buttons = {f->BitBtn1};
        p.unitInfoButton = f->BitBtn1;
        p.id = f->NTC_ID;
        p.translate = f->NTCTranslate;
        p.translateHint = f->NTCTranslateHint;
        p.measure = f->Label1;
    } else if (auto *f = qobject_cast<TFrame7 *>(frame)) {
        p.role = FrameParts::ValueEditor1;
        p.numberField = f->NTCEditX;
        p.upDown = f->NTCUpDownX;
        p.caption = f->NTCLabelX2;
        p.id = f->NTC_ID;
        // translate stays null for value editors, and CaptionsOf relies on that to read the
        // visible caption instead.
        p.translateHint = f->NTCTranslateHint;
    } else if (auto *f = qobject_cast<TFrame8 *>(frame)) {
        p.role = FrameParts::ValueEditor2;
        p.numberField = f->NTCEditX1;
        p.upDown = f->NTCUpDownX1;
        p.caption = f->NTCLabelX21;
        p.id = f->NTC_ID;
        p.translateHint = f->NTCTranslateHint;
        // The same label serves as id and memory: its text is the element ID, while its enabled
        // state is the memory. Enabling or disabling it for another reason would overwrite that
        // state.
        p.memory = f->NTC_ID;
    } else if (auto *f = qobject_cast<TFrame11 *>(frame)) {
        p.role = FrameParts::RadioButton;
        p.hasScreenshotButton = true;
        p.radio = f->NTCRadioButtonX;
        p.buttons = {f->NTCButtonX1, f->BitBtn1};
        p.unitInfoButton = f->BitBtn1;
        p.screenshotCarrier = f->NTCButtonX1;
        p.id = f->NTC_ID;
        p.translate = f->NTCTranslate;
        p.translateHint = f->NTCTranslateHint;
    } else if (auto *f = qobject_cast<TFrame10 *>(frame)) {
        p.role = FrameParts::RadioButton;
        p.radio = f->NTCRadioButtonX1;
        p.buttons = {f->BitBtn1};
        p.unitInfoButton = f->BitBtn1;
        p.id = f->NTC_ID;
        p.translate = f->NTCTranslate;
        p.translateHint = f->NTCTranslateHint;
    } else if (auto *f = qobject_cast<TFrame12 *>(frame)) {
        p.role = FrameParts::Label;
        p.caption = f->NTCLabelX25;
        // A label frame sets neither translate nor translateHint, so callers must allow for both
        // being null.
        p.id = f->NTC_ID;
    }
    return p;
}

FrameCaptions CaptionsOf(QWidget *frame)
{
    const FrameParts parts = PartsOf(frame);
    // Check box and radio button frames carry both captions in a hidden label in either language;
    // labels and value editors show one caption and give the other as its tool tip.
    if (parts.translate)
        return {parts.translate->text(), parts.translate->toolTip()};
    // Role Unknown ends here with two empty texts, since it has neither a carrier nor a caption.
    if (!parts.caption)
        return {};
    // In an English frame the visible text is the English caption and the tool tip the Russian
    // one, so the two are swapped to keep the order rus, eng.
    if (FrameLanguage(frame) == PreviewLanguage::English)
        return {parts.caption->toolTip(), parts.caption->text()};
    return {parts.caption->text(), parts.caption->toolTip()};
}

QWidget *FrameOf(QObject *control)
{
    // The walk starts at the control itself, so passing a frame returns that frame. Parents that
    // are not widgets are stepped over, and a null control gives null.
    for (QObject *o = control; o; o = o->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(o); widget && PartsOf(widget).role != FrameParts::Unknown)
            return widget;
    }
    return nullptr;
}

// Role and screenshot button together decide the number: a TFrame4 has role CheckBox1 with the
// button and gives 2, a TFrame3 has the same role without it and gives 1.
int FrameKindOf(const FrameParts &parts)
{
    switch (parts.role) {
    case FrameParts::CheckBox1: return parts.hasScreenshotButton ? 2 : 1;
    case FrameParts::CheckBox2: return parts.hasScreenshotButton ? 4 : 3;
    case FrameParts::ValueEditor1: return 5;
    case FrameParts::ValueEditor2: return 6;
    case FrameParts::Label: return 7;
    case FrameParts::RadioButton: return parts.hasScreenshotButton ? 9 : 8;
    case FrameParts::Unknown: break;
    }
    return 0;
}

void SetFrameHighlighted(QWidget *frame, bool highlighted)
{
    QPalette palette = frame->palette();
    // The colour is taken from Dark or Light, which this function never changes, so switching back
    // and forth loses nothing and repeating a call is harmless.
    palette.setColor(QPalette::Window, palette.color(highlighted ? QPalette::Dark : QPalette::Light));
    frame->setPalette(palette);
}
