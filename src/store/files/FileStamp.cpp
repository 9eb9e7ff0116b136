/*
 * Fills a stamp from one system query, with a Windows and a POSIX branch that both give
 * milliseconds since 1970. Each early return hands back the default stamp, with isFile false and
 * zeros.
 */
#include "FileStamp.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

FileStamp StampOf(const QString &path)
{
    FileStamp stamp;
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t *>(native.utf16()), GetFileExInfoStandard, &data))
        return stamp;
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return stamp;
    ULARGE_INTEGER time;
    time.LowPart = data.ftLastWriteTime.dwLowDateTime;
    time.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // 100-nanosecond steps since 1601, to milliseconds since 1970.
    stamp.modified = qint64(time.QuadPart / 10000) - Q_INT64_C(11644473600000);
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    stamp.size = (qint64(data.nFileSizeHigh) << 32) | qint64(data.nFileSizeLow);
    stamp.isFile = true;
#else
    struct stat info;
    // lstat describes a link itself, so S_ISREG turns links away along with folders.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
#ifdef Q_OS_DARWIN
    const struct timespec &time = info.st_mtimespec;
#else
    const struct timespec &time = info.st_mtim;
#endif
    // For example, 5 s and 250000000 ns give 5250.
    stamp.modified = qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
    stamp.size = qint64(info.st_size);
    stamp.isFile = true;
#endif
    return stamp;
}
