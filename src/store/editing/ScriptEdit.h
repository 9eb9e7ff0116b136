// Adding and editing elements in the working script: new IDs, new blocks, changed lines.
#pragma once

#include "ElementScript.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Adding and editing elements in the working script: the ID of a new element, inserting its block
// at the end or under a selected element, and rewriting an element's caption and number lines.
// Every function works on the lines in memory, scans them once and leaves them unchanged when the
// element it is asked about is not there.

// The ID for a new element: the smallest positive integer, as decimal text, that no element of the
// script uses, that is not among the pending folder deletions (so a new element never takes over
// the folder of an element deleted earlier in the same visit) and for which folderTaken is false
// (a folder left over from earlier work holds files the new element did not bring).
QString NewElementId(const QStringList &lines, const QStringList &pendingFolderDeletions,
                     const std::function<bool(const QString &id)> &folderTaken = {});

// The IDs for `count` new elements, taken one after the other by that rule.
QStringList NewElementIds(const QStringList &lines, const QStringList &pendingFolderDeletions, int count,
                          const std::function<bool(const QString &id)> &folderTaken = {});
// The same for a script whose elements' IDs (as ScanElementScript reads them) are known already.
QStringList NewElementIdsAmong(const QStringList &scriptIds, const QStringList &pendingFolderDeletions, int count,
                               const std::function<bool(const QString &id)> &folderTaken = {});

// The component folder's entry named "ID_" + id (an element folder, or a file of that name): a path
// that opens it, the prefix in any letter case; "" when there is none or id names no path. For an
// ID without letters, as the editor gives them, whose names differ only in the prefix's case: looks
// up those four names, never the whole folder.
QString FindElementEntry(const QString &componentPath, const QString &id);

// True when a folder for a new element of that ID cannot be made: an entry of its name is there
// (a folder left over from earlier work, or a file).
bool ElementFolderTaken(const QString &componentPath, const QString &id);

// The IDs of the elements that have folders (every kind but labels): the first line after each
// such marker that is neither a comment nor blank, upper-cased, as the script check reads IDs.
QStringList FolderIdsOfScript(const QStringList &script);

// True for an ID a commit makes a folder for: decimal digits only, as the editor gives them.
// Anything else on an ID line (a marker or text of a script written by hand) names no folder.
bool IsDecimalId(const QString &id);

// The elements of `working` whose folder a commit over `committed` would hand to them without
// their having made it: each element with a folder that `committed` lacks, whose folder exists and
// whose ID is not among `ownFolderIds` (the folders the work itself made, for a screenshot or a
// unit description). Such a folder was made by hand or left by other work after the element got
// its ID; its files are not the element's. IDs upper-cased, in script order.
QStringList ForeignFolderIdsOfNewElements(const QString &componentPath, const QStringList &committed,
                                          const QStringList &working, const QStringList &ownFolderIds);

// Inserts a new top-level block (Label or CheckBox1; block as MakeElementBlock writes it) directly
// before the first "{END_SCRIPT}" line. A script without that line (an empty one included) gets
// the block and then "{END_SCRIPT}" at its end. Lines after "{END_SCRIPT}" stay where they are.
void InsertBlockAtEnd(QStringList &lines, const QString &block);

// Inserts a new block of kind childKind under the element parentId: a CheckBox2, RadioButton or
// ValueEditor1 under a CheckBox1 goes before the first marker after the parent's block that is not
// "{VALUE_EDITOR_1}" (so after the parent's value editor, above its other children); a ValueEditor2
// under a CheckBox2 or RadioButton goes before the first marker after that block that is not
// "{VALUE_EDITOR_2}". "{END_SCRIPT}" is always a place to insert before; with no marker left the
// block and "{END_SCRIPT}" are appended. Returns false, changing nothing, when parentId is not an
// element or childKind cannot be a child of its kind.
bool InsertChildBlock(QStringList &lines, const QString &parentId, ElementKind childKind,
                      const QString &block);

// The texts the edit page writes into an element's block: value lines 2 and 3, and for value
// editors lines 4 to 6.
struct ElementValueTexts
{
    QString captionEng;
    QString captionRus;
    QString minValue;     // value editors only
    QString maxValue;     // value editors only
    QString defaultValue; // value editors only
};

// Replaces value lines 2 and 3 (and 4 to 6 for a value editor) of the block of element id with
// the texts; the marker, the ID line, comment and empty lines and every other line stay as they
// are. Returns false, changing nothing, when no element has the ID.
bool RewriteElementBlock(QStringList &lines, const QString &id, const ElementValueTexts &texts);

// True when a text typed for a caption or number reads back from the script as the same value
// line: not empty, not a comment ("//" or "\\" first), not a marker, and without a line break.
// Any other text would shift or end the element's block when the script is read again.
bool IsScriptValueText(const QString &text);
