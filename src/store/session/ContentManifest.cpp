#include "ContentManifest.h"

#include "FileIo.h"
#include "PendingFileCopies.h"
#include "StoreError.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

const QByteArray kReferenceMark = QByteArrayLiteral("TIRNO-EDITOR-VERSION\r\n");
const QByteArray kPartMark = QByteArrayLiteral("TIRNO-MANIFEST-PART\r\n");
constexpr quint32 kReferenceVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
constexpr int kPartCount = 64;
constexpr qint64 kLargestPacked = 16 * 1024 * 1024;

// The part of an entry: a stable hash of its first path part without letter case, so that an
// element folder's files always land in the same part whatever the order of the folders.
int partOf(const QString &path)
{
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    const QString first = (slash < 0 ? path : path.left(slash)).toUpper();
    quint32 hash = 2166136261u;
    for (const QChar c : first) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return int(hash % kPartCount);
}

// Files whose bytes are compressed already gain nothing from packing.
bool worthPacking(const QString &path, qint64 size)
{
    static const QStringList compressed{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("zip"),
                                        QStringLiteral("7z"),  QStringLiteral("rar"),  QStringLiteral("gz"),
                                        QStringLiteral("fpk"), QStringLiteral("ogg"),  QStringLiteral("mp3"),
                                        QStringLiteral("bik"), QStringLiteral("mp4")};
    return size >= 512 && size <= kLargestPacked
        && !compressed.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

QByteArray encodePart(const QList<ManifestEntry> &entries)
{
    QByteArray content;
    QDataStream out(&content, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out.writeRawData(kPartMark.constData(), int(kPartMark.size()));
    out << qint32(entries.size());
    for (const ManifestEntry &entry : entries)
        out << entry.path << QByteArray::fromHex(entry.name.toLatin1()) << entry.size << entry.modified << entry.packed;
    return qCompress(content, 6);
}

QList<ManifestEntry> decodePart(const QByteArray &bytes)
{
    const QByteArray content = qUncompress(bytes);
    if (!content.startsWith(kPartMark))
        throw StoreError(QStringLiteral("это не часть списка файлов версии"));
    QDataStream in(content);
    in.setVersion(kStreamVersion);
    in.skipRawData(int(kPartMark.size()));
    qint32 count = 0;
    in >> count;
    QList<ManifestEntry> entries;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ManifestEntry entry;
        QByteArray digest;
        in >> entry.path >> digest >> entry.size >> entry.modified >> entry.packed;
        entry.name = QString::fromLatin1(digest.toHex());
        // A path read from a file never leads outside the folder.
        if (in.status() != QDataStream::Ok || !IsSafeRelativePath(entry.path) || entry.size < 0
            || (!digest.isEmpty() && !IsContentName(entry.name)))
            throw StoreError(QStringLiteral("список файлов версии не читается"));
        entries.append(entry);
    }
    if (count < 0 || in.status() != QDataStream::Ok || !in.atEnd())
        throw StoreError(QStringLiteral("список файлов версии не читается"));
    return entries;
}

} // namespace

QString HistoryFolder(const ContentStore &store)
{
    return store.root() + QStringLiteral("/history");
}

QStringList PutManifest(const ContentStore &store, const QList<ManifestEntry> &entries,
                        const QList<ManifestEntry> &previousEntries, const QStringList &previousParts)
{
    auto split = [](const QList<ManifestEntry> &list) {
        QList<QList<ManifestEntry>> parts(kPartCount);
        for (const ManifestEntry &entry : list)
            parts[partOf(entry.path)].append(entry);
        for (QList<ManifestEntry> &part : parts)
            std::sort(part.begin(), part.end(), [](const ManifestEntry &a, const ManifestEntry &b) { return a.path < b.path; });
        return parts;
    };
    const QList<QList<ManifestEntry>> parts = split(entries);
    const bool reuse = previousParts.size() == kPartCount;
    const QList<QList<ManifestEntry>> previous = reuse ? split(previousEntries) : QList<QList<ManifestEntry>>();
    QStringList names;
    QHash<int, QString> emptyPart;
    for (int i = 0; i < kPartCount; ++i) {
        if (reuse && parts.at(i) == previous.at(i)) {
            names << previousParts.at(i);
        } else if (parts.at(i).isEmpty() && emptyPart.contains(0)) {
            names << emptyPart.value(0);
        } else {
            names << store.putBytes(encodePart(parts.at(i))).name;
            if (parts.at(i).isEmpty())
                emptyPart.insert(0, names.last());
        }
    }
    return names;
}

QList<ManifestEntry> ReadManifest(const ContentStore &store, const QStringList &parts)
{
    QList<ManifestEntry> entries;
    for (const QString &part : parts) {
        try {
            entries += decodePart(store.readObject(part));
        } catch (const StoreError &error) {
            throw StoreError(QStringLiteral("Часть списка файлов версии \"%1\" не читается: %2")
                                 .arg(QDir::toNativeSeparators(store.objectPath(part)), error.text()));
        }
    }
    std::sort(entries.begin(), entries.end(), [](const ManifestEntry &a, const ManifestEntry &b) { return a.path < b.path; });
    return entries;
}

ManifestEntry PutManifestContent(const ContentStore &store, const QString &path, const QByteArray &bytes,
                                 qint64 modified)
{
    ManifestEntry entry;
    entry.path = path;
    entry.size = bytes.size();
    entry.modified = modified;
    if (worthPacking(path, bytes.size())) {
        const QByteArray packed = qCompress(bytes, 9);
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
    const QByteArray bytes = entry.packed ? qUncompress(stored) : stored;
    if (bytes.size() != entry.size)
        throw StoreError(QStringLiteral("Файл \"%1\" хранилища редактора повреждён: в нём не %2 байт файла \"%3\".")
                             .arg(QDir::toNativeSeparators(store.objectPath(entry.name)))
                             .arg(entry.size)
                             .arg(entry.path));
    return bytes;
}

QByteArray EncodeReferenceFile(const ReferenceFile &file)
{
    QByteArray content;
    {
        QDataStream out(&content, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << file.payload << file.parts;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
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
    if (in.status() == QDataStream::Ok && version != kReferenceVersion)
        throw StoreError(QStringLiteral("версия записана другой версией редактора (формат %1)").arg(version));
    in >> content >> digest;
    if (in.status() != QDataStream::Ok || !in.atEnd()
        || digest != QCryptographicHash::hash(content, QCryptographicHash::Sha256))
        throw StoreError(QStringLiteral("файл версии обрезан или повреждён"));
    ReferenceFile file;
    QDataStream fields(content);
    fields.setVersion(kStreamVersion);
    fields >> file.payload >> file.parts;
    if (fields.status() != QDataStream::Ok || !fields.atEnd()
        || !std::all_of(file.parts.begin(), file.parts.end(), IsContentName))
        throw StoreError(QStringLiteral("файл версии не читается"));
    return file;
}

QSet<QString> ObjectsOfHistory(const ContentStore &store)
{
    QSet<QString> objects, partsRead;
    QDirIterator versions(HistoryFolder(store), {QStringLiteral("*.version")}, QDir::Files, QDirIterator::Subdirectories);
    while (versions.hasNext()) {
        const QString path = versions.next();
        ReferenceFile file;
        try {
            file = DecodeReferenceFile(ReadWholeFile(path));
        } catch (const StoreError &error) {
            throw StoreError(QStringLiteral("Версия \"%1\" не читается: %2").arg(QDir::toNativeSeparators(path), error.text()));
        }
        for (const QString &part : std::as_const(file.parts)) {
            objects.insert(part);
            if (partsRead.contains(part))
                continue;
            partsRead.insert(part);
            for (const ManifestEntry &entry : ReadManifest(store, {part}))
                if (!entry.isFolder())
                    objects.insert(entry.name);
        }
    }
    return objects;
}
