/*
 * Checks how component settings are written to info.ini and read back, and how a required program
 * version stored in the component folder is judged. Qt Test runs the slots of TestInfoIni and
 * feeds each data-driven one the rows of its _data slot. The sample settings, their expected bytes
 * and values() are the shared base: tests save or alter the sample, read the file and compare
 * eleven strings. The reading tests rest on one rule, that a value is known only by its position
 * among the lines that are not comments. Tests that touch the disk use a fresh temporary folder,
 * so they do not depend on each other's order.
 */
#include "InfoIni.h"
#include "Paths.h"
#include "StoreError.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The host is passed to InfoIniLines() and SaveInfoIni() and turns up in the comment line above
// the url in kSampleFile, so a change here has to be made in those bytes too.
const QString kForum = QStringLiteral("forum.example.org");

// The settings as the eleven value lines, in file order, for comparing in tables.
QStringList values(const ComponentSettings &s)
{
    // The order must stay that of the file, because the expected lists further down address fields
    // by index: 3 is the section, 7 to 10 are the counts. The section is the one number here and
    // is turned into text; the counts are strings already, which lets "007" keep its zeros.
    return {s.englishName, s.russianName, s.version, QString::number(s.section), s.author, s.email, s.url,
            s.modelsForReplacement, s.modelsForNewUnits, s.unitsForReplacement, s.newUnits};
}

ComponentSettings sample()
{
    ComponentSettings s;
    s.englishName = "Heavy Tanks";
    s.russianName = "Тяжёлые танки";
    s.version = "0.1";
    s.section = 3;
    s.author = "Ivan Petrov";
    // An empty value still takes a line of its own, so the sample also covers a blank line between
    // two comments.
    s.email = "";
    s.url = "http://forum.example.org/t=1";
    // Four different counts make swapped fields or a shift by one line visible in a comparison.
    s.modelsForReplacement = "1";
    s.modelsForNewUnits = "2";
    s.unitsForReplacement = "0";
    s.newUnits = "4";
    return s;
}

// The file the generator expects for sample(), byte for byte.
const QByteArray kSampleFile(
    "//\tTitle (\xE7\xE0\xE3\xEE\xEB\xEE\xE2\xEE\xEA \xEF\xEE \xE0\xED\xE3\xEB\xE8\xE9\xF1\xEA\xE8\xE9) - \xE4\xEE\xEB\xE6\xE5\xED \xE1\xFB\xF2\xFC \xE7\xE0\xEF\xEE\xEB\xED\xE5\xED\r\n"
    "Heavy Tanks\r\n"
    "//\t\xC7\xE0\xE3\xEE\xEB\xEE\xE2\xEE\xEA - \xE4\xEE\xEB\xE6\xE5\xED \xE1\xFB\xF2\xFC \xE7\xE0\xEF\xEE\xEB\xED\xE5\xED\r\n"
    "\xD2\xFF\xE6\xB8\xEB\xFB\xE5 \xF2\xE0\xED\xEA\xE8\r\n"
    "//\t\xC2\xE5\xF0\xF1\xE8\xFF / version - \xE4\xEE\xEB\xE6\xED\xE0 \xE1\xFB\xF2\xFC \xE7\xE0\xEF\xEE\xEB\xED\xE5\xED\xE0\r\n"
    "0.1\r\n"
    "//\t\xD0\xE0\xE7\xE4\xE5\xEB / section - \xE4\xEE\xEB\xE6\xED\xE0 \xE1\xFB\xF2\xFC \xE7\xE0\xEF\xEE\xEB\xED\xE5\xED\xE0\r\n"
    "3\r\n"
    "//\t\xC0\xE2\xF2\xEE\xF0 - \xEC\xEE\xE6\xED\xEE \xED\xE5 \xE7\xE0\xEF\xEE\xEB\xED\xFF\xF2\xFC, \xED\xEE \xF1\xF2\xF0\xEE\xEA\xE0 \xE4\xEE\xEB\xE6\xED\xE0 \xE1\xFB\xF2\xFC\r\n"
    "Ivan Petrov\r\n"
    "//\tE-mail - \xEC\xEE\xE6\xED\xEE \xED\xE5 \xE7\xE0\xEF\xEE\xEB\xED\xFF\xF2\xFC, \xED\xEE \xF1\xF2\xF0\xEE\xEA\xE0 \xE4\xEE\xEB\xE6\xED\xE0 \xE1\xFB\xF2\xFC\r\n"
    "\r\n"
    "//\tURL (\xD2\xE5\xEC\xE0 \xED\xE0 \xF4\xEE\xF0\xF3\xEC\xE5 forum.example.org, \xE4\xF0\xF3\xE3\xE8\xE5 \xF1\xE0\xE9\xF2\xFB \xE7\xE0\xEF\xF0\xE5\xF9\xE5\xED\xFB) - \xEC\xEE\xE6\xED\xEE \xED\xE5 \xE7\xE0\xEF\xEE\xEB\xED\xFF\xF2\xFC, \xED\xEE \xF1\xF2\xF0\xEE\xEA\xE0 \xE4\xEE\xEB\xE6\xED\xE0 \xE1\xFB\xF2\xFC\r\n"
    "http://forum.example.org/t=1\r\n"
    "// \xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE \xEC\xEE\xE4\xE5\xEB\xE5\xE9 \xE4\xEB\xFF \xE7\xE0\xEC\xE5\xED\xFB\r\n"
    "1\r\n"
    "// \xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE \xEC\xEE\xE4\xE5\xEB\xE5\xE9 \xE4\xEB\xFF \xED\xEE\xE2\xFB\xF5 \xFE\xED\xE8\xF2\xEE\xE2\r\n"
    "2\r\n"
    "// \xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE \xFE\xED\xE8\xF2\xEE\xE2 \xE4\xEB\xFF \xE7\xE0\xEC\xE5\xED\xFB\r\n"
    "0\r\n"
    "// \xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE \xED\xEE\xE2\xFB\xF5 \xFE\xED\xE8\xF2\xEE\xE2\r\n"
    "4\r\n"
    "//\t\xCA\xEE\xED\xE5\xF6 \xF4\xE0\xE9\xEB\xE0 (\xED\xE5 \xF3\xE4\xE0\xEB\xFF\xF2\xFC)\r\n");

} // namespace

class TestInfoIni : public QObject
{
    Q_OBJECT

private slots:
    void writtenBytes();
    void saveRequiresFolder();
    void roundTrip();
    void valueFaults_data();
    void valueFaults();

    void readCountingRule_data();
    void readCountingRule();
    void readMissingFile();

    void versionRequires_data();
    void versionRequires();
    void writeVersionRequires();
};

void TestInfoIni::writtenBytes()
{
    // Eleven values with a comment above each make 22 lines, and the closing comment makes 23.
    // Value n, counted from 0, therefore sits at index 2n + 1: the section is n = 3, at index 7.
    // The row builders in readCountingRule_data() rely on these positions.
    QCOMPARE(InfoIniLines(sample(), kForum).size(), 23);
    QTemporaryDir dir;
    // The file exists beforehand, so the exact comparison also shows that saving replaces the
    // content instead of adding to it.
    WriteRaw(dir.filePath("info.ini"), "old content that is longer than nothing");
    SaveInfoIni(dir.path(), sample(), kForum);
    QCOMPARE(ReadRaw(dir.filePath("info.ini")), kSampleFile);
}

void TestInfoIni::saveRequiresFolder()
{
    QTemporaryDir dir;
    // Saving into a folder that does not exist must fail without creating it on the way; the
    // second check would catch a folder left behind.
    const QString missing = dir.filePath("no such component");
    QVERIFY_THROWS_EXCEPTION(StoreError, SaveInfoIni(missing, sample(), kForum));
    QVERIFY(!QFileInfo::exists(missing));
}

void TestInfoIni::roundTrip()
{
    QTemporaryDir dir;
    ComponentSettings s = sample();
    s.section = 0; // no section chosen is written as 0 and read back as none
    // Email and author swap roles against sample(): the email is filled now and the author is the
    // blank line.
    s.email = "ivan@example.org";
    s.author = "";
    SaveInfoIni(dir.path(), s, kForum);
    QCOMPARE(values(ReadInfoIni(dir.filePath("info.ini"))), values(s));
    QVERIFY(ReadInfoIni(dir.filePath("info.ini")) == s);

    // A character the code page cannot hold does not survive.
    s.englishName = "Tanks \u2603";
    // Saving does not throw here. The character is written as a question mark, and the loss shows
    // only when the file is read again.
    SaveInfoIni(dir.path(), s, kForum);
    QCOMPARE(ReadInfoIni(dir.filePath("info.ini")).englishName, QString("Tanks ?"));
}

// The rule names exactly the values that would not come back: every other value, written into
// each text field of the settings, is read back as it was; a faulty one moves what follows.
void TestInfoIni::valueFaults_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("fault");  // -1: none
    // The enum is held as int so that an empty optional and the two faults fit in one column.
    const int none = -1, comment = int(InfoValueFault::CommentLine), lineBreak = int(InfoValueFault::LineBreak);
    QTest::newRow("plain") << "Heavy Tanks" << none;
    QTest::newRow("Cyrillic") << "Тяжёлые танки" << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("one slash") << "/Test" << none;
    QTest::newRow("slashes later") << "Tanks // 2" << none;
    // Only a pair at the very start makes a comment, so one leading blank keeps the line a value.
    QTest::newRow("blank before the slashes") << " //Test" << none;
    QTest::newRow("one backslash") << "\\Test" << none;
    QTest::newRow("slashes first") << "//Test" << comment;
    QTest::newRow("only slashes") << "//" << comment;
    QTest::newRow("two backslashes first") << "\\\\server" << comment;
    QTest::newRow("line feed") << "two\nlines" << lineBreak;
    QTest::newRow("carriage return") << "two\rlines" << lineBreak;
    // Both faults apply to this value, and the line break is the one reported.
    QTest::newRow("line break after slashes") << "//a\nb" << lineBreak;
}

void TestInfoIni::valueFaults()
{
    QFETCH(QString, value);
    QFETCH(int, fault);
    const std::optional<InfoValueFault> found = InfoValueFaultOf(value);
    QCOMPARE(found ? int(*found) : -1, fault);
    if (found)
        QVERIFY(!DescribeInfoValueFault(*found).isEmpty());

    QTemporaryDir dir;
    // Pointers to members let one loop put the value into each text field in turn, on a fresh
    // sample every time, so damage from one field cannot hide another's. The section and the
    // counts follow number rules of their own, which readCountingRule() covers.
    for (QString ComponentSettings::*field : {&ComponentSettings::englishName, &ComponentSettings::russianName,
                                              &ComponentSettings::version, &ComponentSettings::author,
                                              &ComponentSettings::email, &ComponentSettings::url}) {
        ComponentSettings s = sample();
        s.*field = value;
        SaveInfoIni(dir.path(), s, kForum);
        const ComponentSettings read = ReadInfoIni(dir.filePath("info.ini"));
        // A faulty value must change what is read, otherwise the rule would refuse something
        // harmless. With "//Test" as the English name the line is skipped and the Russian name
        // moves up into its place; with a line feed one value takes two lines and pushes the later
        // ones down.
        if (found)
            QVERIFY(values(read) != values(s));
        else
            QCOMPARE(values(read), values(s));
    }
}

void TestInfoIni::readCountingRule_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    const QStringList standard = InfoIniLines(sample(), kForum);
    const QStringList sampleValues = values(sample());
    QTest::newRow("standard") << standard << sampleValues;

    QStringList extraComments = standard;
    // Comments of both kinds go before, between and after the entries, and none may move a value.
    // Each position refers to the list as already grown by the inserts before it.
    extraComments.insert(0, "// my notes");
    extraComments.insert(5, "\\\\ another note");
    extraComments.insert(9, "//");
    extraComments.append("\\\\ after the end");
    QTest::newRow("extra comments") << extraComments << sampleValues;

    QStringList noComment = standard;
    // Index 2 is the comment above the Russian name. Without it two value lines stand together,
    // which changes nothing because comments are not counted.
    noComment.removeAt(2);
    QTest::newRow("missing comment line") << noComment << sampleValues;

    QStringList onlyValues;
    for (const QString &line : standard)
        if (!line.startsWith("//"))
            onlyValues << line;
    QTest::newRow("values only") << onlyValues << sampleValues;

    QStringList blank = standard;
    // The blank line is taken as the version and each later value lands one field further: "0.1"
    // in the section, where it is no whole number and gives 1, "3" in the author, the url in the
    // first count, where it gives 0. The last value, "4", is left over.
    blank.insert(4, ""); // between the Russian name and the version
    QTest::newRow("blank line shifts")
        << blank
        << QStringList{"Heavy Tanks", "Тяжёлые танки", "", "1", "3", "Ivan Petrov", "", "0", "1", "2", "0"};

    QStringList slashValue = standard;
    // Skipped as a comment, this line leaves ten values for eleven fields, so the rest move up by
    // one. "Ivan Petrov" reaches the section and gives 1, and the last count finds no line and
    // keeps its default 0.
    slashValue[1] = "//Test";
    QTest::newRow("value starting with //")
        << slashValue
        << QStringList{"Тяжёлые танки", "0.1", "3", "1", "", "http://forum.example.org/t=1", "1", "2", "0", "4", "0"};

    auto withSection = [&](const QString &section) {
        QStringList lines = standard;
        lines[7] = section;
        return lines;
    };
    auto sectionResult = [&](const QString &section) {
        QStringList v = sampleValues;
        v[3] = section;
        return v;
    };
    // There are two fallbacks: text that is not a whole number gives section 1, while a number out
    // of range, such as 9 or -2, gives 0. A trailing blank is not trimmed, so "3 " counts as text,
    // but a plus sign is accepted.
    QTest::newRow("section abc") << withSection("abc") << sectionResult("1");
    QTest::newRow("section 9") << withSection("9") << sectionResult("0");
    QTest::newRow("section 0") << withSection("0") << sectionResult("0");
    QTest::newRow("section -2") << withSection("-2") << sectionResult("0");
    QTest::newRow("section 8") << withSection("8") << sectionResult("8");
    QTest::newRow("section +4") << withSection("+4") << sectionResult("4");
    QTest::newRow("section empty") << withSection("") << sectionResult("1");
    QTest::newRow("section 3 with blank") << withSection("3 ") << sectionResult("1");

    auto withCounts = [&](const QString &a, const QString &b, const QString &c, const QString &d) {
        QStringList lines = standard;
        lines[15] = a;
        lines[17] = b;
        lines[19] = c;
        lines[21] = d;
        return lines;
    };
    auto countResult = [&](const QString &a, const QString &b, const QString &c, const QString &d) {
        QStringList v = sampleValues;
        v[7] = a;
        v[8] = b;
        v[9] = c;
        v[10] = d;
        return v;
    };
    // A count that is a whole number is kept as written, so "-5" and "007" come back unchanged,
    // while "12a" and the empty line become "0".
    QTest::newRow("counts 12a, empty, -5, 007")
        << withCounts("12a", "", "-5", "007") << countResult("0", "0", "-5", "007");
    // The text has digits only, yet it exceeds the 32-bit maximum 2147483647 and so is treated
    // like text that is no number.
    QTest::newRow("count too large for an integer")
        << withCounts("99999999999", "1", "1", "1") << countResult("0", "1", "1", "1");

    // Two lines fill the first two fields and the others keep the defaults of ComponentSettings,
    // among them version "0.1" and section 1.
    QTest::newRow("short file keeps defaults")
        << QStringList{"Name", "Имя"} << QStringList{"Name", "Имя", "0.1", "1", "", "", "", "0", "0", "0", "0"};
    QTest::newRow("empty file") << QStringList() << values(ComponentSettings());
}

void TestInfoIni::readCountingRule()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // The lines do not go through SaveInfoIni(), so the reader also meets files the writer would
    // not produce.
    WriteRaw(dir.filePath("info.ini"), AnsiFile(lines));
    QCOMPARE(values(ReadInfoIni(dir.filePath("info.ini"))), expected);
}

void TestInfoIni::readMissingFile()
{
    QTemporaryDir dir;
    // An absent file is an error, unlike an empty one, which gives the defaults.
    QVERIFY_THROWS_EXCEPTION(StoreError, ReadInfoIni(dir.filePath("info.ini")));
}

void TestInfoIni::versionRequires_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("supported");
    QTest::newRow("newer") << true << QByteArray("156\r\n") << true << 156 << false;
    // The limit is 155, the number WriteVersionRequires() writes: an equal or lower requirement is
    // supported, 156 is not.
    QTest::newRow("same") << true << QByteArray("155\r\n") << true << 155 << true;
    QTest::newRow("older") << true << QByteArray("100\r\n") << true << 100 << true;
    QTest::newRow("no line end, more lines") << true << QByteArray("157\r\nx") << true << 157 << false;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows; joined, the digits 156 would become part of the last escape.
    QTest::newRow("utf-8 mark") << true << QByteArray("\xEF\xBB\xBF" "156\r\n") << true << 156 << false;
    // No file means no requirement, so the component is supported. The version column is not
    // compared in this row.
    QTest::newRow("missing") << false << QByteArray() << true << 0 << true;
    // A file that exists but has no number in its first line is an error; a number on the second
    // line does not help.
    QTest::newRow("empty") << true << QByteArray() << false << 0 << false;
    QTest::newRow("not a number") << true << QByteArray("abc\r\n") << false << 0 << false;
    QTest::newRow("blank first line") << true << QByteArray("\r\n155\r\n") << false << 0 << false;
}

void TestInfoIni::versionRequires()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(int, version);
    QFETCH(bool, supported);
    QTemporaryDir dir;
    const QString path = VersionRequiresPath(dir.path());
    if (present)
        WriteRaw(path, bytes);

    // The exception is caught by hand because its text matters too: it has to name the file at
    // fault.
    if (!readable) {
        try {
            ComponentVersionSupported(dir.path());
            QFAIL("no error for an unreadable version");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().contains("Version_requires.ini"), qPrintable(error.text()));
        }
        return;
    }
    if (present)
        QCOMPARE(ReadVersionRequires(path), version);
    QCOMPARE(ComponentVersionSupported(dir.path()), supported);
}

void TestInfoIni::writeVersionRequires()
{
    QTemporaryDir dir;
    // On a case-sensitive file system this spelling is a different file from Version_requires.ini,
    // so a plain write would leave two. The old requirement of 200 is above the limit, so the
    // final check passes only if the new number is the one read.
    WriteRaw(dir.filePath("version_requires.INI"), "\xEF\xBB\xBF" "200\r\n");
    WriteVersionRequires(dir.path());
    // The existing file is written over (one file, never two differing in case), without its mark.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"version_requires.INI"});
    QCOMPARE(ReadRaw(ResolveCase(VersionRequiresPath(dir.path()))), QByteArray("155\r\n"));
    QVERIFY(ComponentVersionSupported(dir.path()));
}

QTEST_GUILESS_MAIN(TestInfoIni)
#include "tst_infoini.moc"
