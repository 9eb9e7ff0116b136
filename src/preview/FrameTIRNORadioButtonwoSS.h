#pragma once

#include <QFrame>

class QLabel;
class QRadioButton;
class QToolButton;

// Radio button frame without a screenshot button, 796 x 30 as designed. Each frame is a
// container of its own: its radio button excludes no other by itself.
class TFrame10 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame10(QWidget *parent = nullptr);

    QRadioButton *NTCRadioButtonX1; // the option, indented; disabled as designed
    QToolButton *BitBtn1;           // unit information; hidden until the build shows it
    QLabel *NTCTranslate;           // hidden: Russian caption / English caption (hint)
    QLabel *NTC_ID;                 // hidden: element ID / element folder (hint)
    QLabel *NTCTranslateHint;       // hidden: Russian hint / English hint (hint)

    // Unit information of the element.
    void BitBtn1Click();
};
