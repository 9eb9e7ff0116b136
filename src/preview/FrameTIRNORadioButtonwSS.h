#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

// Radio button frame with a screenshot button, 796 x 30 as designed. Each frame is a container
// of its own: its radio button excludes no other by itself.
class TFrame11 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame11(QWidget *parent = nullptr);

    QRadioButton *NTCRadioButtonX; // the option, indented; disabled as designed
    QPushButton *NTCButtonX1;      // "Показать скриншот..."; its hint carries the screenshot's path
    QToolButton *BitBtn1;          // unit information; hidden until the build shows it
    QLabel *NTCTranslate;          // hidden: Russian caption / English caption (hint)
    QLabel *NTC_ID;                // hidden: element ID / element folder (hint)
    QLabel *NTCTranslateHint;      // hidden: Russian hint / English hint (hint)

    // Unit information of the element.
    void BitBtn1Click();
    // Screenshot of the element, from the path in NTCButtonX1's hint.
    void NTCButtonX1Click();
};
