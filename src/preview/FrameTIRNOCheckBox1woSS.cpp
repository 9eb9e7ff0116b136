/*
 * Builds the level-1 check box frame that has no screenshot button and opens the unit information
 * on a click. The handler takes the element folder from NTC_ID's hint, which must be filled before
 * the click.
 */
#include "FrameTIRNOCheckBox1woSS.h"

#include "FrameActions.h"
#include "FrameCommon.h"
#include "FrameWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

TFrame3::TFrame3(QWidget *parent) : QFrame(parent)
{
    SetUpElementFrame(this, 390);

    NTCCheckBoxX1 = new WrapCheckBox(this);
    NTCCheckBoxX1->setObjectName(QStringLiteral("NTCCheckBoxX1"));
    NTCCheckBoxX1->setGeometry(6, 1, 375, 28);

    NTCComboBox1 = new QComboBox(this);
    NTCComboBox1->setObjectName(QStringLiteral("NTCComboBox1"));
    // At y 33 the list lies outside the 30 pixel frame until the frame is made taller.
    NTCComboBox1->setGeometry(20, 33, 756, 21);
    NTCComboBox1->setFocusPolicy(Qt::ClickFocus);
    NTCComboBox1->setEnabled(false);
    NTCComboBox1->hide();

    // The single button takes x 364, the place of the screenshot button in TFrame4, so the check
    // box can be 20 pixels wider.
    BitBtn1 = MakePictureButton(this, "BitBtn1", PictureKind::UnitInformation, 364, 3);
    connect(BitBtn1, &QToolButton::clicked, this, &TFrame3::BitBtn1Click);

    NTCTranslate = MakeCarrier(this, "NTCTranslate");
    NTC_ID = MakeCarrier(this, "NTC_ID");
    NTCTranslateHint = MakeCarrier(this, "NTCTranslateHint");
    Label1 = MakeCarrier(this, "Label1");
}

void TFrame3::BitBtn1Click()
{
    OpenUnitInformation(this, NTC_ID->toolTip());
}
