/*
 * Lays a see-through child over a frame to draw a red dotted border around it, and follows the
 * frame's size through an event filter.
 */
#include "MissingTextMark.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

MissingTextMark::MissingTextMark(QWidget *frame) : QWidget(frame)
{
    setObjectName(QStringLiteral("MissingTextMark"));
    // Clicks pass through to the controls the mark covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(frame->rect());
    frame->installEventFilter(this);
    raise();
    show();
}

void MissingTextMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPen pen(Qt::red);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // A one-pixel outline reaches one pixel beyond its rectangle at the right and bottom, so a 796
    // x 30 mark draws 795 x 29 to stay inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool MissingTextMark::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void MarkMissingTexts(QWidget *frame, const QString &note)
{
    if (note.isEmpty())
        return;
    frame->setToolTip(note);
    // The frame owns the mark as its parent and deletes it; a second call with a note would add
    // another mark.
    new MissingTextMark(frame);
}

MissingTextMark *MissingTextMarkOf(const QWidget *frame)
{
    return frame->findChild<MissingTextMark *>(QString(), Qt::FindDirectChildrenOnly);
}
