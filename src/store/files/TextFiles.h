// Text files as line lists or whole texts, in the encoding they were read in.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The two ways the editor reads and writes text files.
//  - Line lists (element script, attribute files, standard strings): a byte-order mark selects
//    UTF-8 or UTF-16, otherwise Windows-1251; written back in the encoding read, mark included.
//  - Sequential files (info.ini, unit descriptions, the script check): always Windows-1251,
//    no byte-order mark.
// Both end every line, the last one included, with CR LF. On reading, CR LF, LF and a lone CR
// all end a line, and a final line without a line end is still a line.

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// A whole text file as lines, with the encoding it was read in (written back the same way).
struct LineList
{
    QStringList lines;
    TextEncoding encoding = TextEncoding::Ansi;
};

// Two lines of the same text, compared first as the same shared text (lines of a copy of a list
// share theirs, so comparing unchanged lines of two versions of a file costs a pointer compare).
inline bool SameLine(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Splits text into lines at CR LF, LF or CR; a line end after the last line adds no empty line.
QStringList SplitLines(QStringView text);

// Decodes file bytes into a line list, detecting a byte-order mark.
LineList DecodeLineList(const QByteArray &bytes);

// Encodes a line list into file bytes: mark of its encoding, CR LF after every line.
QByteArray EncodeLineList(const LineList &list);

// Reads a file as a line list; throws StoreError when it cannot be read.
LineList LoadLines(const QString &path);

// Writes a line list over a file, atomically; throws StoreError on failure.
void SaveLines(const QString &path, const LineList &list);

// Reads a sequential file as Windows-1251 lines (a byte-order mark is ordinary text);
// throws StoreError when it cannot be read.
QStringList ReadAnsiLines(const QString &path);

// Writes lines as a sequential Windows-1251 file, atomically; throws StoreError on failure.
void WriteAnsiLines(const QString &path, const QStringList &lines);
