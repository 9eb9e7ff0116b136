// A JPEG picture's size from its header, and the sizes a screenshot must have.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

// Screenshots: the JPEG header reader that learns a picture's size without decoding it, and the
// rules a picture must meet before it is copied into an element folder.

// What the header reader found: the picture's size, or why there is none.
struct JpegHeaderInfo
{
    std::optional<QSize> size; // width and height from the frame header; empty on failure
    QString error;             // empty when a size was found; otherwise a readable Russian reason
};

// Reads the width and height from JPEG bytes: walks the markers from the start-of-image marker to
// the first frame header (SOF0 to SOF15 except DHT, JPG and DAC), skipping every other segment by
// its length. Never reads past the end; bytes that are not a well-formed JPEG header give no size.
JpegHeaderInfo ReadJpegHeader(const QByteArray &bytes);

// Reads a file and its JPEG header; a file that cannot be read gives no size and an error that
// names the file and the system's reason.
JpegHeaderInfo ReadJpegFileHeader(const QString &path);

// True when a file name ends in ".jpg" or ".jpeg" in any letter case.
bool HasJpegExtension(const QString &fileName);

// Which size rule a screenshot breaks.
enum class ScreenshotSizeVerdict { Accepted, TooLarge, TooSmall };

// The size rule: 180 to 1000 pixels wide and 180 to 600 high, bounds included; a picture too
// large in one direction and too small in the other counts as too large.
ScreenshotSizeVerdict CheckScreenshotSize(int width, int height);

// The warning for a picture outside the size limits, quoting its real size; empty when accepted.
QString ScreenshotSizeWarning(int width, int height);

// The warning for a file whose extension is not ".jpg" or ".jpeg".
inline const QString JpegOnlyWarning = QStringLiteral("Можно добавить скриншот только в формате JPEG!");

// Screenshot limits in pixels.
constexpr int ScreenshotMinSide = 180;
constexpr int ScreenshotMaxWidth = 1000;
constexpr int ScreenshotMaxHeight = 600;
