// The component settings file "info.ini" and the version stamp "Version_requires.ini".
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The component settings file "info.ini" (read by the generator as well, so its 23-line layout is
// fixed, comment lines included) and the version stamp "Version_requires.ini".

// The settings of a component, as the settings page holds them; defaults are the page's reset values.
struct ComponentSettings
{
    QString englishName;
    QString russianName;
    QString version = QStringLiteral("0.1");
    int section = 1; // 1-based position in the section list; 0 = none chosen
    QString author;
    QString email;
    QString url;
    QString modelsForReplacement = QStringLiteral("0");
    QString modelsForNewUnits = QStringLiteral("0");
    QString unitsForReplacement = QStringLiteral("0");
    QString newUnits = QStringLiteral("0");
};

// Settings are equal when all eleven values are.
bool operator==(const ComponentSettings &a, const ComponentSettings &b);
// The opposite of ==.
inline bool operator!=(const ComponentSettings &a, const ComponentSettings &b) { return !(a == b); }

// The number of entries of the section list: a section line outside 1 to this leaves none chosen.
constexpr int kSectionCount = 8;

// The data version of this editor, written to "Version_requires.ini".
constexpr int kEditorDataVersion = 155;

// folder + "/info.ini".
QString InfoIniPath(const QString &folder);

// folder + "/Version_requires.ini".
QString VersionRequiresPath(const QString &folder);

// The 23 lines of "info.ini", comment lines included; forumDomain goes into the URL comment.
QStringList InfoIniLines(const ComponentSettings &settings, const QString &forumDomain);

// Writes folder + "/info.ini" (Windows-1251, CR LF), replacing it; throws StoreError when the
// folder is missing or the file cannot be written.
void SaveInfoIni(const QString &folder, const ComponentSettings &settings, const QString &forumDomain);

// Reads an "info.ini": comment lines skipped, every other line (blank ones too) is the next value;
// missing values keep their defaults. Throws StoreError when the file cannot be read.
ComponentSettings ReadInfoIni(const QString &path);

// The same counting rule over the lines of an "info.ini" already read.
ComponentSettings ParseInfoIniLines(const QStringList &lines);

// Why a value of the settings would not come back from "info.ini" as it was written. The reader
// skips a line that begins with "//" or "\\" (two backslashes) as a comment, so that value and
// every later one would move up one line; a line break would split the value over two lines.
enum class InfoValueFault { CommentLine, LineBreak };

// The fault of a value written as one line of "info.ini", or nothing when the file gives it back.
std::optional<InfoValueFault> InfoValueFaultOf(const QString &value);

// The fault as the settings page explains it, e.g. "значение не может начинаться с ...".
QString DescribeInfoValueFault(InfoValueFault fault);

// Stamps a component folder with this editor's data version: deletes "Version_requires.ini" and
// writes it anew with the single line "155".
void WriteVersionRequires(const QString &folder);

// The first line of a "Version_requires.ini" as an integer; throws StoreError when the file cannot
// be read, is empty, or its first line is not an integer.
int ReadVersionRequires(const QString &path);

// Whether this editor may open the component in folder: yes without "Version_requires.ini", no when
// it asks for a newer data version. Throws StoreError as ReadVersionRequires does.
bool ComponentVersionSupported(const QString &folder);
