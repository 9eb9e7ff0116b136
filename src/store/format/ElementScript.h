// The element script "Tirno.ini": element kinds, line kinds, the scan into element records.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The element script "Tirno.ini": its element kinds, how its lines are classified, the scan into
// element records, finding an element's block, and the block text the add page inserts.

// How a label stands in its line; its code in "Alignment.ini".
enum class LabelAlignment { Left = 1, Centre = 2, Right = 3 };

enum class ElementKind { Label, CheckBox1, CheckBox2, ValueEditor1, ValueEditor2, RadioButton };

// The numeric code of "{END_SCRIPT}" beside the element kinds' codes 1 to 6.
constexpr int kEndScriptCode = -1;

// The marker line that opens a block of this kind, e.g. "{CHECKBOX_1}".
QString ElementMarker(ElementKind kind);

// The marker line that ends the script: "{END_SCRIPT}".
QString EndScriptMarker();

// The kind's code: CheckBox1 1, CheckBox2 2, ValueEditor1 3, ValueEditor2 4, Label 5, RadioButton 6.
int ElementCode(ElementKind kind);

// The kind with this code (1 to 6), or nothing for any other code.
std::optional<ElementKind> ElementKindFromCode(int code);

// True for ValueEditor1 and ValueEditor2.
bool IsValueEditor(ElementKind kind);

// How many value lines make a complete element of this kind: 6 for value editors, 3 otherwise.
int ElementValueLineCount(ElementKind kind);

// What a script line is, judged on its upper-cased text with nothing trimmed.
enum class ScriptLineKind {
    Comment,   // begins with "//" or "\\"
    Marker,    // one of the six element markers, in any letter case
    EndScript, // "{END_SCRIPT}", in any letter case
    Empty,     // no characters
    Value      // anything else, "{LABEL} " with its trailing blank included
};

// Classifies one line; for a marker, *markerKind (when given) receives the element kind.
ScriptLineKind ClassifyScriptLine(QStringView line, ElementKind *markerKind = nullptr);

// One element of the script. The scan fills what the script holds (kind, ID, captions, numbers,
// parent, value editor flag, line range); the attribute fields keep their defaults until the
// attribute files are read.
struct ElementRecord
{
    ElementKind Kind = ElementKind::Label;
    QString Id;         // value line 1, upper-cased
    QString CaptionEng; // value line 2, as in the file
    QString CaptionRus; // value line 3, as in the file
    int MinValue = 0;   // value lines 4 to 6 of value editors; 0 when not an integer
    int MaxValue = 0;
    int DefaultValue = 0;
    int Step = 1; // value editors: from "Increment.ini" or the pending increments
    QString HintRus;
    QString HintEng;
    ::LabelAlignment LabelAlignment = ::LabelAlignment::Centre; // labels only
    bool RequiresTolmar = false;
    bool RequiresGrenmoor = false;
    bool DependentChildren = false;  // CheckBox1 only
    bool ChildrenAsDropDown = false; // CheckBox1 only
    int Parent = -1;                 // index of the parent record in the scan's list, -1 for none
    bool HasValueEditor = false;     // CheckBox1 only: a ValueEditor1 belongs to it
    int FirstLine = -1; // index of the block's marker line in the script
    int LastLine = -1;  // index of the block's last line: before the next marker or the script's end
};
Q_DECLARE_TYPEINFO(ElementRecord, Q_RELOCATABLE_TYPE);

// Scans script lines into the complete elements in script order. Lines before the first marker,
// value lines past a block's last one and everything after "{END_SCRIPT}" are ignored; a block
// that ends before its last value line gives no element. Comment and empty lines are never value
// lines. IDs are kept as text whatever they hold: join them into a path only through
// ElementFolderPath.
QList<ElementRecord> ScanElementScript(const QStringList &lines);

// Where the whole scan stands at a marker line: what the records after it take from those before.
struct ScanEntry
{
    int firstIndex = 0;  // the index of the next complete record
    int level1 = -1;     // the last complete Label or CheckBox1 before, -1 for none
    int level2 = -1;     // the last complete CheckBox2 or RadioButton before, -1 for none
};

// The elements of lines [from, to) as ScanElementScript finds them when it reaches the marker line
// `from` standing at entry: indexes and Parent count as in the whole scan, and the block of the
// last element ends at `to` - 1 (the line before the next marker, or the script's last). Stops at
// "{END_SCRIPT}", and says so in *endScript when asked. A ValueEditor1 whose owner comes before
// `from` leaves the owner's HasValueEditor as it is: begin a range at a Label or CheckBox1.
QList<ElementRecord> ScanElementRange(const QStringList &lines, int from, int to, const ScanEntry &entry,
                                      bool *endScript = nullptr);

// The element folder componentPath + "/ID_" + id, or an empty text when the ID cannot safely name
// a folder (IsSafePathPart is false: empty, "." or "..", or holding "/", "\", ":" or NUL).
QString ElementFolderPath(const QString &componentPath, const QString &id);

// The index of the first record whose ID equals id upper-cased, or -1.
int FindElementIndex(const QList<ElementRecord> &records, const QString &id);

// The lines of one element's block, from its marker to the line before the next marker (or the
// last line of the script); empty when there is no such element.
struct ScriptLineRange
{
    int first = -1;
    int last = -1;

    bool isEmpty() const { return first < 0; }
    int count() const { return isEmpty() ? 0 : last - first + 1; }
};

// Finds the block of the element with this ID (compared upper-cased) by scanning the lines.
ScriptLineRange FindElementBlock(const QStringList &lines, const QString &id);

// The block the add page inserts: marker, the fixed comment lines and the values, joined by CR LF
// without a line end after the last line. minValue, maxValue and defaultValue are written only for
// value editors.
QString MakeElementBlock(ElementKind kind, const QString &id, const QString &captionEng,
                         const QString &captionRus, const QString &minValue = QString(),
                         const QString &maxValue = QString(),
                         const QString &defaultValue = QString());
