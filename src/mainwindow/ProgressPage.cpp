/*
 * Builds two plain waiting pages, one with a progress bar that is driven by start and then one
 * advance per finished step.
 */
#include "ProgressPage.h"

#include "TFormKVMain.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>

ProgressPage::ProgressPage(TFormKVMain &shell)
{
    shell.addPage(this, QStringLiteral("TabSheet4"), QStringLiteral("Processing"));
    const int width = shell.PageControl1->width();
    auto *panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    // Centred once, from the width at construction: 800 gives x = 200.
    panel->setGeometry((width - 400) / 2, 220, 400, 90);
    auto *caption = new QLabel(QStringLiteral("Обработка..."), panel);
    caption->setObjectName(QStringLiteral("Label46"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 12, 400, 20);
    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(20, 45, 360, 20);
    ProgressBar1->setTextVisible(false);
}

void ProgressPage::start(int steps)
{
    // With steps 0 the range is 0 to 0, which QProgressBar shows as a busy indicator.
    ProgressBar1->setRange(0, steps);
    ProgressBar1->setValue(0);
}

void ProgressPage::advance()
{
    // After start(3), three calls fill the bar; QProgressBar ignores a value above its maximum, so
    // a further call changes nothing.
    ProgressBar1->setValue(ProgressBar1->value() + 1);
}

BusyPage::BusyPage(TFormKVMain &shell)
{
    shell.addPage(this, QStringLiteral("TabSheet8"), QStringLiteral("Обработка"));
    auto *label = new QLabel(QStringLiteral("Обработка..."), this);
    label->setObjectName(QStringLiteral("Label47"));
    label->move(8, 8);
}
