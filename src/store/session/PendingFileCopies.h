// Files waiting to be copied into pasted elements' folders at the commit.
#pragma once

#include <QDataStream>
#include <QList>
#include <QString>
#include <QStringList>

// Files of element folders waiting to be copied into the folders of pasted elements. A paste
// records them in the working state instead of copying at once, so that undo, the element page's
// Back and the shutdown leave the store untouched; the commit copies them into the new element
// folders, after those folders are made.

// One file to copy: from the source file to "ID_" + id + "/" + relativePath of the component.
struct PendingFileCopy
{
    QString id;           // the pasted element's ID
    QString relativePath; // below its element folder, "/" between the parts
    QString source;       // the absolute path of the file to copy
    QString content{};    // for a captured file (source is then an object of the editor's content
                          // store): the SHA-256 its bytes must have; empty for any other file

    bool operator==(const PendingFileCopy &other) const
    {
        return id == other.id && relativePath == other.relativePath && source == other.source
            && content == other.content;
    }
};

// The stream form (the crash journal's): the four fields in order.
QDataStream &operator<<(QDataStream &out, const PendingFileCopy &copy);
QDataStream &operator>>(QDataStream &in, PendingFileCopy &copy);

// A file of an element folder: its path below the folder and its absolute path (for a captured
// file, the path of its object in the editor's content store and the object's name).
struct ElementFolderFile
{
    QString relativePath;
    QString source;
    QString content{};

    bool operator==(const ElementFolderFile &other) const
    {
        return relativePath == other.relativePath && source == other.source && content == other.content;
    }
};

// Every file below an element folder (hidden ones included; links and junctions are neither
// listed nor entered), sorted by path, except "Increment.ini" directly in the folder (the step
// travels with the element's other values). A missing folder has none.
QList<ElementFolderFile> ListElementFolderFiles(const QString &elementFolder);

// True when a relative path below an element folder stays inside it: parts separated by "/",
// each a safe name (not empty, ".", "..", and without "\", ":" or NUL).
bool IsSafeRelativePath(const QString &relativePath);

// Drops the copies meant for elements that are no longer there (deleted before the commit).
void DropPendingFileCopies(QList<PendingFileCopy> &copies, const QStringList &ids);

// The commit's part: copies every file whose ID is among liveIds (upper-cased IDs of the
// script's elements) into its element folder, creating the folders it needs. A file already
// there is kept (it was put there after the paste, a new screenshot say); a copy with an unsafe
// ID or path is skipped. Returns the sources that were missing, in order; the rest is copied all
// the same. Throws StoreError naming the file when a copy cannot be written, or naming the object
// when a captured file's bytes no longer match its content name.
QStringList CopyPendingFiles(const QString &componentPath, const QList<PendingFileCopy> &copies,
                             const QStringList &liveIds);
