// Taking the element page's working state back and forth across the changes of its commands:
// what a change keeps, that any sequence of commands undone in turn gives every file back byte
// for byte, and that an undo that cannot be carried out whole changes nothing.
#include "AttributeFiles.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "ScriptEdit.h"
#include "ScriptGenerator.h"
#include "ScriptSpan.h"
#include "StoreError.h"
#include "TestSupport.h"
#include "WorkingState.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

namespace {

// A component folder with a working state: a generated script, working copies in different
// encodings (one of them missing), element folders for some of the elements.
struct Component
{
    QTemporaryDir dir;
    QString path;
    QStringList script;
    QStringList pendingFolderDeletions;
    PendingIncrements pendingSteps;

    explicit Component(unsigned seed)
    {
        path = dir.path();
        ScriptGenerator generator(seed);
        script = generator.generate();
        QStringList hints, alignment, dll, depend;
        for (const ElementRecord &r : ScanElementScript(script)) {
            if (generator.pick(2))
                hints << "ID=" + r.Id << "Подсказка " + r.Id << "Hint " + r.Id;
            if (r.Kind == ElementKind::Label)
                alignment << "ID=" + r.Id << "3";
            if (generator.pick(3) == 0)
                dll << "ID=" + r.Id << "1" << "0";
            if (r.Kind == ElementKind::CheckBox1 && generator.pick(2))
                depend << "ID=" + r.Id << "1";
            if (generator.pick(2))
                CreateFolderPath(path + "/ID_" + r.Id);
        }
        save(AttributeFile::Hints, {hints, TextEncoding::Ansi});
        save(AttributeFile::Alignment, {alignment, TextEncoding::Utf8});
        save(AttributeFile::RequiresDll, {dll, TextEncoding::Utf16LE});
        save(AttributeFile::DependGroups, {depend, TextEncoding::Ansi});
        // "Combobox_list.temp" is missing: the first delete writes it as an empty file.
    }

    WorkingStateRef state() { return {script, pendingFolderDeletions, pendingSteps}; }
    QString file(AttributeFile file) const { return AttributeFilePath(path, file, AttributeForm::Working); }
    void save(AttributeFile which, const LineList &list) const { SaveLines(file(which), list); }
};

// Everything a change may touch, byte for byte, and whether each working copy exists.
struct Picture
{
    QStringList script;
    QStringList pendingFolderDeletions;
    QList<QPair<QString, QString>> pendingSteps;
    QList<QByteArray> copies;  // "missing" for a missing copy

    bool operator==(const Picture &o) const
    {
        return script == o.script && pendingFolderDeletions == o.pendingFolderDeletions
            && pendingSteps == o.pendingSteps && copies == o.copies;
    }
};

Picture pictureOf(Component &c)
{
    Picture p{c.script, c.pendingFolderDeletions, c.pendingSteps.pairs(), {}};
    for (const AttributeFile file : AllAttributeFiles())
        p.copies << (QFileInfo::exists(c.file(file)) ? ReadRaw(c.file(file)) : QByteArray("missing"));
    return p;
}

// Runs one randomly chosen command of the element page on the component, through the same store
// functions the page uses; returns its name.
QString runCommand(Component &c, std::mt19937 &rng)
{
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const QList<ElementRecord> records = ScanElementScript(c.script);
    const QString id = records.isEmpty() ? QString() : records.at(pick(int(records.size()))).Id;
    switch (records.isEmpty() ? 0 : pick(7)) {
    case 0: {
        const QString added = NewElementId(c.script, c.pendingFolderDeletions);
        const ElementKind kind = pick(2) ? ElementKind::CheckBox1 : ElementKind::Label;
        InsertBlockAtEnd(c.script, MakeElementBlock(kind, added, "New " + added, "Новый " + added));
        AppendEntryToFile(c.file(AttributeFile::Hints), added, {"П", "H"});
        if (kind == ElementKind::CheckBox1)
            AppendEntryToFile(c.file(AttributeFile::ComboboxList), added, {"1"});
        return "add " + added;
    }
    case 1: {
        const QString added = NewElementId(c.script, c.pendingFolderDeletions);
        const ElementKind kind = pick(2) ? ElementKind::CheckBox2 : ElementKind::ValueEditor1;
        if (InsertChildBlock(c.script, id, kind, MakeElementBlock(kind, added, "E", "Р", "0", "5", "1"))) {
            AppendEntryToFile(c.file(AttributeFile::RequiresDll), added, {"0", "1"});
            if (IsValueEditor(kind))
                c.pendingSteps.append(added, "2");
        }
        return "add child " + added + " to " + id;
    }
    case 2: {
        const QString n = QString::number(pick(1000));
        RewriteElementBlock(c.script, id, {"Eng " + n, "Рус " + n, "1", "99", "7"});
        ReplaceOrAppendEntryInFile(c.file(AttributeFile::Hints), id, {"Подсказка " + n, "Hint " + n});
        ReplaceOrAppendEntryInFile(c.file(AttributeFile::Alignment), id, {n});
        c.pendingSteps.append(id, n);
        return "apply " + id;
    }
    case 3: {
        const DeletedSpan deleted = DeleteElementSpan(c.script, id);
        ClearDeletedElements(c.path, deleted.span.ids, c.pendingFolderDeletions);
        return "delete " + id;
    }
    case 4:
    case 5:
        MoveElementUp(c.script, id);
        return "up " + id;
    default:
        MoveElementDown(c.script, id);
        return "down " + id;
    }
}

// A list change in the table's notation: items are single letters.
QList<QString> letters(const QString &text)
{
    QList<QString> items;
    for (const QChar ch : text)
        items << QString(ch);
    return items;
}

} // namespace

class TestWorkingState : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetWriteFailureHook({}); }

    // The change keeps the run between the common beginning and end, and leads both ways.
    void diffLists_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("same") << "abc" << "abc" << 3 << "" << "";
        QTest::newRow("both empty") << "" << "" << 0 << "" << "";
        QTest::newRow("insert in the middle") << "abcd" << "abXYcd" << 2 << "" << "XY";
        QTest::newRow("delete at the end") << "abcd" << "ab" << 2 << "cd" << "";
        QTest::newRow("delete at the start") << "abcd" << "cd" << 0 << "ab" << "";
        QTest::newRow("replace one") << "abcd" << "abXd" << 2 << "c" << "X";
        QTest::newRow("move a run up") << "abcdef" << "adebcf" << 1 << "bcde" << "debc";
        QTest::newRow("repeated items") << "aaa" << "aaaa" << 3 << "" << "a";
        QTest::newRow("from nothing") << "" << "xyz" << 0 << "" << "xyz";
        QTest::newRow("to nothing") << "xyz" << "" << 0 << "xyz" << "";
    }

    void diffLists()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, at);
        QFETCH(QString, removed);
        QFETCH(QString, inserted);
        const ListChange<QString> change = DiffLists(letters(before), letters(after));
        QCOMPARE(change.at, at);
        QCOMPARE(change.before, letters(removed));
        QCOMPARE(change.after, letters(inserted));

        QList<QString> list = letters(before);
        QVERIFY(ListHoldsStart(list, change, true));
        ApplyListChange(list, change, true);
        QCOMPARE(list, letters(after));
        QVERIFY(ListHoldsStart(list, change, false));
        ApplyListChange(list, change, false);
        QCOMPARE(list, letters(before));
    }

    // Any sequence of commands, then as many undos: every state on the way back is the one before
    // the command undone, byte for byte; a redo after each undo gives the state after the command.
    void undoEverySequence()
    {
        for (unsigned seed = 1; seed <= 30; ++seed) {
            Component c(seed);
            std::mt19937 rng(seed);
            QList<Picture> pictures{pictureOf(c)};
            QList<WorkingStateChange> changes;
            QStringList commands;
            for (int i = 0; i < 14; ++i) {
                const WorkingStateSnapshot before = TakeWorkingState(c.path, c.state());
                commands << runCommand(c, rng);
                changes << DiffWorkingState(before, TakeWorkingState(c.path, c.state()));
                pictures << pictureOf(c);
            }
            for (qsizetype i = changes.size() - 1; i >= 0; --i) {
                const QString where = QStringLiteral("seed %1, undoing %2 (%3)").arg(seed).arg(i).arg(commands.at(i));
                QVERIFY2(ApplyWorkingStateChange(c.path, changes.at(i), false, c.state()) == ChangeOutcome::Applied,
                         qPrintable(where));
                QVERIFY2(pictureOf(c) == pictures.at(i), qPrintable(where));
                QVERIFY2(ApplyWorkingStateChange(c.path, changes.at(i), true, c.state()) == ChangeOutcome::Applied,
                         qPrintable(where));
                QVERIFY2(pictureOf(c) == pictures.at(i + 1), qPrintable(where));
                QVERIFY(ApplyWorkingStateChange(c.path, changes.at(i), false, c.state()) == ChangeOutcome::Applied);
            }
        }
    }

    // A change keeps what the command touched, not the script or the files around it.
    void changeHoldsOnlyWhatChanged()
    {
        Component c(7);
        const QList<ElementRecord> records = ScanElementScript(c.script);
        const QString id = records.last().Id;
        const WorkingStateSnapshot before = TakeWorkingState(c.path, c.state());
        RewriteElementBlock(c.script, id, {"Eng", "Рус", "0", "1", "0"});
        ReplaceOrAppendEntryInFile(c.file(AttributeFile::Hints), id, {"a", "b"});
        const WorkingStateChange change = DiffWorkingState(before, TakeWorkingState(c.path, c.state()));
        QVERIFY(change.script.before.size() <= 5);
        QCOMPARE(change.script.before.size(), change.script.after.size());
        QCOMPARE(change.workingCopies.size(), 1);
        QCOMPARE(change.workingCopies.first().file, AttributeFile::Hints);
        QVERIFY(change.workingCopies.first().lines.after.size() <= 3);
        QVERIFY(change.pendingFolderDeletions.isEmpty());
    }

    // A working copy changed outside the editor: the change no longer fits, and nothing is touched.
    void outOfStep()
    {
        Component c(3);
        const WorkingStateSnapshot before = TakeWorkingState(c.path, c.state());
        const QString id = ScanElementScript(c.script).first().Id;
        DeleteElementSpan(c.script, id);
        ClearDeletedElements(c.path, {id}, c.pendingFolderDeletions);
        const WorkingStateChange change = DiffWorkingState(before, TakeWorkingState(c.path, c.state()));
        WriteRaw(c.file(AttributeFile::Hints), "ID=99\r\nx\r\ny\r\n");
        const Picture outside = pictureOf(c);
        QCOMPARE(ApplyWorkingStateChange(c.path, change, false, c.state()), ChangeOutcome::OutOfStep);
        QVERIFY(pictureOf(c) == outside);
    }

    // A write that fails halfway: the copies already written go back, memory stays as it was.
    void failedWriteChangesNothing()
    {
        Component c(5);
        QString id;
        for (const ElementRecord &r : ScanElementScript(c.script))
            if (r.Kind == ElementKind::CheckBox1)
                id = r.Id;
        QVERIFY(!id.isEmpty());
        // Entries in three files, so the undo writes three.
        ReplaceOrAppendEntryInFile(c.file(AttributeFile::Hints), id, {"a", "b"});
        ReplaceOrAppendEntryInFile(c.file(AttributeFile::RequiresDll), id, {"1", "1"});
        ReplaceOrAppendEntryInFile(c.file(AttributeFile::DependGroups), id, {"1"});
        const WorkingStateSnapshot before = TakeWorkingState(c.path, c.state());
        ClearDeletedElements(c.path, DeleteElementSpan(c.script, id).span.ids, c.pendingFolderDeletions);
        const WorkingStateChange change = DiffWorkingState(before, TakeWorkingState(c.path, c.state()));
        QVERIFY(change.workingCopies.size() >= 3);

        const Picture deleted = pictureOf(c);
        const QString failing = c.file(change.workingCopies.at(1).file);
        SetWriteFailureHook([failing](const QString &path) { return path == failing; });
        QVERIFY_THROWS_EXCEPTION(StoreError, ApplyWorkingStateChange(c.path, change, false, c.state()));
        QVERIFY(pictureOf(c) == deleted);

        // Once the disk takes writes again, the same undo goes through.
        SetWriteFailureHook({});
        QCOMPARE(ApplyWorkingStateChange(c.path, change, false, c.state()), ChangeOutcome::Applied);
        QCOMPARE(c.script, before.script);
    }

    // A command that failed part-way is put back whole from the snapshot taken before it.
    void restoreAfterFailedCommand()
    {
        Component c(9);
        const Picture start = pictureOf(c);
        const WorkingStateSnapshot before = TakeWorkingState(c.path, c.state());
        const QString id = ScanElementScript(c.script).first().Id;
        const DeletedSpan deleted = DeleteElementSpan(c.script, id);
        const QString failing = c.file(AttributeFile::RequiresDll);
        SetWriteFailureHook([failing](const QString &path) { return path == failing; });
        QVERIFY_THROWS_EXCEPTION(StoreError, ClearDeletedElements(c.path, deleted.span.ids, c.pendingFolderDeletions));
        SetWriteFailureHook({});
        RestoreWorkingState(c.path, before, c.state());
        QVERIFY(pictureOf(c) == start);
    }
};

QTEST_GUILESS_MAIN(TestWorkingState)
#include "tst_workingstate.moc"
