/*
 * Builds a 796-pixel row with a disabled radio button, a screenshot button, a unit information
 * button and hidden labels for the element's texts; each click reads a hint at that moment, so the
 * hints of NTC_ID and NTCButtonX1 can be filled after construction.
 */
#include "FrameTIRNORadioButtonwSS.h"

#include "FrameActions.h"
#include "FrameCommon.h"
#include "FrameWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

TFrame11::TFrame11(QWidget *parent) : QFrame(parent)
{
    SetUpElementFrame(this, 796);

    // Held through a QRadioButton pointer, but nextCheckState is virtual, so a click still can
    // choose the option and not clear it.
    NTCRadioButtonX = new OptionRadioButton(this);
    NTCRadioButtonX->setObjectName(QStringLiteral("NTCRadioButtonX"));
    NTCRadioButtonX->setGeometry(20, 1, 591, 28);
    NTCRadioButtonX->setEnabled(false);

    NTCButtonX1 = new QPushButton(QStringLiteral("Показать скриншот..."), this);
    NTCButtonX1->setObjectName(QStringLiteral("NTCButtonX1"));
    NTCButtonX1->setGeometry(640, 3, 155, 22);
    connect(NTCButtonX1, &QPushButton::clicked, this, &TFrame11::NTCButtonX1Click);

    BitBtn1 = MakePictureButton(this, "BitBtn1", PictureKind::UnitInformation, 616, 3);
    connect(BitBtn1, &QToolButton::clicked, this, &TFrame11::BitBtn1Click);

    NTCTranslate = MakeCarrier(this, "NTCTranslate");
    NTC_ID = MakeCarrier(this, "NTC_ID");
    NTCTranslateHint = MakeCarrier(this, "NTCTranslateHint");
}

void TFrame11::BitBtn1Click()
{
    OpenUnitInformation(this, NTC_ID->toolTip());
}

void TFrame11::NTCButtonX1Click()
{
    OpenScreenshot(this, NTCButtonX1->toolTip(), QStringLiteral("12.001-01"));
}
