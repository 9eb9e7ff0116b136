/*
 * Spreads the list of a folder's files over 65 sorted parts, stores each part as an object and
 * merges the parts back into one sorted list. File contents go into the store beside them, plain,
 * packed or cut into chunks, and the entry's flags tell the reader which form to undo. Objects are
 * written from the bottom up: chunks before their list, contents before the entries that name
 * them, parts before the reference file. ObjectsOfHistory walks the same chain downwards from the
 * reference files. Putting and reading parts share one cache for the whole process, keyed by
 * object path.
 */
#include "ContentManifest.h"

#include "ContentChunks.h"
#include "FileIo.h"
#include "ManifestPartForm.h"
#include "PendingFileCopies.h"
#include "StoreError.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>

namespace {

const QByteArray kReferenceMark = QByteArrayLiteral("TIRNO-EDITOR-VERSION\r\n");
// DecodeReferenceFile refuses every other number, so raising it makes the files written before
// unreadable unless the reader learns both.
constexpr quint32 kReferenceVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// A part's number is a hash modulo this value, so another value moves entries to other parts and
// manifests stored before share little with new ones. ReadManifestBesides also recognises this
// spread by the count of parts alone.
constexpr int kHashedParts = 64;
constexpr int kTopPart = kHashedParts;  // the files at the top
// This also bounds chunking, since IsChunkedContent asks worthPacking too: a file above 16 MiB is
// stored plain whatever its type.
constexpr qint64 kLargestPacked = 16 * 1024 * 1024;
constexpr qint64 kSmallestChunked = 32 * 1024;
// Room for three whole manifests: 3 * 65 = 195 parts.
constexpr int kCachedParts = 3 * (kHashedParts + 1);

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The first path part's place among the hashed parts: a stable hash of it without letter case, so
// that an element folder's files always land in the same part whatever the order of the folders.
int hashedPartOf(QStringView first)
{
    // FNV-1a over the UTF-16 units, wrapping at 32 bits. The hash is written out here because
    // qHash may be seeded differently in each run, which would scatter the same folder over
    // different parts. For example, "a" and "A" both end in part 12.
    quint32 hash = 2166136261u;
    for (const QChar c : first) {
        hash ^= c.toUpper().unicode();
        hash *= 16777619u;
    }
    return int(hash % kHashedParts);
}

QStringView firstPart(const QString &path)
{
    // "units/a/b.txt" gives "units"; a path without a slash is returned whole. The view points
    // into path, so the string must outlive it.
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    return slash < 0 ? QStringView(path) : QStringView(path).left(slash);
}

// Files whose bytes are compressed already gain nothing from packing.
bool worthPacking(const QString &path, qint64 size)
{
    static const QStringList compressed{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("zip"),
                                        QStringLiteral("7z"),  QStringLiteral("rar"),  QStringLiteral("gz"),
                                        QStringLiteral("fpk"), QStringLiteral("ogg"),  QStringLiteral("mp3"),
                                        QStringLiteral("bik"), QStringLiteral("mp4")};
    // Below 512 bytes packing is not tried. Only the last suffix counts, in either letter case, so
    // "a.tar.GZ" is taken as compressed.
    return size >= 512 && size <= kLargestPacked
        && !compressed.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

bool byPath(const ManifestEntry &a, const ManifestEntry &b)
{
    // Plain QString order: by code unit, with letter case, independent of the locale.
    // SplitManifest sorts by it and MergeManifestParts compares in the same way; the two must stay
    // alike or the merged list comes out unsorted.
    return a.path < b.path;
}

// The parts read or written lately, by their object's path: versions next to each other share most
// of their parts, and a part is read again only when its file is no longer the one it was.
struct CachedPart
{
    qint64 size = -1;
    QDateTime modified;
    QList<ManifestEntry> entries;
};

QHash<QString, CachedPart> &partCache()
{
    static QHash<QString, CachedPart> cache;
    return cache;
}

void rememberPart(const QString &path, const QList<ManifestEntry> &entries)
{
    // A full cache is emptied at once rather than entry by entry. This, like any insertion, ends
    // the life of pointers that rememberedPart returned earlier.
    QHash<QString, CachedPart> &cache = partCache();
    if (cache.size() >= kCachedParts)
        cache.clear();
    // The size and time are taken from the file on disk, so the object must already be written
    // when this is called.
    const QFileInfo info(path);
    cache.insert(path, CachedPart{info.size(), info.lastModified(), entries});
}

const QList<ManifestEntry> *rememberedPart(const QString &path)
{
    const auto found = std::as_const(partCache()).constFind(path);
    if (found == partCache().cend())
        return nullptr;
    // The file is looked at on every call. An object deleted since then shows size 0 and no valid
    // time, so it does not match and the caller goes on to read it, which reports the loss.
    const QFileInfo info(path);
    return info.size() == found->size && info.lastModified() == found->modified ? &found->entries : nullptr;
}

[[noreturn]] void damagedObject(const ContentStore &store, const QString &name, const QString &reason)
{
    throw StoreError(QStringLiteral("Файл \"%1\" хранилища редактора повреждён: %2.")
                         .arg(native(store.objectPath(name)), reason));
}

ManifestEntry putChunked(const ContentStore &store, const QString &path, const QByteArray &bytes, qint64 modified,
                         const KnownContent *previous)
{
    // The chunks of the content before, by size and a quick hash: a chunk of the same bytes is
    // taken by its name (its object is there: the version that lists it is kept).
    QMultiHash<size_t, QPair<qsizetype, ContentChunk>> known;
    // The offsets kept in known point into previous->bytes, so those bytes must be the content
    // that previous->entry describes. Only a chunked entry has a list to compare with.
    if (previous && previous->entry.chunked) {
        try {
            qsizetype offset = 0;
            for (const ContentChunk &chunk : DecodeChunkList(store.readObject(previous->entry.name))) {
                // A list that reaches past the bytes in memory is followed only as far as they go,
                // so the hash never reads beyond their end.
                if (offset + chunk.size > previous->bytes.size())
                    break;
                known.insert(qHashBits(previous->bytes.constData() + offset, size_t(chunk.size)),
                             {offset, chunk});
                offset += chunk.size;
            }
        } catch (const StoreError &) {
            // An unreadable old list costs only the sharing; the new content does not depend on
            // it.
            known.clear();  // every chunk is stored again
        }
    }
    QList<ContentChunk> chunks;
    qsizetype start = 0;
    for (const qsizetype end : ChunkEnds(bytes)) {
        const QByteArrayView chunk(bytes.constData() + start, end - start);
        const size_t hash = qHashBits(chunk.data(), size_t(chunk.size()));
        QString name;
        // Equal keys lie next to each other in the hash, so this visits each old chunk with the
        // same hash. The hash only selects candidates; the size and memcmp decide. Position plays
        // no part: ten bytes inserted in the first chunk shift all later ones, yet those still
        // match and keep their names.
        for (auto it = known.constFind(hash); it != known.cend() && it.key() == hash && name.isEmpty(); ++it)
            if (it->second.size == chunk.size()
                && memcmp(previous->bytes.constData() + it->first, chunk.data(), size_t(chunk.size())) == 0)
                name = it->second.name;
        if (name.isEmpty())
            name = store.putBytes(PackChunk(chunk.toByteArray())).name;
        // The size recorded is the unpacked one. The last end is bytes.size(), so the sizes add up
        // to entry.size, which ReadManifestContent checks.
        chunks.append({name, chunk.size()});
        start = end;
    }
    ManifestEntry entry;
    entry.path = path;
    entry.size = bytes.size();
    entry.modified = modified;
    // The flag packed stays false: the chunks are compressed one by one, but the list this entry
    // names is not.
    entry.chunked = true;
    // The list is stored last, so a chunk that fails to be written leaves no list naming it.
    entry.name = store.putBytes(EncodeChunkList(chunks)).name;
    return entry;
}

} // namespace

QString HistoryFolder(const ContentStore &store)
{
    return store.root() + QStringLiteral("/history");
}

int ManifestPartCount()
{
    return kHashedParts + 1;
}

int ManifestPartOf(const ManifestEntry &entry)
{
    // A folder "units" goes by its hash and so lands with its files "units/a.txt", while a file
    // "readme.txt" goes to the top part. SplitManifest applies the same rule in its own loop;
    // change both together.
    if (!entry.isFolder() && !entry.path.contains(QLatin1Char('/')))
        return kTopPart;
    return hashedPartOf(firstPart(entry.path));
}

QList<QList<ManifestEntry>> SplitManifest(const QList<ManifestEntry> &entries)
{
    QList<QList<ManifestEntry>> parts(ManifestPartCount());
    // Entries in order come a subfolder at a time: its part is reckoned once.
    QStringView lastFirst;
    // Minus one means that no part has been reckoned yet, so the first entry is hashed even when
    // its first path part equals the empty lastFirst.
    int lastPart = -1;
    for (const ManifestEntry &entry : entries) {
        const QStringView first = firstPart(entry.path);
        int part = 0;
        // A first part as long as the whole path means that there is no slash, so a file like this
        // lies at the top.
        if (!entry.isFolder() && first.size() == entry.path.size()) {
            part = kTopPart;
        } else {
            // Entries out of order are still placed correctly; they are only hashed more often.
            // lastFirst points into the path of an earlier entry, which stays alive because
            // entries does not change here.
            if (lastPart < 0 || first != lastFirst) {
                lastFirst = first;
                lastPart = hashedPartOf(first);
            }
            part = lastPart;
        }
        parts[part].append(entry);
    }
    for (QList<ManifestEntry> &part : parts)
        if (!std::is_sorted(part.cbegin(), part.cend(), byPath))
            std::sort(part.begin(), part.end(), byPath);
    return parts;
}

QList<ManifestEntry> MergeManifestParts(const QList<QList<ManifestEntry>> &parts)
{
    qsizetype total = 0;
    // The parts still to take from, as a heap by the path of their next entry.
    QList<QPair<int, qsizetype>> heads;
    for (int i = 0; i < int(parts.size()); ++i) {
        total += parts.at(i).size();
        // Empty parts stay out of the heap, since the comparison reads the next entry of each
        // head.
        if (!parts.at(i).isEmpty())
            heads.append({i, 0});
    }
    // The standard heap keeps its largest element in front; the reversed comparison puts the
    // smallest path there instead.
    auto later = [&](const QPair<int, qsizetype> &a, const QPair<int, qsizetype> &b) {
        return parts.at(b.first).at(b.second).path < parts.at(a.first).at(a.second).path;
    };
    std::make_heap(heads.begin(), heads.end(), later);
    QList<ManifestEntry> entries;
    entries.reserve(total);
    while (!heads.isEmpty()) {
        // pop_heap moves the head with the smallest path to the back and leaves the rest a heap,
        // so heads.first() is then the nearest rival and its path is the bound.
        std::pop_heap(heads.begin(), heads.end(), later);
        QPair<int, qsizetype> &head = heads.last();
        const QList<ManifestEntry> &part = parts.at(head.first);
        // The run of this part that comes before every other part's next entry goes at once.
        const QString *bound = heads.size() > 1 ? &parts.at(heads.first().first).at(heads.first().second).path : nullptr;
        // The first entry is known to be the smallest and needs no test. With parts a, b, f and c,
        // d, the first run takes a and b and stops at f because c comes before it; c and d follow,
        // then f. Equal paths are all kept.
        do {
            entries.append(part.at(head.second++));
        } while (head.second < part.size() && (!bound || !(*bound < part.at(head.second).path)));
        // The head still stands at the back with its index moved on, which is where push_heap
        // expects the new element.
        if (head.second < part.size())
            std::push_heap(heads.begin(), heads.end(), later);
        else
            heads.removeLast();
    }
    return entries;
}

ManifestParts PutManifestParts(const ContentStore &store, const QList<QList<ManifestEntry>> &parts,
                               const ManifestParts &previous)
{
    ManifestParts result;
    result.entries = parts;
    // Parts are matched by position, so a previous manifest with another count of parts cannot be
    // reused. The default empty one fails here too.
    const bool reuse = previous.names.size() == parts.size() && previous.entries.size() == parts.size();
    QString emptyPart;
    for (int i = 0; i < int(parts.size()); ++i) {
        const QList<ManifestEntry> &part = parts.at(i);
        if (reuse && part == previous.entries.at(i)) {
            result.names << previous.names.at(i);
            // The lists are equal; taking the previous one lets both manifests share its memory.
            result.entries[i] = previous.entries.at(i);
        } else if (part.isEmpty() && !emptyPart.isEmpty()) {
            // Empty parts all encode alike, so one object serves them all. They still get a name
            // each, which keeps names and entries in step with the part numbers.
            result.names << emptyPart;
        } else {
            const QString name = store.putBytes(EncodeManifestPart(part)).name;
            // Kept as read back only when it would read back: every path safe.
            if (std::all_of(part.cbegin(), part.cend(), [](const ManifestEntry &entry) { return IsSafeRelativePath(entry.path); }))
                rememberPart(store.objectPath(name), part);
            result.names << name;
            if (part.isEmpty())
                emptyPart = name;
        }
    }
    return result;
}

QStringList PutManifest(const ContentStore &store, const QList<ManifestEntry> &entries)
{
    return PutManifestParts(store, SplitManifest(entries)).names;
}

ManifestParts ReadManifestParts(const ContentStore &store, const QStringList &parts)
{
    ManifestParts result;
    for (const QString &part : parts) {
        const QString path = store.objectPath(part);
        // The entries are copied into the result before the cache can change, as the pointer lasts
        // only until the next rememberPart.
        if (const QList<ManifestEntry> *known = rememberedPart(path)) {
            result.names << part;
            result.entries << *known;
            continue;
        }
        try {
            const QList<ManifestEntry> entries = DecodeManifestPart(store.readObject(part));
            rememberPart(path, entries);
            result.names << part;
            result.entries << entries;
        } catch (const StoreError &error) {
            throw StoreError(QStringLiteral("Часть списка файлов версии \"%1\" не читается: %2")
                                 .arg(native(path), error.text()));
        }
    }
    return result;
}

QList<ManifestEntry> ReadManifestBesides(const ContentStore &store, const QStringList &parts, const QSet<QString> &shared)
{
    // A manifest spread as this editor spreads it holds its files at the top in their own part;
    // in any other every part is looked at for them.
    const bool topKnown = parts.size() == ManifestPartCount();
    QList<QList<ManifestEntry>> taken;
    for (int i = 0; i < int(parts.size()); ++i) {
        const bool whole = !shared.contains(parts.at(i));
        // With 65 parts of which 63 hashed ones are shared, only the other two and possibly
        // nothing else are read: the top part is read in any case, shared or not.
        if (!whole && topKnown && i != kTopPart)
            continue;
        QList<ManifestEntry> entries = ReadManifestParts(store, {parts.at(i)}).entries.first();
        // From a shared part only the files at the top are wanted. Removing entries keeps the
        // order of the rest, which the merge relies on.
        if (!whole)
            entries.removeIf([](const ManifestEntry &entry) { return entry.isFolder() || entry.path.contains(QLatin1Char('/')); });
        taken << entries;
    }
    return MergeManifestParts(taken);
}

QList<ManifestEntry> ReadManifest(const ContentStore &store, const QStringList &parts)
{
    return MergeManifestParts(ReadManifestParts(store, parts).entries);
}

bool IsChunkedContent(const QString &path, qint64 size)
{
    return size >= kSmallestChunked && worthPacking(path, size);
}

ManifestEntry PutManifestContent(const ContentStore &store, const QString &path, const QByteArray &bytes,
                                 qint64 modified, const KnownContent *previous)
{
    // The same bytes write nothing. The entry keeps its object and its form, packed or chunked,
    // even under a new path; only the path and time are replaced. The sizes are compared first
    // because that is cheap.
    if (previous && !previous->entry.isFolder() && previous->entry.size == bytes.size() && previous->bytes == bytes) {
        ManifestEntry entry = previous->entry;
        entry.path = path;
        entry.modified = modified;
        return entry;
    }
    if (IsChunkedContent(path, bytes.size()))
        return putChunked(store, path, bytes, modified, previous);
    ManifestEntry entry;
    entry.path = path;
    entry.size = bytes.size();
    entry.modified = modified;
    // Larger files that are worth packing were chunked above, so this meets sizes from 512 to
    // 32767 bytes.
    if (worthPacking(path, bytes.size())) {
        const QByteArray packed = qCompress(bytes, 9);
        // A file of 1000 bytes is kept packed at 750 bytes or fewer; at 751 it is stored plain.
        if (packed.size() <= bytes.size() * 3 / 4) {
            entry.name = store.putBytes(packed).name;
            entry.packed = true;
            return entry;
        }
    }
    entry.name = store.putBytes(bytes).name;
    return entry;
}

QByteArray ReadManifestContent(const ContentStore &store, const ManifestEntry &entry)
{
    const QByteArray stored = store.readObject(entry.name);
    QByteArray bytes;
    if (entry.chunked) {
        QList<ContentChunk> chunks;
        try {
            chunks = DecodeChunkList(stored);
        } catch (const StoreError &error) {
            damagedObject(store, entry.name, error.text());
        }
        qint64 total = 0;
        for (const ContentChunk &chunk : std::as_const(chunks))
            total += chunk.size;
        // The sum is checked before memory is reserved and before any chunk is read, so a list
        // that does not fit the entry is refused early.
        if (total != entry.size)
            damagedObject(store, entry.name,
                          QStringLiteral("его части не составляют %1 байт файла \"%2\"").arg(entry.size).arg(entry.path));
        bytes.reserve(total);
        for (const ContentChunk &chunk : std::as_const(chunks)) {
            const QByteArray packed = store.readObject(chunk.name);  // names the chunk when missing or altered
            try {
                bytes += UnpackChunk(packed, chunk.size);
            } catch (const StoreError &error) {
                damagedObject(store, chunk.name, error.text());
            }
        }
        return bytes;
    }
    bytes = entry.packed ? qUncompress(stored) : stored;
    // qUncompress returns an empty array for damaged data, so this comparison also catches a
    // failed unpacking.
    if (bytes.size() != entry.size)
        throw StoreError(QStringLiteral("Файл \"%1\" хранилища редактора повреждён: в нём не %2 байт файла \"%3\".")
                             .arg(native(store.objectPath(entry.name)))
                             .arg(entry.size)
                             .arg(entry.path));
    return bytes;
}

QStringList ObjectsOfContent(const ContentStore &store, const ManifestEntry &entry)
{
    if (entry.isFolder())
        return {};
    QStringList objects{entry.name};
    if (entry.chunked) {
        try {
            for (const ContentChunk &chunk : DecodeChunkList(store.readObject(entry.name)))
                objects << chunk.name;
        } catch (const StoreError &error) {
            throw StoreError(QStringLiteral("Список частей файла \"%1\" не читается: %2").arg(entry.path, error.text()));
        }
    }
    return objects;
}

QByteArray EncodeReferenceFile(const ReferenceFile &file)
{
    QByteArray content;
    {
        QDataStream out(&content, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        // The content is written apart first so that the digest covers exactly these bytes. The
        // mark and the version lie outside it and are checked by the reader directly.
        out << file.payload << file.parts;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // Written raw, without the length that the stream puts before a QByteArray, so that the file
    // begins with the mark itself.
    out.writeRawData(kReferenceMark.constData(), int(kReferenceMark.size()));
    out << kReferenceVersion << content << QCryptographicHash::hash(content, QCryptographicHash::Sha256);
    return bytes;
}

ReferenceFile DecodeReferenceFile(const QByteArray &bytes)
{
    if (!bytes.startsWith(kReferenceMark))
        throw StoreError(QStringLiteral("это не файл версии редактора"));
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    in.skipRawData(int(kReferenceMark.size()));
    quint32 version = 0;
    QByteArray content, digest;
    in >> version;
    // The version is judged before the rest is read, since another format may lay it out
    // differently. A file cut off within the number fails the status test and is reported as
    // truncated below.
    if (in.status() == QDataStream::Ok && version != kReferenceVersion)
        throw StoreError(QStringLiteral("версия записана другой версией редактора (формат %1)").arg(version));
    in >> content >> digest;
    // Bytes left over after the digest are refused as well as missing ones.
    if (in.status() != QDataStream::Ok || !in.atEnd()
        || digest != QCryptographicHash::hash(content, QCryptographicHash::Sha256))
        throw StoreError(QStringLiteral("файл версии обрезан или повреждён"));
    ReferenceFile file;
    QDataStream fields(content);
    fields.setVersion(kStreamVersion);
    fields >> file.payload >> file.parts;
    // The digest shows only that the bytes are those written; the names are checked here before
    // they are used to find objects.
    if (fields.status() != QDataStream::Ok || !fields.atEnd()
        || !std::all_of(file.parts.begin(), file.parts.end(), IsContentName))
        throw StoreError(QStringLiteral("файл версии не читается"));
    return file;
}

QSet<QString> ObjectsOfHistory(const ContentStore &store)
{
    // Versions share most parts, so each part and each list of chunks is read once however many
    // versions name it.
    QSet<QString> objects, partsRead, listsRead;
    QDirIterator versions(HistoryFolder(store), {QStringLiteral("*.version")}, QDir::Files, QDirIterator::Subdirectories);
    while (versions.hasNext()) {
        const QString path = versions.next();
        ReferenceFile file;
        try {
            file = DecodeReferenceFile(ReadWholeFile(path));
        } catch (const StoreError &error) {
            // One unreadable version ends the whole walk. A set without its objects would look
            // complete to the sweep, which keeps what the set names.
            throw StoreError(QStringLiteral("Версия \"%1\" не читается: %2").arg(native(path), error.text()));
        }
        for (const QString &part : std::as_const(file.parts)) {
            objects.insert(part);
            if (partsRead.contains(part))
                continue;
            partsRead.insert(part);
            for (const ManifestEntry &entry : ReadManifest(store, {part})) {
                if (entry.isFolder())
                    continue;
                objects.insert(entry.name);
                // objects cannot serve as this test: the name was inserted just above, and an
                // entry that is not chunked may have put it there earlier without its chunks.
                if (entry.chunked && !listsRead.contains(entry.name)) {
                    listsRead.insert(entry.name);
                    for (const QString &object : ObjectsOfContent(store, entry))
                        objects.insert(object);
                }
            }
        }
    }
    return objects;
}
