#pragma once

#include <QFrame>

class QKeyEvent;
class QLabel;
class QLineEdit;
class UpDown;

// Value editor frame of level 2, 796 x 30 as designed: a number field of at most three typed digits
// with its up-down and the element's caption, all disabled as designed.
class TFrame8 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame8(QWidget *parent = nullptr);

    QLineEdit *NTCEditX1;     // the number field: digits only, at most 3 typed, kept within the range
    UpDown *NTCUpDownX1;      // the up-down bound to the number field; wraps at both ends
    QLabel *NTCLabelX21;      // the element's caption, shown as typed
    QLabel *NTC_ID;           // hidden: element ID; its enabled state remembers whether the
                              // element's own option is chosen (disabled as designed)
    QLabel *NTCTranslateHint; // hidden: Russian hint / English hint (hint)

    // Key filter of the number field; true when the key is dropped.
    bool NTCEditX1KeyPress(QKeyEvent *event);
    // Range clamp of the number field after a change of its text.
    void NTCEditX1Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
