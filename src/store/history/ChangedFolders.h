// Which subfolders of a component folder changed since a time, as a recording after the editor's
// own commit asks.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The names of the subfolders of a folder whose own modification time is not before `since`
// (less two seconds, for file systems that keep times coarsely): a file was written, replaced or
// removed right in them, or a folder made or removed there, since that time. A change deeper down
// does not show here. Links and junctions are not followed; a folder that cannot be read has none.
QStringList SubfoldersChangedSince(const QString &folder, const QDateTime &since);
