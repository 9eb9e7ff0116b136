#include "ComponentLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace {

// The folder's absolute path, links and "." resolved as far as the folder exists.
QString canonicalFolder(const QString &folder)
{
    QFileInfo info(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // Not there yet (a new component): its parent's canonical path and its own name.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? info.absoluteFilePath() : parent + QLatin1Char('/') + info.fileName();
}

// A lock file that only asks: never stale by age, only when its editor has gone.
std::unique_ptr<QLockFile> lockFileOf(const QString &path)
{
    auto file = std::make_unique<QLockFile>(path);
    file->setStaleLockTime(0);
    return file;
}

void readHolder(const QLockFile &file, LockHolder *holder)
{
    if (!holder)
        return;
    QString application;
    *holder = LockHolder();
    file.getLockInfo(&holder->pid, &holder->host, &application);
}

} // namespace

QString ComponentFolderKey(const QString &componentFolder)
{
    QString key = canonicalFolder(componentFolder);
#ifdef Q_OS_WIN
    key = key.toLower();
#endif
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

QString ComponentLockPath(const QString &componentFolder)
{
    return QDir::tempPath() + QStringLiteral("/tirno-editor-") + ComponentFolderKey(componentFolder) + QStringLiteral(".lock");
}

bool IsHeldByAnotherEditor(const QString &componentFolder, LockHolder *holder)
{
    const std::unique_ptr<QLockFile> file = lockFileOf(ComponentLockPath(componentFolder));
    if (file->tryLock(0)) {
        file->unlock();
        return false;
    }
    readHolder(*file, holder);
    return true;
}

ComponentLock::ComponentLock() = default;

ComponentLock::~ComponentLock()
{
    release();
}

ComponentLock::ComponentLock(ComponentLock &&other) noexcept = default;

ComponentLock &ComponentLock::operator=(ComponentLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_file = std::move(other.m_file);
        m_path = std::move(other.m_path);
        other.m_path.clear();
    }
    return *this;
}

bool ComponentLock::acquire(const QString &componentFolder, LockHolder *holder)
{
    const QString path = ComponentLockPath(componentFolder);
    if (m_file && path == m_path)
        return true;
    std::unique_ptr<QLockFile> file = lockFileOf(path);
    // tryLock removes a stale lock (its editor has died) and takes it.
    if (!file->tryLock(0)) {
        readHolder(*file, holder);
        return false;
    }
    release();
    m_file = std::move(file);
    m_path = path;
    return true;
}

void ComponentLock::release()
{
    if (m_file)
        m_file->unlock();
    m_file.reset();
    m_path.clear();
}

bool ComponentLock::holds(const QString &componentFolder) const
{
    return m_file && ComponentLockPath(componentFolder) == m_path;
}
