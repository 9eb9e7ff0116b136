#include "TestSupport.h"

#include <QHash>

#include "Cp1251.h"
#include "FolderUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <cstdio>

void WriteRaw(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write test file %s\n", qPrintable(path));
        std::abort();
    }
}

void UseTestTrash(const QString &bin)
{
#ifdef Q_OS_WIN
    const QString folder = bin.isEmpty() ? QDir::temp().filePath(QStringLiteral("tirno-test-recycle-bin")) : bin;
    // The folder is captured by value because the call runs after this function has returned.
    SetTrashCallForTesting([folder](const QString &path, QString *inTrash, QString *reason) {
        // Shared by all calls, so two files of the same name get different numbers.
        static int count = 0;
        QDir().mkpath(folder);
        // A name no earlier run left there (Wine gives its processes the same few IDs run after run).
        do {
            *inTrash = QDir(folder).filePath(QStringLiteral("%1-%2-%3")
                                                 .arg(QFileInfo(path).fileName())
                                                 .arg(QCoreApplication::applicationPid())
                                                 .arg(++count));
        } while (QFileInfo::exists(*inTrash));
        if (QDir().rename(path, *inTrash))
            return true;
        // After a refused move no path may be reported, since nothing lies there.
        inTrash->clear();
        *reason = QStringLiteral("файл используется другой программой");
        return false;
    });
#else
    Q_UNUSED(bin);
    SetTrashCallForTesting({});
#endif
}

QByteArray ReadRaw(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one; check for existence where the
    // difference matters.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray AnsiFile(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += EncodeCp1251(line) + "\r\n";
    return bytes;
}

QStringList ScriptFromTokens(const QString &tokens)
{
    static const QHash<QString, QString> markers = {
        {"L", "{LABEL}"},          {"C1", "{CHECKBOX_1}"},    {"C2", "{CHECKBOX_2}"},
        {"V1", "{VALUE_EDITOR_1}"}, {"V2", "{VALUE_EDITOR_2}"}, {"R", "{RADIO_BUTTON}"}};
    QStringList lines;
    // "C1.4 END" gives {CHECKBOX_1}, 4, E4, R4, {END_SCRIPT}. Tokens split at spaces, so a comment
    // token cannot contain one.
    for (const QString &token : tokens.split(' ', Qt::SkipEmptyParts)) {
        if (token == "_") {
            lines << "";
        } else if (token.startsWith("//")) {
            lines << token;
        } else if (token.compare("END", Qt::CaseInsensitive) == 0) {
            // Only the exact spelling "END" gives the upper-case marker; "End" gives the
            // lower-case one.
            lines << (token == "END" ? "{END_SCRIPT}" : "{end_script}");
        } else {
            const QString kind = token.section('.', 0, 0);
            // Everything after the first dot, or empty when there is none.
            const QString id = token.section('.', 1);
            const QString marker = markers.value(kind.toUpper());
            if (marker.isEmpty())
                qFatal("bad token %s", qPrintable(token));
            lines << (kind == kind.toUpper() ? marker : marker.toLower()) << id << "E" + id
                  << "R" + id;
            if (kind.startsWith('V', Qt::CaseInsensitive))
                lines << "0" << "9" << "1";
        }
    }
    return lines;
}
