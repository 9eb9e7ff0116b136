/*
 * Turns a list of manifest entries into one compressed block of bytes and back. Encoding writes a
 * mark, a count and then each entry, storing a path as what differs from the path before it, so
 * entries can only be read from the first onward. Decoding unpacks the block, lets the mark choose
 * between two readers, and sorts the result if needed. Both readers pull fields through one
 * bounds-checked cursor, and a malformed field raises StoreError instead of giving a partial list.
 */
#include "ManifestPartForm.h"

#include "PendingFileCopies.h"
#include "StoreError.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

// Neither mark is a prefix of the other (they part after "PART"), so the order in which they are
// tested does not matter.
const QByteArray kFirstMark = QByteArrayLiteral("TIRNO-MANIFEST-PART\r\n");
const QByteArray kMark = QByteArrayLiteral("TIRNO-MANIFEST-PART-2\r\n");
constexpr int kDigestBytes = 32;

// The values are stored as bytes in the parts, so existing ones must keep their numbers;
// decodeForm refuses a byte above Chunked.
enum class Kind : quint8 { Folder = 0, Plain = 1, Packed = 2, Chunked = 3 };

[[noreturn]] void unreadable()
{
    throw StoreError(QStringLiteral("список файлов версии не читается"));
}

bool byPath(const ManifestEntry &a, const ManifestEntry &b)
{
    return a.path < b.path;
}

// Seven bits a byte, lowest first, the high bit meaning that more follow: 300 becomes 0xAC 0x02.
void putNumber(QByteArray &out, quint64 value)
{
    while (value >= 0x80) {
        out.append(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
quint64 zigzag(qint64 value)
{
    return (quint64(value) << 1) ^ quint64(value >> 63);
}

qint64 unzigzag(quint64 value)
{
    return qint64(value >> 1) ^ -qint64(value & 1);
}

// Reads the bytes of a part in place, refusing to read past their end.
class Reader
{
public:
    Reader(const QByteArray &bytes, qsizetype at)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData())), m_size(bytes.size()), m_at(at)
    {
    }

    bool atEnd() const { return m_at == m_size; }

    const uchar *take(qsizetype count)
    {
        // Compared with what is left rather than by adding to m_at, so a huge count cannot
        // overflow. The pointer returned points into the caller's array, which must outlive its
        // use.
        if (count < 0 || count > m_size - m_at)
            unreadable();
        m_at += count;
        return m_data + m_at - count;
    }
    quint8 byte() { return *take(1); }
    quint64 number()
    {
        quint64 value = 0;
        // Ten bytes (shifts 0 to 63) are enough for 64 bits; a tenth that still announces another
        // is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const quint8 b = byte();
            value |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80))
                return value;
        }
        unreadable();
    }
    // QDataStream's fields, for the first form: big-endian numbers, strings with their byte count.
    quint32 uint32() { return qFromBigEndian<quint32>(take(4)); }
    qint64 int64() { return qFromBigEndian<qint64>(take(8)); }
    QString utf16()
    {
        const quint32 length = uint32();
        // QDataStream's mark for a null string. The path is then empty, which IsSafeRelativePath
        // refuses.
        if (length == 0xFFFFFFFFu)
            return QString();
        if (length % 2 != 0)
            unreadable();
        const uchar *data = take(length);
        QString text(qsizetype(length / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(data, length / 2, text.data());
        return text;
    }

private:
    const uchar *m_data;
    qsizetype m_size;
    qsizetype m_at;
};

// A content's digest as its name: lower-case hex.
QString nameOf(const uchar *digest, qsizetype length)
{
    static const char hex[] = "0123456789abcdef";
    QString name(length * 2, Qt::Uninitialized);
    QChar *out = name.data();
    for (const uchar *in = digest; in != digest + length; ++in) {
        *out++ = QLatin1Char(hex[*in >> 4]);
        *out++ = QLatin1Char(hex[*in & 15]);
    }
    return name;
}

// True when the path is safe from its part that holds unit `from` on (the parts before it were
// checked with the path before).
bool safeFrom(const QString &path, qsizetype from)
{
    // Backs up to the start of the part being changed. With "ID_1/a.txt" before "ID_1/b.txt", 5
    // units are shared and only "b.txt" is checked; a change in mid-name has the whole name
    // checked again.
    const qsizetype start = from > 0 ? path.lastIndexOf(QLatin1Char('/'), from - 1) + 1 : 0;
    return start == 0 ? IsSafeRelativePath(path) : IsSafeRelativePath(path.mid(start));
}

QList<ManifestEntry> decodeFirstForm(const QByteArray &content)
{
    Reader in(content, kFirstMark.size());
    const qint32 count = qint32(in.uint32());
    if (count < 0)
        unreadable();
    QList<ManifestEntry> entries;
    // The count is not yet proven by the data, so the memory reserved ahead is capped; a false
    // count runs out of bytes in the loop.
    entries.reserve(qMin(count, 1 << 16));
    for (qint32 i = 0; i < count; ++i) {
        ManifestEntry entry;
        entry.path = in.utf16();
        const quint32 digest = in.uint32();
        // A null or an empty byte array both leave the name empty; any other length than a whole
        // digest is refused.
        if (digest != 0xFFFFFFFFu && digest != 0) {
            if (digest != kDigestBytes)
                unreadable();
            entry.name = nameOf(in.take(digest), digest);
        }
        entry.size = in.int64();
        entry.modified = in.int64();
        entry.packed = in.byte() != 0;
        if (!IsSafeRelativePath(entry.path) || entry.size < 0 || (entry.packed && entry.isFolder()))
            unreadable();
        entries.append(entry);
    }
    if (!in.atEnd())
        unreadable();
    return entries;
}

QList<ManifestEntry> decodeForm(const QByteArray &content)
{
    Reader in(content, kMark.size());
    const quint64 count = in.number();
    QList<ManifestEntry> entries;
    entries.reserve(qsizetype(qMin<quint64>(count, 1 << 16)));
    QString previous;
    for (quint64 i = 0; i < count; ++i) {
        ManifestEntry entry;
        const quint8 kind = in.byte();
        const quint64 shared = in.number();
        const quint64 length = in.number();
        // Checked before the casts and the reserve below, which rely on both numbers being small.
        // The first entry has no previous path, so it can share nothing.
        if (kind > quint8(Kind::Chunked) || shared > quint64(previous.size()) || length > quint64(content.size()))
            unreadable();
        const auto *rest = reinterpret_cast<const char *>(in.take(qsizetype(length)));
        entry.path.reserve(qsizetype(shared + length));
        entry.path.append(QStringView(previous).left(qsizetype(shared)));
        // ASCII bytes are the same in Latin-1 and UTF-8, so such paths skip the UTF-8 decoder.
        if (std::all_of(rest, rest + length, [](char c) { return uchar(c) < 0x80; }))
            entry.path.append(QLatin1StringView(rest, qsizetype(length)));
        else
            entry.path.append(QString::fromUtf8(rest, qsizetype(length)));
        if (kind != quint8(Kind::Folder))
            entry.name = nameOf(in.take(kDigestBytes), kDigestBytes);
        entry.packed = kind == quint8(Kind::Packed);
        entry.chunked = kind == quint8(Kind::Chunked);
        const quint64 size = in.number();
        entry.modified = unzigzag(in.number());
        if (size > quint64(std::numeric_limits<qint64>::max()) || !safeFrom(entry.path, qsizetype(shared)))
            unreadable();
        entry.size = qint64(size);
        // Set only after the checks passed: safeFrom relies on the shared beginning having been
        // accepted already.
        previous = entry.path;
        entries.append(entry);
    }
    if (!in.atEnd())
        unreadable();
    return entries;
}

} // namespace

QByteArray EncodeManifestPart(const QList<ManifestEntry> &entries)
{
    QByteArray content = kMark;
    content.reserve(kMark.size() + entries.size() * 48);
    putNumber(content, quint64(entries.size()));
    QString previous;
    for (const ManifestEntry &entry : entries) {
        // The order decides when flags overlap: a folder's flags are ignored, and an entry both
        // chunked and packed is written as Chunked.
        const Kind kind = entry.isFolder() ? Kind::Folder
                          : entry.chunked  ? Kind::Chunked
                          : entry.packed   ? Kind::Packed
                                           : Kind::Plain;
        content.append(char(kind));
        qsizetype shared = 0;
        const qsizetype most = qMin(previous.size(), entry.path.size());
        while (shared < most && previous.at(shared) == entry.path.at(shared))
            ++shared;
        // A pair of UTF-16 units is one character: never cut between them.
        if (shared > 0 && entry.path.at(shared - 1).isHighSurrogate())
            --shared;
        const QByteArray rest = QStringView(entry.path).sliced(shared).toUtf8();
        // The two counts differ in unit: UTF-16 units for the shared beginning, UTF-8 bytes for
        // the rest.
        putNumber(content, quint64(shared));
        putNumber(content, quint64(rest.size()));
        content.append(rest);
        // The digest is written without a length, so the name must be exactly 64 hex digits for
        // the reader to find the next field.
        if (kind != Kind::Folder)
            content.append(QByteArray::fromHex(entry.name.toLatin1()));
        putNumber(content, quint64(entry.size));
        putNumber(content, zigzag(entry.modified));
        previous = entry.path;
    }
    return qCompress(content, 6);
}

QList<ManifestEntry> DecodeManifestPart(const QByteArray &bytes)
{
    // Bytes that cannot be unpacked give an empty array, which has neither mark and ends in the
    // last branch.
    const QByteArray content = qUncompress(bytes);
    QList<ManifestEntry> entries;
    if (content.startsWith(kMark))
        entries = decodeForm(content);
    else if (content.startsWith(kFirstMark))
        entries = decodeFirstForm(content);
    else
        throw StoreError(QStringLiteral("это не часть списка файлов версии"));
    // A list already in order costs one pass. Entries with equal paths are all kept.
    if (!std::is_sorted(entries.cbegin(), entries.cend(), byPath))
        std::sort(entries.begin(), entries.end(), byPath);
    return entries;
}
