/*
 * Reads, replaces and deletes single files, turning failures into StoreError. Both writing and
 * deleting resolve the path, ask the shared failure hook, lift a read-only state and only then
 * touch the file. That order matters: a refusal by the hook comes before any permission has
 * changed.
 */
#include "FileIo.h"

#include "Paths.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

WriteFailureHook &failureHook()
{
    static WriteFailureHook hook;
    return hook;
}

} // namespace

void SetWriteFailureHook(WriteFailureHook hook)
{
    failureHook() = std::move(hook);
}

bool WriteAllowed(const QString &path)
{
    // The hook is tested first because calling an empty std::function throws.
    return !(failureHook() && failureHook()(path));
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(ResolveCase(path));
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Не удалось открыть файл \"%1\" для чтения: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so only this check tells a cut-off read
    // from a whole one.
    if (file.error() != QFileDevice::NoError)
        throw StoreError(QStringLiteral("Не удалось прочитать файл \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}

void WriteFileAtomic(const QString &path, const QByteArray &bytes)
{
    const QString target = ResolveCase(path);
    // Throws every time, so no statement after a call to it runs; clean-up has to come before.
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
        // The reason is saved before the clean-up calls, which could replace it.
        const QString reason = file.errorString();
        file.cancelWriting();
        restore();
        fail(reason);
    }
    // The bytes sit in a temporary file until commit renames it over the target, so the old
    // content survives every failure above.
    if (!file.commit()) {
        restore();
        fail(file.errorString());
    }
}

QFileDevice::Permissions MakeWritable(const QString &path)
{
    const QFileInfo info(path);
    // Links are left out because changing permissions through one would alter the file it points
    // to. The empty result also stands for a missing path or a folder.
    if (!info.exists() || info.isDir() || info.isSymLink())
        return {};
    const QFileDevice::Permissions permissions = info.permissions();
    if (!(permissions & QFileDevice::WriteOwner))
        QFile::setPermissions(path, permissions | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    // The value read before the change, so the caller can put it back.
    return permissions;
}

void RemoveFileIfExists(const QString &path)
{
    const QString target = ResolveCase(path);
    QFileInfo info(target);
    // A link whose target is gone does not "exist" but is still an entry to delete, hence the
    // second test.
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file(target);
    const bool refused = !WriteAllowed(target);
    const QFileDevice::Permissions before = refused ? QFileDevice::Permissions() : MakeWritable(target);
    // A refusal skips the removal, and the permissions are then neither lifted nor restored.
    const bool removed = !refused && file.remove();
    if (!removed && !refused && before != QFile::permissions(target))
        QFile::setPermissions(target, before);
    if (!removed)
        throw StoreError(QStringLiteral("Не удалось удалить файл \"%1\": %2")
                             .arg(QDir::toNativeSeparators(target),
                                  refused ? QStringLiteral("Permission denied") : file.errorString()));
}
