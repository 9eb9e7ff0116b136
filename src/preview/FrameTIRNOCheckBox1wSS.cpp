/*
 * Builds the level-1 check box frame with its screenshot button and opens the viewers on a click.
 * The element's data sits in hidden controls: the click handlers read the folder from NTC_ID's
 * hint and the screenshot path from NTCButtonX's hint at the moment of the click, so both must be
 * filled before then.
 */
#include "FrameTIRNOCheckBox1wSS.h"

#include "FrameActions.h"
#include "FrameCommon.h"
#include "FrameWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

TFrame4::TFrame4(QWidget *parent) : QFrame(parent)
{
    SetUpElementFrame(this, 390);

    NTCCheckBoxX = new WrapCheckBox(this);
    NTCCheckBoxX->setObjectName(QStringLiteral("NTCCheckBoxX"));
    NTCCheckBoxX->setGeometry(6, 1, 355, 28);
    QPalette face = NTCCheckBoxX->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    NTCCheckBoxX->setPalette(face);
    // Without the fill the palette's Window colour would not be painted and the frame's background
    // would show through.
    NTCCheckBoxX->setAutoFillBackground(true);

    NTCComboBox5 = new QComboBox(this);
    NTCComboBox5->setObjectName(QStringLiteral("NTCComboBox5"));
    // The list starts at y 33, below the 30 pixel frame, so showing it also requires a taller
    // frame.
    NTCComboBox5->setGeometry(20, 33, 756, 21);
    NTCComboBox5->setFocusPolicy(Qt::ClickFocus);
    NTCComboBox5->setEnabled(false);
    NTCComboBox5->hide();

    // The button starts at x 342 while the check box reaches to 360; being created later, it lies
    // on top and gets the clicks there.
    BitBtn1 = MakePictureButton(this, "BitBtn1", PictureKind::UnitInformation, 342, 3);
    connect(BitBtn1, &QToolButton::clicked, this, &TFrame4::BitBtn1Click);
    BitBtn2 = MakePictureButton(this, "BitBtn2", PictureKind::Screenshot, 364, 3);
    connect(BitBtn2, &QToolButton::clicked, this, &TFrame4::NTCButtonXClick);
    NTCButtonX = MakePictureButton(this, "NTCButtonX", PictureKind::Screenshot, 776, 3);
    // MakePictureButton has just set a caption-like hint, which would otherwise be taken for the
    // screenshot path.
    NTCButtonX->setToolTip(QString());
    NTCButtonX->hide();
    connect(NTCButtonX, &QToolButton::clicked, this, &TFrame4::BitBtn1Click);

    NTCTranslate = MakeCarrier(this, "NTCTranslate");
    NTC_ID = MakeCarrier(this, "NTC_ID");
    NTCTranslateHint = MakeCarrier(this, "NTCTranslateHint");
    Label1 = MakeCarrier(this, "Label1");
}

void TFrame4::BitBtn1Click()
{
    OpenUnitInformation(this, NTC_ID->toolTip());
}

void TFrame4::NTCButtonXClick()
{
    OpenScreenshot(this, NTCButtonX->toolTip(), QStringLiteral("11.001-01"));
}
