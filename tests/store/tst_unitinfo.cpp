/*
 * Tests how unit descriptions and the list of standard strings are read and written, using real
 * files in temporary folders. Qt Test calls each slot once per row that its matching "_data" slot
 * adds, and QFETCH picks the row's values by column name. Reading starts from raw bytes and
 * writing ends in them, so each direction is checked without relying on the other; the round trip
 * then joins both. A description is four value lines (strength, movement, cargo, cost) followed by
 * any number of free lines.
 */
#include "UnitInfo.h"
#include "Cp1251.h"
#include "StoreError.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Lets QVariant carry the type, as the round trip's data column does. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(UnitDescription)

class TestUnitInfo : public QObject
{
    Q_OBJECT

private slots:
    void readDescription_data();
    void readDescription();
    void writeDescription_data();
    void writeDescription();
    void roundTrip_data();
    void roundTrip();
    void writeIntoMissingFolder();

    void standardStrings_data();
    void standardStrings();
};

void TestUnitInfo::readDescription_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("lines");
    // A short file is no error: the values it does not reach stay empty.
    QTest::newRow("two lines") << AnsiFile({"4", "1"}) << QStringList{"4", "1", "", ""} << QStringList();
    QTest::newRow("full") << AnsiFile({"12", "2", "3", "150", "Тяжёлый танк.", "", "Ездит медленно."})
                          << QStringList{"12", "2", "3", "150"}
                          << QStringList{"Тяжёлый танк.", "", "Ездит медленно."};
    // A last line without CR LF still counts, while the closing CR LF of the rows above adds no
    // extra empty line.
    QTest::newRow("no final line end") << QByteArray("1\r\n2\r\n3\r\n4\r\nlast")
                                       << QStringList{"1", "2", "3", "4"} << QStringList{"last"};
    QTest::newRow("empty file") << QByteArray() << QStringList{"", "", "", ""} << QStringList();
    // A UTF-8 mark is not skipped here: its three bytes decode as three Windows-1251 characters in
    // front of the 5. The literal is split because "\xBF5" would be read as one hex escape.
    QTest::newRow("mark is text") << QByteArray("\xEF\xBB\xBF" "5\r\n")
                                  << QStringList{DecodeCp1251(QByteArray("\xEF\xBB\xBF" "5")), "", "", ""}
                                  << QStringList();
}

void TestUnitInfo::readDescription()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, values);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    WriteRaw(UnitInfoRusPath(dir.path()), bytes);
    const UnitDescription d = ReadUnitDescription(UnitInfoRusPath(dir.path()));
    // The extra parentheses keep the preprocessor from taking the commas inside the braces for
    // macro arguments.
    QCOMPARE((QStringList{d.strength, d.movement, d.cargo, d.cost}), values);
    QCOMPARE(d.lines, lines);
}

void TestUnitInfo::writeDescription_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("values only") << QStringList{"12", "2", "3", "150"} << QStringList()
                                 << QByteArray("12\r\n2\r\n3\r\n150\r\n");
    // Empty values still take a line each; without those line ends the lines after them would move
    // into the wrong positions.
    QTest::newRow("empty values") << QStringList{"", "", "", ""} << QStringList() << QByteArray("\r\n\r\n\r\n\r\n");
    // D2 E0 ED EA is "Танк" in Windows-1251, and the empty description line becomes a bare CR LF.
    QTest::newRow("with description") << QStringList{"1", "2", "3", "4"} << QStringList{"Танк", ""}
                                      << QByteArray("1\r\n2\r\n3\r\n4\r\n\xD2\xE0\xED\xEA\r\n\r\n");
}

void TestUnitInfo::writeDescription()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = UnitInfoEngPath(dir.path());
    // At 33 bytes the old content is longer than any row's result (20 at most), so a tail left by
    // a write that did not truncate would show.
    WriteRaw(path, "an older and longer description\r\n");
    WriteUnitDescription(path, UnitDescription{values.at(0), values.at(1), values.at(2), values.at(3), lines});
    QCOMPARE(ReadRaw(path), bytes);
}

void TestUnitInfo::roundTrip_data()
{
    QTest::addColumn<UnitDescription>("written");
    // The empty cargo between filled values must come back in its own position.
    QTest::newRow("values and lines") << UnitDescription{"10", "1", "", "95", {"Лёгкий разведчик «Ёж».", "", "Second line №2"}};
    // Unlike info.ini, a description is read by position: nothing in it is a comment.
    QTest::newRow("lines that look like comments")
        << UnitDescription{"//", "\\\\1", "", "// 5", {"// not a comment", "\\\\ nor this", "", ""}};
}

void TestUnitInfo::roundTrip()
{
    QFETCH(UnitDescription, written);
    QTemporaryDir dir;
    WriteUnitDescription(UnitInfoRusPath(dir.path()), written);
    const UnitDescription read = ReadUnitDescription(UnitInfoRusPath(dir.path()));
    QCOMPARE((QStringList{read.strength, read.movement, read.cargo, read.cost}),
             (QStringList{written.strength, written.movement, written.cargo, written.cost}));
    // The second row ends in two empty lines, so a reader that trimmed them would fail here.
    QCOMPARE(read.lines, written.lines);
}

void TestUnitInfo::writeIntoMissingFolder()
{
    // An element added during this visit of the element page has no folder yet.
    QTemporaryDir dir;
    // filePath only builds the name; the folder is not created.
    const QString folder = dir.filePath("ID_7");
    QVERIFY_THROWS_EXCEPTION(StoreError, WriteUnitDescription(UnitInfoRusPath(folder), UnitDescription{}));
    QVERIFY(!QFileInfo::exists(folder));
}

void TestUnitInfo::standardStrings_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("russian");
    QTest::addColumn<QStringList>("english");
    // The first entry, with its empty English partner, is there even without a file.
    QTest::newRow("missing") << false << QByteArray() << QStringList{"Не добавлять"} << QStringList{""};
    QTest::newRow("empty") << true << QByteArray() << QStringList{"Не добавлять"} << QStringList{""};
    QTest::newRow("two pairs") << true << AnsiFile({"Танк", "Tank", "Пехота", "Infantry"})
                               << QStringList{"Не добавлять", "Танк", "Пехота"}
                               << QStringList{"", "Tank", "Infantry"};
    // A Russian line without a partner gets an empty English string, which keeps both lists the
    // same length.
    QTest::newRow("three lines") << true << AnsiFile({"Танк", "Tank", "Пехота"})
                                 << QStringList{"Не добавлять", "Танк", "Пехота"} << QStringList{"", "Tank", ""};
    // Unlike in a description, the mark here selects the encoding and is dropped from the text.
    QTest::newRow("utf-8 mark") << true << QByteArray("\xEF\xBB\xBF") + QStringLiteral("Ёж\r\nHedgehog").toUtf8()
                                << QStringList{"Не добавлять", "Ёж"} << QStringList{"", "Hedgehog"};
    // The length is given because the bytes contain zeros, at which a plain literal would end.
    // They are the mark FF FE, then 01 04 (U+0401, low byte first), CR, LF and H, two bytes each:
    // 10.
    QTest::newRow("utf-16 mark") << true << QByteArray("\xFF\xFE\x01\x04\r\0\n\0H\0", 10)
                                 << QStringList{"Не добавлять", "Ё"} << QStringList{"", "H"};
}

void TestUnitInfo::standardStrings()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, russian);
    QFETCH(QStringList, english);
    QTemporaryDir dir;
    if (present)
        WriteRaw(StandardStringsPath(dir.path()), bytes);
    const StandardStrings strings = ReadStandardStrings(dir.path());
    QCOMPARE(strings.russian, russian);
    QCOMPARE(strings.english, english);
}

QTEST_GUILESS_MAIN(TestUnitInfo)
#include "tst_unitinfo.moc"
