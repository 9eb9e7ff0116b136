#pragma once

#include <QFrame>

class QComboBox;
class QLabel;
class QToolButton;
class WrapCheckBox;

// Level-1 check box frame with a screenshot button, 390 x 30 as designed.
class TFrame4 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame4(QWidget *parent = nullptr);

    WrapCheckBox *NTCCheckBoxX; // the option; caption wraps; button-face background
    QComboBox *NTCComboBox5;    // drop-down list standing in for the radio buttons; hidden, disabled
    QToolButton *BitBtn1;       // unit information; hidden until the build shows it
    QToolButton *BitBtn2;       // shows the screenshot
    QToolButton *NTCButtonX;    // hidden: its hint carries the screenshot's path
    QLabel *NTCTranslate;       // hidden: Russian caption / English caption (hint)
    QLabel *NTC_ID;             // hidden: element ID / element folder (hint)
    QLabel *NTCTranslateHint;   // hidden: Russian hint / English hint (hint)
    QLabel *Label1;             // hidden: sized to a caption to measure it

    // Unit information of the element.
    void BitBtn1Click();
    // Screenshot of the element, from the path in NTCButtonX's hint.
    void NTCButtonXClick();
};
