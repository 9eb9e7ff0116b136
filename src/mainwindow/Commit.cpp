// The element page's Next: the component is committed to disk (every element gets its folder tree,
// the script, the attribute files and the steps are written, then the folders of deleted elements
// go to the trash), the saved script is checked, and the folders page opens built from the
// committed files.
#include "ElementPage.h"
#include "ElementHistory.h"
#include "TFormKVMain.h"

#include "AttributeFiles.h"
#include "ChooseComponentPage.h"
#include "CrashJournal.h"
#include "Desktop.h"
#include "ElementClipboard.h"
#include "ElementScript.h"
#include "FoldersPage.h"
#include "FolderUtils.h"
#include "FrameTIRNOPanel.h"
#include "Naming.h"
#include "Paths.h"
#include "PendingFileCopies.h"
#include "ProgressPage.h"
#include "ScriptCheck.h"
#include "ScriptEdit.h"
#include "SettingsPage.h"
#include "StoreError.h"
#include "TextFiles.h"
#include "Texts.h"
#include "VersionRecording.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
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

QStringList ElementPage::foreignFolderIds() const
{
    return ForeignFolderIdsOfNewElements(session().ComponentPath, committedScript(session().ComponentPath), session().WorkingScript, session().OwnElementFolders);
}

void ElementPage::Button8Click()
{
    // Element folders change now: a commit that stops half-way leaves the page to list them anew.
    preview.cache.folders.clear();
    preview.cache.subfolders.reset();
    progressPage()->start(int(session().PendingFolderDeletions.size()) + 4);
    ShowPage(TFormKVMain::PageProgress);
    auto advance = [this] { progressPage()->advance(); };

    const QString folder = chooseComponentPage()->HasSelection() ? chooseComponentPage()->SelectedFolder()
                                                                 : settingsPage()->FolderNameFromFields();
    const QString component = session().StorePath + folder;
    advance();

    // The script to be written passes the check before anything on disk changes (its value
    // editors' folders are made below), so a refused commit leaves the component as it was.
    const QString objection = CheckElementScriptBytes(EncodeLineList(LineList{session().WorkingScript, TextEncoding::Ansi}),
                                                      component, true);
    if (!objection.isEmpty()) {
        ShowPage(TFormKVMain::PageElements);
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
        for (const QString &id : ForeignFolderIdsOfNewElements(component, committedScript(component), session().WorkingScript,
                                                               session().OwnElementFolders)) {
            foreignFolders << ResolveCase(ElementFolderPath(component, id));
            MoveFolderToTrash(foreignFolders.last());
        }
    } catch (const StoreError &error) {
        ShowPage(TFormKVMain::PageElements);
        throw StoreError(QStringLiteral("Компонент не сохранён, ни один файл не изменён. ") + error.text());
    }

    QStringList missingFiles;  // files of pasted elements whose sources are gone
    try {
        QStringList treeFolders;
        for (const QString &id : FolderIdsOfScript(session().WorkingScript))
            if (IsDecimalId(id))
                treeFolders << ElementFolderPath(component, id);
        advance();

        for (const QString &tree : std::as_const(treeFolders))
            CreateElementFolderTree(tree);
        advance();

        session().ComponentPath = component;
        SaveLines(session().ComponentPath + QStringLiteral("/Tirno.ini"), LineList{session().WorkingScript, session().WorkingScriptEncoding});
        advance();

        // The working copies stay until every file of the commit is written, so a failure at any
        // step leaves the element page's work whole for the next try.
        CommitWorkingCopies(session().ComponentPath);
        WritePendingIncrements(session().ComponentPath, session().PendingSteps);
        // The pasted elements' files, before any deleted folder (a cut element's, say) goes.
        missingFiles = CopyPendingFiles(session().ComponentPath, session().PendingFileCopies, FolderIdsOfScript(session().WorkingScript));
    } catch (const StoreError &) {
        // Nothing is lost: the element page comes back with its work, and the error says why.
        ShowPage(TFormKVMain::PageElements);
        throw;
    }

    // Everything is written: what is left to do only tidies up, and a failure there is said
    // without taking the commit back.
    StoreErrorList leftovers;
    leftovers.attempt([&] { DiscardWorkingCopies(session().ComponentPath); });
    leftovers.attempt([&] { session().removeJournal(); });
    // The folders of deleted elements go last, to the system's trash, so that a commit that fails
    // earlier leaves them whole; a folder that an element of the script uses again stays.
    const QStringList liveIds = FolderIdsOfScript(session().WorkingScript);
    for (const QString &id : std::as_const(session().PendingFolderDeletions)) {
        const QString deleted = ElementFolderPath(component, id);  // empty for an unsafe ID
        if (!deleted.isEmpty() && !liveIds.contains(id.toUpper()))
            leftovers.attempt([&] { MoveFolderToTrash(deleted); });
        advance();
    }
    // The component as committed is the newest version of its history.
    RecordVersionAfterChange(this, component, CommitCause(History->ElementHistory), session().JournalChangeCount,
                             CommitTouchedFolders(session()));
    session().PendingFolderDeletions.clear();
    session().PendingFileCopies.clear();
    session().OwnElementFolders.clear();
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
    foldersPage()->OpenCommitted(folder);
}
