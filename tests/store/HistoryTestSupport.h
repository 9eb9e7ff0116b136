// What the history's store tests share: components made from tokens, folder trees, times.
#pragma once

#include "FolderUtils.h"
#include "StoreError.h"
#include "TestSupport.h"
#include "WorkingState.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>

#include <functional>

// A component folder: the script as tokens, hint entries as "ID:rus:eng", files as "path=bytes".
inline void makeComponent(const QString &folder, const QString &tokens, const QStringList &hints = {},
                          const QStringList &files = {})
{
    DeleteFolder(folder);
    WriteRaw(folder + "/Tirno.ini", AnsiFile(ScriptFromTokens(tokens)));
    WriteRaw(folder + "/info.ini", AnsiFile({"Name", "Имя"}));
    QStringList hintLines;
    for (const QString &hint : hints) {
        const QStringList parts = hint.split(':');
        hintLines << "ID=" + parts.at(0) << parts.at(1) << parts.at(2);
    }
    WriteRaw(folder + "/Hints.ini", AnsiFile(hintLines));
    for (const QString &file : files) {
        const qsizetype at = file.indexOf('=');
        WriteRaw(folder + '/' + file.left(at), file.mid(at + 1).toUtf8());
    }
}

// Every file and folder below a folder with its bytes ("path=bytes", folders as "path/").
inline QStringList treeOf(const QString &folder)
{
    QStringList tree;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString path = QDir(folder).relativeFilePath(it.filePath());
        tree << (it.fileInfo().isDir() ? path + '/' : path + '=' + QString::fromUtf8(ReadRaw(it.filePath())));
    }
    tree.sort();
    return tree;
}

// A moment old enough for the recording to trust files' times, and one for each later recording.
inline QDateTime later(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(seconds);
}

template <class Error = StoreError>
QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Error &error) {
        return error.text();
    }
    return QString();
}

struct Work
{
    QStringList script;
    QStringList deletions;
    PendingIncrements steps;
    QList<PendingFileCopy> files;
    WorkingStateRef ref() { return WorkingStateRef{script, deletions, steps, &files}; }
};

// Every file below a folder an hour old, as files are that were not touched lately.
inline void ageFiles(const QString &folder)
{
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(hourAgo, QFileDevice::FileModificationTime))
            qFatal("cannot age %s", qPrintable(file.fileName()));
    }
}
