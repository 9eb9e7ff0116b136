/*
 * Steps a bounded integer with two arrow buttons or the Up and Down keys of a bound text field.
 * Steps and setPosition go through moveTo, which stores the value, writes it to the field and then
 * emits the signal. Typing comes back through followBuddy, which changes the position silently.
 */
#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("up"));
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("down"));
    for (QToolButton *arrow : {up_, down_}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
    resize(16, 21);
}

void UpDown::setMinimum(int value)
{
    minimum_ = value;
}

void UpDown::setMaximum(int value)
{
    maximum_ = value;
}

void UpDown::setPosition(int value)
{
    moveTo(bounded(value));
}

void UpDown::setIncrement(int value)
{
    increment_ = value;
}

void UpDown::setBuddy(QLineEdit *field)
{
    // Dropping the old field's connections matters: its later destruction would otherwise clear
    // the pointer to the new one.
    if (buddy_) {
        buddy_->removeEventFilter(this);
        disconnect(buddy_, nullptr, this, nullptr);
    }
    buddy_ = field;
    if (!buddy_)
        return;
    buddy_->installEventFilter(this);
    connect(buddy_, &QLineEdit::textChanged, this, &UpDown::followBuddy);
    connect(buddy_, &QObject::destroyed, this, [this] { buddy_ = nullptr; });
}

void UpDown::stepUp()
{
    // 64-bit arithmetic keeps a step near the int limits from overflowing. A wrap drops the
    // excess: at 95 with step 10 and maximum 100, 105 becomes the minimum.
    const qint64 next = qint64(position_) + increment_;
    moveTo(next > maximum_ ? minimum_ : int(next));
}

void UpDown::stepDown()
{
    const qint64 next = qint64(position_) - increment_;
    moveTo(next < minimum_ ? maximum_ : int(next));
}

void UpDown::resizeEvent(QResizeEvent *)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow keys in the bound field step like the arrows, while the control is enabled.
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            key == Qt::Key_Up ? stepUp() : stepDown();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int UpDown::bounded(int value) const
{
    if (value > maximum_)
        value = maximum_;
    // Tested last, so the minimum wins if the range is reversed.
    if (value < minimum_)
        value = minimum_;
    return value;
}

void UpDown::moveTo(int value)
{
    position_ = value;
    if (buddy_)
        buddy_->setText(QString::number(position_));
    emit positionChanged(position_);
}

// Text that is no int, such as an empty field, leaves the position alone. With maximum 100, typing
// 150 gives position 100 while the field still shows 150.
void UpDown::followBuddy(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok)
        position_ = bounded(number);
}
