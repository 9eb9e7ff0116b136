#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class LinkLabel;
class QLabel;

// The header frame of the preview: the yellow header bar with the component's name, version
// and author, the e-mail and forum links at its bottom, and the element panel that holds every
// element frame. 806 x 42 as designed; the build grows it by one row per element row.
class TFrame2 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame2(QWidget *parent = nullptr);

    QWidget *Panel146;     // element panel, fills the frame: parent of all element frames
    QLabel *NTCPanelX;     // yellow header bar along the top, 19 high
    QLabel *NTCLabel70;    // "E-mail:", caption of the e-mail link
    LinkLabel *NTCLabelX;  // the author's e-mail address as a link
    LinkLabel *NTCLabelX1; // "Обсуждение на форуме >>>"; its hint holds the forum address

    // The element frames made on the element panel, in the order they were made.
    QList<QWidget *> ElementFrames() const;
    // Puts the element frames in the order given (an update of the preview in place).
    void setElementFrames(const QList<QWidget *> &frames);
    // Puts frames in place of the `count` element frames from `at` on, when the frames stand as the
    // last setElementFrames or replaceElementFrames left them with made, in the order made, added
    // since; false, with nothing changed, otherwise.
    bool replaceElementFrames(int at, int count, const QList<QWidget *> &frames, const QList<QWidget *> &made);
    // Shows the element frames in and near the view of whatever holds the header (the holder's
    // area and one more of its height, at least kViewMargin, above and below it) and the frame with
    // the focus, and hides the others: showing or hiding the page, moving frames and painting then
    // cost the same however many frames there are. A header nothing holds shows every frame. Runs
    // on its own when the header moves (it scrolls) or changes size and when its holder changes
    // size; the builds call it once their frames stand.
    void showFramesInView();
    static constexpr int kViewMargin = 600;

    // Click on the e-mail link: opens "mailto:" + the address.
    void NTCLabelXClick();
    // Pointer over the e-mail link: it turns red.
    void NTCLabelXMouseMove();
    // Pointer over the element panel, the "E-mail:" caption or the header bar: both links blue.
    void Panel146MouseMove();
    // Pointer over the forum link: it turns red.
    void NTCLabelX1MouseMove();
    // Click on the forum link: opens the address held in its hint.
    void NTCLabelX1Click();

protected:
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void placeBottomLabels();

    QList<QPointer<QObject>> elementFrames_;  // in order, then those made since
    qsizetype orderedFrames_ = -1;             // how many of them were put in order; -1: none
    QPointer<QWidget> holder_;  // the parent whose size is the view
};

// The element frame of a preview that holds widget (widget itself when it is one), or null.
QWidget *ElementFrameHolding(QWidget *widget);

// The control after from (before it when forward is false) in tab order that is a tab stop,
// enabled and visible, or null; a control of an element frame hidden only for being out of the
// preview's view counts as visible, and its frame is shown.
QWidget *NextTabStop(QWidget *from, bool forward = true);
