#include "ScriptCheck.h"

#include "Cp1251.h"
#include "ElementScript.h"
#include "FileIo.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define TIRNO_SCRIPT_CHECK_SSE2 1
#endif
#if defined(_MSC_VER)
#include <intrin.h>
#endif

// The check works on the file's bytes: Windows-1251 is single-byte, markers, comment marks and
// digits are ASCII, and no Windows-1251 character upper-cases to an ASCII one, so a line is
// classified without decoding it. Only the lines whose text matters (IDs and the offending line)
// are decoded and upper-cased.

namespace {

// Kind codes as the check numbers them: 0 before the first marker, 1 to 6 the element kinds,
// -1 after "{END_SCRIPT}".
constexpr int kNoKind = 0;

struct ByteMarker
{
    const char *text;
    qsizetype size;
    int code;
};

constexpr ByteMarker kByteMarkers[] = {
    {"{CHECKBOX_1}", 12, 1},     {"{CHECKBOX_2}", 12, 2}, {"{VALUE_EDITOR_1}", 16, 3},
    {"{VALUE_EDITOR_2}", 16, 4}, {"{LABEL}", 7, 5},       {"{RADIO_BUTTON}", 14, 6},
    {"{END_SCRIPT}", 12, kEndScriptCode},
};

int countTrailingZeros(unsigned mask)
{
#if defined(_MSC_VER)
    unsigned long index;
    _BitScanForward(&index, mask);
    return int(index);
#else
    return __builtin_ctz(mask);
#endif
}

// The first CR or LF at or after p, or end.
const char *findLineEnd(const char *p, const char *end)
{
#ifdef TIRNO_SCRIPT_CHECK_SSE2
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
        if (mask != 0)
            return p + countTrailingZeros(mask);
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c;
}

// The code of the marker the upper-cased line equals, or kNoKind.
int markerCode(const char *line, qsizetype size)
{
    if (size < 7 || size > 16 || line[0] != '{')
        return kNoKind;
    for (const ByteMarker &marker : kByteMarkers) {
        if (marker.size != size)
            continue;
        qsizetype i = 1;
        while (i < size && asciiUpper(line[i]) == marker.text[i])
            ++i;
        if (i == size)
            return marker.code;
    }
    return kNoKind;
}

// Whether a marker may follow a block of the current kind.
bool mayFollow(int marker, int current)
{
    switch (marker) {
    case 2: // {CHECKBOX_2}
    case 6: // {RADIO_BUTTON}
        return current == 1 || current == 2 || current == 3 || current == 4 || current == 6;
    case 3: // {VALUE_EDITOR_1}
        return current == 1;
    case 4: // {VALUE_EDITOR_2}
        return current == 2 || current == 6;
    default: // {CHECKBOX_1}, {LABEL}, {END_SCRIPT}
        return true;
    }
}

// The same rule as ParseInteger, on bytes: an optional sign and decimal digits within int.
bool isInteger(const char *line, qsizetype size)
{
    qsizetype i = 0;
    bool negative = false;
    if (size > 0 && (line[0] == '-' || line[0] == '+')) {
        negative = line[0] == '-';
        i = 1;
    }
    if (i == size)
        return false;
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long value = 0;
    for (; i < size; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        value = value * 10 + (line[i] - '0');
        if (value > limit)
            return false;
    }
    return true;
}

// The line decoded and upper-cased; ASCII lines are upper-cased without decoding.
QString upperLine(const char *line, qsizetype size)
{
    qsizetype i = 0;
    while (i < size && static_cast<unsigned char>(line[i]) < 0x80)
        ++i;
    if (i < size)
        return DecodeCp1251(line, size).toUpper();
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (i = 0; i < size; ++i)
        out[i] = QLatin1Char(asciiUpper(line[i]));
    return text;
}

// Whether a folder exists under this name or, where it does not, under one that differs only in
// letter case. The exact name is tried first with a single query; it is the one that exists
// almost always, and the check meets one such folder per value editor.
bool folderExists(const QString &path)
{
    return QFileInfo(path).isDir() || QFileInfo(ResolveCase(path)).isDir();
}

// The folder that holds the script, without a trailing separator ("." for a bare file name).
QString folderOf(const QString &path)
{
    const QString clean = QDir::fromNativeSeparators(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : clean.left(slash);
}

// Bits of the reasons a line is objected to.
enum Reason : unsigned {
    kFirstElement = 1u << unsigned(ScriptObjection::FirstElement),
    kMarkerOrder = 1u << unsigned(ScriptObjection::MarkerOrder),
    kBlockTooShort = 1u << unsigned(ScriptObjection::BlockTooShort),
    kNotInteger = 1u << unsigned(ScriptObjection::NotInteger),
    kRepeatedId = 1u << unsigned(ScriptObjection::RepeatedId),
    kUnsafeId = 1u << unsigned(ScriptObjection::UnsafeId),
    kMissingFolder = 1u << unsigned(ScriptObjection::MissingValueEditorFolder),
};

class ScriptChecker
{
public:
    // With a report, the checker goes on after an objection (see CheckElementScriptFully) and
    // records every objection and every element it meets.
    ScriptChecker(QString scriptFolder, qsizetype fileSize, ScriptCheckReport *report = nullptr,
                  bool foldersWillExist = false)
        : m_folder(std::move(scriptFolder)), m_report(report), m_foldersWillExist(foldersWillExist)
    {
        // Room for the IDs of a usual script (an element takes a hundred bytes or more), so the
        // set seldom grows while it is filled; bounded for huge files that are not scripts.
        m_ids.reserve(qMin<qsizetype>(fileSize / 128, 1 << 15));
    }

    // The 1-based line of the file that the next feed() examines (kept only with a report).
    void setLineNumber(int line) { m_lineNumber = line; }

    // Examines one line; returns false when the check ends with it.
    bool feed(const char *line, qsizetype size)
    {
        if (size >= 2 && ((line[0] == '/' && line[1] == '/') || (line[0] == '\\' && line[1] == '\\')))
            return true; // comment
        // A blank line is never a value line: it counts nowhere and is never the offending line
        // (an empty result would read as "accepted").
        if (size == 0)
            return true;

        const int marker = markerCode(line, size);
        // After an objection the rest of the block is passed over up to the next marker, whose
        // closed block is then not measured again.
        bool resynchronised = false;
        if (m_skipping) {
            if (marker == kNoKind)
                return true;
            m_skipping = false;
            resynchronised = true;
        }

        unsigned reasons = 0;
        if (m_kind != kNoKind)
            ++m_count;

        if (!m_firstLineSeen) {
            m_firstLineSeen = true;
            if (marker != 1 && marker != 5)
                reasons |= kFirstElement;
        }

        if ((m_kind == 3 || m_kind == 4) && m_count >= 4 && m_count <= 6) {
            if (!isInteger(line, size)) {
                if (!resynchronised) {
                    if (!m_report)
                        return fail(line, size, kNotInteger);
                    reasons |= kNotInteger;
                    if (marker == kNoKind)
                        return fail(line, size, reasons);
                    resynchronised = true; // the short block is reported; the marker still switches
                }
            } else if (m_report && m_element >= 0) {
                recordNumber(line, size);
            }
        }

        if (marker != kNoKind) {
            if (!mayFollow(marker, m_kind) && !(reasons & kFirstElement))
                reasons |= kMarkerOrder;
            const int previousKind = m_kind;
            const int previousCount = m_count;
            m_kind = marker;
            m_count = 0;
            m_blockLabel = line;
            m_blockLabelSize = size;
            m_blockLabelLine = m_lineNumber;
            // The marker closes the block before it (not the first one of the file), and is counted
            // in it: a value editor needs six counted lines, any other element three.
            if (previousKind != kNoKind && !resynchronised) {
                const int needed = (previousKind == 3 || previousKind == 4) ? 6 : 3;
                if (previousCount < needed)
                    reasons |= kBlockTooShort;
                else if (m_report && m_element >= 0 && !m_report->elements[m_element].complete)
                    m_report->shortBlocks.append(m_element); // long enough for the rule, not for an element
            }
            // An objection here concerns the block the marker closes, so it is made before the
            // new block begins.
            const bool goOn = reasons ? fail(line, size, reasons) : true;
            if (m_report) {
                m_element = -1;
                m_markerLine = m_lineNumber;
                if (m_kind == kEndScriptCode)
                    m_report->endScriptLine = m_lineNumber;
            }
            return goOn && m_kind != kEndScriptCode;
        }

        if (m_count == 1) {
            m_blockLabel = line;
            m_blockLabelSize = size;
            m_blockLabelLine = m_lineNumber;
            reasons |= checkId(line, size);
            if (m_report)
                startElement(line, size);
        } else if (m_report && m_element >= 0 && m_count == ((m_kind == 3 || m_kind == 4) ? 6 : 3)) {
            m_report->elements[m_element].complete = true;
        }

        return reasons ? fail(line, size, reasons) : true;
    }

    // Called after the last line: a block that the file ends inside, with no "{END_SCRIPT}" after
    // it, lost its last lines (and whatever came after them) to a cut.
    void finish()
    {
        if (m_kind == kNoKind || m_kind == kEndScriptCode || m_skipping || (!m_report && !m_result.isNull()))
            return;
        if (m_count >= ((m_kind == 3 || m_kind == 4) ? 6 : 3))
            return;
        const QString text = upperLine(m_blockLabel, m_blockLabelSize);
        if (m_result.isNull())
            m_result = text;
        if (m_report)
            m_report->objections.append({ScriptObjection::CutShort, m_blockLabelLine, text,
                                         m_element >= 0 ? m_report->elements[m_element].id : QString()});
    }

    QString result() const { return m_result; }

private:
    // Records the objection. Without a report the check ends here; with one it goes on, from the
    // next line when this one was a marker, else from the next marker.
    bool fail(const char *line, qsizetype size, unsigned reasons)
    {
        const QString text = upperLine(line, size);
        if (!m_report) {
            m_result = text;
            return false;
        }
        if (m_result.isNull())
            m_result = text;
        const QString id = m_element >= 0 ? m_report->elements[m_element].id : QString();
        for (unsigned bit = 0; reasons >> bit; ++bit) {
            if (!(reasons & (1u << bit)))
                continue;
            // A marker out of place concerns the block it opens, whose ID is not read yet.
            const ScriptObjection reason = ScriptObjection(bit);
            const bool opening = reason == ScriptObjection::FirstElement || reason == ScriptObjection::MarkerOrder;
            m_report->objections.append({reason, m_lineNumber, text, opening ? QString() : id});
        }
        if (m_kind == kNoKind || markerCode(line, size) == kNoKind)
            m_skipping = true;
        return true;
    }

    // The element ID: unique, usable as a folder name, and for a value editor its folder exists.
    // Returns the reasons it is objected to.
    unsigned checkId(const char *line, qsizetype size)
    {
        unsigned reasons = 0;
        const QByteArray key = idKey(line, size);
        if (m_ids.contains(key))
            reasons = kRepeatedId;
        else
            m_ids.insert(key);
        const bool valueEditor = m_kind == 3 || m_kind == 4;
        if (!valueEditor && !mayBeUnsafe(line, size))
            return reasons; // no text needed: IsSafePathPart holds for a line without . / \ : or NUL
        const QString id = upperLine(line, size);
        if (!IsSafePathPart(id))
            return reasons | kUnsafeId; // never joined into a path
        if (!reasons && valueEditor && !m_foldersWillExist && !folderExists(m_folder + QLatin1String("/ID_") + id))
            reasons = kMissingFolder;
        return reasons;
    }

    void startElement(const char *line, qsizetype size)
    {
        ScriptElement element;
        element.code = m_kind;
        element.id = upperLine(line, size);
        element.markerLine = m_markerLine;
        element.idLine = m_lineNumber;
        m_element = int(m_report->elements.size());
        m_report->elements.append(std::move(element));
    }

    // Minimum, maximum or default value of the value editor being read (already an integer).
    void recordNumber(const char *line, qsizetype size)
    {
        const int value = QByteArray::fromRawData(line, size).toInt();
        ScriptElement &element = m_report->elements[m_element];
        (m_count == 4 ? element.minimum : m_count == 5 ? element.maximum : element.defaultValue) = value;
    }

    // The ID as a key that is equal for two lines exactly when their upper-cased texts are equal,
    // made without decoding in the usual case. An ASCII line is keyed by its upper-cased bytes
    // (the file's own bytes when nothing changes, without a copy); any other line by the byte 0x80
    // and the UTF-8 of its upper-cased text, so the two kinds never meet.
    QByteArray idKey(const char *line, qsizetype size) const
    {
        bool plain = true; // ASCII without small letters
        for (qsizetype i = 0; i < size; ++i) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            if (c >= 0x80)
                return QByteArray(1, '\x80') + upperLine(line, size).toUtf8();
            if (c >= 'a' && c <= 'z')
                plain = false;
        }
        if (plain)
            return QByteArray::fromRawData(line, size); // the file's bytes outlive the check
        QByteArray upper(line, size);
        for (char &c : upper)
            c = asciiUpper(c);
        return upper;
    }

    // False only when IsSafePathPart surely holds: none of the characters it refuses is present.
    static bool mayBeUnsafe(const char *line, qsizetype size)
    {
        if (size == 0)
            return true;
        for (qsizetype i = 0; i < size; ++i) {
            const char c = line[i];
            if (c == '.' || c == '/' || c == '\\' || c == ':' || c == '\0')
                return true;
        }
        return false;
    }

    const QString m_folder;
    ScriptCheckReport *const m_report;
    const bool m_foldersWillExist;
    int m_kind = kNoKind;
    int m_count = 0;
    bool m_firstLineSeen = false;
    QSet<QByteArray> m_ids; // keys of the IDs seen, see idKey
    QString m_result;
    // The ID line of the block being read, or its marker line before the ID (in the file's bytes).
    const char *m_blockLabel = nullptr;
    qsizetype m_blockLabelSize = 0;
    int m_blockLabelLine = 0; // its 1-based line, kept only with a report
    // Kept only with a report:
    bool m_skipping = false;
    int m_lineNumber = 0;
    int m_markerLine = 0;
    int m_element = -1; // the element of the block being read, in m_report->elements
};

} // namespace

QString CheckElementScript(const QString &path)
{
    return CheckElementScriptBytes(ReadWholeFile(path), folderOf(path));
}

QString CheckElementScriptBytes(const QByteArray &bytes, const QString &scriptFolder, bool elementFoldersWillExist)
{
    ScriptChecker checker(scriptFolder, bytes.size(), nullptr, elementFoldersWillExist);
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    while (p < end) {
        const char *lineEnd = findLineEnd(p, end);
        if (!checker.feed(p, lineEnd - p))
            break;
        // CR LF, LF and a lone CR each end a line.
        if (lineEnd < end && *lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n')
            ++lineEnd;
        p = lineEnd + 1;
    }
    checker.finish();
    return checker.result();
}

ScriptCheckReport CheckElementScriptFully(const QByteArray &bytes, const QString &scriptFolder,
                                          bool elementFoldersWillExist)
{
    ScriptCheckReport report;
    ScriptChecker checker(scriptFolder, bytes.size(), &report, elementFoldersWillExist);
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    int lineNumber = 0;
    while (p < end) {
        const char *lineEnd = findLineEnd(p, end);
        checker.setLineNumber(++lineNumber);
        if (!checker.feed(p, lineEnd - p))
            break;
        if (lineEnd < end && *lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n')
            ++lineEnd;
        p = lineEnd + 1;
    }
    checker.finish();
    return report;
}

QString CutShortScriptWarning(const QString &path)
{
    const ScriptCheckReport report = CheckElementScriptFully(ReadWholeFile(path), folderOf(path));
    if (report.objections.isEmpty() || report.objections.first().reason != ScriptObjection::CutShort)
        return QString();
    const ScriptObjectionAt &cut = report.objections.first();
    const QString element = cut.elementId.isEmpty() ? QString() : QStringLiteral(" (ID = %1)").arg(cut.elementId);
    return QStringLiteral("Файл TIRNO.ini обрывается посреди элемента: в нём нет строки {END_SCRIPT}, а элемент "
                          "в строке %1%2, записан не до конца.\r\n\r\nПрочитать нельзя этот элемент и все элементы, "
                          "которые могли идти в файле после него; элементы до него целы.\r\n\r\n"
                          "Исправьте файл вручную (допишите элемент и строку {END_SCRIPT} или уберите неполный "
                          "элемент) и попробуйте снова.")
        .arg(cut.line)
        .arg(element);
}
