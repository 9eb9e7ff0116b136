/*
 * Turns file bytes into lines with their encoding and back again, so that a loaded file can be
 * saved in the encoding it had. LoadLines picks the encoding from the leading byte mark, and
 * SaveLines writes the same mark back. Decoded large files go through one cache shared by all
 * callers and guarded by a mutex. ReadAnsiLines and WriteAnsiLines skip the mark detection and use
 * code page 1251 throughout.
 */
#include "TextFiles.h"

#include "Cp1251.h"
#include "FileIo.h"

#include <QStringDecoder>

#include <mutex>
#include <optional>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEMark("\xFF\xFE", 2);
const QByteArray kUtf16BEMark("\xFE\xFF", 2);

QString decodeUtf16(const QByteArray &bytes, qsizetype from, bool bigEndian)
{
    // Whole units only: with 7 bytes and from = 2, five bytes remain, two units are read and the
    // odd last byte is dropped.
    const qsizetype count = (bytes.size() - from) / 2;
    QString text(count, Qt::Uninitialized);
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData() + from);
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned char a = in[2 * i], b = in[2 * i + 1];
        text[i] = QChar(char16_t(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    return text;
}

// Works unit by unit, so surrogate pairs pass through unchanged. The byte mark is not written
// here; EncodeLineList puts it in front.
QByteArray encodeUtf16(const QString &text, bool bigEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bytes[2 * i] = char(bigEndian ? c >> 8 : c & 0xFF);
        bytes[2 * i + 1] = char(bigEndian ? c & 0xFF : c >> 8);
    }
    return bytes;
}

} // namespace

// CR LF, a lone CR and a lone LF each end one line. "a\r\n\r\nb" gives "a", "" and "b", while
// "a\r\n" gives just "a": a final line end adds no empty line, and an empty text gives no lines.
QStringList SplitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        // Steps over the LF of a pair, which would otherwise count as a second line end and add an
        // empty line.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start).toString());
    return lines;
}

namespace {

LineList decodeLineList(const QByteArray &bytes)
{
    LineList list;
    if (bytes.startsWith(kUtf8Mark)) {
        list.encoding = TextEncoding::Utf8;
        // Only the first mark is the file's own; a second one is text and must survive a save.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        list.lines = SplitLines(QString(utf8.decode(QByteArrayView(bytes.constData() + 3, bytes.size() - 3))));
    } else if (bytes.startsWith(kUtf16LEMark)) {
        list.encoding = TextEncoding::Utf16LE;
        list.lines = SplitLines(decodeUtf16(bytes, 2, false));
    } else if (bytes.startsWith(kUtf16BEMark)) {
        list.encoding = TextEncoding::Utf16BE;
        list.lines = SplitLines(decodeUtf16(bytes, 2, true));
    } else {
        // Everything without a mark lands here, so UTF-8 text that lacks one is read as code page
        // 1251 too.
        list.encoding = TextEncoding::Ansi;
        list.lines = SplitLines(DecodeCp1251(bytes));
    }
    return list;
}

// The same attribute file is read several times for one command (its state before, the preview,
// the texts table, the selected element), each time with the same bytes. Decoding is most of a
// read, so the last few large files' lines are kept with their bytes; only equal bytes answer.
class DecodedFiles
{
public:
    static constexpr qsizetype kSmallest = 16 * 1024;  // smaller files decode faster than they compare
    static constexpr int kKept = 8;

    std::optional<LineList> find(const QByteArray &bytes)
    {
        const std::lock_guard lock(mutex);
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept.at(i).first != bytes)
                continue;
            // Moving a hit to the front makes the last entry the one unused for longest, which is
            // the one keep drops.
            kept.move(i, 0);
            // Returned by value while the lock is held, so the caller may change its list without
            // touching the kept one.
            return kept.first().second;
        }
        return std::nullopt;
    }

    void keep(const QByteArray &bytes, const LineList &list)
    {
        const std::lock_guard lock(mutex);
        kept.prepend({bytes, list});
        if (kept.size() > kKept)
            kept.removeLast();
    }

private:
    std::mutex mutex;
    QList<std::pair<QByteArray, LineList>> kept;  // the latest used first
};

// Built on first use, and shared by all threads that decode.
DecodedFiles &decodedFiles()
{
    static DecodedFiles files;
    return files;
}

} // namespace

LineList DecodeLineList(const QByteArray &bytes)
{
    if (bytes.size() < DecodedFiles::kSmallest)
        return decodeLineList(bytes);
    if (std::optional<LineList> known = decodedFiles().find(bytes))
        return *known;
    // Decoding runs outside the cache's lock, so a long file does not hold up other threads. Two
    // threads may therefore keep the same bytes twice; find answers with the first equal entry.
    LineList list = decodeLineList(bytes);
    decodedFiles().keep(bytes, list);
    return list;
}

// Every line gets CR LF, the last one included, whatever line ends the file had: "a\nb" comes back
// as "a\r\nb\r\n". An empty list gives only the mark, or no text at all for Ansi.
QByteArray EncodeLineList(const LineList &list)
{
    QString text;
    for (const QString &line : list.lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    switch (list.encoding) {
    case TextEncoding::Utf8:
        return kUtf8Mark + text.toUtf8();
    case TextEncoding::Utf16LE:
        return kUtf16LEMark + encodeUtf16(text, false);
    case TextEncoding::Utf16BE:
        return kUtf16BEMark + encodeUtf16(text, true);
    case TextEncoding::Ansi:
        break;
    }
    return EncodeCp1251(text);
}

LineList LoadLines(const QString &path)
{
    return DecodeLineList(ReadWholeFile(path));
}

void SaveLines(const QString &path, const LineList &list)
{
    // The bytes are complete before the write starts, and list.encoding alone decides their form,
    // so a caller building a new list must set it.
    WriteFileAtomic(path, EncodeLineList(list));
}

// A leading byte mark is not recognised here; its bytes would become characters of the first line.
QStringList ReadAnsiLines(const QString &path)
{
    return SplitLines(DecodeCp1251(ReadWholeFile(path)));
}

void WriteAnsiLines(const QString &path, const QStringList &lines)
{
    WriteFileAtomic(path, EncodeLineList(LineList{lines, TextEncoding::Ansi}));
}
