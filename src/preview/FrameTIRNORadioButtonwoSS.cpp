/*
 * Builds a 796-pixel row with a disabled radio button, an information button and hidden labels for
 * the element's texts; a click passes on the hint NTC_ID holds by then.
 */
#include "FrameTIRNORadioButtonwoSS.h"

#include "FrameActions.h"
#include "FrameCommon.h"
#include "FrameWidgets.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

TFrame10::TFrame10(QWidget *parent) : QFrame(parent)
{
    SetUpElementFrame(this, 796);

    NTCRadioButtonX1 = new OptionRadioButton(this);
    NTCRadioButtonX1->setObjectName(QStringLiteral("NTCRadioButtonX1"));
    // With no screenshot button in the row, the option can be 751 wide and reach the information
    // button at 770.
    NTCRadioButtonX1->setGeometry(20, 1, 751, 28);
    NTCRadioButtonX1->setEnabled(false);

    BitBtn1 = MakePictureButton(this, "BitBtn1", PictureKind::UnitInformation, 770, 3);
    connect(BitBtn1, &QToolButton::clicked, this, &TFrame10::BitBtn1Click);

    NTCTranslate = MakeCarrier(this, "NTCTranslate");
    NTC_ID = MakeCarrier(this, "NTC_ID");
    NTCTranslateHint = MakeCarrier(this, "NTCTranslateHint");
}

void TFrame10::BitBtn1Click()
{
    OpenUnitInformation(this, NTC_ID->toolTip());
}
