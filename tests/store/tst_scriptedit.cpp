/*
 * These tests pin down how an element script, held as a list of lines, is edited: picking a free
 * ID, inserting a block at the end or under a parent, rewriting a block's values and judging
 * whether a text may stand as a value line. Two further tests use a temporary folder to check how
 * element folders on disk are matched to IDs. Most tests are tables: Qt Test calls the slot ending
 * in _data first, then runs the slot of the same name once for each row. The editing tests compare
 * the whole script afterwards, so a change to a line that should have stayed also fails.
 */
#include "ElementScript.h"
#include "ScriptEdit.h"

#include <QtTest>

// The insertChildBlock table keeps ElementKind values in a column, and addColumn and QFETCH work
// through Qt's meta-type system. The macro has to stand outside any namespace and before the
// type's first use there.
Q_DECLARE_METATYPE(ElementKind)

namespace {

// A short block text as the add page hands it over: lines joined by CR LF.
QString block(const QStringList &lines)
{
    // No line break follows the last item, so an empty last item shows up as a text ending in CR
    // LF: {LABEL}, 2, E and an empty string give three breaks and four lines. insertMadeBlock
    // relies on this.
    return lines.join(QLatin1String("\r\n"));
}

} // namespace

// The class has no fields: each test builds its own script or temporary folder, so the slots do
// not depend on the order they run in.
class TestScriptEdit : public QObject
{
    Q_OBJECT

private slots:
    // The rows describe one rule: the result is the smallest number from 1 up that no element of
    // the script uses, that is not waiting for deletion and that has no folder. Gaps are filled,
    // so 1, 2 and 4 in use give 3, not 5.
    void newElementId_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("pending");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("folders"); // element folders present, by ID

        QTest::newRow("empty script") << QStringList() << QStringList() << "1" << QStringList();
        QTest::newRow("end only") << QStringList{"{END_SCRIPT}"} << QStringList() << "1" << QStringList();
        QTest::newRow("1, 2 and 4 in use")
            << QStringList{"{LABEL}", "1", "a", "b", "{CHECKBOX_1}", "2", "a", "b",
                           "{checkbox_2}", "4", "a", "b", "{END_SCRIPT}"}
            << QStringList() << "3" << QStringList();
        // 1 is in the script and 2 and 3 are pending, so 4 is the first free number. The pending
        // list is deliberately out of order here, since its order must not matter.
        QTest::newRow("pending deletions are skipped")
            << QStringList{"{LABEL}", "1", "a", "b", "{END_SCRIPT}"} << QStringList{"3", "2"} << "4" << QStringList();
        QTest::newRow("a freed ID below the others stays free when pending")
            << QStringList{"{LABEL}", "2", "a", "b", "{END_SCRIPT}"} << QStringList{"1"} << "3" << QStringList();
        // IDs are compared as text, not as numbers. 1 is used and 2 to 6 are pending; 07 is a
        // different text from 7, so 7 is still free.
        QTest::newRow("07 does not take 7")
            << QStringList{"{LABEL}", "1", "a", "b", "{LABEL}", "07", "a", "b", "{END_SCRIPT}"}
            << QStringList{"2", "3", "4", "5", "6"} << "7" << QStringList();
        QTest::newRow("ID lines after the end are no elements")
            << QStringList{"{LABEL}", "1", "a", "b", "{END_SCRIPT}", "{LABEL}", "2", "a", "b"}
            << QStringList() << "2" << QStringList();
        // The elements here have the IDs 3 and 1. The 2 occurs in a comment and as the value
        // editor's first number, and neither makes it an ID, so 2 is the answer. A reader that
        // counted either one would give 4.
        QTest::newRow("comments and value editor numbers are no IDs")
            << QStringList{"// 1", "{CHECKBOX_1}", "// 2", "", "3", "a", "b",
                           "{VALUE_EDITOR_1}", "1", "a", "b", "2", "5", "4", "{END_SCRIPT}"}
            << QStringList() << "2" << QStringList();
        // A folder left over from earlier work is never taken over by a new element.
        QTest::newRow("leftover folder skipped")
            << QStringList{"{LABEL}", "1", "a", "b", "{LABEL}", "2", "a", "b", "{END_SCRIPT}"} << QStringList()
            << "4" << QStringList{"1", "2", "3"};
        // 1 is used, 2 is pending, and 3 and 4 are held by folders, which leaves 5. The folder X
        // matches no number tried and has no effect.
        QTest::newRow("leftover folders and pending deletions together")
            << QStringList{"{LABEL}", "1", "a", "b", "{END_SCRIPT}"} << QStringList{"2"} << "5"
            << QStringList{"1", "2", "3", "4", "X"};
        QTest::newRow("folders of the script's own elements change nothing")
            << QStringList{"{CHECKBOX_1}", "1", "a", "b", "{CHECKBOX_2}", "3", "a", "b", "{END_SCRIPT}"}
            << QStringList() << "2" << QStringList{"1", "3"};
    }

    void newElementId()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, pending);
        QFETCH(QString, expected);
        QFETCH(QStringList, folders);
        // The folder test is passed in as a function, so the table can answer from its list and
        // nothing has to exist on disk.
        QCOMPARE(NewElementId(script, pending, [&](const QString &id) { return folders.contains(id); }), expected);
    }

    // An element folder is taken whatever the letter case of its prefix; a file of such a name
    // counts too, since no folder of that name can be made beside it.
    void elementFolderTaken()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Each number appears with one spelling of the prefix only, because on a file system that
        // ignores case ID_3 and id_3 would be the same folder. ID_, Files and IDS_9 are near
        // misses that must not count for a number.
        for (const char *folder : {"ID_3", "id_5", "Id_6", "iD_7", "ID_", "Files", "IDS_9", "Id_x7"})
            QVERIFY(QDir(dir.path()).mkpath(folder));
        QFile file(dir.filePath("ID_8"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QStringList taken;
        // The range goes past the numbers in use so that wrong matches show up: 9 would appear in
        // the result if IDS_9 were taken for an element folder.
        for (int id = 1; id <= 10; ++id)
            if (ElementFolderTaken(dir.path(), QString::number(id)))
                taken.append(QString::number(id));
        QCOMPARE(taken, (QStringList{"3", "5", "6", "7", "8"}));
        // An ID with letters is found whatever their case (a script written by hand has such IDs).
        QCOMPARE(QFileInfo(FindElementEntry(dir.path(), "X7")).fileName().toUpper(), QString("ID_X7"));
        // An ID with a slash cannot be the name of a single folder, so the expected answer is an
        // empty path.
        QVERIFY(FindElementEntry(dir.path(), "a/b").isEmpty());
        // The component's own name may come in another letter case than the disk's.
        QVERIFY(QDir(dir.path()).mkpath("Comp/ID_4"));
        QVERIFY(ElementFolderTaken(dir.filePath("COMP"), "4"));
        QVERIFY(!ElementFolderTaken(dir.filePath("missing"), "3"));
        // Qt reads an empty directory path as the current directory. An empty component path must
        // give "not taken", whatever folders the working directory holds.
        QVERIFY(!ElementFolderTaken(QString(), "3"));
    }

    // Only a new element's folder that the work did not make is foreign: not a committed
    // element's, not a label's (labels have no folder), not one the work made, not a missing one.
    void foreignFoldersOfNewElements()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *folder : {"ID_1", "id_3", "ID_4", "ID_5", "ID_6"})
            QVERIFY(QDir(dir.path()).mkpath(folder));
        const QStringList committed = {"{CHECKBOX_1}", "1", "a", "b", "{END_SCRIPT}"};
        const QStringList working = {"{CHECKBOX_1}", "1", "a", "b", "{CHECKBOX_2}", "3", "a", "b",
                                     "{LABEL}", "4", "a", "b", "{RADIO_BUTTON}", "5", "a", "b",
                                     "{CHECKBOX_1}", "6", "a", "b", "{CHECKBOX_1}", "7", "a", "b", "{END_SCRIPT}"};
        // Of the working script's IDs, 1 is already committed, 4 is a label, 5 is in the list of
        // folders the work made and 7 has no folder. That leaves 3, found although its folder is
        // spelled id_3, and 6. The comparison covers the order of the list too.
        QCOMPARE(ForeignFolderIdsOfNewElements(dir.path(), committed, working, {"5"}), (QStringList{"3", "6"}));
        // With the same script on both sides no element is new, so the folders for 3 and 6 are no
        // longer reported.
        QCOMPARE(ForeignFolderIdsOfNewElements(dir.path(), working, working, {}), QStringList());
    }

    // The block goes directly before the first end marker, whatever its letter case, and so after
    // any comments or empty lines that trail the last element. If the script has no end marker,
    // the block is appended and a marker is added after it.
    void insertBlockAtEnd_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QStringList label = {"{LABEL}", "9", "E", "R"};

        QTest::newRow("empty script") << QStringList() << (label + QStringList{"{END_SCRIPT}"});
        QTest::newRow("end only") << QStringList{"{END_SCRIPT}"}
                                  << (label + QStringList{"{END_SCRIPT}"});
        QTest::newRow("after the last element, its trailing lines kept")
            << QStringList{"{CHECKBOX_1}", "1", "a", "b", "{RADIO_BUTTON}", "2", "a", "b", "",
                           "// tail", "{END_SCRIPT}"}
            << QStringList{"{CHECKBOX_1}", "1", "a", "b", "{RADIO_BUTTON}", "2", "a", "b", "",
                           "// tail", "{LABEL}", "9", "E", "R", "{END_SCRIPT}"};
        QTest::newRow("lower-case end marker kept as it is")
            << QStringList{"{label}", "1", "a", "b", "{end_script}"}
            << QStringList{"{label}", "1", "a", "b", "{LABEL}", "9", "E", "R", "{end_script}"};
        QTest::newRow("lines after the end stay after it")
            << QStringList{"{LABEL}", "1", "a", "b", "{END_SCRIPT}", "{CHECKBOX_1}", "x", "{END_SCRIPT}"}
            << QStringList{"{LABEL}", "1", "a", "b", "{LABEL}", "9", "E", "R", "{END_SCRIPT}",
                           "{CHECKBOX_1}", "x", "{END_SCRIPT}"};
        QTest::newRow("no end marker: appended with one")
            << QStringList{"{LABEL}", "1", "a", "b"}
            << QStringList{"{LABEL}", "1", "a", "b", "{LABEL}", "9", "E", "R", "{END_SCRIPT}"};
        // The marker must match the whole line. With a trailing blank it is an ordinary line, so
        // the block lands below it and a real end marker follows.
        QTest::newRow("a marker followed by a blank is no end")
            << QStringList{"{LABEL}", "1", "a", "b", "{END_SCRIPT} "}
            << QStringList{"{LABEL}", "1", "a", "b", "{END_SCRIPT} ", "{LABEL}", "9", "E", "R",
                           "{END_SCRIPT}"};
    }

    void insertBlockAtEnd()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QStringList lines = before;
        InsertBlockAtEnd(lines, block({"{LABEL}", "9", "E", "R"}));
        QCOMPARE(lines, after);
    }

    // The block text as MakeElementBlock writes it becomes single lines again.
    void insertMadeBlock()
    {
        QStringList lines;
        // Starting from an empty list, the result is exactly the made block and the end marker. A
        // split at LF alone would leave a CR on the lines and fail the comparison.
        InsertBlockAtEnd(lines, MakeElementBlock(ElementKind::ValueEditor1, "1", "Eng", "Рус", "0",
                                                 "10", "5"));
        const QStringList expected = {"{VALUE_EDITOR_1}",
                                      "// ID (обязательно, уникальный в пределах файла)",
                                      "1",
                                      "//\ttext (обязательно)",
                                      "Eng",
                                      "//\tнадпись (обязательно)",
                                      "Рус",
                                      "// Минимальное значение",
                                      "0",
                                      "// Максимальное значение",
                                      "10",
                                      "// Значение по умолчанию",
                                      "5",
                                      "{END_SCRIPT}"};
        QCOMPARE(lines, expected);
        // An empty last text stays a line of its own.
        lines = {"{END_SCRIPT}"};
        // The block text ends in CR LF here. A split that dropped empty parts would lose the
        // fourth line.
        InsertBlockAtEnd(lines, block({"{LABEL}", "2", "E", ""}));
        QCOMPARE(lines, (QStringList{"{LABEL}", "2", "E", "", "{END_SCRIPT}"}));
    }

    // A new child goes after the parent's own lines, its value editor and the lines trailing that,
    // but before the older children. A value editor goes directly after its owner's block. A
    // refused insertion returns false and leaves the script as it was.
    void insertChildBlock_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<ElementKind>("kind");
        QTest::addColumn<bool>("inserted");
        QTest::addColumn<QStringList>("after");
        const QStringList family = {
            "{CHECKBOX_1}", "1", "a", "b",               // 0-3
            "{CHECKBOX_2}", "2", "a", "b",               // 4-7
            "{RADIO_BUTTON}", "3", "a", "b",             // 8-11
            "{END_SCRIPT}"};                             // 12
        const QStringList withEditor = {
            "{CHECKBOX_1}", "1", "a", "b",               // 0-3
            "{value_editor_1}", "4", "a", "b", "0", "9", "1", // 4-10
            "// child", "",                              // 11-12
            "{CHECKBOX_2}", "2", "a", "b",               // 13-16
            "{END_SCRIPT}"};                             // 17

        QTest::newRow("check box above the older children")
            << family << "1" << ElementKind::CheckBox2 << true
            << QStringList{"{CHECKBOX_1}", "1", "a", "b", "{CHECKBOX_2}", "9", "E", "R",
                           "{CHECKBOX_2}", "2", "a", "b", "{RADIO_BUTTON}", "3", "a", "b",
                           "{END_SCRIPT}"};
        QTest::newRow("radio button after the value editor, with its trailing lines")
            << withEditor << "1" << ElementKind::RadioButton << true
            << QStringList{"{CHECKBOX_1}", "1", "a", "b", "{value_editor_1}", "4", "a", "b", "0",
                           "9", "1", "// child", "", "{RADIO_BUTTON}", "9", "E", "R",
                           "{CHECKBOX_2}", "2", "a", "b", "{END_SCRIPT}"};
        QTest::newRow("value editor of a check box without children")
            << QStringList{"{LABEL}", "5", "a", "b", "{CHECKBOX_1}", "1", "a", "b", "// x",
                           "{END_SCRIPT}"}
            << "1" << ElementKind::ValueEditor1 << true
            << QStringList{"{LABEL}", "5", "a", "b", "{CHECKBOX_1}", "1", "a", "b", "// x",
                           "{VALUE_EDITOR_1}", "9", "E", "R", "{END_SCRIPT}"};
        QTest::newRow("value editor of a level-2 check box, before its sibling")
            << family << "2" << ElementKind::ValueEditor2 << true
            << QStringList{"{CHECKBOX_1}", "1", "a", "b", "{CHECKBOX_2}", "2", "a", "b",
                           "{VALUE_EDITOR_2}", "9", "E", "R", "{RADIO_BUTTON}", "3", "a", "b",
                           "{END_SCRIPT}"};
        QTest::newRow("value editor of the last radio button, before the next level-1 element")
            << QStringList{"{CHECKBOX_1}", "1", "a", "b", "{RADIO_BUTTON}", "3", "a", "b",
                           "{label}", "5", "a", "b", "{END_SCRIPT}"}
            << "3" << ElementKind::ValueEditor2 << true
            << QStringList{"{CHECKBOX_1}", "1", "a", "b", "{RADIO_BUTTON}", "3", "a", "b",
                           "{VALUE_EDITOR_2}", "9", "E", "R", "{label}", "5", "a", "b",
                           "{END_SCRIPT}"};
        QTest::newRow("parent at the script's end without an end marker")
            << QStringList{"{CHECKBOX_1}", "1", "a", "b"} << "1" << ElementKind::CheckBox2 << true
            << QStringList{"{CHECKBOX_1}", "1", "a", "b", "{CHECKBOX_2}", "9", "E", "R",
                           "{END_SCRIPT}"};
        QTest::newRow("missing parent") << family << "7" << ElementKind::CheckBox2 << false << family;
        QTest::newRow("parent only after the end") 
            << QStringList{"{END_SCRIPT}", "{CHECKBOX_1}", "1", "a", "b"} << "1"
            << ElementKind::CheckBox2 << false
            << QStringList{"{END_SCRIPT}", "{CHECKBOX_1}", "1", "a", "b"};
        QTest::newRow("a label takes no children")
            << QStringList{"{LABEL}", "5", "a", "b", "{END_SCRIPT}"} << "5"
            << ElementKind::CheckBox2 << false
            << QStringList{"{LABEL}", "5", "a", "b", "{END_SCRIPT}"};
        // The kind of value editor has to match the parent's level: the rows above accept
        // ValueEditor1 under a level-1 check box, and ValueEditor2 under a level-2 check box or a
        // radio button.
        QTest::newRow("a level-2 value editor belongs under level 2")
            << family << "1" << ElementKind::ValueEditor2 << false << family;
        QTest::newRow("a check box of level 1 is never a child")
            << family << "1" << ElementKind::CheckBox1 << false << family;
    }

    void insertChildBlock()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, parent);
        QFETCH(ElementKind, kind);
        QFETCH(bool, inserted);
        QFETCH(QStringList, after);
        QStringList lines = before;
        // The marker follows the kind, but the rest is the same three lines throughout, even for
        // value editors, which normally carry three numbers as well. The rows test the place of
        // insertion, not whether the block is complete.
        QCOMPARE(InsertChildBlock(lines, parent, kind, block({ElementMarker(kind), "9", "E", "R"})),
                 inserted);
        QCOMPARE(lines, after);
    }

    // Values are found by counting the lines after the marker that are neither empty nor comments.
    // The first is the ID and is kept; the ones after it are replaced in place, so the layout
    // around them survives.
    void rewriteElementBlock_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("after");
        const QStringList editor = {"{CHECKBOX_1}", "1", "a", "b", "{value_editor_1}", "// id", "2",
                                    "", "eng", "// rus", "rus", "0", "", "10", "\\\\ def", "5",
                                    "extra", "{END_SCRIPT}"};

        QTest::newRow("label: captions only, comments and empty lines stay")
            << QStringList{"{LABEL}", "// id", "", "7", "//\ttext", "", "old eng", "\\\\ rus",
                           "old rus", "more", "{END_SCRIPT}"}
            << "7" << true
            << QStringList{"{LABEL}", "// id", "", "7", "//\ttext", "", "New & eng", "\\\\ rus",
                           "Новый", "more", "{END_SCRIPT}"};
        // The block's value lines are 2, eng, rus, 0, 10, 5 and extra. The ID stays, the next five
        // become the new captions, minimum, maximum and default, and extra lies beyond what a
        // value editor uses.
        QTest::newRow("value editor: lines 2 to 6, the seventh stays")
            << editor << "2" << true
            << QStringList{"{CHECKBOX_1}", "1", "a", "b", "{value_editor_1}", "// id", "2", "",
                           "New & eng", "// rus", "Новый", "-3", "", "30", "\\\\ def", "4",
                           "extra", "{END_SCRIPT}"};
        QTest::newRow("ID compared upper-cased, its line kept")
            << QStringList{"{RADIO_BUTTON}", "x7", "a", "b"} << "X7" << true
            << QStringList{"{RADIO_BUTTON}", "x7", "New & eng", "Новый"};
        QTest::newRow("first of two blocks with the ID")
            << QStringList{"{LABEL}", "1", "a", "b", "{LABEL}", "1", "c", "d"} << "1" << true
            << QStringList{"{LABEL}", "1", "New & eng", "Новый", "{LABEL}", "1", "c", "d"};
        QTest::newRow("missing ID") << editor << "3" << false << editor;
        // Only the ID and one caption come before the end marker. The b after it does not complete
        // the label, so the ID is reported as not found.
        QTest::newRow("incomplete block is no element")
            << QStringList{"{LABEL}", "1", "a", "{END_SCRIPT}", "b"} << "1" << false
            << QStringList{"{LABEL}", "1", "a", "{END_SCRIPT}", "b"};
    }

    void rewriteElementBlock()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, id);
        QFETCH(bool, found);
        QFETCH(QStringList, after);
        QStringList lines = before;
        // The numbers are given for every kind; only value editors take them.
        QCOMPARE(RewriteElementBlock(lines, id, {"New & eng", "Новый", "-3", "30", "4"}), found);
        // For the rows where nothing is found, after equals before: a failed call must not leave a
        // partly rewritten script.
        QCOMPARE(lines, after);
    }

    // A text fits if it can be written as one line and still be read as a value. Empty lines and
    // comments are skipped on reading and a marker starts or ends something, so any of these would
    // shift the values that follow.
    void isScriptValueText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("caption") << "Heavy tanks" << true;
        QTest::newRow("single slash") << "/ half" << true;
        // As with the end marker in the insertBlockAtEnd table, a trailing blank turns a marker
        // into an ordinary line, so this text is accepted.
        QTest::newRow("marker with a blank") << "{LABEL} " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash comment") << "// note" << false;
        // The C++ literal stands for two backslashes and a word. Two backslashes open a comment
        // just as two slashes do, so a network path cannot be a value.
        QTest::newRow("backslash comment") << "\\\\server" << false;
        QTest::newRow("marker") << "{label}" << false;
        QTest::newRow("end marker") << "{End_Script}" << false;
        QTest::newRow("line break") << "two\nlines" << false;
        QTest::newRow("carriage return") << "two\rlines" << false;
    }

    void isScriptValueText()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QCOMPARE(IsScriptValueText(text), fits);
    }
};

// This main creates a QCoreApplication without a GUI, so no display is needed. The moc file is
// included below it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestScriptEdit)
#include "tst_scriptedit.moc"
