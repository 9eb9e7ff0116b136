#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small helpers shared by the tests: raw files in a temporary folder.

// Writes bytes to a file, creating missing folders; fails the test program on error.
void WriteRaw(const QString &path, const QByteArray &bytes);

// Reads a file's bytes (empty when it does not exist).
QByteArray ReadRaw(const QString &path);

// Joins lines with CR LF after each one and encodes them as Windows-1251: a file as the editor writes it.
QByteArray AnsiFile(const QStringList &lines);
