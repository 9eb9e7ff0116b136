// One editor per component: lock paths, holding, moving and releasing a lock.
#include "ComponentLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class ComponentLockTest : public QObject
{
    Q_OBJECT

private slots:
    // Spellings of one folder share a lock; other folders, existing or not, do not.
    void lockPathNamesTheFolder()
    {
        QTemporaryDir store;
        QVERIFY(QDir(store.path()).mkpath("1_1_A_B"));
        const QString folder = store.filePath("1_1_A_B");
        QCOMPARE(ComponentLockPath(folder + "/"), ComponentLockPath(folder));
        QCOMPARE(ComponentLockPath(store.path() + "/x/../1_1_A_B"), ComponentLockPath(folder));
        QCOMPARE(ComponentLockPath(QDir::toNativeSeparators(folder)), ComponentLockPath(folder));
        QVERIFY(ComponentLockPath(store.filePath("1_1_A_C")) != ComponentLockPath(folder));
        QVERIFY(!ComponentLockPath(folder).startsWith(store.path()));
#ifdef Q_OS_WIN
        QCOMPARE(ComponentLockPath(store.filePath("1_1_a_b")), ComponentLockPath(folder));
#endif
    }

    // A second holder (another window of the same program counts) is refused and told who holds
    // the folder, until the first lets it go.
    void secondHolderIsRefused()
    {
        QTemporaryDir store;
        const QString folder = store.filePath("1_1_A_B");
        ComponentLock first;
        ComponentLock second;
        QVERIFY(first.acquire(folder));
        QVERIFY(first.acquire(folder));  // holding it already
        QVERIFY(first.holds(folder));
        LockHolder holder;
        QVERIFY(IsHeldByAnotherEditor(folder, &holder));
        QVERIFY(!second.acquire(folder, &holder));
        QCOMPARE(holder.pid, QCoreApplication::applicationPid());
        QVERIFY(!holder.host.isEmpty());
        QVERIFY(!second.holds(folder));

        first.release();
        QVERIFY(!IsHeldByAnotherEditor(folder));
        QVERIFY(second.acquire(folder));
    }

    // Taking another folder lets the first go; a refused take keeps what was held.
    void lockMovesWithTheComponent()
    {
        QTemporaryDir store;
        const QString a = store.filePath("1_1_A_A");
        const QString b = store.filePath("1_1_A_B");
        ComponentLock lock;
        ComponentLock other;
        QVERIFY(lock.acquire(a));
        QVERIFY(lock.acquire(b));
        QVERIFY(!lock.holds(a));
        QVERIFY(other.acquire(a));
        QVERIFY(!lock.acquire(a));
        QVERIFY(lock.holds(b));
    }

    // A lock whose editor has died is taken over without asking.
    void deadEditorsLockIsTakenOver()
    {
        QTemporaryDir store;
        const QString folder = store.filePath("1_1_A_B");
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), folder});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        ComponentLock lock;
        LockHolder who;
        QVERIFY(!lock.acquire(folder, &who));
        QCOMPARE(who.pid, holder.processId());
        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(ComponentLockPath(folder)));  // left behind by the killed editor
        QVERIFY(lock.acquire(folder));
    }
};

int main(int argc, char **argv)
{
    // Run as "--hold-lock FOLDER": a second editor that holds a component until it is killed.
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        ComponentLock lock;
        if (!lock.acquire(QString::fromLocal8Bit(argv[2])))
            return 1;
        QTextStream(stdout) << "locked" << Qt::endl;
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    ComponentLockTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_componentlock.moc"
