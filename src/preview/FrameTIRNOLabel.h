#pragma once

#include <QFrame>

class AccelLabel;
class QLabel;

// Label frame, 796 x 30 as designed: one centred caption line.
class TFrame12 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame12(QWidget *parent = nullptr);

    AccelLabel *NTCLabelX25; // the Russian caption (hint: the English one); Tahoma 12, centred
    QLabel *NTC_ID;          // hidden: element ID
};
