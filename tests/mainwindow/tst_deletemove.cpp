// Deleting elements with their children and moving them, on the working state only.
#include "EditingFixture.h"

#include <QDir>

namespace {

// Six elements in script order: 1 stands alone at level 1, 2 owns 3 to 6, and 5 is the value
// editor of 4, so whatever happens to 4 takes 5 along.
const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");
// Eleven elements: box 2 owns 3 to 6 (6 being the editor of 5), box 7 owns 8 to 10, and 11 is a
// label of level 1 that closes the script.
const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");

} // namespace

// Each test opens a demo component through its own EditingFixture, selects an element by id and
// presses the delete or a move button. Questions are answered from `f.answers` (an empty list lets
// the deletion through) and logged in `f.messages`. The outcome is then read from the session's
// script, the working copies of the attribute files and the list of pending folder deletions,
// while the files on disk must stay as they were.
class DeleteMoveTest : public QObject
{
    Q_OBJECT

private slots:
    // A check box of level 1 with children: both questions, the whole span gone, the entries of
    // all five files for it and of three files for its children, every existing folder listed.
    void deleteWithChildren()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        // Compared twice below, after the deletion and after Back, so that a write at either step
        // shows up.
        const QByteArray committed = f.raw(QStringLiteral("Tirno.ini"));
        f.select(QStringLiteral("2"));
        f.answers = {AnswerYes, AnswerYes};
        w.elementPage()->Button19->click();
        QCOMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages.at(0).text,
                 QStringLiteral("Удалить выбранный элемент \"2 (CheckBox 1)\"?\r\n\r\n"
                                "Папки элементов (с файлами для копирования, xml-файлами и всем остальным, также будут удалены!"));
        QCOMPARE(f.messages.at(1).text,
                 QStringLiteral("У выбранного элемента имеются элементы наследники, которые будет удалены вместе с выбранным элементом.\r\n\r\n"
                                "Вы можете отказаться от удаления и переместить вверх или вниз элементы наследники.\r\n\r\n"
                                "Всё равно удалить выбранный элемент?"));
        QCOMPARE(f.messages.at(1).caption, QStringLiteral("Подтверждение..."));
        QCOMPARE(f.scriptIds(), QStringList{QStringLiteral("1")});
        // The deleted span reaches the last element, so this guards the closing line of the script
        // against being cut off with it.
        QCOMPARE(w.session().WorkingScript.last(), QStringLiteral("{END_SCRIPT}"));
        QCOMPARE(w.session().PendingFolderDeletions, QStringList({"2", "3", "4", "5", "6"}));
        // Elements 2 to 6 held all the entries of these two files, so they end up empty, while
        // element 1 keeps its alignment.
        QVERIFY(f.workingCopy(AttributeFile::Hints).isEmpty());
        QVERIFY(f.workingCopy(AttributeFile::RequiresDll).isEmpty());
        QCOMPARE(f.workingCopy(AttributeFile::Alignment), QStringList({"ID=1", "1"}));
        QVERIFY(!f.node(QStringLiteral("2")));
        QVERIFY(!w.elementPage()->Button19->isEnabled());
        // Nothing committed; the folders stay until the page's Next.
        QCOMPARE(f.raw(QStringLiteral("Tirno.ini")), committed);
        QVERIFY(QDir(f.componentPath() + QStringLiteral("/ID_2")).exists());

        // Back drops the working state: the script on disk and the folders are as they were.
        f.answers = {AnswerYes};
        w.elementPage()->Button9->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageSettings));
        QVERIFY(w.session().PendingFolderDeletions.isEmpty());
        QCOMPARE(f.raw(QStringLiteral("Tirno.ini")), committed);
        QVERIFY(QDir(f.componentPath() + QStringLiteral("/ID_6")).exists());
    }

    // A No ends the dialogue at once, so `questions` counts the messages up to and including the
    // refused one.
    void refusals_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::newRow("first question") << QList<int>{AnswerNo} << 1;
        QTest::newRow("second question") << QList<int>{AnswerYes, AnswerNo} << 2;
    }

    void refusals()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        // A refusal must leave script, hints and folder list alone, whichever question it came at;
        // these snapshots prove it.
        const QStringList script = w.session().WorkingScript;
        const QStringList hints = f.workingCopy(AttributeFile::Hints);
        // Element 4 has its value editor 5 below it, which is what makes the second question
        // appear.
        f.select(QStringLiteral("4"));
        f.answers = answers;
        w.elementPage()->Button19->click();
        QCOMPARE(f.messages.size(), questions);
        QCOMPARE(w.session().WorkingScript, script);
        QCOMPARE(f.workingCopy(AttributeFile::Hints), hints);
        QVERIFY(w.session().PendingFolderDeletions.isEmpty());
        QCOMPARE(w.session().SelectedElementId, QStringLiteral("4"));  // no rebuild: still selected
        QVERIFY(w.elementPage()->Button19->isEnabled());
    }

    // A leaf: one question; a folder that does not exist is not listed.
    void deleteLeafWithoutFolder()
    {
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        f.select(QStringLiteral("11"));
        w.elementPage()->Button19->click();
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(w.session().PendingFolderDeletions.isEmpty());
        QCOMPARE(f.workingCopy(AttributeFile::Alignment), QStringList({"ID=1", "3"}));
        QCOMPARE(f.scriptIds(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));

        // A level-2 element with its value editor: the span ends at the next sibling.
        f.messages.clear();
        f.select(QStringLiteral("5"));
        w.elementPage()->Button19->click();
        // The editor 6 counts as a child of 5, hence the second question here and both ids in the
        // folder list.
        QCOMPARE(f.messages.size(), 2);
        QCOMPARE(w.session().PendingFolderDeletions, QStringList({"5", "6"}));
        QCOMPARE(f.scriptIds(), QStringList({"1", "2", "3", "4", "7", "8", "9", "10"}));
        const QStringList hints = f.workingCopy(AttributeFile::Hints);
        QVERIFY(!hints.contains(QStringLiteral("ID=5")) && !hints.contains(QStringLiteral("ID=6")));
        QVERIFY(hints.contains(QStringLiteral("ID=4")));
        // These entries belong to the check boxes of level 1, so losing a child of box 2 leaves
        // them alone.
        QCOMPARE(f.workingCopy(AttributeFile::ComboboxList), QStringList({"ID=2", "1", "ID=7", "0"}));
    }

    // `order` is the complete sequence of ids after one click; a refused move expects the starting
    // sequence.
    void moves_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("order");
        const QStringList tanks{"1", "2", "3", "4", "5", "6"};
        const QStringList options{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
        QTest::newRow("level 1 up, with children") << kTanks << "2" << true << QStringList{"2", "3", "4", "5", "6", "1"};
        QTest::newRow("level 1 down") << kTanks << "1" << false << QStringList{"2", "3", "4", "5", "6", "1"};
        QTest::newRow("level 2 down past the sibling") << kTanks << "4" << false << QStringList{"1", "2", "3", "6", "4", "5"};
        QTest::newRow("level 2 up past the sibling and its editor") << kTanks << "6" << true << QStringList{"1", "2", "3", "6", "4", "5"};
        QTest::newRow("first child of the first check box: refused") << kTanks << "4" << true << tanks;
        // Element 5 with its editor 6 steps over the line of box 7 and so becomes its first child:
        // 4, 5, 6, 7, 8 turns into 4, 7, 5, 6, 8.
        QTest::newRow("last child down into the next check box")
            << kOptions << "5" << false << QStringList{"1", "2", "3", "4", "7", "5", "6", "8", "9", "10", "11"};
        // The mirror case: 8 lands in front of 7, which makes it the last child of box 2.
        QTest::newRow("first child up into the previous check box")
            << kOptions << "8" << true << QStringList{"1", "2", "3", "4", "5", "6", "8", "7", "9", "10", "11"};
        // What follows 10 is the label 11, which cannot take children, so there is no place to go
        // to.
        QTest::newRow("last child down across a label: refused") << kOptions << "10" << false << options;
        // Both blocks stay whole: 7 to 10 pass in front of 2 to 6 in one step.
        QTest::newRow("level 1 over a check box with children")
            << kOptions << "7" << true << QStringList{"1", "7", "8", "9", "10", "2", "3", "4", "5", "6", "11"};
    }

    void moves()
    {
        QFETCH(QString, component);
        QFETCH(QString, id);
        QFETCH(bool, up);
        QFETCH(QStringList, order);
        EditingFixture f(component);
        TFormKVMain &w = f.w();
        // Entries in these files are found by id, not by position, so a move has no reason to
        // rewrite them; the bytes are compared to catch even a reformatting.
        const QList<QByteArray> copies = {ReadRaw(AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working)),
                                          ReadRaw(AttributeFilePath(f.componentPath(), AttributeFile::RequiresDll, AttributeForm::Working))};
        // The id order alone would not show a caption or value line lost or doubled on the way.
        const int lineCount = int(w.session().WorkingScript.size());
        f.select(id);
        QToolButton *button = up ? w.elementPage()->Button16 : w.elementPage()->Button20;
        // The button is enabled for the refused moves too: the refusal happens in the click, not
        // beforehand.
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(f.scriptIds(), order);
        QCOMPARE(int(w.session().WorkingScript.size()), lineCount);
        QVERIFY(w.session().PendingFolderDeletions.isEmpty());
        QCOMPARE(ReadRaw(AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working)), copies[0]);
        QCOMPARE(ReadRaw(AttributeFilePath(f.componentPath(), AttributeFile::RequiresDll, AttributeForm::Working)), copies[1]);
        // Rebuilt, also after a refusal, with the element still selected so that it can move again.
        QCOMPARE(f.w().elementPage()->TreeView1->currentItem(), f.node(id));
        QCOMPARE(w.session().SelectedElementId, id);
        // Kind 0 stands for no selection, as after Apply on the edit page; a value other than 0
        // means the selection was really restored, not just the highlighted tree row.
        QVERIFY(w.session().SelectedFrameKind != 0);
        QVERIFY(w.elementPage()->Button19->isEnabled());
        // A refused move is silent.
        QVERIFY(f.messages.isEmpty());
    }
};

QTEST_MAIN(DeleteMoveTest)
#include "tst_deletemove.moc"
