/*
 * Checks how elements of a component script are copied, carried on the clipboard and pasted into a
 * working state that has not been committed. A case builds a script from tokens, takes a copy with
 * CopyElements, may pass it through a capture in a ContentStore and the encoded clipboard bytes,
 * then pastes it through a WorkingStateRef and reads the script back as tokens. Further cases
 * follow the data beyond the paste: undo and redo by diffing snapshots, the file copy made at the
 * commit, and the sweep of stored content. Order matters: a capture has to come before the
 * encoding that refers to it, and a snapshot before the paste it is to undo.
 */
#include "AttributeFiles.h"
#include "ContentStore.h"
#include "CrashJournal.h"
#include "ElementClipboard.h"
#include "FileIo.h"
#include "PastePlace.h"
#include "ScriptCheck.h"
#include "ScriptGenerator.h"
#include "ScriptSpan.h"
#include "StoreError.h"
#include "TestSupport.h"
#include "TextFiles.h"
#include "WorkingState.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Lets the refusal travel as a column value: addColumn and QFETCH keep test data by meta type,
// which an enum from another header lacks until it is declared here.
Q_DECLARE_METATYPE(PasteRefusal)

namespace {


// The elements of a script as tokens again ("C1.4 V1.5 ..."), "END" where the script ends.
QString tokens(const QStringList &lines)
{
    // One prefix for each of the six kinds, the same ones ScriptFromTokens reads, so an expected
    // script can be written as a plain string. A kind absent from this table would come out as a
    // bare ".ID".
    static const QHash<ElementKind, QString> names = {
        {ElementKind::Label, "L"},         {ElementKind::CheckBox1, "C1"},    {ElementKind::CheckBox2, "C2"},
        {ElementKind::ValueEditor1, "V1"}, {ElementKind::ValueEditor2, "V2"}, {ElementKind::RadioButton, "R"}};
    QStringList out;
    for (const ElementRecord &record : ScanElementScript(lines))
        out << names.value(record.Kind) + "." + record.Id;
    // The end marker is no element and gives no record, so it is looked for separately, and on the
    // last line alone. A script with anything after its marker therefore shows no END and the
    // comparison fails.
    if (!lines.isEmpty() && ClassifyScriptLine(lines.last()) == ScriptLineKind::EndScript)
        out << "END";
    return out.join(' ');
}

// Attribute edits are written to working copies before a commit, so the tests prepare and read
// this form of each file.
QString workingCopy(const QString &component, AttributeFile file)
{
    return AttributeFilePath(component, file, AttributeForm::Working);
}

// The in-memory part of a component's working state. ref() hands these fields to the paste and
// undo functions, which change them in place, so the tests look at the same Work afterwards; it
// must outlive the ref made from it.
struct Work
{
    QStringList script;
    QStringList deletions;
    PendingIncrements steps;
    QList<PendingFileCopy> files;
    WorkingStateRef ref() { return WorkingStateRef{script, deletions, steps, &files}; }
};

} // namespace

// Each slot makes its own temporary folder and Work, so the slots do not depend on their order.
// The write failure hook is the exception: it stays in force until an empty one is set, which is
// why it is cleared straight after the call it is meant for.
class TestElementClipboard : public QObject
{
    Q_OBJECT

private slots:
    // Where a copy of one element of the script goes with another selected, and what is refused;
    // every allowed child place is one the add page offers for that parent.
    void pastePlaces_data()
    {
        // The columns "copied" and "selected" hold element IDs, not positions. Rows that expect a
        // refusal repeat the starting script as "after", which also checks that a refused paste
        // leaves the script alone.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("after");
        QTest::addColumn<PasteRefusal>("refusal");

        // Check box 1 owns elements 2 to 5, with value editor 4 belonging to check box 3; label 6
        // stands alone; check box 7 owns 8. The highest ID is 8, so pasted elements are numbered
        // from 9.
        const QString family = "C1.1 V1.2 C2.3 V2.4 R.5 L.6 C1.7 C2.8 END";
        const auto none = PasteRefusal::None;
        QTest::newRow("label, nothing selected: at the end") << family << "6" << "" << "C1.1 V1.2 C2.3 V2.4 R.5 L.6 C1.7 C2.8 L.9 END" << none;
        // A copy of the same level goes behind the whole span of the selected element, here after
        // R.5. Directly after C1.1 it would cut the check box off from its children.
        QTest::newRow("label after a check box 1 with children")
            << family << "6" << "1" << "C1.1 V1.2 C2.3 V2.4 R.5 L.9 L.6 C1.7 C2.8 END" << none;
        // Copying 1 takes its span of five elements along, and they get 9 to 13 in script order,
        // so the value editors still follow their own boxes.
        QTest::newRow("check box 1 with its span after a label")
            << family << "1" << "6" << "C1.1 V1.2 C2.3 V2.4 R.5 L.6 C1.9 V1.10 C2.11 V2.12 R.13 C1.7 C2.8 END" << none;
        QTest::newRow("check box 1 after the last one, before the end")
            << family << "7" << "7" << "C1.1 V1.2 C2.3 V2.4 R.5 L.6 C1.7 C2.8 C1.9 C2.10 END" << none;
        QTest::newRow("check box 1 under a level-2 element") << family << "7" << "3" << family << PasteRefusal::LevelOneUnderElement;
        QTest::newRow("label under a value editor") << family << "6" << "2" << family << PasteRefusal::LevelOneUnderElement;
        // The selected sibling's span includes its value editor, so the new box goes after V2.4
        // and not between 3 and 4, where it would take over the editor.
        QTest::newRow("check box 2 after a sibling's value editor")
            << family << "8" << "3" << "C1.1 V1.2 C2.3 V2.4 C2.9 R.5 L.6 C1.7 C2.8 END" << none;
        QTest::newRow("check box 2 with its value editor after a radio button")
            << family << "3" << "5" << "C1.1 V1.2 C2.3 V2.4 R.5 C2.9 V2.10 L.6 C1.7 C2.8 END" << none;
        // With a possible parent selected, the copy becomes its last child: behind C2.8, before
        // the end marker.
        QTest::newRow("radio button as the last child of a check box 1")
            << family << "5" << "7" << "C1.1 V1.2 C2.3 V2.4 R.5 L.6 C1.7 C2.8 R.9 END" << none;
        QTest::newRow("check box 2 under a check box 1 with a value editor, last")
            << family << "8" << "1" << "C1.1 V1.2 C2.3 V2.4 R.5 C2.9 L.6 C1.7 C2.8 END" << none;
        QTest::newRow("check box 2 with nothing selected") << family << "8" << "" << family << PasteRefusal::LevelTwoWithoutParent;
        QTest::newRow("radio button under a label") << family << "5" << "6" << family << PasteRefusal::UnderLabel;
        QTest::newRow("check box 2 under a value editor") << family << "8" << "4" << family << PasteRefusal::UnderValueEditor;
        // A value editor is placed directly behind its owner, ahead of children already there:
        // V1.9 comes before C2.8, unlike a level-2 box, which goes last.
        QTest::newRow("value editor 1 right under a check box 1 that has none")
            << family << "2" << "7" << "C1.1 V1.2 C2.3 V2.4 R.5 L.6 C1.7 V1.9 C2.8 END" << none;
        QTest::newRow("value editor 1 under a check box 1 that has one") << family << "2" << "1" << family << PasteRefusal::ValueEditorTaken;
        QTest::newRow("value editor 1 under a check box 2") << family << "2" << "8" << family << PasteRefusal::ValueEditor1Misplaced;
        QTest::newRow("value editor 1 with nothing selected") << family << "2" << "" << family << PasteRefusal::ValueEditor1Misplaced;
        QTest::newRow("value editor 2 under a check box 2 that has none, the last element")
            << family << "4" << "8" << "C1.1 V1.2 C2.3 V2.4 R.5 L.6 C1.7 C2.8 V2.9 END" << none;
        QTest::newRow("value editor 2 under a radio button that has none")
            << family << "4" << "5" << "C1.1 V1.2 C2.3 V2.4 R.5 V2.9 L.6 C1.7 C2.8 END" << none;
        QTest::newRow("value editor 2 under a check box 2 that has one") << family << "4" << "3" << family << PasteRefusal::ValueEditorTaken;
        QTest::newRow("value editor 2 under a check box 1") << family << "4" << "7" << family << PasteRefusal::ValueEditor2Misplaced;
        QTest::newRow("value editor 2 under a value editor") << family << "4" << "2" << family << PasteRefusal::UnderValueEditor;
        QTest::newRow("value editor 2 with nothing selected") << family << "4" << "" << family << PasteRefusal::ValueEditor2Misplaced;
        // An ID that is not in the script is refused; it is not treated as if nothing were
        // selected, which would append the label at the end.
        QTest::newRow("unknown selection") << family << "6" << "99" << family << PasteRefusal::MissingElement;
        QTest::newRow("end of a script without an end marker gains one")
            << "L.1" << "1" << "" << "L.1 L.2 END" << none;
    }

    // Copies from a script and pastes into the same one, then checks an allowed place against the
    // kinds the add page offers. That second check keeps the paste rules and the add page from
    // drifting apart.
    void pastePlaces()
    {
        QFETCH(QString, before);
        QFETCH(QString, copied);
        QFETCH(QString, selected);
        QFETCH(QString, after);
        QFETCH(PasteRefusal, refusal);
        QTemporaryDir dir;
        Work work;
        work.script = ScriptFromTokens(before);
        const CopiedElements copy = CopyElements(dir.path(), work.script, copied, work.steps, work.files);
        QVERIFY(!copy.isEmpty());
        const PasteResult result = PasteElements(dir.path(), copy, selected, work.ref());
        QCOMPARE(result.refusal, refusal);
        QCOMPARE(tokens(work.script), after);
        QVERIFY(refusal == PasteRefusal::None || !PasteRefusalText(refusal).isEmpty());
        // A place under the selected element is one the add page offers there.
        const QList<ElementRecord> records = ScanElementScript(ScriptFromTokens(before));
        // The index refers to the script before the paste, which is rebuilt from its tokens
        // because work.script has changed by now. It is negative when no element matches, and the
        // add page check is then skipped.
        const int parent = FindElementIndex(records, selected);
        const ElementKind kind = copy.elements.first().kind;
        if (refusal == PasteRefusal::None && parent >= 0) {
            const ElementRecord &record = records.at(parent);
            // These pairs stand side by side, so the selected element is a neighbour and not the
            // parent, and the add page's child kinds say nothing about them. Example: radio button
            // 5 selected and check box 3 copied gives two children of check box 1.
            const bool sibling = (record.Kind == kind) || (record.Kind == ElementKind::Label && kind == ElementKind::CheckBox1)
                || (record.Kind == ElementKind::CheckBox1 && kind == ElementKind::Label)
                || (record.Kind == ElementKind::CheckBox2 && kind == ElementKind::RadioButton)
                || (record.Kind == ElementKind::RadioButton && kind == ElementKind::CheckBox2);
            // An editor counts if the record says so or if the next record is a ValueEditor2
            // child. Parent is a position in the list, not an ID: for C2.3 at position 2, V2.4 at
            // position 3 has Parent 2.
            const bool hasEditor = record.HasValueEditor
                || (parent + 1 < records.size() && records.at(parent + 1).Parent == parent
                    && records.at(parent + 1).Kind == ElementKind::ValueEditor2);
            QVERIFY(sibling || KindsOfAddMode(ChildAddMode(record.Kind, hasEditor)).contains(kind));
        }
    }

    // The copy carries entries, steps and folder files; the paste writes them for the new IDs into
    // another component's working state, leaves the source alone, and undo restores every byte.
    void copyCarriesEverythingBetweenComponents()
    {
        QTemporaryDir dir;
        const QString source = dir.path() + "/A", target = dir.path() + "/B";
        // Element 1 has two folder files, one of them nested; element 2 has a step in its
        // Increment.ini; hints exist for 1 and 3 but not for 2. Each kind of data can thus be
        // followed to its own new ID.
        WriteRaw(source + "/ID_1/screenshot.jpg", "jpeg bytes");
        WriteRaw(source + "/ID_1/Files for copy/Rus/Assets/a.xml", "<a/>");
        WriteRaw(source + "/ID_2/Increment.ini", AnsiFile({"5"}));
        WriteRaw(workingCopy(source, AttributeFile::Hints), AnsiFile({"ID=1", "подсказка", "hint", "ID=3", "три", "three"}));
        WriteRaw(workingCopy(source, AttributeFile::RequiresDll), AnsiFile({"ID=3", "1", "0"}));
        WriteRaw(workingCopy(source, AttributeFile::DependGroups), AnsiFile({"ID=1", "1"}));
        Work from;
        from.script = ScriptFromTokens("C1.1 V1.2 R.3 C1.4 END");
        // A waiting step for an ID outside the copied span, so the source state is not empty while
        // element 2 still has to get its step from its folder.
        from.steps.append("9", "4");
        QDir().mkpath(source + "/ID_4");
        const QByteArray sourceHints = ReadRaw(workingCopy(source, AttributeFile::Hints));

        const CopiedElements copy = CopyElements(source, from.script, "1", from.steps, from.files);
        // The span of check box 1 ends before the next level-1 element, C1.4, which leaves 1, 2
        // and 3.
        QCOMPARE(copy.elements.size(), 3);
        QCOMPARE(copy.elements.at(1).step, QString("5"));
        QCOMPARE(copy.elements.at(0).files.size(), 2);
        // The files come in path order, and "F" sorts before "s", so the nested file is first.
        // Later checks by position rely on this.
        QCOMPARE(copy.elements.at(0).files.at(0).relativePath, QString("Files for copy/Rus/Assets/a.xml"));
        QVERIFY(copy.elements.at(1).files.isEmpty());  // the step is no file to copy

        Work to;
        to.script = ScriptFromTokens("C1.1 C1.2 END");
        WriteRaw(workingCopy(target, AttributeFile::Hints), AnsiFile({"ID=2", "b", "b"}));
        // Undo is worked out as the difference between two snapshots, so this one has to be taken
        // before the paste.
        const WorkingStateSnapshot before = TakeWorkingState(target, to.ref());
        const PasteResult result = PasteElements(target, copy, "1", to.ref());
        // The target's highest ID is 2, so 1, 2 and 3 of the source become 3, 4 and 5. The
        // entries, steps and files checked below follow this mapping.
        QCOMPARE(result.newIds, QStringList({"3", "4", "5"}));
        QCOMPARE(tokens(to.script), QString("C1.1 C1.3 V1.4 R.5 C1.2 END"));
        QCOMPARE(to.script.mid(4, 4), QStringList({"{CHECKBOX_1}", "3", "E1", "R1"}));
        // New entries are added behind the existing one. Element 4 gets none, because its
        // original, element 2, had no hint.
        QCOMPARE(ReadRaw(workingCopy(target, AttributeFile::Hints)),
                 AnsiFile({"ID=2", "b", "b", "ID=3", "подсказка", "hint", "ID=5", "три", "three"}));
        QCOMPARE(ReadRaw(workingCopy(target, AttributeFile::RequiresDll)), AnsiFile({"ID=5", "1", "0"}));
        QCOMPARE(ReadRaw(workingCopy(target, AttributeFile::DependGroups)), AnsiFile({"ID=3", "1"}));
        QCOMPARE(to.steps.stepOf("4"), std::optional<QString>("5"));
        QCOMPARE(to.files.size(), 2);
        // Without a capture the waiting file points at the absolute path in the source component,
        // so that file still has to be there at the commit.
        QCOMPARE(to.files.at(1), (PendingFileCopy{"3", "screenshot.jpg", QDir(source).absoluteFilePath("ID_1/screenshot.jpg")}));
        QVERIFY(!QFileInfo::exists(target + "/ID_3"));  // nothing is copied before the commit
        QCOMPARE(ReadRaw(workingCopy(source, AttributeFile::Hints)), sourceHints);

        // Undo takes the paste back to the byte; a missing working copy stays missing.
        const WorkingStateChange change = DiffWorkingState(before, TakeWorkingState(target, to.ref()));
        // The flag is the direction: false takes the change back, true further down applies it
        // again. Both start from the same stored difference.
        QCOMPARE(ApplyWorkingStateChange(target, change, false, to.ref()), ChangeOutcome::Applied);
        QCOMPARE(to.script, before.script);
        QVERIFY(to.files.isEmpty());
        QVERIFY(to.steps.isEmpty());
        QCOMPARE(ReadRaw(workingCopy(target, AttributeFile::Hints)), AnsiFile({"ID=2", "b", "b"}));
        // The paste created this file, so undo has to remove it; leaving it empty would not be the
        // earlier state.
        QVERIFY(!QFileInfo::exists(workingCopy(target, AttributeFile::RequiresDll)));
        QCOMPARE(ApplyWorkingStateChange(target, change, true, to.ref()), ChangeOutcome::Applied);
        QCOMPARE(to.files.size(), 2);

        // The commit's copy: files arrive, a missing source is named, a file put there since is kept.
        WriteRaw(target + "/ID_3/screenshot.jpg", "newer");
        QFile::remove(source + "/ID_1/Files for copy/Rus/Assets/a.xml");
        // The last argument names the elements whose files are wanted. Sources that no longer
        // exist are returned as a list and do not stop the copy, so one lost file does not hold
        // back the others.
        const QStringList missing = CopyPendingFiles(target, to.files, {"3", "4", "5"});
        QCOMPARE(missing, QStringList({QDir(source).absoluteFilePath("ID_1/Files for copy/Rus/Assets/a.xml")}));
        QCOMPARE(ReadRaw(target + "/ID_3/screenshot.jpg"), QByteArray("newer"));
        // Element 7 is not among the wanted IDs, so its entry is passed over although the source
        // file exists, and it is not reported as missing either.
        QVERIFY(CopyPendingFiles(target, {{"7", "x.txt", source + "/ID_1/screenshot.jpg"}}, {"3"}).isEmpty());
        QVERIFY(!QFileInfo::exists(target + "/ID_7"));  // an element deleted since gets nothing
    }

    // A copy of an element pasted earlier and not committed takes its waiting files along.
    void copyOfPastedElementKeepsWaitingFiles()
    {
        QTemporaryDir dir;
        Work work;
        work.script = ScriptFromTokens("C1.1 C1.2 END");
        // The source path need not exist: the copy takes the entry from the waiting list and does
        // not open the file. The element has no folder here, so the list is the one place its file
        // is known from.
        work.files = {{"2", "screenshot.jpg", "/elsewhere/ID_9/screenshot.jpg"}};
        const CopiedElements copy = CopyElements(dir.path(), work.script, "2", work.steps, work.files);
        QCOMPARE(copy.elements.first().files, (QList<ElementFolderFile>{{"screenshot.jpg", "/elsewhere/ID_9/screenshot.jpg"}}));
        DropPendingFileCopies(work.files, {"2"});
        QVERIFY(work.files.isEmpty());
    }

    // The clipboard's own format gives back the copy, its files from the capture it refers to.
    void clipboardFormat()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        WriteRaw(dir.path() + "/ID_1/a.txt", "a");
        Work work;
        work.script = ScriptFromTokens("C1.1 C2.2 V2.3 END");
        CopiedElements copy = CopyElements(dir.path(), work.script, "1", work.steps, work.files);
        // Fills in the copy in place, with the capture's ID and the stored object of each file.
        // Decoding later finds the files through that ID, so the comparison below covers them too.
        CaptureCopiedElements(copy, store);
        const QByteArray bytes = EncodeCopiedElements(copy);
        QCOMPARE(DecodeCopiedElements(bytes, store), copy);
        QCOMPARE(CaptureOfCopiedElements(bytes), copy.captureId);
        // The plain text for other programs holds the copied blocks with CRLF after each line, the
        // last included, and no end marker, since it is a piece of a script.
        QCOMPARE(CopiedElementsText(copy), QString(ScriptFromTokens("C1.1 C2.2 V2.3").join("\r\n") + "\r\n"));
    }

    // Nothing of the clipboard's own format is trusted: every line, every entry's value count and
    // every file is checked, and what does not hold is refused saying why.
    void clipboardFormatRefusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");

        // The first column selects the branch that spoils the data, the second is a piece of the
        // message expected in return, so a refusal for some other cause does not pass.
        QTest::newRow("other version") << "version" << "другой версией";
        QTest::newRow("cut short") << "cut" << "не читаются";
        QTest::newRow("not the editor's") << "plain" << "не элементы";
        QTest::newRow("block without its ID line") << "block" << "";
        QTest::newRow("CR in a script line") << "line CR" << "строка скрипта";
        QTest::newRow("LF in a caption") << "line LF" << "перевод строки";
        QTest::newRow("NUL in a script line") << "line NUL" << "нулевой символ";
        QTest::newRow("LF in a hint") << "value LF" << "значение элемента 1 в файле Hints.ini";
        QTest::newRow("NUL in a group") << "value NUL" << "Depend_groups.ini";
        QTest::newRow("a third line in a hints entry") << "value extra" << "в файле Hints.ini 3 строк значений вместо 2";
        QTest::newRow("one line in a DLL entry") << "value short" << "Requires_dll.ini 1 строк значений вместо 2";
        QTest::newRow("LF in a step") << "step LF" << "шаг элемента 3";
        QTest::newRow("capture named as a path") << "capture path" << "не имя снимка";
        QTest::newRow("capture gone") << "capture gone" << "больше нет";
        QTest::newRow("capture cut short") << "capture cut" << "повреждён";
        QTest::newRow("file leaving its element folder") << "file escapes" << "за папку элемента";
        QTest::newRow("file of an element not copied") << "file elsewhere" << "за папку элемента";
    }

    void clipboardFormatRefusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        WriteRaw(dir.path() + "/ID_1/a.txt", "a");
        Work work;
        // Elements 0, 1 and 2 in the list are IDs 1, 2 and 3. The value editor at index 2 is the
        // one that can carry a step.
        work.script = ScriptFromTokens("C1.1 C2.2 V2.3 END");
        CopiedElements copy = CopyElements(dir.path(), work.script, "1", work.steps, work.files);
        copy.elements[0].entries[int(AttributeFile::Hints)] = QStringList{"подсказка", "hint"};
        copy.elements[0].entries[int(AttributeFile::RequiresDll)] = QStringList{"1", "0"};
        copy.elements[0].entries[int(AttributeFile::DependGroups)] = QStringList{"1"};
        copy.elements[2].step = "5";
        CaptureCopiedElements(copy, store);
        QVERIFY(!copy.captureId.isEmpty());
        // The copy has to decode before it is spoiled; otherwise a refusal below could come from
        // the preparation and not from the change.
        QCOMPARE(DecodeCopiedElements(EncodeCopiedElements(copy), store), copy);

        const QString captureFile = store.root() + "/captures/" + copy.captureId + ".capture";
        // Kept for the captures written by hand below: they name an object that does exist, so the
        // path is the one thing wrong with them.
        const QString object = copy.elements[0].files[0].content;
        // Points into the copy itself so that the branches can edit the entry directly. It holds
        // only as long as the lists it passes through are not copied or resized.
        QStringList *hints = &copy.elements[0].entries[int(AttributeFile::Hints)];
        QByteArray bytes;
        // These three changes are made to finished bytes. The others alter the copy or its capture
        // first and encode afterwards.
        if (change == "version" || change == "cut" || change == "plain") {
            bytes = EncodeCopiedElements(copy);
            if (change == "version")
                bytes[19] = char(bytes.at(19) + 1);  // the version follows the 16-byte mark
            else if (change == "cut")
                bytes.chop(3);
            else
                bytes = "plain text";
        } else {
            if (change == "block")
                copy.lines.removeAt(1);  // the check's rules hold for what comes from outside too
            else if (change == "line CR")
                copy.lines[2] += "\r";
            else if (change == "line LF")
                copy.lines[3] = "Галочка\n{LABEL}";
            else if (change == "line NUL")
                copy.lines[2] += QChar(0);
            else if (change == "value LF")
                (*hints)[0] += "\nID=7";
            else if (change == "value NUL")
                copy.elements[0].entries[int(AttributeFile::DependGroups)][0] += QChar(0);
            else if (change == "value extra")
                *hints << "ID=2";
            else if (change == "value short")
                copy.elements[0].entries[int(AttributeFile::RequiresDll)].removeLast();
            else if (change == "step LF")
                copy.elements[2].step = "5\n7";
            else if (change == "capture path")
                copy.captureId = "../../journals/component-x";
            else if (change == "capture gone")
                QVERIFY(QFile::remove(captureFile));
            else if (change == "capture cut")
                WriteRaw(captureFile, ReadRaw(captureFile).left(40));
            else if (change == "file escapes")
                copy.captureId = store.writeCapture({{"1/../../Tirno.ini", object, 1}});
            else if (change == "file elsewhere")
                copy.captureId = store.writeCapture({{"9/a.txt", object, 1}});
            // Encoding stands outside the try block: it has to accept the spoiled copy as it is,
            // since the refusal is expected from decoding.
            bytes = EncodeCopiedElements(copy);
        }
        // QFAIL leaves the function, so the catch block is reached just when decoding throws. The
        // whole message is printed if the expected piece is not in it.
        try {
            DecodeCopiedElements(bytes, store);
            QFAIL("decoded");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().contains(reason), qPrintable(error.text()));
        }
    }

    // A cut element's files come along from its capture after its folder has gone (a commit sent
    // it to the trash): the paste's waiting files are the capture's objects, checked at the commit.
    void captureOutlivesItsFolder()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString source = dir.path() + "/A", target = dir.path() + "/B";
        const QByteArray big(300000, 'x');
        WriteRaw(source + "/ID_1/InfoBigRus.txt", "описание");
        WriteRaw(source + "/ID_1/Files for copy/Rus/big.dds", big);
        WriteRaw(source + "/ID_2/Files for copy/same.dds", big);
        Work from;
        from.script = ScriptFromTokens("C1.1 C2.2 END");
        CopiedElements copy = CopyElements(source, from.script, "1", from.steps, from.files);
        CaptureCopiedElements(copy, store);
        const QByteArray clipboard = EncodeCopiedElements(copy);
        // Gone after the encoding and before the decoding, so whatever arrives in the target below
        // has to come from the stored objects.
        QVERIFY(QDir(source).removeRecursively());

        Work to;
        to.script = ScriptFromTokens("C1.1 END");
        // The target component has no folder yet. Its one check box has ID 1, so the pasted
        // elements become 2 and 3.
        QVERIFY(PasteElements(target, DecodeCopiedElements(clipboard, store), "", to.ref()).pasted());
        QCOMPARE(to.files.size(), 3);
        // Each waiting file now has an object of the store as its source, and the name worked out
        // from that path matches the content name it carries, which the commit checks against.
        for (const PendingFileCopy &file : std::as_const(to.files))
            QCOMPARE(store.objectNameOf(file.source), file.content);
        QCOMPARE(QFileInfo(to.files.at(0).source).size(), big.size());

        // A copy of the pasted, uncommitted element refers to the same objects without storing
        // them again.
        SetWriteFailureHook([](const QString &path) { return path.contains("/content/tmp/"); });
        // While the hook is set, a write below content/tmp fails. The capture still succeeds,
        // which shows that the objects already stored are used again.
        CopiedElements again = CopyElements(target, to.script, "2", to.steps, to.files);
        CaptureCopiedElements(again, store);
        SetWriteFailureHook({});
        QCOMPARE(again.elements.at(0).files.at(0).source, to.files.at(0).source);

        QVERIFY(CopyPendingFiles(target, to.files, {"2", "3"}).isEmpty());
        QCOMPARE(ReadRaw(target + "/ID_2/InfoBigRus.txt"), QByteArray("описание"));
        QCOMPARE(ReadRaw(target + "/ID_2/Files for copy/Rus/big.dds"), big);
        QCOMPARE(ReadRaw(target + "/ID_3/Files for copy/same.dds"), big);

        // An object changed since is refused at the commit, naming it.
        WriteRaw(to.files.at(0).source, "changed");
        // A file already present in the element folder is kept, so with the folder in place the
        // changed object would not be copied at all. Removing it forces the copy and with it the
        // check.
        QDir(target + "/ID_2").removeRecursively();
        try {
            CopyPendingFiles(target, to.files, {"2"});
            QFAIL("copied a changed object");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().contains(QDir::toNativeSeparators(to.files.at(0).source)), qPrintable(error.text()));
        }
    }

    // A capture that cannot be made (a file that cannot be read, a full disk) changes nothing.
    void failedCaptureChangesNothing()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        WriteRaw(dir.path() + "/ID_1/a.txt", "a");
        Work work;
        work.script = ScriptFromTokens("C1.1 END");
        CopiedElements copy = CopyElements(dir.path(), work.script, "1", work.steps, work.files);
        // A successful capture alters the copy in place, so the untouched state is kept for
        // comparison.
        const CopiedElements before = copy;
        SetWriteFailureHook([](const QString &path) { return path.contains("/content/"); });
        try {
            CaptureCopiedElements(copy, store);
            QFAIL("captured on a full disk");
        } catch (const StoreError &error) {
            // The hook makes the write fail like a full disk, and the system's own wording has to
            // reach the user's message.
            QVERIFY2(error.text().contains("No space left on device"), qPrintable(error.text()));
        }
        // Cleared before the checks, since a failed check returns from the function and would
        // leave the hook on for later slots.
        SetWriteFailureHook({});
        QCOMPARE(copy, before);
        QVERIFY(!QFileInfo::exists(store.root() + "/captures"));
    }

    // The sweep keeps the clipboard's capture and the objects of the journals' waiting files.
    void sweepKeepsWhatIsReferredTo()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        WriteRaw(dir.path() + "/ID_1/clipboard.txt", "on the clipboard");
        WriteRaw(dir.path() + "/ID_2/journal.txt", "in a journal");
        WriteRaw(dir.path() + "/ID_3/nothing.txt", "referred to by nothing");
        Work work;
        work.script = ScriptFromTokens("C1.1 C1.2 C1.3 END");
        QList<CopiedElements> copies;
        // Three separate captures with one file each: the first will be on the clipboard, the
        // second named by a journal, the third by neither.
        for (const char *id : {"1", "2", "3"}) {
            copies << CopyElements(dir.path(), work.script, id, work.steps, work.files);
            CaptureCopiedElements(copies.last(), store);
        }
        CrashJournal journal;
        journal.workingCopies = QList<JournalWorkingCopy>(AllAttributeFiles().size());
        const ElementFolderFile &waiting = copies.at(1).elements.at(0).files.at(0);
        // The journal names the object itself and not the capture it came from. That is why the
        // second capture may go while its object has to stay.
        journal.pendingFileCopies = {{"7", waiting.relativePath, waiting.source, waiting.content}};
        WriteJournal(dir.filePath("journals/component-x.journal"), journal);
        WriteRaw(dir.filePath("journals/component-y.journal.damaged"), "not a journal");

        // Passed as the sweep's time, so content written a moment ago counts as eight days old and
        // can be removed.
        const QDateTime later = QDateTime::currentDateTimeUtc().addDays(8);
        const SweepResult result = SweepCapturedContent(store, EncodeCopiedElements(copies.at(0)), dir.filePath("journals"), {}, later);
        QVERIFY(result.failures.isEmpty());
        // The captures of the second and third copy go, but just one object does: the second one's
        // is still needed by the journal. The damaged journal beside it causes no failure.
        QCOMPARE(result.removedCaptures.size(), 2);
        QCOMPARE(result.removedObjects, QStringList({copies.at(2).elements.at(0).files.at(0).content}));
        QCOMPARE(DecodeCopiedElements(EncodeCopiedElements(copies.at(0)), store), copies.at(0));
        QCOMPARE(store.readObject(waiting.content), QByteArray("in a journal"));
    }

    void textBlocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("after");  // empty: refused
        QTest::addColumn<QString>("reason");

        // A check box block has four lines and a value editor 2 block seven: marker, number, two
        // captions and three values. The numbers 70 and 71 are replaced on pasting; the script's
        // highest ID is 2, so they become 3 and 4.
        const QString cb2 = "{CHECKBOX_2}\n70\nBox\nГалочка\n{VALUE_EDITOR_2}\n71\nValue\nЗначение\n0\n10\n5\n";
        QTest::newRow("blocks inside a message, under the selected check box 1")
            << "Вот мой элемент:\n" + cb2 + "{END_SCRIPT}\nСпасибо!" << "1" << "C1.1 C2.3 V2.4 L.2 END" << "";
        QTest::newRow("level-1 blocks at the end") << "{LABEL}\r\n5\r\nT\r\nН\r\n{CHECKBOX_1}\r\n6\r\nA\r\nБ\r\n" << ""
                                                   << "C1.1 L.2 L.3 C1.4 END" << "";
        QTest::newRow("no blocks") << "Просто текст" << "" << "" << "нет ни одного";
        QTest::newRow("marker out of order") << "{LABEL}\n5\nT\nН\n{VALUE_EDITOR_1}\n6\nA\nБ\n0\n1\n0\n" << ""
                                             << "" << "{VALUE_EDITOR_1}";
        // The text has the word in lower case and the row expects it in capitals, because
        // contains() is case-sensitive and the refusal shows it in that form.
        QTest::newRow("number that is not one") << "{CHECKBOX_1}\n5\nT\nН\n{VALUE_EDITOR_1}\n6\nA\nБ\n0\nмного\n0\n"
                                                << "" << "" << "МНОГО";
        // A text whose sole block is incomplete is refused as having no full block; when a whole
        // block comes first, as in the next row, the refusal says what the later one lacks.
        QTest::newRow("block cut short") << "{CHECKBOX_1}\n5\nT\n" << "" << "" << "полного блока";
        QTest::newRow("second block cut short") << "{LABEL}\n5\nT\nН\n{CHECKBOX_1}\n6\nA\n" << "" << "" << "не хватает";
    }

    void textBlocks()
    {
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(QString, after);
        QFETCH(QString, reason);
        QString refusal;
        const CopiedElements copy = CopiedElementsFromText(text, &refusal);
        // Refused rows end here: the copy has to be empty and the refusal must give the reason,
        // and there is nothing to paste.
        if (after.isEmpty()) {
            QVERIFY(copy.isEmpty());
            QVERIFY2(refusal.contains(reason), qPrintable(refusal));
            return;
        }
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QTemporaryDir dir;
        Work work;
        work.script = ScriptFromTokens("C1.1 L.2 END");
        QVERIFY(PasteElements(dir.path(), copy, selected, work.ref()).pasted());
        QCOMPARE(tokens(work.script), after);
        // Text carries script lines alone, so no file may be waiting after the paste.
        QVERIFY(work.files.isEmpty());
    }

    // Over generated scripts: any element pasted at any place the rules allow gives a script the
    // check accepts, with the copied elements' texts and entries under new IDs, and undo restores
    // the working state byte for byte.
    void pasteAnywhereKeepsScriptValid()
    {
        // The seed goes into the message of the QVERIFY2 checks, so a script that fails can be
        // generated again from it.
        for (unsigned seed = 1; seed <= 150; ++seed) {
            ScriptGenerator generator(seed);
            QTemporaryDir dir;
            Work work;
            work.script = generator.generate();
            const QList<ElementRecord> records = ScanElementScript(work.script);
            if (records.isEmpty())
                continue;
            QStringList hints;
            // About half the elements other than labels get a hint, so pastes of elements with and
            // without an entry both occur.
            for (const ElementRecord &record : records)
                if (record.Kind != ElementKind::Label && generator.pick(2))
                    hints << "ID=" + record.Id << "рус " + record.Id << "eng " + record.Id;
            WriteRaw(workingCopy(dir.path(), AttributeFile::Hints), AnsiFile(hints));
            const ElementRecord &copied = records.at(generator.pick(int(records.size())));
            const CopiedElements copy = CopyElements(dir.path(), work.script, copied.Id, work.steps, work.files);
            // Shifts the draw down by one so that "nothing selected" is among the choices: with
            // three records the draw is 0 to 3 and the index -1 to 2.
            const int selected = generator.pick(int(records.size()) + 1) - 1;
            const QString selectedId = selected < 0 ? QString() : records.at(selected).Id;

            const WorkingStateSnapshot before = TakeWorkingState(dir.path(), work.ref());
            const QByteArray hintsBefore = ReadRaw(workingCopy(dir.path(), AttributeFile::Hints));
            const PasteResult result = PasteElements(dir.path(), copy, selectedId, work.ref());
            const QByteArray context = QByteArray("seed ") + QByteArray::number(seed);
            // Many random pairs are not allowed. Such a refusal is fine as long as the script is
            // unchanged, and the seed is then finished.
            if (!result.pasted()) {
                QVERIFY2(work.script == before.script, context);
                continue;
            }
            const QString text = work.script.join("\r\n") + "\r\n";
            QVERIFY2(CheckElementScriptFully(AnsiFile(work.script), dir.path(), true).objections.isEmpty(), context);
            const QList<ElementRecord> afterRecords = ScanElementScript(work.script);
            QCOMPARE(afterRecords.size(), records.size() + copy.elements.size());
            const QStringList hintLines = LoadLines(workingCopy(dir.path(), AttributeFile::Hints)).lines;
            for (qsizetype i = 0; i < copy.elements.size(); ++i) {
                // The new IDs run parallel to the copied elements: newIds[i] belongs to
                // elements[i]. The new element is looked up in the script after the paste, the
                // original in the records read before it.
                const int at = FindElementIndex(afterRecords, result.newIds.at(i));
                QVERIFY2(at >= 0, context);
                const int original = FindElementIndex(records, copy.elements.at(i).id);
                QCOMPARE(afterRecords.at(at).Kind, records.at(original).Kind);
                QCOMPARE(afterRecords.at(at).CaptionRus, records.at(original).CaptionRus);
                // Both hints are read from the file after the paste, so this also shows that the
                // original's entry survived the writing of the new one.
                QCOMPARE(ReadHints(hintLines, result.newIds.at(i)).rus,
                         ReadHints(LoadLines(workingCopy(dir.path(), AttributeFile::Hints)).lines, copy.elements.at(i).id).rus);
            }
            const WorkingStateChange change = DiffWorkingState(before, TakeWorkingState(dir.path(), work.ref()));
            // The result has to match in both places: the script lines held in memory and the
            // bytes of the hints file on disk.
            QCOMPARE(ApplyWorkingStateChange(dir.path(), change, false, work.ref()), ChangeOutcome::Applied);
            QVERIFY2(work.script == before.script, context);
            QCOMPARE(ReadRaw(workingCopy(dir.path(), AttributeFile::Hints)), hintsBefore);
            Q_UNUSED(text);
        }
    }
};

// The tests need no window system, so a main without a GUI application is enough. The moc include
// below has to stay after the class, because Q_OBJECT is used in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestElementClipboard)
#include "tst_elementclipboard.moc"
