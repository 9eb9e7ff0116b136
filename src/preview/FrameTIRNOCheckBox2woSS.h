#pragma once

#include <QFrame>

class QLabel;
class QToolButton;
class WrapCheckBox;

// Level-2 check box frame without a screenshot button, 387 x 30 as designed.
class TFrame6 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame6(QWidget *parent = nullptr);

    WrapCheckBox *NTCCheckBoxX3; // the option, indented; caption wraps; disabled as designed
    QToolButton *BitBtn1;        // unit information; hidden until the build shows it
    QLabel *NTCTranslate;        // hidden: Russian caption / English caption (hint)
    QLabel *NTC_ID;              // hidden: element ID / element folder (hint)
    QLabel *NTCTranslateHint;    // hidden: Russian hint / English hint (hint)
    QLabel *Label1;              // hidden: sized to a caption to measure it

    // Unit information of the element.
    void BitBtn1Click();
};
