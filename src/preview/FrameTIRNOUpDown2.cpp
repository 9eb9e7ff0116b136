/*
 * Builds an indented number row whose content is checked in two stages. The event filter judges a
 * key press before the line edit handles it, then textChanged has the resulting text clamped with
 * the up-down, also when code set that text. Each stage catches its own exceptions and reports
 * them under its own code.
 */
#include "FrameTIRNOUpDown2.h"

#include "ErrorSink.h"
#include "FrameActions.h"
#include "FrameCommon.h"
#include "TypingLimit.h"
#include "UpDown.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TFrame8::TFrame8(QWidget *parent) : QFrame(parent)
{
    SetUpElementFrame(this, 796);

    NTCEditX1 = new QLineEdit(QStringLiteral("0"), this);
    NTCEditX1->setObjectName(QStringLiteral("NTCEditX1"));
    NTCEditX1->setGeometry(34, 5, 49, 21);
    LimitTyping(NTCEditX1, 3);  // installed first: the key filter below sees every key before it
    NTCEditX1->setEnabled(false);
    NTCEditX1->installEventFilter(this);

    NTCUpDownX1 = new UpDown(this);
    NTCUpDownX1->setObjectName(QStringLiteral("NTCUpDownX1"));
    NTCUpDownX1->setGeometry(83, 5, 16, 21);
    NTCUpDownX1->setBuddy(NTCEditX1);
    NTCUpDownX1->setEnabled(false);
    connect(NTCEditX1, &QLineEdit::textChanged, this, &TFrame8::NTCEditX1Change);

    NTCLabelX21 = new QLabel(this);
    NTCLabelX21->setObjectName(QStringLiteral("NTCLabelX21"));
    NTCLabelX21->setTextFormat(Qt::PlainText);
    NTCLabelX21->setGeometry(104, 8, 690, 17);
    NTCLabelX21->setEnabled(false);

    NTC_ID = MakeCarrier(this, "NTC_ID");
    // The flag is kept on a hidden label, where it changes nothing on screen. isEnabled() also
    // reads false while the frame itself is disabled, whatever was set here.
    NTC_ID->setEnabled(false);
    NTCTranslateHint = MakeCarrier(this, "NTCTranslateHint");
}

// True makes eventFilter swallow the press, so the line edit does not get it; false, also the
// result after an error, lets it go on.
bool TFrame8::NTCEditX1KeyPress(QKeyEvent *event)
{
    try {
        return FilterNumberFieldKey(NTCEditX1, event);
    } catch (...) {
        AErrorProcessor(QStringLiteral("15.001-01"));
        return false;
    }
}

void TFrame8::NTCEditX1Change()
{
    try {
        ClampNumberField(NTCEditX1, NTCUpDownX1);
    } catch (...) {
        AErrorProcessor(QStringLiteral("15.002-01"));
    }
}

bool TFrame8::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NTCEditX1 && event->type() == QEvent::KeyPress)
        return NTCEditX1KeyPress(static_cast<QKeyEvent *>(event));
    return QFrame::eventFilter(watched, event);
}
