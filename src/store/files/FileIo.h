// Reading, atomic writing and deleting of single files; the one door every write goes through.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

// Every file the editor writes or deletes passes through here, so that a write is always atomic
// and a test can make any single write fail.

// Reads a whole file; throws StoreError when it is missing or unreadable.
QByteArray ReadWholeFile(const QString &path);

// Replaces (or creates) a file with the bytes, atomically: on failure the old file stays as it was.
// A read-only file (copied from a zip, a CD or a version-control tool) is replaced all the same.
// Throws StoreError naming the file and the system's reason.
void WriteFileAtomic(const QString &path, const QByteArray &bytes);

// Appends the bytes to an existing file and has them on the disk before returning (for the
// editor's own files whose format reads a last part cut short as absent: on failure, or when the
// process dies meanwhile, the file may end in part of the bytes). Throws StoreError naming the file
// and the system's reason.
void AppendToFileDurably(const QString &path, const QByteArray &bytes);

// Deletes a file when it exists, a read-only one included; throws StoreError when it exists and
// cannot be deleted.
void RemoveFileIfExists(const QString &path);

// Clears the read-only state of a file the editor is about to replace or delete (the read-only
// attribute on Windows, the owner's write permission elsewhere). Returns the permissions it had, to
// be put back when the replacement fails; a missing file is left alone.
QFileDevice::Permissions MakeWritable(const QString &path);

// Test seam: asked before every write and every deletion with the target path; answering true
// makes it fail as a full disk or a locked file would. An empty function (the default) lets
// everything through.
using WriteFailureHook = std::function<bool(const QString &path)>;
void SetWriteFailureHook(WriteFailureHook hook);

// False when the test seam makes the write of this path fail; for the writers that do not go
// through WriteFileAtomic (file copies), so that they fail the same way.
bool WriteAllowed(const QString &path);
