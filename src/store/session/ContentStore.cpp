/*
 * Keeps file contents under the SHA-256 of their bytes, and captures as small files listing paths
 * with such names. Content goes in through putFile or putBytes: both write it under "tmp" and hand
 * over to commitObject, which moves it to its final name. A caller puts the contents first and
 * passes the returned names to writeCapture, which does not check that the objects exist. The
 * methods share no state in memory beyond the root path, so editors running side by side meet only
 * on disk, through file names and modification times. The sweep relies on those times to spare
 * what was written or touched recently.
 */
#include "ContentStore.h"

#include "ContentManifest.h"

#include "FileIo.h"
#include "Paths.h"
#include "StoreError.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace {

const QByteArray kCaptureMark = QByteArrayLiteral("TIRNO-EDITOR-CAPTURE\r\n");
constexpr quint32 kCaptureVersion = 1;
// Pinned for the writer and the reader alike: with the default version, another Qt could lay out
// the same fields differently.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
constexpr qint64 kChunk = 1 << 20;
constexpr qint64 kTemporaryAgeSeconds = 24 * 60 * 60;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// An existing folder counts as success, so callers ask for the folder before a write without
// testing for it first.
void makeFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw StoreError(QStringLiteral("Не удалось создать папку \"%1\".").arg(native(folder)));
}

[[noreturn]] void writeFailed(const QString &path, const QString &reason)
{
    throw StoreError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(native(path), reason));
}

// An object that is there already gets a fresh time, so that a sweep running at the same moment
// in another editor does not take it as old while the capture that now refers to it is written.
void touch(const QString &path)
{
    // ReadWrite keeps the bytes, where WriteOnly alone would truncate the object. If the file
    // cannot be opened, its time stays as it was and no error is raised.
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

// The limit itself is already old: with 86400 seconds, a file aged 86399 is young and one aged
// 86400 is not. A modification time later than now gives a negative age, which counts as young.
bool isYoung(const QFileInfo &info, const QDateTime &now, qint64 seconds)
{
    return info.lastModified().secsTo(now) < seconds;
}

// Undoes writeCapture in two layers: the outer stream holds mark, version, content and digest, and
// the content is parsed as fields only once its digest matches. The messages carry no path;
// readCapture adds it.
QList<CapturedFile> decodeCapture(const QByteArray &bytes)
{
    if (!bytes.startsWith(kCaptureMark))
        throw StoreError(QStringLiteral("это не снимок файлов редактора"));
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    in.skipRawData(int(kCaptureMark.size()));
    quint32 version = 0;
    QByteArray content, digest;
    in >> version;
    // Tested before the digest, so that another format is reported as such and not as damage. A
    // file cut off inside the version number fails the status test and falls through to the
    // message about truncation below.
    if (in.status() == QDataStream::Ok && version != kCaptureVersion)
        throw StoreError(QStringLiteral("снимок записан другой версией редактора (формат %1)").arg(version));
    in >> content >> digest;
    // Bytes left over after the digest are refused too, since the digest does not cover them.
    if (in.status() != QDataStream::Ok || !in.atEnd()
        || digest != QCryptographicHash::hash(content, QCryptographicHash::Sha256))
        throw StoreError(QStringLiteral("снимок обрезан или повреждён"));
    QDataStream fields(content);
    fields.setVersion(kStreamVersion);
    qint32 count = 0;
    fields >> count;
    QList<CapturedFile> files;
    // The count from the file only bounds the loop and reserves no memory. A negative count skips
    // the loop and is refused after it.
    for (qint32 i = 0; i < count && fields.status() == QDataStream::Ok; ++i) {
        CapturedFile file;
        fields >> file.path >> file.name >> file.size;
        if (!IsContentName(file.name) || file.size < 0 || file.path.isEmpty())
            throw StoreError(QStringLiteral("снимок не читается"));
        files.append(file);
    }
    if (count < 0 || fields.status() != QDataStream::Ok || !fields.atEnd())
        throw StoreError(QStringLiteral("снимок не читается"));
    return files;
}

} // namespace

QString DefaultContentStoreRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/content");
}

// Upper-case digits are refused, so one content has one spelling of its name. No slash or dot can
// pass either, which lets objectPath build a path from the name directly.
bool IsContentName(const QString &name)
{
    if (name.size() != 64)
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}

bool IsCaptureId(const QString &id)
{
    // 32 hex digits and 4 hyphens, the length of a UUID written without braces.
    if (id.size() != 36)
        return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || c == QLatin1Char('-');
    });
}

// Absolute and cleaned once here, because objectNameOf compares paths as text, and a relative root
// would follow the process's working directory.
ContentStore::ContentStore(const QString &root) : m_root(QDir::cleanPath(QDir(root).absolutePath())) {}

QString ContentStore::objectPath(const QString &name) const
{
    if (!IsContentName(name))
        return QString();
    // A name starting with "ab12" goes to objects/ab/ab12..., so the objects are spread over at
    // most 256 folders.
    return m_root + QStringLiteral("/objects/") + name.left(2) + QLatin1Char('/') + name;
}

QString ContentStore::objectNameOf(const QString &path) const
{
    // Takes the last part as a name, builds the path that object would have and compares the two.
    // Nothing checks that the file exists.
    const QString name = QFileInfo(path).fileName();
    if (!IsContentName(name) || QDir::cleanPath(QFileInfo(path).absoluteFilePath()) != objectPath(name))
        return QString();
    return name;
}

// The object is a plain copy, never a hard link to the user's file: a link shares its bytes with
// the original, so an edit of the original in place (a paint program saving over a screenshot)
// would change the captured content under its name.
ContentObject ContentStore::putFile(const QString &path) const
{
    const QString sourcePath = ResolveCase(path);
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Не удалось открыть файл \"%1\" для чтения: %2").arg(native(path), source.errorString()));
    const QString folder = m_root + QStringLiteral("/tmp");
    makeFolder(folder);
    // A random name keeps two writers apart. The content's own name cannot be used yet, as the
    // digest is known only after the last byte.
    const QString temporary = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!WriteAllowed(temporary))
        writeFailed(temporary, QStringLiteral("No space left on device"));
    // The content is read once: hashed and written to a temporary file together, which gets the
    // object's name only when it is whole on disk.
    QSaveFile out(temporary);
    // Without the fallback, open fails when no temporary file can be made beside the target,
    // instead of writing to the target directly.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        writeFailed(temporary, out.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 size = 0;
    for (;;) {
        // Returns at most 1 MiB, 0 at the end and a negative number on an error. An empty file
        // leaves the loop at once and still becomes an object, of size 0.
        const qint64 read = source.read(buffer.data(), kChunk);
        if (read < 0) {
            out.cancelWriting();
            throw StoreError(QStringLiteral("Не удалось прочитать файл \"%1\": %2").arg(native(path), source.errorString()));
        }
        if (read == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), read));
        if (out.write(buffer.constData(), read) != read) {
            // Taken before cancelWriting, so that the message keeps the cause of the failed write.
            const QString reason = out.errorString();
            out.cancelWriting();
            writeFailed(temporary, reason);
        }
        size += read;
    }
    if (!out.commit())
        writeFailed(temporary, out.errorString());
    return commitObject(temporary, QString::fromLatin1(hash.result().toHex()), size);
}

ContentObject ContentStore::putBytes(const QByteArray &bytes) const
{
    const QString name = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const QString target = objectPath(name);
    // The digest is known before anything is written here, so content already in the store costs
    // no temporary file.
    if (QFileInfo(target).isFile()) {
        touch(target);
        return {name, bytes.size()};
    }
    const QString folder = m_root + QStringLiteral("/tmp");
    makeFolder(folder);
    const QString temporary = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    WriteFileAtomic(temporary, bytes);
    return commitObject(temporary, name, bytes.size());
}

// Takes over the temporary file: it is renamed to the object's path, or removed when the object
// exists already or a step fails.
ContentObject ContentStore::commitObject(const QString &temporary, const QString &name, qint64 size) const
{
    const QString target = objectPath(name);
    if (QFileInfo(target).isFile()) {
        QFile::remove(temporary);
        touch(target);
        return {name, size};
    }
    try {
        makeFolder(QFileInfo(target).absolutePath());
    } catch (const StoreError &) {
        QFile::remove(temporary);
        throw;
    }
    QFile file(temporary);
    // QFile::rename does not overwrite, so if the target appeared since the test above, the call
    // fails and the object there stays untouched.
    if (!file.rename(target)) {
        const QString reason = file.errorString();
        QFile::remove(temporary);
        // Another editor may have put the same content there a moment ago.
        if (!QFileInfo(target).isFile())
            writeFailed(target, reason);
    }
    return {name, size};
}

QByteArray ContentStore::readObject(const QString &name) const
{
    const QString path = objectPath(name);
    if (path.isEmpty())
        throw StoreError(QStringLiteral("\"%1\" не имя файла хранилища редактора").arg(name));
    const QByteArray bytes = ReadWholeFile(path);
    // Hashes the whole object on each read, so the cost grows with its size.
    if (QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) != name)
        throw StoreError(QStringLiteral("Файл \"%1\" хранилища редактора повреждён: его содержимое не совпадает с его "
                                        "именем.")
                             .arg(native(path)));
    return bytes;
}

QString ContentStore::capturePath(const QString &id) const
{
    // Does not check the ID. readCapture does that before calling, and writeCapture passes a UUID
    // it has just made.
    return m_root + QStringLiteral("/captures/") + id + QStringLiteral(".capture");
}

QString ContentStore::writeCapture(const QList<CapturedFile> &files) const
{
    QByteArray content;
    {
        QDataStream out(&content, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        // Count, then path, name and size for each file: decodeCapture reads the same types in the
        // same order, so a change here needs a new kCaptureVersion.
        out << qint32(files.size());
        for (const CapturedFile &file : files)
            out << file.path << file.name << file.size;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // Raw, without the length that the stream puts before a byte array, so the file begins with
    // the mark itself, as startsWith in decodeCapture expects.
    out.writeRawData(kCaptureMark.constData(), int(kCaptureMark.size()));
    out << kCaptureVersion << content << QCryptographicHash::hash(content, QCryptographicHash::Sha256);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    makeFolder(m_root + QStringLiteral("/captures"));
    WriteFileAtomic(capturePath(id), bytes);
    return id;
}

QList<CapturedFile> ContentStore::readCapture(const QString &id) const
{
    if (!IsCaptureId(id))
        throw StoreError(QStringLiteral("\"%1\" не имя снимка файлов").arg(id));
    const QString path = capturePath(id);
    if (!QFileInfo(path).isFile())
        throw StoreError(QStringLiteral("снимка файлов \"%1\" больше нет").arg(native(path)));
    try {
        return decodeCapture(ReadWholeFile(path));
    } catch (const StoreError &error) {
        throw StoreError(QStringLiteral("снимок файлов \"%1\" не читается: %2").arg(native(path), error.text()));
    }
}

SweepResult ContentStore::sweep(const ContentReferences &kept, const QDateTime &now, int maxAgeDays) const
{
    SweepResult result;
    // Widened before multiplying: 7 days give 604800 seconds, but in 32 bits the product would
    // overflow from 24856 days on.
    const qint64 maxAge = qint64(maxAgeDays) * 24 * 60 * 60;
    auto remove = [&](const QString &path, QStringList &removed, const QString &name) {
        try {
            RemoveFileIfExists(path);
            removed << name;
        } catch (const StoreError &error) {
            result.failures << error.text();
        }
    };

    // Captures are handled first, because the ones that stay decide which objects are in use.
    QSet<QString> objectsInUse = kept.objects;
    bool unknownObjectsInUse = false;  // a capture that is kept but cannot be read
    QDirIterator captures(m_root + QStringLiteral("/captures"), {QStringLiteral("*.capture")}, QDir::Files);
    while (captures.hasNext()) {
        captures.next();
        const QFileInfo info = captures.fileInfo();
        const QString id = info.completeBaseName();
        if (!kept.captures.contains(id) && !isYoung(info, now, maxAge)) {
            remove(info.filePath(), result.removedCaptures, id);
            continue;
        }
        // A file whose base name is not a capture ID makes readCapture throw and so counts as
        // unreadable too.
        try {
            for (const CapturedFile &file : readCapture(id))
                objectsInUse.insert(file.name);
        } catch (const StoreError &) {
            unknownObjectsInUse = true;
        }
    }

    // One unreadable capture could refer to any object, so the whole object pass is skipped; "tmp"
    // is still swept.
    if (!unknownObjectsInUse) {
        QList<QFileInfo> candidates;
        QDirIterator objects(m_root + QStringLiteral("/objects"), QDir::Files, QDirIterator::Subdirectories);
        while (objects.hasNext()) {
            objects.next();
            const QFileInfo info = objects.fileInfo();
            // Age matters even for an object nothing refers to: it may have just been put, with
            // its capture still to be written.
            if (!objectsInUse.contains(info.fileName()) && !isYoung(info, now, maxAge))
                candidates << info;
        }
        // The versions of the history keep their contents for as long as they are kept themselves;
        // their manifests are read only when there is something old to remove.
        QSet<QString> ofHistory;
        if (!candidates.isEmpty()) {
            try {
                ofHistory = ObjectsOfHistory(*this);
            } catch (const StoreError &) {
                // With the history unreadable, nobody can tell which candidates its versions use,
                // so none is removed.
                candidates.clear();
            }
        }
        for (const QFileInfo &info : std::as_const(candidates))
            if (!ofHistory.contains(info.fileName()))
                remove(info.filePath(), result.removedObjects, info.fileName());
    }

    QDirIterator temporaries(m_root + QStringLiteral("/tmp"), QDir::Files | QDir::Hidden);
    while (temporaries.hasNext()) {
        temporaries.next();
        // Removed temporary files are not reported, but a failure to remove one still reaches
        // result.failures. Their limit is a fixed day, whatever maxAgeDays says.
        QStringList ignored;
        if (!isYoung(temporaries.fileInfo(), now, kTemporaryAgeSeconds))
            remove(temporaries.filePath(), ignored, QString());
    }
    return result;
}
