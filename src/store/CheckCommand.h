#pragma once

#include "ComponentCheck.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// The command-line mode of the editor, which runs without a window (and without a display):
//   TirnoEditor --check PATH... [--json]   check generator folders, stores or component folders
//   TirnoEditor --help | --version
// Exit status of --check: 0 without errors, 1 with errors, 2 when a path cannot be read (or the
// arguments are wrong).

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
