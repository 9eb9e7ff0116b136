#include "FrameTIRNOPanel.h"

#include "Desktop.h"
#include "ErrorSink.h"
#include "FrameCommon.h"
#include "FrameWidgets.h"
#include "ListRuns.h"

#include <QApplication>
#include <QChildEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kDesignHeight = 42;
constexpr int kLabelsTop = 23; // the links' top as designed; they keep their distance from the bottom
constexpr int kForumRight = 789;
constexpr int kLinkGap = 12;  // the least room between the e-mail link and the forum link

// Runs a handler of the frame; a failure passes its code to the error sink and nothing else.
template <typename Handler>
void guarded(const char *code, Handler handler)
{
    try {
        handler();
    } catch (...) {
        AErrorProcessor(QLatin1String(code));
    }
}

bool isLeftClick(QWidget *widget, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

} // namespace

TFrame2::TFrame2(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFont(TahomaFont(11));

    Panel146 = new QWidget(this);
    Panel146->setObjectName(QStringLiteral("Panel146"));

    NTCPanelX = new QLabel(Panel146);
    NTCPanelX->setObjectName(QStringLiteral("NTCPanelX"));
    NTCPanelX->setTextFormat(Qt::PlainText);
    NTCPanelX->setAlignment(Qt::AlignCenter);
    NTCPanelX->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    NTCPanelX->setFont(TahomaFont(11));
    QPalette bar = NTCPanelX->palette();
    bar.setColor(QPalette::Window, Qt::yellow);
    bar.setColor(QPalette::WindowText, Qt::black);
    NTCPanelX->setPalette(bar);
    NTCPanelX->setBackgroundRole(QPalette::Window);  // not the scroll box's white, whatever holds the frame
    NTCPanelX->setAutoFillBackground(true);

    NTCLabel70 = new QLabel(QStringLiteral("E-mail:"), Panel146);
    NTCLabel70->setObjectName(QStringLiteral("NTCLabel70"));
    NTCLabel70->setAlignment(Qt::AlignRight | Qt::AlignTop);
    NTCLabel70->setFont(TahomaFont(13));
    NTCLabel70->setGeometry(6, kLabelsTop, 45, 13);

    NTCLabelX = new LinkLabel(Panel146);
    NTCLabelX->setObjectName(QStringLiteral("NTCLabelX"));
    NTCLabelX->move(54, kLabelsTop);
    NTCLabelX->fitToText();

    NTCLabelX1 = new LinkLabel(Panel146);
    NTCLabelX1->setObjectName(QStringLiteral("NTCLabelX1"));
    NTCLabelX1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    NTCLabelX1->setGeometry(kForumRight, kLabelsTop, 0, 16);
    NTCLabelX1->setText(QStringLiteral("Обсуждение на форуме >>>"));
    // A long address is shortened so that it ends before the forum link begins.
    NTCLabelX->setMaximumCaptionWidth(NTCLabelX1->x() - kLinkGap - NTCLabelX->x());

    for (QWidget *watched : {Panel146, static_cast<QWidget *>(NTCPanelX), static_cast<QWidget *>(NTCLabel70),
                             static_cast<QWidget *>(NTCLabelX), static_cast<QWidget *>(NTCLabelX1)}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }

    resize(806, kDesignHeight);
    Panel146->setGeometry(rect());
    NTCPanelX->setGeometry(0, 0, width(), 19);
}

QList<QWidget *> TFrame2::ElementFrames() const
{
    QList<QWidget *> frames;
    for (const QPointer<QObject> &child : elementFrames_) {
        auto *widget = qobject_cast<QWidget *>(child.data());
        if (widget && widget->parent() == Panel146)
            frames.append(widget);
    }
    return frames;
}

void TFrame2::setElementFrames(const QList<QWidget *> &frames)
{
    elementFrames_.clear();
    elementFrames_.reserve(frames.size());
    for (QWidget *frame : frames)
        elementFrames_.append(frame);
    orderedFrames_ = elementFrames_.size();
}

bool TFrame2::replaceElementFrames(int at, int count, const QList<QWidget *> &frames, const QList<QWidget *> &made)
{
    if (orderedFrames_ < 0 || at < 0 || count < 0 || at + count > orderedFrames_
        || elementFrames_.size() != orderedFrames_ + made.size())
        return false;
    for (qsizetype k = 0; k < made.size(); ++k)
        if (elementFrames_[orderedFrames_ + k].data() != made[k])
            return false;
    elementFrames_.resize(orderedFrames_);
    ReplaceRun(elementFrames_, at, count, QList<QPointer<QObject>>(frames.cbegin(), frames.cend()));
    orderedFrames_ = elementFrames_.size();
    return true;
}

void TFrame2::showFramesInView()
{
    const QWidget *holder = parentWidget();
    int top = 0;
    int bottom = 0;
    if (holder) {
        const int margin = qMax(holder->height(), kViewMargin);
        top = -y() - margin;
        bottom = -y() + holder->height() + margin;
    }
    // Hiding the frame with the focus would send the focus elsewhere.
    QWidget *focused = QApplication::focusWidget() ? ElementFrameHolding(QApplication::focusWidget()) : nullptr;
    // A frame out of view also has its updates turned off on its own: Qt then passes it by when it
    // turns updates off and on for a whole page (on every switch of the window's pages).
    // By index, without a copy of the list: nothing here makes frames.
    for (qsizetype i = 0; i < elementFrames_.size(); ++i) {
        QObject *entry = elementFrames_[i].data();
        if (!entry || !entry->isWidgetType() || entry->parent() != Panel146)
            continue;
        auto *frame = static_cast<QWidget *>(entry);
        const bool inView = !holder || frame == focused || (frame->y() < bottom && frame->y() + frame->height() > top);
        if (inView != frame->isHidden() && inView != frame->testAttribute(Qt::WA_ForceUpdatesDisabled))
            continue;
        if (inView) {
            frame->setUpdatesEnabled(true);
            frame->show();
        } else {
            frame->hide();
            frame->setUpdatesEnabled(false);
        }
    }
}

void TFrame2::NTCLabelXClick()
{
    guarded("09.001-01", [this] { ShellOpen(QStringLiteral("mailto:") + NTCLabelX->caption()); });
}

void TFrame2::NTCLabelXMouseMove()
{
    guarded("09.002-01", [this] { NTCLabelX->setLinkColor(Qt::red); });
}

void TFrame2::Panel146MouseMove()
{
    guarded("09.003-01", [this] {
        NTCLabelX->setLinkColor(Qt::blue);
        NTCLabelX1->setLinkColor(Qt::blue);
    });
}

void TFrame2::NTCLabelX1MouseMove()
{
    guarded("09.004-01", [this] { NTCLabelX1->setLinkColor(Qt::red); });
}

void TFrame2::NTCLabelX1Click()
{
    guarded("09.005-01", [this] { ShellOpen(NTCLabelX1->toolTip()); });
}

bool TFrame2::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        // The view is the parent's area: follow its size.
        if (holder_)
            holder_->removeEventFilter(this);
        holder_ = parentWidget();
        if (holder_)
            holder_->installEventFilter(this);
        showFramesInView();
    }
    return QFrame::event(event);
}

void TFrame2::moveEvent(QMoveEvent *event)
{
    QFrame::moveEvent(event);
    showFramesInView();
}

void TFrame2::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Panel146->setGeometry(rect());
    NTCPanelX->setGeometry(0, 0, width(), NTCPanelX->height());
    placeBottomLabels();
    showFramesInView();
}

bool TFrame2::focusNextPrevChild(bool next)
{
    // Qt's walk skips hidden controls: the frame of the next one is shown first when it is out of view.
    QWidget *from = QApplication::focusWidget();
    if (from && isAncestorOf(from))
        NextTabStop(from, next);
    return QFrame::focusNextPrevChild(next);
}

void TFrame2::placeBottomLabels()
{
    // Anchored to the left and bottom edges: the vertical distance from the bottom stays as designed.
    const int top = height() - (kDesignHeight - kLabelsTop);
    for (QWidget *label : {static_cast<QWidget *>(NTCLabel70), static_cast<QWidget *>(NTCLabelX),
                           static_cast<QWidget *>(NTCLabelX1)})
        label->move(label->x(), top);
}

bool TFrame2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == holder_.data()) {
        if (event->type() == QEvent::Resize)
            showFramesInView();
        return QFrame::eventFilter(watched, event);
    }
    if (watched == Panel146 && event->type() == QEvent::ChildAdded) {
        // Every child made on the element panel after the header's own controls is an element frame.
        elementFrames_.append(static_cast<QChildEvent *>(event)->child());
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == NTCLabelX)
            NTCLabelXMouseMove();
        else if (watched == NTCLabelX1)
            NTCLabelX1MouseMove();
        else
            Panel146MouseMove();
        // A move over a link must not travel on to the element panel, which would turn it blue again.
        return watched != Panel146;
    } else if (watched == NTCLabelX && isLeftClick(NTCLabelX, event)) {
        NTCLabelXClick();
    } else if (watched == NTCLabelX1 && isLeftClick(NTCLabelX1, event)) {
        NTCLabelX1Click();
    }
    return QFrame::eventFilter(watched, event);
}

QWidget *ElementFrameHolding(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        QWidget *panel = w->parentWidget();
        auto *header = panel ? qobject_cast<TFrame2 *>(panel->parentWidget()) : nullptr;
        if (header && panel == header->Panel146)
            return w == header->NTCPanelX || w == header->NTCLabel70 || w == header->NTCLabelX || w == header->NTCLabelX1 ? nullptr : w;
    }
    return nullptr;
}

QWidget *NextTabStop(QWidget *from, bool forward)
{
    auto step = [forward](QWidget *w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget *next = step(from); next && next != from; next = step(next)) {
        if (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled())
            continue;
        if (next->isVisible())
            return next;
        QWidget *frame = ElementFrameHolding(next);
        if (frame && frame != next && frame->isHidden() && next->isVisibleTo(frame) && frame->parentWidget()->isVisible()) {
            frame->setUpdatesEnabled(true);
            frame->show();
            return next;
        }
    }
    return nullptr;
}
