#pragma once

#include <QByteArray>
#include <QString>

// The check an element script file must pass before the element page uses it.

// Reads the script at path (Windows-1251, no byte-order mark) and returns the first line it
// objects to, upper-cased, or an empty text when the script is accepted. It objects to a first
// element other than a check box of level 1 or a label, a marker that may not follow the block
// before it, a block with too few value lines, a value editor number that is not an integer, a
// repeated ID, an ID that cannot name a folder, and a value editor without its "ID_" folder beside
// the script. Blank and comment lines are never value lines. Throws StoreError when the file
// cannot be read.
QString CheckElementScript(const QString &path);

// The same check over a script's bytes; value editors' folders are looked for in scriptFolder.
QString CheckElementScriptBytes(const QByteArray &bytes, const QString &scriptFolder);
