// The full check of a component and of a store: every error and warning, by file and line.
#pragma once

#include "AttributeFiles.h"    // PendingIncrements
#include "PendingFileCopies.h" // PendingFileCopy

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The full check of a component and of a whole store: every problem that the generator or the
// editor would meet, not only the first one. It reads each file of the component once, never
// writes, and takes time in proportion to the component's size. The element script part makes
// the same objections as CheckElementScript, in the same order, and goes on after each of them.

// Error: the generator or the editor would fail or refuse. Warning: works, but is probably a mistake.
enum class FindingSeverity { Error, Warning };

// One problem found.
struct CheckFinding
{
    FindingSeverity severity = FindingSeverity::Error;
    QString file;      // the file or folder concerned, absolute, with "/" separators
    int line = 0;      // 1-based line of the file, 0 where no line applies
    QString elementId; // the element concerned, empty when none
    QString message;   // one Russian sentence or two; names the element's ID where one applies
};

// The unsaved state of an open element page. With it the component is checked as the element
// page's Next would leave it: the working script in place of "Tirno.ini", each working copy in
// place of its committed file, the folders of deleted elements gone, every element's folder tree
// present, the files waiting for pasted elements in their folders, and the pending steps in place
// of the "Increment.ini" files. Working copies are then not leftovers.
struct ElementPageState
{
    QStringList script;           // the working script
    TextEncoding scriptEncoding = TextEncoding::Ansi; // the encoding the commit writes it in
    QStringList pendingDeletions; // IDs whose element folders the commit deletes
    PendingIncrements increments; // steps the commit writes
    QList<PendingFileCopy> fileCopies; // files the commit copies into new element folders
};

// The forum whose topics the settings' URL field accepts.
inline const QString DefaultForumBaseUrl = QStringLiteral("http://kelvorn.example/");

struct ComponentCheckOptions
{
    const ElementPageState *working = nullptr;
    QString forumBaseUrl = DefaultForumBaseUrl;
    // How many lines a Russian unit description shows in the description box, given its lines as
    // the file holds them. Unset: one line per file line (a long line that the box would wrap is
    // not counted twice).
    std::function<int(const QStringList &)> displayedLineCount;
};

// Checks one component folder. A folder that cannot be listed gives one error.
QList<CheckFinding> CheckComponent(const QString &componentPath, const ComponentCheckOptions &options = {});

// Checks every component of a store (ListStore), then the store itself (CheckStoreFolders).
QList<CheckFinding> CheckStore(const QString &storePath, const ComponentCheckOptions &options = {});

// The store's own findings: component folders whose names differ only in letter case, and
// components whose identifiers ("TIRNO_" + folder name) collide, each named on the later folder.
QList<CheckFinding> CheckStoreFolders(const QString &storePath);

// Sorts findings by file and then line, keeping the order of findings on one line. Files compare
// ignoring letter case, numbers in their paths as numbers ("ID_8" before "ID_10").
void SortFindings(QList<CheckFinding> &findings);

// How many findings have this severity.
int CountFindings(const QList<CheckFinding> &findings, FindingSeverity severity);

// "Ошибок: 2, предупреждений: 5".
QString FindingsSummary(const QList<CheckFinding> &findings);

// The finding's file relative to base when it lies inside it, otherwise as it is (native separators
// in both cases).
QString FindingFileRelativeTo(const CheckFinding &finding, const QString &base);
