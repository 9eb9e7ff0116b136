/*
 * Converts between Windows-1251 bytes and UTF-16 by three ranges: ASCII passes through, 0xC0 and
 * up is a fixed offset, and the 64 bytes between use one table. Decoding indexes that table and
 * encoding searches it, so the two directions cannot drift apart.
 */
#include "Cp1251.h"

#include <array>

namespace {

// Characters of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char encodeOne(char16_t c)
{
    if (c < 0x80)
        return char(c);
    if (c >= 0x0410 && c <= 0x044F)
        return char(c - 0x0410 + 0xC0);
    // The position found gives the byte: U+20AC stands at index 8 and becomes 0x88.
    for (int i = 0; i < int(kHighHalf.size()); ++i)
        if (kHighHalf[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

QString DecodeCp1251(const char *data, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        // Where char is signed, 0xC0 would be negative and pass the ASCII test below.
        const unsigned char b = static_cast<unsigned char>(data[i]);
        if (b < 0x80)
            out[i] = QChar(char16_t(b));
        else if (b < 0xC0)
            out[i] = QChar(kHighHalf[b - 0x80]);
        else
            out[i] = QChar(char16_t(0x0410 + b - 0xC0));
    }
    return text;
}

QByteArray EncodeCp1251(const QString &text)
{
    // One byte per UTF-16 unit, so a character stored as a surrogate pair becomes two question
    // marks.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    const QChar *in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = encodeOne(in[i].unicode());
    return bytes;
}
