#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The up-down control of a value editor: two small arrows that step a position by an
// increment within a range, wrapping around at both ends. Bound to a number field (its buddy),
// it shows the position there, and a number typed into the field moves the position.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent = nullptr);

    // Lower end of the range (0 as designed).
    int minimum() const { return minimum_; }
    // Sets the lower end; the position is left as it is.
    void setMinimum(int value);

    // Upper end of the range (100 as designed).
    int maximum() const { return maximum_; }
    // Sets the upper end; the position is left as it is.
    void setMaximum(int value);

    // The current value.
    int position() const { return position_; }
    // Sets the value, kept within the range, and shows it in the buddy field.
    void setPosition(int value);

    // The step of one arrow click (1 as designed).
    int increment() const { return increment_; }
    // Sets the step.
    void setIncrement(int value);

    // The number field bound to this control, or none.
    QLineEdit *buddy() const { return buddy_; }
    // Binds a number field: it shows the position, and its number moves the position.
    void setBuddy(QLineEdit *field);

    // One step up; past the maximum it wraps to the minimum.
    void stepUp();
    // One step down; below the minimum it wraps to the maximum.
    void stepDown();

    QToolButton *upButton() const { return up_; }     // the upper arrow
    QToolButton *downButton() const { return down_; } // the lower arrow

signals:
    // The position changed through an arrow, a key or setPosition.
    void positionChanged(int position);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int bounded(int value) const;
    void moveTo(int value);
    void followBuddy(const QString &text);

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int increment_ = 1;
    QLineEdit *buddy_ = nullptr;
    QToolButton *up_;
    QToolButton *down_;
};
