// One editor at a time per component: the lock file, stale locks taken over.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One editor at a time per component: a lock file per component folder, kept outside the store
// (in the system's temporary folder) so the generator never meets it. A lock whose editor has died
// is stale and is taken over; a living editor's lock never goes stale with age.

// The editor that holds a lock: its process ID and the name of its computer.
struct LockHolder
{
    qint64 pid = 0;
    QString host;
};

// The name of a component folder's own files outside the store (its lock, its crash journal): a
// hash of the folder's full path, without letter case on Windows. The folder need not exist yet.
QString ComponentFolderKey(const QString &componentFolder);

// The lock file of a component folder: named after a hash of the folder's full path (without
// letter case on Windows, where names differ only in case name the same folder). The folder need
// not exist yet.
QString ComponentLockPath(const QString &componentFolder);

// True when another running editor (another window counts) holds the folder; holder, when given,
// names it.
bool IsHeldByAnotherEditor(const QString &componentFolder, LockHolder *holder = nullptr);

// An editor's hold on one component folder; released when it goes.
class ComponentLock
{
public:
    ComponentLock();
    ~ComponentLock();
    ComponentLock(const ComponentLock &) = delete;
    ComponentLock &operator=(const ComponentLock &) = delete;
    // Taking over another lock's hold lets this one's go.
    ComponentLock(ComponentLock &&other) noexcept;
    ComponentLock &operator=(ComponentLock &&other) noexcept;

    // Holds the folder instead of the one held before (kept when it is the same folder). False,
    // holding what it held before, when another running editor holds it; holder then names it.
    bool acquire(const QString &componentFolder, LockHolder *holder = nullptr);

    // Lets the held folder go; nothing happens when none is held.
    void release();

    // True when this lock holds that folder.
    bool holds(const QString &componentFolder) const;

private:
    std::unique_ptr<QLockFile> m_file;
    QString m_path;
};
