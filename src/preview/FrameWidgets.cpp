/*
 * Adapts stock Qt controls by overriding how they paint, size themselves or react to a click. The
 * check box and the accelerator label draw through the current style, so they keep its look. The
 * link label keeps the whole caption apart from the text on show, and every change of caption or
 * width limit goes through fitToText, which works out text, hint and geometry again.
 */
#include "FrameWidgets.h"

#include "FrameCommon.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

WrapCheckBox::WrapCheckBox(QWidget *parent) : QCheckBox(parent) {}

void WrapCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    // Centres the indicator on the full height: a 13-pixel one in a 28-pixel box gets top (28 -
    // 13) / 2 = 7.
    indicator.rect.moveTop((height() - indicator.rect.height()) / 2);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    // right() is the last pixel inside the indicator, hence the + 1: with x 0, width 13 and
    // spacing 6 the text starts at 12 + 1 + 6 = 19.
    const QRect textRect = rect().adjusted(indicator.rect.right() + 1 + spacing, 0, 0, 0);
    painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         option.palette, isEnabled(), text(), QPalette::WindowText);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textRect;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapCheckBox::hitButton(const QPoint &pos) const
{
    // The whole rectangle takes clicks, including the empty room beside a short caption.
    return rect().contains(pos);
}

AccelLabel::AccelLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void AccelLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), foregroundRole());
}

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    QFont font = TahomaFont(13);
    font.setUnderline(true);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setLinkColor(Qt::blue);
}

void LinkLabel::setText(const QString &text)
{
    caption_ = text;
    fitToText();
}

void LinkLabel::setMaximumCaptionWidth(int width)
{
    maximumWidth_ = width;
    fitToText();
}

void LinkLabel::fitToText()
{
    const int whole = fontMetrics().horizontalAdvance(caption_);
    if (maximumWidth_ >= 0) {
        const bool shortened = whole > maximumWidth_;
        // Calls the base setText, as LinkLabel's own would overwrite caption_ with the shortened
        // text and call this method again.
        QLabel::setText(shortened ? fontMetrics().elidedText(caption_, Qt::ElideMiddle, maximumWidth_) : caption_);
        setToolTip(shortened ? caption_ : QString());
    } else {
        // Without a limit the hint stays untouched, which NTCLabelX1 relies on: its hint holds the
        // forum address.
        QLabel::setText(caption_);
    }
    const QSize size(fontMetrics().horizontalAdvance(text()), fontMetrics().height());
    QRect area = geometry();
    if (alignment() & Qt::AlignRight) {
        // The old right edge is taken before resizing: a link at x 789 with width 0 that grows to
        // 150 moves to 639.
        const int rightEdge = area.x() + area.width();
        area.setSize(size);
        area.moveLeft(rightEdge - size.width());
    } else {
        area.setSize(size);
    }
    setGeometry(area);
}

QColor LinkLabel::linkColor() const
{
    return palette().color(QPalette::WindowText);
}

void LinkLabel::setLinkColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

OptionRadioButton::OptionRadioButton(QWidget *parent) : QRadioButton(parent)
{
    setAutoExclusive(false);
}

void OptionRadioButton::nextCheckState()
{
    // The stock button would toggle here; a chosen one stays chosen, and only setChecked(false)
    // clears it.
    if (!isChecked())
        setChecked(true);
}
