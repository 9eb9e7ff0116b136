#pragma once

#include <QWidget>

class QString;

// A red dotted outline over an element frame whose caption or hint is empty in the language the
// preview shows, so that a half-translated component stands out. It lies on top of the frame's
// controls, follows the frame's size and lets every click through.
class MissingTextMark : public QWidget
{
    Q_OBJECT

public:
    explicit MissingTextMark(QWidget *frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Marks the frame when note is not empty: the outline, and the note as the frame's tool tip (shown
// wherever the pointer rests on a part of the frame without a tool tip of its own).
void MarkMissingTexts(QWidget *frame, const QString &note);

// The frame's mark, or null when it has none.
MissingTextMark *MissingTextMarkOf(const QWidget *frame);
