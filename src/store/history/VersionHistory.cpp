/*
 * Keeps a component's history: lists and reads its versions, records new ones, measures their
 * size, and clears, carries or prunes them. A history is a folder of version files found through
 * the component folder's key, while the contents lie in the content store, where versions share
 * them; removing a version here removes its file and leaves the objects alone. Recording first
 * finds the newest version and hands it, or a scope, to the snapshot functions. The size count is
 * shared between calls, in memory and in a file beside the versions. Functions that remove
 * versions do not adjust the count in memory: the next HistorySize notices the change by comparing
 * file stamps.
 */
#include "VersionHistory.h"

#include "ComponentLock.h"
#include "CrashJournal.h"
#include "FileIo.h"
#include "FileStamp.h"
#include "FolderUtils.h"
#include "StoreError.h"
#include "VersionDiff.h"
#include "VersionFiles.h"
#include "VersionSnapshot.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

namespace {

constexpr int kVersionIdDigits = 8;  // as the version files are named
// Either limit is enough to keep a version: being among the newest 100, or being younger than 30
// days (see VersionsToPrune).
constexpr int kKeptNewest = 100;
constexpr int kKeptDays = 30;

} // namespace

QString VersionOfRestore(const QString &id)
{
    return QStringLiteral("Восстановление версии %1").arg(id);
}

QString HistorySizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 Б").arg(bytes);
    // Adding 512 rounds to the nearest kilobyte: 1535 bytes give 1, 1536 give 2. Just under the
    // limit, 1048575 bytes show as 1024.
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 КБ").arg((bytes + 512) / 1024);
    return QStringLiteral("%1 МБ").arg(QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1));
}

// Counts of zero are left out. With added 2, texts 1 and filesChanged 3 the text is "добавлено 2,
// тексты 1, файлы +0 −0 ~3": the file part shows its plus and minus as soon as one of the three
// file counts is set.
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
    // Refusing a leading zero gives each version one spelling: "12" is an ID, "012" and "0" are
    // not. The length limit keeps an ID within the padded width of the file names.
    if (id.isEmpty() || id.size() > kVersionIdDigits || id.startsWith(QLatin1Char('0')))
        return false;
    // Compared with the ASCII digits because QChar::isDigit would also accept the digits of other
    // scripts.
    return std::all_of(id.begin(), id.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QList<VersionInfo> ListVersions(const QString &componentFolder, const ContentStore &store, QStringList *unreadable)
{
    const QString folder = ComponentHistoryFolder(componentFolder, store);
    const QStringList ids = VersionIds(folder);
    QList<VersionInfo> versions;
    // The IDs come oldest first, so walking them backwards gives the newest first, the order
    // VersionsToPrune relies on. A file that does not read is skipped and reported, so that it
    // does not hide the others. No manifest is read here.
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
        try {
            versions << ReadVersionFile(VersionFilePath(folder, *it), *it).info;
        } catch (const StoreError &error) {
            if (unreadable)
                *unreadable << QStringLiteral("Версия %1 не читается: %2").arg(*it, error.text());
        }
    }
    return versions;
}

ComponentVersion ReadVersion(const QString &componentFolder, const QString &id, const ContentStore &store)
{
    // Looked up on disk before the remembered copy is asked for, so a version whose file is gone
    // is refused even if it is still remembered. It stands outside the try block because its
    // errors already name the version.
    const QString path = ExistingVersionPath(componentFolder, id, store);
    if (const std::optional<ComponentVersion> known = RememberedVersion(path))
        return *known;
    ComponentVersion version;
    try {
        const VersionFile file = ReadVersionFile(path, id);
        version.info = file.info;
        version.parts = file.parts;
        version.entries = ReadManifest(store, file.parts);
    } catch (const StoreError &error) {
        throw StoreError(UnreadableVersion(id, path, error.text()));
    }
    return version;
}

// Like ReadVersion, but the entries stay grouped by manifest part instead of becoming one list,
// for callers that compare part by part.
VersionParts ReadVersionParts(const QString &componentFolder, const QString &id, const ContentStore &store)
{
    const QString path = ExistingVersionPath(componentFolder, id, store);
    if (const std::optional<VersionParts> known = RememberedParts(path))
        return *known;
    try {
        const VersionFile file = ReadVersionFile(path, id);
        return {file.info, ReadManifestParts(store, file.parts)};
    } catch (const StoreError &error) {
        throw StoreError(UnreadableVersion(id, path, error.text()));
    }
}

QList<ManifestEntry> SnapshotComponent(const QString &componentFolder, const ContentStore &store, const QDateTime &now)
{
    // The newest version is what the folder is measured against; the scope is left at its
    // defaults, so no list of folders narrows it.
    return MergeManifestParts(SnapshotFolder(componentFolder, store, now, NewestVersionOf(componentFolder, store), {}).parts);
}

RecordedVersion RecordVersion(const QString &componentFolder, const QString &cause, int changeCount,
                              const ContentStore &store, const QDateTime &now,
                              const std::optional<QStringList> &touchedFolders)
{
    SnapshotScope scope;
    // An unset folder list and an empty one are different things: without touchedFolders the scope
    // gets no list, while an empty touchedFolders gives a list that names no folder. Names are
    // upper-cased so that case does not matter in the comparison.
    if (touchedFolders) {
        scope.folders = QSet<QString>();
        for (const QString &folder : *touchedFolders)
            scope.folders->insert(folder.toUpper());
    }
    return RecordFolder(componentFolder, cause, changeCount, store, now, scope);
}

// Records a list of entries the caller already has, without looking at the component folder. The
// same newest version serves both to build the snapshot and to write the version, so the two steps
// agree on what came before.
RecordedVersion RecordVersionOfEntries(const QString &componentFolder, const QString &cause, int changeCount,
                                       const QList<ManifestEntry> &entries, const ContentStore &store,
                                       const QDateTime &now)
{
    try {
        const NewestVersion newest = NewestVersionOf(componentFolder, store);
        return WriteVersion(componentFolder, cause, changeCount, SnapshotOfEntries(entries, newest), newest, store, now);
    } catch (const StoreError &error) {
        throw StoreError(NotRecorded(error.text()));
    }
}

namespace {

// What was counted of a history's size: its version files as they were then and the objects
// counted, so that asking again (the tab asks each time it is shown) reads only the versions
// recorded since. Objects are named by their bytes: one counted keeps its size. A version gone or
// rewritten since has everything counted again. The last one is kept in memory, and written beside
// the versions after a count from the start and every few versions on, so that the next session
// starts from it too.
struct SizeReckoning
{
    // Empty when nothing is reckoned, which stillThere then refuses for a real history folder.
    QString historyFolder;
    QHash<QString, FileStamp> versions;  // by ID
    QSet<QString> counted;               // parts and contents
    qint64 bytes = 0;
    // -1 after a count from the start, which asks for writing whatever the number of versions.
    int unwritten = 0;                   // versions counted since it was written
};

const QString kSizeFile = QStringLiteral("history.size");
const QByteArray kSizeMark = QByteArrayLiteral("TIRNO-HISTORY-SIZE\r\n");
// A file with another format number is ignored and the history counted again, so a change of
// layout needs a new number here.
constexpr quint32 kSizeFormat = 1;
constexpr int kSizeWrittenEvery = 20;  // versions

// One reckoning for the whole process: asking about another component replaces it, and the earlier
// one then has to come from its file.
SizeReckoning &lastReckoning()
{
    static SizeReckoning reckoning;
    return reckoning;
}

// The reckoning written beside a history's versions; empty when there is none or it does not read.
SizeReckoning readReckoning(const QString &historyFolder)
{
    SizeReckoning reckoning;
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(historyFolder + QLatin1Char('/') + kSizeFile);
    } catch (const StoreError &) {
        return reckoning;
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray mark;
    quint32 format = 0;
    qint32 versions = 0, objects = 0;
    in >> mark >> format >> reckoning.bytes >> versions;
    // Each record takes more than one byte, so a count above the file's length cannot be right;
    // refusing it here avoids a long loop over a damaged number. The object count below is checked
    // in the same way.
    if (mark != kSizeMark || format != kSizeFormat || versions < 0 || versions > bytes.size())
        return SizeReckoning();
    for (qint32 i = 0; i < versions && in.status() == QDataStream::Ok; ++i) {
        QString id;
        FileStamp stamp;
        in >> id >> stamp.size >> stamp.modified;
        // Not stored in the file; size and time are what stillThere compares.
        stamp.isFile = true;
        reckoning.versions.insert(id, stamp);
    }
    in >> objects;
    if (objects < 0 || objects > bytes.size())
        return SizeReckoning();
    for (qint32 i = 0; i < objects && in.status() == QDataStream::Ok; ++i) {
        QByteArray name;
        in >> name;
        // Names are stored as raw bytes, half the length of their hexadecimal text, and turned
        // back into text here.
        reckoning.counted.insert(QString::fromLatin1(name.toHex()));
    }
    // Bytes left over mean the counts did not match the contents, so the whole reckoning is
    // dropped, not just its tail.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return SizeReckoning();
    // Set last, so a reckoning that names its folder has been read completely.
    reckoning.historyFolder = historyFolder;
    return reckoning;
}

// Writes a reckoning beside the versions. A failure is no loss: the next session counts again.
void writeReckoning(SizeReckoning &reckoning)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << kSizeMark << kSizeFormat << reckoning.bytes << qint32(reckoning.versions.size());
        for (auto it = reckoning.versions.cbegin(); it != reckoning.versions.cend(); ++it)
            out << it.key() << it->size << it->modified;
        out << qint32(reckoning.counted.size());
        for (const QString &name : std::as_const(reckoning.counted))
            out << QByteArray::fromHex(name.toLatin1());
    }
    try {
        WriteFileAtomic(reckoning.historyFolder + QLatin1Char('/') + kSizeFile, bytes);
        // Reset only once the file is written. After a failure the number stays, -1 included, so a
        // later HistorySize can try again.
        reckoning.unwritten = 0;
    } catch (const StoreError &) {
    }
}

} // namespace

// Sums the version files and the objects they refer to, each object once. Two version files of 200
// bytes sharing one 300-byte part that names one 1000-byte object give 1700, not 3000.
qint64 HistorySize(const QString &componentFolder, const ContentStore &store)
{
    const QString historyFolder = ComponentHistoryFolder(componentFolder, store);
    const QStringList ids = VersionIds(historyFolder);
    QHash<QString, FileStamp> stamps;
    for (const QString &id : ids)
        stamps.insert(id, StampOf(VersionFilePath(historyFolder, id)));
    // Each version counted must still have the same size and time; versions recorded since do not
    // matter, as they are added below. A removed version cannot simply be subtracted, because the
    // reckoning does not keep which other versions share its objects.
    auto stillThere = [&](const SizeReckoning &reckoning) {
        if (reckoning.historyFolder != historyFolder)
            return false;
        for (auto it = reckoning.versions.cbegin(); it != reckoning.versions.cend(); ++it) {
            const auto now = stamps.constFind(it.key());
            if (now == stamps.cend() || now->size != it->size || now->modified != it->modified)
                return false;
        }
        return true;
    };
    // On from what was counted last, or was written beside the versions; else from the start
    // (written when done: unwritten -1).
    SizeReckoning reckoning = std::move(lastReckoning());
    lastReckoning() = SizeReckoning();  // a failure part-way leaves nothing half counted behind
    if (!stillThere(reckoning)) {
        // With no versions there is nothing to read, and unwritten is 0 rather than -1, so no size
        // file is written for an empty history.
        reckoning = ids.isEmpty() ? SizeReckoning() : readReckoning(historyFolder);
        if (!stillThere(reckoning))
            reckoning = SizeReckoning{historyFolder, {}, {}, 0, ids.isEmpty() ? 0 : -1};
    }
    auto count = [&](const QString &object) {
        if (!reckoning.counted.contains(object)) {
            reckoning.counted.insert(object);
            reckoning.bytes += StampOf(store.objectPath(object)).size;
        }
    };
    int counted = 0;
    for (const QString &id : ids) {
        if (reckoning.versions.contains(id))
            continue;
        const QString path = VersionFilePath(historyFolder, id);
        reckoning.bytes += stamps.value(id).size;
        for (const QString &part : ReadVersionFile(path, id).parts) {
            // A part already counted had its contents counted along with it, so its manifest need
            // not be read again. This holds because a reckoning is put back only after the whole
            // loop has succeeded.
            if (reckoning.counted.contains(part))
                continue;
            count(part);
            for (const ManifestEntry &entry : ReadManifest(store, {part})) {
                if (entry.isFolder() || reckoning.counted.contains(entry.name))
                    continue;
                for (const QString &object : ObjectsOfContent(store, entry))
                    count(object);
            }
        }
        reckoning.versions.insert(id, stamps.value(id));
        ++counted;
    }
    // The addition runs only when unwritten is not negative and something was counted. From 18,
    // one new version makes 19 and nothing is written; the next makes 20 and the file is written,
    // which sets it back to 0.
    if (reckoning.unwritten < 0 || (counted > 0 && (reckoning.unwritten += counted) >= kSizeWrittenEvery))
        writeReckoning(reckoning);
    lastReckoning() = std::move(reckoning);
    return lastReckoning().bytes;
}

void ClearHistory(const QString &componentFolder, const ContentStore &store)
{
    const QString historyFolder = ComponentHistoryFolder(componentFolder, store);
    for (const QString &id : VersionIds(historyFolder))
        RemoveFileIfExists(VersionFilePath(historyFolder, id));
    // Removed before the folder, since rmdir takes only an empty one. If another file lies there,
    // the folder stays.
    QFile::remove(historyFolder + QLatin1Char('/') + kSizeFile);
    QDir().rmdir(historyFolder);
}

// Carried versions keep their numbers and the target's own ones are shifted above them. With 1 to
// 5 carried and 1 to 3 in the target, the target's become 6 to 8. Nothing happens when both
// folders have the same history or the source has no versions.
void CarryHistory(const QString &fromFolder, const QString &toFolder, bool move, const ContentStore &store)
{
    const QString from = ComponentHistoryFolder(fromFolder, store);
    const QString to = ComponentHistoryFolder(toFolder, store);
    if (from == to)
        return;
    const QStringList carried = VersionIds(from);
    if (carried.isEmpty())
        return;
    // The carried versions go before the ones the target has already, which move up.
    const QStringList own = VersionIds(to);
    // The IDs are sorted by number, so the last is the highest, and the shift clears the whole
    // carried range.
    const qint64 shift = carried.last().toLongLong();
    QStringList written;
    try {
        CreateFolderPath(to);
        // Highest number first, so that a shifted version does not land on one still waiting: with
        // a shift of 1, moving 1 first would overwrite 2. Each file is written under its new name
        // before the old one is removed.
        for (auto it = own.crbegin(); it != own.crend(); ++it) {
            const QString target = VersionFilePath(to, QString::number(it->toLongLong() + shift));
            WriteFileAtomic(target, ReadWholeFile(VersionFilePath(to, *it)));
            RemoveFileIfExists(VersionFilePath(to, *it));
        }
        for (const QString &id : carried) {
            WriteFileAtomic(VersionFilePath(to, id), ReadWholeFile(VersionFilePath(from, id)));
            written << id;
        }
    } catch (const StoreError &) {
        // Takes back the carried copies only. The target's own versions already moved keep their
        // higher numbers, which leaves their order as it was.
        for (const QString &id : std::as_const(written))
            QFile::remove(VersionFilePath(to, id));
        throw;
    }
    // The source loses its versions only after each of them has been written to the target.
    if (move) {
        for (const QString &id : carried)
            QFile::remove(VersionFilePath(from, id));
        QFile::remove(from + QLatin1Char('/') + kSizeFile);
        QDir().rmdir(from);
    }
}

// Expects the versions newest first, since both the position and the choice within a week depend
// on it. It only chooses and deletes nothing, so PruneHistory can call it twice.
QStringList VersionsToPrune(const QList<VersionInfo> &versions, const QDateTime &now, const QSet<QString> &keptAnyway)
{
    QStringList pruned;
    QSet<qint64> weeksKept;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const VersionInfo &version = versions.at(i);
        // A version dated after now has a negative age and counts as young, so it is kept.
        const qint64 age = version.time.secsTo(now);
        if (i < kKeptNewest || age < qint64(kKeptDays) * 24 * 60 * 60 || keptAnyway.contains(version.id))
            continue;
        // Newest first: the first one met in a week is that week's newest.
        const qint64 week = age / (7 * 24 * 60 * 60);
        // Weeks are counted back from now, not by the calendar. Past the newest 100, versions aged
        // 30, 33 and 36 days fall into weeks 4, 4 and 5: the one of 33 days is pruned. A version
        // kept by the test above does not take its week's place.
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
    // Versions that do not read are missing from this list, so they are not pruned.
    const QList<VersionInfo> versions = ListVersions(componentFolder, store);
    // A first choice without exceptions, so that the costlier reading of journals, captures and
    // manifests is done only when something could go, and manifests only for the candidates.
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
                // One content still named elsewhere is enough to keep the whole version.
                if (!entry.isFolder() && named.contains(entry.name)) {
                    keptAnyway.insert(id);
                    break;
                }
            }
        } catch (const StoreError &) {
            keptAnyway.insert(id);  // what it refers to is unknown: it stays
        }
    }
    // The exceptions were all candidates, so none was the one kept for its week. Choosing again
    // therefore gives the earlier candidates less the exceptions and adds no new ones.
    candidates = VersionsToPrune(versions, now, keptAnyway);
    const QString historyFolder = ComponentHistoryFolder(componentFolder, store);
    for (const QString &id : std::as_const(candidates))
        RemoveFileIfExists(VersionFilePath(historyFolder, id));
    return candidates;
}
