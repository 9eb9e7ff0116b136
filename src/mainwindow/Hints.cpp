#include "Hints.h"

#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QWidget>

#include <climits>

namespace {

// The style keeps its drawings of buttons and boxes in the pixmap cache under a name that holds
// the palette's cache key. Every widget gets a key of its own, even where the palettes are equal
// (the preview gives each frame its own, and a rebuild makes new frames), so without help every
// rebuild would add drawings no later paint finds, and Qt keeps each name for good. The style
// therefore draws with one shared palette for each distinct content: equal-looking controls share
// their drawings, across rebuilds too.
class SharedPalettes
{
public:
    const QPalette &shared(const QPalette &palette)
    {
        const auto known = m_byCacheKey.constFind(palette.cacheKey());
        if (known != m_byCacheKey.cend())
            return m_palettes.at(*known);
        const size_t content = contentHash(palette);
        int index = -1;
        for (auto it = m_byContent.constFind(content); it != m_byContent.cend() && it.key() == content; ++it)
            if (m_palettes.at(*it) == palette) {
                index = *it;
                break;
            }
        if (index < 0) {
            if (m_palettes.size() >= kMostPalettes)
                return palette;  // an unusual number of looks: draw with the widget's own
            index = int(m_palettes.size());
            m_palettes.append(palette);
            m_byContent.insert(content, index);
        }
        if (m_byCacheKey.size() >= kMostKeys)
            m_byCacheKey.clear();  // the keys of widgets long gone
        m_byCacheKey.insert(palette.cacheKey(), index);
        return m_palettes.at(index);
    }

private:
    static constexpr int kMostPalettes = 256;
    static constexpr int kMostKeys = 8192;

    static size_t contentHash(const QPalette &palette)
    {
        size_t hash = 0;
        for (int group = 0; group < QPalette::NColorGroups; ++group)
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const QBrush &brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
                hash = qHashMulti(hash, brush.color().rgba64(), int(brush.style()));
            }
        return hash;
    }

    QList<QPalette> m_palettes;
    QMultiHash<size_t, int> m_byContent;  // content hash -> index in m_palettes
    QHash<qint64, int> m_byCacheKey;      // a palette's cache key -> index in m_palettes
};

class HintStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 100;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        withSharedPalette(option, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        withSharedPalette(option, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        withSharedPalette(option, [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
    }

private:
    // The option is the caller's own (widgets fill one on the stack for each paint); its palette is
    // swapped for the shared one of equal content while the base style draws, then put back.
    template<class Draw>
    void withSharedPalette(const QStyleOption *option, Draw draw) const
    {
        if (!option) {
            draw();
            return;
        }
        auto *own = const_cast<QStyleOption *>(option);
        const QPalette palette = own->palette;
        own->palette = m_palettes.shared(palette);
        own->palette.setCurrentColorGroup(palette.currentColorGroup());  // the state, not part of the content
        draw();
        own->palette = palette;
    }

    mutable SharedPalettes m_palettes;
};

// Shows each hint without a time-out; it hides when the pointer leaves the control.
class HintFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const QString hint = widget->toolTip();
        if (hint.isEmpty())
            return false;  // let the parent show its own hint, as usual
        auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), hint, widget, widget->rect(), INT_MAX);
        return true;
    }
};

} // namespace

void InstallHintBehaviour(QApplication *application)
{
    if (!application || application->property("tirnoHints").toBool())
        return;
    application->setProperty("tirnoHints", true);
    application->setStyle(new HintStyle);
    application->installEventFilter(new HintFilter(application));
}
