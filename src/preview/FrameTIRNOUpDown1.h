#pragma once

#include <QFrame>

class QKeyEvent;
class QLabel;
class QLineEdit;
class UpDown;

// Value editor frame of level 1, 796 x 30 as designed: a number field of at most three typed digits
// with its up-down and the element's caption, all disabled as designed.
class TFrame7 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame7(QWidget *parent = nullptr);

    QLineEdit *NTCEditX;      // the number field: digits only, at most 3 typed, kept within the range
    UpDown *NTCUpDownX;       // the up-down bound to the number field; wraps at both ends
    QLabel *NTCLabelX2;       // the element's caption, shown as typed
    QLabel *NTC_ID;           // hidden: element ID
    QLabel *NTCTranslateHint; // hidden: Russian hint / English hint (hint)

    // Key filter of the number field; true when the key is dropped.
    bool NTCEditXKeyPress(QKeyEvent *event);
    // Range clamp of the number field after a change of its text.
    void NTCEditXChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
