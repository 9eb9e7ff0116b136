/*
 * Hashes a byte range in stages: input of 32 bytes or more runs through four parallel
 * accumulators, the rest is folded in by eights, a four and single bytes, and a final mix spreads
 * the bits. One pointer moves through the stages, so each starts where the last stopped. All sums
 * and products rely on unsigned wrap-around at 64 bits.
 */
#include "Checksum64.h"

#include <QtEndian>

namespace {

constexpr quint64 kPrime1 = 11400714785074694791ULL;
constexpr quint64 kPrime2 = 14029467366897019727ULL;
constexpr quint64 kPrime3 = 1609587929392839161ULL;
constexpr quint64 kPrime4 = 9650029242287828579ULL;
constexpr quint64 kPrime5 = 2870177450012600261ULL;

quint64 rotl(quint64 x, int r)
{
    // r must stay within 1 to 63, since a shift by 64 is undefined.
    return (x << r) | (x >> (64 - r));
}

quint64 read64(const uchar *p)
{
    return qFromLittleEndian<quint64>(p);
}

quint64 read32(const uchar *p)
{
    // Widened to 64 bits so that the caller's product with kPrime1 keeps its upper half.
    return qFromLittleEndian<quint32>(p);
}

quint64 round(quint64 acc, quint64 input)
{
    acc += input * kPrime2;
    return rotl(acc, 31) * kPrime1;
}

quint64 merge(quint64 acc, quint64 value)
{
    acc ^= round(0, value);
    return acc * kPrime1 + kPrime4;
}

} // namespace

quint64 Xxh64(QByteArrayView bytes)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    quint64 h;
    if (bytes.size() >= 32) {
        quint64 v1 = kPrime1 + kPrime2, v2 = kPrime2, v3 = 0, v4 = 0 - kPrime1;
        // The size check above keeps end - 32 inside the buffer. With 70 bytes, stripes start at 0
        // and 32, leaving 6 for the tail: one four-byte step and two single bytes.
        for (const uchar *limit = end - 32; p <= limit; p += 32) {
            v1 = round(v1, read64(p));
            v2 = round(v2, read64(p + 8));
            v3 = round(v3, read64(p + 16));
            v4 = round(v4, read64(p + 24));
        }
        h = rotl(v1, 1) + rotl(v2, 7) + rotl(v3, 12) + rotl(v4, 18);
        h = merge(h, v1);
        h = merge(h, v2);
        h = merge(h, v3);
        h = merge(h, v4);
    } else {
        h = kPrime5;
    }
    h += quint64(bytes.size());
    for (; end - p >= 8; p += 8)
        h = rotl(h ^ round(0, read64(p)), 27) * kPrime1 + kPrime4;
    if (end - p >= 4) {
        h = rotl(h ^ (read32(p) * kPrime1), 23) * kPrime2 + kPrime3;
        p += 4;
    }
    for (; p < end; ++p)
        h = rotl(h ^ (*p * kPrime5), 11) * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}
