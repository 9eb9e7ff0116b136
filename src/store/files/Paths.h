// Where the editor runs from, and files found whatever their letter case.
#pragma once

#include <QString>

// Where the editor runs from and how it finds files whose names differ only in letter case.

// The folder of the editor's own executable, without a trailing separator.
QString ProgramFolder();

// Test seam: makes ProgramFolder() answer this folder; an empty text restores the real one.
void SetProgramFolderForTesting(const QString &folder);

// The path under which an entry exists: the path itself when it exists, otherwise, component by
// component, the one entry of each folder that matches ignoring letter case. Where no entry or
// more than one matches, the rest of the path is kept as given (so a new file gets that name).
QString ResolveCase(const QString &path);

// True when an element ID (or any name read from a file) may be joined into a path: not empty,
// not "." or "..", and without "/", "\", ":" or NUL.
bool IsSafePathPart(const QString &name);

// The component store of a generator folder found from the editor's own folder: the folder that
// holds "DATA/DataVersion.ini" is the generator folder, the editor's folder or its parent (the
// parent wins when both have one). Returns generator folder + "/DATA/TIRNO/", or an empty text.
QString FindStorePath(const QString &programFolder);
