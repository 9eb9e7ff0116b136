// The five attribute files keyed by element ID, their working copies, and "Increment.ini".
#pragma once

#include "ElementScript.h" // LabelAlignment
#include "TextFiles.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The five attribute files of a component ("ID=" + element ID, then a fixed number of value
// lines per entry), their working copies, and the per-element "Increment.ini".

enum class AttributeFile { Hints, Alignment, RequiresDll, DependGroups, ComboboxList };

// The committed file the generator reads (".ini") or the working copy of the element page (".temp").
enum class AttributeForm { Committed, Working };

// All five files, in the order the commit goes through them.
const QList<AttributeFile> &AllAttributeFiles();

// The file's base name: "Hints", "Alignment", "Requires_dll", "Depend_groups", "Combobox_list".
QString AttributeBaseName(AttributeFile file);

// How many value lines follow the key line of an entry in this file (2 or 1).
int AttributeValueLineCount(AttributeFile file);

// ".ini" for the committed file, ".temp" for the working copy.
QString AttributeExtension(AttributeForm form);

// componentPath + "/" + base name + extension.
QString AttributeFilePath(const QString &componentPath, AttributeFile file, AttributeForm form);

// The key line of an element's entry: "ID=" + id.
QString EntryKeyLine(const QString &id);

// ---- Entry operations over the lines of one file (no file access) ----

// What a look-up found.
struct EntryLookup
{
    enum Status {
        NotFound, // no line equals the key line
        Found,    // the key line and all its value lines
        Truncated // the key line, but the file ends before all its value lines
    };
    Status status = NotFound;
    int keyLine = -1;    // index of the key line, -1 when not found
    QStringList values;  // the value lines present (all of them when Found)

    // True when the entry is there with all its value lines.
    bool found() const { return status == Found; }
    // The value line at index i, or an empty text when it is missing.
    QString value(int i) const { return i < values.size() ? values.at(i) : QString(); }
};

// Finds the first line equal to "ID=" + id (whole, case-sensitive) and takes the value lines after it.
EntryLookup FindEntry(const QStringList &lines, const QString &id, int valueLineCount);

// Appends the key line and the value lines at the end; an entry cut short by the end of the file
// (as many value lines as values are given) is first completed with empty lines, so that it does
// not take the new entry's lines as its own.
void AppendEntry(QStringList &lines, const QString &id, const QStringList &values);

// Overwrites the value lines of the first entry of id (completing one cut short by the end of the
// file); returns false, changing nothing, when there is no entry.
bool ReplaceEntry(QStringList &lines, const QString &id, const QStringList &values);

// Replaces the value lines of the first entry of id, or appends a new entry when there is none.
void ReplaceOrAppendEntry(QStringList &lines, const QString &id, const QStringList &values);

// Removes the first entry of id: its key line and up to valueLineCount lines after it.
// Returns false when there is no entry.
bool RemoveEntry(QStringList &lines, const QString &id, int valueLineCount);

// The entries of one file indexed by ID in a single pass, for the builds that look up an entry of
// every element: each look-up answers as FindEntry would (the first entry of an ID counts).
class AttributeIndex
{
public:
    AttributeIndex() = default;
    explicit AttributeIndex(const QStringList &lines);

    // The entry of id with its value lines, as FindEntry(lines, id, valueLineCount) finds it.
    EntryLookup find(const QString &id, int valueLineCount) const;

    // The lines indexed.
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
    QHash<QString, int> m_firstKeyLine;
};

// ---- The same on files: read whole (a missing file has no entries and starts as ANSI), changed,
// ---- and written back whole in the encoding read, also when nothing changed.

// Reads an attribute file; a missing file gives an empty ANSI list.
LineList LoadAttributeLines(const QString &path);

// Looks up an entry in a file (a missing file has no entries).
EntryLookup FindEntryInFile(const QString &path, const QString &id, int valueLineCount);

// Appends an entry to a file, creating it when missing.
void AppendEntryToFile(const QString &path, const QString &id, const QStringList &values);

// Replaces the first entry of id in a file; the file is written back in every case.
bool ReplaceEntryInFile(const QString &path, const QString &id, const QStringList &values);

// Replaces the first entry of id in a file or appends one.
void ReplaceOrAppendEntryInFile(const QString &path, const QString &id, const QStringList &values);

// Removes the first entry of id from a file; the file is written back in every case.
bool RemoveEntryFromFile(const QString &path, const QString &id, int valueLineCount);

// ---- Working copies ----

// Opening the element page: for each file, deletes a stale working copy and writes a new one with
// the committed file's lines in its encoding (an empty file when there is no committed file).
// Every file is tried; one StoreError then names each that failed.
void MakeWorkingCopies(const QString &componentPath);

// The element page's Next: each existing working copy replaces its committed file. The working
// copies stay: the caller discards them once everything else of the commit is written. A missing
// working copy leaves its committed file as it is.
void CommitWorkingCopies(const QString &componentPath);

// Deletes every working copy that exists: after a commit, or when leaving the element page without
// saving. Every file is tried; one StoreError then names each that could not be deleted.
void DiscardWorkingCopies(const QString &componentPath);

// ---- Typed attributes of one element, read from the lines of the matching file ----
// A missing entry gives the defaults. When `truncated` is given it is set to whether the entry was
// cut short by the end of the file; the missing value lines then read as defaults.

struct ElementHints
{
    QString rus;
    QString eng;
};

struct DllRequirements
{
    bool tolmar = false;
    bool grenmoor = false;
};

// The typed values of an entry already found (the defaults when it was not found).
ElementHints HintsOf(const EntryLookup &entry);
LabelAlignment AlignmentOf(const EntryLookup &entry);
DllRequirements RequiresDllOf(const EntryLookup &entry);
bool FlagOf(const EntryLookup &entry);  // "Depend_groups" and "Combobox_list": "1" means yes

// "Hints": Russian and English hint, empty when absent.
ElementHints ReadHints(const QStringList &lines, const QString &id, bool *truncated = nullptr);

// "Alignment": "1" left, "3" right, anything else (or no entry) centred.
LabelAlignment ReadAlignment(const QStringList &lines, const QString &id, bool *truncated = nullptr);

// "Alignment" as the edit page reads it: the value line as an integer (ParseInteger), so that
// "01" is left as well; 1 left, 3 right, any other number, no number or no entry centred.
LabelAlignment ReadAlignmentAsInteger(const QStringList &lines, const QString &id, bool *truncated = nullptr);

// "Requires_dll": each requirement holds only when its value line is exactly "1".
DllRequirements ReadRequiresDll(const QStringList &lines, const QString &id, bool *truncated = nullptr);

// "Depend_groups": the child check boxes depend on each other when the value line is "1".
bool ReadDependentChildren(const QStringList &lines, const QString &id, bool *truncated = nullptr);

// "Combobox_list": the child radio buttons show as a drop-down list when the value line is "1".
bool ReadChildrenAsDropDown(const QStringList &lines, const QString &id, bool *truncated = nullptr);

// ---- Steps of value editors ----

// The step of a value editor: the first line of elementFolder + "/Increment.ini" as a decimal
// integer; 1 when the file is missing or the line is not an integer.
int ReadIncrementStep(const QString &elementFolder);

// Writes the step text as the only line(s) of elementFolder + "/Increment.ini", replacing it.
void WriteIncrementStep(const QString &elementFolder, const QString &stepText);

// The steps of value editors that the element page keeps until it commits.
class PendingIncrements
{
public:
    // Records a step for an element; a later pair for the same ID overrides the earlier ones.
    void append(const QString &id, const QString &stepText);

    // The step text of the last pair of id, or nothing.
    std::optional<QString> stepOf(const QString &id) const;

    // All pairs in the order they were appended.
    const QList<QPair<QString, QString>> &pairs() const { return m_pairs; }

    // Replaces every pair (the element page's history puts back an earlier list).
    void setPairs(QList<QPair<QString, QString>> pairs) { m_pairs = std::move(pairs); }

    // Drops every pair.
    void clear() { m_pairs.clear(); }

    // True when no step is pending.
    bool isEmpty() const { return m_pairs.isEmpty(); }

private:
    QList<QPair<QString, QString>> m_pairs;
};

// Writes every pair, in order, into "Increment.ini" of its element folder (componentPath + "/ID_" +
// id) when that folder exists; pairs whose ID cannot name a folder are skipped.
void WritePendingIncrements(const QString &componentPath, const PendingIncrements &pending);
