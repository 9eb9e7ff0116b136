/*
 * Shows one picture file in a window of fixed size. Building a TForm5 creates the child widgets
 * and then runs FormCreate, which loads the file named by ScreenshotPath(), turns its pixel size
 * into a layout and places the widgets by hand. The path must therefore be set before the window
 * is built. A picture that cannot be read ends construction with a StoreError, so no half-filled
 * window appears.
 */
#include "UnitTIRNOScreenShot.h"

#include "Paths.h"
#include "StoreError.h"
#include "ViewerPaths.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kDesignArea = 180;
constexpr int kMargin = 6;
constexpr int kBottomPanel = 34;
constexpr int kMaxWidth = 1000;
constexpr int kMaxHeight = 600;

// Call this after a failed read(), since the reader sets its error there; errors not named here
// fall back to Qt's own text.
QString readerReason(const QImageReader &reader)
{
    switch (reader.error()) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("файл не найден");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("формат рисунка не распознан (файл повреждён или это не JPEG)");
    case QImageReader::InvalidDataError:
        return QStringLiteral("данные рисунка повреждены (%1)").arg(reader.errorString());
    case QImageReader::DeviceError:
        return QStringLiteral("ошибка чтения файла (%1)").arg(reader.errorString());
    default:
        return reader.errorString();
    }
}

} // namespace

ScreenshotLayout ScreenshotViewerLayout(int w, int h)
{
    // Each axis starts at the 180-pixel minimum and is tested alone: 300 x 100 gives an area of
    // 300 x 180 and a client of 312 x 226.
    ScreenshotLayout layout{QSize(kDesignArea, kDesignArea),
                            QSize(kDesignArea + 2 * kMargin, kDesignArea + 2 * kMargin + kBottomPanel)};
    const bool oversize = w > kMaxWidth || h > kMaxHeight;
    // Oversize pictures shrink by a common factor s (in hundredths): the larger of w/8 and h/6.
    const int wq = w / 8;
    const int hq = h / 6;
    // A 900 x 1200 picture gives 112 and 200, so s is 200 and the area is 450 x 600. The divisions
    // by s run for oversize pictures alone, where s is at least 100.
    const int s = wq > hq ? wq : hq;

    if (w >= kDesignArea) {
        const int areaWidth = !oversize ? w : (s == wq ? kMaxWidth : w * 100 / s);
        layout.area.setWidth(areaWidth);
        layout.client.setWidth(areaWidth + 2 * kMargin);
    }
    if (h >= kDesignArea) {
        const int areaHeight = !oversize ? h : (s == hq ? kMaxHeight : h * 100 / s);
        layout.area.setHeight(areaHeight);
        layout.client.setHeight(areaHeight + 2 * kMargin + kBottomPanel);
    }
    return layout;
}

QImage LoadScreenshot(const QString &path)
{
    // The resolved path is used for reading, while the error message names the path as the caller
    // gave it.
    QImageReader reader(ResolveCase(path));
    const QImage picture = reader.read();
    if (picture.isNull())
        throw StoreError(QStringLiteral("Не удалось показать рисунок \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), readerReason(reader)));
    return picture;
}

PictureArea::PictureArea(QWidget *parent) : QWidget(parent) {}

void PictureArea::setPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

QRect PictureArea::drawnRect() const
{
    if (picture_.isNull())
        return QRect();
    // Small pictures are enlarged too: 90 x 60 in a 180 x 180 area is drawn at 180 x 120.
    return QRect(QPoint(0, 0), picture_.size().scaled(size(), Qt::KeepAspectRatio));
}

void PictureArea::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawnRect(), picture_);
}

TForm5::TForm5(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Скриншот компонента..."));
    // A tool window with a title but no title-bar buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Image1 = new PictureArea(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Button1 = new QPushButton(QStringLiteral("Закрыть"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);

    FormCreate();
}

void TForm5::FormCreate()
{
    const QImage picture = LoadScreenshot(ScreenshotPath());
    const ScreenshotLayout layout = ScreenshotViewerLayout(picture.width(), picture.height());

    Image1->setGeometry(QRect(QPoint(kMargin, kMargin), layout.area));
    Image1->setPicture(picture);
    // For a 400 x 300 picture the client is 412 x 346, so the panel starts at y 312 and the button
    // at x 168.
    Panel1->setGeometry(0, layout.client.height() - kBottomPanel, layout.client.width(), kBottomPanel);
    Button1->setGeometry((layout.client.width() - 75) / 2, 4, 75, 25);
    setFixedSize(layout.client);
}

void TForm5::Button1Click()
{
    close();
}
