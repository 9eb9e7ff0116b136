/*
 * Gives the element frames their shared background and font and makes the small parts placed on
 * them. A frame's constructor passes itself to SetUpElementFrame and then as parent to
 * MakePictureButton and MakeCarrier, so Qt deletes those parts together with the frame. Picture
 * icons are cached on the style object, and tags are kept as a dynamic property of the tagged
 * object, so neither needs a table here.
 */
#include "FrameCommon.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

namespace {

constexpr char kTagProperty[] = "tag";

// The style's icon for the picture buttons, made once per style and shared by every frame's button
// (with the drawings the icon caches); it is kept on the style, so it goes with it.
QIcon PictureIcon(QStyle *style, QStyle::StandardPixmap which)
{
    // Every picture other than SP_MessageBoxInformation shares the second slot, so a third picture
    // needs a property name of its own or it would get the screenshot icon.
    const char *property = which == QStyle::SP_MessageBoxInformation ? "tirnoUnitInformationIcon" : "tirnoScreenshotIcon";
    QVariant cached = style->property(property);
    if (!cached.isValid()) {
        cached = QVariant::fromValue(style->standardIcon(which));
        style->setProperty(property, cached);
    }
    return cached.value<QIcon>();
}

} // namespace

QFont TahomaFont(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

void SetUpElementFrame(QFrame *frame, int width)
{
    frame->resize(width, kElementFrameHeight);
    frame->setFrameShape(QFrame::NoFrame);
    QPalette palette = frame->palette();
    // Only the Window role is overwritten. Light stays intact, so the frame's own colour can be
    // taken from it again after a highlight.
    palette.setColor(QPalette::Window, palette.color(QPalette::Light));
    frame->setPalette(palette);
    frame->setBackgroundRole(QPalette::Window);
    frame->setAutoFillBackground(true);
    // Child controls without a font of their own inherit this one.
    frame->setFont(TahomaFont(11));
}

QToolButton *MakePictureButton(QWidget *parent, const char *name, PictureKind kind, int x, int y)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, y, 21, 22);
    button->setIconSize(QSize(14, 14));
    QStyle *style = button->style();
    if (kind == PictureKind::UnitInformation) {
        button->setIcon(PictureIcon(style, QStyle::SP_MessageBoxInformation));
        button->setToolTip(QStringLiteral("Информация о юните..."));
        // An explicit hide lasts when the parent is shown, so the button appears only after its
        // own show call.
        button->hide();
    } else {
        button->setIcon(PictureIcon(style, QStyle::SP_FileDialogContentsView));
        button->setToolTip(QStringLiteral("Показать скриншот..."));
    }
    return button;
}

QLabel *MakeCarrier(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps a caption that contains markup characters from being drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

void SetTag(QObject *object, int tag)
{
    object->setProperty(kTagProperty, tag);
}

int Tag(const QObject *object)
{
    // A property that was never set gives an invalid QVariant, which toInt turns into 0.
    return object->property(kTagProperty).toInt();
}
