// How a recording sees a component folder, and what this process knows of its newest version.
#pragma once

#include "ContentManifest.h"
#include "VersionHistory.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// A component's newest version as a recording needs it: its manifest part by part, which parts
// hold which subfolder, and the bytes of its files at the top that this process stored or read (so
// that the next commit's element script is compared and chunked without reading the store). The
// last one recorded or read is kept in memory while its version file is the one it was.
struct NewestVersion
{
    VersionInfo info;                       // empty ID when the component has no readable version
    ManifestParts parts;
    QHash<QString, QList<int>> folderParts; // the parts that hold a subfolder's entries, by upper-cased name
    QList<int> topParts;                    // the parts that hold files at the top
    QHash<QString, QByteArray> contents;    // bytes of files at the top, by object name

    bool isEmpty() const { return info.id.isEmpty(); }
};

// The newest version of a component; empty when there is none or it cannot be read (every file is
// read again then).
NewestVersion NewestVersionOf(const QString &componentFolder, const ContentStore &store);

// A version with its manifest part by part.
struct VersionParts
{
    VersionInfo info;
    ManifestParts parts;
};

// The version of that file when it is the one this process keeps in memory, else nothing.
std::optional<ComponentVersion> RememberedVersion(const QString &versionPath);
std::optional<VersionParts> RememberedParts(const QString &versionPath);

// Version id of a component part by part. Throws StoreError as ReadVersion.
VersionParts ReadVersionParts(const QString &componentFolder, const QString &id, const ContentStore &store);

// Which of the folder is looked at: every subfolder (folders empty), or the files at the top, the
// subfolders named (upper-cased) and those the newest version does not know; every other subfolder
// still there is taken as the newest version has it, its files checked by size and time first when
// checkFiles is set (one that differs gets its subfolder looked at).
struct SnapshotScope
{
    std::optional<QSet<QString>> folders;
    bool checkFiles = false;
};

// The folder as it is, part by part, every content put into the store.
struct FolderSnapshot
{
    QList<QList<ManifestEntry>> parts;
    QSet<int> changed;                       // the parts that may differ from the newest version's
    QHash<QString, QList<int>> folderParts;  // as NewestVersion's, for the folder as it is
    QList<int> topParts;
    QHash<QString, QByteArray> contents;     // bytes of files at the top read now, by object name
};

// The folder as it is (see SnapshotScope), taking the contents of the newest version for files whose
// size and time it knows (and that are not from the last seconds before now). Throws StoreError
// naming the file that cannot be read or stored.
FolderSnapshot SnapshotFolder(const QString &componentFolder, const ContentStore &store, const QDateTime &now,
                              const NewestVersion &newest, const SnapshotScope &scope);

// A snapshot of entries the caller knows to be the folder's (every content in the store).
FolderSnapshot SnapshotOfEntries(const QList<ManifestEntry> &entries, const NewestVersion &newest);

// newest's parts with its files at the top and the subfolders named (upper-cased) replaced by
// entries: the files at the top and those subfolders' entries as they are now.
FolderSnapshot ReplaceFolders(const NewestVersion &newest, const QSet<QString> &folders,
                              const QList<ManifestEntry> &entries);

// Which parts hold the entries of each subfolder (by upper-cased name) and the files at the top.
void IndexParts(const QList<QList<ManifestEntry>> &parts, QHash<QString, QList<int>> &folderParts,
                QList<int> &topParts);

// The entries of the files at the top and of the subfolders named (upper-cased), sorted by path,
// from the parts that hold them (as IndexParts tells).
QList<ManifestEntry> EntriesOfFolders(const QList<QList<ManifestEntry>> &parts,
                                      const QHash<QString, QList<int>> &folderParts, const QList<int> &topParts,
                                      const QSet<QString> &folders);

// Writes a snapshot as a new version after newest (nothing new when its files are newest's) and
// keeps it in memory as the newest. Throws StoreError when a part or the version file cannot be
// written.
RecordedVersion WriteVersion(const QString &componentFolder, const QString &cause, int changeCount,
                             const FolderSnapshot &snapshot, const NewestVersion &newest, const ContentStore &store,
                             const QDateTime &now);

// Records the folder as a new version (SnapshotFolder, WriteVersion). Throws StoreError saying that
// the version is not recorded and the earlier versions are whole.
RecordedVersion RecordFolder(const QString &componentFolder, const QString &cause, int changeCount,
                             const ContentStore &store, const QDateTime &now, const SnapshotScope &scope);

// The text of a recording that failed for that reason.
QString NotRecorded(const QString &reason);

// The subfolders (upper-cased names) whose entries differ between two manifests.
QSet<QString> FoldersThatDiffer(const ManifestParts &a, const ManifestParts &b);
