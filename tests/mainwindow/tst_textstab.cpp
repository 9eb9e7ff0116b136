// The element page's "Тексты" tab: a cell edited as the edit page would apply it, one step of the
// history; refused texts; the typing limit of hints; the filter and the missing-text marks; the
// selection shared with the tree; and export and import through the tab's buttons.
#include "EditingFixture.h"

#include "ComponentTexts.h"
#include "FileIo.h"
#include "MissingTextMark.h"
#include "TextsExchange.h"
#include "TextsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QUndoStack>

namespace {

const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");

// Adds to the editing fixture what the tab's tests share: a snapshot of the working state for
// comparisons, access to cells by element ID, and the same edit made either through the table or
// through the edit page.
struct TextsFixture : EditingFixture
{
    explicit TextsFixture(const QString &name = kOptions) : EditingFixture(name) {}

    // Everything a texts change may touch: the script and the five working copies, as bytes.
    QList<QByteArray> state() const
    {
        // The script is taken from the session and not from the store, since edits stay in memory
        // until the commit. Its place at the front and the fixed order of the attribute files let
        // two snapshots be compared entry by entry, even between two fixtures.
        QList<QByteArray> bytes{window->session().WorkingScript.join("\r\n").toUtf8()};
        for (const AttributeFile file : AllAttributeFiles())
            bytes << ReadRaw(AttributeFilePath(componentPath(), file, AttributeForm::Working));
        return bytes;
    }

    // Gives an index of the unfiltered source model. The view shows the filtered TextsShown, so an
    // index meant for the view must first go through mapFromSource.
    QModelIndex cell(const QString &id, int column) const
    {
        const int row = window->elementPage()->TextsTab->TextsModel->rowOf(id);
        return window->elementPage()->TextsTab->TextsModel->index(row, column);
    }

    // Types a text into a cell as the table's editor hands it over.
    void editCell(const QString &id, int column, const QString &text)
    {
        // The model has to accept the text here even when it will be refused, because checking and
        // warning come later with the queued command; refusedCellEdits relies on this. A failed
        // QVERIFY leaves only this helper, and the calling test goes on.
        QVERIFY(window->elementPage()->TextsTab->TextsModel->setData(cell(id, column), text, Qt::EditRole));
        QCoreApplication::processEvents();  // the command runs once the editor has closed
    }

    // The same text through the edit page.
    void editThroughPage(const QString &id, int column, const QString &text)
    {
        // The order is fixed: the selection fills the edit page, Button12 opens it, and Button17
        // applies what was typed.
        select(id);
        window->elementPage()->Button12->click();
        // Expects one of the four text columns; any other value would end up in LabeledEdit28.
        QLineEdit *field = column == TextsTableModel::ColumnCaptionRus   ? window->editElementPage()->LabeledEdit11
                           : column == TextsTableModel::ColumnCaptionEng ? window->editElementPage()->LabeledEdit12
                           : column == TextsTableModel::ColumnHintRus    ? window->editElementPage()->LabeledEdit27
                                                                         : window->editElementPage()->LabeledEdit28;
        field->setText(text);
        window->editElementPage()->Button17->click();
    }

    // Reads the filtered model, so it returns just the rows the current filter lets through, in
    // display order. The blanks that indent a child's ID are trimmed to make the result comparable
    // with scriptIds.
    QStringList shownIds() const
    {
        QStringList ids;
        for (int row = 0; row < window->elementPage()->TextsTab->TextsShown->rowCount(); ++row)
            ids << window->elementPage()->TextsTab->TextsShown->index(row, 0).data().toString().trimmed();
        return ids;
    }
};

} // namespace

// The tests go through the tab's model, its view and its buttons, and mostly compare whole
// snapshots of the working state from before and after. Dialogs never wait for a user: the
// handlers supply file names, read the import window and press its button.
class TextsTabTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a check has failed
    // and the function returned early. The handlers are global and capture locals of the test by
    // reference, so one left in place would reach into variables that no longer exist.
    void cleanup()
    {
        SetWriteFailureHook({});
        SetOpenFileDialogHandler({});
        SetSaveFileDialogHandler({});
        SetModalWindowHandler({});
    }

    void tabAndColumns()
    {
        TextsFixture f;
        QTabWidget *tabs = f.w().elementPage()->PageControl3;
        QCOMPARE(tabs->count(), 5);  // and "История" after them
        QCOMPARE(tabs->tabText(0), QStringLiteral("Предварительный просмотр компонента"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Руководство"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Тексты"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("Что получит мод"));
        QStringList headers;
        for (int column = 0; column < TextsTableModel::ColumnCount; ++column)
            headers << f.w().elementPage()->TextsTab->TextsShown->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, (QStringList{"ID", "Вид", "Название (рус.)", "Название (англ.)", "Подсказка (рус.)",
                                       "Подсказка (англ.)"}));
        // One row per element in script order, children indented; labels have no hint cells.
        QCOMPARE(f.shownIds(), f.scriptIds());
        // Element 3 is a child, and four blanks in front of the ID show its level. They are part
        // of the cell's text, which is why shownIds trims.
        QCOMPARE(f.cell("3", 0).data().toString(), QStringLiteral("    3"));
        QVERIFY(!(f.cell("1", TextsTableModel::ColumnHintRus).flags() & Qt::ItemIsEditable));
        QVERIFY(f.cell("1", TextsTableModel::ColumnCaptionRus).flags() & Qt::ItemIsEditable);
    }

    // A cell gives the bytes the edit page gives for the same text; undo takes it back whole and
    // redo does it again.
    void cellEditAsTheEditPage_data()
    {
        // The types must match the values of the rows exactly, since Qt Test does not convert
        // them; hence the int casts around the column constants below.
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("Russian caption of a level-1 check box") << "2" << int(TextsTableModel::ColumnCaptionRus) << "Эпоха";
        QTest::newRow("English caption of a radio button") << "4" << int(TextsTableModel::ColumnCaptionEng) << "Middle Ages";
        QTest::newRow("English hint filled in") << "8" << int(TextsTableModel::ColumnHintEng) << "A simple siege engine.";
        // An empty hint is a legal value, unlike an empty caption, which refusedCellEdits_data
        // expects to be turned down.
        QTest::newRow("Russian hint emptied") << "9" << int(TextsTableModel::ColumnHintRus) << "";
    }
    void cellEditAsTheEditPage()
    {
        QFETCH(QString, id);
        QFETCH(int, column);
        QFETCH(QString, text);
        // The same edit is made in two fixtures, so the edit page supplies the expected bytes and
        // none have to be written down here.
        TextsFixture table, page;
        const QList<QByteArray> before = table.state();
        const QString shownBefore = table.cell(id, column).data().toString();
        table.editCell(id, column, text);
        page.editThroughPage(id, column, text);
        // Without this check the comparison below would also hold if both ways had changed
        // nothing.
        QVERIFY(table.state() != before);
        QCOMPARE(table.state(), page.state());
        QCOMPARE(table.cell(id, column).data().toString(), text);
        QVERIFY(table.w().elementPage()->History->UndoButton->toolTip().startsWith("Отменить: изменение текста элемента \"" + id + " ("));
        // Editing a cell selects its element too, even though the test never moved the view's
        // current row.
        QCOMPARE(table.w().session().SelectedElementId, id);

        table.w().elementPage()->History->UndoButton->click();
        // Compares bytes and not values, so undo may not leave reformatted lines or a stray entry
        // behind.
        QCOMPARE(table.state(), before);
        QCOMPARE(table.cell(id, column).data().toString(), shownBefore);
        table.w().elementPage()->History->RedoButton->click();
        QCOMPARE(table.state(), page.state());
    }

    // A text the component cannot take is refused with a warning naming why; nothing changes.
    void refusedCellEdits_data()
    {
        // The third column is a fragment of the warning that names the reason, so the rest of the
        // wording can change without breaking the test.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why");
        QTest::newRow("empty caption") << int(TextsTableModel::ColumnCaptionEng) << "" << "не может быть пустым";
        QTest::newRow("caption that is a marker") << int(TextsTableModel::ColumnCaptionRus) << "{LABEL}" << "маркером";
        // The sign has no place in Windows-1251, and the warning has to name it by its code point.
        QTest::newRow("character outside Windows-1251") << int(TextsTableModel::ColumnHintEng) << "≠" << "U+2260";
    }
    void refusedCellEdits()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, why);
        TextsFixture f;
        const QList<QByteArray> before = f.state();
        const QString shown = f.cell("2", column).data().toString();
        // The cell's editor hands the text over as usual; the refusal comes only when the queued
        // command runs.
        f.editCell("2", column, text);
        QVERIFY2(f.lastMessage().contains(why), qPrintable(f.lastMessage()));
        QCOMPARE(f.messages.last().kind, QStringLiteral("warning"));
        QCOMPARE(f.state(), before);
        QCOMPARE(f.cell("2", column).data().toString(), shown);
        // A refusal may not leave an empty step either, or the next undo would appear to do
        // nothing.
        QVERIFY(!f.w().elementPage()->History->ElementHistory->canUndo());
    }

    // A hint's editor takes at most 255 typed characters; a longer hint from the file is shown and
    // kept whole.
    void hintTypingLimit()
    {
        // A Cyrillic letter that Windows-1251 can hold, so only the length of this hint is out of
        // the ordinary.
        const QString longHint(300, QChar(0x0436));
        TextsFixture f;
        LineList hints = LoadAttributeLines(AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working));
        ReplaceEntry(hints.lines, "3", {longHint, ""});
        SaveLines(AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working), hints);
        // The file was changed past the model, which would otherwise go on showing the texts it
        // read before.
        f.w().elementPage()->TextsTab->RefreshTextsTable();
        QCOMPARE(f.cell("3", TextsTableModel::ColumnHintRus).data().toString(), longHint);

        // Shortened, but still over the limit, it is written whole.
        f.editCell("3", TextsTableModel::ColumnHintRus, longHint.left(280));
        // The text went in through the model and not through the typing field, so 280 characters
        // stay 280 although the field would stop at 255.
        QCOMPARE(ReadHints(f.workingCopy(AttributeFile::Hints), "3").rus, longHint.left(280));

        QTableView *view = f.w().elementPage()->TextsTab->TextsTable;
        auto *delegate = view->itemDelegate();
        // The limit belongs to the hint columns alone; the caption column is the control case in
        // which the same typing must go through.
        for (const auto &[column, limited] : {qMakePair(int(TextsTableModel::ColumnHintEng), true),
                                              qMakePair(int(TextsTableModel::ColumnCaptionEng), false)}) {
            // The delegate works on the view's filtered model, so the source index is mapped
            // first. The pointer deletes the editor at the end of each round, before the next one
            // is created.
            std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(),
                                                                   f.w().elementPage()->TextsTab->TextsShown->mapFromSource(f.cell("3", column))));
            auto *field = qobject_cast<QLineEdit *>(editor.get());
            QVERIFY(field);
            // Starts one character below the limit. Of the three typed letters a hint takes only
            // the first, 254 + 1 = 255, while a caption takes them all, 254 + 3 = 257.
            field->setText(QString(254, 'a'));
            QTest::keyClicks(field, "bcd");
            QCOMPARE(field->text().size(), limited ? 255 : 257);
        }
    }

    // The cells without a text the element needs are marked; the filter shows only their rows.
    void missingTextsAndFilter()
    {
        // Three cases side by side: element 8 lacks its English hint, element 9 has one, and
        // element 1 is a label, which needs no hint and so is not marked.
        TextsFixture f;
        QVERIFY(f.cell("8", TextsTableModel::ColumnHintEng).data(TextsTableModel::MissingRole).toBool());
        QVERIFY(!f.cell("9", TextsTableModel::ColumnHintEng).data(TextsTableModel::MissingRole).toBool());
        QVERIFY(!f.cell("1", TextsTableModel::ColumnHintEng).data(TextsTableModel::MissingRole).toBool());
        f.editCell("9", TextsTableModel::ColumnCaptionRus, "   ");  // blanks only count as missing

        QComboBox *filter = f.w().elementPage()->TextsTab->TextsFilter;
        // QComboBox emits activated only for a choice made by the user and not from
        // setCurrentIndex, so the lambda emits it itself to make the filter run.
        auto show = [&](int index) {
            filter->setCurrentIndex(index);
            emit filter->activated(index);
            return f.shownIds();
        };
        // Element 9 has just lost its Russian caption, so it is absent at index 1 and joins at
        // index 2. Index 0 brings back all rows.
        QCOMPARE(show(1), (QStringList{"8", "10"}));
        QCOMPARE(show(2), (QStringList{"8", "9", "10"}));
        QCOMPARE(show(0), f.scriptIds());
    }

    // A row selects its element in the tree and the preview; the tree selects the row.
    void selectionFollows()
    {
        TextsFixture f;
        QTableView *view = f.w().elementPage()->TextsTab->TextsTable;
        // Only the current index of the view is moved, as a click would do; the tree and the
        // preview have to follow by themselves.
        view->setCurrentIndex(f.w().elementPage()->TextsTab->TextsShown->mapFromSource(f.cell("4", TextsTableModel::ColumnCaptionRus)));
        QCOMPARE(f.w().session().SelectedElementId, QString("4"));
        QCOMPARE(f.w().elementPage()->TreeView1->currentItem(), f.node("4"));
        QCOMPARE(f.frame("4")->palette().color(QPalette::Window), f.w().palette().color(QPalette::Dark));

        f.select("7");
        // Rows are compared in the source model, because a row number in the filtered view depends
        // on what the filter hides.
        QCOMPARE(f.w().elementPage()->TextsTab->TextsShown->mapToSource(view->currentIndex()).row(), f.w().elementPage()->TextsTab->TextsModel->rowOf("7"));
    }

    // Export, the missing English hints filled in, import: the window lists the changes and the
    // refused row, applying makes one step, the English preview loses its red outlines, and the
    // commit writes the texts.
    void exportFillImportCommit()
    {
        TextsFixture f;
        const QString file = f.dir.filePath("texts.csv");
        SetSaveFileDialogHandler([&](const QString &, const QString &) { return file; });
        f.w().elementPage()->TextsTab->ExportTextsButton->click();
        QByteArray csv = ReadRaw(file);
        // The file starts with the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding, and its lines end in CRLF.
        QVERIFY(csv.startsWith("\xEF\xBB\xBFID,field,Russian,English\r\n"));

        // Unchanged, it has nothing to apply.
        SetOpenFileDialogHandler([&](const QString &, const QString &) { return file; });
        QString listed;
        // Starts as true, so the check below fails if the import window never came up.
        bool applyEnabled = true;
        SetModalWindowHandler([&](QDialog *dialog) {
            listed = dialog->findChild<QPlainTextEdit *>("ImportTextsList")->toPlainText();
            applyEnabled = dialog->findChild<QPushButton *>("ImportTextsApply")->isEnabled();
        });
        const QList<QByteArray> before = f.state();
        f.w().elementPage()->TextsTab->ImportTextsButton->click();
        QVERIFY(listed.contains("Файл не меняет ни одного текста."));
        QVERIFY(!applyEnabled);
        QCOMPARE(f.state(), before);

        // Each exported line is ID, field, Russian, English, and both hints are empty here, so the
        // text lands in the fourth column. The second one contains a comma and has to be quoted,
        // or it would split into two columns.
        csv.replace("8,hint,,", "8,hint,,A simple engine.");
        csv.replace("10,hint,,", "10,hint,,\"A gunpowder engine, late.\"");
        // No element has ID 99. The row must be reported as refused without holding up the two
        // good ones.
        csv += "99,caption,Нет,None\r\n";
        WriteRaw(file, csv);
        // The same window is driven once more, but now its list is read first and Apply is pressed
        // afterwards.
        SetModalWindowHandler([&](QDialog *dialog) {
            listed = dialog->findChild<QPlainTextEdit *>("ImportTextsList")->toPlainText();
            dialog->findChild<QPushButton *>("ImportTextsApply")->click();
        });
        f.w().elementPage()->TextsTab->ImportTextsButton->click();
        QVERIFY2(listed.contains("Изменения (2):"), qPrintable(listed));
        QVERIFY(listed.contains("ID 10, Подсказка (англ.): \"\" -> \"A gunpowder engine, late.\""));
        QVERIFY(listed.contains("Отклонено (1)"));
        QVERIFY(listed.contains("ID 99: в компоненте нет элемента с таким ID"));
        QCOMPARE(f.cell("10", TextsTableModel::ColumnHintEng).data().toString(), QString("A gunpowder engine, late."));
        // Two changed texts in two elements still make a single step, so one undo takes the whole
        // import back.
        QCOMPARE(f.w().elementPage()->History->ElementHistory->count(), 1);
        QCOMPARE(f.w().elementPage()->History->UndoButton->toolTip(), QString("Отменить: импорт текстов (изменений: 2) (Ctrl+Z)"));

        f.w().SetPreviewLanguage(PreviewLanguage::English);
        for (const char *id : {"8", "10"})
            QVERIFY2(!MissingTextMarkOf(f.frame(id)), qPrintable(id));

        f.w().elementPage()->History->UndoButton->click();
        QCOMPARE(f.state(), before);
        // The preview is still in English, so undo has to bring the outline back along with the
        // bytes.
        QVERIFY(MissingTextMarkOf(f.frame("8")));
        // The undo above took the texts away; they must be in the working state again before the
        // commit.
        f.w().elementPage()->History->RedoButton->click();

        // Taken before the commit so that the last check can show that the stored file, and not
        // just the working copy, has changed.
        const QByteArray hintsBefore = f.raw("Hints.ini");
        f.w().elementPage()->Button8->click();  // the element page's Next commits
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageFolders));
        const LineList hints = LoadAttributeLines(f.componentPath() + "/Hints.ini");
        QCOMPARE(ReadHints(hints.lines, "10").eng, QString("A gunpowder engine, late."));
        QVERIFY(f.raw("Hints.ini") != hintsBefore);
    }

    // A translation of a Russian text changed since the export is listed and not applied; the
    // check box lets the file's Russian column apply, and the list follows it.
    void importWithRussianCheckBox()
    {
        TextsFixture f;
        const QString file = f.dir.filePath("texts.csv");
        // Element 2 is called "Начальная эпоха" in the component, but "Эпоха" in the file, so its
        // translation was made for another text. The row for element 8 has no such conflict, as
        // its Russian hint is empty on both sides.
        WriteRaw(file, QString("ID,field,Russian,English\r\n2,caption,Эпоха,Era\r\n8,hint,,A simple engine.\r\n").toUtf8());
        SetOpenFileDialogHandler([&](const QString &, const QString &) { return file; });
        QString byDefault, withRussian;
        SetModalWindowHandler([&](QDialog *dialog) {
            auto *list = dialog->findChild<QPlainTextEdit *>("ImportTextsList");
            auto *box = dialog->findChild<QCheckBox *>("ImportTextsWithRussian");
            QVERIFY(box && !box->isChecked());
            byDefault = list->toPlainText();
            // The list is rebuilt within this call, so it can be read again on the next line while
            // the window is still open.
            box->setChecked(true);
            withRussian = list->toPlainText();
            dialog->findChild<QPushButton *>("ImportTextsApply")->click();
        });
        f.w().elementPage()->TextsTab->ImportTextsButton->click();
        QVERIFY2(byDefault.contains("Изменения (1):"), qPrintable(byDefault));
        QVERIFY(byDefault.contains("Пропущено (1)"));
        QVERIFY(byDefault.contains("строка 2, ID 2, Название (англ.): русский текст изменён после выгрузки "
                                   "(\"Эпоха\" -> \"Начальная эпоха\")"));
        // One change became three: the Russian and the English caption of element 2, and the
        // English hint of element 8, which was the only one before.
        QVERIFY2(withRussian.contains("Изменения (3):"), qPrintable(withRussian));
        QVERIFY(withRussian.contains("ID 2, Название (рус.): \"Начальная эпоха\" -> \"Эпоха\""));
        QVERIFY(!withRussian.contains("Пропущено"));
        QCOMPARE(f.cell("2", TextsTableModel::ColumnCaptionRus).data().toString(), QString("Эпоха"));
        QCOMPARE(f.cell("2", TextsTableModel::ColumnCaptionEng).data().toString(), QString("Era"));
    }

    // A name typed without its extension gets it after the save dialog has looked for the name:
    // a file of the whole name that is there already is replaced only when the author says so.
    void exportAsksBeforeReplacingAFileTheDialogDidNotName_data()
    {
        // An empty name means that no file is put in place beforehand.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("answer");
        QTest::newRow("replace declined") << "Tanks.csv" << int(AnswerNo);
        QTest::newRow("replace accepted") << "Tanks.csv" << int(AnswerYes);
        QTest::newRow("no such file: nothing to ask") << "" << int(AnswerNo);
    }
    void exportAsksBeforeReplacingAFileTheDialogDidNotName()
    {
        QFETCH(QString, existing);
        QFETCH(int, answer);
        TextsFixture f;
        // Differs from the start of any export, so the bytes alone show whether the file was kept
        // or replaced.
        const QByteArray old = "an author's own table\r\n";
        if (!existing.isEmpty())
            WriteRaw(f.dir.filePath(existing), old);
        // The dialog answers with a bare "Tanks", a name under which no file exists, so the dialog
        // itself had nothing to ask about. The export then writes to "Tanks.csv".
        SetSaveFileDialogHandler([&](const QString &, const QString &) { return f.dir.filePath("Tanks"); });
        f.answers = {answer};
        f.w().elementPage()->TextsTab->ExportTextsButton->click();
        const QByteArray written = ReadRaw(f.dir.filePath("Tanks.csv"));
        if (existing.isEmpty()) {
            // With no file in the way the prepared answer must stay unused: an export that asked
            // anyway would leave a message here.
            QVERIFY(f.messages.isEmpty());
            QVERIFY(written.startsWith("\xEF\xBB\xBFID,field"));
            return;
        }
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.first().buttons, ButtonsYesNo);
        // The question has to show the completed name, since the author typed a different one.
        QVERIFY2(f.lastMessage().contains(QDir::toNativeSeparators(f.dir.filePath("Tanks.csv"))), qPrintable(f.lastMessage()));
        if (answer == AnswerNo)
            QCOMPARE(written, old);
        else
            QVERIFY(written.startsWith("\xEF\xBB\xBFID,field"));
    }

    // Back drops imported texts without a trace in the store.
    void backDropsImportedTexts()
    {
        TextsFixture f;
        // The stored files as they are before the import, to be compared byte for byte after Back.
        const QByteArray script = f.raw("Tirno.ini"), hints = f.raw("Hints.ini");
        const QString file = f.dir.filePath("texts.xlf");
        const QList<ElementTexts> texts = ReadComponentTexts(f.w().session().WorkingScript, f.workingCopy(AttributeFile::Hints));
        // A copy, so that the unchanged list still supplies the ID of the edited element below.
        // Index 1 is the second element of the script.
        QList<ElementTexts> changed = texts;
        changed[1].captionEng = "Other era";
        changed[1].hintEng = "Other";
        // This import goes through an XLIFF file, whereas the tests above use CSV.
        WriteRaw(file, WriteTextsXliff(changed, {}));
        SetOpenFileDialogHandler([&](const QString &, const QString &) { return file; });
        SetModalWindowHandler([&](QDialog *dialog) { dialog->findChild<QPushButton *>("ImportTextsApply")->click(); });
        f.w().elementPage()->TextsTab->ImportTextsButton->click();
        // Shows that the import really took effect; otherwise the unchanged store below would
        // prove nothing.
        QCOMPARE(f.cell(texts.at(1).id, TextsTableModel::ColumnCaptionEng).data().toString(), QString("Other era"));

        // Back asks before it drops changes, and Yes lets it go on to the settings page.
        f.answers = {AnswerYes};
        f.w().elementPage()->Button9->click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageSettings));
        QCOMPARE(f.raw("Tirno.ini"), script);
        QCOMPARE(f.raw("Hints.ini"), hints);
        // The working copy must be gone as well, or the dropped texts could be picked up from it
        // later.
        QVERIFY(!QFileInfo::exists(AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working)));
    }

    // A write that fails leaves no step and the working state as it was, and says so.
    void failedImportChangesNothing()
    {
        TextsFixture f;
        const QString file = f.dir.filePath("texts.csv");
        // The row itself is valid, so the write is the only thing that can go wrong.
        WriteRaw(file, "ID,field,Russian,English\r\n8,hint,,E\r\n");
        const QList<QByteArray> before = f.state();
        SetOpenFileDialogHandler([&](const QString &, const QString &) { return file; });
        SetModalWindowHandler([&](QDialog *dialog) { dialog->findChild<QPushButton *>("ImportTextsApply")->click(); });
        // Returning true makes the write of that path fail. Only the hints' working copy is hit,
        // the file this change has to go to.
        SetWriteFailureHook([](const QString &path) { return path.endsWith("Hints.temp"); });
        f.w().elementPage()->TextsTab->ImportTextsButton->click();
        SetWriteFailureHook({});
        QCOMPARE(f.messages.last().kind, QStringLiteral("error"));
        QVERIFY(f.lastMessage().contains("Hints.temp"));
        // Covers the script in memory and all working copies, so a half-applied import would show
        // up here.
        QCOMPARE(f.state(), before);
        QVERIFY(!f.w().elementPage()->History->ElementHistory->canUndo());
    }
};

QTEST_MAIN(TextsTabTest)
#include "tst_textstab.moc"
