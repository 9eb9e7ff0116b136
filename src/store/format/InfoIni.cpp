/*
 * Stores a component's settings as text in which a value is known only by its place among the
 * lines that are not comments. InfoIniLines sets that order and ParseInfoIniLines counts through
 * it again, so a field added, moved or dropped in one must change in the other. Saving does not
 * test the values: a caller runs InfoValueFaultOf on each one first, because one bad value shifts
 * all that follow. The version stamp is a separate file whose first line is compared with
 * kEditorDataVersion to decide whether the component may be opened.
 */
#include "InfoIni.h"

#include "FileIo.h"
#include "Paths.h"
#include "Numbers.h"
#include "StoreError.h"
#include "TextFiles.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// An optional sign followed by decimal digits, within the range of int.
// A line whose first two characters, upper-cased, are "//" or two backslashes.
bool isComment(const QString &upper)
{
    return upper.startsWith(QLatin1String("//")) || upper.startsWith(QLatin1String("\\\\"));
}

// Keeps the text of a valid count rather than its number, so "+05" stays "+05", while "", "3 " and
// "abc" all become "0".
QString countOrZero(const QString &upper)
{
    return ParseInteger(upper) ? upper : QStringLiteral("0");
}

} // namespace

// The counts are compared as text, so "5" and "05" make two settings differ.
bool operator==(const ComponentSettings &a, const ComponentSettings &b)
{
    return a.englishName == b.englishName && a.russianName == b.russianName && a.version == b.version
        && a.section == b.section && a.author == b.author && a.email == b.email && a.url == b.url
        && a.modelsForReplacement == b.modelsForReplacement && a.modelsForNewUnits == b.modelsForNewUnits
        && a.unitsForReplacement == b.unitsForReplacement && a.newUnits == b.newUnits;
}

QString InfoIniPath(const QString &folder)
{
    return folder + QStringLiteral("/info.ini");
}

QString VersionRequiresPath(const QString &folder)
{
    return folder + QStringLiteral("/Version_requires.ini");
}

// Each label begins with "//", which is what makes the parser step over it: twelve comment lines
// around eleven values. Values go in unchanged, and an empty one still takes up its line, so the
// later values keep their places.
QStringList InfoIniLines(const ComponentSettings &s, const QString &forumDomain)
{
    return {
        QStringLiteral("//\tTitle (заголовок по английский) - должен быть заполнен"),
        s.englishName,
        QStringLiteral("//\tЗаголовок - должен быть заполнен"),
        s.russianName,
        QStringLiteral("//\tВерсия / version - должна быть заполнена"),
        s.version,
        QStringLiteral("//\tРаздел / section - должна быть заполнена"),
        QString::number(s.section),
        QStringLiteral("//\tАвтор - можно не заполнять, но строка должна быть"),
        s.author,
        QStringLiteral("//\tE-mail - можно не заполнять, но строка должна быть"),
        s.email,
        QStringLiteral("//\tURL (Тема на форуме ") + forumDomain
            + QStringLiteral(", другие сайты запрещены) - можно не заполнять, но строка должна быть"),
        s.url,
        QStringLiteral("// Количество моделей для замены"),
        s.modelsForReplacement,
        QStringLiteral("// Количество моделей для новых юнитов"),
        s.modelsForNewUnits,
        QStringLiteral("// Количество юнитов для замены"),
        s.unitsForReplacement,
        QStringLiteral("// Количество новых юнитов"),
        s.newUnits,
        QStringLiteral("//\tКонец файла (не удалять)"),
    };
}

void SaveInfoIni(const QString &folder, const ComponentSettings &settings, const QString &forumDomain)
{
    // The folder is looked up through ResolveCase, so one that exists under another letter case is
    // accepted.
    if (!QFileInfo(ResolveCase(folder)).isDir())
        throw StoreError(QStringLiteral("Не удалось записать файл \"%1\": папка не существует")
                             .arg(QDir::toNativeSeparators(InfoIniPath(folder))));
    WriteAnsiLines(InfoIniPath(folder), InfoIniLines(settings, forumDomain));
}

ComponentSettings ReadInfoIni(const QString &path)
{
    return ParseInfoIniLines(ReadAnsiLines(path));
}

ComponentSettings ParseInfoIniLines(const QStringList &lines)
{
    ComponentSettings s;
    // Counts value lines only; a comment is skipped before the increment and uses up no number.
    int n = 0;
    for (const QString &line : lines) {
        const QString upper = line.toUpper();
        if (isComment(upper))
            continue;
        switch (++n) {
        case 1: s.englishName = line; break;
        case 2: s.russianName = line; break;
        case 3: s.version = line; break;
        case 4: {
            // Text that is not an integer falls back to section 1, but an integer out of range
            // means none chosen: "abc" or a blank line gives 1, "8" gives 8, "9" and "-2" give 0.
            const std::optional<int> section = ParseInteger(upper);
            if (!section)
                s.section = 1;
            else
                s.section = *section >= 1 && *section <= kSectionCount ? *section : 0;
            break;
        }
        case 5: s.author = line; break;
        case 6: s.email = line; break;
        case 7: s.url = line; break;
        case 8: s.modelsForReplacement = countOrZero(upper); break;
        case 9: s.modelsForNewUnits = countOrZero(upper); break;
        case 10: s.unitsForReplacement = countOrZero(upper); break;
        case 11: s.newUnits = countOrZero(upper); break;
        // Value lines after the eleventh are ignored.
        default: break;
        }
    }
    // A file that ends early is no error: after three value lines the section is still 1 and the
    // four counts are still "0".
    return s;
}

std::optional<InfoValueFault> InfoValueFaultOf(const QString &value)
{
    // Line breaks are tested first, so a value with both faults, such as "//a" followed by a
    // second line, is reported as LineBreak.
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        return InfoValueFault::LineBreak;
    // Uses the parser's own comment test, so both agree on which lines are skipped. An empty value
    // passes, since the parser counts blank lines.
    if (isComment(value.toUpper()))
        return InfoValueFault::CommentLine;
    return std::nullopt;
}

QString DescribeInfoValueFault(InfoValueFault fault)
{
    switch (fault) {
    case InfoValueFault::CommentLine:
        return QStringLiteral("значение не может начинаться с \"//\" или \"\\\\\": info.ini читает такую строку как "
                              "комментарий, и все следующие настройки сдвинутся на строку");
    case InfoValueFault::LineBreak:
        return QStringLiteral("значение не может содержать перевод строки");
    }
    // Reached only by a value outside the enum, as both enumerators return above.
    return QString();
}

void WriteVersionRequires(const QString &folder)
{
    // Replaced whole, whatever it held: the atomic write never leaves the component without it.
    SaveLines(VersionRequiresPath(folder), LineList{{QString::number(kEditorDataVersion)}, TextEncoding::Ansi});
}

int ReadVersionRequires(const QString &path)
{
    const QStringList lines = LoadLines(path).lines;
    // Must come before lines.first(), which needs a non-empty list. A file whose first line is
    // blank gets past this and fails as a non-integer instead.
    if (lines.isEmpty())
        throw StoreError(QStringLiteral("Не удалось прочитать версию из файла \"%1\": файл пуст")
                             .arg(QDir::toNativeSeparators(path)));
    const std::optional<int> version = ParseInteger(lines.first());
    if (!version)
        throw StoreError(QStringLiteral("Не удалось прочитать версию из файла \"%1\": \"%2\" не является целым числом")
                             .arg(QDir::toNativeSeparators(path), lines.first()));
    return *version;
}

bool ComponentVersionSupported(const QString &folder)
{
    const QString path = VersionRequiresPath(folder);
    // Without a stamp file there is nothing to compare, so the component counts as supported. With
    // one, 155 or lower is accepted and 156 is refused.
    if (!QFileInfo(ResolveCase(path)).isFile())
        return true;
    return ReadVersionRequires(path) <= kEditorDataVersion;
}
