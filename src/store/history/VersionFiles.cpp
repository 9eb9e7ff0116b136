/*
 * Maps version numbers to file names and back, and version files to facts and manifest parts. In
 * memory an ID has no leading zeros; the padding to eight digits exists only in the file names, so
 * idOfFileName and VersionFilePath undo each other. A version file is read as a reference file:
 * its payload goes through DecodeVersionInfo, its part names are passed on as they are. Reading
 * errors leave here as a bare reason, which callers put into UnreadableVersion's text to name the
 * version and its path.
 */
#include "VersionFiles.h"

#include "ContentManifest.h"
#include "FileIo.h"
#include "StoreError.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Written and read with one fixed stream version, because QDataStream's layout of types such as
// QDateTime may differ between stream versions.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
constexpr int kVersionIdDigits = 8;

// The ID of a version file's name, or empty when the name is not one.
QString idOfFileName(const QString &fileName)
{
    if (!fileName.endsWith(QLatin1String(".version")))
        return QString();
    // This 8 is the length of ".version", not the number of digits.
    QString digits = fileName.chopped(8);
    if (digits.size() != kVersionIdDigits)
        return QString();
    // "00000012" becomes "12"; "00000000" becomes empty, which IsVersionId then refuses.
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return IsVersionId(digits) ? digits : QString();
}

} // namespace

QString VersionFilePath(const QString &historyFolder, const QString &id)
{
    return historyFolder + QLatin1Char('/') + id.rightJustified(kVersionIdDigits, QLatin1Char('0'))
        + QStringLiteral(".version");
}

QString ExistingVersionPath(const QString &componentFolder, const QString &id, const ContentStore &store)
{
    if (!IsVersionId(id))
        throw StoreError(QStringLiteral("\"%1\" не номер версии").arg(id));
    const QString path = VersionFilePath(ComponentHistoryFolder(componentFolder, store), id);
    if (!QFileInfo(path).isFile())
        throw StoreError(QStringLiteral("Версии %1 этого компонента нет в истории.").arg(id));
    return path;
}

QString UnreadableVersion(const QString &id, const QString &path, const QString &reason)
{
    return QStringLiteral("Версия %1 (\"%2\") не читается: %3").arg(id, QDir::toNativeSeparators(path), reason);
}

QStringList VersionIds(const QString &historyFolder)
{
    // Collected as numbers so that the order is numeric: as text without zeros, "10" would sort
    // before "9". A missing folder gives an empty list.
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

QByteArray EncodeVersionInfo(const VersionInfo &info)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    const VersionSummary &s = info.summary;
    // The order and the widths here are the file format: DecodeVersionInfo must read the same
    // fields in the same order.
    out << info.time << info.cause << qint32(info.changeCount) << qint32(s.added) << qint32(s.removed)
        << qint32(s.changed) << qint32(s.texts) << qint32(s.filesAdded) << qint32(s.filesRemoved)
        << qint32(s.filesChanged) << qint32(info.fileCount) << info.totalSize << info.componentFolder;
    return bytes;
}

VersionInfo DecodeVersionInfo(const QByteArray &bytes, const QString &id)
{
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    VersionInfo info;
    // The ID is not in the payload but comes from the file's name, so CarryHistory can renumber a
    // version by writing the same bytes under another name.
    info.id = id;
    qint32 changes = 0, added = 0, removed = 0, changed = 0, texts = 0, filesAdded = 0, filesRemoved = 0,
           filesChanged = 0, files = 0;
    in >> info.time >> info.cause >> changes >> added >> removed >> changed >> texts >> filesAdded >> filesRemoved
        >> filesChanged >> files >> info.totalSize >> info.componentFolder;
    // A stream keeps its first error, so one check after the last field also catches a payload cut
    // short earlier.
    if (in.status() != QDataStream::Ok)
        throw StoreError(QStringLiteral("сведения о версии не читаются"));
    info.time = info.time.toUTC();
    info.changeCount = changes;
    info.summary = {added, removed, changed, texts, filesAdded, filesRemoved, filesChanged};
    info.fileCount = files;
    return info;
}

VersionFile ReadVersionFile(const QString &path, const QString &id)
{
    const ReferenceFile file = DecodeReferenceFile(ReadWholeFile(path));
    return {DecodeVersionInfo(file.payload, id), file.parts};
}
