// Going back to a version: the whole component folder, or one element brought back as a paste.
#pragma once

#include "ElementClipboard.h"
#include "StoreError.h"
#include "VersionHistory.h"

#include <QString>
#include <QStringList>

// Restoring makes the component folder exactly one version: the folder as it is is recorded first
// (so the restore can be taken back): the files at the top and the subfolders in which the version
// differs from the newest one are looked at whole, every other file the newest version knows by
// its size and time, and its subfolder whole when it is not as recorded; a file added by hand
// since to such a subfolder is not seen, and it stays. Every content the restore will write is
// read and checked before anything is touched (a damaged one refuses the restore and names the
// file), files and folders the version lacks go to the trash, and the result is recorded as a
// version of its own. A write or a trash refusal part-way puts back what was done: the component
// is then as it was. The caller holds the component (its lock) and has dealt with a waiting crash
// journal first.

// The refusal of a version that cannot be restored: not in the history, unreadable, or a content
// it needs damaged or missing. Nothing was touched.
class VersionUnrestorable : public StoreError
{
public:
    using StoreError::StoreError;
};

// What a restore did.
struct RestoreResult
{
    VersionInfo before;       // the state before, as recorded (the newest version when nothing had changed)
    VersionInfo restored;     // the version the restore recorded; empty ID when recording it failed
    int written = 0;          // files written
    QStringList trashed;      // paths below the component folder that went to the trash
    QString historyFailure;   // why the restored state is not recorded (the restore stands), or empty
};

// Restores version id of a component folder. Throws VersionUnrestorable when the version cannot be
// read or a content it needs is damaged or missing (nothing is touched), StoreError when the state
// before cannot be recorded (nothing is touched) or a write or the trash fails (what was done is
// put back, and the text says so, or names what could not be put back).
RestoreResult RestoreVersion(const QString &componentFolder, const QString &id,
                             const ContentStore &store = ContentStore());

// "Вернуть элемент": element elementId of version id with its children, as a copy that
// PasteElements puts into a working state: its script lines, its entries of the version's
// attribute files, its value editors' steps, and the files of its element folders (each as an
// object of the content store, captured, so the commit copies them). Empty when the version has no
// such element. Throws StoreError when the version or a content it needs cannot be read.
CopiedElements CopyElementFromVersion(const QString &componentFolder, const QString &id, const QString &elementId,
                                      const ContentStore &store = ContentStore());
