// The element page's Next: the component is committed to disk (every element gets its folder tree,
// the script, the attribute files and the steps are written, then the folders of deleted elements
// go to the trash), the saved script is checked, and the folders page opens built from the
// committed files.
#include "TFormKVMain.h"

#include "AttributeFiles.h"
#include "CrashJournal.h"
#include "Desktop.h"
#include "ElementClipboard.h"
#include "ElementScript.h"
#include "FolderUtils.h"
#include "PendingFileCopies.h"
#include "FrameTIRNOPanel.h"
#include "Naming.h"
#include "Paths.h"
#include "ScriptCheck.h"
#include "ScriptEdit.h"
#include "StoreError.h"
#include "Texts.h"
#include "TextFiles.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The script as the component folder holds it; none when it has no "Tirno.ini".
QStringList committedScript(const QString &component)
{
    const QString path = ResolveCase(component + QStringLiteral("/Tirno.ini"));
    return QFileInfo(path).isFile() ? LoadLines(path).lines : QStringList();
}

} // namespace

QStringList TFormKVMain::foreignFolderIds() const
{
    return ForeignFolderIdsOfNewElements(ComponentPath, committedScript(ComponentPath), WorkingScript, OwnElementFolders);
}

void TFormKVMain::Button8Click()
{
    ProgressBar1->setRange(0, int(PendingFolderDeletions.size()) + 4);
    ProgressBar1->setValue(0);
    ShowPage(PageProgress);
    auto advance = [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); };

    const QListWidgetItem *selected = ListBox1->selectedItems().value(0);
    const QString folder = selected ? selected->text() : FolderNameFromFields();
    const QString component = StorePath + folder;
    advance();

    // The script to be written passes the check before anything on disk changes (its value
    // editors' folders are made below), so a refused commit leaves the component as it was.
    const QString objection = CheckElementScriptBytes(EncodeLineList(LineList{WorkingScript, TextEncoding::Ansi}),
                                                      component, true);
    if (!objection.isEmpty()) {
        ShowPage(PageElements);
        MessageDialog(this,
                      QStringLiteral("Ошибка в файле TIRNO.ini!\r\n\r\nВ элементе с ID = ") + objection
                          + QStringLiteral("\r\n\r\nКомпонент не сохранён, ни один файл не изменён. Исправьте элемент и "
                                           "попробуйте снова."),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return;
    }

    // A folder at a new element's ID that this work did not make (made by hand, say, while a
    // closed editor's work waited) holds files the element did not bring: it goes to the trash
    // before anything is written, so the element starts with a folder of its own.
    QStringList foreignFolders;
    try {
        for (const QString &id : ForeignFolderIdsOfNewElements(component, committedScript(component), WorkingScript,
                                                               OwnElementFolders)) {
            foreignFolders << ResolveCase(ElementFolderPath(component, id));
            MoveFolderToTrash(foreignFolders.last());
        }
    } catch (const StoreError &error) {
        ShowPage(PageElements);
        throw StoreError(QStringLiteral("Компонент не сохранён, ни один файл не изменён. ") + error.text());
    }

    QStringList missingFiles;  // files of pasted elements whose sources are gone
    try {
        QStringList treeFolders;
        for (const QString &id : FolderIdsOfScript(WorkingScript))
            if (IsDecimalId(id))
                treeFolders << ElementFolderPath(component, id);
        advance();

        for (const QString &tree : std::as_const(treeFolders))
            CreateElementFolderTree(tree);
        advance();

        ComponentPath = component;
        SaveLines(ComponentPath + QStringLiteral("/Tirno.ini"), LineList{WorkingScript, WorkingScriptEncoding});
        advance();

        // The working copies stay until every file of the commit is written, so a failure at any
        // step leaves the element page's work whole for the next try.
        CommitWorkingCopies(ComponentPath);
        WritePendingIncrements(ComponentPath, PendingSteps);
        // The pasted elements' files, before any deleted folder (a cut element's, say) goes.
        missingFiles = CopyPendingFiles(ComponentPath, PendingFileCopies, FolderIdsOfScript(WorkingScript));
    } catch (const StoreError &) {
        // Nothing is lost: the element page comes back with its work, and the error says why.
        ShowPage(PageElements);
        throw;
    }

    // Everything is written: what is left to do only tidies up, and a failure there is said
    // without taking the commit back.
    StoreErrorList leftovers;
    leftovers.attempt([&] { DiscardWorkingCopies(ComponentPath); });
    leftovers.attempt([&] { removeJournal(); });
    // The folders of deleted elements go last, to the system's trash, so that a commit that fails
    // earlier leaves them whole; a folder that an element of the script uses again stays.
    const QStringList liveIds = FolderIdsOfScript(WorkingScript);
    for (const QString &id : std::as_const(PendingFolderDeletions)) {
        const QString deleted = ElementFolderPath(component, id);  // empty for an unsafe ID
        if (!deleted.isEmpty() && !liveIds.contains(id.toUpper()))
            leftovers.attempt([&] { MoveFolderToTrash(deleted); });
        advance();
    }
    PendingFolderDeletions.clear();
    PendingFileCopies.clear();
    OwnElementFolders.clear();
    // Captured files that nothing refers to any more (no journal, not the clipboard, older than a
    // week) leave the editor's own store; what cannot be removed now is left for the next time.
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    SweepCapturedContent(ContentStore(), clipboard ? clipboard->data(QLatin1String(kElementsMimeType)) : QByteArray(),
                         JournalFolder());
    // A warning that ends with a list of paths, one a line.
    auto warnWithPaths = [this](const QString &text, const QStringList &paths) {
        QStringList shown;
        for (const QString &path : paths)
            shown << QDir::toNativeSeparators(path);
        MessageDialog(this, text + shown.join(QStringLiteral("\r\n")), Texts::CaptionWarning, ButtonsOk,
                      QStringLiteral("warning"));
    };
    if (!foreignFolders.isEmpty())
        warnWithPaths(QStringLiteral("Компонент сохранён. Эти папки новых элементов были созданы не редактором (их "
                                     "файлы элементам не принадлежат) и отправлены в корзину:\r\n\r\n"),
                      foreignFolders);
    if (!missingFiles.isEmpty())
        warnWithPaths(QStringLiteral("Компонент сохранён, но эти файлы вставленных элементов не скопированы: их уже "
                                     "нет на месте.\r\n\r\n"),
                      missingFiles);
    try {
        leftovers.throwIfAny();
    } catch (const StoreError &error) {
        MessageDialog(this,
                      QStringLiteral("Компонент сохранён, но не всё удалось убрать за собой:\r\n\r\n") + error.text(),
                      Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
    }

    freeElementPage();
    for (QToolButton *button : {Button35, Button25, Button29, Button23, Button28, Button30})
        button->setEnabled(false);

    freeFoldersPage();
    foldersHeader = new TFrame2;
    const QString identifier = ComponentIdentifier(folder);
    if (IsValidIdentifier(identifier))
        foldersHeader->setObjectName(identifier);
    ProcessingFrame(PageFolders, foldersHeader);
    auto *root = new QTreeWidgetItem(TreeView2, QStringList{folder});

    const QString scriptPath = ComponentPath + QStringLiteral("/Tirno.ini");
    if (!QFileInfo(ResolveCase(scriptPath)).isFile()) {
        MessageDialog(this, QStringLiteral("Отсутствует файл TIRNO.ini!"), Texts::CaptionError, ButtonsOk,
                      QStringLiteral("error"));
        freeFoldersPage();
        endHold();
        ShowPage(PageSettings);
        return;
    }
    const QString offending = CheckElementScript(scriptPath);
    if (!offending.isEmpty()) {
        MessageDialog(this,
                      QStringLiteral("Ошибка в файле TIRNO.ini!\r\n\r\nВ элементе с ID = ") + offending
                          + QStringLiteral("\r\n\r\nИсправьте файл вручную или удалите его и попробуйте снова."),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        freeFoldersPage();
        endHold();
        ShowPage(PageSettings);
        return;
    }
    const LineList saved = LoadLines(scriptPath);
    WorkingScript = saved.lines;
    WorkingScriptEncoding = saved.encoding;
    BuildElementTree(PageFolders, WorkingScript, root, foldersHeader);
    LastSelectedNodeText = folder;
    SelectedElementId.clear();
    SelectedFrameKind = 0;
    PageControl2->setCurrentIndex(0);
    setFoldersMode(false);
    ShowPage(PageFolders);
}
