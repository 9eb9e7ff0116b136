#pragma once

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QRadioButton>

// Small controls the preview frames need beyond the stock ones.

// A radio button that stands alone in its frame: the preview behaviour makes the buttons of a
// group exclude each other, so code may unchoose it, while a click on a chosen one keeps it chosen.
class OptionRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit OptionRadioButton(QWidget *parent = nullptr);

protected:
    void nextCheckState() override;
};

// A check box whose caption wraps inside its rectangle; "&&" shows as one "&".
class WrapCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrapCheckBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

// A label that treats "&" as an accelerator mark, so a caption stored with doubled ampersands
// shows one "&" (a plain QLabel without a buddy shows them as typed).
class AccelLabel : public QLabel
{
    Q_OBJECT

public:
    explicit AccelLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A link of the header: blue, underlined, hand cursor, Tahoma 13 pixels, sized to its text.
// A right-aligned link keeps its right edge when its text changes, a left-aligned one its left.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

    // Sets the caption and sizes the link to it (hides QLabel::setText on purpose).
    void setText(const QString &text);

    // The caption as set, whole, also where the link shows it shortened.
    QString caption() const { return caption_; }

    // The widest the link may be, in pixels (negative: as wide as its caption). A wider caption
    // is shown shortened in the middle with "…", and the whole caption becomes the link's hint.
    void setMaximumCaptionWidth(int width);

    // Sizes the link to its caption, keeping the edge its alignment names.
    void fitToText();

    // Colour of the caption.
    QColor linkColor() const;

    // Sets the colour of the caption.
    void setLinkColor(const QColor &color);

private:
    QString caption_;
    int maximumWidth_ = -1;
};
