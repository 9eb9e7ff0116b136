// The element page's "Тексты" tab: every element's captions and hints in one table, edited in
// place, filtered to the rows missing a language, and exchanged with translators as CSV or XLIFF.
// Every change goes through the page's history as the edit page's apply does.
#include "TextsTab.h"
#include "ElementHistory.h"
#include "ElementPage.h"
#include "ComponentSession.h"

#include "AttributeFiles.h"
#include "ComponentTexts.h"
#include "Desktop.h"
#include "ElementSteps.h"
#include "FileIo.h"
#include "Naming.h"
#include "PreviewPlan.h"
#include "PreviewUpdate.h"
#include "SettingsPage.h"
#include "Texts.h"
#include "TextsExchange.h"
#include "TextsTable.h"
#include "VersionHistory.h"
#include "VersionRecording.h"

#include <memory>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// ExportTextsClick compares the filter the save dialog hands back with kXliffFilter, so the dialog
// must be offered these same strings. A second spelling of one of them would break that
// comparison.
const QString kCsvFilter = QStringLiteral("Таблица CSV (*.csv)");
const QString kXliffFilter = QStringLiteral("XLIFF 1.2 (*.xlf *.xliff)");

// Only the part after the last dot counts, in either case: "unit.v2.XLF" has the suffix "xlf" and
// passes, while "texts" has an empty suffix and does not.
bool isXliffName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("xlf") || suffix == QLatin1String("xliff");
}

// What an import would do, as the import window lists it.
QString describePlan(const TextImportPlan &plan)
{
    QString text;
    // One of the two branches always writes a line, so the list is never blank, even when the file
    // brought nothing but outdated or refused rows.
    if (!plan.changes.isEmpty()) {
        text += QStringLiteral("Изменения (%1):\n").arg(plan.changes.size());
        for (const TextChange &change : plan.changes)
            text += DescribeChange(change) + QLatin1Char('\n');
    } else {
        text += QStringLiteral("Файл не меняет ни одного текста.\n");
    }
    if (!plan.outdated.isEmpty()) {
        text += QStringLiteral("\nПропущено (%1): переводы русских текстов, изменённых после выгрузки:\n")
                    .arg(plan.outdated.size());
        for (const OutdatedText &outdated : plan.outdated)
            text += DescribeOutdated(outdated) + QLatin1Char('\n');
    }
    if (!plan.refusals.isEmpty()) {
        text += QStringLiteral("\nОтклонено (%1), эти строки не будут загружены:\n").arg(plan.refusals.size());
        for (const TextRefusal &refusal : plan.refusals)
            text += DescribeRefusal(refusal) + QLatin1Char('\n');
    }
    return text;
}

// The window that shows what an import would change and lets the user apply it. By default only
// English texts change; the check box lets the file's Russian texts apply too, and the list is
// planned again.
QDialog *importPreview(QWidget *owner, const std::function<TextImportPlan(ImportScope)> &planFor,
                       const std::function<void(const QList<TextChange> &)> &apply)
{
    auto *dialog = new QDialog(owner);
    dialog->setObjectName(QStringLiteral("ImportTextsDialog"));
    dialog->setWindowTitle(QStringLiteral("Импорт текстов"));
    dialog->resize(820, 520);
    auto *layout = new QVBoxLayout(dialog);
    auto *withRussian = new QCheckBox(QStringLiteral("Загрузить и русские тексты (столбец Russian таблицы CSV; "
                                                     "source файла XLIFF не загружается никогда)"),
                                      dialog);
    withRussian->setObjectName(QStringLiteral("ImportTextsWithRussian"));
    auto *summary = new QLabel(dialog);
    auto *list = new QPlainTextEdit(dialog);
    list->setObjectName(QStringLiteral("ImportTextsList"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *applyButton = buttons->addButton(QStringLiteral("Применить изменения"), QDialogButtonBox::AcceptRole);
    applyButton->setObjectName(QStringLiteral("ImportTextsApply"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ImportTextsCancel"));

    // The plan outlives this function: the check box handler rewrites it and the apply handler
    // reads it later, so both closures share one object. With separate copies, Apply would still
    // use the first plan after the box was toggled.
    auto plan = std::make_shared<TextImportPlan>();
    // Capturing by value copies planFor itself, although it came in as a reference; the closure
    // runs again long after the caller's argument may be gone.
    auto show = [=] {
        *plan = planFor(withRussian->isChecked() ? ImportScope::WithRussian : ImportScope::EnglishOnly);
        list->setPlainText(describePlan(*plan));
        summary->setText(plan->changes.isEmpty()
                             ? QStringLiteral("Загружать нечего.")
                             : QStringLiteral("Применить изменения? Их можно будет отменить (\"Отменить\", Ctrl+Z)."));
        // An empty plan cannot be applied. Toggling the check box may turn this on or off, because
        // each toggle plans anew.
        applyButton->setEnabled(!plan->changes.isEmpty());
    };
    // The first plan is made before the window is returned, so it opens with its list, summary and
    // button state already filled in.
    show();
    QObject::connect(withRussian, &QCheckBox::toggled, dialog, [owner, show] { RunGuarded(owner, show); });
    // Applies whatever plan the window listed last, so what the user has read is what goes into
    // the component.
    QObject::connect(applyButton, &QPushButton::clicked, dialog, [dialog, owner, apply, plan] {
        RunGuarded(owner, [&] { apply(plan->changes); });
        dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(withRussian);
    layout->addWidget(list);
    layout->addWidget(summary);
    layout->addWidget(buttons);
    return dialog;
}

} // namespace

ElementTextsTab::ElementTextsTab(ElementPage &owner) : page(owner)
{
    setObjectName(QStringLiteral("TextsTab"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Показать:"), this));
    TextsFilter = new QComboBox(this);
    TextsFilter->setObjectName(QStringLiteral("TextsFilter"));
    // Each entry carries its Show value as item data, and the handler below reads that instead of
    // the index, so entries can be reordered or inserted freely.
    TextsFilter->addItem(QStringLiteral("все элементы"), int(TextsFilterModel::Show::All));
    TextsFilter->addItem(QStringLiteral("без английского текста"), int(TextsFilterModel::Show::MissingEnglish));
    TextsFilter->addItem(QStringLiteral("без русского текста"), int(TextsFilterModel::Show::MissingRussian));
    bar->addWidget(TextsFilter);
    bar->addStretch();
    ExportTextsButton = new QPushButton(QStringLiteral("Экспорт текстов..."), this);
    ExportTextsButton->setObjectName(QStringLiteral("ExportTextsButton"));
    ImportTextsButton = new QPushButton(QStringLiteral("Импорт текстов..."), this);
    ImportTextsButton->setObjectName(QStringLiteral("ImportTextsButton"));
    bar->addWidget(ExportTextsButton);
    bar->addWidget(ImportTextsButton);
    layout->addLayout(bar);

    TextsModel = new TextsTableModel(this);
    // A typed cell does not alter the script by itself: the model hands the change to
    // EditElementText, which checks it and records it as a step. The change is captured by copy
    // for the inner closure.
    TextsModel->setEditHandler([this](const TextChange &change) { RunGuarded(this, [this, change] { EditElementText(change); }); });
    TextsShown = new TextsFilterModel(this);
    TextsShown->setSourceModel(TextsModel);
    TextsTable = new QTableView(this);
    TextsTable->setObjectName(QStringLiteral("TextsTable"));
    // Has to come before the connection to selectionModel() further down: setModel gives the view
    // a new selection model, and a connection made to an earlier one would hear nothing from this
    // table.
    TextsTable->setModel(TextsShown);
    TextsTable->setItemDelegate(new TextsCellDelegate(TextsTable));
    TextsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    TextsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click is left out on purpose of these triggers: it makes the row current, which
    // selects the element, and only a double click, the edit key or typing opens the editor.
    TextsTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    TextsTable->setWordWrap(false);
    TextsTable->verticalHeader()->hide();
    TextsTable->verticalHeader()->setDefaultSectionSize(22);
    TextsTable->horizontalHeader()->setStretchLastSection(true);
    TextsTable->setColumnWidth(TextsTableModel::ColumnId, 56);
    TextsTable->setColumnWidth(TextsTableModel::ColumnKind, 130);
    // The loop stops short of ColumnHintEng, which gets no fixed width here; whichever column
    // stands last is stretched over the remaining space by the header setting above.
    for (int column = TextsTableModel::ColumnCaptionRus; column < TextsTableModel::ColumnHintEng; ++column)
        TextsTable->setColumnWidth(column, 150);
    layout->addWidget(TextsTable);
    page.PageControl3->addTab(this, QStringLiteral("Тексты"));

    // The activated signal comes only from the user's own choice, not from setting the index in
    // code.
    connect(TextsFilter, &QComboBox::activated, this, [this](int index) {
        TextsShown->setShow(TextsFilterModel::Show(TextsFilter->itemData(index).toInt()));
    });
    connect(ExportTextsButton, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ExportTextsClick(); }); });
    connect(ImportTextsButton, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ImportTextsClick(); }); });
    // A row selects its element in the tree (and so in the preview), and the tree selects the row.
    connect(TextsTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // The first test stops the echo when syncTextsSelection moves the current row; the second
        // covers a cleared selection, which has no row to look up.
        if (syncingTextsSelection || !current.isValid())
            return;
        // The index belongs to the filtered view. With the first four elements filtered out, row 0
        // on screen is row 4 of the model, and only the model's row fits texts().
        const int row = TextsShown->mapToSource(current).row();
        if (row < 0 || row >= TextsModel->texts().size())
            return;
        // Selecting the element changes the tree's current item, which calls syncTextsSelection;
        // the flag makes that call return at once. It is cleared outside the guarded call, next to
        // where it was set.
        syncingTextsSelection = true;
        RunGuarded(this, [this, row] { page.SelectElement(TextsModel->texts().at(row).id); });
        syncingTextsSelection = false;
    });
    connect(page.TreeView1, &QTreeWidget::currentItemChanged, this, [this] { syncTextsSelection(); });
}

// Finds the row by way of the session's parallel lists: the tree node's text gives a position in
// NodeTexts, and the same position in NodeIds gives the element's id. Text found at position 3
// means NodeIds[3]. If node texts repeat, the first match wins. A missing node, text or id ends as
// row -1.
void ElementTextsTab::syncTextsSelection()
{
    if (syncingTextsSelection || !TextsTable)
        return;
    const QTreeWidgetItem *node = page.TreeView1->currentItem();
    const qsizetype position = node ? page.session().NodeTexts.indexOf(node->text(0)) : -1;
    const int row = position >= 0 && position < page.session().NodeIds.size() ? TextsModel->rowOf(page.session().NodeIds.at(position)) : -1;
    // An element that the filter hides has a model row but no row on screen, so mapFromSource
    // returns an invalid index and the selection is cleared below.
    const QModelIndex index = row >= 0 ? TextsShown->mapFromSource(TextsModel->index(row, 0)) : QModelIndex();
    // Moving the current row would otherwise run the row handler, which would select the same
    // element in the tree again.
    syncingTextsSelection = true;
    if (index.isValid()) {
        TextsTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        TextsTable->scrollTo(index);
    } else {
        // Unlike clearSelection, clear also drops the current index, so a later click on the row
        // that was current still counts as a change and selects its element.
        TextsTable->selectionModel()->clear();
    }
    syncingTextsSelection = false;
}

// Fills the table by the cheapest route that is right: replace the rows an update touched, take
// all rows from a completed plan, or, without one, read the working script and hints.
void ElementTextsTab::RefreshTextsTable(const PreviewState *preview)
{
    if (!TextsModel)
        return;
    if (preview && preview->plan.completed) {
        // After an update of the plan the table shows, only the rows of what it planned again change.
        const PlanSplice &change = preview->lastChange;
        // Rows can be replaced in part only if the table shows the very version the update started
        // from and the counts agree. With 10 rows, firstFrame 4, oldFrameEnd 6 and newFrameEnd 7,
        // the plan must have 10 - 2 + 3 = 11 frames; then 2 rows from row 4 on give way to 3.
        if (shownVersion >= 0 && shownVersion == preview->changedFrom
            && TextsModel->rowCount() - (change.oldFrameEnd - change.firstFrame) + (change.newFrameEnd - change.firstFrame)
                   == preview->plan.frames.size())
            TextsModel->replaceTexts(change.firstFrame, change.oldFrameEnd - change.firstFrame,
                                     PlannedTexts(preview->plan, change.firstFrame, change.newFrameEnd));
        else
            TextsModel->setTexts(PlannedTexts(preview->plan));
        // Kept for the next refresh, which compares it with that preview's changedFrom.
        shownVersion = preview->version;
        return;
    }
    // The rows no longer stand for a known plan version, so the next refresh from a plan must set
    // all of them.
    shownVersion = -1;
    const LineList hints = LoadAttributeLines(AttributeFilePath(page.session().ComponentPath, AttributeFile::Hints, AttributeForm::Working));
    TextsModel->setTexts(ReadComponentTexts(page.session().WorkingScript, hints.lines));
}

void ElementTextsTab::EditElementText(const TextChange &change)
{
    const QString hintsPath = AttributeFilePath(page.session().ComponentPath, AttributeFile::Hints, AttributeForm::Working);
    // Captions are kept in the script and hints in a file of their own, and the two may differ in
    // encoding, so the check uses the one that will store this text.
    const bool ansi = change.field == TextField::Caption ? page.session().WorkingScriptEncoding == TextEncoding::Ansi
                                                         : LoadAttributeLines(hintsPath).encoding == TextEncoding::Ansi;
    // The cell's editor takes at most 255 typed characters, as the edit page's hint fields do; a
    // longer hint read from the file stays whole, also when it is edited.
    const std::optional<TextRefusal> refusal = CheckText(QString(), change.id, change.field, change.newText, ansi);
    if (refusal && refusal->reason != RefusalReason::HintTooLong) {
        MessageDialog(this, QStringLiteral("Текст не изменён.\r\n\r\n") + DescribeRefusal(*refusal), Texts::CaptionWarning,
                      ButtonsOk, QStringLiteral("warning"));
        // Neither script nor hints file was touched, so reading them again puts the former text
        // back in the cell.
        RefreshTextsTable();
        return;
    }
    // The change itself is made inside the closure given to the history. The closure refers to
    // this method's locals, so it has to run before RecordElementStep returns.
    page.History->RecordElementStep(new TextsStep(page, change.id), [&] {
        LineList hints = LoadAttributeLines(hintsPath);
        ApplyTextChanges(page.session().WorkingScript, hints.lines, {change});
        // A caption lives in the session's script in memory, so editing one leaves the hints file
        // unwritten.
        if (change.field == TextField::Hint)
            SaveLines(hintsPath, hints);
    }, change.id);
}

// The whole import becomes one step, so a single undo takes back all of its changes. An empty list
// leaves neither a step nor a version.
void ElementTextsTab::ApplyImportedTexts(const QList<TextChange> &changes)
{
    if (changes.isEmpty())
        return;
    // SelectedFrameKind 0 means no element is selected; the step then gets an empty id, not
    // whatever SelectedElementId still holds.
    const QString selected = page.session().SelectedFrameKind != 0 ? page.session().SelectedElementId : QString();
    const QString hintsPath = AttributeFilePath(page.session().ComponentPath, AttributeFile::Hints, AttributeForm::Working);
    // The history keeps the component as it was before the import (the commit records the import).
    RecordVersionAfterChange(this, page.session().ComponentPath, kVersionBeforeTextsImport, 0, QStringList());
    page.History->RecordElementStep(new TextsStep(page, selected, int(changes.size())), [&] {
        LineList hints = LoadAttributeLines(hintsPath);
        // Hints are compared before and after, so an import that changes captions alone does not
        // rewrite the hints file.
        const QStringList before = hints.lines;
        ApplyTextChanges(page.session().WorkingScript, hints.lines, changes);
        if (hints.lines != before)
            SaveLines(hintsPath, hints);
    }, selected);
}

void ElementTextsTab::ExportTextsClick()
{
    const QString folder = page.settingsPage()->FolderNameFromFields();
    QString filter;
    QString path = SaveFileDialog(this, QStringLiteral("Экспорт текстов"), folder + QStringLiteral(".csv"),
                                  kCsvFilter + QStringLiteral(";;") + kXliffFilter, &filter);
    if (path.isEmpty())
        return;
    // A typed extension outranks the chosen filter: "a.xlf" is XLIFF even under the CSV filter.
    // Without one the filter decides, so "a" under the XLIFF filter becomes "a.xlf". Any other
    // extension, as in "a.txt", gives CSV under the name typed. This is settled before the path
    // gains its extension.
    const bool xliff = isXliffName(path) || (QFileInfo(path).suffix().isEmpty() && filter == kXliffFilter);
    if (QFileInfo(path).suffix().isEmpty()) {
        // The dialog asked about the name as typed; the file with the extension may be there.
        path += xliff ? QStringLiteral(".xlf") : QStringLiteral(".csv");
        if (QFileInfo::exists(path)
            && MessageDialog(this,
                             QStringLiteral("Файл \"%1\" уже существует.\r\nЗаменить его?").arg(QDir::toNativeSeparators(path)),
                             Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
                   != AnswerYes)
            return;
    }
    // What is exported is the working state, edits not yet committed included.
    const LineList hints = LoadAttributeLines(AttributeFilePath(page.session().ComponentPath, AttributeFile::Hints, AttributeForm::Working));
    // The Russian name goes before the English one. Both are plain strings, so the compiler would
    // not notice them swapped.
    const TextsFileHeader header{folder, page.settingsPage()->LabeledEdit2->text(), page.settingsPage()->LabeledEdit1->text()};
    WriteFileAtomic(path, WriteTexts(xliff ? TextsFormat::Xliff : TextsFormat::Csv,
                                     ReadComponentTexts(page.session().WorkingScript, hints.lines), header));
}

void ElementTextsTab::ImportTextsClick()
{
    const QString path = OpenFileDialog(this, QStringLiteral("Импорт текстов"),
                                        QStringLiteral("Тексты (*.csv *.xlf *.xliff);;") + kCsvFilter + QStringLiteral(";;")
                                            + kXliffFilter + QStringLiteral(";;Все файлы (*)"));
    if (path.isEmpty())
        return;
    const QByteArray bytes = ReadWholeFile(path);
    const LineList hints = LoadAttributeLines(AttributeFilePath(page.session().ComponentPath, AttributeFile::Hints, AttributeForm::Working));
    const QList<ElementTexts> texts = ReadComponentTexts(page.session().WorkingScript, hints.lines);
    // The reader gets only the bytes, not the name, so the extension of the chosen file plays no
    // part in how it is read.
    const IncomingFile file = ReadTextsFile(bytes);
    const bool scriptAnsi = page.session().WorkingScriptEncoding == TextEncoding::Ansi, hintsAnsi = hints.encoding == TextEncoding::Ansi;
    // Captures copies because the window calls this again whenever its check box is toggled. Each
    // plan is thus made from the same texts and the same file contents, with only the scope
    // differing.
    auto planFor = [texts, file, scriptAnsi, hintsAnsi](ImportScope scope) {
        return PlanTextImport(texts, file, scriptAnsi, hintsAnsi, scope);
    };
    ShowModalWindow(this, [this, planFor] {
        return importPreview(this, planFor, [this](const QList<TextChange> &changes) { ApplyImportedTexts(changes); });
    });
}
