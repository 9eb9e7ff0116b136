// The CSV and XLIFF files in which texts go to translators and come back.
#pragma once

#include "ComponentTexts.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The files in which a component's texts go to translators and come back, one row (or unit) per
// element and field, Russian and English side by side. Labels have a caption row only.
//
// CSV: UTF-8 with a byte-order mark, CR LF line ends, fields separated by commas and quoted as
// RFC 4180 has it (a field with a quote, comma, semicolon, line break or a blank at either end is
// enclosed in quotes, and its quotes doubled). The first row names the columns:
//     ID,field,Russian,English
//     7,caption,Скорость,Speed
//     7,hint,"Множитель ""скорости""",
// On reading, a file without the mark is taken as UTF-8 when it is valid UTF-8 and as Windows-1251
// otherwise, and the separator is the one the first row uses (a comma or a semicolon, as
// spreadsheets save it in some languages).
//
// XLIFF 1.2: one file element for the component (its folder name as "original", its Russian and
// English names as notes of the header), one trans-unit per element and field with the ID and the
// field as its id ("7.caption"), the Russian text as the source and the English one as the target.
// On reading, a unit without a target leaves the English text as it is, and the source only
// names the text the target translates (the file says so: russianIsSource). Document type
// declarations are refused, so no entity is ever expanded or fetched.

enum class TextsFormat { Csv, Xliff };

// What the XLIFF file's header says about the component.
struct TextsFileHeader
{
    QString folderName;
    QString nameRus;
    QString nameEng;
};

// The texts as a CSV file.
QByteArray WriteTextsCsv(const QList<ElementTexts> &texts);

// The texts as an XLIFF 1.2 file.
QByteArray WriteTextsXliff(const QList<ElementTexts> &texts, const TextsFileHeader &header);

// The texts in the format.
QByteArray WriteTexts(TextsFormat format, const QList<ElementTexts> &texts, const TextsFileHeader &header);

// Reads a CSV file's rows ("строка N" names the line the row begins on).
IncomingFile ReadTextsCsv(const QByteArray &bytes);

// Reads an XLIFF file's units ("trans-unit ID.field" names each).
IncomingFile ReadTextsXliff(const QByteArray &bytes);

// Reads either: a file whose first character other than the byte-order mark and blanks is "<" is
// taken as XLIFF, any other as CSV.
IncomingFile ReadTextsFile(const QByteArray &bytes);
