// Large text files kept in the content store as chunks, so that a change of one line stores one chunk.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A large text file (the element script, an attribute file of a large component) changes a line
// or two at a time. It is kept as chunks cut at line ends where its content says (a cut depends on
// the bytes just before it, never on where the file starts), so that a changed line changes its
// own chunk and the cuts around it stay where they were: the other chunks keep their names and
// are not stored again. Each chunk is an object of its own, packed; the file's own object is the
// list of its chunks:
//
//   mark, then (QDataStream) the number of chunks and for each its object's digest and its
//   unpacked size

// One chunk of a file: its object (the packed bytes) and its size unpacked.
struct ContentChunk
{
    QString name;
    qint64 size = 0;

    bool operator==(const ContentChunk &other) const { return name == other.name && size == other.size; }
};

// Where the chunks of bytes end, in order (the last at bytes.size(); none for no bytes). A cut
// falls after a line end where the hash of the last eight lines has a chosen form, at least 2 KiB
// after the cut before it; a run without such a line end is cut every 64 KiB.
QList<qsizetype> ChunkEnds(const QByteArray &bytes);

// A chunk's bytes as its object holds them (packed).
QByteArray PackChunk(const QByteArray &bytes);

// A chunk object's bytes unpacked and checked against the size the list gives. Throws StoreError
// saying what is wrong (the caller names the object).
QByteArray UnpackChunk(const QByteArray &stored, qint64 size);

// A list of chunks as its object's bytes.
QByteArray EncodeChunkList(const QList<ContentChunk> &chunks);

// An object's bytes read back as a list of chunks. Throws StoreError when they are not a whole
// list of this format.
QList<ContentChunk> DecodeChunkList(const QByteArray &bytes);
