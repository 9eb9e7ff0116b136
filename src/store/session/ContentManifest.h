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
// fixed number of parts: the files at the folder's top share one part (they change with every
// commit), the rest go by their first path part (the subfolder below the top), and each part is an
// object of its own, compressed: a change of one element folder makes one new part, the others are
// the objects they were. Parts written by earlier versions of the editor (another spread and
// another form of entry) are read as well.
//
// A reference file names the parts of one manifest and carries its owner's own bytes (what the
// owner needs to know of it, opaque here). The versions of the history are reference files: every
// "*.version" file below "<root>/history" counts for the store's sweep, which keeps its parts and
// every content they list, the chunks of a chunked content too.
//
// A content may be kept packed (compressed) when that makes it much smaller (an unit description,
// say); it is then an object of its own, named after the packed bytes, and ReadManifestContent
// unpacks it and checks the size it gives. A large text file (the element script and the attribute
// files of a large component) is kept chunked (ContentChunks.h): its object lists its chunks, and
// a change of one line stores one chunk.

// One entry of a manifest: a file with its content, or a folder (no content: empty name).
struct ManifestEntry
{
    QString path;         // below the manifest's folder, "/" between the parts
    QString name;         // the content's object; empty for a folder
    qint64 size = 0;      // the file's size in bytes (unpacked)
    qint64 modified = 0;  // its modification time when recorded, milliseconds since 1970 UTC
    bool packed = false;  // the object holds the bytes compressed
    bool chunked = false; // the object lists the chunks that hold the bytes

    bool isFolder() const { return name.isEmpty(); }
    bool operator==(const ManifestEntry &other) const
    {
        return path == other.path && name == other.name && size == other.size && modified == other.modified
            && packed == other.packed && chunked == other.chunked;
    }
};

// A manifest as its parts hold it: each part's object and its entries, sorted by path.
struct ManifestParts
{
    QStringList names;
    QList<QList<ManifestEntry>> entries;
};

// A reference file's content: its owner's bytes and the manifest's parts.
struct ReferenceFile
{
    QByteArray payload;
    QStringList parts;
};

// The folder below the store's root whose "*.version" files are reference files.
QString HistoryFolder(const ContentStore &store);

// How many parts a manifest is spread over, and the part an entry goes into.
int ManifestPartCount();
int ManifestPartOf(const ManifestEntry &entry);

// Entries spread over the parts by ManifestPartOf, each part sorted by path.
QList<QList<ManifestEntry>> SplitManifest(const QList<ManifestEntry> &entries);

// The entries of all parts as one list sorted by path (each part sorted already).
QList<ManifestEntry> MergeManifestParts(const QList<QList<ManifestEntry>> &parts);

// Puts a manifest's parts into the store (a part that is there already is not written again) and
// returns them. A part whose entries are those of the same part of previous is taken by its name
// without being made again. Throws StoreError when a part cannot be written.
ManifestParts PutManifestParts(const ContentStore &store, const QList<QList<ManifestEntry>> &parts,
                               const ManifestParts &previous = {});

// Puts a manifest given as one list (spread by SplitManifest) and returns its parts' names.
QStringList PutManifest(const ContentStore &store, const QList<ManifestEntry> &entries);

// The parts of a manifest with their entries. Throws StoreError naming the part that is missing,
// damaged, or not a whole part of a known format, or that lists an entry with an unsafe path.
ManifestParts ReadManifestParts(const ContentStore &store, const QStringList &parts);

// The entries of a manifest but those of the parts named in shared, with every file at the top
// all the same (two manifests compared need not read the parts they share), sorted by path.
// Throws StoreError as ReadManifestParts.
QList<ManifestEntry> ReadManifestBesides(const ContentStore &store, const QStringList &parts, const QSet<QString> &shared);

// The entries of a manifest, sorted by path. Throws StoreError as ReadManifestParts.
QList<ManifestEntry> ReadManifest(const ContentStore &store, const QStringList &parts);

// A content the caller knows in memory: an entry and its bytes (as it put or read them).
struct KnownContent
{
    ManifestEntry entry;
    QByteArray bytes;
};

// True when a file of that path and size is kept chunked.
bool IsChunkedContent(const QString &path, qint64 size);

// Puts a file's bytes into the store as an entry's content: chunked when it is a large text file,
// packed when that saves at least a quarter of a text-like file, plain otherwise. With previous
// (the file's content when last recorded), the same bytes are its entry again and the chunks it
// shares with them are taken by their names, without being packed and stored again. Throws
// StoreError as ContentStore::putBytes.
ManifestEntry PutManifestContent(const ContentStore &store, const QString &path, const QByteArray &bytes,
                                 qint64 modified, const KnownContent *previous = nullptr);

// The bytes of a file entry, unpacked or put together from its chunks, each object checked
// against its name and the sizes given. Throws StoreError naming the object that is missing or
// damaged.
QByteArray ReadManifestContent(const ContentStore &store, const ManifestEntry &entry);

// The objects a file entry's content is kept in: its own and, when chunked, its chunks. Throws
// StoreError naming the list of chunks when it cannot be read.
QStringList ObjectsOfContent(const ContentStore &store, const ManifestEntry &entry);

// A reference file as bytes: a mark, the format's version, the content and its digest.
QByteArray EncodeReferenceFile(const ReferenceFile &file);

// Reads a reference file's bytes back. Throws StoreError saying why when they are not a whole
// reference file of this format.
ReferenceFile DecodeReferenceFile(const QByteArray &bytes);

// Every object the reference files below the history folder keep: their parts and the contents
// those list (with the chunks of chunked ones). Throws StoreError when one of them, one of its
// parts or a list of chunks cannot be read.
QSet<QString> ObjectsOfHistory(const ContentStore &store);
