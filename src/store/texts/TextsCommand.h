// The texts export and import from the command line.
#pragma once

#include "TextsExchange.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// The texts of one component from the command line, without a window:
//   TirnoEditor --export-texts COMPONENT [--format csv|xliff] [-o FILE]
//   TirnoEditor --import-texts COMPONENT FILE [--dry-run] [--with-russian]
// COMPONENT is a component folder. The export writes to FILE, or to the standard output; without
// --format, a FILE ending in ".xlf" or ".xliff" gets XLIFF, anything else CSV. The import refuses
// a component that an editor holds and holds it while it works; it prints every change, every row
// passed over as the translation of a Russian text changed since, and every refused row, and
// writes "Tirno.ini" and "Hints.ini" (only those that change) when no row is refused and
// --dry-run is not given. Only English texts change unless --with-russian is given.
// Exit status: 0 done (or nothing to change), 1 some row refused (nothing written), 2 a path
// cannot be read or written, the component is held by an editor or has an editor's unsaved work
// waiting in its crash journal, or the arguments are wrong.

// True when the arguments (the program name first) ask for a texts command.
bool IsTextsCommand(const QStringList &arguments);

// Runs a texts command and returns its exit status; out and err receive UTF-8 text.
int RunTextsCommand(const QStringList &arguments, QIODevice &out, QIODevice &err);

// The lines of the usage text that describe the texts commands.
QString TextsCommandUsage();

// What an import of a file into a component folder's committed files would do, with the
// component's files as read. Throws StoreError when a file cannot be read.
struct ComponentTextsImport
{
    LineList script;  // "Tirno.ini"
    LineList hints;   // "Hints.ini" (empty when missing)
    TextImportPlan plan;
};
ComponentTextsImport PlanComponentTextsImport(const QString &componentFolder, const QByteArray &fileBytes,
                                               ImportScope scope = ImportScope::EnglishOnly);

// Writes the plan's changes into "Tirno.ini" and "Hints.ini" of the component folder, each only
// when it changes, atomically; when the second write fails the first file is put back as it was.
// Throws StoreError.
void ApplyComponentTextsImport(const QString &componentFolder, const ComponentTextsImport &import);
