// The journal of the element page's unsaved work: it reads back exactly what was written, is never
// taken when it is not whole, and its base tells a changed component; files the editor owns are
// replaced and deleted even when read-only; deleted element folders go to the trash.
#include "AttributeFiles.h"
#include "CrashJournal.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "StoreError.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

CrashJournal sampleJournal()
{
    CrashJournal j;
    j.componentPath = QStringLiteral("C:/Игры/DATA/TIRNO/1_7_Author_Tanks");
    j.written = QDateTime(QDate(2026, 12, 13), QTime(11, 5, 7), Qt::UTC);
    j.changeCount = 7;
    j.selectedId = QStringLiteral("12");
    j.base = QByteArray(32, '\x5a');
    // Lines as they come from files: Cyrillic, a blank line, a lone surrogate, a no-break space.
    j.script = {QStringLiteral("{CHECKBOX_1}"), QStringLiteral("12"), QStringLiteral("Tanks"), QStringLiteral("Танки"),
                QString(), QString(QChar(0xD800)), QStringLiteral("a\u00A0b"), QStringLiteral("{END_SCRIPT}")};
    j.scriptEncoding = TextEncoding::Utf8;
    j.pendingFolderDeletions = {QStringLiteral("4"), QStringLiteral("9")};
    j.pendingSteps = {{QStringLiteral("3"), QStringLiteral("5")}, {QStringLiteral("3"), QStringLiteral("10")}};
    for (int i = 0; i < AllAttributeFiles().size(); ++i)
        j.workingCopies << JournalWorkingCopy{i != 2, i == 2 ? QByteArray() : QByteArray("ID=12\r\n\xcf\xf0\r\n", 12 + i % 2)};
    j.pendingFileCopies = {{QStringLiteral("12"), QStringLiteral("Files for copy/a.dds"), QStringLiteral("/store/objects/ab/ab12"),
                            QStringLiteral("ab12")},
                           {QStringLiteral("13"), QStringLiteral("InfoBigRus.txt"), QStringLiteral("/other/ID_2/InfoBigRus.txt")}};
    return j;
}

void verifySame(const CrashJournal &a, const CrashJournal &b)
{
    QCOMPARE(a.componentPath, b.componentPath);
    QCOMPARE(a.written, b.written);
    QCOMPARE(a.changeCount, b.changeCount);
    QCOMPARE(a.selectedId, b.selectedId);
    QCOMPARE(a.base, b.base);
    QCOMPARE(a.script, b.script);
    QCOMPARE(int(a.scriptEncoding), int(b.scriptEncoding));
    QCOMPARE(a.pendingFolderDeletions, b.pendingFolderDeletions);
    QCOMPARE(a.pendingSteps, b.pendingSteps);
    QVERIFY(a.workingCopies == b.workingCopies);
    QCOMPARE(a.pendingFileCopies, b.pendingFileCopies);
}

bool isWritable(const QString &path)
{
    return QFile::permissions(path) & QFileDevice::WriteOwner;
}

} // namespace

class CrashJournalTest : public QObject
{
    Q_OBJECT

private slots:
    void readsBackWhatWasWritten()
    {
        QTemporaryDir dir;
        const QString path = JournalPath(dir.filePath("DATA/TIRNO/1_7_Author_Tanks"), dir.filePath("journals"));
        const CrashJournal written = sampleJournal();
        WriteJournal(path, written);  // the folder is made
        const std::optional<CrashJournal> read = ReadJournal(path);
        QVERIFY(read);
        verifySame(*read, written);
        RemoveJournal(path);
        QVERIFY(!ReadJournal(path));
    }

    // A journal of the previous format (waiting files without content names) is still applied,
    // and the content store keeps the contents of every readable journal's waiting files.
    void previousFormatAndContentNames()
    {
        CrashJournal journal = sampleJournal();
        QByteArray content;
        {
            QDataStream out(&content, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_0);
            out << journal.componentPath << journal.written << qint32(journal.changeCount) << journal.selectedId
                << journal.base << journal.script << qint32(journal.scriptEncoding) << journal.pendingFolderDeletions
                << journal.pendingSteps << quint32(journal.workingCopies.size());
            for (const JournalWorkingCopy &copy : std::as_const(journal.workingCopies))
                out << copy.exists << copy.bytes;
            out << quint32(1) << QStringLiteral("13") << QStringLiteral("InfoBigRus.txt") << QStringLiteral("/other/ID_2/InfoBigRus.txt");
        }
        QByteArray bytes("TIRNO-EDITOR-JOURNAL\r\n");
        QDataStream out(&bytes, QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(2) << content << QCryptographicHash::hash(content, QCryptographicHash::Sha256);
        journal.pendingFileCopies.removeFirst();
        verifySame(DecodeJournal(bytes), journal);

        QTemporaryDir dir;
        WriteRaw(dir.filePath("journals/previous.journal"), bytes);
        WriteJournal(dir.filePath("journals/current.journal"), sampleJournal());
        WriteRaw(dir.filePath("journals/broken.journal"), "TIRNO-EDITOR-JOURNAL\r\ncut");
        QCOMPARE(ContentNamesOfJournals(dir.filePath("journals")), QSet<QString>({"ab12"}));
    }

    // A journal an earlier editor wrote with the same layout under SHA-256 is still applied whole;
    // the same content under the other digest is refused.
    void journalOfTheEarlierDigest()
    {
        const CrashJournal journal = sampleJournal();
        QByteArray content, digest;
        quint32 version = 0;
        {
            QDataStream in(EncodeJournal(journal));
            in.setVersion(QDataStream::Qt_6_0);
            in.skipRawData(int(QByteArray("TIRNO-EDITOR-JOURNAL\r\n").size()));
            in >> version >> content >> digest;
        }
        auto wrapped = [&](quint32 wrappedVersion, const QByteArray &wrappedDigest) {
            QByteArray bytes("TIRNO-EDITOR-JOURNAL\r\n");
            QDataStream out(&bytes, QIODevice::Append);
            out.setVersion(QDataStream::Qt_6_0);
            out << wrappedVersion << content << wrappedDigest;
            return bytes;
        };
        const QByteArray sha256 = QCryptographicHash::hash(content, QCryptographicHash::Sha256);
        verifySame(DecodeJournal(wrapped(4, sha256)), journal);
        QVERIFY_THROWS_EXCEPTION(StoreError, DecodeJournal(wrapped(4, digest)));
        QVERIFY_THROWS_EXCEPTION(StoreError, DecodeJournal(wrapped(version, sha256)));
    }

    // One component folder, one journal, beside the other editors' files outside the store.
    void namedAfterTheComponentFolder()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("store/a"));
        const QString journals = dir.filePath("journals");
        QCOMPARE(JournalPath(dir.filePath("store/a"), journals), JournalPath(dir.filePath("store/./a/"), journals));
        QVERIFY(JournalPath(dir.filePath("store/a"), journals) != JournalPath(dir.filePath("store/b"), journals));
        QVERIFY(JournalPath(dir.filePath("store/a"), journals).startsWith(journals + "/"));
        QVERIFY(JournalFolder().endsWith("/journals"));
    }

    // A journal that is not whole is never taken, and the reason says why.
    void refusedWhenNotWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray whole = EncodeJournal(sampleJournal());
        QTest::newRow("empty") << QByteArray() << "это не журнал";
        QTest::newRow("another file") << QByteArray("[Hints]\r\n") << "это не журнал";
        QTest::newRow("cut in the mark") << whole.left(10) << "это не журнал";
        QTest::newRow("cut after the mark") << whole.left(24) << "обрезан";
        QTest::newRow("cut in the middle") << whole.left(whole.size() / 2) << "обрезан";
        QTest::newRow("last byte missing") << whole.left(whole.size() - 1) << "обрезан";
        QByteArray changed = whole;
        changed[whole.size() / 2] = char(changed.at(whole.size() / 2) ^ 1);
        QTest::newRow("one byte changed") << changed << "повреждён";
        QTest::newRow("bytes added") << whole + "x" << "повреждён";
        QByteArray otherVersion = whole;
        otherVersion[25] = char(otherVersion.at(25) + 1);  // the version follows the 22-byte mark
        QTest::newRow("another version") << otherVersion << "другой версией";
    }
    void refusedWhenNotWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        try {
            DecodeJournal(bytes);
            QFAIL("accepted");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().contains(reason), qPrintable(error.text()));
        }
    }

    // A journal that is not taken goes aside under a name of its own, never deleted, never overwritten.
    void setAsideKeepsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("j.journal");
        WriteRaw(path, "cut");
        const QString first = SetJournalAside(path, "unreadable");
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(ReadRaw(first), QByteArray("cut"));
        QVERIFY(first.startsWith(path + ".unreadable-"));
        WriteRaw(path, "again");
        const QString second = SetJournalAside(path, "unreadable");
        QVERIFY(second != first);
        QCOMPARE(ReadRaw(second), QByteArray("again"));
        QCOMPARE(ReadRaw(first), QByteArray("cut"));
        try {
            ReadJournal(second);
            QFAIL("read");
        } catch (const StoreError &) {
        }
    }

    // The base follows every committed file the work starts from, and nothing else.
    void baseChangesWithTheCommittedFiles()
    {
        QTemporaryDir dir;
        const QString c = dir.path();
        WriteRaw(c + "/Tirno.ini", "{END_SCRIPT}\r\n");
        WriteRaw(c + "/Hints.ini", "ID=1\r\na\r\nb\r\n");
        const QByteArray base = CommittedFilesDigest(c);
        QCOMPARE(CommittedFilesDigest(c), base);
        WriteRaw(c + "/Hints.temp", "changed working copy");
        WriteRaw(c + "/ID_1/Increment.ini", "5\r\n");
        QCOMPARE(CommittedFilesDigest(c), base);
        WriteRaw(c + "/Alignment.ini", "");  // an empty file is not a missing one
        QVERIFY(CommittedFilesDigest(c) != base);
        QFile::remove(c + "/Alignment.ini");
        QCOMPARE(CommittedFilesDigest(c), base);
        WriteRaw(c + "/Hints.ini", "ID=1\r\na\r\nc\r\n");
        QVERIFY(CommittedFilesDigest(c) != base);
    }

    // The working copies come back byte for byte, a missing one as missing.
    void workingCopiesRoundTrip()
    {
        QTemporaryDir dir;
        const QList<JournalWorkingCopy> copies = sampleJournal().workingCopies;
        WriteRaw(dir.filePath("Depend_groups.temp"), "stale");  // missing in the journal
        WriteWorkingCopyBytes(dir.path(), copies);
        QVERIFY(ReadWorkingCopyBytes(dir.path()) == copies);
    }

    // Files the editor owns are replaced and deleted though they are read-only, as copies from a
    // zip, a CD or a version-control tool often are; a failed replacement leaves them as they were.
    void readOnlyFilesAreReplacedAndDeleted()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Hints.ini");
        WriteRaw(file, "old");
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
        WriteFileAtomic(file, "new");
        QCOMPARE(ReadRaw(file), QByteArray("new"));
        QVERIFY(isWritable(file));

        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
        SetWriteFailureHook([](const QString &path) { return path.endsWith("Hints.ini"); });
        QVERIFY_THROWS_EXCEPTION(StoreError, WriteFileAtomic(file, "lost"));
        SetWriteFailureHook({});
        QCOMPARE(ReadRaw(file), QByteArray("new"));
        QVERIFY(!isWritable(file));

        RemoveFileIfExists(file);
        QVERIFY(!QFileInfo::exists(file));
    }

    // A folder goes to the trash whole, where it can be taken back; a refusal names the folder.
    void folderGoesToTheTrash()
    {
        QTemporaryDir dir;
        // The freedesktop trash of a home data folder of the test's own.
        QVERIFY(QDir().mkpath(dir.filePath("home-data")));
        qputenv("XDG_DATA_HOME", dir.filePath("home-data").toLocal8Bit());
        UseTestTrash(dir.filePath("recycle-bin"));
        const QString folder = dir.filePath("component/ID_4");
        WriteRaw(folder + "/screenshot.jpg", "\xff\xd8 picture");
        WriteRaw(folder + "/Files for copy/Rus/readme.txt", "текст");
        QVERIFY(QFile::setPermissions(folder + "/screenshot.jpg", QFileDevice::ReadOwner));

        SetWriteFailureHook([](const QString &path) { return path.endsWith("ID_4"); });
        try {
            MoveFolderToTrash(folder);
            QFAIL("moved");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().contains(QDir::toNativeSeparators(folder)), qPrintable(error.text()));
        }
        SetWriteFailureHook({});
        QVERIFY(QFileInfo::exists(folder + "/screenshot.jpg"));

        const QString inTrash = MoveFolderToTrash(folder);
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!inTrash.isEmpty());
        QCOMPARE(ReadRaw(inTrash + "/screenshot.jpg"), QByteArray("\xff\xd8 picture"));
        QCOMPARE(ReadRaw(inTrash + "/Files for copy/Rus/readme.txt"), QByteArray("текст"));
        QVERIFY(MoveFolderToTrash(folder).isEmpty());  // gone: nothing to do
    }
};

QTEST_GUILESS_MAIN(CrashJournalTest)
#include "tst_crashjournal.moc"
