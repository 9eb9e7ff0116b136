#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;
class WrapCheckBox;

// Level-2 check box frame with a screenshot button, 385 x 30 as designed.
class TFrame5 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame5(QWidget *parent = nullptr);

    WrapCheckBox *NTCCheckBoxX2; // the option, indented; caption wraps; disabled as designed
    QToolButton *BitBtn1;        // unit information; hidden until the build shows it
    QToolButton *BitBtn2;        // shows the screenshot
    QPushButton *NTCButtonX1;    // hidden: its hint carries the screenshot's path
    QLabel *NTCTranslate;        // hidden: Russian caption / English caption (hint)
    QLabel *NTC_ID;              // hidden: element ID / element folder (hint)
    QLabel *NTCTranslateHint;    // hidden: Russian hint / English hint (hint)
    QLabel *Label1;              // hidden: sized to a caption to measure it

    // Unit information of the element.
    void BitBtn1Click();
    // Screenshot of the element, from the path in NTCButtonX1's hint.
    void NTCButtonX1Click();
};
