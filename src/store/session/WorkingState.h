// The element page's working state as one whole: script, waiting deletions, steps, working copies.
#pragma once

#include "AttributeFiles.h"
#include "ListRuns.h"
#include "PendingFileCopies.h"
#include "TextFiles.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The element page's working state as one whole: the working script, the pending folder deletions
// and the pending value-editor steps in memory, and the five working copies of the attribute files
// on disk. A command's change is what differs between the state before and after it; it is kept
// so that the command can be taken back and done again.
//
// Each list is compared as a whole and its change kept as the one run of items between the common
// beginning and the common end, so a change holds only the lines a command replaced and inserted,
// not the whole script: a delete keeps its span, a move the span and what it passed, an edit the
// lines of one block, each working copy the entries it touched.

// The in-memory parts of the working state, as the element page holds them.
struct WorkingStateRef
{
    QStringList &script;
    QStringList &pendingFolderDeletions;
    PendingIncrements &pendingSteps;
    QList<PendingFileCopy> *pendingFileCopies = nullptr;  // the pasted elements' files, when kept
};

// One working copy as it stands on disk.
struct WorkingCopyState
{
    bool exists = false;
    LineList content;  // empty and ANSI when missing
};

// The whole working state at one moment.
struct WorkingStateSnapshot
{
    QStringList script;
    QStringList pendingFolderDeletions;
    QList<QPair<QString, QString>> pendingSteps;
    QList<WorkingCopyState> workingCopies;  // in the order of AllAttributeFiles()
    QList<PendingFileCopy> pendingFileCopies;
};

// The change of one list: at index `at`, the items `before` were replaced by `after`; the whole
// list had `sizeBefore` items before and `sizeAfter` after.
template <typename T>
struct ListChange
{
    qsizetype at = 0;
    QList<T> before;
    QList<T> after;
    qsizetype sizeBefore = 0;
    qsizetype sizeAfter = 0;

    bool isEmpty() const { return before.isEmpty() && after.isEmpty(); }
};

// The change between two lists: everything between their common beginning and common end.
template <typename T>
ListChange<T> DiffLists(const QList<T> &before, const QList<T> &after)
{
    ListChange<T> change;
    change.sizeBefore = before.size();
    change.sizeAfter = after.size();
    const CommonEnds common(before, after);
    change.at = common.head;
    change.before = before.mid(common.head, before.size() - common.head - common.tail);
    change.after = after.mid(common.head, after.size() - common.head - common.tail);
    return change;
}

// True when the list stands on the side of the change it starts from: the `before` side going
// forward, the `after` side going backward.
template <typename T>
bool ListHoldsStart(const QList<T> &list, const ListChange<T> &change, bool forward)
{
    const QList<T> &from = forward ? change.before : change.after;
    if (list.size() != (forward ? change.sizeBefore : change.sizeAfter) || change.at + from.size() > list.size())
        return false;
    for (qsizetype i = 0; i < from.size(); ++i)
        if (!(list.at(change.at + i) == from.at(i)))
            return false;
    return true;
}

// Takes a list that holds the start of the change to its other side.
template <typename T>
void ApplyListChange(QList<T> &list, const ListChange<T> &change, bool forward)
{
    const QList<T> &from = forward ? change.before : change.after;
    const QList<T> &to = forward ? change.after : change.before;
    ReplaceRun(list, change.at, from.size(), to);
}

// The change of one working copy.
struct WorkingCopyChange
{
    AttributeFile file = AttributeFile::Hints;
    bool existedBefore = true;
    bool existsAfter = true;
    TextEncoding encodingBefore = TextEncoding::Ansi;
    TextEncoding encodingAfter = TextEncoding::Ansi;
    ListChange<QString> lines;
};

// What one command changed in the working state.
struct WorkingStateChange
{
    ListChange<QString> script;
    ListChange<QString> pendingFolderDeletions;
    ListChange<QPair<QString, QString>> pendingSteps;
    QList<WorkingCopyChange> workingCopies;  // only the copies that changed
    ListChange<PendingFileCopy> pendingFileCopies;

    bool isEmpty() const
    {
        return script.isEmpty() && pendingFolderDeletions.isEmpty() && pendingSteps.isEmpty() && workingCopies.isEmpty()
            && pendingFileCopies.isEmpty();
    }
};

// Reads the five working copies of a component (a missing one counts as missing, not as empty).
// Throws StoreError when one exists and cannot be read.
QList<WorkingCopyState> ReadWorkingCopies(const QString &componentPath);

// The whole working state: the memory parts copied, the working copies read.
WorkingStateSnapshot TakeWorkingState(const QString &componentPath, const WorkingStateRef &state);

// The change that leads from one snapshot to the other.
WorkingStateChange DiffWorkingState(const WorkingStateSnapshot &before, const WorkingStateSnapshot &after);

// Puts the working state back as the snapshot holds it, after a command that failed part-way:
// the working copies that differ are written back (or deleted when they were missing), then the
// memory parts are replaced. Throws StoreError when a working copy cannot be read or written.
void RestoreWorkingState(const QString &componentPath, const WorkingStateSnapshot &snapshot,
                         const WorkingStateRef &state);

// Why a change was or was not carried out.
enum class ChangeOutcome {
    Applied,
    OutOfStep  // the working state does not stand where the change starts (a working copy was
               // changed outside the editor, say): nothing was touched
};

// Takes the working state across a change: backward to the state before the command (undo) or
// forward to the state after it (redo). First checks that the script, the pending lists and every
// working copy concerned stand at the change's start, then writes the working copies concerned
// (deleting those that are missing on the other side), and last changes the memory parts. When a
// write fails, the working copies already written are written back as they were, memory stays
// unchanged, and StoreError is thrown.
ChangeOutcome ApplyWorkingStateChange(const QString &componentPath, const WorkingStateChange &change, bool forward,
                                      const WorkingStateRef &state);
