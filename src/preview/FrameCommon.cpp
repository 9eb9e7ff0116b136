#include "FrameCommon.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

namespace {

constexpr char kTagProperty[] = "tag";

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
    palette.setColor(QPalette::Window, palette.color(QPalette::Light));
    frame->setPalette(palette);
    frame->setBackgroundRole(QPalette::Window);
    frame->setAutoFillBackground(true);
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
        button->setIcon(style->standardIcon(QStyle::SP_MessageBoxInformation));
        button->setToolTip(QStringLiteral("Информация о юните..."));
        button->hide();
    } else {
        button->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
        button->setToolTip(QStringLiteral("Показать скриншот..."));
    }
    return button;
}

QLabel *MakeCarrier(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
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
    return object->property(kTagProperty).toInt();
}
