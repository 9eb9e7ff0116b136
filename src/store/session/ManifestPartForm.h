// The bytes of one manifest part, in the form the editor writes and the form it wrote first.
#pragma once

#include "ContentManifest.h"

#include <QByteArray>
#include <QList>

// A part is compressed (qCompress). Unpacked, the form written now is a mark and the number of
// entries (unsigned LEB128 numbers throughout), then for each entry, sorted by path:
//
//   its kind (a byte: folder, file kept plain, packed or chunked), the number of UTF-16 units its
//   path shares with the path before it and the rest of the path as UTF-8 (its byte count, then
//   the bytes), for a file its content's digest (32 bytes), then its size and its modification
//   time (zigzag)
//
// so that a part of a thousand entries of an element folder's tree stays small to read and to
// keep. The first form, still read, was a QDataStream of the entries in full with a flag
// "packed" each.

// A part's entries (sorted by path) as the object's bytes.
QByteArray EncodeManifestPart(const QList<ManifestEntry> &entries);

// An object's bytes read back as a part's entries, sorted by path. Throws StoreError when they are
// not a whole part of either form, or when an entry has an unsafe path.
QList<ManifestEntry> DecodeManifestPart(const QByteArray &bytes);
