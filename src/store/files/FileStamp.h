// A file's size and modification time, read in one call.
#pragma once

#include <QString>

// What a look at one path found, without following a link: a plain file with its size and its
// modification time in milliseconds since 1970 UTC (as QFileInfo::lastModified() gives it), or
// not (missing, a folder, a link or junction, or not to be looked at).
struct FileStamp
{
    bool isFile = false;
    qint64 size = 0;
    qint64 modified = 0;
};

// One system call, with no conversion of the time to the local zone (which costs more than the
// call itself): for checking thousands of files against what was recorded of them.
FileStamp StampOf(const QString &path);
