// Going back in the history of a component folder: a version restored (what the folder is looked
// at against the newest version first), the folder as it is compared with a version the same way,
// an element brought back from a version.
#include "AttributeFiles.h"
#include "ContentManifest.h"
#include "ElementClipboard.h"
#include "FileIo.h"
#include "HistoryTestSupport.h"
#include "VersionDiff.h"
#include "VersionHistory.h"
#include "VersionRestore.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestHistoryRestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseTestTrash(m_bin.filePath("recycle-bin")); }
    void cleanup()
    {
        SetWriteFailureHook({});
        SetTrashCallForTesting({});
        UseTestTrash(m_bin.filePath("recycle-bin"));
    }

    // Restoring makes the folder exactly the version, sends what it lacks to the trash, and is
    // itself a version; a damaged content, a failed write or a refusing trash leaves the folder
    // as it was.
    void restore_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("restored") << "" << "";
        QTest::newRow("damaged content") << "damaged" << "нельзя восстановить: содержимое файла \"ID_1";
        QTest::newRow("missing content") << "missing" << "нельзя восстановить: содержимое файла \"ID_1";
        QTest::newRow("unsafe path in its manifest") << "unsafe" << "не читается";
        QTest::newRow("write fails half-way") << "write" << "Компонент возвращён в прежнее состояние.";
        QTest::newRow("trash refuses") << "trash" << "Компонент возвращён в прежнее состояние.";
        QTest::newRow("not a version number") << "../1" << "не номер версии";
    }
    void restore()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        makeComponent(component, "C1.1 C1.2 END", {"1:один:one"},
                      {"ID_1/screenshot.jpg=old shot", "ID_1/gone.txt=later removed", "ID_2/InfoBigRus.txt=info"});
        QDir().mkpath(component + "/ID_1/Files for copy");
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(10)).isNew);
        const QStringList version1 = treeOf(component);

        makeComponent(component, "C1.1 C1.3 END", {"1:один:ONE", "3:три:three"},
                      {"ID_1/screenshot.jpg=new shot", "ID_3/screenshot.jpg=added", "ID_1/extra.txt=new file"});
        QVERIFY(RecordVersion(component, kVersionOfCommit, 4, store, later(20)).isNew);
        const QStringList version2 = treeOf(component);

        QString id = "1";
        if (fault == "damaged" || fault == "missing") {
            for (const ManifestEntry &entry : ReadVersion(component, "1", store).entries) {
                if (entry.path == "ID_1/screenshot.jpg") {
                    if (fault == "damaged")
                        WriteRaw(store.objectPath(entry.name), "changed on disk");
                    else
                        QFile::remove(store.objectPath(entry.name));
                }
            }
        } else if (fault == "unsafe") {
            ManifestEntry entry = ReadVersion(component, "1", store).entries.first();
            entry.path = "../outside.txt";
            ReferenceFile file;
            file.payload = DecodeReferenceFile(ReadRaw(ComponentHistoryFolder(component, store) + "/00000001.version")).payload;
            file.parts = PutManifest(store, {entry});
            WriteRaw(ComponentHistoryFolder(component, store) + "/00000003.version", EncodeReferenceFile(file));
            id = "3";
        } else if (fault == "write") {
            int writes = 0;
            SetWriteFailureHook([&](const QString &path) { return path.startsWith(component) && ++writes == 3; });
        } else if (fault == "trash") {
            SetTrashCallForTesting([](const QString &, QString *, QString *reason) {
                *reason = "The file is open in another program.";
                return false;
            });
        } else if (!fault.isEmpty()) {
            id = fault;
        }

        if (message.isEmpty()) {
            const RestoreResult result = RestoreVersion(component, id, store);
            QCOMPARE(treeOf(component), version1);
            QCOMPARE(result.before.id, QString("2"));  // nothing changed since version 2
            QCOMPARE(result.restored.id, QString("3"));
            QCOMPARE(result.restored.cause, QString("Восстановление версии 1"));
            QCOMPARE(result.trashed, QStringList({"ID_3", "ID_1/extra.txt"}));
            // And the restore is taken back by restoring the version before it.
            RestoreVersion(component, result.before.id, store);
            QCOMPARE(treeOf(component), version2);
            QVERIFY(!QFileInfo::exists(dir.filePath("outside.txt")));
            return;
        }
        const QString error = errorOf([&] { RestoreVersion(component, id, store); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(treeOf(component), version2);
        QVERIFY(!QFileInfo::exists(dir.filePath("outside.txt")));
    }

    // Restoring trusts a file the newest version knows while its size and time are as recorded: a
    // file changed or removed by hand since, in a folder the version has as the newest one has it,
    // is still seen, kept in the version recorded before, and restored.
    void restoreSeesChangesByHand_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("edited, same size, another time") << "edited";
        QTest::newRow("removed") << "removed";
        QTest::newRow("added to the top") << "added";
    }
    void restoreSeesChangesByHand()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        makeComponent(component, "C1.1 C1.2 END", {}, {"ID_1/screenshot.jpg=old shot", "ID_2/InfoBigRus.txt=info 2"});
        ageFiles(component);
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(10)).isNew);
        const QStringList version1 = treeOf(component);
        WriteRaw(component + "/ID_1/screenshot.jpg", "new shot");
        ageFiles(component);
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(20)).isNew);

        const QString file = component + "/ID_2/InfoBigRus.txt";
        if (change == "edited") {
            WriteRaw(file, "INFO 2");
            QFile edited(file);
            QVERIFY(edited.open(QIODevice::ReadWrite));
            QVERIFY(edited.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-7200), QFileDevice::FileModificationTime));
        } else if (change == "removed") {
            QVERIFY(QFile::remove(file));
        } else {
            WriteRaw(component + "/notes.txt", "by hand");
        }
        const QStringList byHand = treeOf(component);

        const RestoreResult result = RestoreVersion(component, "1", store);
        QCOMPARE(result.before.id, QString("3"));
        QCOMPARE(treeOf(component), version1);
        RestoreVersion(component, result.before.id, store);
        QCOMPARE(treeOf(component), byHand);
    }

    // A file changed by hand where no recording looks (below an element folder, its size and time
    // kept) is not written over unseen: the restore takes the file as it is, and the author's bytes
    // go to the trash before the version's replace them; restoring back brings them back.
    void restoreNeverWritesOverUnseenChanges()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        const QString file = component + "/ID_1/Files for copy/a.txt";
        makeComponent(component, "C1.1 END", {}, {"ID_1/Files for copy/a.txt=first"});
        ageFiles(component);
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(10)).isNew);
        const QStringList version1 = treeOf(component);
        WriteRaw(file, "other");
        ageFiles(component);
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(20)).isNew);

        const QDateTime recorded = QFileInfo(file).lastModified();
        WriteRaw(file, "AUTHR");
        QFile edited(file);
        QVERIFY(edited.open(QIODevice::ReadWrite));
        QVERIFY(edited.setFileTime(recorded, QFileDevice::FileModificationTime));
        edited.close();
        const QStringList byHand = treeOf(component);

        QByteArray trashed;
        SetTrashCallForTesting([&](const QString &path, QString *, QString *) {
            trashed += ReadRaw(path);
            return QFile::rename(path, dir.filePath("trashed.txt"));
        });
        const RestoreResult result = RestoreVersion(component, "1", store);
        SetTrashCallForTesting({});
        QCOMPARE(treeOf(component), version1);
        QCOMPARE(trashed, QByteArray("AUTHR"));
        QVERIFY(result.trashed.contains("ID_1/Files for copy/a.txt"));
    }

    // A version against the folder as it is (the history tab's view) trusts the element folders
    // the newest version knows, as a restore does, and still sees a file changed by hand in one
    // (even keeping its size, with an old time), removed, or added to the top or right into an
    // element folder since that version: as the whole folder read afresh says.
    void differenceWithFolderSeesChangesByHand_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << "" << "без изменений";
        QTest::newRow("edited, same size, an old time") << "edited" << "файлы +0 \u22120 ~1";
        QTest::newRow("removed") << "removed" << "файлы +0 \u22121";
        QTest::newRow("added to the top") << "top" << "файлы +1 \u22120";
        QTest::newRow("added to an element folder") << "folder" << "файлы +1 \u22120";
    }
    void differenceWithFolderSeesChangesByHand()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        makeComponent(component, "C1.1 C1.2 END", {}, {"ID_1/screenshot.jpg=old shot", "ID_2/InfoBigRus.txt=info 2"});
        ageFiles(component);
        // Recorded three seconds after its folders were last changed, as a commit records.
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(3)).isNew);

        const QString file = component + "/ID_2/InfoBigRus.txt";
        if (change == "edited") {
            WriteRaw(file, "INFO 2");  // in place: the folder keeps its time
            QFile edited(file);
            QVERIFY(edited.open(QIODevice::ReadWrite));
            QVERIFY(edited.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-7200), QFileDevice::FileModificationTime));
        } else if (change == "removed") {
            QVERIFY(QFile::remove(file));
        } else if (change == "top") {
            WriteRaw(component + "/notes.txt", "by hand");
        } else if (change == "folder") {
            QThread::msleep(1100);  // past the version's time less the two seconds a coarse clock may lose
            WriteRaw(component + "/ID_2/notes.txt", "by hand");
        }
        const VersionSummary seen = DiffWithCurrent(component, "1", store).summary();
        QCOMPARE(SummaryText(seen), expected);
        QCOMPARE(SummaryText(DiffManifests(ReadVersion(component, "1", store).entries, SnapshotComponent(component, store),
                                           store).summary()),
                 expected);
    }

    // "Вернуть элемент": a deleted element with its child, entries, step and files comes back from
    // an older version into another session's working state as a paste, and its files arrive at
    // the commit from the store even though its folders are gone.
    void bringBackDeletedElement()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        QStringList info;
        for (int i = 0; i < 40; ++i)
            info << QString("Описание юнита, строка %1 из сорока").arg(i);
        makeComponent(component, "C1.1 C1.4 V1.5 END", {"4:четыре:four", "5:пять:five"},
                      {"ID_4/screenshot.jpg=shot of 4", "ID_5/Increment.ini=7\r\n", "ID_4/InfoBigRus.txt=" + info.join("\r\n")});
        WriteRaw(component + "/Requires_dll.ini", AnsiFile({"ID=4", "1", "0"}));
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(10)).isNew);
        makeComponent(component, "C1.1 END", {}, {});
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(20)).isNew);

        const CopiedElements copy = CopyElementFromVersion(component, "1", "4", store);
        QCOMPARE(copy.elements.size(), 2);
        QCOMPARE(copy.elements.at(1).step, QString("7"));
        QVERIFY(!copy.captureId.isEmpty());
        QVERIFY(CopyElementFromVersion(component, "1", "99", store).isEmpty());

        const QString other = dir.filePath("Other");
        makeComponent(other, "C1.1 C1.2 END", {"2:два:two"});
        MakeWorkingCopies(other);
        Work work;
        work.script = ScriptFromTokens("C1.1 C1.2 END");
        const PasteResult pasted = PasteElements(other, copy, "2", work.ref());
        QCOMPARE(pasted.newIds, QStringList({"3", "4"}));
        QCOMPARE(work.steps.stepOf("4"), std::optional<QString>("7"));
        QCOMPARE(ReadRaw(AttributeFilePath(other, AttributeFile::Hints, AttributeForm::Working)),
                 AnsiFile({"ID=2", "два", "two", "ID=3", "четыре", "four", "ID=4", "пять", "five"}));
        QCOMPARE(ReadRaw(AttributeFilePath(other, AttributeFile::RequiresDll, AttributeForm::Working)),
                 AnsiFile({"ID=3", "1", "0"}));
        QCOMPARE(work.files.size(), 2);
        QVERIFY(CopyPendingFiles(other, work.files, {"1", "2", "3", "4"}).isEmpty());
        QCOMPARE(ReadRaw(other + "/ID_3/screenshot.jpg"), QByteArray("shot of 4"));
        QCOMPARE(QString::fromUtf8(ReadRaw(other + "/ID_3/InfoBigRus.txt")), info.join("\r\n"));

        // A damaged content of the element names itself and gives no copy.
        for (const ManifestEntry &entry : ReadVersion(component, "1", store).entries)
            if (entry.path == "ID_4/screenshot.jpg")
                WriteRaw(store.objectPath(entry.name), "broken");
        QVERIFY(errorOf([&] { CopyElementFromVersion(component, "1", "4", store); }).contains("повреждён"));
    }

private:
    QTemporaryDir m_bin;
};

QTEST_GUILESS_MAIN(TestHistoryRestore)
#include "tst_historyrestore.moc"
