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
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeBottomLabels();

    QList<QPointer<QObject>> elementFrames_;
};
