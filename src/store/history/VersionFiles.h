// The files of a component's history folder: one per version, named by its number.
#pragma once

#include "VersionHistory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The path of version id's file in a history folder ("00000012.version").
QString VersionFilePath(const QString &historyFolder, const QString &id);

// The path of version id's file of a component. Throws StoreError saying why when the ID is not
// one (it names a file only when it is a number) or the version is not in the history.
QString ExistingVersionPath(const QString &componentFolder, const QString &id, const ContentStore &store);

// What a version whose file or manifest cannot be read is said to be.
QString UnreadableVersion(const QString &id, const QString &path, const QString &reason);

// The IDs of the versions in a history folder, oldest first.
QStringList VersionIds(const QString &historyFolder);

// A version's facts as the payload of its file, and back (Throws StoreError when they do not read).
QByteArray EncodeVersionInfo(const VersionInfo &info);
VersionInfo DecodeVersionInfo(const QByteArray &bytes, const QString &id);

// A version file's facts and its manifest's parts. Throws StoreError saying why it cannot be read.
struct VersionFile
{
    VersionInfo info;
    QStringList parts;
};
VersionFile ReadVersionFile(const QString &path, const QString &id);
