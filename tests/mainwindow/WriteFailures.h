#pragma once

#include "Desktop.h"
#include "ContentStore.h"
#include "FileIo.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QtTest>

#include <functional>

// Write-failure injection: runs an action once with every write allowed, counting the writes,
// then once per write with exactly that one failing, and checks that the failure was shown in an
// error box and that every file is as it was before or as the full run left it — never anything
// in between.
class WriteFailureRun
{
public:
    using Files = QMap<QString, QByteArray>;

    // Every file below a folder with its bytes.
    static Files snapshot(const QString &folder)
    {
        Files files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            files.insert(path.mid(folder.size()), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return files;
    }

    // How many writes and deletions an action makes when none fails.
    static int countWrites(const std::function<void()> &action)
    {
        int writes = 0;
        SetWriteFailureHook([&](const QString &) {
            ++writes;
            return false;
        });
        action();
        SetWriteFailureHook({});
        return writes;
    }

    // Runs an action with exactly its n-th write failing; returns the file that failed.
    static QString failingWrite(int n, const std::function<void()> &action)
    {
        QString failed;
        int count = 0;
        SetWriteFailureHook([&](const QString &path) {
            if (++count != n)
                return false;
            failed = path;
            return true;
        });
        action();
        SetWriteFailureHook({});
        return failed;
    }

    // The paths an action writes, in order, when none fails.
    static QStringList writesOf(const std::function<void()> &action)
    {
        QStringList paths;
        SetWriteFailureHook([&](const QString &path) {
            paths << path;
            return false;
        });
        action();
        SetWriteFailureHook({});
        return paths;
    }

    // True for a write into the editor's content store: after a command that changed a component
    // only the version history writes there, and a failure of its is a warning (the command stands).
    static bool isHistoryWrite(const QString &path)
    {
        return QDir::cleanPath(path).startsWith(QDir::cleanPath(DefaultContentStoreRoot()) + QLatin1Char('/'));
    }

    // The writes (numbered from 1) worth failing in turn: every write of the command itself, and
    // of the history's, which are all handled alike, only the first.
    static QList<int> writesToFail(const QStringList &paths)
    {
        QList<int> failing;
        bool historyTried = false;
        for (int i = 0; i < paths.size(); ++i) {
            if (isHistoryWrite(paths.at(i)) && std::exchange(historyTried, true))
                continue;
            failing << i + 1;
        }
        return failing;
    }

    // `prepare` makes a fresh folder to work in and returns it; `act` does the action there and
    // returns the error boxes' texts shown meanwhile.
    static void check(const std::function<QString()> &prepare, const std::function<QStringList()> &act)
    {
        const QString cleanFolder = prepare();
        const Files before = snapshot(cleanFolder);
        QStringList cleanErrors;
        const QStringList writes = writesOf([&] { cleanErrors = act(); });
        QVERIFY2(cleanErrors.isEmpty(), qPrintable(cleanErrors.join(QLatin1Char('\n'))));
        QVERIFY(!writes.isEmpty());
        const Files after = snapshot(cleanFolder);

        for (int failing : writesToFail(writes)) {
            const QString folder = prepare();
            QStringList errors;
            const QString failedPath = failingWrite(failing, [&] { errors = act(); });
            const QString name = QFileInfo(failedPath).fileName();
            const Files now = snapshot(folder);
            // A write the command recovered from (a second way to copy a file) needs no message,
            // as long as everything ended as in the full run; any other failure must be shown.
            if (errors.isEmpty()) {
                QVERIFY2(now == after, qPrintable(QStringLiteral("write %1 (%2) failed silently").arg(failing).arg(name)));
                continue;
            }
            QVERIFY2(errors.first().contains(name),
                     qPrintable(QStringLiteral("write %1: the error does not name %2: %3").arg(failing).arg(name, errors.first())));
            QSet<QString> paths;
            for (const Files *files : {&before, &after, &now})
                for (auto it = files->cbegin(); it != files->cend(); ++it)
                    paths.insert(it.key());
            for (const QString &path : paths) {
                const bool asBefore = now.contains(path) == before.contains(path) && now.value(path) == before.value(path);
                const bool asAfter = now.contains(path) == after.contains(path) && now.value(path) == after.value(path);
                QVERIFY2(asBefore || asAfter,
                         qPrintable(QStringLiteral("write %1 (%2) left %3 half-changed").arg(failing).arg(name, path)));
            }
        }
    }
};
