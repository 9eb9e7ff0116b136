/*
 * Captures, compares, restores and replays an editing state that lives partly in memory, reached
 * through WorkingStateRef, and partly in working copy files on disk. A caller snapshots the state
 * before and after a command, diffs the two, and can later have the difference applied in either
 * direction. RestoreWorkingState and ApplyWorkingStateChange both write the disk before they touch
 * memory, because a write can throw and memory must then still match the old files. Snapshots pair
 * their working copies by position, so the order of AllAttributeFiles() must be the same for every
 * snapshot compared.
 */
#include "WorkingState.h"

#include "FileIo.h"
#include "Paths.h"
#include "StoreError.h"

#include <QFileInfo>

namespace {

QString workingCopyPath(const QString &componentPath, AttributeFile file)
{
    return AttributeFilePath(componentPath, file, AttributeForm::Working);
}

// A missing file gives the default state, with exists false and no lines, so two missing copies
// compare as equal in sameCopy.
WorkingCopyState readWorkingCopy(const QString &path)
{
    WorkingCopyState state;
    state.exists = QFileInfo(ResolveCase(path)).isFile();
    if (state.exists)
        state.content = LoadLines(path);
    return state;
}

// Writes a working copy as the state says, or deletes it when the state says it is missing.
void writeWorkingCopy(const QString &path, const WorkingCopyState &state)
{
    if (state.exists)
        SaveLines(path, state.content);
    else
        RemoveFileIfExists(path);
}

// The encoding counts as well as the lines: a copy whose lines are equal but whose encoding
// differs must still be recorded and rewritten.
bool sameCopy(const WorkingCopyState &a, const WorkingCopyState &b)
{
    return a.exists == b.exists && a.content.encoding == b.content.encoding && a.content.lines == b.content.lines;
}

// Writes every copy as its state says; when one write fails, those already written get their
// earlier state back before the failure goes on to the caller.
void writeWorkingCopies(const QList<QPair<QString, WorkingCopyState>> &writes,
                        const QList<WorkingCopyState> &earlier)
{
    // Counts the writes that finished and lives outside the try so that the handler can read it.
    // If the third write throws, written is 2 and copies 0 and 1 get their earlier state back.
    // Both lists must therefore run in the same order.
    qsizetype written = 0;
    try {
        for (; written < writes.size(); ++written)
            writeWorkingCopy(writes.at(written).first, writes.at(written).second);
    } catch (const StoreError &) {
        for (qsizetype i = 0; i < written; ++i) {
            try {
                writeWorkingCopy(writes.at(i).first, earlier.at(i));
            } catch (const StoreError &) {
                // The first failure is the one reported; the rest is done as far as it goes.
            }
        }
        // Rethrows the first failure, so callers skip the memory updates that follow their call.
        throw;
    }
}

} // namespace

QList<WorkingCopyState> ReadWorkingCopies(const QString &componentPath)
{
    QList<WorkingCopyState> copies;
    for (const AttributeFile file : AllAttributeFiles())
        copies.append(readWorkingCopy(workingCopyPath(componentPath, file)));
    return copies;
}

WorkingStateSnapshot TakeWorkingState(const QString &componentPath, const WorkingStateRef &state)
{
    WorkingStateSnapshot snapshot;
    snapshot.script = state.script;
    snapshot.pendingFolderDeletions = state.pendingFolderDeletions;
    snapshot.pendingSteps = state.pendingSteps.pairs();
    if (state.pendingFileCopies)
        snapshot.pendingFileCopies = *state.pendingFileCopies;
    snapshot.workingCopies = ReadWorkingCopies(componentPath);
    return snapshot;
}

WorkingStateChange DiffWorkingState(const WorkingStateSnapshot &before, const WorkingStateSnapshot &after)
{
    WorkingStateChange change;
    change.script = DiffLists(before.script, after.script);
    change.pendingFolderDeletions = DiffLists(before.pendingFolderDeletions, after.pendingFolderDeletions);
    change.pendingSteps = DiffLists(before.pendingSteps, after.pendingSteps);
    change.pendingFileCopies = DiffLists(before.pendingFileCopies, after.pendingFileCopies);
    const QList<AttributeFile> &files = AllAttributeFiles();
    // The index stands for the same file in the list of files and in both snapshots, so each
    // snapshot needs one entry per attribute file, missing copies included.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const WorkingCopyState &a = before.workingCopies.at(i);
        const WorkingCopyState &b = after.workingCopies.at(i);
        if (sameCopy(a, b))
            continue;
        WorkingCopyChange copy;
        copy.file = files.at(i);
        copy.existedBefore = a.exists;
        copy.existsAfter = b.exists;
        copy.encodingBefore = a.content.encoding;
        copy.encodingAfter = b.content.encoding;
        // Lines a, b, c turned into a, x, c are kept as index 1 with b replaced by x. A copy that
        // was missing has no lines, so all lines of a newly made one count as inserted.
        copy.lines = DiffLists(a.content.lines, b.content.lines);
        change.workingCopies.append(copy);
    }
    return change;
}

void RestoreWorkingState(const QString &componentPath, const WorkingStateSnapshot &snapshot,
                         const WorkingStateRef &state)
{
    // The disk is read again, since a failed command may have written only some of the copies.
    // These states also serve as the fallback if restoring itself fails.
    const QList<WorkingCopyState> current = ReadWorkingCopies(componentPath);
    QList<QPair<QString, WorkingCopyState>> writes;
    QList<WorkingCopyState> earlier;
    const QList<AttributeFile> &files = AllAttributeFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (sameCopy(current.at(i), snapshot.workingCopies.at(i)))
            continue;
        writes.append({workingCopyPath(componentPath, files.at(i)), snapshot.workingCopies.at(i)});
        earlier.append(current.at(i));
    }
    writeWorkingCopies(writes, earlier);
    state.script = snapshot.script;
    state.pendingFolderDeletions = snapshot.pendingFolderDeletions;
    state.pendingSteps.setPairs(snapshot.pendingSteps);
    if (state.pendingFileCopies)
        *state.pendingFileCopies = snapshot.pendingFileCopies;
}

ChangeOutcome ApplyWorkingStateChange(const QString &componentPath, const WorkingStateChange &change, bool forward,
                                      const WorkingStateRef &state)
{
    // The pairs are fetched once; the same list is checked here and edited at the end, then handed
    // back through setPairs.
    const QList<QPair<QString, QString>> steps = state.pendingSteps.pairs();
    if (!ListHoldsStart(state.script, change.script, forward)
        || !ListHoldsStart(state.pendingFolderDeletions, change.pendingFolderDeletions, forward)
        || !ListHoldsStart(steps, change.pendingSteps, forward))
        return ChangeOutcome::OutOfStep;
    // Without a list of file copies in the state, only a change that has none can be taken.
    QList<PendingFileCopy> noCopies;
    // With no list in the state, the reference points to the empty local one. ListHoldsStart
    // compares sizes, so a change that starts from one or more file copies is then out of step.
    QList<PendingFileCopy> &fileCopies = state.pendingFileCopies ? *state.pendingFileCopies : noCopies;
    if (!ListHoldsStart(fileCopies, change.pendingFileCopies, forward))
        return ChangeOutcome::OutOfStep;

    // Every working copy concerned is read and checked before the first one is written.
    QList<QPair<QString, WorkingCopyState>> writes;
    QList<WorkingCopyState> earlier;
    for (const WorkingCopyChange &copy : change.workingCopies) {
        const QString path = workingCopyPath(componentPath, copy.file);
        const WorkingCopyState current = readWorkingCopy(path);
        const bool startExists = forward ? copy.existedBefore : copy.existsAfter;
        const TextEncoding startEncoding = forward ? copy.encodingBefore : copy.encodingAfter;
        // The encoding matters only for a copy that exists. For a missing one the line list is
        // empty, which fits a change whose starting side had no lines.
        if (current.exists != startExists || (current.exists && current.content.encoding != startEncoding)
            || !ListHoldsStart(current.content.lines, copy.lines, forward))
            return ChangeOutcome::OutOfStep;
        // The target starts from the current lines and has the change applied to them. If the copy
        // is missing on the other side, exists is false and writeWorkingCopy deletes the file
        // instead of saving it.
        WorkingCopyState target;
        target.exists = forward ? copy.existsAfter : copy.existedBefore;
        target.content.encoding = forward ? copy.encodingAfter : copy.encodingBefore;
        target.content.lines = current.content.lines;
        ApplyListChange(target.content.lines, copy.lines, forward);
        writes.append({path, target});
        earlier.append(current);
    }
    writeWorkingCopies(writes, earlier);

    // ApplyListChange does no checking of its own; it relies on the ListHoldsStart tests above
    // having passed for these same lists and this same direction.
    ApplyListChange(state.script, change.script, forward);
    ApplyListChange(state.pendingFolderDeletions, change.pendingFolderDeletions, forward);
    QList<QPair<QString, QString>> newSteps = steps;
    ApplyListChange(newSteps, change.pendingSteps, forward);
    state.pendingSteps.setPairs(newSteps);
    ApplyListChange(fileCopies, change.pendingFileCopies, forward);
    return ChangeOutcome::Applied;
}
