/*
 * Builds the level-2 check box frame with its screenshot button and opens the viewers on a click.
 * The handlers read the element folder and the screenshot path from the hints of hidden controls,
 * so these must be filled first.
 */
#include "FrameTIRNOCheckBox2wSS.h"

#include "FrameActions.h"
#include "FrameCommon.h"
#include "FrameWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TFrame5::TFrame5(QWidget *parent) : QFrame(parent)
{
    SetUpElementFrame(this, 385);

    NTCCheckBoxX2 = new WrapCheckBox(this);
    NTCCheckBoxX2->setObjectName(QStringLiteral("NTCCheckBoxX2"));
    NTCCheckBoxX2->setGeometry(20, 1, 341, 28);
    // The option starts disabled and nothing in this class enables it; that is left to the code
    // using the frame.
    NTCCheckBoxX2->setEnabled(false);

    BitBtn1 = MakePictureButton(this, "BitBtn1", PictureKind::UnitInformation, 342, 3);
    connect(BitBtn1, &QToolButton::clicked, this, &TFrame5::BitBtn1Click);
    BitBtn2 = MakePictureButton(this, "BitBtn2", PictureKind::Screenshot, 364, 3);
    connect(BitBtn2, &QToolButton::clicked, this, &TFrame5::NTCButtonX1Click);

    // Made directly rather than by MakePictureButton, so its hint starts empty and needs no
    // clearing before it carries the path.
    NTCButtonX1 = new QPushButton(this);
    NTCButtonX1->setObjectName(QStringLiteral("NTCButtonX1"));
    NTCButtonX1->setGeometry(640, 3, 155, 22);
    NTCButtonX1->hide();

    NTCTranslate = MakeCarrier(this, "NTCTranslate");
    NTC_ID = MakeCarrier(this, "NTC_ID");
    NTCTranslateHint = MakeCarrier(this, "NTCTranslateHint");
    Label1 = MakeCarrier(this, "Label1");
}

void TFrame5::BitBtn1Click()
{
    OpenUnitInformation(this, NTC_ID->toolTip());
}

void TFrame5::NTCButtonX1Click()
{
    OpenScreenshot(this, NTCButtonX1->toolTip(), QStringLiteral("12.001-01"));
}
