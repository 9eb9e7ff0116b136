// What differs between two versions of a component: its elements, their texts, their files.
#pragma once

#include "ContentManifest.h"
#include "ElementScript.h"
#include "VersionHistory.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// Two versions compared as the author sees a component: elements by ID (from the element script
// and the attribute files of each), the texts of the elements in both (captions and hints, old and
// new), and the files of each element folder and of the component's own top (info.ini, say). The
// element script and the attribute files themselves are not listed as files: their differences
// are the elements' and texts'. Contents are compared by their names in the content store, so
// only the files that differ are read.

enum class ElementDifference { Added, Removed, Moved, Changed, MovedAndChanged };

// One element that differs: added and changed ones as they are in the newer version, removed ones
// as they were.
struct ElementDiff
{
    QString id;
    ElementDifference difference = ElementDifference::Changed;
    ElementKind kind = ElementKind::Label;
    QString captionRus;
    QString parentId;  // empty at the top level
};

// One text of an element that is in both versions.
struct TextDiff
{
    QString id;
    QString field;  // "Название (англ.)", "Название (рус.)", "Подсказка (рус.)", "Подсказка (англ.)"
    QString before;
    QString after;
};

enum class FileDifference { Added, Removed, Changed };

// One file that differs, below an element folder or at the component's top.
struct FileDiff
{
    QString elementId;     // the element folder's ID ("ID_" + ID); empty at the component's top
    QString path;          // below the component folder
    FileDifference difference = FileDifference::Changed;
    ManifestEntry before;  // empty path when added
    ManifestEntry after;   // empty path when removed
};

struct VersionDiff
{
    QList<ElementDiff> elements;  // in the newer version's order, then the removed ones
    QList<TextDiff> texts;        // in the newer version's order
    QList<FileDiff> files;        // by path

    VersionSummary summary() const;
};

// The differences from one manifest to another. Throws StoreError naming a content that cannot be
// read (only those of the element script and attribute files that differ are read; those given in
// known, bytes by object name, are taken from there).
VersionDiff DiffManifests(const QList<ManifestEntry> &before, const QList<ManifestEntry> &after,
                          const ContentStore &store = ContentStore(), const QHash<QString, QByteArray> &known = {});

// The differences from version olderId to version newerId of a component. Throws StoreError as
// ReadVersion and DiffManifests.
VersionDiff DiffVersions(const QString &componentFolder, const QString &olderId, const QString &newerId,
                         const ContentStore &store = ContentStore());

// The differences from a version to the component folder as it is now. The folder is looked at
// against the newest version, as a restore looks at it: the files at the top, the subfolders whose
// own time is not before that version's (a file put in, replaced or removed there since) and those
// it does not know are looked at whole; every other subfolder is taken as recorded while each file
// it has there keeps its size and time. So a known file changed by hand anywhere is seen (even
// with its size kept), and so is a file removed, or added by hand right in an element folder since
// that version; a file added by hand deeper down (below "Files for copy") is not, as the commit's
// recording does not see it: looking at the times of every folder of every element tree would cost
// as much as the whole walk. Only the manifest parts that may differ are read and compared. Throws
// StoreError as ReadVersion, SnapshotComponent and DiffManifests.
VersionDiff DiffWithCurrent(const QString &componentFolder, const QString &id, const ContentStore &store = ContentStore());
