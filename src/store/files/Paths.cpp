#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// A drive ("C:", "C:/") or a network share ("//server/share"): a start that has no name to look
// up in a folder above it.
bool isRoot(const QString &clean)
{
#ifdef Q_OS_WIN
    if (clean.size() == 2 && clean.at(0).isLetter() && clean.at(1) == QLatin1Char(':'))
        return true;
    if (clean.startsWith(QLatin1String("//")))
        return clean.count(QLatin1Char('/')) <= 3;
#else
    Q_UNUSED(clean);
#endif
    return false;
}

} // namespace

QString ProgramFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolderForTesting(const QString &folder)
{
    programFolderOverride() = folder;
}

QString ResolveCase(const QString &path)
{
#ifdef Q_OS_WIN
    // Windows opens a path in any letter case, so an existing path proves nothing about the
    // case of its names: the names on disk are looked up all the same, so that a file written
    // over keeps its name and names read back are the ones the folders really hold.
    if (path.isEmpty())
        return path;
#else
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
#endif
    QString clean = QDir::fromNativeSeparators(path);
    QString trailing;
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/'))) {
        clean.chop(1);
        trailing += QLatin1Char('/');
    }
    if (isRoot(clean))
        return path;
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    const QString name = clean.mid(slash + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return path;
    const QString parent = slash > 0 ? ResolveCase(clean.left(slash)) : clean.left(slash + 1);

#ifdef Q_OS_WIN
    // The system answers for one name with its spelling on disk: no listing of a folder that may
    // hold thousands. The look-up reads "*", "?" and the like as a pattern, so only an answer that
    // is the name itself counts.
    QString match;
    const QString native = QDir::toNativeSeparators(joinPath(parent.isEmpty() ? QStringLiteral(".") : parent, name));
    WIN32_FIND_DATAW data;
    const HANDLE found = FindFirstFileW(reinterpret_cast<const wchar_t *>(native.utf16()), &data);
    if (found != INVALID_HANDLE_VALUE) {
        FindClose(found);
        const QString onDisk = QString::fromWCharArray(data.cFileName);
        if (onDisk.compare(name, Qt::CaseInsensitive) == 0)
            match = onDisk;
    }
#else
    const QDir dir(parent.isEmpty() ? QStringLiteral(".") : parent);
    QString match;
    if (dir.exists()) {
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        int found = 0;
        for (const QString &entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                match = entry;
                ++found;
            }
        }
        if (found != 1)
            match.clear();
    }
#endif
    return joinPath(parent, match.isEmpty() ? name : match) + trailing;
}

bool IsSafePathPart(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.isNull())
            return false;
    }
    return true;
}

QString FindStorePath(const QString &programFolder)
{
    const QString own = QDir::fromNativeSeparators(programFolder);
    const QString parent = QFileInfo(own).dir().absolutePath();
    auto hasDataVersion = [](const QString &folder) {
        return QFileInfo(ResolveCase(folder + QStringLiteral("/DATA/DataVersion.ini"))).isFile();
    };
    QString store;
    if (hasDataVersion(own))
        store = own + QStringLiteral("/DATA/TIRNO/");
    if (parent != own && hasDataVersion(parent))
        store = parent + QStringLiteral("/DATA/TIRNO/");
    return store;
}
