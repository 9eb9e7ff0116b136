/*
 * Runs CheckElementScript over small scripts written to real files: an accepted script gives an
 * empty string, a refused one the offending line upper-cased, and a missing file a thrown
 * StoreError. The table-driven check() turns a row's lines into bytes, makes the row's folders
 * beside the script and compares the answer. The tests for line ends, huge lines and random data
 * pass raw bytes to the same helper, so they choose the line breaks themselves. A running number
 * gives each script written that way a folder of its own, so no row sees what another left behind.
 */
#include "Cp1251.h"
#include "ScriptCheck.h"
#include "StoreError.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A small valid family: check box 1 with its value editor (folder ID_2), a check box 2 with its
// value editor (folder ID_4), a radio button, a label.
const QStringList kValid = {
    "{CHECKBOX_1}", "1", "Tanks", "Танки",
    "{VALUE_EDITOR_1}", "2", "Count", "Число", "0", "10", "5",
    "{CHECKBOX_2}", "3", "Heavy", "Тяжёлые",
    "{VALUE_EDITOR_2}", "4", "Armour", "Броня", "-5", "+5", "0",
    "{RADIO_BUTTON}", "5", "Light", "Лёгкие",
    "{LABEL}", "6", "Note", "Заметка",
    "{END_SCRIPT}",
};
// Folders for the two value editors of kValid, whose IDs are 2 and 4. The elements with IDs 1, 3,
// 5 and 6 pass the check without a folder.
const QStringList kValidFolders = {"ID_2", "ID_4"};

// A string literal's bytes, NUL bytes included.
template <std::size_t N>
QByteArray bytesOf(const char (&text)[N])
{
    // N counts the literal's closing NUL, so N - 1 drops just that one. Passing the length keeps a
    // NUL in the middle, where a constructor given only a pointer would stop.
    return QByteArray(text, qsizetype(N - 1));
}

// Every file and folder below a folder, as relative paths.
QStringList treeOf(const QString &folder)
{
    // Hidden and System are needed for a complete picture: without them an entry with a leading
    // dot, for instance, could appear unnoticed between two snapshots.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, so the list is sorted to make two snapshots of the same tree
    // compare equal.
    entries.sort();
    return entries;
}

} // namespace

// Qt Test runs the private slots as tests and feeds each test the rows of the slot that has its
// name plus "_data". checkBytes() stands outside the slots section, so it is a helper and not a
// test.
class TestScriptCheck : public QObject
{
    Q_OBJECT

    // Writes the bytes as "Tirno.ini" into a new folder of the temporary folder and checks it.
    QString checkBytes(const QByteArray &bytes, const QStringList &folders = {})
    {
        // The number is raised before use, so the first call gets folder "1", the second "2". A
        // reused folder could still hold an ID_ folder from an earlier row and let a script pass
        // that should be refused.
        const QString folder = m_dir.filePath(QString::number(++m_serial));
        for (const QString &name : folders)
            QDir().mkpath(folder + '/' + name);
        // The folders exist before the check runs, since it looks for them beside the script. With
        // an empty list nothing here makes the script's own folder, so WriteRaw has to.
        WriteRaw(folder + "/Tirno.ini", bytes);
        return CheckElementScript(folder + "/Tirno.ini");
    }

    // Lives as long as the test object and removes its contents when destroyed, so the tests do
    // not clean up after themselves.
    QTemporaryDir m_dir;
    int m_serial = 0;

private slots:
    // Qt Test calls this before the other slots; if it fails, they are not run, so they may use
    // m_dir without testing it again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void check_data()
    {
        // The column names and types must match the QFETCH lines of check(), and each row must
        // give its values in this order: lines, folders, expected.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");

        // Accepted scripts.
        QTest::newRow("every kind") << kValid << kValidFolders << "";
        // No lines at all is accepted, while a lone "{END_SCRIPT}" further down is refused: the
        // closing marker needs an element before it.
        QTest::newRow("empty file") << QStringList{} << QStringList{} << "";
        // Both comment forms count, two slashes and two backslashes; the four backslashes in the
        // source are two in the file.
        QTest::newRow("comments only") << QStringList{"// a", "\\\\ b"} << QStringList{} << "";
        // Without the comments this is a check box 1 with a, b and its value editor with c, d, 0,
        // 1, 1. The bare "//" is a comment too, so "b" is still taken as the second caption.
        QTest::newRow("comments anywhere") << QStringList{
            "// head", "{CHECKBOX_1}", "// id", "1", "\\\\ eng", "a", "//", "b",
            "{VALUE_EDITOR_1}", "2", "// x", "c", "d", "// min", "0", "// max", "1", "// def", "1", "// tail",
            "{END_SCRIPT}",
        } << QStringList{"ID_2"} << "";
        // The marker inside the comment must not be seen: a check box 2 in first place would be
        // refused.
        QTest::newRow("commented marker first") << QStringList{
            "//{CHECKBOX_2}", "{LABEL}", "1", "a", "b", "{END_SCRIPT}"} << QStringList{} << "";
        QTest::newRow("lower-case markers") << QStringList{
            "{label}", "1", "a", "b", "{Checkbox_1}", "2", "c", "d", "{value_editor_1}", "3", "e", "f", "0",
            "9", "1", "{radio_button}", "4", "g", "h", "{end_script}",
        } << QStringList{"ID_3"} << "";
        QTest::newRow("no END_SCRIPT") << QStringList{"{LABEL}", "1", "a", "b"} << QStringList{} << "";
        // The sixth value line, the default, is present, so the block is whole; the comment and
        // the blank line after it do not make it look cut short.
        QTest::newRow("no END_SCRIPT, value editor whole") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "0", "1", "1", "// tail", ""}
            << QStringList{"ID_2"} << "";
        // IDs are compared as text and not as numbers, so 7 and 07 are two different IDs.
        QTest::newRow("IDs 7 and 07") << QStringList{
            "{LABEL}", "7", "a", "b", "{LABEL}", "07", "c", "d", "{END_SCRIPT}"} << QStringList{} << "";
        // The check box 2 after the end would fail three ways if it were read: a wrong place after
        // a label, a repeated ID 1 and a missing caption.
        QTest::newRow("lines after END_SCRIPT never read") << QStringList{
            "{LABEL}", "1", "a", "b", "{END_SCRIPT}", "{CHECKBOX_2}", "1", "x"} << QStringList{} << "";
        // A label needs an ID and two captions; the further lines "c" and "d" are tolerated.
        QTest::newRow("extra value lines") << QStringList{
            "{LABEL}", "1", "a", "b", "c", "d", "{END_SCRIPT}"} << QStringList{} << "";
        QTest::newRow("folder name in other case") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "0", "1", "1"}
            << QStringList{"id_2"} << "";

        // A script cut short: the file ends inside a block, before its last value line, and has no
        // "{END_SCRIPT}". The block's ID is the offending line, its marker when the ID is missing.
        QTest::newRow("cut after an ID")
            << QStringList{"{LABEL}", "1", "a", "b", "{CHECKBOX_1}", "2"} << QStringList{} << "2";
        // After the ID "x7" only "Eng" counts, as the comment and the blank line are skipped. One
        // caption is missing at the end of the file, so the ID is named, in upper case.
        QTest::newRow("cut after a caption")
            << QStringList{"{LABEL}", "1", "a", "b", "{checkbox_1}", "x7", "Eng", "// rus", ""} << QStringList{} << "X7";
        // "// ID" is a comment and no ID, which leaves nothing but the marker to name.
        QTest::newRow("cut after a marker")
            << QStringList{"{LABEL}", "1", "a", "b", "{checkbox_1}", "// ID"} << QStringList{} << "{CHECKBOX_1}";
        QTest::newRow("cut in the first block") << QStringList{"{LABEL}"} << QStringList{} << "{LABEL}";
        // A value editor needs six value lines: ID, two captions, minimum, maximum and default.
        // Here the file ends after the fifth, so the answer is its ID 2 although the folder
        // exists.
        QTest::newRow("cut before a value editor's default") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "0", "1"}
            << QStringList{"ID_2"} << "2";

        // Order of kinds.
        QTest::newRow("check box 2 first") << QStringList{"{CHECKBOX_2}", "1", "a", "b"} << QStringList{}
                                           << "{CHECKBOX_2}";
        QTest::newRow("radio button first") << QStringList{"{radio_button}", "1", "a", "b"}
                                            << QStringList{} << "{RADIO_BUTTON}";
        // The folder ID_1 is there so that the position of the block is the only thing left to
        // refuse.
        QTest::newRow("value editor first") << QStringList{"{VALUE_EDITOR_1}", "1", "a", "b", "0", "1", "1"}
                                            << QStringList{"ID_1"} << "{VALUE_EDITOR_1}";
        QTest::newRow("END_SCRIPT alone") << QStringList{"{END_SCRIPT}"} << QStringList{} << "{END_SCRIPT}";
        QTest::newRow("value line first") << QStringList{"hello", "{LABEL}", "1", "a", "b"} << QStringList{}
                                          << "HELLO";
        // Markers must match the whole line. With a blank at its end this is a plain value line,
        // and the blank comes back in the answer because nothing is trimmed.
        QTest::newRow("marker with a blank first") << QStringList{"{LABEL} ", "1", "a", "b"}
                                                   << QStringList{} << "{LABEL} ";
        // Value editor 1 has to follow a check box 1. The check box 2 in between makes it out of
        // place even though a check box 1 came earlier.
        QTest::newRow("value editor 1 after check box 2") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{CHECKBOX_2}", "2", "c", "d", "{VALUE_EDITOR_1}", "3", "e", "f",
            "0", "1", "1"} << QStringList{"ID_3"} << "{VALUE_EDITOR_1}";
        QTest::newRow("value editor 2 after check box 1") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_2}", "2", "c", "d", "0", "1", "1"}
            << QStringList{"ID_2"} << "{VALUE_EDITOR_2}";
        // A value editor takes no further value editor after it; both folders exist, so only the
        // order can be the reason.
        QTest::newRow("value editor 2 after value editor 1") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "0", "1", "1",
            "{VALUE_EDITOR_2}", "3", "e", "f", "0", "1", "1"} << QStringList{"ID_2", "ID_3"}
            << "{VALUE_EDITOR_2}";
        QTest::newRow("value editor 1 after label") << QStringList{
            "{LABEL}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "0", "1", "1"}
            << QStringList{"ID_2"} << "{VALUE_EDITOR_1}";
        // A label ends the family of the check box before it, so the check box 2 that follows has
        // no level-1 parent to belong to.
        QTest::newRow("check box 2 after label") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{LABEL}", "2", "c", "d", "{CHECKBOX_2}", "3", "e", "f"}
            << QStringList{} << "{CHECKBOX_2}";
        QTest::newRow("radio button after label") << QStringList{
            "{LABEL}", "1", "a", "b", "{RADIO_BUTTON}", "2", "c", "d"} << QStringList{} << "{RADIO_BUTTON}";

        // Length of elements.
        QTest::newRow("check box with only its ID") << QStringList{
            "{CHECKBOX_1}", "1", "{LABEL}", "2", "a", "b"} << QStringList{} << "{LABEL}";
        // The closing marker counts for the element it closes: ID and one caption pass the check.
        QTest::newRow("label with ID and one caption") << QStringList{
            "{LABEL}", "1", "a", "{END_SCRIPT}"} << QStringList{} << "";
        // Blank lines do not fill up a block. The ID and the closing marker make two counted
        // lines, one fewer than in the row above, and the marker is reported.
        QTest::newRow("short block padded with blank lines") << QStringList{
            "{LABEL}", "1", "", "", "{END_SCRIPT}"} << QStringList{} << "{END_SCRIPT}";
        // The closing marker does not help a value editor: it stands where the default is
        // expected, and it is the line reported.
        QTest::newRow("value editor with five lines") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "0", "1", "{END_SCRIPT}"}
            << QStringList{"ID_2"} << "{END_SCRIPT}";
        // The next marker arrives where the minimum should be, so that marker is named and not the
        // value editor whose numbers are missing.
        QTest::newRow("value editor with three lines") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "{CHECKBOX_1}", "3", "e", "f"}
            << QStringList{"ID_2"} << "{CHECKBOX_1}";

        // Numbers of value editors.
        QTest::newRow("minimum 1x") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "1x", "5", "3"}
            << QStringList{"ID_2"} << "1X";
        QTest::newRow("maximum 1x") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "1", "1x", "3"}
            << QStringList{"ID_2"} << "1X";
        // The blank in front is not trimmed away, so " 3" is no number and is returned unchanged.
        QTest::newRow("default with a blank") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "1", "5", " 3"}
            << QStringList{"ID_2"} << " 3";
        // Digits alone are not enough: 99999999999 does not fit in 32 bits and is refused although
        // each character is a digit.
        QTest::newRow("number out of range") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "1", "99999999999", "3"}
            << QStringList{"ID_2"} << "99999999999";
        // The expected text shows that upper-casing covers Cyrillic letters as well as ASCII ones.
        QTest::newRow("number with Cyrillic letter") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "1", "5", "3д"}
            << QStringList{"ID_2"} << "3Д";

        // IDs.
        QTest::newRow("ID 7 twice") << QStringList{
            "{LABEL}", "7", "a", "b", "{LABEL}", "7", "c", "d", "{END_SCRIPT}"} << QStringList{} << "7";
        // IDs are compared upper-cased, so "ab" and "AB" clash, whereas 7 and 07 above do not.
        QTest::newRow("IDs differing in case") << QStringList{
            "{LABEL}", "ab", "a", "b", "{LABEL}", "AB", "c", "d"} << QStringList{} << "AB";
        QTest::newRow("Cyrillic IDs differing in case") << QStringList{
            "{LABEL}", "ид", "a", "b", "{LABEL}", "Ид", "c", "d"} << QStringList{} << "ИД";
        // The folder name must match the whole ID: ID_1 does not serve the value editor 12.
        QTest::newRow("value editor without folder") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "12", "c", "d", "0", "1", "1"}
            << QStringList{"ID_1"} << "12";
        // The first value editor finds its folder and passes; the second, with ID 4, does not. So
        // the rule holds for both kinds of value editor.
        QTest::newRow("value editor 2 without folder") << kValid << QStringList{"ID_2"} << "4";
        // Dots, slashes, backslashes and colons are tried on labels and a check box, which pass
        // without a folder elsewhere in this table. The refusal therefore comes from the ID's own
        // text and not from a folder that is missing.
        QTest::newRow("ID dot dot") << QStringList{"{LABEL}", "..", "a", "b"} << QStringList{} << "..";
        QTest::newRow("ID dot") << QStringList{"{LABEL}", ".", "a", "b"} << QStringList{} << ".";
        QTest::newRow("ID with slash") << QStringList{"{LABEL}", "a/b", "a", "b"} << QStringList{} << "A/B";
        QTest::newRow("ID with backslash") << QStringList{"{CHECKBOX_1}", "..\\..\\x", "a", "b"}
                                           << QStringList{} << "..\\..\\X";
        QTest::newRow("ID with colon") << QStringList{"{LABEL}", "c:", "a", "b"} << QStringList{} << "C:";

        // Blank lines are never value lines.
        QTest::newRow("blank first line, then a bad marker") << QStringList{
            "", "{CHECKBOX_2}", "1", "a", "b"} << QStringList{} << "{CHECKBOX_2}";
        QTest::newRow("blank first lines, then a good script") << QStringList{
            "", "", "{LABEL}", "1", "a", "b", "{END_SCRIPT}"} << QStringList{} << "";
        // The blank line is not taken as the maximum; it is skipped and "x" is read in its place,
        // so "X" is the answer and not an empty line.
        QTest::newRow("blank where a number is expected, then a bad number") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "0", "", "x", "3"}
            << QStringList{"ID_2"} << "X";
        QTest::newRow("blank lines between the numbers") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "", "0", "", "5", "", "3", "",
            "{END_SCRIPT}"} << QStringList{"ID_2"} << "";
        QTest::newRow("blank after a value editor's ID") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "", "c", "d", "0", "1", "1", "{END_SCRIPT}"}
            << QStringList{"ID_2"} << "";
        // If a blank line were taken for an ID or shifted the count, the third label's 1 might not
        // be compared with the first label's.
        QTest::newRow("blanks after IDs do not hide a repeated ID") << QStringList{
            "{LABEL}", "1", "", "a", "b", "{LABEL}", "2", "", "c", "d", "{LABEL}", "1", "e", "f"}
            << QStringList{} << "1";
    }

    void check()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        // An accepted script is expected as "", which QString compares equal to a null string, so
        // either form of an empty answer passes.
        QCOMPARE(checkBytes(AnsiFile(lines), folders), expected);
    }

    void folderMustBeAFolder()
    {
        // The same script is checked twice, first with a plain file named ID_2 and then with a
        // folder of that name. The second, accepted result proves that the file was the only
        // reason for the first refusal.
        const QString folder = m_dir.filePath("file-not-folder");
        WriteRaw(folder + "/ID_2", "not a folder");
        WriteRaw(folder + "/Tirno.ini", AnsiFile({"{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2",
                                                  "c", "d", "0", "1", "1", "{END_SCRIPT}"}));
        QCOMPARE(CheckElementScript(folder + "/Tirno.ini"), QStringLiteral("2"));
        // The file has to go first, because mkdir cannot make a folder under a name already taken.
        QDir(folder).remove("ID_2");
        QDir(folder).mkdir("ID_2");
        QCOMPARE(CheckElementScript(folder + "/Tirno.ini"), QString());
    }

    // IDs that climb out of the component are refused before any path is made from them, even
    // where the folder they would reach exists.
    void hostileIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("backslashes") << "..\\..\\x";
        QTest::newRow("slashes") << "../x";
        QTest::newRow("leading slash") << "/../x";
    }

    void hostileIds()
    {
        QFETCH(QString, id);
        QTemporaryDir outer;
        QVERIFY(outer.isValid());
        // Lies two levels below the temporary folder, so a path that climbs out still lands inside
        // it. For example, "ID_" joined with "/../x" is component/ID_/../x, which ends at
        // component/x.
        const QString component = outer.path() + "/store/component";
        // Whatever an unsafe join could reach exists, so only a refusal on the ID itself refuses.
        QStringList reachable = {"x", "store/x", "store/component/x", "store/component/ID_"};
#ifndef Q_OS_WIN // Windows has no folder names that end in a dot or hold a backslash
        // Elsewhere a backslash is an ordinary character, so "ID_..\\..\\x" is a single folder
        // name, and "ID_.." is a folder and no step upwards.
        reachable << "store/component/ID_.." << "store/component/ID_../x" << "store/component/ID_..\\..\\x";
#endif
        for (const QString &name : reachable)
            QVERIFY(QDir().mkpath(outer.path() + '/' + name));
        WriteRaw(component + "/Tirno.ini", AnsiFile({"{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", id,
                                                     "c", "d", "0", "1", "1", "{END_SCRIPT}"}));
        // Taken after the script is written, so the script is in both snapshots and the comparison
        // shows only what the check itself did.
        const QStringList before = treeOf(outer.path());
        QCOMPARE(CheckElementScript(component + "/Tirno.ini"), id.toUpper());
        QCOMPARE(treeOf(outer.path()), before);
    }

    void missingFileThrows()
    {
        // A missing script is reported by an exception, so it cannot be mistaken for an empty
        // answer, which means accepted, or for an offending line.
        QVERIFY_THROWS_EXCEPTION(StoreError, CheckElementScript(m_dir.filePath("absent/Tirno.ini")));
    }

    void fileNameInOtherCase()
    {
        const QString folder = m_dir.filePath("case");
        // The content is a script that gets refused, so the expected answer can only come from
        // reading this file, although its name is asked for in another letter case.
        WriteRaw(folder + "/TIRNO.INI", AnsiFile({"{CHECKBOX_2}"}));
        QCOMPARE(CheckElementScript(folder + "/Tirno.ini"), QStringLiteral("{CHECKBOX_2}"));
    }

    void lineEnds_data()
    {
        // These rows give the file's bytes directly, because line breaks, the byte-order mark and
        // NUL bytes are what they test.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no final line break") << QByteArray("{LABEL}\r\n1\r\na\r\nb\r\n{END_SCRIPT}") << "";
        // The last line counts even without a line break after it: the marker is seen closing a
        // label that has only its ID.
        QTest::newRow("no final line break, short") << QByteArray("{LABEL}\r\n1\r\n{END_SCRIPT}")
                                                    << "{END_SCRIPT}";
        QTest::newRow("LF only") << QByteArray("{LABEL}\n1\na\nb\n{END_SCRIPT}\n") << "";
        QTest::newRow("CR only") << QByteArray("{LABEL}\r1\ra\rb\r{END_SCRIPT}\r") << "";
        // The three bytes of the UTF-8 mark are read as three characters of the code page, so the
        // line is no longer a marker. It is refused as a value line in first place.
        QTest::newRow("byte-order mark is text") << QByteArray("\xEF\xBB\xBF{LABEL}\r\n1\r\na\r\nb\r\n")
                                                 << QString::fromUtf8("п»ї{LABEL}").toUpper();
        // An octal escape takes up to three digits, so "\0002" is a NUL followed by the digit 2.
        // Written as "\02" it would be a single byte of value 2.
        QTest::newRow("NUL in an ID") << bytesOf("{LABEL}\r\n1\0002\r\na\r\nb\r\n")
                                      << QString(QStringLiteral("1") + QChar(0) + QStringLiteral("2"));
        QTest::newRow("NUL in a caption") << bytesOf("{LABEL}\r\n1\r\na\0b\r\nb\r\n") << "";
    }

    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(checkBytes(bytes), expected);
    }

    void hugeLine()
    {
        // 50 * 1024 * 1024 is 52,428,800 bytes in one line without a break. The code page has one
        // byte per character, so the answer must have exactly as many characters.
        const QByteArray huge(50 * 1024 * 1024, 'a');
        // As the first line: refused, the whole line upper-cased.
        const QString first = checkBytes(huge);
        QCOMPARE(first.size(), huge.size());
        QVERIFY(first.startsWith(QLatin1String("AAAA")) && first.endsWith(QLatin1String("AAAA")));
        // As a caption of a valid script: accepted.
        QCOMPARE(checkBytes("{LABEL}\r\n1\r\n" + huge + "\r\nb\r\n{END_SCRIPT}\r\n"), QString());
    }

    void randomBytes()
    {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator random(20240607);
        for (int round = 0; round < 20; ++round) {
            // Left uninitialized because the loop below sets each of the 65,536 bytes.
            QByteArray bytes(64 * 1024, Qt::Uninitialized);
            for (char &b : bytes)
                b = char(random.bounded(256));
            // Odd rounds, ten of the twenty, start with a check box and its ID. Without them the
            // check would nearly always stop at the first line, which random bytes hardly ever
            // make a marker.
            if (round % 2) // give the check something to walk into
                bytes.prepend("{CHECKBOX_1}\r\n1\r\n");
            checkBytes(bytes); // any result, no crash
        }
    }

    // The check classifies lines on their bytes; that holds only while no character of the code
    // page upper-cases to an ASCII one.
    void upperCaseOfHighBytesIsNeverAscii()
    {
        // The counter is an int because a char could not hold 0x100, the value that ends the loop.
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = char(b);
            const QString upper = DecodeCp1251(&byte, 1).toUpper();
            // Upper-casing can turn one character into several, as ß into SS, so each resulting
            // character is tested and not just the first.
            for (const QChar c : upper)
                QVERIFY2(c.unicode() >= 0x80, qPrintable(QString::number(b, 16)));
        }
    }
};

// Supplies main() with a QCoreApplication, so the test needs no display. The .moc file included
// after it is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestScriptCheck)
#include "tst_scriptcheck.moc"
