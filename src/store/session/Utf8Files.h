// Converting a component's UTF-8 text files back to Windows-1251, all of them or none.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Text files of a component that another editor saved as UTF-8 without a byte-order mark. The
// editor and the generator read such a file as Windows-1251, so every Russian letter turns into
// two wrong ones. Converting them back is all or nothing: either every file is converted or none
// is changed.

// The 1-based line of the first line holding a multi-byte UTF-8 sequence, when the bytes have no
// byte-order mark, are valid UTF-8 throughout and hold such a sequence; otherwise 0.
int Utf8WithoutMarkLine(const QByteArray &bytes);

// One such file of a component.
struct Utf8File
{
    QString path; // absolute, "/" separators
    int line = 0; // the first line with a multi-byte sequence
};

// The component's files that the editor reads as text and that are UTF-8 without a mark:
// "Tirno.ini", "info.ini", the five committed attribute files, and "InfoBigRus.txt" and
// "InfoBigEng.txt" of every element folder. Files that cannot be read are passed over.
QList<Utf8File> FindUtf8FilesWithoutMark(const QString &componentPath);

// What a conversion to Windows-1251 did.
struct Cp1251Conversion
{
    bool converted = false; // every file was converted
    // When a character has no Windows-1251 form nothing is converted; these say where it is.
    QString file;
    int line = 0;
    QString character;
};

// Converts the files from UTF-8 to Windows-1251, byte for byte otherwise (line ends stay as they
// are). When some character has no Windows-1251 form, nothing is written and the result names the
// first such character. Otherwise each new content is written to a temporary file first, and only
// when all are written are they put in place; if putting one in place fails, the files already
// replaced get their old content back. Throws StoreError when a file cannot be read or written; its
// text says which files, if any, are left converted.
Cp1251Conversion ConvertFilesToCp1251(const QStringList &paths);

struct CrashJournal;

// The work a closed editor left in its crash journal, converted as its committed files are: for
// every converted file among "Tirno.ini" and the attribute files, the working script or working
// copy made from it. These hold the file's own lines (UTF-8) beside lines the editor wrote since
// (Windows-1251), so each line that is UTF-8 holding a multi-byte sequence is converted and every
// other line stays as it is. convertedPaths are the committed files being converted. When some
// character has no Windows-1251 form the journal is left as it was and the result names the
// character and where it is (the working copy's path, or "Tirno.ini" for the working script).
Cp1251Conversion ConvertJournalToCp1251(CrashJournal &journal, const QString &componentPath,
                                        const QStringList &convertedPaths);
