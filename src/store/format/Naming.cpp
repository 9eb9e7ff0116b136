/*
 * Builds folder names and identifiers from what the user typed, reads the subsection back out of a
 * folder name, lists the store and creates an element's folders. ComponentFolderName joins its
 * parts and cleans the result with MakeFolderName; ComponentIdentifier then builds on that folder
 * name. SubsectionFromFolderName relies on the same layout, so the order and separators of the
 * parts cannot change in one place alone.
 */
#include "Naming.h"

#include "FolderUtils.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

// For example, "Walls, big: 2" becomes "Walls._big_2". Text made up only of removed characters
// gives an empty name.
QString MakeFolderName(const QString &text)
{
    QString name = text;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    for (const QChar removed : {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        name.remove(removed);
    name.replace(QLatin1Char(','), QLatin1Char('.'));
    return name;
}

QString NormalizeNumber(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    result.replace(QLatin1Char(','), QLatin1Char('.'));
    return result;
}

// Section 3, subsection 7, author "Ann" and name "City Walls" give "3_7_Ann_City_Walls". With a
// one-digit section the subsection begins at index 2, where SubsectionFromFolderName looks for it.
QString ComponentFolderName(int section, int subsection, const QString &author,
                            const QString &englishName)
{
    return MakeFolderName(QString::number(section) + QLatin1Char('_') + QString::number(subsection)
                          + QLatin1Char('_') + author + QLatin1Char('_') + englishName);
}

// The result is not checked here: a "." in the folder name stays, and IsValidIdentifier refuses
// such a text.
QString ComponentIdentifier(const QString &folderName)
{
    return NormalizeNumber(QStringLiteral("TIRNO_") + folderName);
}

bool IsValidIdentifier(const QString &text)
{
    // Walk whole code points, so that a letter outside the basic plane counts as one letter.
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.isEmpty())
        return false;
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        // A digit is accepted only after the first position, so "_2" and "a2" pass while "2a" does
        // not.
        const bool ok = c == U'_' || QChar::isLetter(c) || (i > 0 && QChar::isDigit(c));
        if (!ok)
            return false;
    }
    return true;
}

int SubsectionFromFolderName(const QString &folderName)
{
    // Guards at(2), which needs at least three characters.
    if (folderName.size() < 3)
        return -1;
    const QChar c = folderName.at(2);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

QStringList ListStore(const QString &storePath)
{
    const QDir store(ResolveCase(storePath));
    QStringList components;
    // The empty path needs its own test because QDir takes an empty text as the current directory,
    // which exists.
    if (storePath.isEmpty() || !store.exists())
        return components;
    // Hidden has to be asked for, or QDir would leave hidden folders out.
    const QFileInfoList entries = store.entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && entry.fileName() != QLatin1String(CommonXmlSourceFolder))
            components << entry.fileName();
    }
    return components;
}

const QStringList &ElementFolderSubpaths()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList subpaths = {
        QStringLiteral("Files for copy/Beyond the Sword/Assets"),
        QStringLiteral("Files for copy/Rus/Assets"),
        QStringLiteral("Files for copy/Eng/Assets"),
        QStringLiteral("Files for copy/Req_dll/Standart dll/Common/Assets"),
        QStringLiteral("Files for copy/Req_dll/Standart dll/Rus/Assets"),
        QStringLiteral("Files for copy/Req_dll/Standart dll/Eng/Assets"),
        QStringLiteral("Files for copy/Req_dll/Tlmr/Common/Assets"),
        QStringLiteral("Files for copy/Req_dll/Tlmr/Rus/Assets"),
        QStringLiteral("Files for copy/Req_dll/Tlmr/Eng/Assets"),
        QStringLiteral("Files for copy/Req_dll/Grm/Common/Assets"),
        QStringLiteral("Files for copy/Req_dll/Grm/Rus/Assets"),
        QStringLiteral("Files for copy/Req_dll/Grm/Eng/Assets"),
        QStringLiteral("XML"),
        QStringLiteral("XML Req_dll/Standart dll"),
        QStringLiteral("XML Req_dll/Tlmr"),
        QStringLiteral("XML Req_dll/Grm"),
    };
    return subpaths;
}

void CreateElementFolderTree(const QString &elementFolder)
{
    QString base = elementFolder;
    // The subpaths have no leading separator, so one is added unless the folder already ends in
    // either kind.
    if (!base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\')))
        base += QLatin1Char('/');
    // If a folder cannot be created, the exception leaves the earlier ones in place.
    for (const QString &subpath : ElementFolderSubpaths()) {
        // A folder that exists under another letter case is reused, not doubled.
        CreateFolderPath(ResolveCase(base + subpath));
    }
}
