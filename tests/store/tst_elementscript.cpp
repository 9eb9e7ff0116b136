/*
 * Checks the reading and writing of element scripts from the bottom up: marker and code
 * conversions, classifying one line, parsing one integer, then scanning whole scripts into
 * records, finding a block by ID and building a block's text. Scan results are turned into short
 * strings, so a row states its expected records as plain text. Slots whose name has a _data
 * partner run once for each row of that table. The last test joins two built blocks and scans
 * them, which ties the writer to the reader.
 */
#include "ElementScript.h"
#include "Numbers.h"

#include <QtTest>

namespace {

// One record as a short text: code, ID, captions, numbers (value editors), parent, value editor
// flag and line range, e.g. "1 7 Eng|Rus p-1+ve [0-6]".
QString describe(const ElementRecord &r)
{
    // The arg overload that takes several strings fills all places in one pass, so a caption
    // holding a percent sign and a digit is not filled in again. It accepts strings only, hence
    // QString::number around the code.
    QString text = QStringLiteral("%1 %2 %3|%4 ")
                       .arg(QString::number(ElementCode(r.Kind)), r.Id, r.CaptionEng, r.CaptionRus);
    // Other kinds print no numbers, so their expected texts say nothing about MinValue, MaxValue
    // or DefaultValue.
    if (IsValueEditor(r.Kind))
        text += QStringLiteral("%1..%2=%3 ").arg(r.MinValue).arg(r.MaxValue).arg(r.DefaultValue);
    // The number after p is the parent's position in the record list, not its ID, and -1 means no
    // parent. The line range counts from 0 and includes both ends.
    text += QStringLiteral("p%1%2 [%3-%4]")
                .arg(r.Parent)
                .arg(r.HasValueEditor ? QStringLiteral("+ve") : QString())
                .arg(r.FirstLine)
                .arg(r.LastLine);
    return text;
}

// Comparing lists of texts lets QCOMPARE show the first record that differs in readable form.
QStringList describeAll(const QList<ElementRecord> &records)
{
    QStringList texts;
    for (const ElementRecord &r : records)
        texts << describe(r);
    return texts;
}

// The order of blocks sets the parents. Tanks is record 1 and parent of Count, Heavy and Light;
// Heavy (record 3) is parent of Armour, and Light (record 5) of Speed. ID 7 is left out on purpose
// of the lookup rows, which use it as an absent ID. The line numbers at the right are the ranges
// expected by the tests below, so an inserted line shifts them all.
const QStringList kFamily = {
    "{LABEL}", "1", "Title", "Заголовок",                                  // 0-3
    "{CHECKBOX_1}", "2", "Tanks", "Танки",                                 // 4-7
    "{VALUE_EDITOR_1}", "3", "Count", "Число", "0", "10", "5",             // 8-14
    "{CHECKBOX_2}", "4", "Heavy", "Тяжёлые",                               // 15-18
    "{VALUE_EDITOR_2}", "5", "Armour", "Броня", "-5", "5", "0",            // 19-25
    "{RADIO_BUTTON}", "6", "Light", "Лёгкие",                              // 26-29
    "{VALUE_EDITOR_2}", "8", "Speed", "Скорость", "1", "3", "2",           // 30-36
    "{END_SCRIPT}",                                                        // 37
};

} // namespace

class TestElementScript : public QObject
{
    Q_OBJECT

private slots:
    void kindHelpers()
    {
        const QList<ElementKind> kinds = {ElementKind::Label,        ElementKind::CheckBox1,
                                          ElementKind::CheckBox2,    ElementKind::ValueEditor1,
                                          ElementKind::ValueEditor2, ElementKind::RadioButton};
        const QStringList markers = {"{LABEL}",          "{CHECKBOX_1}",     "{CHECKBOX_2}",
                                     "{VALUE_EDITOR_1}", "{VALUE_EDITOR_2}", "{RADIO_BUTTON}"};
        // The four lists run in parallel, so entry i of each describes the same kind. The codes do
        // not follow the order of kinds: Label is 5.
        const QList<int> codes = {5, 1, 2, 3, 4, 6};
        // Three value lines are the ID and two captions; value editors add minimum, maximum and
        // default, which makes six.
        const QList<int> valueLines = {3, 3, 3, 6, 6, 3};
        for (int i = 0; i < kinds.size(); ++i) {
            QCOMPARE(ElementMarker(kinds[i]), markers[i]);
            QCOMPARE(ElementCode(kinds[i]), codes[i]);
            QCOMPARE(ElementValueLineCount(kinds[i]), valueLines[i]);
            QCOMPARE(ElementKindFromCode(codes[i]), std::optional<ElementKind>(kinds[i]));
        }
        QCOMPARE(EndScriptMarker(), QStringLiteral("{END_SCRIPT}"));
        QCOMPARE(kEndScriptCode, -1);
        // Valid codes are 1 to 6, so 0 and 7 are the nearest values outside. The end marker has a
        // code of its own, -1, but is not an element kind.
        QVERIFY(!ElementKindFromCode(0).has_value());
        QVERIFY(!ElementKindFromCode(kEndScriptCode).has_value());
        QVERIFY(!ElementKindFromCode(7).has_value());
    }

    void classify_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("kindCode"); // for markers
        // The enum values are stored as int so that the table needs no metatype for
        // ScriptLineKind.
        const int comment = int(ScriptLineKind::Comment), marker = int(ScriptLineKind::Marker),
                  end = int(ScriptLineKind::EndScript), empty = int(ScriptLineKind::Empty),
                  value = int(ScriptLineKind::Value);
        QTest::newRow("empty") << "" << empty << 0;
        // Only a line of zero length is Empty. A single blank counts as a value and would
        // therefore fill a value place in a block.
        QTest::newRow("blank is a value") << " " << value << 0;
        QTest::newRow("slashes") << "// note" << comment << 0;
        QTest::newRow("backslashes") << "\\\\ note" << comment << 0;
        QTest::newRow("bare slashes") << "//" << comment << 0;
        // Both characters must be the same sign to start a comment; one of each leaves an ordinary
        // value.
        QTest::newRow("mixed slashes") << "/\\ note" << value << 0;
        QTest::newRow("commented marker") << "//{LABEL}" << comment << 0;
        QTest::newRow("label") << "{LABEL}" << marker << 5;
        QTest::newRow("lower label") << "{label}" << marker << 5;
        QTest::newRow("mixed check box") << "{CheckBox_1}" << marker << 1;
        QTest::newRow("check box 2") << "{checkbox_2}" << marker << 2;
        QTest::newRow("value editor 1") << "{Value_Editor_1}" << marker << 3;
        QTest::newRow("value editor 2") << "{VALUE_EDITOR_2}" << marker << 4;
        QTest::newRow("radio button") << "{radio_button}" << marker << 6;
        // This row pins upper-casing as the way markers are compared. Unicode case folding leaves
        // the dotless i as it is, so a case-insensitive compare would give a different answer
        // here.
        QTest::newRow("dotless i upper-cases to I") << QString::fromUtf8("{RADıO_BUTTON}") << marker << 6;
        QTest::newRow("end") << "{END_SCRIPT}" << end << 0;
        QTest::newRow("lower end") << "{end_script}" << end << 0;
        // Lines are not trimmed before the marker comparison, so a blank at either end turns a
        // marker into a value.
        QTest::newRow("trailing blank") << "{LABEL} " << value << 0;
        QTest::newRow("leading blank") << " {LABEL}" << value << 0;
        QTest::newRow("unknown marker") << "{CHECKBOX_3}" << value << 0;
        QTest::newRow("number") << "12" << value << 0;
    }

    void classify()
    {
        QFETCH(QString, line);
        QFETCH(int, expected);
        QFETCH(int, kindCode);
        ElementKind kind = ElementKind::Label;
        QCOMPARE(int(ClassifyScriptLine(line, &kind)), expected);
        // The kind is meaningful for marker lines only; the 0 in the other rows is a filler and no
        // element code.
        if (expected == int(ScriptLineKind::Marker))
            QCOMPARE(ElementCode(kind), kindCode);
    }

    void parseInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "42" << true << 42;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("negative") << "-5" << true << -5;
        QTest::newRow("plus") << "+5" << true << 5;
        QTest::newRow("int max") << "2147483647" << true << 2147483647;
        // The literal 2147483648 does not fit an int and the minus sign is applied after it is
        // read, so the smallest int is written as a subtraction.
        QTest::newRow("int min") << "-2147483648" << true << int(-2147483647 - 1);
        // One above the largest int must be refused and not wrap round to a negative number.
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("far too large") << "99999999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("leading blank") << " 5" << false << 0;
        QTest::newRow("trailing blank") << "5 " << false << 0;
        QTest::newRow("letters") << "1x" << false << 0;
        QTest::newRow("hex") << "$1F" << false << 0;
        // Only ASCII digits count. QChar::isDigit would accept this character, so it cannot serve
        // as the test for a digit.
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("٣") << false << 0;
    }

    void parseInteger()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const std::optional<int> parsed = ParseInteger(text);
        QCOMPARE(parsed.has_value(), valid);
        // An invalid text has no value to read, so the 0 in those rows is never compared.
        if (valid)
            QCOMPARE(*parsed, value);
    }

    void scan_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");

        // Only Tanks carries +ve, through the VALUE_EDITOR_1 after it. Heavy and Light have a
        // VALUE_EDITOR_2 below them, which does not set the flag.
        QTest::newRow("every kind with parents") << kFamily << QStringList{
            "5 1 Title|Заголовок p-1 [0-3]",
            "1 2 Tanks|Танки p-1+ve [4-7]",
            "3 3 Count|Число 0..10=5 p1 [8-14]",
            "2 4 Heavy|Тяжёлые p1 [15-18]",
            "4 5 Armour|Броня -5..5=0 p3 [19-25]",
            "6 6 Light|Лёгкие p1 [26-29]",
            "4 8 Speed|Скорость 1..3=2 p5 [30-36]",
        };
        // Here p2 is the third record, the check box with ID 3, and not the element with ID 2. A
        // new CHECKBOX_1 takes over as parent for what follows, and the radio button and the
        // CHECKBOX_2 after it are siblings.
        QTest::newRow("children follow the nearest check box 1") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{CHECKBOX_2}", "2", "c", "d",
            "{CHECKBOX_1}", "3", "e", "f", "{RADIO_BUTTON}", "4", "g", "h", "{CHECKBOX_2}", "5", "i", "j",
        } << QStringList{
            "1 1 a|b p-1 [0-3]", "2 2 c|d p0 [4-7]", "1 3 e|f p-1 [8-11]",
            "6 4 g|h p2 [12-15]", "2 5 i|j p2 [16-19]",
        };
        QTest::newRow("comments and empty lines inside a block") << QStringList{
            "{CHECKBOX_1}", "// the ID", "7", "", "\\\\ English", "Eng", "", "// Russian", "Rus", "// tail", "",
            "{END_SCRIPT}",
        } << QStringList{"1 7 Eng|Rus p-1 [0-10]"};
        QTest::newRow("lower-case markers") << QStringList{
            "{label}", "1", "a", "b", "{Checkbox_1}", "2", "c", "d", "{value_editor_1}", "3", "e", "f", "1", "2", "1",
            "{end_script}", "{LABEL}", "9", "x", "y",
        } << QStringList{"5 1 a|b p-1 [0-3]", "1 2 c|d p-1+ve [4-7]", "3 3 e|f 1..2=1 p1 [8-14]"};
        // The second line is taken as the ID, blank included. That is why the expected text has
        // two blanks before Eng: one from the ID, one from describe.
        QTest::newRow("marker with a trailing blank is a value line") << QStringList{
            "{CHECKBOX_1}", "{LABEL} ", "Eng", "Rus",
        } << QStringList{"1 {LABEL}  Eng|Rus p-1 [0-3]"};
        // Upper-casing applies to Cyrillic IDs as well as Latin ones.
        QTest::newRow("IDs upper-cased, captions unchanged") << QStringList{
            "{LABEL}", "abc", "Mixed Case & more", "Смешанный & регистр",
            "{LABEL}", QString::fromUtf8("ид"), "x", "y",
        } << QStringList{
            "5 ABC Mixed Case & more|Смешанный & регистр p-1 [0-3]",
            QString::fromUtf8("5 ИД x|y p-1 [4-7]"),
        };
        // IDs are compared as text and not as numbers, so a leading zero makes a different
        // element.
        QTest::newRow("IDs 7 and 07 are two elements") << QStringList{
            "{LABEL}", "7", "a", "b", "{LABEL}", "07", "c", "d",
        } << QStringList{"5 7 a|b p-1 [0-3]", "5 07 c|d p-1 [4-7]"};
        // The first block has two of its three values and the last has five of its six, so neither
        // becomes a record. The dropped value editor also leaves check box 3 without +ve.
        QTest::newRow("incomplete blocks give no element") << QStringList{
            "{CHECKBOX_1}", "1", "Eng", "{LABEL}", "2", "a", "b",
            "{CHECKBOX_1}", "3", "c", "d", "{VALUE_EDITOR_1}", "4", "e", "f", "0", "10", "{END_SCRIPT}",
        } << QStringList{"5 2 a|b p-1 [3-6]", "1 3 c|d p-1 [7-10]"};
        QTest::newRow("incomplete block then END_SCRIPT") << QStringList{
            "{CHECKBOX_1}", "1", "Eng", "{END_SCRIPT}",
        } << QStringList{};
        QTest::newRow("lines after END_SCRIPT are ignored") << QStringList{
            "{LABEL}", "1", "a", "b", "{END_SCRIPT}", "{LABEL}", "2", "c", "d",
        } << QStringList{"5 1 a|b p-1 [0-3]"};
        QTest::newRow("END_SCRIPT alone") << QStringList{"{END_SCRIPT}"} << QStringList{};
        QTest::newRow("no lines") << QStringList{} << QStringList{};
        QTest::newRow("lines before the first marker are ignored") << QStringList{
            "junk", "7", "{LABEL}", "1", "a", "b",
        } << QStringList{"5 1 a|b p-1 [2-5]"};
        QTest::newRow("extra value lines belong to the block") << QStringList{
            "{LABEL}", "1", "a", "b", "extra", "more", "{LABEL}", "2", "c", "d", "",
        } << QStringList{"5 1 a|b p-1 [0-5]", "5 2 c|d p-1 [6-10]"};
        // A bad number does not drop the element. The minimum and maximum become 0 while the
        // default stays 4, which shows that the scan does not force the default into the range.
        QTest::newRow("non-integer numbers read as 0") << QStringList{
            "{CHECKBOX_1}", "1", "a", "b", "{VALUE_EDITOR_1}", "2", "c", "d", "1x", " 3", "4",
        } << QStringList{"1 1 a|b p-1+ve [0-3]", "3 2 c|d 0..0=4 p0 [4-10]"};
        // The scan only upper-cases the ID, here x to X. Whether an ID may name a folder is
        // decided by ElementFolderPath, which answers such IDs with an empty path.
        QTest::newRow("unsafe ID kept as text") << QStringList{
            "{LABEL}", "..\\..\\x", "a", "b",
        } << QStringList{"5 ..\\..\\X a|b p-1 [0-3]"};
    }

    void scan()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(describeAll(ScanElementScript(lines)), expected);
    }

    // The scan fills only what the script lines hold. Step, alignment, hints and the flags for
    // requirements and children must keep their defaults.
    void scanLeavesAttributeDefaults()
    {
        const QList<ElementRecord> records = ScanElementScript(kFamily);
        // With no records the loop below would compare nothing and still pass.
        QVERIFY(!records.isEmpty());
        for (const ElementRecord &r : records) {
            QCOMPARE(r.Step, 1);
            QCOMPARE(r.LabelAlignment, LabelAlignment::Centre);
            QVERIFY(r.HintRus.isEmpty() && r.HintEng.isEmpty());
            QVERIFY(!r.RequiresTolmar && !r.RequiresGrenmoor);
            QVERIFY(!r.DependentChildren && !r.ChildrenAsDropDown);
        }
    }

    void elementFolderPath_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        // The ID goes into the folder name unchanged after the prefix ID_, so 7 and 07 get two
        // folders. An empty result means that the ID cannot name a folder.
        QTest::newRow("number") << "7" << "C:/Store/1_1_A_B/ID_7";
        QTest::newRow("leading zero") << "07" << "C:/Store/1_1_A_B/ID_07";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("dot") << "." << "";
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("backslash climb") << "..\\..\\x" << "";
        QTest::newRow("slash climb") << "../x" << "";
        QTest::newRow("absolute") << "/etc" << "";
        QTest::newRow("drive") << "C:" << "";
        // The text is joined from pieces because a conversion from a plain C string would end at
        // the NUL.
        QTest::newRow("nul") << QString(QStringLiteral("1") + QChar(0) + QStringLiteral("2")) << "";
    }

    void elementFolderPath()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(ElementFolderPath(QStringLiteral("C:/Store/1_1_A_B"), id), expected);
    }

    void findBlock_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // The columns are the position among the scanned records, then the first and last line in
        // kFamily. An ID that is not found gives -1 in all three.
        QTest::newRow("label") << "1" << 0 << 0 << 3;
        QTest::newRow("value editor") << "3" << 2 << 8 << 14;
        QTest::newRow("last block ends before END_SCRIPT") << "8" << 6 << 30 << 36;
        QTest::newRow("absent") << "7" << -1 << -1 << -1;
        QTest::newRow("01 is not 1") << "01" << -1 << -1 << -1;
        QTest::newRow("caption text is not an ID") << "Title" << -1 << -1 << -1;
    }

    void findBlock()
    {
        QFETCH(QString, id);
        QFETCH(int, index);
        QFETCH(int, first);
        QFETCH(int, last);
        // FindElementIndex works on scanned records and FindElementBlock on the raw lines, and
        // both must agree on which element an ID means.
        QCOMPARE(FindElementIndex(ScanElementScript(kFamily), id), index);
        const ScriptLineRange range = FindElementBlock(kFamily, id);
        QCOMPARE(range.first, first);
        QCOMPARE(range.last, last);
        QCOMPARE(range.isEmpty(), index < 0);
    }

    void findBlockComparesUpperCased()
    {
        const QStringList lines = {"{LABEL}", "abc", "a", "b", "// c", "{LABEL}", "x1", "c", "d"};
        const ScriptLineRange first = FindElementBlock(lines, QStringLiteral("ABC"));
        QCOMPARE(first.first, 0);
        QCOMPARE(first.last, 4);
        QCOMPARE(first.count(), 5);
        const ScriptLineRange second = FindElementBlock(lines, QStringLiteral("X1"));
        QCOMPARE(second.first, 5);
        QCOMPARE(second.last, 8);
        // The ID asked for is upper-cased too: the scan stored abc as ABC, and aBc must still find
        // it.
        QCOMPARE(FindElementIndex(ScanElementScript(lines), QStringLiteral("aBc")), 0);
    }

    void findBlockIgnoresIncompleteBlocks()
    {
        const QStringList lines = {"{LABEL}", "5", "a", "{LABEL}", "5", "b", "c", "{END_SCRIPT}"};
        const ScriptLineRange range = FindElementBlock(lines, QStringLiteral("5"));
        QCOMPARE(range.first, 3);
        QCOMPARE(range.last, 6);
    }

    void makeLabelBlock()
    {
        const QString block = MakeElementBlock(ElementKind::Label, QStringLiteral("12"),
                                               QStringLiteral("Tanks & guns"),
                                               QString::fromUtf8("Танки"));
        // Each value has a comment line above it. There is no line break after the last value, so
        // the caller adds one when joining blocks.
        const QString expected = QString::fromUtf8(
            "{LABEL}\r\n"
            "// ID (обязательно, уникальный в пределах файла)\r\n"
            "12\r\n"
            "//\ttext (обязательно)\r\n"
            "Tanks & guns\r\n"
            "//\tнадпись (обязательно)\r\n"
            "Танки");
        QCOMPARE(block, expected);
    }

    void makeValueEditorBlock()
    {
        // The three numbers are passed as text, in the order minimum, maximum, default.
        const QString block = MakeElementBlock(ElementKind::ValueEditor2, QStringLiteral("3"),
                                               QStringLiteral("Count"), QString::fromUtf8("Число"),
                                               QStringLiteral("0"), QStringLiteral("10"),
                                               QStringLiteral("5"));
        const QString expected = QString::fromUtf8(
            "{VALUE_EDITOR_2}\r\n"
            "// ID (обязательно, уникальный в пределах файла)\r\n"
            "3\r\n"
            "//\ttext (обязательно)\r\n"
            "Count\r\n"
            "//\tнадпись (обязательно)\r\n"
            "Число\r\n"
            "// Минимальное значение\r\n"
            "0\r\n"
            "// Максимальное значение\r\n"
            "10\r\n"
            "// Значение по умолчанию\r\n"
            "5");
        QCOMPARE(block, expected);

        // The block reads back as the element it was made from.
        const QStringList lines = QString(MakeElementBlock(ElementKind::CheckBox1, "2", "a", "b")
                                          + "\r\n" + block + "\r\n{END_SCRIPT}")
                                      .split(QStringLiteral("\r\n"));
        // The check box block has 7 lines, 0 to 6: a marker and three pairs of comment and value.
        // The value editor has a marker and six pairs, 13 lines, 7 to 19. It has no parent, since
        // a VALUE_EDITOR_2 hangs on a CHECKBOX_2 or radio button and not on a CHECKBOX_1, and for
        // the same reason the check box shows no +ve.
        QCOMPARE(describeAll(ScanElementScript(lines)),
                 QStringList({"1 2 a|b p-1 [0-6]", "4 3 Count|Число 0..10=5 p-1 [7-19]"}));
    }
};

// The tests need no windows, so the guiless main creates a QCoreApplication. The moc file is
// included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestElementScript)
#include "tst_elementscript.moc"
