#include "Hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

#include <climits>

namespace {

class HintStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 100;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Shows each hint without a time-out; it hides when the pointer leaves the control.
class HintFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const QString hint = widget->toolTip();
        if (hint.isEmpty())
            return false;  // let the parent show its own hint, as usual
        auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), hint, widget, widget->rect(), INT_MAX);
        return true;
    }
};

} // namespace

void InstallHintBehaviour(QApplication *application)
{
    if (!application || application->property("tirnoHints").toBool())
        return;
    application->setProperty("tirnoHints", true);
    application->setStyle(new HintStyle);
    application->installEventFilter(new HintFilter(application));
}
