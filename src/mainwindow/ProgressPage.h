#pragma once

#include <QWidget>

class QProgressBar;
class TFormKVMain;

// The page shown while the element page's work is committed, with the commit's progress.
class ProgressPage : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressPage(TFormKVMain &shell);

    // The bar empty, out of `steps`.
    void start(int steps);
    // One step further.
    void advance();

    QProgressBar *ProgressBar1 = nullptr;  // progress of the element page's commit
};

// The page shown while a component opens: "Обработка..." and nothing else.
class BusyPage : public QWidget
{
    Q_OBJECT

public:
    explicit BusyPage(TFormKVMain &shell);
};
