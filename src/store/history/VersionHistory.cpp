#include "VersionHistory.h"

#include "ComponentLock.h"
#include "CrashJournal.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "StoreError.h"
#include "VersionDiff.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

namespace {

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
constexpr int kVersionIdDigits = 8;
constexpr qint64 kLargestRead = 64 * 1024 * 1024;  // larger files are streamed into the store
constexpr qint64 kTrustedAgeMs = 3000;              // a file this young may still change unseen
constexpr int kKeptNewest = 100;
constexpr int kKeptDays = 30;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString versionFileName(const QString &id)
{
    return id.rightJustified(kVersionIdDigits, QLatin1Char('0')) + QStringLiteral(".version");
}

QString versionPath(const QString &historyFolder, const QString &id)
{
    return historyFolder + QLatin1Char('/') + versionFileName(id);
}

// The ID of a version file's name, or empty when the name is not one.
QString idOfFileName(const QString &fileName)
{
    if (!fileName.endsWith(QLatin1String(".version")))
        return QString();
    QString digits = fileName.chopped(8);
    if (digits.size() != kVersionIdDigits)
        return QString();
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return IsVersionId(digits) ? digits : QString();
}

QByteArray encodeInfo(const VersionInfo &info)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    const VersionSummary &s = info.summary;
    out << info.time << info.cause << qint32(info.changeCount) << qint32(s.added) << qint32(s.removed)
        << qint32(s.changed) << qint32(s.texts) << qint32(s.filesAdded) << qint32(s.filesRemoved)
        << qint32(s.filesChanged) << qint32(info.fileCount) << info.totalSize << info.componentFolder;
    return bytes;
}

VersionInfo decodeInfo(const QByteArray &bytes, const QString &id)
{
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    VersionInfo info;
    info.id = id;
    qint32 changes = 0, added = 0, removed = 0, changed = 0, texts = 0, filesAdded = 0, filesRemoved = 0,
           filesChanged = 0, files = 0;
    in >> info.time >> info.cause >> changes >> added >> removed >> changed >> texts >> filesAdded >> filesRemoved
        >> filesChanged >> files >> info.totalSize >> info.componentFolder;
    if (in.status() != QDataStream::Ok)
        throw StoreError(QStringLiteral("сведения о версии не читаются"));
    info.time = info.time.toUTC();
    info.changeCount = changes;
    info.summary = {added, removed, changed, texts, filesAdded, filesRemoved, filesChanged};
    info.fileCount = files;
    return info;
}

struct VersionFile
{
    VersionInfo info;
    QStringList parts;
};

VersionFile readVersionFile(const QString &path, const QString &id)
{
    const ReferenceFile file = DecodeReferenceFile(ReadWholeFile(path));
    return {decodeInfo(file.payload, id), file.parts};
}

// The IDs of the versions in a history folder, oldest first.
QStringList versionIds(const QString &historyFolder)
{
    QList<qint64> numbers;
    const QStringList names = QDir(historyFolder).entryList({QStringLiteral("*.version")}, QDir::Files);
    for (const QString &name : names) {
        const QString id = idOfFileName(name);
        if (!id.isEmpty())
            numbers << id.toLongLong();
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList ids;
    for (const qint64 number : std::as_const(numbers))
        ids << QString::number(number);
    return ids;
}

// The editor's working copies of the attribute files are its own, not the component's.
bool isWorkingCopy(const QString &relativePath)
{
    return !relativePath.contains(QLatin1Char('/')) && relativePath.endsWith(QLatin1String(".temp"), Qt::CaseInsensitive);
}

// The newest version as the last recording of this process wrote or read it: the editor records
// after every commit, and reading a large manifest back each time would cost more than the rest.
struct NewestCache
{
    QString path;
    qint64 size = -1;
    QDateTime modified;
    ComponentVersion version;
};

NewestCache &newestCache()
{
    static NewestCache cache;
    return cache;
}

void remember(const QString &path, const ComponentVersion &version)
{
    const QFileInfo info(path);
    newestCache() = {path, info.size(), info.lastModified(), version};
}

// The version kept in memory when it is the one at path and its file has not changed since.
const ComponentVersion *remembered(const QString &path)
{
    const NewestCache &cache = newestCache();
    if (cache.path != path)
        return nullptr;
    const QFileInfo info(path);
    return cache.size == info.size() && cache.modified == info.lastModified() ? &cache.version : nullptr;
}

} // namespace

QString VersionOfRestore(const QString &id)
{
    return QStringLiteral("Восстановление версии %1").arg(id);
}

QString SummaryText(const VersionSummary &summary)
{
    QStringList parts;
    if (summary.added)
        parts << QStringLiteral("добавлено %1").arg(summary.added);
    if (summary.removed)
        parts << QStringLiteral("удалено %1").arg(summary.removed);
    if (summary.changed)
        parts << QStringLiteral("изменено %1").arg(summary.changed);
    if (summary.texts)
        parts << QStringLiteral("тексты %1").arg(summary.texts);
    if (summary.filesAdded || summary.filesRemoved || summary.filesChanged) {
        QString files = QStringLiteral("файлы +%1 \u2212%2").arg(summary.filesAdded).arg(summary.filesRemoved);
        if (summary.filesChanged)
            files += QStringLiteral(" ~%1").arg(summary.filesChanged);
        parts << files;
    }
    return parts.isEmpty() ? QStringLiteral("без изменений") : parts.join(QStringLiteral(", "));
}

QString ComponentHistoryFolder(const QString &componentFolder, const ContentStore &store)
{
    return HistoryFolder(store) + QLatin1Char('/') + ComponentFolderKey(componentFolder);
}

bool IsVersionId(const QString &id)
{
    if (id.isEmpty() || id.size() > kVersionIdDigits || id.startsWith(QLatin1Char('0')))
        return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QList<VersionInfo> ListVersions(const QString &componentFolder, const ContentStore &store, QStringList *unreadable)
{
    const QString folder = ComponentHistoryFolder(componentFolder, store);
    const QStringList ids = versionIds(folder);
    QList<VersionInfo> versions;
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
        try {
            versions << readVersionFile(versionPath(folder, *it), *it).info;
        } catch (const StoreError &error) {
            if (unreadable)
                *unreadable << QStringLiteral("Версия %1 не читается: %2").arg(*it, error.text());
        }
    }
    return versions;
}

ComponentVersion ReadVersion(const QString &componentFolder, const QString &id, const ContentStore &store)
{
    // The ID comes from the command line or a list: it names a file only when it is a number.
    if (!IsVersionId(id))
        throw StoreError(QStringLiteral("\"%1\" не номер версии").arg(id));
    const QString path = versionPath(ComponentHistoryFolder(componentFolder, store), id);
    if (!QFileInfo(path).isFile())
        throw StoreError(QStringLiteral("Версии %1 этого компонента нет в истории.").arg(id));
    if (const ComponentVersion *known = remembered(path))
        return *known;
    ComponentVersion version;
    try {
        const VersionFile file = readVersionFile(path, id);
        version.info = file.info;
        version.parts = file.parts;
        version.entries = ReadManifest(store, file.parts);
    } catch (const StoreError &error) {
        throw StoreError(QStringLiteral("Версия %1 (\"%2\") не читается: %3").arg(id, native(path), error.text()));
    }
    return version;
}

namespace {

// The newest version of a component with its manifest; empty when there is none or it cannot be
// read (every file is read again then).
ComponentVersion newestVersion(const QString &componentFolder, const ContentStore &store)
{
    const QString historyFolder = ComponentHistoryFolder(componentFolder, store);
    const QStringList ids = versionIds(historyFolder);
    if (ids.isEmpty())
        return {};
    const QString path = versionPath(historyFolder, ids.last());
    if (const ComponentVersion *known = remembered(path))
        return *known;
    try {
        const ComponentVersion version = ReadVersion(componentFolder, ids.last(), store);
        remember(path, version);
        return version;
    } catch (const StoreError &) {
        return {};
    }
}

// The folder as it is, taking the contents of `newest` for files whose size and time it knows.
// With touchedFolders, only the files at the top and the subfolders named are looked at; every
// other subfolder that is still there is taken as `newest` has it.
QList<ManifestEntry> snapshot(const QString &componentFolder, const ContentStore &store, const QDateTime &now,
                              const ComponentVersion &newest, const std::optional<QStringList> &touchedFolders = {})
{
    QHash<QString, QList<ManifestEntry>> knownBelow;  // by upper-cased top folder or file
    for (const ManifestEntry &entry : newest.entries) {
        const qsizetype slash = entry.path.indexOf(QLatin1Char('/'));
        knownBelow[(slash < 0 ? entry.path : entry.path.left(slash)).toUpper()].append(entry);
    }
    QSet<QString> touched;
    if (touchedFolders)
        for (const QString &folder : *touchedFolders)
            touched.insert(folder.toUpper());
    // What is known of the files that are looked at.
    QHash<QString, ManifestEntry> known;
    for (auto it = knownBelow.cbegin(); it != knownBelow.cend(); ++it)
        if (!touchedFolders || touched.contains(it.key()) || it.value().size() == 1)
            for (const ManifestEntry &entry : it.value())
                known.insert(entry.path, entry);
    const qint64 trustedBefore = now.toMSecsSinceEpoch() - kTrustedAgeMs;
    const qsizetype rootLength = QDir::cleanPath(componentFolder).size() + 1;

    QList<ManifestEntry> entries;
    auto add = [&](const QFileInfo &info) {
        if (info.isSymLink() || info.isJunction())
            return;
        const QString path = info.filePath().mid(rootLength);
        if (!IsSafeRelativePath(path) || isWorkingCopy(path))
            return;
        ManifestEntry entry;
        entry.path = path;
        if (info.isDir()) {
            entries << entry;
            return;
        }
        const qint64 modified = info.lastModified().toMSecsSinceEpoch();
        const auto found = known.constFind(path);
        if (found != known.cend() && !found->isFolder() && found->size == info.size() && found->modified == modified
            && modified < trustedBefore) {
            entries << *found;
            return;
        }
        if (info.size() > kLargestRead) {
            const ContentObject object = store.putFile(info.filePath());
            entry.name = object.name;
            entry.size = object.size;
            entry.modified = modified;
        } else {
            entry = PutManifestContent(store, path, ReadWholeFile(info.filePath()), modified);
        }
        entries << entry;
    };

    const QFileInfoList top = QDir(QDir::cleanPath(componentFolder))
                                  .entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : top) {
        const QString name = info.fileName().toUpper();
        if (info.isDir() && !info.isSymLink() && !info.isJunction() && touchedFolders && !touched.contains(name)
            && knownBelow.contains(name)) {
            entries += knownBelow.value(name);
            continue;
        }
        add(info);
        if (!info.isDir() || info.isSymLink() || info.isJunction())
            continue;
        QDirIterator it(info.filePath(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            add(it.fileInfo());
        }
    }
    std::sort(entries.begin(), entries.end(), [](const ManifestEntry &a, const ManifestEntry &b) { return a.path < b.path; });
    return entries;
}

} // namespace

QList<ManifestEntry> SnapshotComponent(const QString &componentFolder, const ContentStore &store, const QDateTime &now)
{
    return snapshot(componentFolder, store, now, newestVersion(componentFolder, store));
}

namespace {

// Writes entries as a new version after `newest` (nothing new when they are its files).
RecordedVersion writeVersion(const QString &componentFolder, const QString &cause, int changeCount,
                             const QList<ManifestEntry> &entries, const ComponentVersion &newest,
                             const ContentStore &store, const QDateTime &now)
{
    const QString historyFolder = ComponentHistoryFolder(componentFolder, store);
    const QStringList ids = versionIds(historyFolder);
    const QList<ManifestEntry> &previous = newest.entries;
    const bool same = std::equal(previous.begin(), previous.end(), entries.begin(), entries.end(),
                                 [](const ManifestEntry &x, const ManifestEntry &y) { return x.path == y.path && x.name == y.name; });
    if (!newest.info.id.isEmpty() && same)
        return {newest.info, false};

    VersionInfo info;
    info.id = QString::number(ids.isEmpty() ? 1 : ids.last().toLongLong() + 1);
    info.time = now.toUTC();
    info.cause = cause;
    info.changeCount = changeCount;
    info.summary = DiffManifests(previous, entries, store).summary();
    info.componentFolder = QDir::cleanPath(componentFolder);
    for (const ManifestEntry &entry : entries) {
        if (!entry.isFolder()) {
            ++info.fileCount;
            info.totalSize += entry.size;
        }
    }
    ReferenceFile file;
    file.payload = encodeInfo(info);
    file.parts = PutManifest(store, entries, previous, newest.parts);
    CreateFolderPath(historyFolder);
    WriteFileAtomic(versionPath(historyFolder, info.id), EncodeReferenceFile(file));
    remember(versionPath(historyFolder, info.id), ComponentVersion{info, file.parts, entries});
    return {info, true};
}

QString notRecorded(const StoreError &error)
{
    return QStringLiteral("Версия компонента не записана в историю: %1\r\n\r\nПрежние версии целы.").arg(error.text());
}

} // namespace

RecordedVersion RecordVersion(const QString &componentFolder, const QString &cause, int changeCount,
                              const ContentStore &store, const QDateTime &now,
                              const std::optional<QStringList> &touchedFolders)
{
    try {
        const ComponentVersion newest = newestVersion(componentFolder, store);
        return writeVersion(componentFolder, cause, changeCount,
                            snapshot(componentFolder, store, now, newest, touchedFolders), newest, store, now);
    } catch (const StoreError &error) {
        throw StoreError(notRecorded(error));
    }
}

RecordedVersion RecordVersionOfEntries(const QString &componentFolder, const QString &cause, int changeCount,
                                       const QList<ManifestEntry> &entries, const ContentStore &store,
                                       const QDateTime &now)
{
    try {
        return writeVersion(componentFolder, cause, changeCount, entries, newestVersion(componentFolder, store), store, now);
    } catch (const StoreError &error) {
        throw StoreError(notRecorded(error));
    }
}

qint64 HistorySize(const QString &componentFolder, const ContentStore &store)
{
    const QString historyFolder = ComponentHistoryFolder(componentFolder, store);
    QSet<QString> counted;
    qint64 bytes = 0;
    for (const QString &id : versionIds(historyFolder)) {
        const QString path = versionPath(historyFolder, id);
        bytes += QFileInfo(path).size();
        for (const QString &part : readVersionFile(path, id).parts) {
            if (counted.contains(part))
                continue;
            counted.insert(part);
            bytes += QFileInfo(store.objectPath(part)).size();
            for (const ManifestEntry &entry : ReadManifest(store, {part})) {
                if (entry.isFolder() || counted.contains(entry.name))
                    continue;
                counted.insert(entry.name);
                bytes += QFileInfo(store.objectPath(entry.name)).size();
            }
        }
    }
    return bytes;
}

void ClearHistory(const QString &componentFolder, const ContentStore &store)
{
    const QString historyFolder = ComponentHistoryFolder(componentFolder, store);
    for (const QString &id : versionIds(historyFolder))
        RemoveFileIfExists(versionPath(historyFolder, id));
    QDir().rmdir(historyFolder);
}

void CarryHistory(const QString &fromFolder, const QString &toFolder, bool move, const ContentStore &store)
{
    const QString from = ComponentHistoryFolder(fromFolder, store);
    const QString to = ComponentHistoryFolder(toFolder, store);
    if (from == to)
        return;
    const QStringList carried = versionIds(from);
    if (carried.isEmpty())
        return;
    // The carried versions go before the ones the target has already, which move up.
    const QStringList own = versionIds(to);
    const qint64 shift = carried.last().toLongLong();
    QStringList written;
    try {
        CreateFolderPath(to);
        for (auto it = own.crbegin(); it != own.crend(); ++it) {
            const QString target = versionPath(to, QString::number(it->toLongLong() + shift));
            WriteFileAtomic(target, ReadWholeFile(versionPath(to, *it)));
            RemoveFileIfExists(versionPath(to, *it));
        }
        for (const QString &id : carried) {
            WriteFileAtomic(versionPath(to, id), ReadWholeFile(versionPath(from, id)));
            written << id;
        }
    } catch (const StoreError &) {
        for (const QString &id : std::as_const(written))
            QFile::remove(versionPath(to, id));
        throw;
    }
    if (move) {
        for (const QString &id : carried)
            QFile::remove(versionPath(from, id));
        QDir().rmdir(from);
    }
}

QStringList VersionsToPrune(const QList<VersionInfo> &versions, const QDateTime &now, const QSet<QString> &keptAnyway)
{
    QStringList pruned;
    QSet<qint64> weeksKept;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const VersionInfo &version = versions.at(i);
        const qint64 age = version.time.secsTo(now);
        if (i < kKeptNewest || age < qint64(kKeptDays) * 24 * 60 * 60 || keptAnyway.contains(version.id))
            continue;
        // Newest first: the first one met in a week is that week's newest.
        const qint64 week = age / (7 * 24 * 60 * 60);
        if (!weeksKept.contains(week)) {
            weeksKept.insert(week);
            continue;
        }
        pruned << version.id;
    }
    return pruned;
}

QStringList PruneHistory(const QString &componentFolder, const QString &journalFolder, const ContentStore &store,
                         const QDateTime &now)
{
    const QList<VersionInfo> versions = ListVersions(componentFolder, store);
    QStringList candidates = VersionsToPrune(versions, now);
    if (candidates.isEmpty())
        return {};

    // The contents that captures and crash journals still name.
    QSet<QString> named = ContentNamesOfJournals(journalFolder);
    QDirIterator captures(store.root() + QStringLiteral("/captures"), {QStringLiteral("*.capture")}, QDir::Files);
    while (captures.hasNext()) {
        captures.next();
        try {
            for (const CapturedFile &file : store.readCapture(captures.fileInfo().completeBaseName()))
                named.insert(file.name);
        } catch (const StoreError &) {
        }
    }
    QSet<QString> keptAnyway;
    for (const QString &id : std::as_const(candidates)) {
        try {
            const ComponentVersion version = ReadVersion(componentFolder, id, store);
            for (const ManifestEntry &entry : version.entries) {
                if (!entry.isFolder() && named.contains(entry.name)) {
                    keptAnyway.insert(id);
                    break;
                }
            }
        } catch (const StoreError &) {
            keptAnyway.insert(id);  // what it refers to is unknown: it stays
        }
    }
    candidates = VersionsToPrune(versions, now, keptAnyway);
    const QString historyFolder = ComponentHistoryFolder(componentFolder, store);
    for (const QString &id : std::as_const(candidates))
        RemoveFileIfExists(versionPath(historyFolder, id));
    return candidates;
}
