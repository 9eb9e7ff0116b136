/*
 * Finds a JPEG picture's pixel size by walking its header segments, and judges sizes against the
 * screenshot limits. ReadJpegFileHeader loads a file and hands its bytes to ReadJpegHeader, which
 * answers with a size or a reason, never both. The limit check stands apart: ScreenshotSizeWarning
 * words the verdict of CheckScreenshotSize, and the readers call neither, so the caller passes the
 * size on.
 */
#include "JpegInfo.h"

#include "FileIo.h"
#include "StoreError.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned char kMarkerPrefix = 0xFF;
constexpr unsigned char kSoi = 0xD8;
constexpr unsigned char kEoi = 0xD9;
constexpr unsigned char kSos = 0xDA;
constexpr unsigned char kTem = 0x01;

// Frame headers carry the picture size: C0 to CF, except DHT (C4), JPG (C8) and DAC (CC).
bool isFrameHeader(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers without a length field: TEM and the restart markers RST0 to RST7.
bool isStandalone(unsigned char marker)
{
    return marker == kTem || (marker >= 0xD0 && marker <= 0xD7);
}

JpegHeaderInfo failure(const QString &reason)
{
    return JpegHeaderInfo{std::nullopt, reason};
}

const QString &truncatedReason()
{
    static const QString text = QStringLiteral("файл обрывается раньше, чем указаны размеры рисунка");
    return text;
}

} // namespace

JpegHeaderInfo ReadJpegHeader(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size == 0)
        return failure(QStringLiteral("файл пуст"));
    if (size < 2 || data[0] != kMarkerPrefix || data[1] != kSoi)
        return failure(QStringLiteral("файл не начинается с метки начала рисунка JPEG"));

    // Two bytes, high one first: 0x02 0x58 gives 600. It checks no bounds, so every call must come
    // after a test that both bytes exist.
    auto word = [data](qsizetype at) { return (int(data[at]) << 8) | int(data[at + 1]); };

    // Every pass moves pos forward by at least two bytes, so the walk always ends.
    qsizetype pos = 2;
    for (;;) {
        if (pos >= size)
            return failure(truncatedReason());
        if (data[pos] != kMarkerPrefix)
            return failure(QStringLiteral("в заголовке рисунка встречен посторонний байт (смещение %1)").arg(pos));
        // Kept for the messages, because pos is about to move past the fill bytes and the marker
        // code.
        const qsizetype markerAt = pos;
        // Any number of fill bytes 0xFF may stand before the marker code.
        while (pos < size && data[pos] == kMarkerPrefix)
            ++pos;
        if (pos >= size)
            return failure(truncatedReason());
        // From here pos stands just behind the marker code, where a segment's length field begins.
        const unsigned char marker = data[pos++];

        if (isStandalone(marker))
            continue;
        if (marker == 0x00 || marker == kSoi)
            return failure(QStringLiteral("неожиданная метка в заголовке рисунка (смещение %1)").arg(markerAt));
        // Compressed picture data follows SOS and nothing follows EOI, so a frame header not met
        // by now cannot be reached by stepping over segments.
        if (marker == kSos || marker == kEoi)
            return failure(QStringLiteral("в заголовке рисунка нет описания кадра с его размерами"));

        if (size - pos < 2)
            return failure(truncatedReason());
        // The length counts its own two bytes but not the marker, so anything below 2 is invalid.
        // In FF D8 FF E0 00 10 the field is at offset 4 and holds 16, and the next marker is
        // expected at offset 20.
        const int length = word(pos);
        if (length < 2)
            return failure(QStringLiteral("неверная длина сегмента заголовка (смещение %1)").arg(markerAt));
        // The whole segment must be present. Together with the minimum length of 8 below, this
        // keeps the size reads inside the data.
        if (size - pos < length)
            return failure(truncatedReason());

        if (isFrameHeader(marker)) {
            // Length (2), sample precision (1), height (2), width (2), component count (1).
            if (length < 8)
                return failure(QStringLiteral("неверная длина сегмента заголовка (смещение %1)").arg(markerAt));
            // Height comes before width in the frame header, while QSize takes width first;
            // swapping them would turn the picture's limits around.
            const int height = word(pos + 3);
            const int width = word(pos + 5);
            if (width == 0 || height == 0)
                return failure(QStringLiteral("в заголовке рисунка указан нулевой размер"));
            return JpegHeaderInfo{QSize(width, height), QString()};
        }
        pos += length;
    }
}

JpegHeaderInfo ReadJpegFileHeader(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const StoreError &error) {
        // Passed on as it is; only the parser's reasons, which know nothing of the path, get the
        // file name added below.
        return failure(error.text());
    }
    JpegHeaderInfo info = ReadJpegHeader(bytes);
    // Both values go into one arg call, which fills the places in a single pass, so a path that
    // itself contains "%2" stays intact.
    if (!info.size)
        info.error = QStringLiteral("Файл \"%1\" не является рисунком JPEG: %2")
                         .arg(QDir::toNativeSeparators(path), info.error);
    return info;
}

bool HasJpegExtension(const QString &fileName)
{
    // Only the text after the last dot counts: "a.jpg.png" is refused, and so is a name without a
    // dot.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

ScreenshotSizeVerdict CheckScreenshotSize(int width, int height)
{
    // Tested first, so 1200 x 100 is TooLarge although its height is also below the minimum.
    if (width > ScreenshotMaxWidth || height > ScreenshotMaxHeight)
        return ScreenshotSizeVerdict::TooLarge;
    if (width < ScreenshotMinSide || height < ScreenshotMinSide)
        return ScreenshotSizeVerdict::TooSmall;
    return ScreenshotSizeVerdict::Accepted;
}

QString ScreenshotSizeWarning(int width, int height)
{
    switch (CheckScreenshotSize(width, height)) {
    case ScreenshotSizeVerdict::TooLarge:
        // The limits are written out in this text and in the one below, so a change to the
        // constants must be repeated here.
        return QStringLiteral("Выбрано слишком большое изображение (%1 x %2 пикселей)!\r\n\r\n"
                              "Размеры изображения не должны превышать 1000 пикселей по ширине и 600 по высоте.")
            .arg(width)
            .arg(height);
    case ScreenshotSizeVerdict::TooSmall:
        return QStringLiteral("Выбрано слишком маленькое изображение (%1 x %2 пикселей)!\r\n\r\n"
                              "Размеры изображения не должны быть меньше 180 пикселей по ширине и высоте.")
            .arg(width)
            .arg(height);
    case ScreenshotSizeVerdict::Accepted:
        break;
    }
    return QString();
}
