#pragma once

#include <QFrame>

class QComboBox;
class QLabel;
class QToolButton;
class WrapCheckBox;

// Level-1 check box frame without a screenshot button, 390 x 30 as designed.
class TFrame3 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame3(QWidget *parent = nullptr);

    WrapCheckBox *NTCCheckBoxX1; // the option; caption wraps
    QComboBox *NTCComboBox1;     // drop-down list standing in for the radio buttons; hidden, disabled
    QToolButton *BitBtn1;        // unit information; hidden until the build shows it
    QLabel *NTCTranslate;        // hidden: Russian caption / English caption (hint)
    QLabel *NTC_ID;              // hidden: element ID / element folder (hint)
    QLabel *NTCTranslateHint;    // hidden: Russian hint / English hint (hint)
    QLabel *Label1;              // hidden: sized to a caption to measure it

    // Unit information of the element.
    void BitBtn1Click();
};
