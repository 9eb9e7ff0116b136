/*
 * Picks a folder's direct subfolders by their own modification times, without descending into
 * them.
 */
#include "ChangedFolders.h"

#include <QDir>
#include <QFileInfo>

QStringList SubfoldersChangedSince(const QString &folder, const QDateTime &since)
{
    const QDateTime from = since.addSecs(-2);
    QStringList changed;
    // Hidden and system folders must be asked for, or the listing leaves them out.
    const QFileInfoList entries = QDir(QDir::cleanPath(folder)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries)
        if (!entry.isSymLink() && !entry.isJunction() && entry.lastModified() >= from)
            changed << entry.fileName();
    return changed;
}
