/*
 * Joins a line edit, an up-down and a caption into one number row. Key presses come to eventFilter
 * before the line edit and may be dropped there; text that gets in fires textChanged, which has it
 * clamped with the up-down. An exception in either step is caught and its code goes to
 * AErrorProcessor.
 */
#include "FrameTIRNOUpDown1.h"

#include "ErrorSink.h"
#include "FrameActions.h"
#include "FrameCommon.h"
#include "TypingLimit.h"
#include "UpDown.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TFrame7::TFrame7(QWidget *parent) : QFrame(parent)
{
    SetUpElementFrame(this, 796);

    NTCEditX = new QLineEdit(QStringLiteral("0"), this);
    NTCEditX->setObjectName(QStringLiteral("NTCEditX"));
    NTCEditX->setGeometry(20, 5, 49, 21);
    LimitTyping(NTCEditX, 3);  // installed first: the key filter below sees every key before it
    NTCEditX->setEnabled(false);
    NTCEditX->installEventFilter(this);

    NTCUpDownX = new UpDown(this);
    NTCUpDownX->setObjectName(QStringLiteral("NTCUpDownX"));
    NTCUpDownX->setGeometry(69, 5, 16, 21);
    NTCUpDownX->setBuddy(NTCEditX);
    NTCUpDownX->setEnabled(false);
    // Connected once both controls exist, since the slot hands both to the clamp.
    connect(NTCEditX, &QLineEdit::textChanged, this, &TFrame7::NTCEditXChange);

    NTCLabelX2 = new QLabel(this);
    NTCLabelX2->setObjectName(QStringLiteral("NTCLabelX2"));
    NTCLabelX2->setTextFormat(Qt::PlainText);
    NTCLabelX2->setGeometry(90, 8, 690, 17);
    NTCLabelX2->setEnabled(false);

    NTC_ID = MakeCarrier(this, "NTC_ID");
    NTCTranslateHint = MakeCarrier(this, "NTCTranslateHint");
}

bool TFrame7::NTCEditXKeyPress(QKeyEvent *event)
{
    try {
        return FilterNumberFieldKey(NTCEditX, event);
    } catch (...) {
        AErrorProcessor(QStringLiteral("14.001-01"));
        // After a failure the key is let through, not dropped.
        return false;
    }
}

void TFrame7::NTCEditXChange()
{
    try {
        // textChanged also fires for changes made by code, so if the clamp rewrites the text, this
        // slot runs again inside the first call.
        ClampNumberField(NTCEditX, NTCUpDownX);
    } catch (...) {
        AErrorProcessor(QStringLiteral("14.002-01"));
    }
}

bool TFrame7::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NTCEditX && event->type() == QEvent::KeyPress)
        return NTCEditXKeyPress(static_cast<QKeyEvent *>(event));
    return QFrame::eventFilter(watched, event);
}
