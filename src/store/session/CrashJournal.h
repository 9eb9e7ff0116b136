// The journal of the element page's unsaved work, offered back after a crash.
#pragma once

#include "PendingFileCopies.h"
#include "TextFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The element page's unsaved work, kept outside the store after every command, so that it can be
// offered back when the editor was closed without its owner's word (a crash, a power cut, the
// system ending the session). One journal file per component folder, in the user's application
// data folder, named like the component's lock; the generator never sees it.
//
// A journal is applied only whole: one that is cut short, of another format or otherwise
// unreadable is refused with the reason, and so is one whose component has changed since (its
// committed files no longer match the journal's base).

// One working copy as the journal keeps it: its bytes exactly, or that it was missing.
struct JournalWorkingCopy
{
    bool exists = false;
    QByteArray bytes;

    bool operator==(const JournalWorkingCopy &other) const { return exists == other.exists && bytes == other.bytes; }
};

// Everything the element page holds that is not committed yet, and what it started from.
struct CrashJournal
{
    QString componentPath;         // where the work was done (for the user; not used to restore)
    QDateTime written;             // when the journal was written, UTC
    int changeCount = 0;           // commands carried out (undo and redo included) since the page opened
    QString selectedId;            // the element selected then; empty for none
    QByteArray base;               // CommittedFilesDigest of the component when the page opened
    QStringList script;            // the working script
    TextEncoding scriptEncoding = TextEncoding::Ansi;
    QStringList pendingFolderDeletions;
    QList<QPair<QString, QString>> pendingSteps;
    QList<JournalWorkingCopy> workingCopies;  // in the order of AllAttributeFiles()
    QList<PendingFileCopy> pendingFileCopies; // files of pasted elements, copied at the commit
                                              // (captured ones from the editor's content store)
    QStringList ownElementFolders;            // IDs whose element folder the work made itself
    bool ownElementFoldersKnown = true;       // false for a journal of an editor that kept no such list
};

// The folder of the journals: "journals" in the user's application data folder.
QString JournalFolder();

// The journal file of a component folder, named after the folder's canonical path as its lock is.
QString JournalPath(const QString &componentFolder, const QString &journalFolder = JournalFolder());

// A digest of the committed files the element page's work starts from: "Tirno.ini" and the five
// attribute files, each with whether it exists and its bytes. Throws StoreError when one exists and
// cannot be read.
QByteArray CommittedFilesDigest(const QString &componentPath);

// The five working copies as they are on disk, in the order of AllAttributeFiles(). Throws
// StoreError when one exists and cannot be read.
QList<JournalWorkingCopy> ReadWorkingCopyBytes(const QString &componentPath);

// Writes the working copies as the journal holds them (each atomically; one that was missing is
// deleted). Throws StoreError naming the file that failed.
void WriteWorkingCopyBytes(const QString &componentPath, const QList<JournalWorkingCopy> &copies);

// The journal as file bytes: a mark, the format's version, the content and its digest.
QByteArray EncodeJournal(const CrashJournal &journal);

// What leads from one journal to the next as a record appended to the file after the whole journal
// (or after the records before it): the script's lines that changed, the bytes of the working
// copies that changed, the rest whole, with a checksum of its own. Both journals are of one work (the same
// working copies). Throws StoreError when it is too large.
QByteArray EncodeJournalRecord(const CrashJournal &before, const CrashJournal &after);

// Reads journal bytes back, with the records after it applied in order. Throws StoreError saying
// why when they are not a whole journal of this format (cut short, changed, of another version,
// not a journal at all). A record cut short or not matching its checksum is what a crash while it
// was appended leaves: the journal reads as it was before that record.
CrashJournal DecodeJournal(const QByteArray &bytes);

// Writes a journal file atomically, creating its folder: the journal, or bytes EncodeJournal made.
// Throws StoreError on failure.
void WriteJournal(const QString &path, const CrashJournal &journal);
void WriteJournalBytes(const QString &path, const QByteArray &bytes);

// The journal at the path, or nothing when there is none. Throws StoreError saying why when the file
// is there and cannot be read or decoded.
std::optional<CrashJournal> ReadJournal(const QString &path);

// Deletes a journal file when it is there. Throws StoreError when it cannot be deleted.
void RemoveJournal(const QString &path);

// Keeps a journal that is not applied: renames it beside itself, with the reason and the time in
// the new name, so that it is neither applied nor overwritten later. Returns the new path; throws
// StoreError when it cannot be renamed.
QString SetJournalAside(const QString &path, const QString &reason);

// The content names that the waiting files of every journal in the folder refer to (set-aside
// journals included), so that the content store keeps them; a file that is no journal of this
// format refers to none.
QSet<QString> ContentNamesOfJournals(const QString &journalFolder = JournalFolder());

class ComponentLock;

// Holds a component for a command-line change: why it may not be changed now (another editor holds
// it, or a closed editor's unsaved work waits in the journal folder), or an empty text with the
// component held by lock.
QString HoldForCommand(ComponentLock &lock, const QString &componentFolder,
                       const QString &journalFolder = JournalFolder());
