#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

class QPushButton;

// The screenshot viewer: one JPEG picture of an element, in a window sized to the picture.

// Size of the picture area and of the window's client area for a picture of w x h pixels.
struct ScreenshotLayout
{
    QSize area;   // the picture area at 6,6
    QSize client; // the whole client area: area plus margins and the bottom panel
};

// The viewer's sizing rule: pictures from 180 pixels up are shown at their own size, oversize
// ones (wider than 1000 or higher than 600) shrunk; smaller ones keep the 180 x 180 area.
ScreenshotLayout ScreenshotViewerLayout(int w, int h);

// Reads a picture file; throws StoreError naming the file and the reason when the file is
// missing or cannot be decoded.
QImage LoadScreenshot(const QString &path);

// The picture area: draws its picture scaled to fit, aspect ratio kept, at its top-left corner.
class PictureArea : public QWidget
{
    Q_OBJECT

public:
    explicit PictureArea(QWidget *parent = nullptr);

    // Sets the picture to draw.
    void setPicture(const QImage &picture);

    // The picture drawn.
    QImage picture() const { return picture_; }

    // The rectangle the picture is drawn into, in the area's own coordinates.
    QRect drawnRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
};

// Screenshot viewer window, made for one showing: shows the picture named by ScreenshotPath().
class TForm5 : public QDialog
{
    Q_OBJECT

public:
    // Loads the picture and sizes the window; throws StoreError when the picture cannot be read.
    explicit TForm5(QWidget *parent = nullptr);

    PictureArea *Image1;  // the picture
    QWidget *Panel1;      // bottom panel, 34 high
    QPushButton *Button1; // "Закрыть": closes the window

    // Closes the window.
    void Button1Click();

private:
    void FormCreate();
};
