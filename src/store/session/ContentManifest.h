// Lists of a folder's files kept in the content store, and the files that refer to such lists.
#pragma once

#include "ContentStore.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// A manifest is the list of a folder's files with their contents, kept in the content store so
// that two manifests that differ in a few files share all the rest. Its entries are spread over a
// fixed number of parts by their first path part (the file itself at the folder's top, the
// subfolder below it), and each part is an object of its own, compressed: a change of one element
// folder makes one new part, the others are the objects they were.
//
// A reference file names the parts of one manifest and carries its owner's own bytes (what the
// owner needs to know of it, opaque here). The versions of the history are reference files: every
// "*.version" file below "<root>/history" counts for the store's sweep, which keeps its parts and
// every content they list.
//
// A content may be kept packed (compressed) when that makes it much smaller (the element script
// and the attribute files of a large component); it is then an object of its own, named after the
// packed bytes, and ReadManifestContent unpacks it and checks the size it gives.

// One entry of a manifest: a file with its content, or a folder (no content: empty name).
struct ManifestEntry
{
    QString path;        // below the manifest's folder, "/" between the parts
    QString name;        // the content's object; empty for a folder
    qint64 size = 0;     // the file's size in bytes (unpacked)
    qint64 modified = 0; // its modification time when recorded, milliseconds since 1970 UTC
    bool packed = false; // the object holds the bytes compressed

    bool isFolder() const { return name.isEmpty(); }
    bool operator==(const ManifestEntry &other) const
    {
        return path == other.path && name == other.name && size == other.size && modified == other.modified
            && packed == other.packed;
    }
};

// A reference file's content: its owner's bytes and the manifest's parts.
struct ReferenceFile
{
    QByteArray payload;
    QStringList parts;
};

// The folder below the store's root whose "*.version" files are reference files.
QString HistoryFolder(const ContentStore &store);

// Puts a manifest's parts into the store (a part that is there already is not written again) and
// returns their names in order. A part whose entries are those of the same part of a previous
// manifest (previousEntries, kept in previousParts) is taken as it is, without being made again.
// Throws StoreError when a part cannot be written.
QStringList PutManifest(const ContentStore &store, const QList<ManifestEntry> &entries,
                        const QList<ManifestEntry> &previousEntries = {}, const QStringList &previousParts = {});

// The entries of a manifest, sorted by path. Throws StoreError naming the part that is missing,
// damaged, or not a whole part of this format, or that lists an entry with an unsafe path.
QList<ManifestEntry> ReadManifest(const ContentStore &store, const QStringList &parts);

// Puts a file's bytes into the store as an entry's content: packed when that saves at least a
// quarter of a text-like file, plain otherwise. Throws StoreError as ContentStore::putBytes.
ManifestEntry PutManifestContent(const ContentStore &store, const QString &path, const QByteArray &bytes,
                                 qint64 modified);

// The bytes of a file entry, unpacked and checked against its object's name and its size. Throws
// StoreError naming the object when it is missing or damaged.
QByteArray ReadManifestContent(const ContentStore &store, const ManifestEntry &entry);

// A reference file as bytes: a mark, the format's version, the content and its digest.
QByteArray EncodeReferenceFile(const ReferenceFile &file);

// Reads a reference file's bytes back. Throws StoreError saying why when they are not a whole
// reference file of this format.
ReferenceFile DecodeReferenceFile(const QByteArray &bytes);

// Every object the reference files below the history folder keep: their parts and the contents
// those list. Throws StoreError when one of them, or one of its parts, cannot be read.
QSet<QString> ObjectsOfHistory(const ContentStore &store);
