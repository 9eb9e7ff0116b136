/*
 * Records a component folder as numbered versions, rereading only the files that may have changed.
 * RecordFolder gets the newest version, SnapshotFolder walks the folder and puts new contents into
 * the store, ReplaceFolders merges what it found into the newest version's parts, and WriteVersion
 * compares, counts and writes the result. Contents go into the store first, then the manifest
 * parts, then the version file that names them, so a failure on the way leaves no version pointing
 * at something unwritten. All of this shares a one-version cache, which holds only while the
 * version file keeps its path, size and time.
 */
#include "VersionSnapshot.h"

#include "FileIo.h"
#include "FileStamp.h"
#include "FolderUtils.h"
#include "PendingFileCopies.h"
#include "StoreError.h"
#include "VersionDiff.h"
#include "VersionFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qint64 kLargestRead = 64 * 1024 * 1024;  // larger files are streamed into the store
constexpr qint64 kTrustedAgeMs = 3000;              // a file this young may still change unseen
constexpr qint64 kLargestKept = 16 * 1024 * 1024;  // bytes of one file at the top kept in memory
constexpr qint64 kKeptBytes = 64 * 1024 * 1024;    // and of all of them

using Parts = QList<QList<ManifestEntry>>;

// The editor's working copies of the attribute files are its own, not the component's.
bool isWorkingCopy(const QString &relativePath)
{
    // Only names at the top count: "A.TEMP" is left out of the history, while "Sub/a.temp" is
    // recorded like any other file.
    return !relativePath.contains(QLatin1Char('/')) && relativePath.endsWith(QLatin1String(".temp"), Qt::CaseInsensitive);
}

// A folder directly below the component is not a top file: its entry "Sub" belongs to the
// subfolder key "SUB", together with "Sub/x.txt".
bool isTopFile(const ManifestEntry &entry)
{
    return !entry.isFolder() && !entry.path.contains(QLatin1Char('/'));
}

// Compares whole paths with letter case counting; ReplaceFolders sorts the parts it changed with
// it.
bool byPath(const ManifestEntry &a, const ManifestEntry &b)
{
    return a.path < b.path;
}

// The upper-cased first path part of entries, reckoned once for a run of entries of one subfolder.
class FolderKeys
{
public:
    // The key of the subfolder an entry is in or is; empty for a file at the top.
    const QString &of(const ManifestEntry &entry)
    {
        // The result refers to a member, and the next call may change it, so a caller that needs
        // the key longer copies it. The empty key has its own member, so a top file in the middle
        // of a run does not discard the key already reckoned.
        if (isTopFile(entry))
            return m_none;
        const qsizetype slash = entry.path.indexOf(QLatin1Char('/'));
        const QStringView first = slash < 0 ? QStringView(entry.path) : QStringView(entry.path).left(slash);
        // The spelling is compared as it is: "Sub" followed by "SUB" reckons the key again but
        // gets the same "SUB". The empty check covers the first call.
        if (m_key.isEmpty() || first != QStringView(m_first)) {
            m_first = first.toString();
            m_key = m_first.toUpper();
        }
        return m_key;
    }

private:
    QString m_first, m_key;
    const QString m_none;
};

// Keeps a part number from appearing twice in a list; the search is linear, but a list is no
// longer than the number of parts.
void addPart(QList<int> &list, int part)
{
    if (!list.contains(part))
        list.append(part);
}

} // namespace

// Adds to the lists it is given without clearing them, so callers hand in empty ones.
void IndexParts(const QList<QList<ManifestEntry>> &parts, QHash<QString, QList<int>> &folderParts, QList<int> &topParts)
{
    FolderKeys keys;
    for (int p = 0; p < int(parts.size()); ++p) {
        // Remembers the last key within this part, so a run of entries of one subfolder costs one
        // lookup. It starts empty for each part, otherwise a subfolder that goes on into the next
        // part would not be listed there.
        QString last;
        for (const ManifestEntry &entry : parts.at(p)) {
            const QString &key = keys.of(entry);
            if (key.isEmpty()) {
                addPart(topParts, p);
            } else if (key != last) {
                addPart(folderParts[key], p);
                last = key;
            }
        }
    }
}

namespace {

// Milliseconds since the epoch, the form in which it is compared with the time in a manifest
// entry.
qint64 modifiedOf(const QFileInfo &info)
{
    return info.lastModified().toMSecsSinceEpoch();
}

// The newest version as the last recording of this process wrote or read it: the editor records
// after every commit, and reading a large manifest back each time would cost more than the rest.
struct Remembered
{
    // Path, size and time of the version file the rest was taken from; isRemembered compares them
    // with the file on disk.
    QString path;
    qint64 size = -1;
    QDateTime modified;
    NewestVersion newest;
    std::optional<QList<ManifestEntry>> entries;  // all of them in one list, made when asked for
};

// One slot for the whole process: reading or recording another component replaces what was kept.
Remembered &remembered()
{
    static Remembered cache;
    return cache;
}

bool isRemembered(const QString &path)
{
    const Remembered &cache = remembered();
    if (cache.path != path || cache.newest.isEmpty())
        return false;
    // The file is looked at on each call, so a version file that was replaced or removed makes the
    // cache count as unknown.
    const QFileInfo info(path);
    return cache.size == info.size() && cache.modified == info.lastModified();
}

// Call it once the version file is on disk, since its size and time are taken from there. The
// merged list is dropped because it belonged to the version before.
void remember(const QString &path, const NewestVersion &newest)
{
    const QFileInfo info(path);
    remembered() = {path, info.size(), info.lastModified(), newest, std::nullopt};
}

// Pads with empty parts so that a part number from ManifestPartOf can be used as an index, also
// when newest is empty and has no parts at all.
Parts withPartCount(Parts parts)
{
    while (parts.size() < ManifestPartCount())
        parts.append(QList<ManifestEntry>());
    return parts;
}

} // namespace

NewestVersion NewestVersionOf(const QString &componentFolder, const ContentStore &store)
{
    const QString historyFolder = ComponentHistoryFolder(componentFolder, store);
    const QStringList ids = VersionIds(historyFolder);
    if (ids.isEmpty())
        return {};
    const QString path = VersionFilePath(historyFolder, ids.last());
    // A hit also brings back the bytes of the top files that WriteVersion kept; the path below,
    // which reads from disk, leaves contents empty.
    if (isRemembered(path))
        return remembered().newest;
    try {
        const VersionFile file = ReadVersionFile(path, ids.last());
        NewestVersion newest;
        newest.info = file.info;
        newest.parts = ReadManifestParts(store, file.parts);
        IndexParts(newest.parts.entries, newest.folderParts, newest.topParts);
        remember(path, newest);
        return newest;
    } catch (const StoreError &) {
        // An unreadable version is treated as none: with no known entries, SnapshotFolder reads
        // each file again. The failure is not remembered, so the next call tries once more.
        return {};
    }
}

std::optional<VersionParts> RememberedParts(const QString &versionPath)
{
    if (!isRemembered(versionPath))
        return std::nullopt;
    return VersionParts{remembered().newest.info, remembered().newest.parts};
}

std::optional<ComponentVersion> RememberedVersion(const QString &versionPath)
{
    if (!isRemembered(versionPath))
        return std::nullopt;
    Remembered &cache = remembered();
    // The merge is done on the first request and kept until remember() replaces the slot.
    if (!cache.entries)
        cache.entries = MergeManifestParts(cache.newest.parts.entries);
    return ComponentVersion{cache.newest.info, cache.newest.parts.names, *cache.entries};
}

// Works in four steps: list the top, choose the subfolders to walk, collect what the newest
// version knows of them, then look at the files. With an empty newest no subfolder is known, so
// all of them are walked whatever the scope says.
FolderSnapshot SnapshotFolder(const QString &componentFolder, const ContentStore &store, const QDateTime &now,
                              const NewestVersion &newest, const SnapshotScope &scope)
{
    const QString root = QDir::cleanPath(componentFolder);
    const qsizetype rootLength = root.size() + 1;
    // With now at 10 000 ms the limit is 7 000: a file modified at 6 999 may be taken as known,
    // one modified at 7 000 is read again.
    const qint64 trustedBefore = now.toMSecsSinceEpoch() - kTrustedAgeMs;
    const bool whole = !scope.folders.has_value();

    // The top as it is: its files, and its subfolders by upper-cased name (two may share one where
    // letter case counts).
    QList<QFileInfo> topFiles;
    QList<QPair<QString, QFileInfo>> folders;
    QSet<QString> present;
    QDirIterator top(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (top.hasNext()) {
        top.next();
        const QFileInfo info = top.fileInfo();
        const QString name = info.fileName();
        // Links are not followed. A linked folder does not get into present either, so a known
        // subfolder replaced by a link is treated as gone.
        if (info.isSymLink() || info.isJunction() || !IsSafeRelativePath(name))
            continue;
        if (info.isDir()) {
            folders.append({name.toUpper(), info});
            present.insert(folders.last().first);
        } else if (!isWorkingCopy(name)) {
            topFiles.append(info);
        }
    }

    // The subfolders looked at: all, or those named and those the newest version does not know;
    // with checkFiles also those with a known file that is not as it was.
    QSet<QString> walked;
    // A subfolder the newest version does not know has no entries to carry over, so without a walk
    // it would be absent from the new version.
    for (const auto &folder : std::as_const(folders))
        if (whole || scope.folders->contains(folder.first) || !newest.folderParts.contains(folder.first))
            walked.insert(folder.first);
    if (!whole && scope.checkFiles) {
        FolderKeys keys;
        for (const QList<ManifestEntry> &part : newest.parts.entries) {
            for (const ManifestEntry &entry : part) {
                const QString &key = keys.of(entry);
                // One differing file is enough to walk its subfolder, so the remaining files of
                // that subfolder are not checked. Folder entries have no stamp to compare, and
                // subfolders that are gone are dealt with below.
                if (key.isEmpty() || entry.isFolder() || walked.contains(key) || !present.contains(key))
                    continue;
                const FileStamp stamp = StampOf(root + QLatin1Char('/') + entry.path);
                // A file that is gone, or was modified within the last three seconds, also sends
                // its subfolder to the walk.
                if (!stamp.isFile || stamp.size != entry.size || stamp.modified != entry.modified
                    || stamp.modified >= trustedBefore)
                    walked.insert(key);
            }
        }
    }

    // What the newest version knows of the files looked at, and the subfolders that change.
    QSet<QString> leaving = walked;
    // Subfolders that have disappeared leave too; otherwise ReplaceFolders would carry their old
    // entries into the new version.
    for (auto it = newest.folderParts.cbegin(); it != newest.folderParts.cend(); ++it)
        if (!present.contains(it.key()))
            leaving.insert(it.key());
    // Only parts with top files or with a leaving subfolder are searched, which spares going
    // through the whole of a large manifest.
    QSet<int> holding(newest.topParts.cbegin(), newest.topParts.cend());
    for (const QString &key : std::as_const(leaving))
        for (const int p : newest.folderParts.value(key))
            holding.insert(p);
    QHash<QString, ManifestEntry> known;
    FolderKeys keys;
    for (const int p : std::as_const(holding)) {
        if (p >= newest.parts.entries.size())
            continue;
        for (const ManifestEntry &entry : newest.parts.entries.at(p)) {
            const QString &key = keys.of(entry);
            // Keyed by the exact path, unlike the subfolder keys: a file renamed only in letter
            // case is not found here and is read again.
            if (key.isEmpty() || walked.contains(key))
                known.insert(entry.path, entry);
        }
    }

    QHash<QString, QByteArray> contents;
    QList<ManifestEntry> looked;
    // Turns one file or folder into an entry. For "/data/c" rootLength is 8, so "/data/c/a.txt"
    // becomes "a.txt".
    auto add = [&](const QFileInfo &info) {
        if (info.isSymLink() || info.isJunction())
            return;
        const QString path = info.filePath().mid(rootLength);
        if (!IsSafeRelativePath(path) || isWorkingCopy(path))
            return;
        ManifestEntry entry;
        entry.path = path;
        // A folder gets an entry of its own with just its path, so empty folders are part of a
        // version as well.
        if (info.isDir()) {
            looked << entry;
            return;
        }
        // Taken before the content is read: if the file is written to meanwhile, its later time no
        // longer matches the entry, and the next snapshot reads it again.
        const qint64 modified = modifiedOf(info);
        const auto found = known.constFind(path);
        // Same size, same time and old enough: the known entry is used as it is, and the file is
        // not opened.
        if (found != known.cend() && !found->isFolder() && found->size == info.size() && found->modified == modified
            && modified < trustedBefore) {
            looked << *found;
            return;
        }
        if (info.size() > kLargestRead) {
            const ContentObject object = store.putFile(info.filePath());
            entry.name = object.name;
            // The size is that of the content actually stored, which may differ from the listed
            // one if the file grew in between.
            entry.size = object.size;
            entry.modified = modified;
        } else {
            const QByteArray bytes = ReadWholeFile(info.filePath());
            std::optional<KnownContent> previous;
            // The old bytes are at hand only for top files kept in memory; for other files the
            // content is put without a previous one.
            if (found != known.cend() && newest.contents.contains(found->name))
                previous = KnownContent{*found, newest.contents.value(found->name)};
            entry = PutManifestContent(store, path, bytes, modified, previous ? &*previous : nullptr);
            // Kept by object name for WriteVersion's comparison. A top file of 20 MB is stored
            // like the others, but its bytes are not kept.
            if (!path.contains(QLatin1Char('/')) && bytes.size() <= kLargestKept)
                contents.insert(entry.name, bytes);
        }
        looked << entry;
    };
    for (const QFileInfo &info : std::as_const(topFiles))
        add(info);
    // Two folders whose names differ only in letter case share a key, so both are walked.
    for (const auto &folder : std::as_const(folders)) {
        if (!walked.contains(folder.first))
            continue;
        // The iterator yields only what is inside the folder, so the folder itself is added first.
        add(folder.second);
        QDirIterator it(folder.second.filePath(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            add(it.fileInfo());
        }
    }

    // The parts: those of the newest version without what changes, and what was looked at.
    FolderSnapshot replaced = ReplaceFolders(whole ? NewestVersion() : newest, leaving, looked);
    replaced.contents = contents;
    // A whole snapshot is built on an empty version, so ReplaceFolders marks only the parts that
    // received entries. Marking all of them also gets parts that have become empty compared, and
    // their old files taken off the figures.
    if (whole) {
        for (int p = 0; p < ManifestPartCount(); ++p)
            replaced.changed.insert(p);
    }
    for (const int p : newest.topParts)
        replaced.changed.insert(p);
    return replaced;
}

QList<ManifestEntry> EntriesOfFolders(const QList<QList<ManifestEntry>> &parts,
                                      const QHash<QString, QList<int>> &folderParts, const QList<int> &topParts,
                                      const QSet<QString> &folders)
{
    QList<int> holding = topParts;
    // A subfolder that no part holds yields an empty list here and adds nothing to the result.
    for (const QString &key : folders)
        for (const int p : folderParts.value(key))
            addPart(holding, p);
    Parts taken;
    for (const int p : std::as_const(holding)) {
        if (p >= parts.size())
            continue;
        FolderKeys keys;
        QList<ManifestEntry> part;
        for (const ManifestEntry &entry : parts.at(p)) {
            const QString &key = keys.of(entry);
            // A part can mix several subfolders, so its entries are filtered before the merge.
            if (key.isEmpty() || folders.contains(key))
                part.append(entry);
        }
        taken.append(part);
    }
    return MergeManifestParts(taken);
}

// The old top files go whatever folders says, so entries must hold all the current ones. Say a
// part holds "a.txt" and "sub/x", folders is {"SUB"} and entries is just "a.txt": both are
// removed, "a.txt" is put back into its part, and "SUB" vanishes from folderParts. Entries of a
// subfolder not named in folders would be added beside its old ones.
FolderSnapshot ReplaceFolders(const NewestVersion &newest, const QSet<QString> &folders,
                              const QList<ManifestEntry> &entries)
{
    FolderSnapshot result;
    result.parts = withPartCount(newest.parts.entries);
    result.folderParts = newest.folderParts;
    // The parts that held the files at the top and the subfolders named lose them.
    QSet<int> changed(newest.topParts.cbegin(), newest.topParts.cend());
    for (const QString &key : folders) {
        for (const int p : newest.folderParts.value(key))
            changed.insert(p);
        result.folderParts.remove(key);
    }
    for (const int p : std::as_const(changed)) {
        FolderKeys keys;
        result.parts[p].removeIf([&](const ManifestEntry &entry) {
            const QString &key = keys.of(entry);
            return key.isEmpty() || folders.contains(key);
        });
    }
    FolderKeys keys;
    for (const ManifestEntry &entry : entries) {
        // The part follows from the entry itself, so a new file may land in a part that held
        // nothing of its subfolder before; that part then counts as changed too.
        const int p = ManifestPartOf(entry);
        result.parts[p].append(entry);
        changed.insert(p);
        const QString &key = keys.of(entry);
        addPart(key.isEmpty() ? result.topParts : result.folderParts[key], p);
    }
    // Appending broke the path order, so the changed parts are sorted again; the others are left
    // as they were.
    for (const int p : std::as_const(changed))
        std::sort(result.parts[p].begin(), result.parts[p].end(), byPath);
    result.changed = changed;
    return result;
}

FolderSnapshot SnapshotOfEntries(const QList<ManifestEntry> &entries, const NewestVersion &newest)
{
    FolderSnapshot result;
    result.parts = SplitManifest(entries);
    IndexParts(result.parts, result.folderParts, result.topParts);
    // A part the newest version does not have counts as changed. Parts that hold top files, before
    // or now, are added below even when they are equal.
    for (int p = 0; p < int(result.parts.size()); ++p)
        if (p >= newest.parts.entries.size() || result.parts.at(p) != newest.parts.entries.at(p))
            result.changed.insert(p);
    for (const int p : newest.topParts + result.topParts)
        result.changed.insert(p);
    return result;
}

RecordedVersion WriteVersion(const QString &componentFolder, const QString &cause, int changeCount,
                             const FolderSnapshot &snapshot, const NewestVersion &newest, const ContentStore &store,
                             const QDateTime &now)
{
    // Only the parts that may differ are compared; the others are the newest version's own.
    QList<int> changed(snapshot.changed.cbegin(), snapshot.changed.cend());
    // A set has no fixed order; sorting makes before and after follow the part numbers.
    std::sort(changed.begin(), changed.end());
    Parts before, after;
    for (const int p : std::as_const(changed)) {
        if (p < newest.parts.entries.size())
            before << newest.parts.entries.at(p);
        after << snapshot.parts.at(p);
    }
    const QList<ManifestEntry> was = MergeManifestParts(before), is = MergeManifestParts(after);
    const bool same = std::equal(was.begin(), was.end(), is.begin(), is.end(), [](const ManifestEntry &x, const ManifestEntry &y) {
        return x.path == y.path && x.name == y.name;
    });
    // Only paths and content names decide: a file saved again with the same bytes makes no new
    // version. The cache then keeps its old time, so the next snapshot reads that file again.
    // Without a newest version one is written even for an empty folder.
    if (!newest.isEmpty() && same)
        return {newest.info, false};

    // The comparison needs both sides: the old bytes come from the newest version, the new ones
    // from the snapshot.
    QHash<QString, QByteArray> contents = newest.contents;
    contents.insert(snapshot.contents);
    const QString historyFolder = ComponentHistoryFolder(componentFolder, store);
    const QStringList ids = VersionIds(historyFolder);
    VersionInfo info;
    // Counted from the files in the history, not from newest, which is empty when the last version
    // cannot be read. With 7 as the last ID the new one is 8, and the unreadable 7 is not
    // overwritten.
    info.id = QString::number(ids.isEmpty() ? 1 : ids.last().toLongLong() + 1);
    info.time = now.toUTC();
    info.cause = cause;
    info.changeCount = changeCount;
    info.summary = DiffManifests(was, is, store, contents).summary();
    info.componentFolder = QDir::cleanPath(componentFolder);
    // The files of the parts that did not change are counted in the newest version's figures.
    info.fileCount = newest.info.fileCount;
    info.totalSize = newest.info.totalSize;
    // With 10 files in the newest version, 4 of them in the compared parts before and 5 now, the
    // count is 10 - 4 + 5 = 11. This is right only if snapshot.changed names each part that
    // differs.
    for (const ManifestEntry &entry : was) {
        if (!entry.isFolder()) {
            --info.fileCount;
            info.totalSize -= entry.size;
        }
    }
    for (const ManifestEntry &entry : is) {
        if (!entry.isFolder()) {
            ++info.fileCount;
            info.totalSize += entry.size;
        }
    }

    ReferenceFile file;
    file.payload = EncodeVersionInfo(info);
    const ManifestParts parts = PutManifestParts(store, snapshot.parts, newest.parts);
    file.parts = parts.names;
    CreateFolderPath(historyFolder);
    const QString path = VersionFilePath(historyFolder, info.id);
    // From this write on the version exists; the contents and parts it names are already in the
    // store.
    WriteFileAtomic(path, EncodeReferenceFile(file));

    NewestVersion next;
    next.info = info;
    next.parts = parts;
    next.folderParts = snapshot.folderParts;
    next.topParts = snapshot.topParts;
    qint64 kept = 0;
    for (const int p : std::as_const(next.topParts)) {
        for (const ManifestEntry &entry : parts.entries.at(p)) {
            const auto bytes = contents.constFind(entry.name);
            // A file that would exceed the limit is passed over, but a smaller one after it may
            // still fit: of 16, 16, 16, 10, 10 and 4 MB the second 10 is dropped (68) and the 4 is
            // kept (62). Bytes of files no longer at the top are not carried on.
            if (isTopFile(entry) && bytes != contents.cend() && kept + bytes->size() <= kKeptBytes) {
                next.contents.insert(entry.name, *bytes);
                kept += bytes->size();
            }
        }
    }
    // Comes after the write, because it takes the size and time of the finished file.
    remember(path, next);
    return {info, true};
}

RecordedVersion RecordFolder(const QString &componentFolder, const QString &cause, int changeCount,
                             const ContentStore &store, const QDateTime &now, const SnapshotScope &scope)
{
    try {
        const NewestVersion newest = NewestVersionOf(componentFolder, store);
        // The snapshot and the write must get the same newest, since the part numbers marked as
        // changed refer to it.
        return WriteVersion(componentFolder, cause, changeCount, SnapshotFolder(componentFolder, store, now, newest, scope),
                            newest, store, now);
    } catch (const StoreError &error) {
        // Wraps the reason in the text for the user. Contents stored before the failure are not
        // removed here.
        throw StoreError(NotRecorded(error.text()));
    }
}

QString NotRecorded(const QString &reason)
{
    // The text can say that the earlier versions are whole because WriteVersion puts a new version
    // under an ID of its own.
    return QStringLiteral("Версия компонента не записана в историю: %1\r\n\r\nПрежние версии целы.").arg(reason);
}

// Files at the top are left out of the result. The lists hold pointers into a and b, which
// therefore must not change while this runs.
QSet<QString> FoldersThatDiffer(const ManifestParts &a, const ManifestParts &b)
{
    // Parts of the same name hold the same entries; the others are compared a subfolder at a time.
    QHash<QString, QList<const ManifestEntry *>> inA, inB;
    auto collect = [](const ManifestParts &parts, int p, QHash<QString, QList<const ManifestEntry *>> &into) {
        if (p >= parts.entries.size())
            return;
        FolderKeys keys;
        for (const ManifestEntry &entry : parts.entries.at(p)) {
            const QString &key = keys.of(entry);
            if (!key.isEmpty())
                into[key].append(&entry);
        }
    };
    // The larger count is used so that parts only one manifest has are looked at as well.
    const int count = int(std::max(a.entries.size(), b.entries.size()));
    for (int p = 0; p < count; ++p) {
        // If a subfolder lies in parts 2 and 5 and part 2 has the same name in both manifests,
        // only its entries in part 5 are compared.
        if (p < a.names.size() && p < b.names.size() && a.names.at(p) == b.names.at(p))
            continue;
        collect(a, p, inA);
        collect(b, p, inB);
    }
    auto same = [](const QList<const ManifestEntry *> &x, const QList<const ManifestEntry *> &y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const ManifestEntry *e, const ManifestEntry *f) {
            return e->path == f->path && e->name == f->name;
        });
    };
    QSet<QString> differ;
    // A subfolder missing from b gives an empty list there and so differs; the second loop adds
    // those found only in b.
    for (auto it = inA.cbegin(); it != inA.cend(); ++it)
        if (!same(it.value(), inB.value(it.key())))
            differ.insert(it.key());
    for (auto it = inB.cbegin(); it != inB.cend(); ++it)
        if (!inA.contains(it.key()))
            differ.insert(it.key());
    return differ;
}
