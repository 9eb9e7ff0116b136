/*
 * Builds a 387-pixel row from a disabled wrapping check box, a picture button and hidden labels
 * for the element's texts; a click passes the hint NTC_ID holds at that moment to
 * OpenUnitInformation.
 */
#include "FrameTIRNOCheckBox2woSS.h"

#include "FrameActions.h"
#include "FrameCommon.h"
#include "FrameWidgets.h"

#include <QLabel>
#include <QToolButton>

TFrame6::TFrame6(QWidget *parent) : QFrame(parent)
{
    SetUpElementFrame(this, 387);

    NTCCheckBoxX3 = new WrapCheckBox(this);
    NTCCheckBoxX3->setObjectName(QStringLiteral("NTCCheckBoxX3"));
    NTCCheckBoxX3->setGeometry(20, 1, 361, 28);
    NTCCheckBoxX3->setEnabled(false);

    // Made after the check box, whose rectangle runs to 381, so the button at 364 lies above it
    // and takes the clicks where they overlap.
    BitBtn1 = MakePictureButton(this, "BitBtn1", PictureKind::UnitInformation, 364, 3);
    connect(BitBtn1, &QToolButton::clicked, this, &TFrame6::BitBtn1Click);

    NTCTranslate = MakeCarrier(this, "NTCTranslate");
    NTC_ID = MakeCarrier(this, "NTC_ID");
    NTCTranslateHint = MakeCarrier(this, "NTCTranslateHint");
    Label1 = MakeCarrier(this, "Label1");
}

void TFrame6::BitBtn1Click()
{
    OpenUnitInformation(this, NTC_ID->toolTip());
}
