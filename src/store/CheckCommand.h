#pragma once

#include "ComponentCheck.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// The command-line mode of the editor, which runs without a window (and without a display):
//   TirnoEditor --check PATH... [--json]   check generator folders, stores or component folders
//   TirnoEditor --help | --version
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

// True when the arguments (the program name first) ask for the command-line mode.
bool IsCommandLineMode(const QStringList &arguments);

// Runs the command-line mode and returns its exit status; out and err receive UTF-8 text. The help
// and the version name the program (the editor, or the console check program, which cannot open
// a window).
int RunCommandLine(const QStringList &arguments, QIODevice &out, QIODevice &err, const QString &version,
                   const QString &program = QStringLiteral("TirnoEditor"));

// One finding as a line: "file:line: error|warning: message", file relative to base when inside
// it, ":line" left out where no line applies.
QString FormatFindingLine(const CheckFinding &finding, const QString &base);
