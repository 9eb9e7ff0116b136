// The journal of the element page's unsaved work: it reads back exactly what was written, is never
// taken when it is not whole, and its base tells a changed component; files the editor owns are
// replaced and deleted even when read-only; deleted element folders go to the trash.
#include "AttributeFiles.h"
#include "Checksum64.h"
#include "CrashJournal.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "JournalWriter.h"
#include "StoreError.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <functional>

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
    QCOMPARE(a.ownElementFolders, b.ownElementFolders);
}

// The sample journal and, each a command later, what the commands after it changed: lines put in
// the middle with an entry added, lines taken from the start with a working copy gone, a block
// moved with an entry's key changed and the selection and steps changed, the selection alone, the working copy back with
// the waiting files and own folders changed, the whole script replaced, nothing but the time.
QList<CrashJournal> journalsOfCommands()
{
    QList<CrashJournal> states{sampleJournal()};
    auto next = [&](const std::function<void(CrashJournal &)> &change) {
        CrashJournal j = states.last();
        change(j);
        ++j.changeCount;
        j.written = j.written.addSecs(1);
        states << j;
    };
    next([](CrashJournal &j) {
        for (const char *line : {"{LABEL}", "40", "Метка", "Label"})
            j.script.insert(j.script.size() - 3, QString::fromUtf8(line));
        j.workingCopies[0].bytes += "ID=40\r\nа\r\nb\r\n";
    });
    next([](CrashJournal &j) {
        j.script.remove(0, 2);
        j.workingCopies[1] = JournalWorkingCopy{};
        j.pendingFolderDeletions << QStringLiteral("12");
    });
    next([](CrashJournal &j) {
        j.script.move(1, j.script.size() - 2);
        j.workingCopies[0].bytes.replace(3, 2, "45\r\nID=46");
        j.selectedId = QStringLiteral("40");
        j.pendingSteps.removeFirst();
    });
    next([](CrashJournal &j) { j.selectedId.clear(); });
    next([](CrashJournal &j) {
        j.workingCopies[1] = JournalWorkingCopy{true, QByteArray("ID=3\r\n1\r\n")};
        j.pendingFileCopies.removeLast();
        j.ownElementFolders = {QStringLiteral("40")};
        j.scriptEncoding = TextEncoding::Ansi;
    });
    next([](CrashJournal &j) { j.script = {QStringLiteral("{END_SCRIPT}")}; });
    next([](CrashJournal &) {});
    return states;
}

// The content of a journal of the layouts that kept a string per script line; rest writes what
// follows the working copies.
QByteArray contentWithScriptLines(const CrashJournal &journal, const std::function<void(QDataStream &)> &rest)
{
    QByteArray content;
    QDataStream out(&content, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << journal.componentPath << journal.written << qint32(journal.changeCount) << journal.selectedId << journal.base
        << journal.script << qint32(journal.scriptEncoding) << journal.pendingFolderDeletions << journal.pendingSteps
        << quint32(journal.workingCopies.size());
    for (const JournalWorkingCopy &copy : std::as_const(journal.workingCopies))
        out << copy.exists << copy.bytes;
    rest(out);
    return content;
}

// A journal file around content: the mark, the version, the content and its digest.
QByteArray wrappedJournal(quint32 version, const QByteArray &content, const QByteArray &digest)
{
    QByteArray bytes("TIRNO-EDITOR-JOURNAL\r\n");
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_0);
    out << version << content << digest;
    return bytes;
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
        const QByteArray content = contentWithScriptLines(journal, [](QDataStream &out) {
            out << quint32(1) << QStringLiteral("13") << QStringLiteral("InfoBigRus.txt") << QStringLiteral("/other/ID_2/InfoBigRus.txt");
        });
        const QByteArray bytes = wrappedJournal(2, content, QCryptographicHash::hash(content, QCryptographicHash::Sha256));
        journal.pendingFileCopies.removeFirst();
        verifySame(DecodeJournal(bytes), journal);

        QTemporaryDir dir;
        WriteRaw(dir.filePath("journals/previous.journal"), bytes);
        WriteJournal(dir.filePath("journals/current.journal"), sampleJournal());
        WriteRaw(dir.filePath("journals/broken.journal"), "TIRNO-EDITOR-JOURNAL\r\ncut");
        QCOMPARE(ContentNamesOfJournals(dir.filePath("journals")), QSet<QString>({"ab12"}));
    }

    // Journals of the two earlier layouts with their own folders (a string per script line, under
    // SHA-256 and then under BLAKE2b) are still applied whole; each under the other's digest is refused.
    void journalsOfTheEarlierLayouts()
    {
        const CrashJournal journal = sampleJournal();
        const QByteArray content = contentWithScriptLines(
            journal, [&](QDataStream &out) { out << journal.pendingFileCopies << journal.ownElementFolders; });
        auto wrapped = [&](quint32 version, QCryptographicHash::Algorithm digest) {
            return wrappedJournal(version, content, QCryptographicHash::hash(content, digest));
        };
        verifySame(DecodeJournal(wrapped(4, QCryptographicHash::Sha256)), journal);
        verifySame(DecodeJournal(wrapped(5, QCryptographicHash::Blake2b_256)), journal);
        QVERIFY_THROWS_EXCEPTION(StoreError, DecodeJournal(wrapped(4, QCryptographicHash::Blake2b_256)));
        QVERIFY_THROWS_EXCEPTION(StoreError, DecodeJournal(wrapped(5, QCryptographicHash::Sha256)));
    }

    // The script's lines come back one for one from the block they are kept in (lengths over 127
    // take two bytes; a line may hold a line break); lengths that do not add up to the text refuse
    // the journal even under a good checksum.
    void scriptLinesComeBackOneForOne()
    {
        CrashJournal journal = sampleJournal();
        journal.script << QString(200, QChar(0x0416)) << QStringLiteral("a\nb") << QString();
        verifySame(DecodeJournal(EncodeJournal(journal)), journal);

        // The first line one character longer than it is: the lines no longer add up to the text.
        QByteArray content;
        quint32 version = 0;
        {
            QDataStream in(EncodeJournal(journal));
            in.setVersion(QDataStream::Qt_6_0);
            in.skipRawData(int(QByteArray("TIRNO-EDITOR-JOURNAL\r\n").size()));
            in >> version >> content;
        }
        quint32 lengthBytes = 0;  // seven bits to a byte
        for (const QString &line : std::as_const(journal.script))
            lengthBytes += line.size() < 128 ? 1 : 2;
        QByteArray counts;
        {
            QDataStream out(&counts, QIODevice::WriteOnly);
            out << quint32(journal.script.size()) << lengthBytes;
        }
        const qsizetype at = content.indexOf(counts + char(journal.script.first().size()));
        QVERIFY(at > 0);
        content[at + counts.size()] = char(journal.script.first().size() + 1);
        QByteArray checksum(8, Qt::Uninitialized);
        qToBigEndian(Xxh64(content), checksum.data());
        try {
            DecodeJournal(wrappedJournal(version, content, checksum));
            QFAIL("accepted");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().contains("не читается"), qPrintable(error.text()));
        }
    }

    // The journal's checksum is XXH64: the reference tool's numbers for empty input, short tails
    // and whole 32-byte stripes.
    void checksumOfKnownBytes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<quint64>("expected");
        const QList<QPair<int, quint64>> known{{0, 0xef46db3751d8e999}, {1, 0x1f25c8d0bc1f4bb6}, {3, 0x31d2363f52e564c9},
                                               {4, 0x9bb64b7d66ee9fda}, {7, 0x9a7b149959ce60d8}, {8, 0xdab99d95c6f90092},
                                               {31, 0xa2aa5f33cc4a6119}, {32, 0x23c3c17ef790fd97}, {33, 0x50a7cfc7ba588784},
                                               {63, 0x5e3e54b431c7493c}, {100, 0xa61f8d4c170fe531}, {1000, 0x5f235fa033f1a3fb}};
        for (const auto &[size, expected] : known)
            QTest::addRow("%d bytes", size) << size << expected;
    }
    void checksumOfKnownBytes()
    {
        QFETCH(int, size);
        QFETCH(quint64, expected);
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes.append(char((i * 7 + 3) & 0xff));
        QCOMPARE(Xxh64(bytes), expected);
        QCOMPARE(Xxh64("abc"), quint64(0x44bc2cf5ad770999));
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

    // Each command's record appended after the whole journal reads back as the journal after that
    // command. What a crash while the last one was appended leaves (the record cut at any byte, its
    // bytes never on the disk and read as zeros, a checksum that does not match) reads as the
    // journal before it; bytes that are no record, or a damaged record with others after it, refuse
    // the journal. A journal of the previous layout has no records after it.
    void recordsAfterTheWholeJournal()
    {
        const QList<CrashJournal> states = journalsOfCommands();
        QByteArray bytes = EncodeJournal(states.first());
        QList<qsizetype> ends{bytes.size()};
        for (qsizetype i = 1; i < states.size(); ++i) {
            bytes += EncodeJournalRecord(states.at(i - 1), states.at(i));
            ends << bytes.size();
            verifySame(DecodeJournal(bytes), states.at(i));
        }
        const qsizetype n = states.size() - 1;
        const qsizetype lastStart = ends.at(n - 1);
        for (qsizetype cut = lastStart; cut < bytes.size(); ++cut)
            verifySame(DecodeJournal(bytes.left(cut)), states.at(n - 1));
        verifySame(DecodeJournal(bytes.left(lastStart) + QByteArray(bytes.size() - lastStart, '\0')), states.at(n - 1));
        QByteArray lastDamaged = bytes;
        lastDamaged[bytes.size() - 10] = char(lastDamaged.at(bytes.size() - 10) ^ 1);
        verifySame(DecodeJournal(lastDamaged), states.at(n - 1));

        auto refused = [](const QByteArray &journal) {
            try {
                DecodeJournal(journal);
                return false;
            } catch (const StoreError &error) {
                return error.text().contains("повреждён");
            }
        };
        QByteArray firstDamaged = bytes;
        firstDamaged[ends.at(0) + 20] = char(firstDamaged.at(ends.at(0) + 20) ^ 1);
        QVERIFY(refused(firstDamaged));
        QVERIFY(refused(bytes + "x"));
        QVERIFY(refused(bytes + "garbage after the records"));

        QByteArray previousLayout = EncodeJournal(states.first());
        previousLayout[25] = char(6);  // the version follows the 22-byte mark
        verifySame(DecodeJournal(previousLayout), states.first());
        QVERIFY(refused(previousLayout + EncodeJournalRecord(states.at(0), states.at(1))));
    }

    // The writer puts the journal whole, then appends what each command changed; it writes whole
    // again for another work, when the file is not as it left it (deleted, changed), after a write
    // that failed, when an append fails, and once the records have grown as large as the whole
    // journal.
    void writerAppendsWhatChanged()
    {
        QTemporaryDir dir;
        const QString path = JournalPath(dir.filePath("c"), dir.filePath("journals"));
        const QList<CrashJournal> states = journalsOfCommands();
        JournalWriter writer;
        auto written = [&](const CrashJournal &journal) {
            writer.write(path, journal);
            const std::optional<CrashJournal> read = ReadJournal(path);
            return read && read->script == journal.script && read->changeCount == journal.changeCount
                && read->workingCopies == journal.workingCopies && read->selectedId == journal.selectedId;
        };
        auto size = [&] { return QFileInfo(path).size(); };

        QVERIFY(written(states.at(0)));
        QCOMPARE(size(), EncodeJournal(states.at(0)).size());
        QVERIFY(written(states.at(1)));
        QCOMPARE(size(), EncodeJournal(states.at(0)).size() + EncodeJournalRecord(states.at(0), states.at(1)).size());

        RemoveJournal(path);
        QVERIFY(written(states.at(2)));
        QCOMPARE(size(), EncodeJournal(states.at(2)).size());
        WriteRaw(path, ReadRaw(path).left(size() - 1));  // changed behind the writer
        QVERIFY(written(states.at(3)));
        QCOMPARE(size(), EncodeJournal(states.at(3)).size());

        SetWriteFailureHook([&](const QString &target) { return target == path; });
        QVERIFY_THROWS_EXCEPTION(StoreError, writer.write(path, states.at(4)));
        SetWriteFailureHook({});
        QVERIFY(written(states.at(4)));
        QCOMPARE(size(), EncodeJournal(states.at(4)).size());
        // An append that fails (a journal locked or made read-only) is followed by a whole write.
        QVERIFY(written(states.at(5)));
        int attempts = 0;
        SetWriteFailureHook([&](const QString &target) { return target == path && attempts++ == 0; });
        QVERIFY(written(states.at(6)));
        SetWriteFailureHook({});
        QCOMPARE(attempts, 2);
        QCOMPARE(size(), EncodeJournal(states.at(6)).size());

        CrashJournal otherBase = states.at(5);
        otherBase.base = QByteArray(32, '\x11');
        QVERIFY(written(otherBase));
        QCOMPARE(size(), EncodeJournal(otherBase).size());

        // Records of 20 KiB each: the fourth no longer fits in 64 KiB beside a small journal.
        CrashJournal big = otherBase;
        QList<qint64> sizes;
        for (int i = 0; i < 4; ++i) {
            big.workingCopies[0].bytes = QByteArray(20 * 1024, char('a' + i));
            QVERIFY(written(big));
            sizes << size();
        }
        QVERIFY(sizes.at(2) > 60 * 1024);
        QCOMPARE(sizes.at(3), EncodeJournal(big).size());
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
