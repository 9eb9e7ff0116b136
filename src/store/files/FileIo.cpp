/*
 * Reads, replaces, appends to and deletes single files, throwing StoreError with the path and a
 * reason when that fails. Replacing and deleting share one sequence: resolve the path, ask the
 * failure hook, lift the read-only state, act, and go back to the old permissions if the action
 * failed. Appending takes the path as given and works on a raw descriptor, because it has to sync
 * before it returns. The hook is the only state kept between calls and has no lock, so set it
 * while no other thread is writing.
 */
#include "FileIo.h"

#include "Paths.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Hands out a reference, so the same function serves to set and to ask the hook; the static is
// built on first use, whatever the order of static initialisation.
WriteFailureHook &failureHook()
{
    static WriteFailureHook hook;
    return hook;
}

// The C runtime's file descriptors, to append and sync without a temporary file.
#ifdef Q_OS_WIN
int openForAppend(const QString &path)
{
    // Without _O_CREAT a missing file is an error, and _O_BINARY keeps "\n" bytes from being
    // written as "\r\n".
    return _wopen(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), _O_WRONLY | _O_APPEND | _O_BINARY);
}
long long writeSome(int fd, const char *data, unsigned size)
{
    return _write(fd, data, size);
}
bool syncFile(int fd)
{
    return _commit(fd) == 0;
}
int closeFile(int fd)
{
    return _close(fd);
}
#else
int openForAppend(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
}
long long writeSome(int fd, const char *data, unsigned size)
{
    return ::write(fd, data, size);
}
bool syncFile(int fd)
{
    return ::fdatasync(fd) == 0;
}
int closeFile(int fd)
{
    return ::close(fd);
}
#endif

} // namespace

void SetWriteFailureHook(WriteFailureHook hook)
{
    failureHook() = std::move(hook);
}

bool WriteAllowed(const QString &path)
{
    // The first test is for an empty hook: calling an empty std::function would throw.
    return !(failureHook() && failureHook()(path));
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(ResolveCase(path));
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Не удалось открыть файл \"%1\" для чтения: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so only this check tells a partial read
    // from a short file.
    if (file.error() != QFileDevice::NoError)
        throw StoreError(QStringLiteral("Не удалось прочитать файл \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}

void WriteFileAtomic(const QString &path, const QByteArray &bytes)
{
    const QString target = ResolveCase(path);
    // Always throws, so nothing after a call to it runs; cleanup has to come first.
    auto fail = [&](const QString &reason) {
        throw StoreError(QStringLiteral("Не удалось записать файл \"%1\": %2")
                             .arg(QDir::toNativeSeparators(target), reason));
    };
    if (!WriteAllowed(target))
        fail(QStringLiteral("No space left on device"));

    // A read-only target is the editor's own file all the same; it gets its state back when the
    // replacement fails.
    const QFileDevice::Permissions before = MakeWritable(target);
    auto restore = [&] {
        if (before != QFile::permissions(target))
            QFile::setPermissions(target, before);
    };
    QSaveFile file(target);
    // A read-only target cannot be replaced in place on every platform; QSaveFile would fall back
    // to writing directly, which is exactly what must never happen.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        restore();
        fail(file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        restore();
        fail(reason);
    }
    // Until commit renames it over the target, the new content sits in a temporary file and the
    // old file is whole.
    if (!file.commit()) {
        restore();
        fail(file.errorString());
    }
}

void AppendToFileDurably(const QString &path, const QByteArray &bytes)
{
    auto fail = [&](int error) {
        throw StoreError(QStringLiteral("Не удалось дописать файл \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), qt_error_string(error)));
    };
    if (!WriteAllowed(path))
        fail(ENOSPC);
    const int fd = openForAppend(path);
    if (fd < 0)
        fail(errno);
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Caps one call at 1 GiB so the count fits the unsigned parameter and the int that _write
        // returns: 2.5 GiB goes out as 1, 1 and 0.5 GiB, if no call falls short.
        const long long written = writeSome(fd, bytes.constData() + done, unsigned(qMin<qsizetype>(bytes.size() - done, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno and would loop forever, so it counts as a full disk.
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            closeFile(fd);
            fail(error);
        }
        done += qsizetype(written);
    }
    if (!syncFile(fd)) {
        // Saved first, since closing may overwrite errno.
        const int error = errno;
        closeFile(fd);
        fail(error);
    }
    if (closeFile(fd) != 0)
        fail(errno);
}

QFileDevice::Permissions MakeWritable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || info.isSymLink())
        return {};
    const QFileDevice::Permissions permissions = info.permissions();
    // For example, r--r--r-- becomes rw-r--r--, while the caller still receives the old value. A
    // failure here is not reported; it shows when the caller writes or deletes.
    if (!(permissions & QFileDevice::WriteOwner))
        QFile::setPermissions(path, permissions | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return permissions;
}

void RemoveFileIfExists(const QString &path)
{
    const QString target = ResolveCase(path);
    QFileInfo info(target);
    // exists() follows links, so a link whose target is gone needs the second test to be deleted
    // too.
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file(target);
    // Asked once and kept: a refused deletion leaves the permissions alone and has no system error
    // to quote.
    const bool refused = !WriteAllowed(target);
    const QFileDevice::Permissions before = refused ? QFileDevice::Permissions() : MakeWritable(target);
    const bool removed = !refused && file.remove();
    if (!removed && !refused && before != QFile::permissions(target))
        QFile::setPermissions(target, before);
    if (!removed)
        throw StoreError(QStringLiteral("Не удалось удалить файл \"%1\": %2")
                             .arg(QDir::toNativeSeparators(target),
                                  refused ? QStringLiteral("Permission denied") : file.errorString()));
}
