// Copy, cut, paste and duplicate on the element page, between two windows, with the clipboard's
// text; the element menu of the tree and the preview; find above both trees.
#include "EditingFixture.h"

#include "CrashJournal.h"
#include "EditingParts.h"
#include "ElementClipboard.h"
#include "FileIo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QUndoStack>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");
const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");

// Every file below a folder, by its relative path, with its bytes.
QMap<QString, QByteArray> filesOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadRaw(path));
    }
    return files;
}

// The entry of an element in a committed attribute file.
QStringList entryOf(const QString &component, AttributeFile file, const QString &id)
{
    return FindEntryInFile(AttributeFilePath(component, file, AttributeForm::Committed), id,
                           AttributeValueLineCount(file))
        .values;
}

} // namespace

class ClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    // A level-1 check box with its value editor and level-2 boxes copied in one window and pasted
    // in another window's component: undo leaves that component as it was, byte for byte; the
    // commit gives the new elements their entries, steps and every file of their sources' folders.
    void twoWindows()
    {
        EditingFixture f(kTanks);
        TFormKVMain second;
        openElementPage(second, f.answers, kOptions);
        const QString target = f.store() + kOptions;
        const QString source = f.componentPath();
        WriteRaw(source + "/ID_2/Files for copy/Rus/Assets/Art/tank.dds", QByteArray("DDS \x01\x02", 6));

        f.select("2");
        QVERIFY(f.w().elementPage()->Clipboard->CopyButton->isEnabled());
        f.w().elementPage()->Clipboard->CopyButton->click();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(kElementsMimeType));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("{CHECKBOX_1}\r\n"));

        const QMap<QString, QByteArray> before = filesOf(target);
        const QStringList scriptBefore = second.session().WorkingScript;
        second.elementPage()->SelectElement("1");  // the label: the check box goes in after it
        QVERIFY(second.elementPage()->Clipboard->PasteButton->isEnabled());
        second.elementPage()->Clipboard->PasteButton->click();
        QCOMPARE(ScanElementScript(second.session().WorkingScript).size(), 11 + 5);
        QCOMPARE(second.session().SelectedElementId, QString("12"));
        QVERIFY(second.session().WorkingScript.indexOf("12") < second.session().WorkingScript.indexOf("2"));
        QVERIFY(!second.session().PendingFileCopies.isEmpty());

        second.elementPage()->History->UndoClick();
        QCOMPARE(second.session().WorkingScript, scriptBefore);
        QVERIFY(second.session().PendingFileCopies.isEmpty());
        QCOMPARE(filesOf(target), before);
        second.elementPage()->History->RedoClick();

        // The journal keeps the waiting files for a crash.
        const std::optional<CrashJournal> journal = ReadJournal(second.session().JournalFile);
        QVERIFY(journal);
        QCOMPARE(journal->pendingFileCopies, second.session().PendingFileCopies);

        f.messages.clear();
        second.elementPage()->Button8Click();  // commit
        QCOMPARE(second.CurrentPage(), int(TFormKVMain::PageFolders));
        const QStringList sourceIds = {"2", "3", "4", "5", "6"};
        const QStringList newIds = {"12", "13", "14", "15", "16"};
        for (int i = 0; i < sourceIds.size(); ++i) {
            const QMap<QString, QByteArray> from = filesOf(source + "/ID_" + sourceIds.at(i));
            const QMap<QString, QByteArray> to = filesOf(target + "/ID_" + newIds.at(i));
            for (auto it = from.begin(); it != from.end(); ++it)
                QVERIFY2(to.value(it.key()) == it.value(), qPrintable(newIds.at(i) + "/" + it.key()));
            for (const AttributeFile file : AllAttributeFiles())
                QCOMPARE(entryOf(target, file, newIds.at(i)), entryOf(source, file, sourceIds.at(i)));
        }
        QCOMPARE(ReadIncrementStep(target + "/ID_13"), ReadIncrementStep(source + "/ID_3"));
        QVERIFY(filesOf(target + "/ID_12").contains("screenshot.jpg"));
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.lastMessage()));
    }

    // The element page's Back after a paste leaves the store as it was before the page opened.
    void backLeavesNoTrace()
    {
        EditingFixture f;
        const QMap<QString, QByteArray> before = filesOf(f.store());
        f.component = kOptions;
        openElementPage(f.w(), f.answers, kOptions);
        f.select("7");
        f.w().elementPage()->Clipboard->DuplicateButton->click();
        QCOMPARE(f.scriptIds().size(), 11 + 4);
        f.answers = {AnswerYes};
        f.w().elementPage()->Button9->click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageSettings));
        QVERIFY(f.w().session().PendingFileCopies.isEmpty());
        QCOMPARE(filesOf(f.store()), before);
    }

    // Cut is one step: undo brings the element back whole; the cut element pastes elsewhere, and a
    // duplicate stands right after its original.
    void cutUndoPasteAndDuplicate()
    {
        EditingFixture f(kOptions);
        const QStringList script = f.w().session().WorkingScript;
        const QStringList hints = f.workingCopy(AttributeFile::Hints);
        f.select("2");
        f.w().elementPage()->Clipboard->CutButton->click();
        QCOMPARE(f.scriptIds(), QStringList({"1", "7", "8", "9", "10", "11"}));
        QCOMPARE(f.w().elementPage()->History->ElementHistory->count(), 1);
        f.w().elementPage()->History->UndoClick();
        QCOMPARE(f.w().session().WorkingScript, script);
        QCOMPARE(f.workingCopy(AttributeFile::Hints), hints);
        QCOMPARE(f.w().session().SelectedElementId, QString("2"));

        f.select("9");
        f.w().elementPage()->Clipboard->CutButton->click();  // a level-2 check box: it goes back in after its sibling 10
        f.select("10");
        f.w().elementPage()->Clipboard->PasteButton->click();
        QCOMPARE(f.scriptIds(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "10", "12", "11"}));

        f.select("7");
        f.w().elementPage()->Clipboard->DuplicateButton->click();
        QCOMPARE(f.scriptIds(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "10", "12", "13", "14", "15", "16", "11"}));
        QCOMPARE(f.w().elementPage()->History->ElementHistory->undoText().left(12), QString("дублирование"));
        f.select("6");
        QVERIFY(!f.w().elementPage()->Clipboard->DuplicateButton->isEnabled());  // a value editor stands alone
    }

    // Element blocks as text (from a message) paste as new elements; text the check objects to is
    // refused with its reason, and so is a place where the copy may not stand.
    void textAndRefusals()
    {
        EditingFixture f(kOptions);
        const QStringList script = f.w().session().WorkingScript;
        QGuiApplication::clipboard()->setText("Попробуйте так:\n{CHECKBOX_2}\n1\nBallista\nБаллиста\n");
        f.select("1");
        f.w().elementPage()->Clipboard->PasteButton->click();  // a level-2 check box after a label
        QCOMPARE(f.w().session().WorkingScript, script);
        QVERIFY2(f.lastMessage().contains("У надписи не бывает дочерних элементов"), qPrintable(f.lastMessage()));
        f.select("7");
        f.w().elementPage()->Clipboard->PasteButton->click();
        QCOMPARE(f.scriptIds().mid(6, 5), QStringList({"7", "8", "9", "10", "12"}));

        f.messages.clear();
        QGuiApplication::clipboard()->setText("{CHECKBOX_1}\n1\nA\nБ\n{VALUE_EDITOR_1}\n2\nB\nВ\n0\nмного\n0\n");
        const QStringList withBallista = f.w().session().WorkingScript;
        f.w().elementPage()->Clipboard->PasteButton->click();
        QCOMPARE(f.w().session().WorkingScript, withBallista);
        QVERIFY2(f.lastMessage().startsWith("Текст из буфера обмена не вставлен.") && f.lastMessage().contains("МНОГО"),
                 qPrintable(f.lastMessage()));
    }

    // Files deleted from the copied element's folder after the copy arrive all the same: the copy
    // captured them.
    void filesDeletedAfterCopyArrive()
    {
        EditingFixture f(kOptions);
        WriteRaw(f.componentPath() + "/ID_8/XML/siege.xml", "<x/>");
        const QMap<QString, QByteArray> source = filesOf(f.componentPath() + "/ID_8");
        f.select("8");
        f.w().elementPage()->Clipboard->CopyButton->click();
        f.select("9");
        f.w().elementPage()->Clipboard->PasteButton->click();
        QVERIFY2(f.scriptIds().contains("12"), qPrintable(f.lastMessage()));
        QVERIFY(!f.w().session().PendingFileCopies.isEmpty());
        QVERIFY(QFile::remove(f.componentPath() + "/ID_8/XML/Catapult.xml"));
        QVERIFY(QFile::remove(f.componentPath() + "/ID_8/XML/siege.xml"));
        f.messages.clear();
        f.w().elementPage()->Button8Click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageFolders));
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.lastMessage()));
        QMap<QString, QByteArray> pasted = filesOf(f.componentPath() + "/ID_12");
        pasted.remove("Increment.ini");
        QCOMPARE(pasted, source);
    }

    // Cut, Next (the cut element's folders go to the trash), paste into another component, Next:
    // the new elements' folders hold the cut elements' files byte for byte. A cut whose files
    // cannot be captured cuts nothing and says why.
    void cutCommitPasteElsewhere()
    {
        EditingFixture f(kTanks);
        const QString source = f.componentPath();
        WriteRaw(source + "/ID_2/InfoBigRus.txt", QByteArray("Описание \xC6\xE5\r\n", 15));
        WriteRaw(source + "/ID_2/Files for copy/Rus/Assets/Art/tank.dds", QByteArray(2 << 20, '\x5A'));
        const QStringList sourceIds = {"2", "3", "4", "5", "6"};
        QList<QMap<QString, QByteArray>> files;
        for (const QString &id : sourceIds)
            files << filesOf(source + "/ID_" + id);
        QVERIFY(files.first().contains("InfoBigRus.txt"));

        const QStringList script = f.w().session().WorkingScript;
        SetWriteFailureHook([](const QString &path) { return path.contains("/content/"); });
        f.select("2");
        f.w().elementPage()->Clipboard->CutButton->click();
        SetWriteFailureHook({});
        QCOMPARE(f.w().session().WorkingScript, script);
        QVERIFY2(f.lastMessage().startsWith("Элементы не вырезаны") && f.lastMessage().contains("No space left on device"),
                 qPrintable(f.lastMessage()));

        f.messages.clear();
        f.w().elementPage()->Clipboard->CutButton->click();
        QVERIFY(!f.scriptIds().contains("2"));
        f.w().elementPage()->Button8Click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageFolders));
        QVERIFY(!QFileInfo::exists(source + "/ID_2"));  // in the trash

        TFormKVMain second;
        openElementPage(second, f.answers, kOptions);
        const QString target = f.store() + kOptions;
        second.elementPage()->SelectElement("1");
        second.elementPage()->Clipboard->PasteButton->click();
        QCOMPARE(second.session().SelectedElementId, QString("12"));
        f.messages.clear();
        second.elementPage()->Button8Click();
        QCOMPARE(second.CurrentPage(), int(TFormKVMain::PageFolders));
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.lastMessage()));
        const QStringList newIds = {"12", "13", "14", "15", "16"};
        for (int i = 0; i < newIds.size(); ++i) {
            QMap<QString, QByteArray> pasted = filesOf(target + "/ID_" + newIds.at(i));
            QMap<QString, QByteArray> cut = files.at(i);
            pasted.remove("Increment.ini");
            cut.remove("Increment.ini");
            QCOMPARE(pasted, cut);
        }
    }

    // The tree's menu holds every element command, enabled as its button; a right click on a frame
    // of the preview selects its element and opens the same menu.
    void elementMenu()
    {
        EditingFixture f(kOptions);
        f.w().show();
        QWidget *frame = f.frame("8");
        QVERIFY(frame);
        QWidget *child = frame->childAt(frame->rect().center()) ? frame->childAt(frame->rect().center()) : frame;
        QContextMenuEvent click(QContextMenuEvent::Mouse, child->rect().center(), child->mapToGlobal(child->rect().center()));
        QApplication::sendEvent(child, &click);
        QVERIFY2(f.w().session().SelectedElementId == "8", qPrintable(f.w().session().SelectedElementId + " " + child->metaObject()->className()));
        QVERIFY(f.w().elementPage()->Clipboard->ElementMenu->isVisible());
        QStringList enabled, texts;
        for (QAction *action : f.w().elementPage()->Clipboard->ElementMenu->actions()) {
            if (action->isSeparator())
                continue;
            texts << action->text().section('\t', 0, 0);
            if (action->isEnabled())
                enabled << action->text().section('\t', 0, 0);
        }
        QCOMPARE(texts.size(), 15);
        QVERIFY(texts.contains("Дублировать") && texts.contains("Удалить описание юнита"));
        QVERIFY(enabled.contains("Удалить элемент") && enabled.contains("Копировать"));
        QVERIFY(!enabled.contains("Вставить"));  // the clipboard is empty
        QCOMPARE(enabled.contains("Добавить дочерний элемент к выбранному..."), f.w().elementPage()->Button24->isEnabled());
        QCOMPARE(enabled.contains("Переместить элемент вверх"), f.w().elementPage()->Button16->isEnabled());
        // TIRNO_CLIPBOARD_PICTURES=FOLDER keeps pictures of the page and its menu for a look.
        const QString pictures = qEnvironmentVariable("TIRNO_CLIPBOARD_PICTURES");
        if (!pictures.isEmpty()) {
            f.w().resize(1024, 700);
            f.w().grab().save(pictures + "/element-page.png");
            f.w().elementPage()->Clipboard->ElementMenu->grab().save(pictures + "/element-menu.png");
        }
        f.w().elementPage()->Clipboard->ElementMenu->close();

        // A menu item does what its button does.
        for (QAction *action : f.w().elementPage()->Clipboard->ElementMenu->actions())
            if (action->text().startsWith("Дублировать"))
                action->trigger();
        QCOMPARE(f.scriptIds().mid(7, 2), QStringList({"8", "12"}));
    }

    // The keys in the tree, as the user presses them; Ctrl+F and Escape in the find field.
    void keys()
    {
        EditingFixture f(kOptions);
        f.w().show();
        f.w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.w()));
        f.select("8");
        f.w().elementPage()->TreeView1->setFocus();
        QTest::keyClick(f.w().elementPage()->TreeView1, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(f.scriptIds().mid(7, 2), QStringList({"8", "12"}));
        f.select("9");
        QTest::keyClick(f.w().elementPage()->TreeView1, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!f.scriptIds().contains("9"));
        f.select("12");
        QTest::keyClick(f.w().elementPage()->TreeView1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.scriptIds().mid(7, 4), QStringList({"8", "12", "13", "10"}));
        f.select("13");
        QTest::keyClick(f.w().elementPage()->TreeView1, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text().contains("\r\n13\r\n"));

        QTest::keyClick(f.w().elementPage()->TreeView1, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), f.w().elementPage()->FindEdit1);
        QTest::keyClicks(f.w().elementPage()->FindEdit1, "cannon");
        QTest::keyClick(f.w().elementPage()->FindEdit1, Qt::Key_F3);
        QCOMPARE(f.w().session().SelectedElementId, QString("10"));
        QTest::keyClick(f.w().elementPage()->FindEdit1, Qt::Key_Escape);
        QVERIFY(f.w().elementPage()->FindEdit1->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), f.w().elementPage()->TreeView1);
    }

    // Find: the matches of ID, caption and hint are highlighted as the text is typed; F3 goes
    // round them; no match turns the field red; the folders page finds the same way.
    void find()
    {
        EditingFixture f(kOptions);
        QLineEdit *field = f.w().elementPage()->FindEdit1;
        field->setText("ЭПОХ");  // "Начальная эпоха", "Индустриальная эпоха"
        QVERIFY(!IsFieldInvalid(field));
        QCOMPARE(f.node("2")->background(0).style(), Qt::SolidPattern);
        QCOMPARE(f.node("5")->background(0).style(), Qt::SolidPattern);
        QCOMPARE(f.node("3")->background(0).style(), Qt::NoBrush);
        f.w().elementPage()->FindNextElement(field, false);
        QCOMPARE(f.w().session().SelectedElementId, QString("2"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.w().session().SelectedElementId, QString("5"));
        f.w().elementPage()->FindNextElement(field, false);
        QCOMPARE(f.w().session().SelectedElementId, QString("2"));  // round the end
        f.w().elementPage()->FindNextElement(field, true);
        QCOMPARE(f.w().session().SelectedElementId, QString("5"));
        f.w().elementPage()->RebuildElementPage();  // a command's rebuild keeps the marks of the search
        QCOMPARE(f.node("5")->background(0).style(), Qt::SolidPattern);
        QCOMPARE(f.node("4")->background(0).style(), Qt::NoBrush);
        field->setText("нет такого");
        QVERIFY(IsFieldInvalid(field));
        QCOMPARE(f.node("2")->background(0).style(), Qt::NoBrush);
        field->clear();
        QVERIFY(!IsFieldInvalid(field));

        f.w().elementPage()->Button8Click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageFolders));
        f.w().foldersPage()->FindEdit2->setText("trebuchet");
        f.w().foldersPage()->FindNextElement(f.w().foldersPage()->FindEdit2, false);
        QCOMPARE(f.w().foldersPage()->TreeView2->currentItem()->text(0).section(' ', 0, 0), QString("9"));
    }
};

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
