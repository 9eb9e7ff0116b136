// The versions of a component: recorded after every change of its folder, listed, pruned, carried over.
#pragma once

#include "ContentManifest.h"
#include "ContentStore.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Every change of a component folder (a commit, the settings, a texts import, a conversion, a
// restore) is followed by a version: the list of every file and folder of the component with its
// content, what made it, when, and how many changes the author made. Versions live in the editor's
// content store, never in the component store:
//
//   <root>/history/<component key>/<number>.version    one version: its facts and its manifest's parts
//
// The component key is ComponentFolderKey of the component folder (as its lock and journal); a
// component renamed or saved as new takes its history along (CarryHistory). Versions are numbered
// 1, 2, 3, ... per component, the newest the highest; the number is the version's ID. Only new
// contents are stored: a file whose size and modification time are those the newest version
// recorded (and not from the last seconds before it) is taken as its content there without being
// read. The editor's working copies (".temp" beside the attribute files) are not the component's
// and are never recorded.

// What made a version, in the words the history shows.
inline const QString kVersionOfCommit = QStringLiteral("Сохранение элементов");
inline const QString kVersionOfSettings = QStringLiteral("Сохранение настроек");
inline const QString kVersionOfTextsImport = QStringLiteral("Импорт текстов");
inline const QString kVersionOfConversion = QStringLiteral("Перевод в Windows-1251");
inline const QString kVersionBeforeRestore = QStringLiteral("Перед восстановлением");
inline const QString kVersionBeforeTextsImport = QStringLiteral("Перед импортом текстов");
QString VersionOfRestore(const QString &id);  // "Восстановление версии <id>"

// How a version differs from the one before it, counted (the one-line summary's figures).
struct VersionSummary
{
    int added = 0;          // elements
    int removed = 0;
    int changed = 0;        // elements changed or moved
    int texts = 0;          // captions and hints changed
    int filesAdded = 0;
    int filesRemoved = 0;
    int filesChanged = 0;

    bool isEmpty() const
    {
        return added == 0 && removed == 0 && changed == 0 && texts == 0 && filesAdded == 0 && filesRemoved == 0
            && filesChanged == 0;
    }
    bool operator==(const VersionSummary &other) const
    {
        return added == other.added && removed == other.removed && changed == other.changed && texts == other.texts
            && filesAdded == other.filesAdded && filesRemoved == other.filesRemoved && filesChanged == other.filesChanged;
    }
};

// The summary as one line: "добавлено 2, удалено 1, изменено 5, тексты 12, файлы +3 −1" (only the
// figures that are not zero; files changed in place add " ~N"), "без изменений" when nothing.
QString SummaryText(const VersionSummary &summary);

// A size as the history shows it: "512 Б", "12 КБ", "3.4 МБ".
QString HistorySizeText(qint64 bytes);

// One version's facts, as the list shows them.
struct VersionInfo
{
    QString id;               // its number
    QDateTime time;           // when it was recorded, UTC
    QString cause;            // what made it
    int changeCount = 0;      // the author's changes it holds, as its maker counted them
    VersionSummary summary;   // against the version before it (all added for the first)
    int fileCount = 0;
    qint64 totalSize = 0;     // bytes of its files
    QString componentFolder;  // where the component was when it was recorded
};

// A version with its files.
struct ComponentVersion
{
    VersionInfo info;
    QStringList parts;              // its manifest's parts in the content store
    QList<ManifestEntry> entries;   // its files and folders, sorted by path
};

// The history folder of one component folder (which need not exist).
QString ComponentHistoryFolder(const QString &componentFolder, const ContentStore &store = ContentStore());

// True when an ID is one a version can have: a decimal number from 1, without sign or zeros in front.
bool IsVersionId(const QString &id);

// The versions of a component, newest first. An unreadable version file is left out and named in
// *unreadable when given. Reads only the versions' own small files, never their manifests.
QList<VersionInfo> ListVersions(const QString &componentFolder, const ContentStore &store = ContentStore(),
                                QStringList *unreadable = nullptr);

// A version with its manifest. Throws StoreError saying why when the ID is not one, the version is
// missing, or it or its manifest cannot be read.
ComponentVersion ReadVersion(const QString &componentFolder, const QString &id, const ContentStore &store = ContentStore());

// The component folder's files and folders as they are now, every content put into the store
// (those the newest version has already are taken from it unread when their size and time match).
// Throws StoreError naming the file that cannot be read or stored.
QList<ManifestEntry> SnapshotComponent(const QString &componentFolder, const ContentStore &store = ContentStore(),
                                       const QDateTime &now = QDateTime::currentDateTimeUtc());

// What a recording did.
struct RecordedVersion
{
    VersionInfo version;  // the new version, or the newest when nothing changed since it
    bool isNew = false;   // false when the folder was as the newest version holds it
};

// Records the component folder as a new version (nothing new when it is exactly as the newest).
// Throws StoreError when a file cannot be read or the version cannot be written; the text says
// that the earlier versions are whole, and nothing half written is left among them.
//
// touchedFolders serves the editor's own commit, which knows what it wrote: then only the files at
// the component's top and the subfolders named (the element folders the commit made, filled or
// changed; "ID_12", say) are looked at, and every other subfolder still there is taken as the
// newest version has it, so a large component is not walked through after every commit. A
// change made by hand in another subfolder since is then met by the next whole recording (the
// settings page's) or restore (which checks every known file by its size and time). Without it the
// whole folder is looked at.
RecordedVersion RecordVersion(const QString &componentFolder, const QString &cause, int changeCount,
                              const ContentStore &store = ContentStore(),
                              const QDateTime &now = QDateTime::currentDateTimeUtc(),
                              const std::optional<QStringList> &touchedFolders = std::nullopt);

// Records a version whose files the caller knows to be the folder's (every content already in the
// store), as after making the folder exactly those files. Throws as RecordVersion.
RecordedVersion RecordVersionOfEntries(const QString &componentFolder, const QString &cause, int changeCount,
                                       const QList<ManifestEntry> &entries, const ContentStore &store = ContentStore(),
                                       const QDateTime &now = QDateTime::currentDateTimeUtc());

// The bytes of the component's distinct contents over all its versions, counted once each (and of
// the version files and manifest parts). What was counted is kept, for the history asked last in
// memory and beside its versions in "history.size" (written after a count from the start and every
// twenty versions on; a failure to write it is no loss): asked again, only the versions recorded
// since are read, and all of them again once one is gone or rewritten. Throws StoreError when a
// version's manifest cannot be read.
qint64 HistorySize(const QString &componentFolder, const ContentStore &store = ContentStore());

// "Очистить историю": removes every version of the component (their contents go with the next
// sweep when nothing else refers to them). Throws StoreError naming a version file that cannot be
// removed; the versions removed before it stay removed.
void ClearHistory(const QString &componentFolder, const ContentStore &store = ContentStore());

// A component renamed or saved as new takes the history along: the versions of fromFolder are
// copied to toFolder's history (moved when move is true, for a rename), before toFolder's own.
// Nothing happens when fromFolder has none. Throws StoreError; a copy that fails removes what it
// copied, and a move then leaves the history where it was.
void CarryHistory(const QString &fromFolder, const QString &toFolder, bool move,
                  const ContentStore &store = ContentStore());

// ---- Pruning ----

// Which versions the rule keeps, given every version of a component newest first: the newest, the
// 100 newest, every one of the last 30 days, and of older ones the newest of each week (weeks
// counted back from now, seven days each); ids in keptAnyway too. Returns the IDs to remove.
QStringList VersionsToPrune(const QList<VersionInfo> &versions, const QDateTime &now,
                            const QSet<QString> &keptAnyway = {});

// Prunes a component's history by that rule. A version is kept anyway while one of its contents is
// named by a capture of the content store or by a crash journal in journalFolder (an element
// brought back from it waits for its commit). Returns the IDs removed. Throws StoreError naming a
// version file that cannot be removed.
QStringList PruneHistory(const QString &componentFolder, const QString &journalFolder,
                         const ContentStore &store = ContentStore(),
                         const QDateTime &now = QDateTime::currentDateTimeUtc());
