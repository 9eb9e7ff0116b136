/*
 * Reads and writes unit description files by line position and loads pairs of standard strings in
 * two languages. Reading and writing a description must keep the same order: four fixed fields,
 * then free lines.
 */
#include "UnitInfo.h"

#include "Paths.h"
#include "TextFiles.h"

#include <QFileInfo>

QString UnitInfoRusPath(const QString &elementFolder)
{
    return elementFolder + QStringLiteral("/InfoBigRus.txt");
}

QString UnitInfoEngPath(const QString &elementFolder)
{
    return elementFolder + QStringLiteral("/InfoBigEng.txt");
}

// Missing lines become empty fields, so a short file still gives a description.
UnitDescription ReadUnitDescription(const QString &path)
{
    const QStringList lines = ReadAnsiLines(path);
    UnitDescription description;
    description.strength = lines.value(0);
    description.movement = lines.value(1);
    description.cargo = lines.value(2);
    description.cost = lines.value(3);
    description.lines = lines.mid(4);
    return description;
}

void WriteUnitDescription(const QString &path, const UnitDescription &description)
{
    QStringList lines{description.strength, description.movement, description.cargo, description.cost};
    lines += description.lines;
    WriteAnsiLines(path, lines);
}

QString StandardStringsPath(const QString &programFolder)
{
    return programFolder + QStringLiteral("/Стандартные строки.txt");
}

StandardStrings ReadStandardStrings(const QString &programFolder)
{
    // The built-in first pair is present even without a file. File lines follow in twos, Russian
    // then English; with three of them, the last pair has empty English text.
    QStringList lines{QStringLiteral("Не добавлять"), QString()};
    const QString path = StandardStringsPath(programFolder);
    if (QFileInfo(ResolveCase(path)).isFile())
        lines += LoadLines(path).lines;

    StandardStrings strings;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        strings.russian.append(lines.at(i));
        strings.english.append(lines.value(i + 1));
    }
    return strings;
}
