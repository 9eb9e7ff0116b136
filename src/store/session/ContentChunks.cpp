#include "ContentChunks.h"

#include "ContentStore.h"
#include "StoreError.h"

#include <QDataStream>
#include <QIODevice>

#include <array>

namespace {

const QByteArray kListMark = QByteArrayLiteral("TIRNO-CHUNKS\r\n");
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
constexpr qsizetype kSmallest = 2 * 1024;
constexpr qsizetype kLargest = 64 * 1024;
constexpr int kContextLines = 8;
// A cut after one line end in 128 (seven bits of the hash): about 4 KiB apart in a script.
constexpr quint64 kCutMask = 0xFE00000000000000ull;
constexpr int kPackLevel = 6;

// The hashes are the program's own and fixed for good: the cuts of a content must fall where
// they fell before, in every version of the program and on every system.
quint64 mix(quint64 z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

// A line end may be a cut when the hash of the lines before it (the last eight, an element of the
// script with its ID, an entry of an attribute file with its own) has its top bits clear. Lines
// that repeat word for word (the comments of the script) therefore never decide a cut alone.
QList<qsizetype> ChunkEnds(const QByteArray &bytes)
{
    QList<qsizetype> ends;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    std::array<quint64, kContextLines> recent{};
    int newest = 0;
    qsizetype start = 0;
    quint64 line = 0xCBF29CE484222325ull;  // FNV-1a
    for (qsizetype i = 0; i < size; ++i) {
        line = (line ^ data[i]) * 0x100000001B3ull;
        const qsizetype length = i + 1 - start;
        bool cut = length >= kLargest;
        if (data[i] == '\n') {
            newest = (newest + 1) % kContextLines;
            recent[newest] = line;
            line = 0xCBF29CE484222325ull;
            if (!cut && length >= kSmallest) {
                quint64 context = 0;
                for (int k = 0; k < kContextLines; ++k)
                    context = mix(context ^ recent[(newest + kContextLines - k) % kContextLines]);
                cut = (context & kCutMask) == 0;
            }
        }
        if (cut) {
            ends << i + 1;
            start = i + 1;
        }
    }
    if (start < size)
        ends << size;
    return ends;
}

QByteArray PackChunk(const QByteArray &bytes)
{
    return qCompress(bytes, kPackLevel);
}

QByteArray UnpackChunk(const QByteArray &stored, qint64 size)
{
    const QByteArray bytes = qUncompress(stored);
    if (bytes.size() != size)
        throw StoreError(QStringLiteral("в нём не %1 байт части файла").arg(size));
    return bytes;
}

QByteArray EncodeChunkList(const QList<ContentChunk> &chunks)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out.writeRawData(kListMark.constData(), int(kListMark.size()));
    out << qint32(chunks.size());
    for (const ContentChunk &chunk : chunks)
        out << QByteArray::fromHex(chunk.name.toLatin1()) << chunk.size;
    return bytes;
}

QList<ContentChunk> DecodeChunkList(const QByteArray &bytes)
{
    if (!bytes.startsWith(kListMark))
        throw StoreError(QStringLiteral("это не список частей файла"));
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    in.skipRawData(int(kListMark.size()));
    qint32 count = 0;
    in >> count;
    QList<ContentChunk> chunks;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray digest;
        ContentChunk chunk;
        in >> digest >> chunk.size;
        chunk.name = QString::fromLatin1(digest.toHex());
        if (in.status() != QDataStream::Ok || !IsContentName(chunk.name) || chunk.size < 0)
            throw StoreError(QStringLiteral("список частей файла не читается"));
        chunks.append(chunk);
    }
    if (count < 0 || in.status() != QDataStream::Ok || !in.atEnd())
        throw StoreError(QStringLiteral("список частей файла не читается"));
    return chunks;
}
