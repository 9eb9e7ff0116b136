/*
 * Lists the files of an element folder and carries out file copies that were recorded earlier.
 * Listing walks the tree and returns sorted relative paths. Copying takes the recorded entries in
 * order, filters them by live ID and by path, and writes each absent target, collecting lost
 * sources instead of stopping at them. The path check here is also what the manifest decoder
 * applies to its entries.
 */
#include "PendingFileCopies.h"

#include "ElementScript.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "Paths.h"
#include "StoreError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

QDataStream &operator<<(QDataStream &out, const PendingFileCopy &copy)
{
    return out << copy.id << copy.relativePath << copy.source << copy.content;
}

// Must read in the order operator<< writes. A stream that ends early does not throw here; it shows
// in the stream's status.
QDataStream &operator>>(QDataStream &in, PendingFileCopy &copy)
{
    return in >> copy.id >> copy.relativePath >> copy.source >> copy.content;
}

QList<ElementFolderFile> ListElementFolderFiles(const QString &elementFolder)
{
    QList<ElementFolderFile> files;
    const QString root = ResolveCase(elementFolder);
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return files;
    const QDir base(root);
    // Folders still to be visited, in place of recursion. The order of the visit does not matter,
    // as the list is sorted at the end.
    QStringList pending{root};
    while (!pending.isEmpty()) {
        const QString current = pending.takeLast();
        QDirIterator it(current, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink() || info.isJunction())  // a link may lead out of the tree
                continue;
            if (info.isDir()) {
                pending.append(info.filePath());
                continue;
            }
            const QString relative = base.relativeFilePath(info.filePath());
            // Compared with the whole relative path, so "sub/Increment.ini" is still listed.
            if (relative.compare(QLatin1String("Increment.ini"), Qt::CaseInsensitive) == 0)
                continue;
            files.append({relative, info.absoluteFilePath()});
        }
    }
    std::sort(files.begin(), files.end(), [](const ElementFolderFile &a, const ElementFolderFile &b) {
        return a.relativePath < b.relativePath;
    });
    return files;
}

bool IsSafeRelativePath(const QString &relativePath)
{
    // Each part as IsSafePathPart takes it, without making a list of them (manifests check every
    // path they read).
    qsizetype start = 0;
    // Runs one step past the end and takes that as a "/", so the last part is checked like the
    // others. An empty path, "/a" and "a/" each give an empty part and are refused.
    for (qsizetype i = 0; i <= relativePath.size(); ++i) {
        const QChar c = i < relativePath.size() ? relativePath.at(i) : QLatin1Char('/');
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c.isNull())
            return false;
        if (c != QLatin1Char('/'))
            continue;
        const QStringView part = QStringView(relativePath).sliced(start, i - start);
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        start = i + 1;
    }
    return true;
}

void DropPendingFileCopies(QList<PendingFileCopy> &copies, const QStringList &ids)
{
    if (ids.isEmpty())
        return;
    // IDs are upper-cased on both sides, so their case does not matter.
    QSet<QString> gone;
    for (const QString &id : ids)
        gone.insert(id.toUpper());
    copies.removeIf([&gone](const PendingFileCopy &copy) { return gone.contains(copy.id.toUpper()); });
}

QStringList CopyPendingFiles(const QString &componentPath, const QList<PendingFileCopy> &copies,
                             const QStringList &liveIds)
{
    QStringList missing;
    const QSet<QString> live(liveIds.begin(), liveIds.end());
    for (const PendingFileCopy &copy : copies) {
        // Only the copy's ID is upper-cased here; a live ID in lower case would match nothing.
        if (!live.contains(copy.id.toUpper()) || !IsSafeRelativePath(copy.relativePath))
            continue;
        const QString folder = ElementFolderPath(componentPath, copy.id);
        if (folder.isEmpty())
            continue;
        const QString target = folder + QLatin1Char('/') + copy.relativePath;
        // Tested before the source is looked at, so a lost source is not reported when its target
        // already exists.
        if (QFileInfo::exists(ResolveCase(target)))
            continue;
        const QString source = ResolveCase(copy.source);
        if (!QFileInfo(source).isFile()) {
            missing.append(copy.source);
            continue;
        }
        // Read once into memory, so the bytes that are hashed are the very ones written.
        const QByteArray bytes = ReadWholeFile(source);
        // The recorded content must be lower-case hex, as toHex gives it. A mismatch ends the
        // loop, and files copied before it stay in place.
        if (!copy.content.isEmpty()
            && QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) != copy.content)
            throw StoreError(QStringLiteral("Файл \"%1\" хранилища редактора (\"%2\" вставленного элемента) повреждён: его "
                                            "содержимое не совпадает с его именем.")
                                 .arg(QDir::toNativeSeparators(source), copy.relativePath));
        // The relative path may hold folders of its own, which must exist before the write.
        CreateFolderPath(QFileInfo(target).absolutePath());
        WriteFileAtomic(target, bytes);
    }
    return missing;
}
