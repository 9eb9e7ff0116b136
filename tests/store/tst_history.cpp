/*
 * Runs the version history of components end to end on real folders: each test builds a small
 * component in a temporary directory, records it into a content store of its own, changes files
 * and records again, then checks what listing, comparing, measuring, sweeping, pruning, carrying,
 * restoring or the command line makes of it. Rows from the *_data slots feed the test of the same
 * name. Tests share the process-wide write hook, trash call and trash folder, which cleanup() puts
 * back after every row. Expected numbers follow from the components built, so a change to
 * makeComponent's default files shifts counts here.
 */
#include "AttributeFiles.h"
#include "ComponentLock.h"
#include "ContentManifest.h"
#include "CrashJournal.h"
#include "ElementClipboard.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "HistoryCommand.h"
#include "StoreError.h"
#include "HistoryTestSupport.h"
#include "TestSupport.h"
#include "VersionDiff.h"
#include "VersionHistory.h"
#include "VersionRestore.h"
#include "WorkingState.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The files of a store's objects (their paths), each with its size.
QHash<QString, qint64> objectsOf(const ContentStore &store)
{
    // Keyed by path, so two calls taken before and after a recording show which files are new, and
    // the sizes add up to what that recording cost.
    QHash<QString, qint64> objects;
    QDirIterator it(store.root() + "/objects", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        objects.insert(it.filePath(), it.fileInfo().size());
    }
    return objects;
}

// A script of 2,000 check boxes with captions of their own (about 130 KB): large enough to be
// kept in chunks.
QStringList largeScript()
{
    // Each check box takes four lines of the script, the English caption at offset 2 and the
    // Russian one at offset 3. Box 1 (i = 0) thus has its captions in script[2] and script[3], and
    // box 1001 in script[4002] and script[4003].
    QStringList tokens;
    for (int id = 1; id <= 2000; ++id)
        tokens << QString("C1.%1").arg(id);
    QStringList script = ScriptFromTokens(tokens.join(' ') + " END");
    for (int i = 0; i < 2000; ++i) {
        // The hashes have fixed seeds, so the captions differ from box to box and yet come out the
        // same for each call in a run. Captions without such variety would make the chunks alike
        // and the sharing between two versions easier than in a real script.
        script[4 * i + 2] = QString("Option %1 of the panel, number %2").arg(i + 1).arg(qHash(i, 7) % 100000);
        script[4 * i + 3] = QString("Настройка %1 панели, номер %2").arg(i + 1).arg(qHash(i, 11) % 100000);
    }
    return script;
}

// A manifest part as the editor's first form of it wrote it: each entry with a flag "packed".
QByteArray firstFormPart(QList<ManifestEntry> entries)
{
    // The list is taken by value, so sorting it leaves the caller's entries in their own order.
    // Sorting by whole path mixes files at the top with the folders: "Hints.ini", then "ID_1/...",
    // then "Tirno.ini".
    std::sort(entries.begin(), entries.end(), [](const ManifestEntry &a, const ManifestEntry &b) { return a.path < b.path; });
    QByteArray content;
    QDataStream out(&content, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    // 21 is the exact length of the header: 19 characters plus CR and LF. Written raw it gets no
    // length prefix and no terminating zero, so the count of entries follows directly; a different
    // header text needs a different number here.
    out.writeRawData("TIRNO-MANIFEST-PART\r\n", 21);
    out << qint32(entries.size());
    // The field order is the format: path, name as raw bytes (two hex digits make one byte), size,
    // time, flag. The stream version is pinned above, since QDataStream may encode QDateTime and
    // others differently from version to version.
    for (const ManifestEntry &entry : entries)
        out << entry.path << QByteArray::fromHex(entry.name.toLatin1()) << entry.size << entry.modified << entry.packed;
    return qCompress(content, 6);
}

} // namespace

// The slots are independent: each makes its own QTemporaryDir and ContentStore, so they can be run
// singly or in any order. Only the trash folder in m_bin lives as long as the whole run.
class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    // Set before the first test, so that what the code under test throws away lands in the
    // temporary folder and not in the user's recycle bin.
    void initTestCase() { UseTestTrash(m_bin.filePath("recycle-bin")); }
    void cleanup()
    {
        // Runs after every data row, also when a QVERIFY has left the test early. The hook of
        // failedRecordingLeavesEarlierVersions captures a loop variable by reference, so it must
        // not outlive that test.
        SetWriteFailureHook({});
        SetTrashCallForTesting({});
        UseTestTrash(m_bin.filePath("recycle-bin"));
    }

    // How one version differs from the one before, as the one-line summary says it.
    void summary_data()
    {
        // Hints are written "ID:Russian:English" and files "path in the component=content". In a
        // token such as C2.3 the number before the dot is the depth and the one after it the
        // element's ID.
        QTest::addColumn<QString>("beforeTokens");
        QTest::addColumn<QStringList>("beforeHints");
        QTest::addColumn<QStringList>("beforeFiles");
        QTest::addColumn<QString>("afterTokens");
        QTest::addColumn<QStringList>("afterHints");
        QTest::addColumn<QStringList>("afterFiles");
        QTest::addColumn<QString>("expected");

        const QStringList hints{"1:один:one", "2:два:two"};
        const QStringList shots{"ID_1/screenshot.jpg=a", "ID_2/screenshot.jpg=b"};
        // Both sides are built from the same input, so the summary has to say in words that
        // nothing changed instead of coming out empty.
        QTest::newRow("nothing") << "C1.1 C1.2 END" << hints << shots << "C1.1 C1.2 END" << hints << shots << "без изменений";
        // Tirno.ini and Hints.ini change here too, but they are told as elements and texts: the
        // file count is +1 for InfoBigRus.txt alone. A new element's hint is part of its being
        // added and gives no "тексты".
        QTest::newRow("added with a hint and a file")
            << "C1.1 C1.2 END" << hints << shots << "C1.1 C1.2 C1.3 END" << hints + QStringList{"3:три:three"}
            << shots + QStringList{"ID_3/InfoBigRus.txt=x"} << "добавлено 1, файлы +1 \u22120";
        // Element 2 loses its hint as well, which again goes with the removal and is not counted
        // as a changed text.
        QTest::newRow("removed with its folder") << "C1.1 C1.2 END" << hints << shots << "C1.1 END" << hints.mid(0, 1)
                                                 << shots.mid(0, 1) << "удалено 1, файлы +0 \u22121";
        // Only the English text of 2 differs. The element counts as changed and the text is
        // counted beside it; the rewritten Hints.ini is not reported as a changed file.
        QTest::newRow("hint changed") << "C1.1 C1.2 END" << hints << shots << "C1.1 C1.2 END"
                                      << QStringList{"1:один:one", "2:два:TWO"} << shots << "изменено 1, тексты 1";
        // Elements 2 and 3 also stand at other places than before, yet keep their order to each
        // other. Only 1 has moved, so the count is 1 and not 3.
        QTest::newRow("moved") << "C1.1 C1.2 C1.3 END" << hints << shots << "C1.2 C1.3 C1.1 END" << hints << shots
                               << "изменено 1";
        // Element 2 goes from under 1 to under 3. Its new place and its new parent are one change,
        // and 3, which now has a child, does not count.
        QTest::newRow("moved under another parent") << "C1.1 C2.2 C1.3 END" << hints << shots << "C1.1 C1.3 C2.2 END"
                                                    << hints << shots << "изменено 1";
        // A replaced screenshot is a matter of files only, so no element is called changed. ID_2
        // has no element in this script, and its unchanged file adds nothing to the counts.
        QTest::newRow("screenshot replaced") << "C1.1 END" << hints << shots << "C1.1 END" << hints
                                             << QStringList{"ID_1/screenshot.jpg=new", "ID_2/screenshot.jpg=b"}
                                             << "файлы +0 \u22120 ~1";
        // Unlike a screenshot, Increment.ini holds a property of its element: a new step counts
        // twice, once as a changed element and once as a changed file.
        QTest::newRow("value editor step") << "C1.1 V1.2 END" << hints << QStringList{"ID_2/Increment.ini=1"}
                                           << "C1.1 V1.2 END" << hints << QStringList{"ID_2/Increment.ini=5"}
                                           << "изменено 1, файлы +0 \u22120 ~1";
        // The component gets an info.ini even when the row names none, so giving it other content
        // is a replacement (~1) and not an addition (+1).
        QTest::newRow("info.ini is a file of the top") << "C1.1 END" << hints << QStringList{}
                                                       << "C1.1 END" << hints << QStringList{"info.ini=other"}
                                                       << "файлы +0 \u22120 ~1";
    }
    void summary()
    {
        QFETCH(QString, beforeTokens);
        QFETCH(QStringList, beforeHints);
        QFETCH(QStringList, beforeFiles);
        QFETCH(QString, afterTokens);
        QFETCH(QStringList, afterHints);
        QFETCH(QStringList, afterFiles);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        // The same folder is built twice, since both snapshots have to be of one component. The
        // second call must leave nothing of the first behind: the row of the removed folder
        // expects its file to be gone.
        makeComponent(component, beforeTokens, beforeHints, beforeFiles);
        const QList<ManifestEntry> before = SnapshotComponent(component, store);
        makeComponent(component, afterTokens, afterHints, afterFiles);
        const QList<ManifestEntry> after = SnapshotComponent(component, store);
        // The comparison needs the store as well as the two lists: an entry holds only the name of
        // a content, while elements and texts have to be read from the contents themselves.
        QCOMPARE(SummaryText(DiffManifests(before, after, store).summary()), expected);
    }

    // The difference in detail: marks of the elements, texts old and new, files per element folder.
    void differenceInDetail()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        // Before: 1 with 2 under it, then 3. After: 1, then the new 4 with 2 under it, and no 3.
        // So one pair of versions shows a changed text, an addition, a move and a removal.
        makeComponent(component, "C1.1 C2.2 C1.3 END", {"1:один:one"}, {"ID_3/screenshot.jpg=a"});
        QVERIFY(RecordVersion(component, kVersionOfCommit, 3, store, later(10)).isNew);
        QStringList script = ScriptFromTokens("C1.1 C1.4 C2.2 END");
        script[2] = "First";  // the English caption of 1
        WriteRaw(component + "/Tirno.ini", AnsiFile(script));
        WriteRaw(component + "/ID_4/screenshot.jpg", "d");
        QFile::remove(component + "/ID_3/screenshot.jpg");
        QVERIFY(RecordVersion(component, kVersionOfCommit, 2, store, later(20)).isNew);

        const VersionDiff diff = DiffVersions(component, "1", "2", store);
        QStringList marks;
        // A mark is "ID:difference:parent", with the difference as the number of its enum value.
        // Reordering that enum changes the expected marks even if the comparison works as before.
        for (const ElementDiff &element : diff.elements)
            marks << element.id + ':' + QString::number(int(element.difference)) + ':' + element.parentId;
        // The numbers read 3 for changed, 0 for added, 2 for moved and 1 for removed. The list
        // follows the new script, and the removed 3 keeps its place after the others; "2:2:4"
        // names the parent 2 has now, not the old one.
        QCOMPARE(marks, QStringList({"1:3:", "4:0:", "2:2:4", "3:1:"}));
        // Only the caption that was overwritten shows up. The new element 4 has captions of its
        // own, but they are no changed texts.
        QCOMPARE(diff.texts.size(), 1);
        QCOMPARE(diff.texts.at(0).field, QString("Название (англ.)"));
        QCOMPARE(diff.texts.at(0).before, QString("E1"));
        QCOMPARE(diff.texts.at(0).after, QString("First"));
        QCOMPARE(diff.files.size(), 2);
        QCOMPARE(diff.files.at(0).elementId, QString("3"));
        QCOMPARE(diff.files.at(0).difference, FileDifference::Removed);
        QCOMPARE(diff.files.at(1).elementId, QString("4"));
        QCOMPARE(diff.files.at(1).difference, FileDifference::Added);
        // An entry of the comparison is enough to get the content back from the store, so a view
        // of differences need not look at the folder.
        QCOMPARE(ReadManifestContent(store, diff.files.at(1).after), QByteArray("d"));

        // Against the folder as it is now: the newest version, so nothing.
        QVERIFY(DiffWithCurrent(component, "2", store).summary().isEmpty());
    }

    // Versions newest first with what made them; a folder as the newest version is no new version;
    // a changed text stores its files again and the manifest parts it touched, nothing else.
    void recordAndList()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        QStringList files;
        // 40 folders with two files each make 80 files. The script has only three elements, so
        // most of the folders belong to none; they are recorded all the same.
        for (int id = 1; id <= 40; ++id)
            files << QString("ID_%1/screenshot.jpg=shot %1").arg(id) << QString("ID_%1/InfoBigRus.txt=info %1").arg(id);
        makeComponent(component, "C1.1 C1.2 C1.3 END", {"1:один:one"}, files);
        QDir().mkpath(component + "/ID_1/Files for copy/Rus");  // an empty folder of the element's tree
        WriteRaw(component + "/Hints.temp", "working copy");  // the editor's, not the component's

        const RecordedVersion first = RecordVersion(component, kVersionOfCommit, 7, store, later(10));
        QVERIFY(first.isNew);
        QCOMPARE(first.version.id, QString("1"));
        // The first version is compared with nothing, so all three elements of the script count as
        // added.
        QCOMPARE(first.version.summary.added, 3);
        // 80 files in the element folders and three at the top. The empty folder is an entry of
        // the manifest but no file, and Hints.temp is left out, so neither raises the count.
        QCOMPARE(first.version.fileCount, 83);
        // The cause, the count of changes and the time play no part in whether a version is new:
        // with the same contents none is made, even at a later time.
        QVERIFY(!RecordVersion(component, kVersionOfCommit, 0, store, later(20)).isNew);

        auto objectsNow = [&] {
            QStringList objects;
            QDirIterator it(store.root() + "/objects", QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                objects << it.next();
            return objects;
        };
        // Taken after the recording that made no version, so the difference below belongs to the
        // changed hints alone. Version files lie outside "objects" and do not enter the count.
        const QStringList objectsBefore = objectsNow();
        WriteRaw(component + "/Hints.ini", AnsiFile({"ID=1", "один", "ONE"}));
        const RecordedVersion second = RecordVersion(component, kVersionOfTextsImport, 1, store, later(30));
        QCOMPARE(second.version.id, QString("2"));
        QCOMPARE(SummaryText(second.version.summary), QString("изменено 1, тексты 1"));
        // The new hints file and the one part that lists it.
        QCOMPARE(objectsNow().size() - objectsBefore.size(), 2);

        const QList<VersionInfo> versions = ListVersions(component, store);
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions.at(0).id, QString("2"));
        QCOMPARE(versions.at(0).cause, QString("Импорт текстов"));
        // The 7 passed to RecordVersion comes back as given. It is the caller's number of edits
        // and is not worked out from the contents, which show three added elements.
        QCOMPARE(versions.at(1).changeCount, 7);
        QCOMPARE(versions.at(1).componentFolder, component);
        const ComponentVersion read = ReadVersion(component, "1", store);
        QVERIFY(std::any_of(read.entries.begin(), read.entries.end(),
                            [](const ManifestEntry &e) { return e.path == "ID_1/Files for copy/Rus" && e.isFolder(); }));
        QVERIFY(std::none_of(read.entries.begin(), read.entries.end(),
                             [](const ManifestEntry &e) { return e.path == "Hints.temp"; }));
        QVERIFY(HistorySize(component, store) > 0);
    }

    // The history's size counts every version file, manifest part and content once; asked again
    // after the history changed, or in a later session (what was counted written beside the
    // versions, even damaged), it says what counting afresh says.
    void historySizeAskedAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("one more version") << "more";
        QTest::newRow("the oldest pruned") << "pruned";
        QTest::newRow("cleared and recorded anew") << "anew";
        QTest::newRow("what was written beside damaged") << "damaged";
    }
    void historySizeAskedAgain()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C"), other = dir.filePath("D");
        const QString history = ComponentHistoryFolder(component, store);
        // The store's objects and the version files: the history's contents and nothing else.
        auto onDisk = [&] {
            qint64 bytes = 0;
            for (const QString &folder : {store.root() + "/objects", history}) {
                QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    it.next();
                    // Beside the versions lies a file in which HistorySize keeps what it counted.
                    // It is no part of the history, so in that folder only *.version files are
                    // summed.
                    if (folder != history || it.fileName().endsWith(".version"))
                        bytes += it.fileInfo().size();
                }
            }
            return bytes;
        };
        makeComponent(component, "C1.1 C1.2 END", {"1:один:one"}, {"ID_1/screenshot.jpg=shot", "ID_2/a.txt=a"});
        RecordVersion(component, kVersionOfCommit, 1, store, later(10));
        WriteRaw(component + "/ID_2/a.txt", "changed");
        RecordVersion(component, kVersionOfCommit, 1, store, later(20));
        const qint64 first = HistorySize(component, store);
        // Nothing has been pruned or cleared so far, so every object on disk belongs to a version
        // and the two sums must agree to the byte. The call also leaves the written count that the
        // rows below make stale or damage.
        QCOMPARE(first, onDisk());

        if (change == "more") {
            WriteRaw(component + "/ID_1/screenshot.jpg", "another shot");
            QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(30)).isNew);
        } else if (change == "pruned") {
            // Only the version file goes. Contents that version 1 alone referred to stay among the
            // objects until a sweep, but must no longer count as history.
            QVERIFY(QFile::remove(history + "/00000001.version"));
        } else if (change == "anew") {
            // The same IDs again, for other contents.
            ClearHistory(component, store);
            QVERIFY(!QFileInfo::exists(history));
            WriteRaw(component + "/ID_2/a.txt", "third");
            QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(30)).isNew);
            WriteRaw(component + "/ID_2/a.txt", "fourth");
            // Numbering starts again at 1 after clearing, so an ID does not tell which contents a
            // version has; what was counted earlier for version 2 does not hold for this one.
            QCOMPARE(RecordVersion(component, kVersionOfCommit, 1, store, later(40)).version.id, QString("2"));
        } else {
            for (const QString &name : QDir(history).entryList(QDir::Files))
                if (!name.endsWith(".version"))
                    WriteRaw(history + '/' + name, "damaged");
        }
        // Both are taken before the other component is recorded, since its objects go into the
        // same store and would raise the sum on disk.
        const qint64 again = HistorySize(component, store), stored = onDisk();
        makeComponent(other, "C1.1 END");
        RecordVersion(other, kVersionOfCommit, 1, store, later(10));
        HistorySize(other, store);  // another history asked between, as in another session
        QCOMPARE(HistorySize(component, store), again);
        // After pruning or clearing, objects without a version are still on disk, so the disk
        // holds more than the history and the sums can be compared only in the rows where nothing
        // was dropped.
        if (change == "more" || change == "damaged")
            QCOMPARE(again, stored);
    }

    // After the editor's own commit only the top and the folders it names are looked at: a folder
    // made, filled or gone is met, a change by hand elsewhere waits for the next whole recording.
    void recordingAfterCommit()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        makeComponent(component, "C1.1 C1.2 C1.3 END", {}, {"ID_1/a.txt=1", "ID_2/b.txt=2", "ID_3/c.txt=3"});
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(10)).isNew);
        // Five changes at once, of which the commit below names just ID_2. The edit in ID_1 stands
        // for one made outside the editor.
        WriteRaw(component + "/ID_1/a.txt", "by hand");
        WriteRaw(component + "/ID_2/b.txt", "pasted");
        QVERIFY(QDir(component + "/ID_3").removeRecursively());
        WriteRaw(component + "/ID_4/d.txt", "new element");
        WriteRaw(component + "/Tirno.ini", AnsiFile(ScriptFromTokens("C1.1 C1.2 C1.4 END")));
        // ID_3 and ID_4 are not named either, yet are noticed, since a folder gone or new shows in
        // the listing of the top. Without the last argument the whole tree is read.
        const RecordedVersion commit =
            RecordVersion(component, kVersionOfCommit, 2, store, later(20), QStringList{"ID_2"});
        QCOMPARE(SummaryText(commit.version.summary), QString("добавлено 1, удалено 1, файлы +1 \u22121 ~1"));
        const RecordedVersion whole = RecordVersion(component, kVersionOfSettings, 0, store, later(30));
        // The whole recording finds only a.txt: everything else is already in the version before.
        // An edit passed over by a commit is thus late, but not lost.
        QCOMPARE(SummaryText(whole.version.summary), QString("файлы +0 \u22120 ~1"));
    }

    // A recording that cannot be written says so and leaves the earlier versions whole.
    void failedRecordingLeavesEarlierVersions()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        makeComponent(component, "C1.1 END", {}, {"ID_1/screenshot.jpg=a"});
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(10)).isNew);
        makeComponent(component, "C1.1 C1.2 END", {}, {"ID_1/screenshot.jpg=b"});
        // The contents first (nothing of the new version is stored yet), then the version file.
        for (const QString &failing : {store.root() + "/tmp/", QString(".version")}) {
            // The order of the two rounds matters. With the version file failing first, the new
            // contents would already be in the store, and the round for the contents might have
            // nothing left to write and so nothing to fail.
            SetWriteFailureHook([&](const QString &path) { return path.contains(failing); });
            const QString error = errorOf([&] { RecordVersion(component, kVersionOfCommit, 1, store, later(20)); });
            QVERIFY2(error.contains("Прежние версии целы"), qPrintable(error));
            SetWriteFailureHook({});
            QCOMPARE(ListVersions(component, store).size(), 1);
            // Three files at the top, the folder ID_1 and its screenshot. Reading the entries, and
            // not just listing the version, shows that its manifest is still whole.
            QCOMPARE(ReadVersion(component, "1", store).entries.size(), 5);
        }
        // The failed attempts use up no number: the next version is 2, and contents left by the
        // second round do not stand in its way.
        QCOMPARE(RecordVersion(component, kVersionOfCommit, 1, store, later(30)).version.id, QString("2"));
    }

    // A sweep keeps every content a version refers to, however old; once the history is cleared
    // they go.
    void sweepKeepsVersionContents()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        makeComponent(component, "C1.1 END", {"1:один:one"}, {"ID_1/screenshot.jpg=a"});
        RecordVersion(component, kVersionOfCommit, 1, store, later(10));
        // With a time 60 days ahead every object counts as old, so age protects nothing and only
        // the reference from a version can keep an object.
        const QDateTime muchLater = QDateTime::currentDateTimeUtc().addDays(60);
        QVERIFY(store.sweep({}, muchLater).removedObjects.isEmpty());
        const ComponentVersion version = ReadVersion(component, "1", store);
        for (const ManifestEntry &entry : version.entries)
            if (!entry.isFolder())
                QVERIFY(!ReadManifestContent(store, entry).isNull());

        // An unreadable version keeps everything, for it may refer to anything.
        const QString versionFile = ComponentHistoryFolder(component, store) + "/00000001.version";
        const QByteArray bytes = ReadRaw(versionFile);
        // Three bytes short, the file can no longer be decoded. The sweep then cannot know what
        // the version needs and must remove nothing at all, not just spare what the other versions
        // name.
        WriteRaw(versionFile, bytes.left(bytes.size() - 3));
        QVERIFY(store.sweep({}, muchLater).removedObjects.isEmpty());
        WriteRaw(versionFile, bytes);

        const QSet<QString> kept = ObjectsOfHistory(store);
        // A version needs the parts of its manifest as well as the contents its entries name. That
        // is the full set here because these files are small; for a chunked entry the chunks would
        // have to be added.
        QSet<QString> expected(version.parts.begin(), version.parts.end());
        for (const ManifestEntry &entry : version.entries)
            if (!entry.isFolder())
                expected.insert(entry.name);
        QCOMPARE(kept, expected);
        ClearHistory(component, store);
        QVERIFY(ListVersions(component, store).isEmpty());
        const QStringList removed = store.sweep({}, muchLater).removedObjects;
        // Equality checks both directions: everything the history held is freed, and nothing else
        // was in the store. The set has to be taken before ClearHistory, since afterwards no
        // version names these objects.
        QCOMPARE(QSet<QString>(removed.begin(), removed.end()), kept);
    }

    // A large script is kept in chunks: one changed caption stores a chunk or two, every version
    // reads back whole, a sweep keeps every chunk a version needs, and a chunk damaged or missing
    // makes its version unrestorable, named, with the folder untouched.
    void largeScriptInChunks_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("restored after a sweep") << "" << "";
        QTest::newRow("damaged chunk") << "damaged" << "повреждён";
        QTest::newRow("missing chunk") << "missing" << "Не удалось открыть файл";
        QTest::newRow("damaged list of chunks") << "list" << "повреждён";
    }
    void largeScriptInChunks()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        QStringList script = largeScript();
        // Makes the folder with its usual files; the large script then replaces the empty one.
        makeComponent(component, "END");
        const QByteArray before = AnsiFile(script);
        WriteRaw(component + "/Tirno.ini", before);
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(10)).isNew);
        const QStringList version1 = treeOf(component);

        const QHash<QString, qint64> objectsBefore = objectsOf(store);
        // The Russian caption of element 1001, in the middle of the script. The new text has
        // another length, so everything behind it shifts by some bytes, and chunks cut at fixed
        // offsets would all differ from there on.
        script[4 * 1000 + 3] = "Новая подпись";
        const QByteArray after = AnsiFile(script);
        WriteRaw(component + "/Tirno.ini", after);
        // The list of folders is empty: Tirno.ini lies at the top, which is looked at in any case.
        const RecordedVersion second = RecordVersion(component, kVersionOfCommit, 1, store, later(20), QStringList());
        QCOMPARE(SummaryText(second.version.summary), QString("изменено 1, тексты 1"));
        qint64 stored = 0;
        const QHash<QString, qint64> objectsAfter = objectsOf(store);
        for (auto it = objectsAfter.cbegin(); it != objectsAfter.cend(); ++it)
            if (!objectsBefore.contains(it.key()))
                stored += it.value();
        // For a script of about 130 KB the limit is about 16 KB. It has to cover the changed
        // chunks, the new list of chunks and the new manifest part, whereas storing the script
        // whole would depend on how well it compresses.
        QVERIFY2(stored < before.size() / 8, qPrintable(QString("%1 bytes stored").arg(stored)));

        auto scriptOf = [&](const QString &id) {
            for (const ManifestEntry &entry : ReadVersion(component, id, store).entries)
                if (entry.path == "Tirno.ini")
                    return entry;
            return ManifestEntry();
        };
        // For a chunked entry the name is that of the list of chunks, not of the script's bytes;
        // readers therefore go through ReadManifestContent, which puts the chunks together.
        const ManifestEntry first = scriptOf("1");
        QVERIFY(first.chunked);
        QCOMPARE(ReadManifestContent(store, first), before);
        QCOMPARE(ReadManifestContent(store, scriptOf("2")), after);
        const QStringList chunks = ObjectsOfContent(store, first);
        // Enough pieces that one changed caption can leave most of them shared; the list itself is
        // the first of these objects.
        QVERIFY(chunks.size() > 3);
        const QSet<QString> kept = ObjectsOfHistory(store);
        for (const QString &object : chunks)
            QVERIFY(kept.contains(object));
        QVERIFY(store.sweep({}, QDateTime::currentDateTimeUtc().addDays(60)).removedObjects.isEmpty());

        // A chunk of the first script that the second does not share.
        const QStringList shared = ObjectsOfContent(store, scriptOf("2"));
        QString own;
        // mid(1) skips the list of chunks, which differs between the versions too. A chunk shared
        // with version 2 would not do, since the fault is meant to hit version 1 alone.
        for (const QString &object : chunks.mid(1))
            if (!shared.contains(object))
                own = object;
        QVERIFY(!own.isEmpty());
        if (fault == "damaged")
            WriteRaw(store.objectPath(own), "changed on disk");
        else if (fault == "missing")
            QVERIFY(QFile::remove(store.objectPath(own)));
        else if (fault == "list")
            WriteRaw(store.objectPath(first.name), "changed on disk");
        // Messages show paths with the separators of the platform, so the expected path is
        // converted before it is searched for. For the damaged list the list's own path has to be
        // named, not that of a chunk.
        const QString named = QDir::toNativeSeparators(store.objectPath(fault == "list" ? first.name : own));

        if (message.isEmpty()) {
            RestoreVersion(component, "1", store);
            QCOMPARE(treeOf(component), version1);
            return;
        }
        // Taken after the store was damaged and before the attempt. If restoring wrote files while
        // still reading contents, the trees would differ; so everything must be checked before the
        // folder is touched.
        const QStringList version2 = treeOf(component);
        const QString error = errorOf<VersionUnrestorable>([&] { RestoreVersion(component, "1", store); });
        QVERIFY2(error.contains(message) && error.contains(named) && error.contains("Tirno.ini"), qPrintable(error));
        QCOMPARE(treeOf(component), version2);
    }

    // A version whose manifest the editor's first form wrote is read, followed and restored.
    void versionOfFirstFormRead()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        // 40 similar lines make a text worth compressing, so at least one entry has its "packed"
        // flag set. The check below makes sure of it, as with all flags false a reader that
        // ignores the flag would pass.
        QStringList info;
        for (int i = 0; i < 40; ++i)
            info << QString("Описание юнита, строка %1").arg(i);
        makeComponent(component, "C1.1 C1.2 END", {"1:один:one"},
                      {"ID_1/screenshot.jpg=shot", "ID_2/InfoBigRus.txt=" + info.join("\r\n")});
        QVERIFY(RecordVersion(component, kVersionOfCommit, 1, store, later(10)).isNew);
        const QStringList version1 = treeOf(component);
        const QList<ManifestEntry> entries = ReadVersion(component, "1", store).entries;
        QVERIFY(std::any_of(entries.begin(), entries.end(), [](const ManifestEntry &e) { return e.packed; }));

        // Its parts rewritten as the first form wrote them: the files at the top among the others.
        const QString versionFile = ComponentHistoryFolder(component, store) + "/00000001.version";
        ReferenceFile file = DecodeReferenceFile(ReadRaw(versionFile));
        // The entries are split after the fifth, so the reader also has to join parts. Only the
        // names of the parts in the version file change; the contents the entries refer to stay as
        // they were stored.
        file.parts = {store.putBytes(firstFormPart(entries.mid(0, 5))).name,
                      store.putBytes(firstFormPart(entries.mid(5))).name};
        WriteRaw(versionFile, EncodeReferenceFile(file));
        QCOMPARE(ReadVersion(component, "1", store).entries, entries);
        QVERIFY(ObjectsOfHistory(store).contains(file.parts.at(1)));

        // The folder is compared with what the old manifest says, not with the bytes of the
        // manifest; otherwise the other form alone would make a new version.
        QVERIFY(!RecordVersion(component, kVersionOfCommit, 0, store, later(20)).isNew);
        WriteRaw(component + "/Hints.ini", AnsiFile({"ID=1", "один", "ONE"}));
        const RecordedVersion second = RecordVersion(component, kVersionOfTextsImport, 1, store, later(30), QStringList());
        QCOMPARE(SummaryText(second.version.summary), QString("изменено 1, тексты 1"));
        // Three files at the top and one in each of the two element folders. ID_1 and ID_2 were
        // not looked at, so their files come from the first form's manifest.
        QCOMPARE(second.version.fileCount, 5);
        RestoreVersion(component, "1", store);
        QCOMPARE(treeOf(component), version1);
    }

    // The rule over ages (days, newest first) and counts: what pruning removes.
    void pruneRule_data()
    {
        QTest::addColumn<QList<int>>("ages");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("pruned");
        // Gives ages in days: series(110, 0, 1) is 0, 1, ... 109, and a step of 0 makes all
        // versions equally old.
        auto series = [](int count, int firstAge, int step) {
            QList<int> ages;
            for (int i = 0; i < count; ++i)
                ages << firstAge + i * step;
            return ages;
        };
        // IDs are numbered so that the newest is the highest.
        QTest::newRow("all of the last 30 days") << series(150, 0, 0) << QStringList() << QStringList();
        QTest::newRow("the newest however old") << QList<int>{400} << QStringList() << QStringList();
        // 110 versions a day apart: the 100 newest stay; of the ten older (days 100-109, weeks
        // 14 and 15) the newest of each week stays.
        QTest::newRow("one a week beyond 100") << series(110, 0, 1) << QStringList()
                                              << QStringList{"9", "8", "7", "6", "4", "3", "2", "1"};
        // 3 stays in addition and does not take the place of its week's newest: 5 is kept as
        // before, and only 3 leaves the list.
        QTest::newRow("a version still referred to") << series(110, 0, 1) << QStringList{"3"}
                                                    << QStringList{"9", "8", "7", "6", "4", "2", "1"};
    }
    void pruneRule()
    {
        QFETCH(QList<int>, ages);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, pruned);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<VersionInfo> versions;
        for (int i = 0; i < int(ages.size()); ++i) {
            VersionInfo version;
            // With 110 ages the first version gets ID 110 and the last ID 1, in the order newest
            // first that VersionsToPrune is given.
            version.id = QString::number(ages.size() - i);
            // The extra minute puts each version a little past its full number of days, so none
            // lies exactly on the border of a day or week, and age 0 is in the past.
            version.time = now.addSecs(-qint64(ages.at(i)) * 24 * 3600 - 60);
            versions << version;
        }
        const QSet<QString> keptAnyway(kept.begin(), kept.end());
        QCOMPARE(VersionsToPrune(versions, now, keptAnyway), pruned);
    }

    // Pruning on disk: old versions go, one whose content a crash journal waits to copy stays.
    void pruneHistoryKeepsWhatJournalsName()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-400);
        // 103 versions a minute apart, all far older than 30 days, so only the limit of 100 and
        // the weekly rule decide. Each has its own screenshot, so the content of version 2 belongs
        // to no other version.
        for (int i = 0; i < 103; ++i) {
            makeComponent(component, "C1.1 END", {}, {QString("ID_1/screenshot.jpg=shot %1").arg(i)});
            RecordVersion(component, kVersionOfCommit, 1, store, start.addSecs(i * 60));
        }
        // Takes element 1 out of version 2. The copy refers to the screenshot in the store by
        // name, and that name is what the journal passes on.
        const CopiedElements copy = CopyElementFromVersion(component, "2", "1", store);
        CrashJournal journal;
        // The journal belongs to another component: pruning has to look at all journals in the
        // folder, not just at the one for the component being pruned.
        journal.componentPath = dir.filePath("Other");
        journal.workingCopies = QList<JournalWorkingCopy>(AllAttributeFiles().size());
        journal.pendingFileCopies << PendingFileCopy{"5", "screenshot.jpg", copy.elements.at(0).files.at(0).source,
                                                     copy.elements.at(0).files.at(0).content};
        WriteJournal(JournalPath(journal.componentPath, dir.filePath("journals")), journal);
        // The copy left a capture that may hold the same content. With it gone, only the journal
        // still asks for version 2.
        QFile::remove(store.root() + "/captures/" + copy.captureId + ".capture");
        QVERIFY(ContentNamesOfJournals(dir.filePath("journals")).contains(copy.elements.at(0).files.at(0).content));

        // Versions 1 to 3 share one week: 3 is that week's newest, 2 is named by the journal.
        QCOMPARE(PruneHistory(component, dir.filePath("journals"), store), QStringList({"1"}));
        QCOMPARE(ListVersions(component, store).size(), 102);
    }

    // A component renamed takes its history along; one saved as new starts with a copy of it.
    void carryHistory()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        makeComponent(component, "C1.1 END");
        RecordVersion(component, kVersionOfCommit, 1, store, later(10));
        makeComponent(component, "C1.1 C1.2 END");
        RecordVersion(component, kVersionOfCommit, 1, store, later(20));

        // false leaves the history where it was and gives the new folder a copy; true, used below,
        // moves it.
        CarryHistory(component, dir.filePath("Copy"), false, store);
        QCOMPARE(ListVersions(dir.filePath("Copy"), store).size(), 2);
        QCOMPARE(ListVersions(component, store).size(), 2);

        // The folder is renamed first and its history carried after, so CarryHistory must find the
        // history by the old path although no folder is there any more.
        QVERIFY(QDir().rename(component, dir.filePath("Renamed")));
        CarryHistory(component, dir.filePath("Renamed"), true, store);
        QVERIFY(ListVersions(component, store).isEmpty());
        const QList<VersionInfo> moved = ListVersions(dir.filePath("Renamed"), store);
        QCOMPARE(moved.size(), 2);
        // The renamed folder is the newest version still: the next change follows it.
        QVERIFY(!RecordVersion(dir.filePath("Renamed"), kVersionOfSettings, 0, store, later(30)).isNew);
        WriteRaw(dir.filePath("Renamed") + "/info.ini", AnsiFile({"Renamed", "Новое имя"}));
        const RecordedVersion next = RecordVersion(dir.filePath("Renamed"), kVersionOfSettings, 0, store, later(40));
        // Numbering goes on after the two versions moved along. If the history had stayed behind,
        // this would be version 1 with all elements added.
        QCOMPARE(next.version.id, QString("3"));
        QCOMPARE(SummaryText(next.version.summary), QString("файлы +0 \u22120 ~1"));
    }

    // The command line: listing (text and JSON), restoring, and what it refuses.
    void command_data()
    {
        // "@" stands for the component's path, known only once the test has its temporary folder.
        // "hold" says what keeps the component busy, and "output" is a piece that must occur in
        // what is printed.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::newRow("list") << QStringList{"--history", "@"} << "" << 0 << "   1  ";
        // "изменений: 2" is the count passed to RecordVersion, while "добавлено 1" comes from
        // comparing the contents; the two need not agree.
        QTest::newRow("list summary") << QStringList{"--history", "@"} << "" << 0 << "Сохранение элементов (изменений: 2): добавлено 1";
        QTest::newRow("list json") << QStringList{"--history", "@", "--json"} << "" << 0 << "\"cause\": \"Сохранение элементов\"";
        QTest::newRow("restore") << QStringList{"--restore", "@", "1"} << "" << 0 << "Версия 1 восстановлена";
        // Status 1 means the request was understood but the version cannot be had; 2, in the rows
        // below, means the command could not begin: component in use or not found, or an argument
        // left out.
        QTest::newRow("unknown version") << QStringList{"--restore", "@", "9"} << "" << 1 << "Версии 9 этого компонента нет";
        // A version is asked for by number only. Text with a path in it gets its own message and
        // is not treated as a number that happens to be unknown.
        QTest::newRow("not a version") << QStringList{"--restore", "@", "..\\1"} << "" << 1 << "не номер версии";
        QTest::newRow("held by an editor") << QStringList{"--restore", "@", "1"} << "lock" << 2 << "открыт в редакторе";
        QTest::newRow("journal waiting") << QStringList{"--restore", "@", "1"} << "journal" << 2 << "ждут его";
        QTest::newRow("no component") << QStringList{"--history", "@/missing"} << "" << 2 << "папка компонента не найдена";
        QTest::newRow("version missing") << QStringList{"--restore", "@"} << "" << 2 << "номер версии";
    }
    void command()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, hold);
        QFETCH(int, status);
        QFETCH(QString, output);
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QString component = dir.filePath("C");
        makeComponent(component, "C1.1 END");
        RecordVersion(component, kVersionOfCommit, 2, store, later(10));
        makeComponent(component, "C1.1 C1.2 END");
        RecordVersion(component, kVersionOfCommit, 2, store, later(20));
        for (QString &argument : arguments)
            argument.replace("@", component);
        // The list has the shape of a real command line, where the program's name comes first and
        // the arguments follow.
        arguments.prepend("TirnoEditor");

        if (hold == "journal") {
            CrashJournal journal;
            journal.componentPath = component;
            // One working copy for each attribute file, left at its defaults. The journal's
            // presence at the component's path is what matters to this row.
            journal.workingCopies = QList<JournalWorkingCopy>(AllAttributeFiles().size());
            WriteJournal(JournalPath(component, dir.filePath("journals")), journal);
        }
        QBuffer out, err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        int result = 0;
        if (hold == "lock") {
            // The lock is held as long as this object lives, so the command has to run inside the
            // block; after it the component would be free and restoring would succeed.
            ComponentLock lock;
            QVERIFY(lock.acquire(component));
            result = RunHistoryCommand(arguments, out, err, store, dir.filePath("journals"));
        } else {
            result = RunHistoryCommand(arguments, out, err, store, dir.filePath("journals"));
        }
        // Results and refusals go to different devices. They are joined so that one column can
        // serve for both kinds of row.
        const QString text = QString::fromUtf8(out.data() + err.data());
        QVERIFY2(text.contains(output), qPrintable(text));
        QCOMPARE(result, status);
        // Parsed from the output device alone: with --json nothing but the document may be printed
        // there, or parsing fails and the count is 0 instead of 2.
        if (arguments.contains("--json"))
            QCOMPARE(QJsonDocument::fromJson(out.data()).object().value("versions").toArray().size(), 2);
    }

private:
    // A member, so that the folder exists before initTestCase() names it and is removed only after
    // the last cleanup().
    QTemporaryDir m_bin;
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
