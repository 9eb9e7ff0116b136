// The check an element script must pass before the element page takes it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The check an element script file must pass before the element page uses it.

// Reads the script at path (Windows-1251, no byte-order mark) and returns the first line it
// objects to, upper-cased, or an empty text when the script is accepted. It objects to a first
// element other than a check box of level 1 or a label, a marker that may not follow the block
// before it, a block with too few value lines, a value editor number that is not an integer, a
// repeated ID, an ID that cannot name a folder, a value editor without its "ID_" folder beside
// the script, and a script cut short: one that ends inside an element's block, before the block's
// last value line, without "{END_SCRIPT}" (the block's ID is the result, or its marker when the
// ID is missing too). Blank and comment lines are never value lines. Throws StoreError when the
// file cannot be read.
QString CheckElementScript(const QString &path);

// The same check over a script's bytes; value editors' folders are looked for in scriptFolder,
// or taken as present with elementFoldersWillExist (the commit creates them).
QString CheckElementScriptBytes(const QByteArray &bytes, const QString &scriptFolder,
                                bool elementFoldersWillExist = false);

// Why the check objects to a line.
enum class ScriptObjection {
    FirstElement,             // the first element is neither a check box of level 1 nor a label
    MarkerOrder,              // a marker that may not follow the block before it
    BlockTooShort,            // the block closed by this marker has too few value lines
    NotInteger,               // a value editor's minimum, maximum or default is not an integer
    RepeatedId,               // an ID that an earlier element has
    UnsafeId,                 // an ID that cannot name a folder
    MissingValueEditorFolder, // a value editor without its "ID_" folder beside the script
    CutShort,                 // the script ends inside this block, without "{END_SCRIPT}"
};

// One objection: the 1-based line of the file, that line upper-cased, and the ID of the element
// whose block holds it (empty for a marker line or before the block's ID). A script cut short is
// objected to at its last block's ID line (its marker line when the ID is missing too).
struct ScriptObjectionAt
{
    ScriptObjection reason;
    int line = 0;
    QString text;
    QString elementId;
};

// An element as the check read it.
struct ScriptElement
{
    int code = 0;         // 1 to 6 as the check numbers the kinds
    QString id;           // value line 1, upper-cased
    int markerLine = 0;   // 1-based line of the block's marker
    int idLine = 0;       // 1-based line of the ID
    bool complete = false; // all value lines were read (3, or 6 for a value editor)
    std::optional<int> minimum, maximum, defaultValue; // value editors, when integers
};

// Everything the whole check met.
struct ScriptCheckReport
{
    QList<ScriptObjectionAt> objections; // in file order; the first one is CheckElementScript's result
    QList<ScriptElement> elements;       // in file order, also the blocks objected to
    int endScriptLine = 0;               // 1-based line of "{END_SCRIPT}", 0 when it is missing
    // Elements (indices into elements) whose block passes the length rule, the closing marker
    // counted, but ends before the element's last value line: an ID and one caption. The scan
    // gives no element for them, so they vanish without an objection.
    QList<int> shortBlocks;
};

// The same check over a whole script, which goes on after each objection: after an objection to a
// marker line with the next line, after any other with the next marker line (whose closed block is
// not measured again). With elementFoldersWillExist the value editors' folders are taken as
// present (the commit creates them before it checks the saved script).
ScriptCheckReport CheckElementScriptFully(const QByteArray &bytes, const QString &scriptFolder,
                                          bool elementFoldersWillExist = false);

// For a script file that CheckElementScript refuses because it is cut short: the warning shown as
// the component is opened, naming the line from which its elements cannot be read. Empty for any
// other script. Throws StoreError when the file cannot be read.
QString CutShortScriptWarning(const QString &path);
