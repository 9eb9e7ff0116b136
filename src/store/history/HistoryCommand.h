// The version history from the command line: listing a component's versions and restoring one.
#pragma once

#include "ContentStore.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// A component's history from the command line, without a window:
//   TirnoEditor --history COMPONENT [--json]
//   TirnoEditor --restore COMPONENT VERSION
// COMPONENT is a component folder. --history prints the versions newest first (number, time, what
// made it, the changes, the summary) and the history's size, or the same as a JSON document.
// --restore refuses a component that an editor holds or whose crash journal waits, holds it while
// it works, and restores the version (VersionRestore.h).
// Exit status: 0 done; 1 the version cannot be restored (not in the history, unreadable, a content
// damaged; nothing changed); 2 a path cannot be read or written (a restore failing part-way is put
// back), the component is held by an editor or has unsaved work waiting, or the arguments are wrong.

// True when the arguments (the program name first) ask for a history command.
bool IsHistoryCommand(const QStringList &arguments);

// Runs a history command and returns its exit status; out and err receive UTF-8 text.
int RunHistoryCommand(const QStringList &arguments, QIODevice &out, QIODevice &err,
                      const ContentStore &store = ContentStore(), const QString &journalFolder = QString());

// Prunes a component's history after a recording (PruneHistory, the journals of journalFolder or
// the editor's own); a failure is written to err and changes nothing else.
void PruneAfterRecording(const QString &componentFolder, const ContentStore &store, const QString &journalFolder,
                         QIODevice &err);

// The lines of the usage text that describe the history commands.
QString HistoryCommandUsage();
