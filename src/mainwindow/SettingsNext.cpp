// The settings page's Next: the component folder comes into being, is renamed or copied, under
// the component's hold, and the element page opens on it.
#include "SettingsPage.h"
#include "CrashRecovery.h"

#include "ChooseComponentPage.h"
#include "ComponentSession.h"
#include "Desktop.h"
#include "EditingParts.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "InfoIni.h"
#include "Naming.h"
#include "Paths.h"
#include "Sections.h"
#include "StoreError.h"
#include "Texts.h"
#include "TFormKVMain.h"
#include "VersionHistory.h"
#include "VersionRecording.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>

void SettingsPage::refuseSettings(const QString &warning)
{
    session().release();
    MessageDialog(&shell, warning, Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
    shell.ShowPage(TFormKVMain::PageSettings);
}

void SettingsPage::Button7Click()
{
    CheckINFOINI();
    shell.ShowPage(TFormKVMain::PageBusy);
    shell.elementPage()->PageControl3->setCurrentIndex(0);
    // The journal was offered when the component was opened, under the hold it still has.
    const bool recoveryOfferedAtOpening = std::exchange(session().recoveryOffered, false) && !session().IsNewComponent;
    if (!recoveryOfferedAtOpening)
        session().recoveredWork.reset();
    auto clearSelection = [this] {
        session().SelectedElementId.clear();
        session().SelectedFrameKind = 0;
    };

    if (!IsForumUrlAccepted(LabeledEdit6->text(), TFormKVMain::ForumBaseUrl)) {
        refuseSettings(QStringLiteral("Не корректно заполнено поле \"URL темы компонента на форуме\"!\r\n"
                                      "Можно вводить адрес только на форуме ")
                       + TFormKVMain::ForumName + QStringLiteral(" (") + TFormKVMain::ForumBaseUrl + QStringLiteral(")."));
        clearSelection();
        return;
    }
    if (!SettingsValid) {
        refuseSettings(QStringLiteral("Не корректно заполнены некоторые поля!\r\nИсправьте выделенные красным поля."));
        clearSelection();
        return;
    }

    // The folder as it is on disk: the selected component's, or the one a new component gets.
    ChooseComponentPage *chooser = shell.chooseComponentPage();
    QString folder = chooser->HasSelection() ? chooser->SelectedFolder() : FolderNameFromFields();

    shell.elementPage()->freeElementPage();
    const QString identifier = ComponentIdentifier(folder);
    if (!IsValidIdentifier(identifier)) {
        SetFieldInvalid(LabeledEdit1, true);
        refuseSettings(QStringLiteral("Не корректно заполнено поле \"Название компонента по английски\"!"));
        return;
    }
    shell.elementPage()->NewElementHeader(identifier);
    auto refuse = [&](const QString &warning) {
        shell.elementPage()->freeElementPage();
        refuseSettings(warning);
    };
    const QString exists = QStringLiteral("Компонент с таким именем уже существует!\r\n\r\nИзмените \"Название компонента "
                                          "по английски\", чтобы создать новый внешний компонент.");
    auto folderExists = [this](const QString &name) { return QFileInfo(ResolveCase(session().StorePath + name)).isDir(); };
    // A folder of that name that is not the selected component's own (a copy made by hand keeps
    // its original's settings, and so names the original's folder).
    auto otherFolderExists = [&](const QString &name) {
        return name.compare(folder, Qt::CaseInsensitive) != 0 && folderExists(name);
    };
    // The folder the component was opened from is always the selected entry's, whatever its settings
    // name: a folder renamed by hand, or copied by hand with the original's info.ini, is still itself.
    const QString openedFolder = folder;
    // Renames a component folder; equal names leave it as it is.
    auto renameFolder = [this](const QString &from, const QString &to) {
        if (from == to)
            return;
        const QString source = ResolveCase(session().StorePath + from);
        if (!QDir().rename(source, session().StorePath + to))
            throw StoreError(QStringLiteral("Не удалось переименовать папку компонента \"%1\" в \"%2\": папка занята "
                                            "другой программой или недоступна.")
                                 .arg(QDir::toNativeSeparators(source), to));
    };

    const QString name = FolderNameFromFields();
    const ComponentSettings settings = SettingsFromFields();

    // One editor per component: the component being opened is held before anything is written,
    // and a new name it moves or is copied to is held before the folder gets there.
    LockHolder holder;
    if (!session().hold(session().StorePath + (session().IsNewComponent ? name : openedFolder), &holder))
        return refuse(QStringLiteral("Этот компонент уже открыт в другом окне редактора.\r\n\r\nТам он открыт "
                                     "редактором на компьютере \"%1\" (номер процесса %2).")
                          .arg(holder.host)
                          .arg(holder.pid));
    ComponentLock targetLock;
    auto targetTaken = [&] {
        return !session().holds(session().StorePath + name) && !targetLock.acquire(session().StorePath + name);
    };
    auto moveLockToTarget = [&] {
        if (!session().holds(session().StorePath + name))
            session().takeHold(std::move(targetLock));
    };

    bool folderReady = false;  // the component folder is in place and its info.ini written
    try {
        // Work an editor left behind is offered before anything is written.
        if (!session().IsNewComponent && !recoveryOfferedAtOpening)
            shell.elementPage()->Journal->offerRecovery(session().StorePath + openedFolder);
        if (session().IsNewComponent) {
            if (folderExists(name))
                return refuse(exists);
            CreateFolderPath(session().StorePath + name);
            SaveInfoIni(session().StorePath + name, settings, TFormKVMain::ForumName);
        } else if (ReenterFromFolders) {
            if (targetTaken())
                return refuse(exists);
            renameFolder(openedFolder, name);
            moveLockToTarget();
            CarryHistoryAfterMove(&shell, session().StorePath + openedFolder, session().StorePath + name, true);
            SaveInfoIni(session().StorePath + name, settings, TFormKVMain::ForumName);
        } else if (MessageDialog(&shell,
                                 QStringLiteral("Создать новый внешний компонент?\r\n\r\nЕсли Вы нажмете \"Нет\", то "
                                                "изменения будут внесены в выбранный компонент."),
                                 Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
                   == AnswerYes) {
            if (session().OpenedFolderName == name || name.compare(openedFolder, Qt::CaseInsensitive) == 0)
                return refuse(QStringLiteral("Имя нового компонента не отличается от старого!\r\n\r\nИзмените "
                                             "\"Название компонента по английски\", чтобы создать новый внешний компонент."));
            if (otherFolderExists(name) || targetTaken())
                return refuse(exists);
            copyComponent(openedFolder, name, settings);
            moveLockToTarget();
            CarryHistoryAfterMove(&shell, session().StorePath + openedFolder, session().StorePath + name, false);
            folder = name;
            // The copy is a component of its own: the list keeps the original and selects the copy.
            chooser->AddAndSelect(name);
            session().OpenedFolderName = name;
        } else {
            if (otherFolderExists(name) || targetTaken())
                return refuse(exists);
            renameFolder(openedFolder, name);
            moveLockToTarget();
            CarryHistoryAfterMove(&shell, session().StorePath + openedFolder, session().StorePath + name, true);
            // The list follows the folder on disk as soon as it has moved.
            folder = name;
            chooser->RenameSelected(name);
            session().OpenedFolderName = name;
            SaveInfoIni(session().StorePath + name, settings, TFormKVMain::ForumName);
        }
        folderReady = true;
        if (!shell.elementPage()->openElementPage(folder)) {
            session().recoveredWork.reset();
            return;
        }
        RecordVersionAfterChange(&shell, session().ComponentPath, kVersionOfSettings);
    } catch (const StoreError &error) {
        // Back to the settings page as it was: the element page's state goes with its working
        // copies, and a new component that was never registered leaves no folder behind.
        SettingsChanged = true;
        StoreErrorList failures;
        failures.add(error);
        if (folderReady)
            failures.attempt([&] { DiscardWorkingCopies(session().StorePath + folder); });
        shell.elementPage()->releaseElementState();
        if (session().IsNewComponent)
            failures.attempt([&] { removeUnregisteredComponent(name); });
        session().recoveredWork.reset();
        session().release();
        shell.ShowPage(TFormKVMain::PageSettings);
        failures.throwIfAny();
    }
    clearSelection();
    shell.elementPage()->Journal->finishRecovery();
}

// Save as new: the whole component folder is copied and the copy gets the new settings. A copy
// that fails part-way is removed again, so that a retry does not meet a half-made component.
void SettingsPage::copyComponent(const QString &from, const QString &to, const ComponentSettings &settings)
{
    const QString target = session().StorePath + to;
    try {
        QString failure;
        if (!CopyFolderContents(ResolveCase(session().StorePath + from), target, false, &failure))
            throw StoreError(QStringLiteral("Не удалось скопировать компонент \"%1\" в \"%2\": %3")
                                 .arg(from, to, failure));
        SaveInfoIni(target, settings, TFormKVMain::ForumName);
    } catch (const StoreError &error) {
        DeleteFolder(target);
        if (QFileInfo::exists(target))
            throw StoreError(error.text() + QStringLiteral("\r\n\r\nНе удалось удалить неполную копию \"%1\"; удалите "
                                                           "её вручную.")
                                                .arg(QDir::toNativeSeparators(target)));
        throw;
    }
}

// A new component whose Next failed before it was registered: its folder, made by this Next, goes
// again, so that the next try starts as the first did.
void SettingsPage::removeUnregisteredComponent(const QString &folder)
{
    const QString path = session().StorePath + folder;
    DeleteFolder(path);
    if (QFileInfo(ResolveCase(path)).isDir())
        throw StoreError(QStringLiteral("Не удалось удалить папку нового компонента \"%1\"; удалите её вручную.")
                             .arg(QDir::toNativeSeparators(path)));
}
