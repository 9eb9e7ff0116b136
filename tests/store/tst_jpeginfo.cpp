// The JPEG header walk on hand-made byte streams, and the screenshot extension and size rules.
#include "JpegInfo.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// JPEG stores lengths and sizes with the high byte first: 640 is 0x0280 and becomes 02 80. Values
// have to lie in 0 to 65535, since higher bits are cut off by the casts.
QByteArray be16(int value)
{
    return QByteArray(1, char(value >> 8)) + QByteArray(1, char(value & 0xFF));
}

// A segment: marker, length (counting itself), payload.
QByteArray segment(unsigned char marker, const QByteArray &payload)
{
    // The 2 stands for the length field itself; the marker is not counted. The 65 payload bytes of
    // dqt, for instance, give length 67. A payload can hold at most 65533 bytes before the field
    // overflows.
    return QByteArray("\xFF", 1) + char(marker) + be16(int(payload.size()) + 2) + payload;
}

// A frame header with 8-bit precision and three components.
QByteArray frame(unsigned char marker, int width, int height)
{
    QByteArray payload(1, char(8));
    // The height is stored before the width, the reverse of the parameter order.
    payload += be16(height) + be16(width) + char(3);
    // Three bytes for each component. The payload comes to 1 + 2 + 2 + 1 + 9 = 15 bytes, and the
    // whole segment with marker and length to 19.
    payload += QByteArray::fromHex("011100021101031101");
    return segment(marker, payload);
}

const QByteArray soi = QByteArray::fromHex("FFD8");
// The size is given explicitly because the payload holds zero bytes; without it the array would
// end after "JFIF".
const QByteArray app0 = segment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
// The 306 payload bytes give length 308, or 0x0134, so this segment is stepped over correctly only
// if both length bytes are used.
const QByteArray exif = segment(0xE1, QByteArray("Exif\0\0", 6) + QByteArray(300, '\x12'));
const QByteArray dqt = segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));
// A table whose bytes at a frame header's size offsets would read as 4660 x 22136.
const QByteArray dht = segment(0xC4, QByteArray::fromHex("0008123456789A") + QByteArray(20, '\0'));
const QByteArray sos = segment(0xDA, QByteArray::fromHex("03010002110311003F00"));

} // namespace

class TestJpegInfo : public QObject
{
    Q_OBJECT

private slots:
    void headerGivesSize_data();
    void headerGivesSize();
    void headerRefused_data();
    void headerRefused();
    void everyTruncationIsRefused();
    void fileHeader();
    void extension_data();
    void extension();
    void sizeLimits_data();
    void sizeLimits();
};

void TestJpegInfo::headerGivesSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    // These bytes lie behind the frame header. Other rows end right at the frame, so the reader
    // may not require anything after it.
    const QByteArray tail = dht + sos + QByteArray::fromHex("1234FFD9");
    QTest::newRow("baseline") << soi + app0 + dqt + frame(0xC0, 640, 480) + tail << QSize(640, 480);
    QTest::newRow("progressive") << soi + app0 + dqt + frame(0xC2, 1000, 600) + tail << QSize(1000, 600);
    QTest::newRow("extended sequential") << soi + frame(0xC1, 300, 200) << QSize(300, 200);
    QTest::newRow("arithmetic lossless") << soi + frame(0xCF, 181, 179) << QSize(181, 179);
    QTest::newRow("EXIF before the frame") << soi + exif + app0 + dqt + frame(0xC0, 1001, 600) << QSize(1001, 600);
    // The markers C4, C8 and CC lie inside the C0 to CF range of the frame markers but have to be
    // passed over. The C8 payload is filled with 7F, so taking it for a frame would give 32639 and
    // not 180.
    QTest::newRow("DHT, JPG and DAC are not frames")
        << soi + dht + segment(0xC8, QByteArray(6, '\x7F')) + segment(0xCC, be16(0x0102) + be16(0x0304) + be16(0x0506))
               + frame(0xC0, 180, 180)
        << QSize(180, 180);
    // Extra FF bytes may stand before a marker. app0 and the frame begin with an FF of their own,
    // so the runs are four and six bytes long.
    QTest::newRow("fill bytes before markers") << soi + QByteArray("\xFF\xFF\xFF", 3) + app0 + QByteArray(5, '\xFF')
                                                      + frame(0xC0, 200, 300)
                                               << QSize(200, 300);
    // D0 and 01 carry no length field. Reading one after D0 would take FF 01 as a length of 65281
    // and run past the end.
    QTest::newRow("standalone markers skipped") << soi + QByteArray::fromHex("FFD0FF01") + frame(0xC0, 2, 3)
                                                << QSize(2, 3);
    // The highest 16-bit values; bytes combined as signed char would turn FF FF into -1.
    QTest::newRow("largest size") << soi + frame(0xC0, 65535, 65535) << QSize(65535, 65535);
}

void TestJpegInfo::headerGivesSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const JpegHeaderInfo info = ReadJpegHeader(bytes);
    // The optional is checked first because the next line dereferences it; if it is empty, the
    // reader's own message is shown.
    QVERIFY2(info.size.has_value(), qPrintable(info.error));
    QCOMPARE(*info.size, size);
    QVERIFY(info.error.isEmpty());
}

void TestJpegInfo::headerRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A fragment of the expected message, enough to tell the causes apart without fixing the whole
    // wording.
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("пуст");
    // A lone FF is not yet the two-byte start marker, so it counts as no JPEG, whereas a complete
    // start marker with nothing behind it counts as broken off.
    QTest::newRow("one byte") << QByteArray("\xFF", 1) << QStringLiteral("метки начала");
    QTest::newRow("PNG") << QByteArray::fromHex("89504E470D0A1A0A0000000D49484452") << QStringLiteral("метки начала");
    QTest::newRow("text") << QByteArray("this is no JPEG at all") << QStringLiteral("метки начала");
    QTest::newRow("only SOI") << soi << QStringLiteral("обрывается");
    QTest::newRow("only fill bytes after SOI") << soi + QByteArray(4, '\xFF') << QStringLiteral("обрывается");
    // A valid frame follows, yet the reader must not search ahead for it: where a marker is due,
    // the next byte has to be FF.
    QTest::newRow("garbage instead of a marker") << soi + "AB" + frame(0xC0, 200, 200) << QStringLiteral("посторонний");
    QTest::newRow("stuffed zero as a marker") << soi + QByteArray::fromHex("FF00") << QStringLiteral("неожиданная");
    QTest::newRow("second SOI") << soi + soi + frame(0xC0, 200, 200) << QStringLiteral("неожиданная");
    // The walk ends at the scan, so the frame behind it does not count.
    QTest::newRow("scan before frame") << soi + dht + sos + frame(0xC0, 200, 200) << QStringLiteral("нет описания");
    QTest::newRow("end before frame") << soi + app0 + QByteArray::fromHex("FFD9") << QStringLiteral("нет описания");
    // A length of 1 is less than its own two bytes; stepping on by it would land inside the length
    // field.
    QTest::newRow("length below two") << soi + QByteArray::fromHex("FFE00001") + frame(0xC0, 200, 200)
                                      << QStringLiteral("длина");
    QTest::newRow("length past the end") << soi + QByteArray::fromHex("FFE0FFFF") + QByteArray(100, '\0')
                                         << QStringLiteral("обрывается");
    // Length 6 leaves four payload bytes, 08 01 00 01, which end in the middle of the width. A
    // reader that ignored the length would take the next byte as well and report a believable 256
    // x 256.
    QTest::newRow("frame header too short") << soi + QByteArray::fromHex("FFC00006080100010003") + frame(0xC0, 9, 9)
                                            << QStringLiteral("длина");
    QTest::newRow("zero height") << soi + frame(0xC0, 200, 0) << QStringLiteral("нулевой");
    QTest::newRow("zero width") << soi + frame(0xC2, 0, 200) << QStringLiteral("нулевой");
}

void TestJpegInfo::headerRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const JpegHeaderInfo info = ReadJpegHeader(bytes);
    QVERIFY(!info.size.has_value());
    QVERIFY2(info.error.contains(reason), qPrintable(info.error));
}

// Cut anywhere before the frame header ends, a header gives no size. Each prefix lives in a buffer
// of exactly its length, so that a read past its end is caught by the address sanitizer.
void TestJpegInfo::everyTruncationIsRefused()
{
    // The stream has 421 bytes and its last 19 are the frame. From cut 411 on, a prefix already
    // holds height and width in full, and it must still be refused because the component bytes are
    // incomplete.
    const QByteArray whole = soi + exif + app0 + dqt + QByteArray(3, '\xFF') + frame(0xC0, 800, 600);
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        std::unique_ptr<char[]> buffer(new char[size_t(cut)]);
        std::memcpy(buffer.get(), whole.constData(), size_t(cut));
        // fromRawData() makes no copy, so the reader works on the exact buffer; a copy would add a
        // terminating zero byte that hides a read one past the end. The buffer is declared first
        // and therefore outlives this view.
        const QByteArray prefix = QByteArray::fromRawData(buffer.get(), cut);
        const JpegHeaderInfo info = ReadJpegHeader(prefix);
        QVERIFY2(!info.size.has_value(), qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QVERIFY(!info.error.isEmpty());
    }
    // The uncut stream is accepted, so the refusals above come from the cuts and not from the
    // stream itself.
    QCOMPARE(*ReadJpegHeader(whole).size, QSize(800, 600));
}

void TestJpegInfo::fileHeader()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("shot.jpg"));
    WriteRaw(good, soi + app0 + frame(0xC0, 500, 400));
    QCOMPARE(*ReadJpegFileHeader(good).size, QSize(500, 400));

    // The name has an accepted extension but the content is a PNG signature, so the verdict must
    // come from the bytes. The message has to name the file in the platform's own path form.
    const QString png = dir.filePath(QStringLiteral("picture.jpg"));
    WriteRaw(png, QByteArray::fromHex("89504E470D0A1A0A"));
    JpegHeaderInfo info = ReadJpegFileHeader(png);
    QVERIFY(!info.size);
    QVERIFY2(info.error.contains(QDir::toNativeSeparators(png)) && info.error.contains(QStringLiteral("не является")),
             qPrintable(info.error));

    // A file that cannot be opened is reported through the error text of the result; an exception
    // would fail this test.
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    info = ReadJpegFileHeader(missing);
    QVERIFY(!info.size);
    QVERIFY2(info.error.contains(QDir::toNativeSeparators(missing)), qPrintable(info.error));
}

void TestJpegInfo::extension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // No such files are created: the answer comes from the name alone, and letter case does not
    // matter.
    QTest::newRow(".jpg") << QStringLiteral("/pics/tank.jpg") << true;
    QTest::newRow(".JPEG") << QStringLiteral("/pics/TANK.JPEG") << true;
    QTest::newRow(".Jpg") << QStringLiteral("/pics/tank.Jpg") << true;
    QTest::newRow("several points") << QStringLiteral("/pics/tank.v2.final.jpeg") << true;
    QTest::newRow(".png") << QStringLiteral("/pics/tank.png") << false;
    QTest::newRow(".jpg.png") << QStringLiteral("/pics/tank.jpg.png") << false;
    QTest::newRow(".jpe") << QStringLiteral("/pics/tank.jpe") << false;
    QTest::newRow("no extension") << QStringLiteral("/pics/jpg") << false;
    // Only what follows the last point of the file name counts, so a point in a folder name gives
    // no extension, and in the next row a trailing point leaves an empty one.
    QTest::newRow("point in the folder only") << QStringLiteral("/pics.jpg/tank") << false;
    QTest::newRow("trailing point") << QStringLiteral("/pics/tank.jpg.") << false;
}

void TestJpegInfo::extension()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(HasJpegExtension(name), accepted);
}

void TestJpegInfo::sizeLimits_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("warning");
    const auto large = [](int w, int h) {
        return QStringLiteral("Выбрано слишком большое изображение (%1 x %2 пикселей)!\r\n\r\n"
                              "Размеры изображения не должны превышать 1000 пикселей по ширине и 600 по высоте.")
            .arg(w)
            .arg(h);
    };
    const auto small = [](int w, int h) {
        return QStringLiteral("Выбрано слишком маленькое изображение (%1 x %2 пикселей)!\r\n\r\n"
                              "Размеры изображения не должны быть меньше 180 пикселей по ширине и высоте.")
            .arg(w)
            .arg(h);
    };
    const int ok = int(ScreenshotSizeVerdict::Accepted);
    const int tooLarge = int(ScreenshotSizeVerdict::TooLarge);
    const int tooSmall = int(ScreenshotSizeVerdict::TooSmall);
    // The limits themselves are allowed: 1000 x 600 and 180 x 180 pass, and one pixel beyond in
    // either direction fails. An accepted size gives an empty warning.
    QTest::newRow("1000 x 600") << QSize(1000, 600) << ok << QString();
    QTest::newRow("180 x 180") << QSize(180, 180) << ok << QString();
    QTest::newRow("1001 x 600") << QSize(1001, 600) << tooLarge << large(1001, 600);
    QTest::newRow("1000 x 601") << QSize(1000, 601) << tooLarge << large(1000, 601);
    QTest::newRow("179 x 300") << QSize(179, 300) << tooSmall << small(179, 300);
    QTest::newRow("300 x 179") << QSize(300, 179) << tooSmall << small(300, 179);
    // Width 1200 is over the upper limit and height 100 under the lower one; the upper limit
    // decides both the verdict and the text.
    QTest::newRow("too wide and too low: large wins") << QSize(1200, 100) << tooLarge << large(1200, 100);
}

void TestJpegInfo::sizeLimits()
{
    QFETCH(QSize, size);
    QFETCH(int, verdict);
    QFETCH(QString, warning);
    QCOMPARE(int(CheckScreenshotSize(size.width(), size.height())), verdict);
    QCOMPARE(ScreenshotSizeWarning(size.width(), size.height()), warning);
}

// No application object is created, so the functions under test have to work without one.
QTEST_APPLESS_MAIN(TestJpegInfo)
#include "tst_jpeginfo.moc"
