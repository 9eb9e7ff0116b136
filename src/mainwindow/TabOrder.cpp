// The keyboard order of the pages: Tab goes through the controls as they are read, top to bottom
// and left to right, a group's controls together where the group stands.
#include "TFormKVMain.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QStackedWidget>

#include <algorithm>

namespace {

bool takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// A widget whose children Tab should reach one by one, rather than the widget itself.
bool isGroup(const QWidget *widget)
{
    return !takesTab(widget) && !qobject_cast<const QAbstractScrollArea *>(widget)
        && !qobject_cast<const QComboBox *>(widget);
}

// Puts widgets in reading order by cutting their region apart: where a vertical line passes
// between them, the part to the left comes first (a page of two columns is read column by
// column); else where a horizontal line does, the part above; widgets that overlap both ways go
// by their tops, then from the left.
void readingOrder(QList<QWidget *> widgets, QList<QWidget *> &order)
{
    auto cut = [&widgets, &order](auto start, auto end) {
        std::stable_sort(widgets.begin(), widgets.end(), [&start](const QWidget *a, const QWidget *b) { return start(a) < start(b); });
        int reach = end(widgets.first());
        for (qsizetype i = 1; i < widgets.size(); ++i) {
            if (reach < start(widgets.at(i))) {
                readingOrder(widgets.mid(0, i), order);
                readingOrder(widgets.mid(i), order);
                return true;
            }
            reach = qMax(reach, end(widgets.at(i)));
        }
        return false;
    };
    if (widgets.size() < 2) {
        order.append(widgets);
        return;
    }
    if (cut([](const QWidget *w) { return w->x(); }, [](const QWidget *w) { return w->geometry().right(); })
        || cut([](const QWidget *w) { return w->y(); }, [](const QWidget *w) { return w->geometry().bottom(); }))
        return;
    std::stable_sort(widgets.begin(), widgets.end(), [](const QWidget *a, const QWidget *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    order.append(widgets);
}

// The children of a widget in reading order.
QList<QWidget *> inLayoutOrder(const QWidget *parent)
{
    QList<QWidget *> children = parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    children.removeIf([](const QWidget *child) { return child->isWindow(); });
    QList<QWidget *> order;
    readingOrder(children, order);
    return order;
}

void collect(const QWidget *parent, QList<QWidget *> &order)
{
    for (QWidget *child : inLayoutOrder(parent)) {
        if (takesTab(child))
            order.append(child);
        else if (isGroup(child))
            collect(child, order);
    }
}

} // namespace

void TFormKVMain::orderTabsByLayout()
{
    for (int i = 0; i < PageControl1->count(); ++i) {
        QList<QWidget *> order;
        collect(PageControl1->widget(i), order);
        for (qsizetype k = 1; k < order.size(); ++k)
            QWidget::setTabOrder(order.at(k - 1), order.at(k));
    }
}
