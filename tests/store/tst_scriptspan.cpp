/*
 * Checks span deletion, one-step moves and clean-up after a deletion against hand-written scripts
 * and the exact result expected. Scripts are written as tokens that ScriptFromTokens expands to
 * lines, so a row shows before and after as two short strings. The data-driven tests run the
 * operation on a copy of the lines and compare the whole script, which also shows that refused
 * moves and missing IDs change nothing. The clean-up tests work on real files in a temporary
 * folder, with the deleted IDs given deleted element first, then its descendants. One of them
 * injects a write failure through a global hook.
 */
#include "AttributeFiles.h"
#include "FileIo.h"
#include "ScriptSpan.h"
#include "StoreError.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Test data columns look their type up in Qt's meta-type system, so the enum is declared to it
// before addColumn and QFETCH use it. The macro has to stand at global scope.
Q_DECLARE_METATYPE(MoveOutcome)

class TestScriptSpan : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, even a failed one. The hook is
    // global, so a failure set by one test would otherwise reach writes made by later ones.
    void cleanup() { SetWriteFailureHook({}); }

    void deleteElementSpan_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("ids");

        // A token is a kind, a dot and an ID. Parentage follows from order alone: editor 2 belongs
        // to check box 1, child 3 has editor 4, radio button 5 is again a child of 1, and label 6
        // starts a new level-1 element. Comment and filler lines belong to the element above them.
        const QString family = "C1.1 V1.2 C2.3 _ V2.4 //c R.5 //r L.6 END";
        QTest::newRow("check box 1 with its children and the lines above the label")
            << family << "1" << "L.6 END" << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("level-2 check box with its value editor and inner lines")
            << family << "3" << "C1.1 V1.2 R.5 //r L.6 END" << QStringList{"3", "4"};
        // The comment "//r" stands directly above label 6 but goes with 5, because a span runs up
        // to the next marker outside it. The "//c" above 5 stays, being the tail of editor 4.
        QTest::newRow("last child with the comment above the next level-1 marker")
            << family << "5" << "C1.1 V1.2 C2.3 _ V2.4 //c L.6 END" << QStringList{"5"};
        QTest::newRow("level-1 value editor alone")
            << family << "2" << "C1.1 C2.3 _ V2.4 //c R.5 //r L.6 END" << QStringList{"2"};
        // Here "//c" goes with the editor, while the filler line between 3 and 4 stays, since it
        // lies before the editor's marker.
        QTest::newRow("level-2 value editor up to the sibling")
            << family << "4" << "C1.1 V1.2 C2.3 _ R.5 //r L.6 END" << QStringList{"4"};
        QTest::newRow("label without children")
            << "L.1 _ C1.2 C2.3 END" << "1" << "C1.2 C2.3 END" << QStringList{"1"};
        QTest::newRow("lower-case closing markers")
            << "c1.1 c2.2 v2.3 r.4 c1.5 end" << "2" << "c1.1 r.4 c1.5 end" << QStringList{"2", "3"};
        QTest::newRow("lower-case level-1 marker closes a level-1 span")
            << "C1.1 R.2 l.3 END" << "1" << "l.3 END" << QStringList{"1", "2"};
        // Scanning stops at the end marker, so the "C1.9" behind it is neither an element nor part
        // of the span. The span still takes "//x", the last line before the marker.
        QTest::newRow("last element up to the end marker, lines after it stay")
            << "L.1 C1.2 R.3 //x END C1.9" << "2" << "L.1 END C1.9" << QStringList{"2", "3"};
        QTest::newRow("no end marker: up to the last line")
            << "L.1 C1.2 R.3 //x" << "2" << "L.1" << QStringList{"2", "3"};
        // Lines above the first marker belong to no element, so the head comment survives even
        // when no element is left.
        QTest::newRow("only element") << "//head C1.1 END" << "1" << "//head END" << QStringList{"1"};
        QTest::newRow("missing ID") << family << "7" << family << QStringList();
        QTest::newRow("element only after the end") << "END L.1" << "1" << "END L.1" << QStringList();
    }

    void deleteElementSpan()
    {
        QFETCH(QString, before);
        QFETCH(QString, id);
        QFETCH(QString, after);
        QFETCH(QStringList, ids);
        QStringList lines = ScriptFromTokens(before);
        const QStringList original = lines;
        const DeletedSpan deleted = DeleteElementSpan(lines, id);
        QCOMPARE(lines, ScriptFromTokens(after));
        QCOMPARE(deleted.span.ids, ids);
        // The search on the untouched copy must report the same IDs as the deletion, which has
        // already changed its own list.
        QCOMPARE(FindElementSpan(original, id).ids, ids);
        // The removed lines are exactly the span, and putting them back restores the script.
        QCOMPARE(deleted.lines, original.mid(deleted.span.first, deleted.span.count()));
        // An empty span has nothing to put back; for those rows the comparison with the expected
        // script already shows that no line was lost.
        if (!deleted.span.isEmpty()) {
            QStringList restored = lines;
            // Inserting in ascending order puts each line right behind the one before it, so the
            // block keeps its order.
            for (int i = 0; i < deleted.lines.size(); ++i)
                restored.insert(deleted.span.first + i, deleted.lines.at(i));
            QCOMPARE(restored, original);
        }
    }

    // The span as lines: its marker is the first line of the script here.
    void spanStartsAtFirstLine()
    {
        // Nine lines precede the label's marker: two check box blocks of four lines each, 0 to 3
        // and 4 to 7, and the filler at 8. The last index is inclusive, hence 8 and not 9.
        const ElementSpan span = FindElementSpan(ScriptFromTokens("C1.1 C2.2 _ L.3"), "1");
        QCOMPARE(span.first, 0);
        QCOMPARE(span.last, 8);
        QCOMPARE(span.kind, ElementKind::CheckBox1);
        QVERIFY(FindElementSpan(ScriptFromTokens("C1.1"), "x").isEmpty());
    }

    void moveElementUp_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("id");
        QTest::addColumn<MoveOutcome>("outcome");
        QTest::addColumn<QString>("after");

        QTest::newRow("level-1 elements change places with their children")
            << "//head C1.1 V1.2 R.3 //r L.4 _ C1.5 C2.6 END" << "5" << MoveOutcome::Moved
            << "//head C1.1 V1.2 R.3 //r C1.5 C2.6 L.4 _ END";
        QTest::newRow("label over a check box 1 with children")
            << "C1.1 V1.2 R.3 //r L.4 _ END" << "4" << MoveOutcome::Moved
            << "L.4 _ C1.1 V1.2 R.3 //r END";
        QTest::newRow("first level-1 element")
            << "//head C1.1 R.2 L.3 END" << "1" << MoveOutcome::NoPlace
            << "//head C1.1 R.2 L.3 END";
        QTest::newRow("level-2 over its sibling, which keeps its value editor")
            << "C1.1 C2.2 V2.3 //v R.4 _ V2.5 C2.6 END" << "4" << MoveOutcome::Moved
            << "C1.1 R.4 _ V2.5 C2.2 V2.3 //v C2.6 END";
        // Child 3 and its editor go right above the marker of check box 2, and that alone makes
        // them children of 1. Radio button 5 does not move and becomes the first child of 2.
        QTest::newRow("first child becomes the only child of a childless check box on line 0")
            << "C1.1 C1.2 C2.3 V2.4 R.5 END" << "3" << MoveOutcome::Moved
            << "C1.1 C2.3 V2.4 C1.2 R.5 END";
        // The span lands below "//x", because that comment is the tail of editor 2 and so part of
        // the previous check box's span.
        QTest::newRow("first child lands after the previous check box's value editor")
            << "C1.1 V1.2 //x C1.3 V1.4 R.5 END" << "5" << MoveOutcome::Moved
            << "C1.1 V1.2 //x R.5 C1.3 V1.4 END";
        QTest::newRow("first child becomes the last child of the previous check box")
            << "C1.1 C2.2 R.3 V2.4 c1.5 r.6 END" << "6" << MoveOutcome::Moved
            << "C1.1 C2.2 R.3 V2.4 r.6 c1.5 END";
        // Only the nearest level-1 element counts: the move does not skip label 3 to reach check
        // box 1, though that one could take the child.
        QTest::newRow("a label blocks the first child")
            << "C1.1 R.2 L.3 C1.4 V1.5 C2.6 END" << "6" << MoveOutcome::BlockedByLabel
            << "C1.1 R.2 L.3 C1.4 V1.5 C2.6 END";
        QTest::newRow("lower-case label blocks too")
            << "l.3 c1.4 c2.6 END" << "6" << MoveOutcome::BlockedByLabel << "l.3 c1.4 c2.6 END";
        QTest::newRow("first child of the first check box")
            << "//head C1.1 V1.2 C2.3 END" << "3" << MoveOutcome::NoPlace
            << "//head C1.1 V1.2 C2.3 END";
        QTest::newRow("value editor") << "C1.1 V1.2 C2.3 END" << "2" << MoveOutcome::ValueEditor
                                      << "C1.1 V1.2 C2.3 END";
        QTest::newRow("missing ID") << "C1.1 C2.3 END" << "4" << MoveOutcome::MissingElement
                                    << "C1.1 C2.3 END";
    }

    void moveElementUp()
    {
        QFETCH(QString, before);
        QFETCH(QString, id);
        QFETCH(MoveOutcome, outcome);
        QFETCH(QString, after);
        QStringList lines = ScriptFromTokens(before);
        QCOMPARE(MoveElementUp(lines, id), outcome);
        // Compared for refused moves too, where the expected script equals the one given.
        QCOMPARE(lines, ScriptFromTokens(after));
    }

    void moveElementDown_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("id");
        QTest::addColumn<MoveOutcome>("outcome");
        QTest::addColumn<QString>("after");

        QTest::newRow("level-1 elements change places with their children")
            << "//head C1.1 V1.2 R.3 //r L.4 _ C1.5 C2.6 END" << "1" << MoveOutcome::Moved
            << "//head L.4 _ C1.1 V1.2 R.3 //r C1.5 C2.6 END";
        // The swap happens inside the scanned part: label 1 lands above the end marker, and "L.9"
        // below it is no neighbour.
        QTest::newRow("last level-1 pair: before the end marker, lines after it stay")
            << "L.1 C1.2 R.3 END L.9" << "1" << MoveOutcome::Moved << "C1.2 R.3 L.1 END L.9";
        QTest::newRow("no end marker: to the script's end")
            << "L.1 _ C1.2 R.3" << "1" << MoveOutcome::Moved << "C1.2 R.3 L.1 _";
        QTest::newRow("level-2 below its sibling and the sibling's value editor")
            << "C1.1 C2.2 //c R.3 V2.4 _ C2.5 END" << "2" << MoveOutcome::Moved
            << "C1.1 R.3 V2.4 _ C2.2 //c C2.5 END";
        // The child may not go directly below check box 4's block: editor 5 has to follow its
        // check box at once, so the child passes the editor and becomes the first child, ahead of
        // 6.
        QTest::newRow("last child goes after the next check box's value editor")
            << "C1.1 R.2 V2.3 //x C1.4 V1.5 C2.6 C2.7 END" << "2" << MoveOutcome::Moved
            << "C1.1 C1.4 V1.5 R.2 V2.3 //x C2.6 C2.7 END";
        QTest::newRow("last child goes under a childless check box at the end")
            << "C1.1 R.2 c1.4 end" << "2" << MoveOutcome::Moved << "C1.1 c1.4 R.2 end";
        QTest::newRow("a label blocks the last child")
            << "C1.1 C2.2 //x L.3 C1.4 END" << "2" << MoveOutcome::BlockedByLabel
            << "C1.1 C2.2 //x L.3 C1.4 END";
        QTest::newRow("last element") << "C1.1 C2.2 END" << "2" << MoveOutcome::NoPlace
                                      << "C1.1 C2.2 END";
        // The check box behind the end marker does not count as a neighbour, so 2 is already last.
        QTest::newRow("last level-1 element with children")
            << "L.1 C1.2 C2.3 END C1.9" << "2" << MoveOutcome::NoPlace << "L.1 C1.2 C2.3 END C1.9";
        QTest::newRow("value editor") << "C1.1 V1.2 C2.3 END" << "2" << MoveOutcome::ValueEditor
                                      << "C1.1 V1.2 C2.3 END";
        QTest::newRow("missing ID") << "C1.1 C2.3 END" << "4" << MoveOutcome::MissingElement
                                    << "C1.1 C2.3 END";
    }

    void moveElementDown()
    {
        QFETCH(QString, before);
        QFETCH(QString, id);
        QFETCH(MoveOutcome, outcome);
        QFETCH(QString, after);
        QStringList lines = ScriptFromTokens(before);
        QCOMPARE(MoveElementDown(lines, id), outcome);
        QCOMPARE(lines, ScriptFromTokens(after));
    }

    // The deleted check box loses all five entries, its children three each; only the first
    // entry of an ID goes; each file keeps its encoding; existing folders are listed.
    void clearDeletedElements()
    {
        QTemporaryDir dir;
        const QString c = dir.path();
        auto working = [&](AttributeFile file) {
            return AttributeFilePath(c, file, AttributeForm::Working);
        };
        const QByteArray utf8Mark("\xEF\xBB\xBF");
        // ID 1 has two entries here, and only the first may go. The Cyrillic text and the leading
        // byte order mark show that the file is written back as UTF-8.
        WriteRaw(working(AttributeFile::Hints),
                 utf8Mark + QStringLiteral("ID=2\r\nрус\r\neng\r\nID=1\r\nа\r\nb\r\nID=1\r\nв\r\nd\r\n")
                                .toUtf8());
        WriteRaw(working(AttributeFile::RequiresDll), AnsiFile({"ID=9", "1", "0", "ID=3", "1"}));
        // ID 2 is a descendant, and its entry in this file must stay; only the entry of the
        // deleted element itself is removed.
        WriteRaw(working(AttributeFile::DependGroups), AnsiFile({"ID=2", "1", "ID=1", "1"}));
        WriteRaw(working(AttributeFile::ComboboxList), AnsiFile({"ID=1", "1", "ID=9", "0"}));
        // "Alignment.temp" is missing: it becomes an empty file.
        QVERIFY(QDir(c).mkpath("ID_1"));
        QVERIFY(QDir(c).mkpath("id_3")); // found whatever its letter case
        // This creates a folder "b" inside "ID_a". An ID with a slash must not be taken for that
        // nested folder, so "a/b" is absent from the pending list below.
        QVERIFY(QDir(c).mkpath("ID_a/b"));

        QStringList pending = {"7"};
        ClearDeletedElements(c, {"1", "2", "3", "a/b"}, pending);

        // The earlier entry stays in front and the new IDs follow in deletion order. ID 2 is
        // missing because it has no folder, and 3 is listed although its folder is spelled "id_3".
        QCOMPARE(pending, (QStringList{"7", "1", "3"}));
        QCOMPARE(ReadRaw(working(AttributeFile::Hints)),
                 utf8Mark + QStringLiteral("ID=1\r\nв\r\nd\r\n").toUtf8());
        QCOMPARE(ReadRaw(working(AttributeFile::RequiresDll)), AnsiFile({"ID=9", "1", "0"}));
        QCOMPARE(ReadRaw(working(AttributeFile::DependGroups)), AnsiFile({"ID=2", "1"}));
        QCOMPARE(ReadRaw(working(AttributeFile::ComboboxList)), AnsiFile({"ID=9", "0"}));
        QVERIFY(QFileInfo::exists(working(AttributeFile::Alignment)));
        QCOMPARE(ReadRaw(working(AttributeFile::Alignment)), QByteArray());
    }

    // An ID missing from the script gives no IDs, and no IDs touch nothing.
    void clearNothingForMissingElement()
    {
        QTemporaryDir dir;
        const QString c = dir.path();
        const QString hints = AttributeFilePath(c, AttributeFile::Hints, AttributeForm::Working);
        WriteRaw(hints, AnsiFile({"ID=1", "a", "b"}));
        QVERIFY(QDir(c).mkpath("ID_1"));
        QStringList lines = ScriptFromTokens("C1.1 END");
        QStringList pending;
        // Nothing is deleted for "5", so the ID list passed on is empty, although folder and hint
        // entry of ID 1 are there to be hit by mistake.
        ClearDeletedElements(c, DeleteElementSpan(lines, "5").span.ids, pending);
        QVERIFY(pending.isEmpty());
        QCOMPARE(ReadRaw(hints), AnsiFile({"ID=1", "a", "b"}));
        // With no IDs, not even an empty working copy may appear, unlike in the test above, where
        // a missing one is created.
        QCOMPARE(QDir(c).entryList(QDir::Files), QStringList{"Hints.temp"});
    }

    // A working copy that cannot be written is reported; the folders are listed before it.
    void clearReportsWriteFailure()
    {
        QTemporaryDir dir;
        const QString c = dir.path();
        QVERIFY(QDir(c).mkpath("ID_1"));
        // The hook picks the path whose write is to fail; the other working copies can still be
        // written.
        SetWriteFailureHook([](const QString &path) { return path.endsWith("Alignment.temp"); });
        QStringList pending;
        QVERIFY_THROWS_EXCEPTION(StoreError, ClearDeletedElements(c, {"1"}, pending));
        // The list is filled through the reference, so its content outlives the exception.
        QCOMPARE(pending, QStringList{"1"});
    }
};

QTEST_GUILESS_MAIN(TestScriptSpan)
#include "tst_scriptspan.moc"
