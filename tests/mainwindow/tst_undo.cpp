// The element page's history: every command kind undone and done again through the buttons and
// the keys, the selection after them, what clears the history, failures that change nothing, and
// the keys of the element commands.
#include "EditingFixture.h"

#include "FileIo.h"
#include "StoreError.h"

#include <QApplication>
#include <QLineEdit>
#include <QUndoStack>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");
const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");

// Everything the history restores: the memory parts and the working copies as bytes.
struct Picture
{
    QStringList script;
    QStringList pendingFolderDeletions;
    QList<QPair<QString, QString>> pendingSteps;
    QList<QByteArray> copies;

    bool operator==(const Picture &o) const
    {
        return script == o.script && pendingFolderDeletions == o.pendingFolderDeletions
            && pendingSteps == o.pendingSteps && copies == o.copies;
    }
};

struct UndoFixture : EditingFixture
{
    explicit UndoFixture(const QString &name) : EditingFixture(name)
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        window->elementPage()->TreeView1->setFocus();
    }

    Picture picture() const
    {
        Picture p{window->session().WorkingScript, window->session().PendingFolderDeletions, window->session().PendingSteps.pairs(), {}};
        for (const AttributeFile file : AllAttributeFiles())
            p.copies << ReadRaw(AttributeFilePath(componentPath(), file, AttributeForm::Working));
        return p;
    }

    // A key pressed where the focus is, as the user would.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
    }

    // The ID of the selected tree node, or empty.
    QString selectedId() const
    {
        const QTreeWidgetItem *item = window->elementPage()->TreeView1->currentItem();
        return item && item->parent() ? item->text(0).section(QLatin1Char(' '), 0, 0) : QString();
    }

    // The selection is whole: node, recorded ID, frame highlight and the delete button.
    void verifySelected(const QString &id) const
    {
        QCOMPARE(selectedId(), id);
        QCOMPARE(window->session().SelectedElementId, id);
        QVERIFY(window->session().SelectedFrameKind != 0);
        QVERIFY(window->elementPage()->Button19->isEnabled());
        QVERIFY(frame(id));
        QCOMPARE(frame(id)->palette().color(QPalette::Window), window->palette().color(QPalette::Dark));
    }

    // Runs one command kind on the page, by its buttons.
    void run(const QString &command)
    {
        TFormKVMain &w = *window;
        answers = {AnswerYes, AnswerYes};
        if (command == "add") {
            w.elementPage()->Button15->click();
            w.addElementPage()->LabeledEdit21->setText("Новая метка");
            w.addElementPage()->LabeledEdit20->setText("New label");
            w.addElementPage()->Button21->click();
        } else if (command == "add child") {
            select("2");
            w.elementPage()->Button24->click();
            w.addElementPage()->LabeledEdit21->setText("Броня");
            w.addElementPage()->LabeledEdit20->setText("Armour");
            w.addElementPage()->LabeledEdit19->setText("Подсказка");
            w.addElementPage()->Button21->click();
        } else if (command == "apply") {
            select("3");
            w.elementPage()->Button12->click();
            w.editElementPage()->LabeledEdit11->setText("Цена");
            w.editElementPage()->LabeledEdit26->setText("5");
            w.editElementPage()->LabeledEdit27->setText("Новая подсказка");
            w.editElementPage()->Button17->click();
        } else if (command == "delete") {
            select("2");
            w.elementPage()->Button19->click();
        } else if (command == "up") {
            select("6");
            w.elementPage()->Button16->click();
        } else if (command == "down") {
            select("4");
            w.elementPage()->Button20->click();
        }
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
    }
};

} // namespace

class UndoTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetWriteFailureHook({}); }

    // Each command kind, undone and done again by the buttons and by each key; both ways the state
    // is the one before or after the command, byte for byte, and the element concerned is selected.
    void eachCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("hint");             // the undo button's hint after the command
        QTest::addColumn<QString>("selectedAfterUndo");
        QTest::addColumn<QString>("selectedAfterRedo");
        for (const QString &via : {QStringLiteral("buttons"), QStringLiteral("keys")}) {
            auto row = [&via](const QString &command) { return qPrintable(command + " by " + via); };
            QTest::newRow(row("add")) << "add" << "добавление элемента \"7 (LABEL)\"" << "" << "7";
            QTest::newRow(row("add child")) << "add child" << "добавление элемента \"7 (CheckBox 2)\"" << "2" << "7";
            QTest::newRow(row("apply")) << "apply" << "изменение элемента \"3 (ValueEditor 1)\"" << "3" << "3";
            QTest::newRow(row("delete")) << "delete" << "удаление элемента \"2 (CheckBox 1)\"" << "2" << "";
            QTest::newRow(row("up")) << "up" << "перемещение элемента \"6 (CheckBox 2)\" вверх" << "6" << "6";
            QTest::newRow(row("down")) << "down" << "перемещение элемента \"4 (CheckBox 2)\" вниз" << "4" << "4";
        }
    }

    void eachCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, hint);
        QFETCH(QString, selectedAfterUndo);
        QFETCH(QString, selectedAfterRedo);
        const bool keys = QString::fromLatin1(QTest::currentDataTag()).endsWith("keys");
        UndoFixture f(kTanks);
        TFormKVMain &w = f.w();
        QVERIFY(!w.elementPage()->History->UndoButton->isEnabled());
        QVERIFY(!w.elementPage()->History->RedoButton->isEnabled());
        const Picture before = f.picture();
        f.run(command);
        const Picture after = f.picture();
        QVERIFY(!(after == before));
        QVERIFY(w.elementPage()->History->UndoButton->isEnabled());
        QCOMPARE(w.elementPage()->History->UndoButton->toolTip(), "Отменить: " + hint + " (Ctrl+Z)");
        QCOMPARE(w.elementPage()->History->RedoButton->toolTip(), QStringLiteral("Повторить (Ctrl+Y, Ctrl+Shift+Z)"));

        for (int round = 0; round < 2; ++round) {  // the second round redoes with Ctrl+Shift+Z
            w.elementPage()->TreeView1->setFocus();
            if (keys)
                f.key(Qt::Key_Z, Qt::ControlModifier);
            else
                w.elementPage()->History->UndoButton->click();
            QVERIFY(f.picture() == before);
            QCOMPARE(f.selectedId(), selectedAfterUndo);
            QVERIFY(!w.elementPage()->History->UndoButton->isEnabled());
            QCOMPARE(w.elementPage()->History->RedoButton->toolTip(), "Повторить: " + hint + " (Ctrl+Y, Ctrl+Shift+Z)");

            if (keys)
                f.key(round == 0 ? Qt::Key_Y : Qt::Key_Z, round == 0 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            else
                w.elementPage()->History->RedoButton->click();
            QVERIFY(f.picture() == after);
            QCOMPARE(f.selectedId(), selectedAfterRedo);
            QVERIFY(!w.elementPage()->History->RedoButton->isEnabled());
        }
        if (!selectedAfterRedo.isEmpty())
            f.verifySelected(selectedAfterRedo);
    }

    // Repeated moves keep the element selected, and repeated undos take them back one by one.
    void repeatedMovesAndUndos()
    {
        UndoFixture f(kOptions);
        TFormKVMain &w = f.w();
        const Picture start = f.picture();
        f.select("8");
        w.elementPage()->TreeView1->setFocus();
        f.key(Qt::Key_Down, Qt::ControlModifier);
        f.key(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(f.scriptIds(), QStringList({"1", "2", "3", "4", "5", "6", "7", "9", "10", "8", "11"}));
        f.verifySelected("8");
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.scriptIds(), QStringList({"1", "2", "3", "4", "5", "6", "7", "9", "8", "10", "11"}));
        f.verifySelected("8");
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.picture() == start);
        f.verifySelected("8");
        QVERIFY(!w.elementPage()->History->UndoButton->isEnabled());
        // A refused move keeps the selection and leaves no step.
        f.select("3");
        w.elementPage()->Button16->click();
        QVERIFY(f.picture() == start);
        f.verifySelected("3");
        QVERIFY(!w.elementPage()->History->UndoButton->isEnabled());
        QVERIFY(w.elementPage()->History->RedoButton->isEnabled());  // the redo of the moves is still there
    }

    // Commands that change the element folders at once, and leaving the page, clear the history.
    void clearedBy_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("screenshot") << "screenshot";
        QTest::newRow("next") << "next";
        QTest::newRow("back") << "back";
    }

    void clearedBy()
    {
        QFETCH(QString, action);
        UndoFixture f(kTanks);
        TFormKVMain &w = f.w();
        f.run("down");
        f.run("apply");
        f.w().elementPage()->History->UndoButton->click();
        QVERIFY(w.elementPage()->History->UndoButton->isEnabled() && w.elementPage()->History->RedoButton->isEnabled());
        f.answers = {AnswerYes};
        if (action == "screenshot") {
            f.select("2");
            w.elementPage()->Button14->click();  // deletes the main screenshot
        } else if (action == "next") {
            w.elementPage()->Button8->click();
            QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
        } else {
            w.elementPage()->Button9->click();
            QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageSettings));
        }
        QCOMPARE(w.elementPage()->History->ElementHistory->count(), 0);
        QVERIFY(!w.elementPage()->History->UndoButton->isEnabled());
        QVERIFY(!w.elementPage()->History->RedoButton->isEnabled());
    }

    // The history lasts through the edit and add pages, cancelled or not.
    void keptThroughEditingPages()
    {
        UndoFixture f(kTanks);
        TFormKVMain &w = f.w();
        f.run("delete");
        w.elementPage()->Button15->click();
        w.addElementPage()->Button22->click();
        f.run("add");
        QCOMPARE(w.elementPage()->History->ElementHistory->count(), 2);
    }

    // An undo whose write fails changes nothing and stays in the history; so does a failed command.
    void failures()
    {
        UndoFixture f(kTanks);
        TFormKVMain &w = f.w();
        const Picture start = f.picture();
        const QString hints = AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working);

        // A delete whose third working copy cannot be written leaves no trace and no step.
        SetWriteFailureHook([hints](const QString &path) { return path == hints; });
        f.run("delete");
        QVERIFY(f.lastMessage().contains("Hints.temp"));
        QVERIFY(f.picture() == start);
        QVERIFY(!w.elementPage()->History->UndoButton->isEnabled());

        SetWriteFailureHook({});
        f.run("delete");
        const Picture deleted = f.picture();
        SetWriteFailureHook([hints](const QString &path) { return path == hints; });
        f.messages.clear();
        w.elementPage()->History->UndoButton->click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.first().kind, QStringLiteral("error"));
        QVERIFY(f.picture() == deleted);
        QVERIFY(w.elementPage()->History->UndoButton->isEnabled());
        QVERIFY(!w.elementPage()->History->RedoButton->isEnabled());

        SetWriteFailureHook({});
        w.elementPage()->History->UndoButton->click();
        QVERIFY(f.picture() == start);
    }

    // A working copy changed outside the editor: the undo is refused whole and the history goes.
    void changedOutside()
    {
        UndoFixture f(kTanks);
        TFormKVMain &w = f.w();
        f.run("delete");
        const QString hints = AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working);
        WriteRaw(hints, "ID=77\r\na\r\nb\r\n");
        const Picture outside = f.picture();
        f.messages.clear();
        w.elementPage()->History->UndoButton->click();
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages.first().text.contains("изменены вне редактора"));
        QVERIFY(f.picture() == outside);
        QCOMPARE(w.elementPage()->History->ElementHistory->count(), 0);
    }

    // The element commands from the tree, each only while its button is enabled; Escape and
    // Ctrl+Enter on the edit and add pages; every key in its button's hint.
    void keyboard()
    {
        UndoFixture f(kOptions);
        TFormKVMain &w = f.w();
        // Nothing selected: Delete and Enter do nothing, Insert opens the add page at the end.
        f.select("");
        w.elementPage()->TreeView1->setFocus();
        f.key(Qt::Key_Delete);
        f.key(Qt::Key_Return);
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        f.key(Qt::Key_Insert);
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageAddElement));
        QCOMPARE(w.addElementPage()->AddMode, 0);
        f.key(Qt::Key_Escape);
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));

        // Ctrl+Insert adds a child, Ctrl+Enter applies.
        f.select("7");
        w.elementPage()->TreeView1->setFocus();
        f.key(Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageAddElement));
        QCOMPARE(w.addElementPage()->AddMode, 1);
        w.addElementPage()->LabeledEdit21->setFocus();
        QTest::keyClicks(w.addElementPage()->LabeledEdit21, "Bombarda");
        QTest::keyClicks(w.addElementPage()->LabeledEdit20, "Bombard");
        f.key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QVERIFY(f.scriptIds().contains("12"));
        f.select("12");

        // Enter edits, Escape cancels, Ctrl+Enter on an invalid form does nothing.
        w.elementPage()->TreeView1->setFocus();
        f.key(Qt::Key_Return);
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageEditElement));
        w.editElementPage()->LabeledEdit11->clear();
        w.editElementPage()->LabeledEdit11->setFocus();
        f.key(Qt::Key_Enter, Qt::ControlModifier);
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageEditElement));
        f.key(Qt::Key_Escape);
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));

        // Delete asks and deletes.
        w.elementPage()->TreeView1->setFocus();
        f.answers = {AnswerYes};
        f.key(Qt::Key_Delete);
        QVERIFY(!f.scriptIds().contains("12"));

        const QList<QPair<QAbstractButton *, QString>> hints = {
            {w.elementPage()->Button19, "(Delete)"}, {w.elementPage()->Button16, "(Ctrl+Up)"},     {w.elementPage()->Button20, "(Ctrl+Down)"},
            {w.elementPage()->Button12, "(Enter)"},  {w.elementPage()->Button15, "(Insert)"},      {w.elementPage()->Button24, "(Ctrl+Insert)"},
            {w.editElementPage()->Button17, "(Ctrl+Enter)"}, {w.editElementPage()->Button18, "(Escape)"}, {w.addElementPage()->Button21, "(Ctrl+Enter)"},
            {w.addElementPage()->Button22, "(Escape)"}};
        for (const auto &[button, keys] : hints)
            QVERIFY2(button->toolTip().endsWith(keys), qPrintable(button->objectName() + ": " + button->toolTip()));
    }
};

QTEST_MAIN(UndoTest)
#include "tst_undo.moc"
