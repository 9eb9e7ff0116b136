/*
 * Records a version after the window has changed a component's folder, and carries the history
 * along when the folder is renamed or copied. For a commit, CommitTouchedFolders and CommitCause
 * read the session and the undo stack, and their results fit the touchedFolders and cause that
 * RecordVersionAfterChange takes. A StoreError ends here in a warning, since the change itself is
 * already made; other exceptions pass on to the caller.
 */
#include "VersionRecording.h"

#include "ChangedFolders.h"
#include "ComponentSession.h"
#include "CrashJournal.h"
#include "Desktop.h"
#include "ElementScript.h"
#include "ElementSteps.h"
#include "StoreError.h"
#include "Texts.h"
#include "VersionHistory.h"

#include <QFileInfo>
#include <QSet>
#include <QUndoStack>

bool RecordVersionAfterChange(QWidget *owner, const QString &componentFolder, const QString &cause, int changeCount,
                              const std::optional<QStringList> &touchedFolders)
{
    try {
        RecordVersion(componentFolder, cause, changeCount, ContentStore(), QDateTime::currentDateTimeUtc(), touchedFolders);
    } catch (const StoreError &error) {
        MessageDialog(owner,
                      QStringLiteral("Версия компонента \"%1\" не записана в историю; сами изменения от этого не "
                                     "отменены.\r\n\r\n")
                              .arg(cause)
                          + error.text(),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return false;
    }
    // Pruning has its own try block because recording has already succeeded by now: a failure here
    // warns, yet the result stays true.
    try {
        PruneHistory(componentFolder, JournalFolder());
    } catch (const StoreError &error) {
        MessageDialog(owner,
                      QStringLiteral("Версия записана в историю компонента, но старые версии убрать не удалось:\r\n\r\n")
                          + error.text(),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
    }
    return true;
}

QStringList CommitTouchedFolders(const ComponentSession &session)
{
    const QString componentFolder = session.ComponentPath;
    QStringList elementIds = session.OwnElementFolders;
    for (const auto &step : session.PendingSteps.pairs())
        elementIds << step.first;
    for (const PendingFileCopy &copy : session.PendingFileCopies)
        elementIds << copy.id;
    QSet<QString> touched;
    QStringList folders;
    auto add = [&](const QString &name) {
        // Names are compared in upper case, so "Unit" and "UNIT" count as one folder and the first
        // spelling is kept.
        if (!name.isEmpty() && !touched.contains(name.toUpper())) {
            touched.insert(name.toUpper());
            folders << name;
        }
    };
    for (const QString &id : elementIds) {
        const QString path = ElementFolderPath(componentFolder, id);
        if (!path.isEmpty())
            add(QFileInfo(path).fileName());
    }
    const QList<VersionInfo> versions = ListVersions(componentFolder);
    // Without a version there is no time to compare with, and first() must not be called on an
    // empty list.
    if (!versions.isEmpty())
        for (const QString &name : SubfoldersChangedSince(componentFolder, versions.first().time))
            add(name);
    return folders;
}

QString CommitCause(const QUndoStack *history)
{
    // index() counts the steps still done; undone ones lie at or above it. With five steps and
    // index 3 only steps 0 to 2 are looked at, so an undone import does not name the version.
    // Without a stack the cause is the commit.
    if (history)
        for (int i = 0; i < history->index(); ++i)
            if (const auto *texts = dynamic_cast<const TextsStep *>(history->command(i)); texts && texts->isImport())
                return kVersionOfTextsImport;
    return kVersionOfCommit;
}

void CarryHistoryAfterMove(QWidget *owner, const QString &fromFolder, const QString &toFolder, bool move)
{
    try {
        CarryHistory(fromFolder, toFolder, move);
    } catch (const StoreError &error) {
        MessageDialog(owner,
                      (move ? QStringLiteral("Компонент переименован, но его история не перенесена: ")
                            : QStringLiteral("Компонент сохранён как новый, но история не скопирована в него: "))
                          + QStringLiteral("версии остались у прежнего имени.\r\n\r\n") + error.text(),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
    }
}
