/*
 * Checks how attribute entries, a line "ID=" plus the ID followed by a set number of value lines,
 * are found, changed and read as typed values, first on line lists in memory and then on files in
 * temporary folders. Further tests take the files through their cycle: working .temp copies are
 * made from the committed .ini files, edited, committed back and discarded, with write failures
 * forced through a hook. The last tests cover the increment steps, which are kept as pairs in
 * memory and then written into element folders. A slot ending in _data fills the table whose rows
 * the slot of the same name fetches by column name.
 */
#include "AttributeFiles.h"
#include "FileIo.h"
#include "StoreError.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

QString attributePath(const QString &folder, AttributeFile file, AttributeForm form)
{
    return AttributeFilePath(folder, file, form);
}

} // namespace

class TestAttributeFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row, also when a check failed and returned early, so a
    // failure hook set in one test can't make the writes of the next one fail.
    void cleanup() { SetWriteFailureHook({}); }

    void fileNames_data();
    void fileNames();

    void findEntry_data();
    void findEntry();

    void changeEntry_data();
    void changeEntry();

    void fileOpsKeepEncoding();
    void fileOpsOnMissingFile();

    void typedReaders_data();
    void typedReaders();
    void alignmentAsTextOrInteger_data();
    void alignmentAsTextOrInteger();

    void makeWorkingCopies();
    void commitWorkingCopies();
    void commitKeepsIniWhenWorkingCopyMissing();
    void commitFailureKeepsBothFiles();
    void commitFailurePartWayKeepsEveryWorkingCopy();
    void commitWritesOverCaseVariant();
    void discardWorkingCopies();
    void workingCopyFailuresTryEveryFile();

    void readIncrementStep_data();
    void readIncrementStep();
    void pendingIncrementsLastPairCounts();
    void writePendingIncrements();
};

void TestAttributeFiles::fileNames_data()
{
    // The enum travels through the table as an int, which needs no metatype registration; the test
    // casts it back.
    QTest::addColumn<int>("file");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("working");
    QTest::addColumn<int>("valueLines");
    QTest::newRow("hints") << int(AttributeFile::Hints) << "C/Hints.ini" << "C/Hints.temp" << 2;
    QTest::newRow("alignment") << int(AttributeFile::Alignment) << "C/Alignment.ini" << "C/Alignment.temp" << 1;
    QTest::newRow("requires") << int(AttributeFile::RequiresDll) << "C/Requires_dll.ini" << "C/Requires_dll.temp" << 2;
    QTest::newRow("depend") << int(AttributeFile::DependGroups) << "C/Depend_groups.ini" << "C/Depend_groups.temp" << 1;
    QTest::newRow("combobox") << int(AttributeFile::ComboboxList) << "C/Combobox_list.ini" << "C/Combobox_list.temp" << 1;
}

void TestAttributeFiles::fileNames()
{
    QFETCH(int, file);
    QFETCH(QString, committed);
    QFETCH(QString, working);
    QFETCH(int, valueLines);
    const auto f = AttributeFile(file);
    QCOMPARE(AttributeFilePath("C", f, AttributeForm::Committed), committed);
    QCOMPARE(AttributeFilePath("C", f, AttributeForm::Working), working);
    QCOMPARE(AttributeValueLineCount(f), valueLines);
}

// keyLine is the zero-based index of the key line, or -1 when the entry is not found. A truncated
// entry still reports its key line and whatever values are there.
void TestAttributeFiles::findEntry_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("valueLines");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("keyLine");
    QTest::addColumn<QStringList>("values");

    const QStringList hints = {"ID=1", "один", "one", "ID=12", "", "", "ID=2", "два", "two"};
    QTest::newRow("first entry") << hints << "1" << 2 << int(EntryLookup::Found) << 0 << QStringList{"один", "one"};
    // Two empty lines are real values: the entry at index 3 is complete, so this is Found and not
    // Truncated.
    QTest::newRow("empty values") << hints << "12" << 2 << int(EntryLookup::Found) << 3 << QStringList{"", ""};
    // "ID=" begins every key line in the list, so a prefix match would stop at index 0; compared
    // whole, it equals none of them.
    QTest::newRow("id is not a prefix match") << hints << "" << 2 << int(EntryLookup::NotFound) << -1 << QStringList();
    QTest::newRow("absent") << hints << "3" << 2 << int(EntryLookup::NotFound) << -1 << QStringList();
    QTest::newRow("empty file") << QStringList() << "1" << 1 << int(EntryLookup::NotFound) << -1 << QStringList();
    QTest::newRow("first of two entries counts")
        << QStringList{"ID=5", "1", "ID=5", "3"} << "5" << 1 << int(EntryLookup::Found) << 0 << QStringList{"1"};
    // The "id=5" at index 0 is passed over and the search goes on to the "ID=5" at index 2, whose
    // value is "3".
    QTest::newRow("key is case-sensitive")
        << QStringList{"id=5", "1", "ID=5", "3"} << "5" << 1 << int(EntryLookup::Found) << 2 << QStringList{"3"};
    // Neither line is trimmed before the comparison: one has a blank at its end, the other at its
    // start, so neither equals "ID=5".
    QTest::newRow("key line compared whole")
        << QStringList{"ID=5 ", "1", " ID=5", "2"} << "5" << 1 << int(EntryLookup::NotFound) << -1 << QStringList();
    // The key is at index 3 of 4 lines, so none of the two value lines follows and the values stay
    // empty.
    QTest::newRow("key line last in file")
        << QStringList{"ID=4", "0", "0", "ID=7"} << "7" << 2 << int(EntryLookup::Truncated) << 3 << QStringList();
    QTest::newRow("one value line of two")
        << QStringList{"ID=4", "1"} << "4" << 2 << int(EntryLookup::Truncated) << 0 << QStringList{"1"};
}

void TestAttributeFiles::findEntry()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, id);
    QFETCH(int, valueLines);
    QFETCH(int, status);
    QFETCH(int, keyLine);
    QFETCH(QStringList, values);
    const EntryLookup entry = FindEntry(lines, id, valueLines);
    QCOMPARE(int(entry.status), status);
    QCOMPARE(entry.keyLine, keyLine);
    QCOMPARE(entry.values, values);
}

// Each row names an operation, the lines before it and the lines it must leave. The operations
// that report nothing have true in the result column, because the test starts from true.
void TestAttributeFiles::changeEntry_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("after");

    const QStringList two = {"ID=1", "a", "b", "ID=2", "c", "d"};
    QTest::newRow("append to empty") << "append" << QStringList() << "3" << QStringList{"x", "y"} << true
                                     << QStringList{"ID=3", "x", "y"};
    // The number of values passed decides how many lines are written: one value gives a two-line
    // entry, even after entries with two values. The last entry has enough lines, so no blank line
    // is put in between.
    QTest::newRow("append after entries") << "append" << two << "3" << QStringList{"1"} << true
                                          << QStringList{"ID=1", "a", "b", "ID=2", "c", "d", "ID=3", "1"};
    // Entry 2 has one of its two value lines. Without the added empty line, "ID=3" would take the
    // place of its second value and entry 2 would read as "c" and "ID=3".
    QTest::newRow("append after a cut-short entry completes it")
        << "append" << QStringList{"ID=1", "a", "b", "ID=2", "c"} << "3" << QStringList{"x", "y"} << true
        << QStringList{"ID=1", "a", "b", "ID=2", "c", "", "ID=3", "x", "y"};
    // Both value lines are missing here, so two empty lines come before the new key line.
    QTest::newRow("append after a key line alone")
        << "append" << QStringList{"ID=2"} << "3" << QStringList{"x", "y"} << true
        << QStringList{"ID=2", "", "", "ID=3", "x", "y"};
    // Lookup goes to the first "ID=2", which has both its values. The second one at the end gets
    // no empty lines, unlike the single key line in the row above.
    QTest::newRow("append after a repeated key line leaves it")
        << "append" << QStringList{"ID=2", "c", "d", "ID=2"} << "3" << QStringList{"x", "y"} << true
        << QStringList{"ID=2", "c", "d", "ID=2", "ID=3", "x", "y"};
    QTest::newRow("replace second") << "replace" << two << "2" << QStringList{"e", ""} << true
                                    << QStringList{"ID=1", "a", "b", "ID=2", "e", ""};
    QTest::newRow("replace absent leaves lines") << "replace" << two << "9" << QStringList{"e", "f"} << false << two;
    // Both entries start with the value "1", so the result shows by position that only the first
    // one changed.
    QTest::newRow("replace first of duplicates")
        << "replace" << QStringList{"ID=5", "1", "ID=5", "1"} << "5" << QStringList{"3"} << true
        << QStringList{"ID=5", "3", "ID=5", "1"};
    // Only "c" is there to be overwritten, so the list grows from 5 lines to 6 and the entry is
    // whole afterwards.
    QTest::newRow("replace completes a cut-short entry")
        << "replace" << QStringList{"ID=1", "a", "b", "ID=2", "c"} << "2" << QStringList{"e", "f"} << true
        << QStringList{"ID=1", "a", "b", "ID=2", "e", "f"};
    QTest::newRow("replace-or-append replaces") << "replaceOrAppend" << two << "1" << QStringList{"z", "w"} << true
                                                << QStringList{"ID=1", "z", "w", "ID=2", "c", "d"};
    QTest::newRow("replace-or-append appends") << "replaceOrAppend" << two << "4" << QStringList{"z", "w"} << true
                                               << QStringList{"ID=1", "a", "b", "ID=2", "c", "d", "ID=4", "z", "w"};
    // For removal the values column carries the number of value lines.
    QTest::newRow("remove first") << "remove" << two << "1" << QStringList{"2"} << true
                                  << QStringList{"ID=2", "c", "d"};
    QTest::newRow("remove last") << "remove" << two << "2" << QStringList{"2"} << true
                                 << QStringList{"ID=1", "a", "b"};
    QTest::newRow("remove absent") << "remove" << two << "7" << QStringList{"2"} << false << two;
    QTest::newRow("remove only the first of duplicates")
        << "remove" << QStringList{"ID=5", "1", "ID=5", "3"} << "5" << QStringList{"1"} << true
        << QStringList{"ID=5", "3"};
    // Removal is told to expect two value lines but finds one before the end of the list, so it
    // takes out two lines instead of three and stops there.
    QTest::newRow("remove cut-short entry") << "remove" << QStringList{"ID=1", "a", "b", "ID=2", "c"} << "2"
                                            << QStringList{"2"} << true << QStringList{"ID=1", "a", "b"};
    QTest::newRow("remove with the wrong case is no match")
        << "remove" << QStringList{"Id=5", "1"} << "5" << QStringList{"1"} << false << QStringList{"Id=5", "1"};
}

void TestAttributeFiles::changeEntry()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, before);
    QFETCH(QString, id);
    QFETCH(QStringList, values);
    QFETCH(bool, result);
    QFETCH(QStringList, after);

    QStringList lines = before;
    // Stays true for append and replaceOrAppend, whose branches set no result; replace and remove
    // overwrite it.
    bool done = true;
    if (operation == "append")
        AppendEntry(lines, id, values);
    else if (operation == "replace")
        done = ReplaceEntry(lines, id, values);
    else if (operation == "replaceOrAppend")
        ReplaceOrAppendEntry(lines, id, values);
    else
        done = RemoveEntry(lines, id, values.first().toInt());
    QCOMPARE(done, result);
    QCOMPARE(lines, after);
}

void TestAttributeFiles::fileOpsKeepEncoding()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Hints.temp");
    // One line ends in a bare line feed among CR LF ends. It must still separate "hint" from
    // "ID=2", or the lookup below would return the wrong second value.
    WriteRaw(path, kUtf8Mark + QStringLiteral("ID=1\r\nподсказка\r\nhint\nID=2\r\n\r\n\r\n").toUtf8());

    const EntryLookup entry = FindEntryInFile(path, "1", 2);
    QVERIFY(entry.found());
    QCOMPARE(entry.values, (QStringList{"подсказка", "hint"}));

    // Three changes in a row, each reading the file and writing it back: entry 2 gets its texts,
    // entry 3 goes to the end with two empty values, and entry 1 is removed. The mark at the start
    // has to survive all three, and appear only once.
    ReplaceOrAppendEntryInFile(path, "2", {"вторая", "second"});
    AppendEntryToFile(path, "3", {"", ""});
    QVERIFY(RemoveEntryFromFile(path, "1", 2));
    QCOMPARE(ReadRaw(path),
             kUtf8Mark + QStringLiteral("ID=2\r\nвторая\r\nsecond\r\nID=3\r\n\r\n\r\n").toUtf8());

    // A file in the code page stays in the code page.
    const QString ansi = dir.filePath("Alignment.temp");
    WriteRaw(ansi, AnsiFile({"ID=4", "1"}));
    QVERIFY(ReplaceEntryInFile(ansi, "4", {"3"}));
    QCOMPARE(ReadRaw(ansi), AnsiFile({"ID=4", "3"}));
}

void TestAttributeFiles::fileOpsOnMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Requires_dll.temp");
    // A lookup in a missing file counts as an empty file and must not create it, which the next
    // check confirms.
    QCOMPARE(int(FindEntryInFile(path, "1", 2).status), int(EntryLookup::NotFound));
    QVERIFY(!QFileInfo::exists(path));

    // Nothing to remove or replace: the file is still written, empty.
    QVERIFY(!RemoveEntryFromFile(path, "1", 2));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(ReadRaw(path), QByteArray());
    // The file now exists with no bytes. A replace that finds no entry returns false and adds
    // neither the entry nor a line end.
    QVERIFY(!ReplaceEntryInFile(path, "1", {"1", "0"}));
    QCOMPARE(ReadRaw(path), QByteArray());

    const QString hints = dir.filePath("Hints.temp");
    // Appending creates the file. With no earlier encoding to keep, the text is written in the
    // code page and without a UTF-8 mark.
    AppendEntryToFile(hints, "6", {"Рус", "Eng"});
    QCOMPARE(ReadRaw(hints), AnsiFile({"ID=6", "Рус", "Eng"}));
}

// Each row is read for ID 5, and the typed result is flattened to text: "rus|eng" for hints, the
// number for an alignment, one digit per flag for the rest. An absent entry gives the default and
// is not truncated; only a key line with too few lines after it is.
void TestAttributeFiles::typedReaders_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("file");
    QTest::addColumn<QString>("expected"); // the typed value, written out
    QTest::addColumn<bool>("truncated");

    const int hints = int(AttributeFile::Hints), align = int(AttributeFile::Alignment),
              dll = int(AttributeFile::RequiresDll), dep = int(AttributeFile::DependGroups),
              combo = int(AttributeFile::ComboboxList);
    QTest::newRow("hints") << QStringList{"ID=5", "рус", "eng"} << hints << "рус|eng" << false;
    QTest::newRow("hints empty") << QStringList{"ID=5", "", ""} << hints << "|" << false;
    QTest::newRow("hints absent") << QStringList{"ID=6", "a", "b"} << hints << "|" << false;
    // The value line that is present is still returned; only the missing one becomes empty.
    QTest::newRow("hints cut short") << QStringList{"ID=5", "рус"} << hints << "рус|" << true;
    QTest::newRow("align left") << QStringList{"ID=5", "1"} << align << "1" << false;
    QTest::newRow("align centre") << QStringList{"ID=5", "2"} << align << "2" << false;
    QTest::newRow("align right") << QStringList{"ID=5", "3"} << align << "3" << false;
    // Centre, number 2, is what every unusable alignment falls back to: an absent entry, another
    // number, a word or a missing value line.
    QTest::newRow("align absent") << QStringList() << align << "2" << false;
    QTest::newRow("align other") << QStringList{"ID=5", "4"} << align << "2" << false;
    QTest::newRow("align text") << QStringList{"ID=5", "left"} << align << "2" << false;
    QTest::newRow("align cut short") << QStringList{"ID=5"} << align << "2" << true;
    QTest::newRow("dll none") << QStringList{"ID=5", "0", "0"} << dll << "00" << false;
    QTest::newRow("dll tolmar") << QStringList{"ID=5", "1", "0"} << dll << "10" << false;
    QTest::newRow("dll both") << QStringList{"ID=5", "1", "1"} << dll << "11" << false;
    // The flags are compared as text with exactly "1". A blank after the digit or a zero before it
    // makes the flag false, although both lines hold the number 1.
    QTest::newRow("dll one with blank") << QStringList{"ID=5", "1 ", "01"} << dll << "00" << false;
    QTest::newRow("dll absent") << QStringList() << dll << "00" << false;
    QTest::newRow("depend yes") << QStringList{"ID=5", "1"} << dep << "1" << false;
    QTest::newRow("depend two") << QStringList{"ID=5", "2"} << dep << "0" << false;
    QTest::newRow("combobox yes") << QStringList{"ID=5", "1"} << combo << "1" << false;
    QTest::newRow("combobox cut short") << QStringList{"ID=5"} << combo << "0" << true;
}

// The preview compares the alignment's value line as text; the edit page reads it as an integer.
void TestAttributeFiles::alignmentAsTextOrInteger_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("asText");
    QTest::addColumn<int>("asInteger");
    QTest::newRow("1") << "1" << 1 << 1;
    QTest::newRow("3") << "3" << 3 << 3;
    QTest::newRow("2") << "2" << 2 << 2;
    // As text "01" differs from "1" and falls back to centre, 2; as an integer it is 1, left. This
    // and the next two rows are where the two readers part.
    QTest::newRow("leading zero") << "01" << 2 << 1;
    QTest::newRow("leading zeros, right") << "003" << 2 << 3;
    QTest::newRow("plus sign") << "+1" << 2 << 1;
    QTest::newRow("other number") << "4" << 2 << 2;
    QTest::newRow("negative") << "-1" << 2 << 2;
    // The integer reader does not accept the blank either, so both readers fall back to centre.
    QTest::newRow("trailing blank") << "1 " << 2 << 2;
    QTest::newRow("word") << "left" << 2 << 2;
    // The value is above 2147483647, the largest 32-bit int. It must end as centre, neither
    // wrapped round to another number nor cut to its first digit.
    QTest::newRow("too large for an integer") << "10000000001" << 2 << 2;
    QTest::newRow("empty") << "" << 2 << 2;
}

void TestAttributeFiles::alignmentAsTextOrInteger()
{
    QFETCH(QString, value);
    QFETCH(int, asText);
    QFETCH(int, asInteger);
    // The entry for ID 4 comes first and holds "3", so a reader that took the wrong entry would
    // give 3 in the rows that expect 1 or 2.
    const QStringList lines{"ID=4", "3", "ID=5", value};
    QCOMPARE(int(ReadAlignment(lines, "5")), asText);
    QCOMPARE(int(ReadAlignmentAsInteger(lines, "5")), asInteger);
}

void TestAttributeFiles::typedReaders()
{
    QFETCH(QStringList, lines);
    QFETCH(int, file);
    QFETCH(QString, expected);
    QFETCH(bool, truncated);

    // Starts as the opposite of the expected flag, so the last check passes only if the reader
    // writes the flag in both cases, also when nothing was cut short.
    bool cut = !truncated;
    QString actual;
    switch (AttributeFile(file)) {
    case AttributeFile::Hints: {
        const ElementHints h = ReadHints(lines, "5", &cut);
        actual = h.rus + "|" + h.eng;
        break;
    }
    case AttributeFile::Alignment:
        actual = QString::number(int(ReadAlignment(lines, "5", &cut)));
        break;
    case AttributeFile::RequiresDll: {
        const DllRequirements r = ReadRequiresDll(lines, "5", &cut);
        actual = QString::number(int(r.tolmar)) + QString::number(int(r.grenmoor));
        break;
    }
    case AttributeFile::DependGroups:
        actual = QString::number(int(ReadDependentChildren(lines, "5", &cut)));
        break;
    case AttributeFile::ComboboxList:
        actual = QString::number(int(ReadChildrenAsDropDown(lines, "5", &cut)));
        break;
    }
    QCOMPARE(actual, expected);
    QCOMPARE(cut, truncated);
}

// Sets up a different starting state for each file: a UTF-8 file, a UTF-16 file, one without a
// final line end, one with only a stale working copy and one with nothing at all.
void TestAttributeFiles::makeWorkingCopies()
{
    QTemporaryDir dir;
    const QString c = dir.path();
    const QByteArray utf8Hints = kUtf8Mark + QStringLiteral("ID=1\r\nрус\r\neng\r\n").toUtf8();
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end: 2 bytes of mark and 9 characters of 2 bytes make 20. The literal is split before the
    // digits because "\0" followed by "2" or "3" would be read as one octal escape.
    const QByteArray utf16Align("\xFF\xFE" "I\0D\0=\0" "2\0\r\0\n\0" "3\0\r\0\n\0", 20);
    WriteRaw(attributePath(c, AttributeFile::Hints, AttributeForm::Committed), utf8Hints);
    WriteRaw(attributePath(c, AttributeFile::Alignment, AttributeForm::Committed), utf16Align);
    // A committed file without a final line end gets one in the working copy.
    WriteRaw(attributePath(c, AttributeFile::RequiresDll, AttributeForm::Committed), AnsiFile({"ID=3", "1"}) + "0");
    // A stale working copy of a file that has no committed form becomes empty.
    WriteRaw(attributePath(c, AttributeFile::DependGroups, AttributeForm::Working), AnsiFile({"ID=9", "1"}));

    MakeWorkingCopies(c);

    QCOMPARE(ReadRaw(attributePath(c, AttributeFile::Hints, AttributeForm::Working)), utf8Hints);
    QCOMPARE(ReadRaw(attributePath(c, AttributeFile::Alignment, AttributeForm::Working)), utf16Align);
    QCOMPARE(ReadRaw(attributePath(c, AttributeFile::RequiresDll, AttributeForm::Working)),
             AnsiFile({"ID=3", "1", "0"}));
    // The stale entry for ID 9 must be gone, and the file that had neither form must exist as
    // well, so that later edits find a working copy of each attribute file.
    for (const AttributeFile file : {AttributeFile::DependGroups, AttributeFile::ComboboxList}) {
        const QString working = attributePath(c, file, AttributeForm::Working);
        QVERIFY2(QFileInfo(working).isFile(), qPrintable(working));
        QCOMPARE(ReadRaw(working), QByteArray());
    }
    // The committed files are untouched.
    QCOMPARE(ReadRaw(attributePath(c, AttributeFile::Hints, AttributeForm::Committed)), utf8Hints);
    // Making working copies creates no committed file; only a commit does that.
    QVERIFY(!QFileInfo::exists(attributePath(c, AttributeFile::DependGroups, AttributeForm::Committed)));
}

void TestAttributeFiles::commitWorkingCopies()
{
    QTemporaryDir dir;
    const QString c = dir.path();
    const QByteArray utf8Hints = kUtf8Mark + QStringLiteral("ID=1\r\nрус\r\neng\r\n").toUtf8();
    // Only the hints have a committed form, so the other working copies start empty and the commit
    // below has to create their .ini files.
    WriteRaw(attributePath(c, AttributeFile::Hints, AttributeForm::Committed), utf8Hints);
    MakeWorkingCopies(c);

    // Edits on the working copies, then the commit.
    ReplaceOrAppendEntryInFile(attributePath(c, AttributeFile::Hints, AttributeForm::Working), "2", {"два", "two"});
    AppendEntryToFile(attributePath(c, AttributeFile::ComboboxList, AttributeForm::Working), "4", {"1"});
    CommitWorkingCopies(c);

    // The old entry comes first, the new one follows, and the UTF-8 mark has passed from the .ini
    // through the .temp and back.
    QCOMPARE(ReadRaw(attributePath(c, AttributeFile::Hints, AttributeForm::Committed)),
             kUtf8Mark + QStringLiteral("ID=1\r\nрус\r\neng\r\nID=2\r\nдва\r\ntwo\r\n").toUtf8());
    QCOMPARE(ReadRaw(attributePath(c, AttributeFile::ComboboxList, AttributeForm::Committed)),
             AnsiFile({"ID=4", "1"}));
    // Files that had no entries are committed as empty files; the working copies stay until the
    // caller discards them.
    QVERIFY(QFileInfo::exists(attributePath(c, AttributeFile::Alignment, AttributeForm::Committed)));
    for (const AttributeFile file : AllAttributeFiles())
        QCOMPARE(ReadRaw(attributePath(c, file, AttributeForm::Working)),
                 ReadRaw(attributePath(c, file, AttributeForm::Committed)));
}

// A missing working copy means "no change", not "empty": the hints keep their old entry while the
// alignment goes from 1 to 3. Making copies treats a missing file the other way and writes an
// empty one.
void TestAttributeFiles::commitKeepsIniWhenWorkingCopyMissing()
{
    QTemporaryDir dir;
    const QString c = dir.path();
    const QString hintsIni = attributePath(c, AttributeFile::Hints, AttributeForm::Committed);
    const QString alignIni = attributePath(c, AttributeFile::Alignment, AttributeForm::Committed);
    WriteRaw(hintsIni, AnsiFile({"ID=1", "старый", "old"}));
    WriteRaw(alignIni, AnsiFile({"ID=2", "1"}));
    // Only the alignment gets a working copy; the hints are left without one on purpose.
    WriteRaw(attributePath(c, AttributeFile::Alignment, AttributeForm::Working), AnsiFile({"ID=2", "3"}));

    CommitWorkingCopies(c);

    QCOMPARE(ReadRaw(hintsIni), AnsiFile({"ID=1", "старый", "old"}));
    QCOMPARE(ReadRaw(alignIni), AnsiFile({"ID=2", "3"}));
}

void TestAttributeFiles::commitFailureKeepsBothFiles()
{
    QTemporaryDir dir;
    const QString c = dir.path();
    const QString ini = attributePath(c, AttributeFile::Hints, AttributeForm::Committed);
    const QString temp = attributePath(c, AttributeFile::Hints, AttributeForm::Working);
    WriteRaw(ini, AnsiFile({"ID=1", "a", "b"}));
    WriteRaw(temp, AnsiFile({"ID=1", "c", "d"}));
    // The hook receives the path about to be written, and returning true makes that write fail.
    // Matching the end of the path leaves the .temp file writable.
    SetWriteFailureHook([](const QString &path) { return path.endsWith("Hints.ini"); });

    QVERIFY_THROWS_EXCEPTION(StoreError, CommitWorkingCopies(c));
    // The old committed bytes must be whole, not emptied or half written, and the edits must still
    // be in the working copy, so neither state is lost.
    QCOMPARE(ReadRaw(ini), AnsiFile({"ID=1", "a", "b"}));
    QCOMPARE(ReadRaw(temp), AnsiFile({"ID=1", "c", "d"}));
}

void TestAttributeFiles::commitFailurePartWayKeepsEveryWorkingCopy()
{
    QTemporaryDir dir;
    const QString c = dir.path();
    MakeWorkingCopies(c);
    // Every file gets an entry with the number of value lines it calls for, two for hints and one
    // for alignment, so that the lookups below report Found and not Truncated.
    for (const AttributeFile file : AllAttributeFiles())
        AppendEntryToFile(attributePath(c, file, AttributeForm::Working), "7",
                          QStringList(AttributeValueLineCount(file), QStringLiteral("1")));
    // "Hints" is committed first; the second file fails.
    SetWriteFailureHook([](const QString &path) { return path.endsWith("Alignment.ini"); });

    QVERIFY_THROWS_EXCEPTION(StoreError, CommitWorkingCopies(c));
    SetWriteFailureHook({});
    // No working copy may be deleted along the way, not even that of a file already committed. All
    // edits are then still there for another commit.
    for (const AttributeFile file : AllAttributeFiles())
        QVERIFY(FindEntryInFile(attributePath(c, file, AttributeForm::Working), "7", AttributeValueLineCount(file)).found());
    // A commit is not undone as a whole: what was written before the failure stays, so the .ini
    // files can be a mix of new and old until a commit succeeds.
    QVERIFY(FindEntryInFile(attributePath(c, AttributeFile::Hints, AttributeForm::Committed), "7", 2).found());
}

// Both files differ from the usual names only in letter case. Where file names are case-sensitive,
// the commit has to look for an existing variant, or it would miss the working copy or put a
// second "Hints.ini" beside the old file.
void TestAttributeFiles::commitWritesOverCaseVariant()
{
    QTemporaryDir dir;
    const QString c = dir.path();
    WriteRaw(c + "/hints.INI", AnsiFile({"ID=1", "a", "b"}));
    WriteRaw(c + "/HINTS.temp", AnsiFile({"ID=1", "c", "d"}));

    CommitWorkingCopies(c);

    // Exactly one .ini file may exist, still under its old spelling. The other attribute files
    // have no working copies, so the commit adds none for them.
    QCOMPARE(QDir(c).entryList({"*.ini", "*.INI"}, QDir::Files), QStringList{"hints.INI"});
    QCOMPARE(ReadRaw(c + "/hints.INI"), AnsiFile({"ID=1", "c", "d"}));
}

void TestAttributeFiles::discardWorkingCopies()
{
    QTemporaryDir dir;
    const QString c = dir.path();
    WriteRaw(attributePath(c, AttributeFile::Hints, AttributeForm::Committed), AnsiFile({"ID=1", "a", "b"}));
    WriteRaw(attributePath(c, AttributeFile::Hints, AttributeForm::Working), AnsiFile({"ID=1", "c", "d"}));
    // This file has no committed form, so discarding leaves nothing of it; for the hints the .ini
    // stays with its old entry.
    WriteRaw(attributePath(c, AttributeFile::DependGroups, AttributeForm::Working), AnsiFile({"ID=1", "1"}));

    DiscardWorkingCopies(c);

    QCOMPARE(QDir(c).entryList(QDir::Files), QStringList{"Hints.ini"});
    QCOMPARE(ReadRaw(attributePath(c, AttributeFile::Hints, AttributeForm::Committed)), AnsiFile({"ID=1", "a", "b"}));
    DiscardWorkingCopies(c); // nothing left to delete: no error
}

// A working copy that cannot be deleted (or written) stops none of the others; the one error names
// every file that failed.
void TestAttributeFiles::workingCopyFailuresTryEveryFile()
{
    QTemporaryDir dir;
    const QString c = dir.path();
    MakeWorkingCopies(c);
    // The same hook also makes deletions fail, so one condition serves both the discarding and the
    // making of copies. The two files are not neighbours in the order of the files, so stopping at
    // the first failure would leave others undone.
    auto failing = [](const QString &path) { return path.endsWith("Depend_groups.temp") || path.endsWith("Hints.temp"); };
    SetWriteFailureHook(failing);
    QString text;
    try {
        DiscardWorkingCopies(c);
    } catch (const StoreError &error) {
        text = error.text();
    }
    // If nothing was thrown, the text is still empty and this check fails, so it also proves that
    // the error came.
    QVERIFY(text.contains("Depend_groups.temp") && text.contains("Hints.temp"));
    // The other three working copies are gone, although a failure came before some of them. The
    // list is sorted by name, whatever the order of deletion.
    QCOMPARE(QDir(c).entryList(QDir::Files), (QStringList{"Depend_groups.temp", "Hints.temp"}));

    // Emptied first, or the names left from the discard would satisfy the check even if making the
    // copies threw nothing.
    text.clear();
    try {
        MakeWorkingCopies(c);
    } catch (const StoreError &error) {
        text = error.text();
    }
    SetWriteFailureHook({});
    QVERIFY(text.contains("Depend_groups.temp") && text.contains("Hints.temp"));
    // Two files were left over from the failed discard, and making copies wrote the other three
    // anew in spite of the two failures, which gives 5.
    QCOMPARE(QDir(c).entryList(QDir::Files).size(), 5);
}

// The step is the first line read as a whole number, and 1 when there is no file or that line is
// not a number.
void TestAttributeFiles::readIncrementStep_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("step");
    QTest::newRow("missing") << false << QByteArray() << 1;
    QTest::newRow("five") << true << QByteArray("5\r\n") << 5;
    // Only "12" is read: the line end bounds the number, and the "3" after it is neither joined to
    // it nor used instead.
    QTest::newRow("no line end, more lines ignored") << true << QByteArray("12\r\n3") << 12;
    // The mark has to be taken off before the conversion, or the line would not count as a number
    // and the step would be 1.
    QTest::newRow("utf-8 mark") << true << QByteArray("\xEF\xBB\xBF" "7\r\n") << 7;
    QTest::newRow("empty file") << true << QByteArray() << 1;
    QTest::newRow("not a number") << true << QByteArray("abc\r\n") << 1;
    // The line is converted as a whole; the leading 5 is not picked out of "5a".
    QTest::newRow("number and text") << true << QByteArray("5a\r\n") << 1;
    // An empty first line already settles the step as 1; the search does not go on to the 5 below
    // it.
    QTest::newRow("blank first line") << true << QByteArray("\r\n5\r\n") << 1;
}

void TestAttributeFiles::readIncrementStep()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    QFETCH(int, step);
    QTemporaryDir dir;
    // The row for a missing file writes nothing, which keeps it apart from the row for an empty
    // one.
    if (present)
        WriteRaw(dir.filePath("Increment.ini"), bytes);
    QCOMPARE(ReadIncrementStep(dir.path()), step);
}

// Appending never overwrites: the pair "3", "2" stays in the list, which therefore holds 3 pairs,
// and the lookup takes the later "3", "5". An ID with no pair gives an empty optional, so a caller
// can tell it from a step.
void TestAttributeFiles::pendingIncrementsLastPairCounts()
{
    PendingIncrements pending;
    QVERIFY(!pending.stepOf("3").has_value());
    pending.append("3", "2");
    pending.append("4", "10");
    pending.append("3", "5");
    QCOMPARE(pending.stepOf("3").value(), QString("5"));
    QCOMPARE(pending.stepOf("4").value(), QString("10"));
    // IDs are compared whole, so the pairs for "3" do not answer for "30".
    QVERIFY(!pending.stepOf("30").has_value());
    QCOMPARE(pending.pairs().size(), 3);
}

void TestAttributeFiles::writePendingIncrements()
{
    QTemporaryDir dir;
    const QString c = dir.path() + "/comp";
    QDir().mkpath(c + "/ID_3");
    QDir().mkpath(c + "/ID_4");
    // With this folder present, "ID_" joined with the ID "/.." would be a valid path leading back
    // to the component folder. The last check on Increment.ini could not catch such a join without
    // it.
    QDir().mkpath(c + "/ID_");
    // The old file has two lines and the new step needs one, so leftover text would show if the
    // file were not replaced as a whole.
    WriteRaw(c + "/ID_4/Increment.ini", AnsiFile({"9", "old"}));

    PendingIncrements pending;
    pending.append("3", "2");
    pending.append("4", "10");
    pending.append("5", "7");   // no element folder: not written
    pending.append("/..", "6"); // would name the component folder itself: never joined into a path
    pending.append("3", "5");   // the last pair of an ID counts
    WritePendingIncrements(c, pending);

    QCOMPARE(ReadRaw(c + "/ID_3/Increment.ini"), QByteArray("5\r\n"));
    QCOMPARE(ReadRaw(c + "/ID_4/Increment.ini"), QByteArray("10\r\n"));
    // A step for an element without a folder is dropped, and writing does not create the folder.
    QVERIFY(!QFileInfo::exists(c + "/ID_5"));
    QVERIFY(!QFileInfo::exists(c + "/Increment.ini"));
    // The step written is read back through the reader, so both sides agree on the file's name and
    // form.
    QCOMPARE(ReadIncrementStep(c + "/ID_3"), 5);
}

// Runs the slots with a core application only, so the tests need no display. The .moc include
// after it is required because the class with Q_OBJECT is declared in a source file, not in a
// header.
QTEST_GUILESS_MAIN(TestAttributeFiles)
#include "tst_attributefiles.moc"
