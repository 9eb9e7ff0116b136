#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small helpers shared by the tests: raw files in a temporary folder.

// Writes bytes to a file, creating missing folders; fails the test program on error.
void WriteRaw(const QString &path, const QByteArray &bytes);

// Puts the trash the tests use in place. On Windows a folder plays the Recycle Bin (bin; empty for
// one in the temporary folder): Wine's shell cannot recycle (it answers E_NOTIMPL), and a test must
// not fill its user's Recycle Bin. Elsewhere the system's trash below the tests' data folder is used.
// What the folder cannot take (a file held open) is refused as the Recycle Bin refuses it.
void UseTestTrash(const QString &bin = QString());

// Reads a file's bytes (empty when it does not exist).
QByteArray ReadRaw(const QString &path);

// Joins lines with CR LF after each one and encodes them as Windows-1251: a file as the editor writes it.
QByteArray AnsiFile(const QStringList &lines);

// A small script written as tokens: "C1.4" is a CheckBox1 block with ID 4 ("L", "C1", "C2", "V1",
// "V2", "R"; lower-case kinds give lower-case markers), "END"/"end" the end marker, "_" an empty
// line, a token starting with "//" that comment line. A block is its marker, the ID, "E" + ID and
// "R" + ID, and for value editors "0", "9", "1".
QStringList ScriptFromTokens(const QString &tokens);
