#include "CheckCommand.h"

#include "Naming.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

void write(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

// The findings of one path given on the command line, or why it was not checked.
struct PathResult
{
    QString path;     // as given
    QString resolved; // the folder found for it, to which the findings' files are relative
    QList<CheckFinding> findings;
    QString unreadable; // why the path could not be read; empty when it was
    QString refused;    // why the folder is none that the check knows; empty when it is one
};

QString entryIn(const QString &folder, const QString &name)
{
    return ResolveCase(folder + QLatin1Char('/') + name);
}

// A component folder by its own files.
bool holdsComponentFiles(const QString &folder)
{
    return QFileInfo::exists(entryIn(folder, QStringLiteral("info.ini")))
        || QFileInfo::exists(entryIn(folder, QStringLiteral("Tirno.ini")));
}

// A store: a generator's "DATA/TIRNO" (found by its names, so an empty one counts), or a folder
// with at least one component folder among the folders its check lists.
bool isStore(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    if (info.fileName().compare(QLatin1String("TIRNO"), Qt::CaseInsensitive) == 0
        && QFileInfo(info.absolutePath()).fileName().compare(QLatin1String("DATA"), Qt::CaseInsensitive) == 0)
        return true;
    const QStringList components = ListStore(folder + QLatin1Char('/'));
    return std::any_of(components.begin(), components.end(), [&folder](const QString &component) {
        return holdsComponentFiles(folder + QLatin1Char('/') + component);
    });
}

PathResult checkPath(const QString &given)
{
    QString path = ResolveCase(QDir::fromNativeSeparators(given));
    PathResult result{given, path, {}, {}, {}};
    const QFileInfo info(path);
    if (!info.exists()) {
        result.unreadable = QStringLiteral("путь не найден");
        return result;
    }
    if (!info.isDir() || !QDir(path).isReadable()) {
        result.unreadable = info.isDir() ? QStringLiteral("папку не удалось прочитать") : QStringLiteral("это не папка");
        return result;
    }
    // The folder's own name, as the file system spells it (a path in other letter case names the
    // same folder on Windows), so its findings do not depend on how it was named.
    const QString canonical = info.canonicalFilePath();
    path = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    result.resolved = path;
    const QString data = entryIn(path, QStringLiteral("DATA"));
    const QString store = entryIn(data, QStringLiteral("TIRNO"));
    const QString parent = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(entryIn(data, QStringLiteral("DataVersion.ini")))) {
        if (!QFileInfo(store).isDir())
            result.unreadable = QStringLiteral("в папке генератора нет хранилища компонентов DATA/TIRNO");
        else
            result.findings = CheckStore(store);
    } else if (QFileInfo(store).isDir()) {
        result.findings = CheckStore(store);
    } else if (holdsComponentFiles(path)
               || (parent != path && info.fileName() != QLatin1String(CommonXmlSourceFolder) && isStore(parent))) {
        // As the check of its store finds it, the store's own findings about it included.
        result.findings = CheckComponent(path);
        for (const CheckFinding &finding : CheckStoreFolders(parent))
            if (finding.file == path)
                result.findings.append(finding);
    } else if (isStore(path)) {
        result.findings = CheckStore(path);
    } else {
        result.refused = QStringLiteral("это не папка генератора (с DATA/DataVersion.ini), не хранилище компонентов "
                                        "и не папка компонента (с info.ini или Tirno.ini)");
    }
    SortFindings(result.findings);
    return result;
}

QJsonObject findingJson(const CheckFinding &finding, const QString &base)
{
    QJsonObject object;
    object.insert(QStringLiteral("file"), FindingFileRelativeTo(finding, base));
    object.insert(QStringLiteral("line"), finding.line > 0 ? QJsonValue(finding.line) : QJsonValue());
    object.insert(QStringLiteral("severity"),
                  finding.severity == FindingSeverity::Error ? QStringLiteral("error") : QStringLiteral("warning"));
    object.insert(QStringLiteral("element"), finding.elementId.isEmpty() ? QJsonValue() : QJsonValue(finding.elementId));
    object.insert(QStringLiteral("message"), finding.message);
    return object;
}

} // namespace

QString FormatFindingLine(const CheckFinding &finding, const QString &base)
{
    QString text = FindingFileRelativeTo(finding, base);
    if (finding.line > 0)
        text += QLatin1Char(':') + QString::number(finding.line);
    text += finding.severity == FindingSeverity::Error ? QLatin1String(": error: ") : QLatin1String(": warning: ");
    return text + finding.message;
}

int RunCheckCommand(const QStringList &paths, bool json, QIODevice &out, QIODevice &err)
{
    QList<PathResult> results;
    QList<CheckFinding> all;
    bool unreadable = false;
    for (const QString &path : paths) {
        results << checkPath(path);
        all += results.last().findings;
        if (!results.last().unreadable.isEmpty()) {
            unreadable = true;
            write(err, QStringLiteral("%1: не удалось прочитать: %2\n")
                           .arg(QDir::toNativeSeparators(path), results.last().unreadable));
        } else if (!results.last().refused.isEmpty()) {
            unreadable = true;
            write(err, QStringLiteral("%1: не проверено: %2\n")
                           .arg(QDir::toNativeSeparators(path), results.last().refused));
        }
    }

    if (json) {
        QJsonArray checked;
        for (const PathResult &result : results) {
            QJsonObject object;
            object.insert(QStringLiteral("path"), result.path);
            if (!result.unreadable.isEmpty())
                object.insert(QStringLiteral("unreadable"), result.unreadable);
            if (!result.refused.isEmpty())
                object.insert(QStringLiteral("refused"), result.refused);
            QJsonArray findings;
            for (const CheckFinding &finding : result.findings)
                findings.append(findingJson(finding, result.resolved));
            object.insert(QStringLiteral("findings"), findings);
            checked.append(object);
        }
        QJsonObject document;
        document.insert(QStringLiteral("paths"), checked);
        document.insert(QStringLiteral("errors"), CountFindings(all, FindingSeverity::Error));
        document.insert(QStringLiteral("warnings"), CountFindings(all, FindingSeverity::Warning));
        document.insert(QStringLiteral("summary"), FindingsSummary(all));
        out.write(QJsonDocument(document).toJson(QJsonDocument::Indented));
    } else {
        for (const PathResult &result : results)
            for (const CheckFinding &finding : result.findings)
                write(out, FormatFindingLine(finding, result.resolved) + QLatin1Char('\n'));
        write(out, FindingsSummary(all) + QLatin1Char('\n'));
    }

    if (unreadable)
        return 2;
    return CountFindings(all, FindingSeverity::Error) > 0 ? 1 : 0;
}
