// The "--check" command: what each path names, and its findings as lines or as JSON.
#pragma once

#include "ComponentCheck.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// Exit status of --check: 0 without errors, 1 with errors, 2 when a path cannot be read, is none
// of the folders below, or the arguments are wrong.
//
// What a path names is decided by what the folder holds, never by how the path is written, so
// that one folder gets the same findings and status whichever path names it. In this order:
//   1. a generator folder holds "DATA/DataVersion.ini": its store "DATA/TIRNO" is checked;
//   2. a folder holding "DATA/TIRNO" without "DataVersion.ini" (a mod's repository, say): that
//      store is checked;
//   3. a component folder holds "info.ini" or "Tirno.ini", or is a folder of a store (not its
//      "Common XML source"): it is checked as its store's check checks it, the store's findings
//      about that folder included (an empty component folder thus misses its "info.ini");
//   4. a store is a folder named "TIRNO" in a folder named "DATA" (an empty one too), or a folder
//      with at least one component folder of rule 3's own files among its folders: every
//      component is checked, then the store;
//   anything else (an empty folder, a folder of plain files) is refused.

// Checks the paths, writes their findings (as lines, or one JSON document) to out and the paths it
// could not check to err (UTF-8), and returns the exit status.
int RunCheckCommand(const QStringList &paths, bool json, QIODevice &out, QIODevice &err);

// One finding as a line: "file:line: error|warning: message", file relative to base when inside
// it, ":line" left out where no line applies.
QString FormatFindingLine(const CheckFinding &finding, const QString &base);
