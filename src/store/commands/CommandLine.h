// The editor's command-line mode: which arguments ask for it, the help, and the command each runs.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

// The command-line mode of the editor, which runs without a window (and without a display):
//   TirnoEditor --check PATH... [--json]   check generator folders, stores or component folders
//   TirnoEditor --help | --version
//   TirnoEditor --export-texts / --import-texts ...   the texts exchange (TextsCommand.h)
//   TirnoEditor --history / --restore ...             the versions of a component (HistoryCommand.h)

// True when the arguments (the program name first) ask for the command-line mode.
bool IsCommandLineMode(const QStringList &arguments);

// Runs the command-line mode and returns its exit status; out and err receive UTF-8 text. The help
// and the version name the program (the editor, or the console check program, which cannot open
// a window).
int RunCommandLine(const QStringList &arguments, QIODevice &out, QIODevice &err, const QString &version,
                   const QString &program = QStringLiteral("TirnoEditor"));
