/*
 * Turns unit description files into UnitDescription values and back, and reads the standard
 * strings file into two parallel lists. Parsing and pairing work on plain line lists; the
 * functions that take a path or folder add the file access around them.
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

UnitDescription ReadUnitDescription(const QString &path)
{
    return ParseUnitDescription(ReadAnsiLines(path));
}

UnitDescription ParseUnitDescription(const QStringList &lines)
{
    UnitDescription description;
    // value() gives an empty string past the end and mid(4) an empty list, so a short file needs
    // no length test.
    description.strength = lines.value(0);
    description.movement = lines.value(1);
    description.cargo = lines.value(2);
    description.cost = lines.value(3);
    description.lines = lines.mid(4);
    return description;
}

QStringList UnitDescriptionLines(const UnitDescription &description)
{
    return QStringList{description.strength, description.movement, description.cargo, description.cost}
           + description.lines;
}

void WriteUnitDescription(const QString &path, const UnitDescription &description)
{
    WriteAnsiLines(path, UnitDescriptionLines(description));
}

QString StandardStringsPath(const QString &programFolder)
{
    return programFolder + QStringLiteral("/Стандартные строки.txt");
}

StandardStrings ReadStandardStrings(const QString &programFolder)
{
    const QString path = StandardStringsPath(programFolder);
    return PairStandardStrings(QFileInfo(ResolveCase(path)).isFile() ? LoadLines(path).lines : QStringList());
}

StandardStrings PairStandardStrings(const QStringList &fileLines)
{
    // The leading pair takes positions 0 and 1, so file lines start at an even index. Three file
    // lines make five in all and give three pairs, the last with an empty English text.
    const QStringList lines = QStringList{QStringLiteral("Не добавлять"), QString()} + fileLines;
    StandardStrings strings;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        strings.russian.append(lines.at(i));
        strings.english.append(lines.value(i + 1));
    }
    return strings;
}
