/*
 * Holds the state of one open component and moves it between live fields and a crash journal.
 * startWork fills the fields from an accepted journal or makes fresh working copies, and journal()
 * gathers the same fields into a snapshot. The hold on the folder is delegated to the lock member,
 * and release() drops it together with the recovered data.
 */
#include "ComponentSession.h"

#include "ScriptEdit.h"
#include "WorkingState.h"

#include <QDateTime>

bool ComponentSession::hold(const QString &componentFolder, LockHolder *holder)
{
    return lock.acquire(componentFolder, holder);
}

bool ComponentSession::holds(const QString &componentFolder) const
{
    return lock.holds(componentFolder);
}

void ComponentSession::takeHold(ComponentLock &&other)
{
    lock = std::move(other);
}

void ComponentSession::release()
{
    recoveredWork.reset();
    recoveredJournal.clear();
    recoveryOffered = false;
    lock.release();
    ComponentFolderName.clear();
    // Forgets the path but leaves the file on disk. A caller that wants the journal gone must call
    // removeJournal first, which does nothing once this is empty.
    JournalFile.clear();
}

WorkingStateRef ComponentSession::workingState()
{
    // Points into this session's own fields, so the result must not outlive the session.
    return WorkingStateRef{WorkingScript, PendingFolderDeletions, PendingSteps, &PendingFileCopies};
}

void ComponentSession::startWork(const QString &componentPath)
{
    JournalChangeCount = 0;
    JournalFile = JournalPath(componentPath);
    // Without recovered work only the working copies are made; the script and the pending fields
    // keep what they hold.
    if (!recoveredWork) {
        MakeWorkingCopies(componentPath);
        return;
    }
    WriteWorkingCopyBytes(componentPath, recoveredWork->workingCopies);
    WorkingScript = recoveredWork->script;
    WorkingScriptEncoding = recoveredWork->scriptEncoding;
    PendingFolderDeletions = recoveredWork->pendingFolderDeletions;
    PendingSteps.setPairs(recoveredWork->pendingSteps);
    PendingFileCopies = recoveredWork->pendingFileCopies;
    // A journal of an older editor did not say which folders its work made: all of them count.
    OwnElementFolders = recoveredWork->ownElementFoldersKnown ? recoveredWork->ownElementFolders
                                                              : FolderIdsOfScript(recoveredWork->script);
    JournalChangeCount = recoveredWork->changeCount;
}

void ComponentSession::clearPending()
{
    PendingFolderDeletions.clear();
    PendingSteps.clear();
    PendingFileCopies.clear();
    OwnElementFolders.clear();
}

void ComponentSession::removeJournal()
{
    if (!JournalFile.isEmpty())
        RemoveJournal(JournalFile);
}

QString ComponentSession::newElementId(const QStringList *scriptIds) const
{
    const auto folderTaken = [this](const QString &id) { return ElementFolderTaken(ComponentPath, id); };
    // One ID is requested, so the first entry is the answer. Both paths pass the pending deletions
    // and the folder test along with the script's IDs.
    if (scriptIds)
        return NewElementIdsAmong(*scriptIds, PendingFolderDeletions, 1, folderTaken).constFirst();
    return NewElementId(WorkingScript, PendingFolderDeletions, folderTaken);
}

CrashJournal ComponentSession::journal(const QString &selectedId, const QByteArray &base) const
{
    CrashJournal journal;
    journal.componentPath = ComponentPath;
    journal.written = QDateTime::currentDateTimeUtc();
    journal.changeCount = JournalChangeCount;
    journal.selectedId = selectedId;
    journal.base = base;
    journal.script = WorkingScript;
    journal.scriptEncoding = WorkingScriptEncoding;
    journal.pendingFolderDeletions = PendingFolderDeletions;
    journal.pendingSteps = PendingSteps.pairs();
    journal.pendingFileCopies = PendingFileCopies;
    journal.ownElementFolders = OwnElementFolders;
    // Read from disk, unlike the fields above; startWork writes these bytes back through
    // WriteWorkingCopyBytes.
    journal.workingCopies = ReadWorkingCopyBytes(ComponentPath);
    return journal;
}
