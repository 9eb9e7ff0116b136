/*
 * Builds a caption row: one AccelLabel across the 796-pixel frame with 8 pixels free on each side,
 * and a hidden label for the element ID.
 */
#include "FrameTIRNOLabel.h"

#include "FrameCommon.h"
#include "FrameWidgets.h"

TFrame12::TFrame12(QWidget *parent) : QFrame(parent)
{
    SetUpElementFrame(this, 796);

    NTCLabelX25 = new AccelLabel(this);
    NTCLabelX25->setObjectName(QStringLiteral("NTCLabelX25"));
    NTCLabelX25->setGeometry(8, 8, 780, 16);
    NTCLabelX25->setFont(TahomaFont(12));
    NTCLabelX25->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    NTC_ID = MakeCarrier(this, "NTC_ID");
}
