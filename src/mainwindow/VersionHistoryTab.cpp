/*
 * Lists the stored versions of a component, shows how a chosen one differs from the component now,
 * and restores it, brings one element back from it or clears the history. Showing the tab runs
 * refresh, which fills the list; choosing a version runs showDifference, and choosing a row of the
 * difference runs showDetail, which shows texts or a pair of pictures. Rows carry their keys as
 * item data, which lead back into the comparison held in diff, while diffVersion names the version
 * it was made for. One class serves two pages, and its elementPage flag decides whether elements
 * can be brought back and how the page is reopened after a restore.
 */
#include "VersionHistoryTab.h"
#include "ClipboardCommands.h"
#include "CrashRecovery.h"
#include "ElementHistory.h"

#include "ComponentLock.h"
#include "ComponentSession.h"
#include "CrashJournal.h"
#include "Desktop.h"
#include "ElementClipboard.h"
#include "ElementPage.h"
#include "ElementScript.h"
#include "FoldersPage.h"
#include "Paths.h"
#include "StoreError.h"
#include "TFormKVMain.h"
#include "TextFiles.h"
#include "Texts.h"
#include "VersionHistory.h"
#include "VersionRestore.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <functional>
#include <tuple>

namespace {

constexpr int kElementRole = Qt::UserRole;     // an element row: its ID
constexpr int kInVersionRole = Qt::UserRole + 1;  // an element row: the version holds the element
// Unset item data reads as 0, so the added one keeps the first file apart from rows that are no
// file at all.
constexpr int kFileRole = Qt::UserRole + 2;    // a file row: its index in the difference's files, plus one

const QString kNoVersionChosen =
    QStringLiteral("Выберите версию, чтобы увидеть, чем она отличается от текущего состояния компонента.");

QString timeText(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// The mark of an element that differs, as the version compares with the component now.
QString markText(ElementDifference difference)
{
    switch (difference) {
    case ElementDifference::Added: return QStringLiteral("добавлен");
    case ElementDifference::Removed: return QStringLiteral("удалён");
    case ElementDifference::Moved: return QStringLiteral("перемещён");
    case ElementDifference::Changed: return QStringLiteral("изменён");
    case ElementDifference::MovedAndChanged: return QStringLiteral("перемещён и изменён");
    }
    return QString();
}

QColor markColour(ElementDifference difference)
{
    switch (difference) {
    case ElementDifference::Added: return QColor(0, 128, 0);
    case ElementDifference::Removed: return QColor(192, 0, 0);
    // Moved, changed and both at once share one blue; the mark's text tells them apart.
    default: return QColor(0, 0, 160);
    }
}

QString fileMarkText(FileDifference difference)
{
    switch (difference) {
    case FileDifference::Added: return QStringLiteral("файл добавлен");
    case FileDifference::Removed: return QStringLiteral("файл удалён");
    case FileDifference::Changed: return QStringLiteral("файл изменён");
    }
    return QString();
}

// The suffix alone decides, so a damaged .jpg still goes to the picture view, which reports there
// that it cannot be shown.
bool isPicture(const QString &path)
{
    return path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

// The element page holds work its commit has not written yet.
bool workWaiting(const ComponentSession &session, const ElementPage *page)
{
    // One of these is enough: journalled changes, file copies or folder deletions still to be
    // carried out, or steps on the element page's undo stack. The page and its history may be null
    // and then count as having no steps.
    return session.JournalChangeCount > 0 || !session.PendingFileCopies.isEmpty() || !session.PendingFolderDeletions.isEmpty()
        || (page && page->History && page->History->ElementHistory->count() > 0);
}

// The minimum of 160 by 120 is also the smallest room showScreenshots scales a picture into, so
// the two sizes belong together.
QLabel *pictureLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(160, 120);
    label->setFrameShape(QFrame::StyledPanel);
    label->setBackgroundRole(QPalette::Base);
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

// The tab adds itself to the given tab widget, which becomes its parent and deletes it. The shell
// is kept by reference and has to outlive the tab.
VersionHistoryTab::VersionHistoryTab(TFormKVMain &shell, QTabWidget *tabs, bool onElementPage)
    : shell(shell), elementPage(onElementPage)
{
    setObjectName(QStringLiteral("HistoryTab"));
    auto *layout = new QVBoxLayout(this);

    // The versions at the left, the history's commands at the right.
    auto *top = new QHBoxLayout;
    HistoryList = new QTreeWidget(this);
    HistoryList->setObjectName(QStringLiteral("HistoryList"));
    HistoryList->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Время"), QStringLiteral("Что сделано"),
                                  QStringLiteral("Изменения")});
    HistoryList->setRootIsDecorated(false);
    HistoryList->setUniformRowHeights(true);
    HistoryList->setColumnWidth(0, 40);
    HistoryList->setColumnWidth(1, 120);
    HistoryList->setColumnWidth(2, 170);
    HistoryList->header()->setStretchLastSection(true);
    HistoryList->setFixedHeight(150);
    top->addWidget(HistoryList, 1);
    auto *commands = new QVBoxLayout;
    HistoryRestoreButton = new QPushButton(QStringLiteral("Восстановить эту версию"), this);
    HistoryRestoreButton->setObjectName(QStringLiteral("HistoryRestoreButton"));
    HistoryBringBackButton = new QPushButton(QStringLiteral("Вернуть элемент"), this);
    HistoryBringBackButton->setObjectName(QStringLiteral("HistoryBringBackButton"));
    HistoryBringBackButton->setToolTip(QStringLiteral("Вставить элемент, выбранный ниже, из этой версии в дерево элементов, "
                                                      "как вставку из буфера обмена"));
    // On the folders page the button is hidden but still exists, so updateButtons can set it
    // without a null check.
    HistoryBringBackButton->setVisible(elementPage);
    HistoryClearButton = new QPushButton(QStringLiteral("Очистить историю"), this);
    HistoryClearButton->setObjectName(QStringLiteral("HistoryClearButton"));
    HistorySize = new QLabel(this);
    HistorySize->setObjectName(QStringLiteral("HistorySize"));
    HistorySize->setWordWrap(false);  // two lines of its own; wrapping cut the second off
    for (QPushButton *button : {HistoryRestoreButton, HistoryBringBackButton, HistoryClearButton}) {
        button->setMinimumWidth(170);
        commands->addWidget(button);
    }
    commands->addWidget(HistorySize);
    commands->addStretch();
    top->addLayout(commands);
    layout->addLayout(top);

    HistoryDiffCaption = new QLabel(kNoVersionChosen, this);
    HistoryDiffCaption->setObjectName(QStringLiteral("HistoryDiffCaption"));
    QFont bold = HistoryDiffCaption->font();
    bold.setBold(true);
    HistoryDiffCaption->setFont(bold);
    layout->addWidget(HistoryDiffCaption);

    // The difference: elements and files at the left, texts or a screenshot at the right.
    auto *split = new QSplitter(Qt::Horizontal, this);
    // Having the splitter as parent is what places the tree and the stacked widget in it, in the
    // order they are created: tree at the left, detail at the right.
    HistoryDiffTree = new QTreeWidget(split);
    HistoryDiffTree->setObjectName(QStringLiteral("HistoryDiffTree"));
    HistoryDiffTree->setHeaderLabels({QStringLiteral("Элемент, файл"), QStringLiteral("Отличие")});
    HistoryDiffTree->setColumnWidth(0, 250);
    HistoryDiffTree->header()->setStretchLastSection(true);
    HistoryDetail = new QStackedWidget(split);
    HistoryDetail->setObjectName(QStringLiteral("HistoryDetail"));
    HistoryTexts = new QTableWidget(0, 4, HistoryDetail);
    HistoryTexts->setObjectName(QStringLiteral("HistoryTexts"));
    HistoryTexts->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Поле"), QStringLiteral("В версии"),
                                             QStringLiteral("Сейчас")});
    HistoryTexts->verticalHeader()->hide();
    HistoryTexts->verticalHeader()->setDefaultSectionSize(22);
    HistoryTexts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HistoryTexts->setSelectionBehavior(QAbstractItemView::SelectRows);
    HistoryTexts->setWordWrap(false);
    HistoryTexts->setColumnWidth(0, 44);
    HistoryTexts->setColumnWidth(1, 110);
    HistoryTexts->setColumnWidth(2, 140);
    HistoryTexts->horizontalHeader()->setStretchLastSection(true);
    // The table is added first and so becomes page 0 of the stack, and the pictures become page 1.
    // showTexts and showScreenshots switch by these numbers, so the order of the two addWidget
    // calls must stay.
    HistoryDetail->addWidget(HistoryTexts);
    auto *pictures = new QWidget(HistoryDetail);
    auto *pictureLayout = new QHBoxLayout(pictures);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    HistoryScreenshotOld = pictureLabel("HistoryScreenshotOld", pictures);
    HistoryScreenshotNew = pictureLabel("HistoryScreenshotNew", pictures);
    for (auto [caption, label] : {std::pair{QStringLiteral("В версии"), HistoryScreenshotOld},
                                  std::pair{QStringLiteral("Сейчас"), HistoryScreenshotNew}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(caption, pictures));
        column->addWidget(label, 1);
        pictureLayout->addLayout(column);
    }
    HistoryDetail->addWidget(pictures);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    tabs->addTab(this, QStringLiteral("История"));

    // Turns a handler without parameters into a slot that runs under RunGuarded. The signals' own
    // arguments, such as the new and the previous row, are dropped, so the handlers ask the
    // widgets for the current row.
    auto guarded = [this](void (VersionHistoryTab::*handler)()) {
        return [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(HistoryRestoreButton, &QPushButton::clicked, this, guarded(&VersionHistoryTab::RestoreClick));
    connect(HistoryBringBackButton, &QPushButton::clicked, this, guarded(&VersionHistoryTab::BringBackClick));
    connect(HistoryClearButton, &QPushButton::clicked, this, guarded(&VersionHistoryTab::ClearClick));
    connect(HistoryList, &QTreeWidget::currentItemChanged, this, guarded(&VersionHistoryTab::showDifference));
    connect(HistoryDiffTree, &QTreeWidget::currentItemChanged, this, guarded(&VersionHistoryTab::showDetail));
    // Nothing is listed yet, so this leaves all three buttons disabled until the first refresh.
    updateButtons();
}

void VersionHistoryTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Read when it comes on screen (the tab chosen, or its page shown with the tab chosen).
    if (!event->spontaneous())
        RunGuarded(this, [this] { refresh(); });
}

ComponentSession &VersionHistoryTab::session() const
{
    return shell.session();
}

QString VersionHistoryTab::componentFolder() const
{
    return session().ComponentPath;
}

QString VersionHistoryTab::selectedVersion() const
{
    // The first column holds the version's ID as plain text, so the list needs no extra data for
    // it. The result is empty when no row is chosen.
    const QTreeWidgetItem *item = HistoryList->currentItem();
    return item ? item->text(0) : QString();
}

QString VersionHistoryTab::selectedElement() const
{
    const QTreeWidgetItem *item = HistoryDiffTree->currentItem();
    // Gives an ID just for a row marked as held by the version. File rows, the heading of the
    // component's files and unmarked parents lack that mark, and an added element has it set to
    // false; they give an empty string.
    return item && item->data(0, kInVersionRole).toBool() ? item->data(0, kElementRole).toString() : QString();
}

void VersionHistoryTab::refresh()
{
    HistoryList->clear();
    HistoryDiffTree->clear();
    HistoryTexts->setRowCount(0);
    HistoryDetail->setCurrentIndex(0);
    // The old comparison goes with the rows, since the row data index into it.
    diff = VersionDiff();
    diffVersion.clear();
    HistoryDiffCaption->setText(kNoVersionChosen);
    const QString folder = componentFolder();
    // Without an open component there is no history to read; the tab is left empty with its
    // buttons disabled.
    if (folder.isEmpty()) {
        HistorySize->clear();
        updateButtons();
        return;
    }
    QStringList unreadable;
    // Versions that cannot be read are gathered as texts, so one bad version does not keep the
    // others off the list.
    const QList<VersionInfo> versions = ListVersions(folder, ContentStore(), &unreadable);
    for (const VersionInfo &version : versions) {
        auto *item = new QTreeWidgetItem(HistoryList, {version.id, timeText(version.time), version.cause,
                                                       SummaryText(version.summary)});
        item->setToolTip(3, QStringLiteral("Изменений в редакторе: %1; файлов: %2, %3")
                                .arg(version.changeCount)
                                .arg(version.fileCount)
                                .arg(HistorySizeText(version.totalSize)));
    }
    QString size;
    try {
        // The leading :: reaches the free function, because inside the class the plain name means
        // the label HistorySize.
        size = HistorySizeText(::HistorySize(folder));
    } catch (const StoreError &error) {
        // A failed count costs the size text alone; the versions listed above stay usable, and the
        // reason joins the warning below.
        size = QStringLiteral("не удалось подсчитать");
        unreadable << error.text();
    }
    HistorySize->setText(QStringLiteral("Размер истории: %1\nверсий: %2").arg(size).arg(versions.size()));
    updateButtons();
    // The warning waits until the list, the size and the buttons are set, as the dialog would
    // otherwise stand over a half-filled tab.
    if (!unreadable.isEmpty())
        MessageDialog(this,
                      QStringLiteral("Часть истории компонента не прочитана; эти версии не показаны:\r\n\r\n")
                          + unreadable.join(QStringLiteral("\r\n")),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
}

void VersionHistoryTab::updateButtons()
{
    const bool chosen = !selectedVersion().isEmpty();
    HistoryRestoreButton->setEnabled(chosen);
    // The row in the difference must belong to the version chosen now. diffVersion is empty while
    // a comparison is being made or after it failed, which keeps the button off even though a
    // version is chosen.
    HistoryBringBackButton->setEnabled(elementPage && chosen && diffVersion == selectedVersion() && !selectedElement().isEmpty());
    HistoryClearButton->setEnabled(HistoryList->topLevelItemCount() > 0);
}

void VersionHistoryTab::showDifference()
{
    // Clearing the tree can change its current row, which runs showDetail and fills the text table
    // from the old difference. The table and diff are therefore emptied after the tree, not
    // before.
    HistoryDiffTree->clear();
    HistoryTexts->setRowCount(0);
    HistoryDetail->setCurrentIndex(0);
    diff = VersionDiff();
    diffVersion.clear();
    const QString id = selectedVersion();
    updateButtons();
    if (id.isEmpty()) {
        HistoryDiffCaption->setText(kNoVersionChosen);
        return;
    }
    const QString folder = componentFolder();
    try {
        diff = DiffWithCurrent(folder, id);
    } catch (const StoreError &error) {
        // diffVersion stays empty here, so no element can be brought back, but the version remains
        // chosen and can still be restored.
        HistoryDiffCaption->setText(QStringLiteral("Версию %1 не удалось сравнить с текущим состоянием компонента.").arg(id));
        MessageDialog(this,
                      QStringLiteral("Версию %1 не удалось сравнить с текущим состоянием компонента:\r\n\r\n").arg(id)
                          + error.text(),
                      Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
        return;
    }
    // Set after the comparison has succeeded, since updateButtons takes it as proof that diff
    // belongs to this version.
    diffVersion = id;
    const VersionSummary summary = diff.summary();
    HistoryDiffCaption->setText(summary.isEmpty()
                                    ? QStringLiteral("Версия %1 не отличается от текущего состояния компонента.").arg(id)
                                    : QStringLiteral("Что изменилось с версии %1 до текущего состояния: %2")
                                          .arg(id, SummaryText(summary)));

    // The elements that differ, under their parents; a parent that does not differ itself is shown
    // unmarked, as the component holds it now.
    QList<ElementRecord> current;
    // A component without a script file leaves the list empty; then the parents and captions come
    // from the difference alone.
    const QString scriptPath = ResolveCase(folder + QStringLiteral("/Tirno.ini"));
    if (QFileInfo(scriptPath).isFile())
        current = ScanElementScript(LoadLines(scriptPath).lines);
    QHash<QString, int> currentIndex;
    for (int i = 0; i < current.size(); ++i)
        currentIndex.insert(current.at(i).Id, i);
    // The values point into diff.elements, so diff must not be assigned or changed while the tree
    // is being built. Keys are in upper case, so the same ID written in another case finds its
    // entry.
    QHash<QString, const ElementDiff *> differing;
    for (const ElementDiff &element : std::as_const(diff.elements))
        differing.insert(element.id.toUpper(), &element);
    QHash<QString, QTreeWidgetItem *> items;
    // Returns the row of an element and first makes the rows of its parents, calling itself
    // through the std::function. If 2A differs and its parent 1F does not, asking for 2a makes a
    // grey row for 1F and then 2A below it. The items map returns a row already made, so the order
    // of the elements does not matter and no element gets two rows.
    std::function<QTreeWidgetItem *(const QString &)> itemOf = [&](const QString &rawId) -> QTreeWidgetItem * {
        const QString elementId = rawId.toUpper();
        if (QTreeWidgetItem *known = items.value(elementId))
            return known;
        const ElementDiff *changed = differing.value(elementId);
        const int at = currentIndex.value(elementId, -1);
        QString parentId;
        QString caption;
        // The difference is asked first, because a removed element is no longer in the current
        // script. An ID found in neither place still gets a row, at the top level and without a
        // caption.
        if (changed) {
            parentId = changed->parentId;
            caption = changed->captionRus;
        } else if (at >= 0) {
            const ElementRecord &record = current.at(at);
            // Parent is an index into the same list, and a negative one means the element has no
            // parent.
            parentId = record.Parent >= 0 ? current.at(record.Parent).Id : QString();
            caption = record.CaptionRus;
        }
        // An element that names itself as its parent goes to the top level. Its row is not in the
        // map yet at this point, so following that parent would recurse without end.
        QTreeWidgetItem *parent = parentId.isEmpty() || parentId.toUpper() == elementId ? nullptr : itemOf(parentId);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(HistoryDiffTree);
        item->setText(0, QStringLiteral("ID %1: %2").arg(elementId, caption));
        item->setData(0, kElementRole, elementId);
        if (changed) {
            item->setText(1, markText(changed->difference));
            for (int column = 0; column < 2; ++column)
                item->setForeground(column, markColour(changed->difference));
            // An added element exists now but not in the version, so there is nothing to bring
            // back for it.
            item->setData(0, kInVersionRole, changed->difference != ElementDifference::Added);
        } else {
            item->setForeground(0, QColor(110, 110, 110));
        }
        items.insert(elementId, item);
        return item;
    };
    for (const ElementDiff &element : std::as_const(diff.elements))
        itemOf(element.id);
    QTreeWidgetItem *componentFiles = nullptr;
    for (int i = 0; i < diff.files.size(); ++i) {
        const FileDiff &file = diff.files.at(i);
        QTreeWidgetItem *parent = nullptr;
        QString shown = file.path;
        // Files that belong to no element share one heading, made when the first of them turns up,
        // so a difference without such files shows no empty heading.
        if (file.elementId.isEmpty()) {
            if (!componentFiles)
                componentFiles = new QTreeWidgetItem(HistoryDiffTree, {QStringLiteral("Файлы компонента")});
            parent = componentFiles;
        } else {
            // An element whose files differ while its script entry does not gets its unmarked row
            // here, as the loop over the elements did not make one.
            parent = itemOf(file.elementId);
            // Cuts the first part of the path: "1F/img/a.jpg" is shown as "img/a.jpg". The tooltip
            // keeps the full path.
            shown = file.path.section(QLatin1Char('/'), 1);  // below the element folder
        }
        auto *item = new QTreeWidgetItem(parent, {shown, fileMarkText(file.difference)});
        item->setData(0, kFileRole, i + 1);
        item->setToolTip(0, file.path);
    }
    // The files of an element added or removed whole are there to be opened, not read through.
    HistoryDiffTree->expandAll();
    // This has to follow expandAll, which would open these rows again. The lookup finds a row for
    // each of them, because the first loop passed every differing element through itemOf.
    for (const ElementDiff &element : std::as_const(diff.elements))
        if (element.difference == ElementDifference::Added || element.difference == ElementDifference::Removed)
            items.value(element.id.toUpper())->setExpanded(false);
    // An empty ID means no filter, so the texts of the whole component are shown until a row is
    // chosen.
    showTexts(QString());
}

void VersionHistoryTab::showDetail()
{
    const QTreeWidgetItem *item = HistoryDiffTree->currentItem();
    updateButtons();
    // Gives 0 for no row and for rows that are not files; file 1 is diff.files.at(0). The upper
    // bound below guards against a row whose index no longer fits diff.
    const int file = item ? item->data(0, kFileRole).toInt() : 0;
    if (file > 0 && file <= diff.files.size() && isPicture(diff.files.at(file - 1).path)) {
        showScreenshots(diff.files.at(file - 1));
        return;
    }
    // A file that is no picture has no element ID on its row, and neither has the heading of the
    // component's files, so choosing one of them shows all texts.
    showTexts(item ? item->data(0, kElementRole).toString() : QString());
}

// Fills the table from diff, which must still be the comparison on screen. IDs are compared
// without regard to case, as the rows hold them in upper case.
void VersionHistoryTab::showTexts(const QString &elementId)
{
    HistoryDetail->setCurrentIndex(0);
    HistoryTexts->setRowCount(0);
    for (const TextDiff &text : std::as_const(diff.texts)) {
        if (!elementId.isEmpty() && text.id.compare(elementId, Qt::CaseInsensitive) != 0)
            continue;
        const int row = HistoryTexts->rowCount();
        HistoryTexts->insertRow(row);
        // The cells follow the order of the column headings: ID, field, text in the version, text
        // now.
        const QStringList cells{text.id, text.field, text.before, text.after};
        for (int column = 0; column < cells.size(); ++column) {
            auto *cell = new QTableWidgetItem(cells.at(column));
            cell->setToolTip(cells.at(column));
            HistoryTexts->setItem(row, column, cell);
        }
    }
}

void VersionHistoryTab::showScreenshots(const FileDiff &file)
{
    HistoryDetail->setCurrentIndex(1);
    const ContentStore store;
    // Both sides go through the same steps, the version's file at the left and the present one at
    // the right. A failure is written into its own label and the loop goes on, so one unreadable
    // picture does not hide the other.
    for (auto [label, entry, none] : {std::tuple{HistoryScreenshotOld, file.before, QStringLiteral("В версии этого файла нет")},
                                      std::tuple{HistoryScreenshotNew, file.after, QStringLiteral("Сейчас этого файла нет")}}) {
        label->setPixmap(QPixmap());
        // An empty path marks the side on which the file does not exist, as for a file added or
        // removed since the version.
        if (entry.path.isEmpty()) {
            label->setText(none);
            continue;
        }
        QImage image;
        try {
            image = QImage::fromData(ReadManifestContent(store, entry));
        } catch (const StoreError &error) {
            label->setText(error.text());
            continue;
        }
        if (image.isNull()) {
            label->setText(QStringLiteral("Не удалось показать картинку"));
            continue;
        }
        // The room is the label's size, no larger than the picture itself but at least 160 by 120.
        // In a label of 400 by 300 a picture of 1920 by 1080 becomes 400 by 225, and one of 100 by
        // 80 is enlarged to 150 by 120.
        const QSize room = label->size().boundedTo(image.size()).expandedTo(QSize(160, 120));
        label->setPixmap(QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

bool VersionHistoryTab::noWorkWaiting()
{
    // The folders page passes straight away. On the element page waiting work blocks the restore,
    // as the files it builds on would be replaced beneath it.
    if (!elementPage || !workWaiting(session(), shell.elementPage()))
        return true;
    MessageDialog(this,
                  QStringLiteral("Версия не восстановлена: на странице элементов есть несохранённые изменения, а "
                                 "восстановление заменит файлы компонента.\r\n\r\nСохраните их (\"Дальше >>>\") или "
                                 "откажитесь от них (\"<<< Назад\"), затем восстановите версию."),
                  Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
    return false;
}

// Tells the user itself why a restore cannot go on, so the caller just returns on false. The lock
// comes first: the journal is looked at once this session holds the component.
bool VersionHistoryTab::readyToRestore(const QString &folder)
{
    LockHolder holder;
    // The component is locked here if this session does not hold it yet. When that fails, holder
    // names the computer and process shown in the message.
    if (!session().holds(folder) && !session().hold(folder, &holder)) {
        MessageDialog(this,
                      QStringLiteral("Версия не восстановлена: этот компонент открыт в другом окне редактора.\r\n\r\nТам "
                                     "он открыт редактором на компьютере \"%1\" (номер процесса %2).")
                          .arg(holder.host)
                          .arg(holder.pid),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return false;
    }
    // Work a closed editor left for this component is offered first; work taken back waits for
    // the component's next opening, and the restore does not run over it.
    if (!QFileInfo::exists(JournalPath(folder)))
        return true;
    // The answer comes back through the session: recoveredWork is set when the work was taken
    // back, and stays empty when the restore may go on.
    shell.elementPage()->Journal->offerRecovery(folder);
    if (!session().recoveredWork)
        return true;
    // Both fields are emptied together, so the session keeps no journal name for work it no longer
    // holds.
    session().recoveredWork.reset();
    session().recoveredJournal.clear();
    MessageDialog(this,
                  QStringLiteral("Версия не восстановлена, чтобы не записать её поверх несохранённых изменений. Они "
                                 "будут восстановлены, когда компонент откроется снова (\"<<< Назад\", затем "
                                 "\"Дальше >>>\")."),
                  Texts::CaptionInfo, ButtonsOk, QStringLiteral("info"));
    return false;
}

// Checks what costs nothing first, then asks, and takes the lock and looks for left-over work
// after a yes. An answer of no therefore leaves the component unlocked and its journal alone.
void VersionHistoryTab::RestoreClick()
{
    const QTreeWidgetItem *item = HistoryList->currentItem();
    const QString folder = componentFolder();
    if (!item || folder.isEmpty() || !noWorkWaiting())
        return;
    // The ID is copied now because refresh deletes the row that item points to, and the messages
    // after it still need the ID.
    const QString id = item->text(0);
    // The three values go in with one arg call, which replaces them in a single pass, so a percent
    // sign and digit in the version's cause text is not taken for a placeholder.
    if (MessageDialog(this,
                      QStringLiteral("Восстановить версию %1 (%2, \"%3\")?\r\n\r\nТекущее состояние компонента сначала "
                                     "будет записано в историю, так что восстановление можно будет отменить. Файлы, "
                                     "которых нет в этой версии, будут отправлены в корзину.")
                          .arg(id, item->text(1), item->text(2)),
                      Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
        != AnswerYes)
        return;
    if (!readyToRestore(folder))
        return;
    RestoreResult result;
    try {
        result = RestoreVersion(folder, id);
    } catch (const VersionUnrestorable &error) {
        refresh();
        MessageDialog(this, QStringLiteral("Версию %1 восстановить нельзя; ни один файл не изменён.\r\n\r\n").arg(id) + error.text(),
                      Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
        return;
    } catch (const StoreError &error) {
        // The list is read again before the message, since the present state may already have been
        // recorded as a new version. Unlike the message above, this one does not promise that the
        // files are unchanged.
        refresh();
        MessageDialog(this, QStringLiteral("Версия %1 не восстановлена.\r\n\r\n").arg(id) + error.text(), Texts::CaptionError,
                      ButtonsOk, QStringLiteral("error"));
        return;
    }
    // The files are restored at this point and just the history entry failed, so this is a warning
    // and the work goes on.
    if (!result.historyFailure.isEmpty())
        MessageDialog(this,
                      QStringLiteral("Версия %1 восстановлена, но восстановленное состояние не записано в историю:\r\n\r\n")
                              .arg(id)
                          + result.historyFailure,
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
    // Old versions are removed after the restore has succeeded. A failure here must not stop the
    // steps below, or the page would go on showing the replaced files.
    try {
        PruneHistory(folder, JournalFolder());
    } catch (const StoreError &error) {
        MessageDialog(this,
                      QStringLiteral("Версия восстановлена, но старые версии убрать из истории не удалось:\r\n\r\n")
                          + error.text(),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
    }
    reopenPage();
    // Reads the history with the versions the restore added or pruning removed, and leaves none
    // chosen.
    refresh();
}

void VersionHistoryTab::reopenPage()
{
    if (elementPage) {
        shell.elementPage()->ReopenWork();
        return;
    }
    // The folders page shows the committed script, held as the working script while it is open.
    const QString scriptPath = ResolveCase(componentFolder() + QStringLiteral("/Tirno.ini"));
    // A component without a script is treated as an empty one, whose script is the end mark alone.
    const LineList script = QFileInfo(scriptPath).isFile() ? LoadLines(scriptPath) : LineList{{QStringLiteral("{END_SCRIPT}")}, TextEncoding::Ansi};
    session().WorkingScript = script.lines;
    session().WorkingScriptEncoding = script.encoding;
    // The selected element may not exist in the restored version, so the selection is dropped
    // before the preview is built from the new script.
    session().SelectedElementId.clear();
    session().SelectedFrameKind = 0;
    shell.foldersPage()->rebuildFoldersPreview();
}

void VersionHistoryTab::BringBackClick()
{
    const QString id = selectedVersion();
    const QString element = selectedElement();
    // These are the button's own conditions, checked again because the handler reads the selection
    // anew.
    if (!elementPage || id.isEmpty() || element.isEmpty())
        return;
    CopiedElements copy;
    try {
        // Takes the element out of the stored version in the form the clipboard uses, so bringing
        // it back is a paste into the tree as it is now and not a restore of files.
        copy = CopyElementFromVersion(componentFolder(), id, element);
    } catch (const StoreError &error) {
        MessageDialog(this, QStringLiteral("Элемент ID %1 из версии %2 не возвращён.\r\n\r\n").arg(element, id) + error.text(),
                      Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
        return;
    }
    if (copy.isEmpty()) {
        MessageDialog(this, QStringLiteral("В версии %1 нет элемента с ID = %2.").arg(id, element), Texts::CaptionWarning,
                      ButtonsOk, QStringLiteral("warning"));
        return;
    }
    ElementPage *page = shell.elementPage();
    // When the paste did not take place the user stays on this tab, with the version and the
    // element still chosen.
    if (!page->Clipboard->PasteCopy(copy))
        return;
    // Back to the tree and the preview, with the element brought back selected.
    page->PageControl3->setCurrentIndex(0);
    page->TreeView1->setFocus();
}

// Removes the versions and not the component's files. The question gives their number from the
// list on screen, which leaves out versions that could not be read.
void VersionHistoryTab::ClearClick()
{
    const QString folder = componentFolder();
    if (folder.isEmpty() || HistoryList->topLevelItemCount() == 0)
        return;
    if (MessageDialog(this,
                      QStringLiteral("Очистить историю компонента \"%1\"?\r\n\r\nВсе его версии (%2) будут удалены, и "
                                     "вернуться к ним будет нельзя. Файлы компонента не изменятся.")
                          .arg(QFileInfo(folder).fileName())
                          .arg(HistoryList->topLevelItemCount()),
                      Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
        != AnswerYes)
        return;
    try {
        ClearHistory(folder);
    } catch (const StoreError &error) {
        // Some versions may be gone although the clearing failed, so the list is read again to
        // show what is left.
        refresh();
        MessageDialog(this, QStringLiteral("История компонента очищена не полностью.\r\n\r\n") + error.text(),
                      Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
        return;
    }
    refresh();
}

// Both pages and their tab widgets must exist before this call, because they are used without a
// check. The last argument makes the first tab the element page's, which can bring elements back,
// and the second the folders page's, which cannot.
void AddVersionHistoryTabs(TFormKVMain &shell)
{
    shell.elementPage()->HistoryTab = new VersionHistoryTab(shell, shell.elementPage()->PageControl3, true);
    shell.foldersPage()->HistoryTab = new VersionHistoryTab(shell, shell.foldersPage()->PageControl2, false);
}
