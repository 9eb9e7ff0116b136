/*
 * Turns the lines of an element script into a list of element records and builds the text of new
 * blocks. Each line is classified first. The scan then counts the value lines since the last
 * marker and appends a record when the count reaches the kind's last value line. Parents are list
 * indexes taken from the latest complete elements of the upper levels, so the script's order alone
 * decides the tree. Finding a block by ID scans all the lines again and returns the line range
 * kept in the record.
 */
#include "ElementScript.h"

#include "Numbers.h"
#include "Paths.h"

#include <QLatin1String>

#include <array>
#include <optional>

namespace {

struct MarkerEntry
{
    QLatin1String text;
    ElementKind kind;
    int code;
};

// Codes do not follow row positions (Label is first but has code 5), so lookups compare fields and
// never index by code. The first row is also the fallback of entryOf.
const std::array<MarkerEntry, 6> kMarkers = {{
    {QLatin1String("{LABEL}"), ElementKind::Label, 5},
    {QLatin1String("{CHECKBOX_1}"), ElementKind::CheckBox1, 1},
    {QLatin1String("{CHECKBOX_2}"), ElementKind::CheckBox2, 2},
    {QLatin1String("{VALUE_EDITOR_1}"), ElementKind::ValueEditor1, 3},
    {QLatin1String("{VALUE_EDITOR_2}"), ElementKind::ValueEditor2, 4},
    {QLatin1String("{RADIO_BUTTON}"), ElementKind::RadioButton, 6},
}};

const QLatin1String kEndScript("{END_SCRIPT}");

// The longest marker; upper-casing never shortens a text, so a longer line is never a marker.
constexpr qsizetype kLongestMarker = 16;

const MarkerEntry &entryOf(ElementKind kind)
{
    for (const MarkerEntry &entry : kMarkers)
        if (entry.kind == kind)
            return entry;
    return kMarkers[0];
}

// The size test comes first because line[1] is read. Nothing is trimmed, so a blank before the
// slashes makes the line a value.
bool isCommentLine(QStringView line)
{
    return line.size() >= 2
        && ((line[0] == QLatin1Char('/') && line[1] == QLatin1Char('/'))
            || (line[0] == QLatin1Char('\\') && line[1] == QLatin1Char('\\')));
}

} // namespace

QString ElementMarker(ElementKind kind)
{
    return entryOf(kind).text;
}

QString EndScriptMarker()
{
    return kEndScript;
}

int ElementCode(ElementKind kind)
{
    return entryOf(kind).code;
}

std::optional<ElementKind> ElementKindFromCode(int code)
{
    for (const MarkerEntry &entry : kMarkers)
        if (entry.code == code)
            return entry.kind;
    // kEndScriptCode ends here too, since the end marker has no row in the table.
    return std::nullopt;
}

bool IsValueEditor(ElementKind kind)
{
    return kind == ElementKind::ValueEditor1 || kind == ElementKind::ValueEditor2;
}

int ElementValueLineCount(ElementKind kind)
{
    // ScanElementRange has the same 3 and 6 written into its switch, so change both together.
    return IsValueEditor(kind) ? 6 : 3;
}

ScriptLineKind ClassifyScriptLine(QStringView line, ElementKind *markerKind)
{
    if (line.isEmpty())
        return ScriptLineKind::Empty;
    if (isCommentLine(line))
        return ScriptLineKind::Comment;
    // Only a line that begins with "{" can upper-case to a marker; upper-case just those (the
    // full Unicode mapping, so that e.g. a dotless i still counts as the I it upper-cases to).
    if (line[0] != QLatin1Char('{') || line.size() > kLongestMarker)
        return ScriptLineKind::Value;
    // Writes *markerKind only on a match with an element marker; for any other result the caller's
    // variable keeps its value.
    auto asMarker = [&](QStringView text) -> std::optional<ScriptLineKind> {
        if (text == kEndScript)
            return ScriptLineKind::EndScript;
        for (const MarkerEntry &entry : kMarkers) {
            if (text == entry.text) {
                if (markerKind)
                    *markerKind = entry.kind;
                return ScriptLineKind::Marker;
            }
        }
        return std::nullopt;
    };
    // Markers as the editor writes them are known without a copy upper-cased.
    if (const std::optional<ScriptLineKind> kind = asMarker(line))
        return *kind;
    return asMarker(line.toString().toUpper()).value_or(ScriptLineKind::Value);
}

QList<ElementRecord> ScanElementScript(const QStringList &lines)
{
    return ScanElementRange(lines, 0, int(lines.size()), ScanEntry());
}

QList<ElementRecord> ScanElementRange(const QStringList &lines, int from, int to, const ScanEntry &entry, bool *endScript)
{
    QList<ElementRecord> records;
    bool inBlock = false;   // a marker has been read
    int count = 0;          // value lines since the marker
    ElementRecord current;  // the record under construction
    int openRecord = -1;    // the complete record whose block has not ended yet
    const int first = entry.firstIndex;  // the whole scan's index of records[0]
    int level1 = entry.level1;  // last complete Label or CheckBox1
    int level2 = entry.level2;  // last complete CheckBox2 or RadioButton
    if (endScript)
        *endScript = false;

    // A record is appended before its block's end is known, so LastLine is filled in here, at the
    // next marker or the end of the scan. Comment and empty lines after the last value therefore
    // belong to the block. Does nothing when the block gave no record.
    auto closeBlock = [&](int lastLine) {
        if (openRecord >= 0)
            records[openRecord].LastLine = lastLine;
        openRecord = -1;
    };

    // Must run before the append: records.size() is then the index the new record will get. With
    // firstIndex 10 and two records held, a CheckBox1 sets level1 to 12, and a ValueEditor1 after
    // it finds its owner at records[12 - 10].
    auto complete = [&]() {
        switch (current.Kind) {
        case ElementKind::Label:
        case ElementKind::CheckBox1:
            current.Parent = -1;
            level1 = first + int(records.size());
            break;
        case ElementKind::CheckBox2:
        case ElementKind::RadioButton:
            current.Parent = level1;
            level2 = first + int(records.size());
            break;
        case ElementKind::ValueEditor1:
            current.Parent = level1;
            // False both for no owner (-1) and for an owner before this range, where the
            // subtraction would give a negative index.
            if (level1 >= first)
                records[level1 - first].HasValueEditor = true;
            break;
        case ElementKind::ValueEditor2:
            current.Parent = level2;
            break;
        }
        openRecord = int(records.size());
        records.append(std::move(current)); // later lines of the block leave it unused
    };

    const int lineCount = qMin(to, int(lines.size()));
    for (int i = qMax(from, 0); i < lineCount; ++i) {
        const QString &line = lines.at(i);
        ElementKind kind = ElementKind::Label;
        switch (ClassifyScriptLine(line, &kind)) {
        case ScriptLineKind::Comment:
        case ScriptLineKind::Empty:
            continue;
        case ScriptLineKind::EndScript:
            closeBlock(i - 1);
            if (endScript)
                *endScript = true;
            return records;
        case ScriptLineKind::Marker:
            closeBlock(i - 1);
            inBlock = true;
            count = 0;
            // Values of a block that stopped short are dropped here, as they were never appended.
            current = ElementRecord();
            current.Kind = kind;
            current.FirstLine = i;
            continue;
        case ScriptLineKind::Value:
            break;
        }
        if (!inBlock)
            continue;
        ++count;
        const bool valueEditor = IsValueEditor(current.Kind);
        // Extra lines of a three-line block still reach cases 4 to 6, but its record is already in
        // the list and stays unchanged.
        switch (count) {
        case 1:
            current.Id = line.toUpper();
            break;
        case 2:
            current.CaptionEng = line;
            break;
        case 3:
            current.CaptionRus = line;
            if (!valueEditor)
                complete();
            break;
        case 4:
            // A text that is not an integer gives 0 but still counts as a line, so the element is
            // completed all the same.
            current.MinValue = ParseInteger(line).value_or(0);
            break;
        case 5:
            current.MaxValue = ParseInteger(line).value_or(0);
            break;
        case 6:
            current.DefaultValue = ParseInteger(line).value_or(0);
            if (valueEditor)
                complete();
            break;
        default:
            break;
        }
    }
    // Without an end marker the last block runs to the end of the range.
    closeBlock(lineCount - 1);
    return records;
}

QString ElementFolderPath(const QString &componentPath, const QString &id)
{
    if (!IsSafePathPart(id))
        return QString();
    return componentPath + QLatin1String("/ID_") + id;
}

int FindElementIndex(const QList<ElementRecord> &records, const QString &id)
{
    // The scan stores IDs upper-cased, so only the wanted one needs converting. With repeated IDs
    // the first record wins.
    const QString wanted = id.toUpper();
    for (int i = 0; i < int(records.size()); ++i)
        if (records.at(i).Id == wanted)
            return i;
    return -1;
}

ScriptLineRange FindElementBlock(const QStringList &lines, const QString &id)
{
    const QList<ElementRecord> records = ScanElementScript(lines);
    const int index = FindElementIndex(records, id);
    if (index < 0)
        return ScriptLineRange();
    return ScriptLineRange{records.at(index).FirstLine, records.at(index).LastLine};
}

QString MakeElementBlock(ElementKind kind, const QString &id, const QString &captionEng,
                         const QString &captionRus, const QString &minValue,
                         const QString &maxValue, const QString &defaultValue)
{
    QStringList block = {
        ElementMarker(kind),
        QStringLiteral("// ID (обязательно, уникальный в пределах файла)"),
        id,
        QStringLiteral("//\ttext (обязательно)"),
        captionEng,
        QStringLiteral("//\tнадпись (обязательно)"),
        captionRus,
    };
    if (IsValueEditor(kind)) {
        block << QStringLiteral("// Минимальное значение") << minValue
              << QStringLiteral("// Максимальное значение") << maxValue
              << QStringLiteral("// Значение по умолчанию") << defaultValue;
    }
    return block.join(QLatin1String("\r\n"));
}
