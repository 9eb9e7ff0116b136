/*
 * Turns the options ticked in the preview into a tree of the files and XML scripts the mod would
 * receive. setBuild stores the script, folder and header frame of the current preview, and refresh
 * does the work from these stored fields. It joins the element records, the files in the element
 * folders, the files still waiting to be copied and the chosen IDs, passes them to WhatTheModGets
 * and draws the answer. A change of language or DLL variant refreshes at once, while changes in
 * the preview go through refreshWhenShown, which gathers them into one refresh.
 */
#include "ModResultView.h"

#include "Desktop.h"
#include "ElementScript.h"
#include "FrameTIRNOPanel.h"
#include "ModFiles.h"
#include "Paths.h"
#include "TextFiles.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSourceRole = Qt::UserRole; // the file's path, for the double-click

// The IDs of the options chosen in the preview now: a check box or radio button checked and
// usable, a value editor usable (its option is chosen).
QSet<QString> chosenIds(TFrame2 *header)
{
    QSet<QString> ids;
    // The header is held by a QPointer, so it is null once the frame is destroyed; nothing counts
    // as chosen then.
    if (!header)
        return ids;
    // An element's ID is what follows the header's name and an underscore: under a header named
    // "Comp", the frame "Comp_12" gives "12". Frames named otherwise are skipped.
    const QString prefix = header->objectName() + QLatin1Char('_');
    for (QFrame *frame : header->findChildren<QFrame *>()) {
        if (!frame->objectName().startsWith(prefix))
            continue;
        const QString id = frame->objectName().mid(prefix.size());
        bool chosen = false, option = false;
        for (QAbstractButton *button : frame->findChildren<QAbstractButton *>()) {
            // Push buttons and other kinds are passed over; the first check box or radio button
            // found decides for the frame, and the loop stops there.
            if (!qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button))
                continue;
            option = true;
            chosen = button->isChecked() && button->isEnabled();
            break;
        }
        // Only a frame with neither a check box nor a radio button is judged by its line edits,
        // and one enabled field is enough.
        if (!option)
            for (QLineEdit *field : frame->findChildren<QLineEdit *>())
                chosen = chosen || field->isEnabled();
        if (chosen)
            ids.insert(id);
    }
    return ids;
}

QString elementText(const ModElement &element, const ElementRecord &record, GameLanguage language)
{
    const QString caption = language == GameLanguage::Russian ? record.CaptionRus : record.CaptionEng;
    // Both values go into one arg call, so a caption that itself contains "%1" is not filled in a
    // second time.
    return QStringLiteral("ID %1: %2").arg(element.id, caption);
}

QString sizeText(qint64 size)
{
    // A negative size gives an empty cell instead of a number.
    if (size < 0)
        return QString();
    // Below 10240 the size is shown in bytes; from there on, adding 512 before the division rounds
    // to the nearest unit: 11000 gives 11512 / 1024 = 11, and 10752 also gives 11.
    return size < 10 * 1024 ? QStringLiteral("%1 байт").arg(size) : QStringLiteral("%1 КБ").arg((size + 512) / 1024);
}

} // namespace

ModResultView::ModResultView(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Язык игры:"), this));
    ModLanguage = new QComboBox(this);
    ModLanguage->setObjectName(name + QStringLiteral("Language"));
    // The order matters: setBuild and refresh take index 1 as English and index 0 as Russian.
    ModLanguage->addItems({LanguageName(GameLanguage::Russian), LanguageName(GameLanguage::English)});
    choices->addWidget(ModLanguage);
    choices->addSpacing(12);
    choices->addWidget(new QLabel(QStringLiteral("Вариант DLL:"), this));
    ModVariant = new QComboBox(this);
    ModVariant->setObjectName(name + QStringLiteral("Variant"));
    // refresh casts the index straight to DllVariant, so the items must stand in the order of the
    // enum's values.
    ModVariant->addItems({VariantName(DllVariant::Standard), VariantName(DllVariant::Tolmar), VariantName(DllVariant::Grenmoor)});
    choices->addWidget(ModVariant);
    choices->addStretch();
    layout->addLayout(choices);
    ModFiles = new QTreeWidget(this);
    ModFiles->setObjectName(name + QStringLiteral("Files"));
    ModFiles->setHeaderLabels({QStringLiteral("Файл в папке мода"), QStringLiteral("Элемент"), QStringLiteral("Размер"),
                               QStringLiteral("Замечание")});
    ModFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ModFiles->header()->setStretchLastSection(true);
    ModFiles->setColumnWidth(0, 260);
    ModFiles->setColumnWidth(1, 170);
    ModFiles->setColumnWidth(2, 70);
    layout->addWidget(ModFiles);

    // Connected after the lists are filled, because adding the first item to an empty combo box
    // already changes its index and would run refresh during construction.
    for (QComboBox *choice : {ModLanguage, ModVariant})
        connect(choice, &QComboBox::currentIndexChanged, this, [this] { RunGuarded(this, [this] { refresh(); }); });
    connect(ModFiles, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { RunGuarded(this, [this, item] { openFolderOf(item); }); });
}

void ModResultView::setBuild(const QStringList &script, const QString &componentFolder, AttributeForm form,
                             TFrame2 *header, PreviewLanguage language, const QList<PendingFileCopy> &waitingFiles)
{
    m_script = script;
    m_waitingFiles = waitingFiles;
    m_componentFolder = componentFolder;
    m_form = form;
    m_header = header;
    // If this changes the index, the connected handler runs refresh immediately, so the fields
    // above have to hold the new build by now.
    ModLanguage->setCurrentIndex(language == PreviewLanguage::English ? 1 : 0);
    refreshWhenShown();
}

void ModResultView::refreshWhenShown()
{
    // Only while this tab is the current one of its page; showing the tab reads the preview anew.
    const auto *tabs = qobject_cast<QStackedWidget *>(parentWidget());
    // The view's parent is the stacked widget inside the QTabWidget; before the view is added to
    // one there is nothing to refresh. A refresh already queued covers this request too.
    if (m_refreshPending || !tabs || tabs->currentWidget() != this)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before the refresh, so that a change arriving while it runs can queue another
        // one.
        m_refreshPending = false;
        RunGuarded(this, [this] { refresh(); });
    });
}

void ModResultView::refresh()
{
    // Cleared before the folder is checked, so a build without a component folder leaves an empty
    // tree and not the rows of the previous one.
    ModFiles->clear();
    if (m_componentFolder.isEmpty())
        return;
    QList<ElementRecord> records = ScanElementScript(m_script);
    const QString requiresPath = ResolveCase(AttributeFilePath(m_componentFolder, AttributeFile::RequiresDll, m_form));
    // Without the file the list stays empty, and each record's requirements are then read from an
    // empty list.
    const QStringList requires = QFileInfo::exists(requiresPath) ? LoadLines(requiresPath).lines : QStringList();
    for (ElementRecord &record : records) {
        const DllRequirements dll = ReadRequiresDll(requires, record.Id);
        record.RequiresTolmar = dll.tolmar;
        record.RequiresGrenmoor = dll.grenmoor;
    }
    // From here on one index stands for the same element in elements, records, inFolder and the
    // result, so this list must keep the order of records.
    QList<ModElement> elements = ModElementsOf(records, m_componentFolder, true);
    // The files the commit copies for pasted elements, as the folders will hold them.
    QList<qsizetype> inFolder;
    // The file counts are taken before the waiting files are added; whatever lies past the old
    // count is marked as waiting. With 3 files before and 5 after, indexes 3 and 4 are the waiting
    // ones.
    for (const ModElement &element : elements)
        inFolder << element.files.size();
    AddWaitingFiles(elements, m_waitingFiles, true);
    QSet<QPair<int, QString>> waiting;
    for (int e = 0; e < elements.size(); ++e)
        for (qsizetype i = inFolder.at(e); i < elements.at(e).files.size(); ++i)
            waiting.insert({e, elements.at(e).files.at(i).path});
    const QString waitingNote = QStringLiteral("будет скопирован в папку элемента при сохранении");
    const QSet<QString> ids = chosenIds(m_header);
    QList<int> chosen;
    for (int i = 0; i < elements.size(); ++i)
        if (ids.contains(elements.at(i).id))
            chosen << i;
    const ModSetting setting{ModLanguage->currentIndex() == 1 ? GameLanguage::English : GameLanguage::Russian,
                             DllVariant(ModVariant->currentIndex())};
    const ModResult result = WhatTheModGets(elements, chosen, setting);
    auto describe = [&](int e) { return elementText(elements.at(e), records.at(e), setting.language); };
    // Only the element folder's path goes through ResolveCase; the part below it is appended as
    // the result gives it.
    auto sourcePath = [&](int e, const QString &below) {
        return ResolveCase(ElementFolderPath(m_componentFolder, elements.at(e).id)) + QLatin1Char('/') + below;
    };

    // The files as a tree of the mod's folders; a folder node is found by its path in any letter case.
    QHash<QString, QTreeWidgetItem *> folders;
    // A std::function because it calls itself to make missing parents first: "Data/Maps" creates
    // "Data", then "Maps" inside it. An empty path returns null, which callers take as the top
    // level. The key is upper case, so "data" finds the node of "Data", which keeps the spelling
    // met first.
    std::function<QTreeWidgetItem *(const QString &)> folderItem = [&](const QString &path) -> QTreeWidgetItem * {
        if (path.isEmpty())
            return nullptr;
        const QString key = path.toUpper();
        if (QTreeWidgetItem *known = folders.value(key))
            return known;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        QTreeWidgetItem *parent = folderItem(slash < 0 ? QString() : path.left(slash));
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ModFiles);
        // Without a slash the index is -1, so mid(0) yields the whole name.
        item->setText(0, path.mid(slash + 1));
        folders.insert(key, item);
        return item;
    };
    for (const ModResultFile &file : result.files) {
        const qsizetype slash = file.target.lastIndexOf(QLatin1Char('/'));
        QTreeWidgetItem *parent = folderItem(slash < 0 ? QString() : file.target.left(slash));
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ModFiles);
        item->setText(0, file.target.mid(slash + 1));
        item->setText(1, describe(file.element));
        item->setText(2, sizeText(file.size));
        item->setData(0, kSourceRole, sourcePath(file.element, file.source));
        item->setToolTip(0, file.source);
        if (waiting.contains({file.element, file.source}))
            item->setText(3, waitingNote);
        // A clash replaces the waiting note in the last column, since both use the same cell.
        if (!file.clashesWith.isEmpty()) {
            QStringList others;
            for (int other : file.clashesWith)
                others << QStringLiteral("ID ") + elements.at(other).id;
            item->setText(3, QStringLiteral("Конфликт: этот файл приносит и %1").arg(others.join(QStringLiteral(", "))));
            for (int column = 0; column < 4; ++column)
                item->setForeground(column, Qt::red);
            // The folders above turn red as well, up to the top level, where parent() returns
            // null.
            for (QTreeWidgetItem *up = parent; up; up = up->parent())
                up->setForeground(0, Qt::red);
        }
    }
    // Scripts are listed in a group of their own, but carry the source path too, so a double-click
    // works on them as on files.
    if (!result.scripts.isEmpty()) {
        auto *scripts = new QTreeWidgetItem(ModFiles, {QStringLiteral("XML-сценарии, которые выполнятся")});
        for (const ModResultScript &script : result.scripts) {
            auto *item = new QTreeWidgetItem(scripts, {script.source, describe(script.element)});
            item->setData(0, kSourceRole, sourcePath(script.element, script.source));
            if (waiting.contains({script.element, script.source}))
                item->setText(3, waitingNote);
        }
    }
    if (!result.unavailable.isEmpty()) {
        auto *unavailable = new QTreeWidgetItem(
            ModFiles, {QStringLiteral("Недоступны с DLL %1").arg(VariantName(setting.variant))});
        for (int e : result.unavailable)
            new QTreeWidgetItem(unavailable, {QString(), describe(e), QString(),
                                              QStringLiteral("элемент не доступен с этим вариантом DLL")});
    }
    // Reached with an empty tree only if there are no files, scripts or unavailable elements; the
    // text tells an empty choice from chosen elements that bring nothing.
    if (ModFiles->topLevelItemCount() == 0)
        new QTreeWidgetItem(ModFiles, {chosen.isEmpty() ? QStringLiteral("В предпросмотре не выбрано ни одного элемента.")
                                                        : QStringLiteral("Выбранные элементы ничего не приносят в мод.")});
    // A row of one text (a message, a group's title) takes the whole width, not its first column's.
    for (int i = 0; i < ModFiles->topLevelItemCount(); ++i) {
        // A file at the top level names its element in column 1 and so keeps its columns; a
        // top-level folder row has only its name and is spanned.
        const QTreeWidgetItem *item = ModFiles->topLevelItem(i);
        if (item->text(1).isEmpty() && item->text(2).isEmpty() && item->text(3).isEmpty())
            ModFiles->setFirstColumnSpanned(i, QModelIndex(), true);
    }
    // The rows are new after each refresh and start collapsed, so they are opened again here.
    ModFiles->expandAll();
}

void ModResultView::openFolderOf(QTreeWidgetItem *item)
{
    // Folder rows, group titles and messages carry no source path, so a double-click on them does
    // nothing.
    const QString source = item ? item->data(0, kSourceRole).toString() : QString();
    if (source.isEmpty())
        return;
    const QString folder = QFileInfo(source).absolutePath();
    // The folder is checked, not the file: a waiting file is not there yet, and its folder may not
    // be either.
    if (QFileInfo(folder).isDir())
        ShellOpen(folder);
}
