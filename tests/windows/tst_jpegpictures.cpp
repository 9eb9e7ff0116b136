// The JPEG header reader on pictures made by a real encoder: baseline and progressive files, an
// EXIF segment before the frame, and files that only pretend to be JPEGs.
#include "JpegInfo.h"
#include "TestSupport.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray encode(int width, int height, const char *format, bool progressive = false)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(picture))
        qFatal("cannot encode test picture: %s", qPrintable(writer.errorString()));
    return buffer.data();
}

// Where the first frame header of an encoder's JPEG starts (the encoder writes no tricks before it).
qsizetype frameOffset(const QByteArray &jpeg)
{
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg.at(i + 1));
        if (static_cast<unsigned char>(jpeg.at(i)) == 0xFF && (marker == 0xC0 || marker == 0xC2))
            return i;
    }
    return -1;
}

} // namespace

class TestJpegPictures : public QObject
{
    Q_OBJECT

private slots:
    void encodedSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<int>("verdict");
        const int ok = int(ScreenshotSizeVerdict::Accepted);
        const int large = int(ScreenshotSizeVerdict::TooLarge);
        const int small = int(ScreenshotSizeVerdict::TooSmall);
        QTest::newRow("1000 x 600") << QSize(1000, 600) << false << ok;
        QTest::newRow("180 x 180") << QSize(180, 180) << false << ok;
        QTest::newRow("1001 x 600") << QSize(1001, 600) << false << large;
        QTest::newRow("1000 x 601") << QSize(1000, 601) << false << large;
        QTest::newRow("179 x 300") << QSize(179, 300) << false << small;
        QTest::newRow("300 x 179") << QSize(300, 179) << false << small;
        QTest::newRow("progressive 640 x 480") << QSize(640, 480) << true << ok;
    }

    void encodedSizes()
    {
        QFETCH(QSize, size);
        QFETCH(bool, progressive);
        QFETCH(int, verdict);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shot.jpg"));
        const QByteArray jpeg = encode(size.width(), size.height(), "JPEG", progressive);
        const qsizetype frame = frameOffset(jpeg);
        QVERIFY(frame > 0);
        QCOMPARE(static_cast<unsigned char>(jpeg.at(frame + 1)), progressive ? 0xC2 : 0xC0);
        WriteRaw(path, jpeg);

        const JpegHeaderInfo info = ReadJpegFileHeader(path);
        QVERIFY2(info.size.has_value(), qPrintable(info.error));
        QCOMPARE(*info.size, size);
        QCOMPARE(int(CheckScreenshotSize(info.size->width(), info.size->height())), verdict);
    }

    // An EXIF segment (whose payload holds bytes that look like a frame header) before the
    // encoder's own segments: skipped by its length, and the file still decodes.
    void exifSegmentBeforeTheFrame()
    {
        const QByteArray jpeg = encode(400, 300, "JPEG");
        QByteArray payload("Exif\0\0", 6);
        payload += QByteArray::fromHex("FFC000110800100020") + QByteArray(500, '\x42');
        QByteArray app1 = QByteArray::fromHex("FFE1");
        app1 += char((payload.size() + 2) >> 8);
        app1 += char((payload.size() + 2) & 0xFF);
        app1 += payload;
        const QByteArray withExif = jpeg.left(2) + app1 + jpeg.mid(2);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("exif.jpg"));
        WriteRaw(path, withExif);
        QCOMPARE(QImageReader(path).read().size(), QSize(400, 300));
        const JpegHeaderInfo info = ReadJpegFileHeader(path);
        QVERIFY2(info.size.has_value(), qPrintable(info.error));
        QCOMPARE(*info.size, QSize(400, 300));
    }

    // Files with a JPEG name that are no JPEG (or no whole header) give no size and say why.
    void notAJpeg_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray jpeg = encode(400, 300, "JPEG");
        QTest::newRow("PNG renamed .jpg") << encode(400, 300, "PNG") << QStringLiteral("метки начала");
        QTest::newRow("cut before the frame") << jpeg.left(frameOffset(jpeg) / 2) << QStringLiteral("обрывается");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("пуст");
    }

    void notAJpeg()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.jpg"));
        WriteRaw(path, bytes);
        QVERIFY(HasJpegExtension(path));
        const JpegHeaderInfo info = ReadJpegFileHeader(path);
        QVERIFY(!info.size.has_value());
        QVERIFY2(info.error.contains(QStringLiteral("не является рисунком JPEG")) && info.error.contains(reason),
                 qPrintable(info.error));
    }
};

QTEST_MAIN(TestJpegPictures)
#include "tst_jpegpictures.moc"
