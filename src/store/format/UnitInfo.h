// Unit descriptions of an element and the standard strings file beside the executable.
#pragma once

#include <QString>
#include <QStringList>

// Unit descriptions of an element ("InfoBigRus.txt", "InfoBigEng.txt": four short values, then the
// description lines; Windows-1251) and the hand-made standard strings file beside the executable.

// The four characteristics of a unit and its description text, one file line each.
struct UnitDescription
{
    QString strength;
    QString movement;
    QString cargo;
    QString cost;
    QStringList lines;
};

// The most lines a Russian description may show in the description box.
constexpr int UnitDescriptionMaxLines = 15;

// elementFolder + "/InfoBigRus.txt".
QString UnitInfoRusPath(const QString &elementFolder);

// elementFolder + "/InfoBigEng.txt".
QString UnitInfoEngPath(const QString &elementFolder);

// Reads a description file: lines 1 to 4 are the values (missing ones empty), the rest the
// description. Throws StoreError when the file cannot be read.
UnitDescription ReadUnitDescription(const QString &path);

// A description from the lines of its file: four values, then the description lines.
UnitDescription ParseUnitDescription(const QStringList &lines);

// The lines a description file holds: the four values, then the description lines.
QStringList UnitDescriptionLines(const UnitDescription &description);

// Writes a description file: the four values, then every description line; replaces the file.
// Throws StoreError when it cannot be written (for example when the element folder is missing).
void WriteUnitDescription(const QString &path, const UnitDescription &description);

// The ready-made description lines offered for insertion, Russian and English at the same positions.
struct StandardStrings
{
    QStringList russian;
    QStringList english;
};

// programFolder + "/Стандартные строки.txt".
QString StandardStringsPath(const QString &programFolder);

// Reads the standard strings file of the program folder: the pair "Не добавлять" / "" first, then
// the file's lines taken in pairs (an odd last line pairs with ""). A missing file gives just the
// first pair. Throws StoreError when the file exists but cannot be read.
StandardStrings ReadStandardStrings(const QString &programFolder);

// The lists from the lines of the standard strings file, led by the pair "Не добавлять" and "".
StandardStrings PairStandardStrings(const QStringList &fileLines);
