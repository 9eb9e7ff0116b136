#include "ContentManifest.h"
#include "ContentStore.h"
#include "FileIo.h"
#include "StoreError.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Every file below a folder, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

void setAge(const QString &path, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const StoreError &error) {
        return error.text();
    }
    return QString();
}

} // namespace

class TestContentStore : public QObject
{
    Q_OBJECT

private slots:
    // Each content once under its SHA-256, a plain copy that outlives its source and an edit of it.
    void contentOnceByItsName()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QByteArray bytes("screenshot bytes\r\n\0tail", 23);
        WriteRaw(dir.filePath("a/shot.jpg"), bytes);
        WriteRaw(dir.filePath("b/same.jpg"), bytes);

        const ContentObject object = store.putFile(dir.filePath("a/shot.jpg"));
        QCOMPARE(object, (ContentObject{sha256(bytes), 23}));
        QCOMPARE(store.putFile(dir.filePath("b/same.jpg")), object);
        QCOMPARE(store.putBytes(bytes), object);
        const QString path = store.objectPath(object.name);
        QCOMPARE(path, store.root() + "/objects/" + object.name.left(2) + "/" + object.name);
        QCOMPARE(filesBelow(store.root()), QStringList({"objects/" + object.name.left(2) + "/" + object.name}));
        QCOMPARE(store.objectNameOf(path), object.name);
        QVERIFY(store.objectNameOf(dir.filePath("a/shot.jpg")).isEmpty());
        QVERIFY(store.objectPath("../../etc/passwd").isEmpty());

        WriteRaw(dir.filePath("a/shot.jpg"), "edited in place");  // no link to the user's file
        QFile::remove(dir.filePath("b/same.jpg"));
        QCOMPARE(store.readObject(object.name), bytes);

        // A content that no longer matches its name is refused, naming the object.
        WriteRaw(path, "changed");
        const QString error = errorOf([&] { store.readObject(object.name); });
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)) && error.contains("повреждён"), qPrintable(error));
        QVERIFY(errorOf([&] { store.readObject(sha256("never stored")); }).contains("для чтения"));

        const ContentObject empty = store.putBytes(QByteArray());
        QCOMPARE(store.readObject(empty.name), QByteArray());
    }

    // A manifest reads back as it was put: paths in any script (a pair of UTF-16 units shared in
    // half with the path before, say), folders, and contents kept plain, packed or chunked.
    void manifestReadsBackAsWritten_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("letters of every width")
            << QStringList{"ID_1", "ID_1/Описание юнита.txt", "ID_1/Описание.txt", QString::fromUtf8("ID_1/\xF0\x9F\x98\x80 a.txt"),
                           QString::fromUtf8("ID_1/\xF0\x9F\x98\x81 b.txt"), "info.ini", "Tirno.ini"};
        QTest::newRow("a deep tree") << QStringList{"ID_12", "ID_12/Files for copy", "ID_12/Files for copy/Req_dll",
                                                    "ID_12/Files for copy/Req_dll/Grm", "ID_12/Files for copy/Req_dll/Grm/Common",
                                                    "ID_12/Files for copy/Req_dll/Grm/Common/Assets",
                                                    "ID_12/Files for copy/Req_dll/Grm/Common/Assets/unit.xml", "ID_120/a.txt"};
        QTest::newRow("nothing") << QStringList();
    }
    void manifestReadsBackAsWritten()
    {
        QFETCH(QStringList, paths);
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        QList<ManifestEntry> entries;
        for (int i = 0; i < int(paths.size()); ++i) {
            ManifestEntry entry;
            entry.path = paths.at(i);
            if (paths.at(i).contains('.')) {
                entry.name = sha256(paths.at(i).toUtf8());
                entry.size = 1000 * i + 3;
                entry.modified = i % 2 ? 1700000000123 + i : -5000 - i;
                entry.packed = i % 3 == 1;
                entry.chunked = i % 3 == 2;
            }
            entries << entry;
        }
        std::sort(entries.begin(), entries.end(), [](const ManifestEntry &a, const ManifestEntry &b) { return a.path < b.path; });
        const QStringList parts = PutManifest(store, entries);
        // Read from the files, not from what this process remembers of them.
        for (const QString &part : parts)
            setAge(store.objectPath(part), QDateTime::currentDateTimeUtc().addSecs(-3600));
        QCOMPARE(ReadManifest(store, parts), entries);
    }

    // A write that fails (a full disk) leaves no object and no temporary file behind; an unreadable
    // source is named.
    void failedWriteLeavesNothing()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        WriteRaw(dir.filePath("a.txt"), "a");
        SetWriteFailureHook([](const QString &path) { return path.contains("/content/"); });
        const QString error = errorOf([&] { store.putFile(dir.filePath("a.txt")); });
        SetWriteFailureHook({});
        QVERIFY2(error.contains("No space left on device"), qPrintable(error));
        QVERIFY(filesBelow(store.root()).isEmpty());
        QVERIFY(errorOf([&] { store.putFile(dir.filePath("missing.txt")); }).contains("missing.txt"));
    }

    void captures()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const ContentObject a = store.putBytes("a"), b = store.putBytes("bb");
        const QList<CapturedFile> files = {{"1/Files for copy/a.txt", a.name, a.size}, {"2/b\nc.txt", b.name, b.size}};
        const QString id = store.writeCapture(files);
        QVERIFY(IsCaptureId(id));
        QCOMPARE(store.readCapture(id), files);
        QVERIFY(store.writeCapture(files) != id);  // each capture is a file of its own

        QVERIFY(errorOf([&] { store.readCapture("../../journals/x"); }).contains("не имя снимка"));
        QVERIFY(errorOf([&] { store.readCapture(QString(36, 'a')); }).contains("больше нет"));
        const QString path = store.root() + "/captures/" + id + ".capture";
        QByteArray bytes = ReadRaw(path);
        bytes[bytes.size() - 40] = char(bytes.at(bytes.size() - 40) ^ 1);
        WriteRaw(path, bytes);
        QVERIFY(errorOf([&] { store.readCapture(id); }).contains("повреждён"));
        WriteRaw(path, ReadRaw(path).left(30));
        QVERIFY(errorOf([&] { store.readCapture(id); }).contains("повреждён"));
    }

    // What a sweep removes: only what is older than a week and nothing refers to; a capture kept
    // (the clipboard's) keeps its objects, and so does a reference from elsewhere (a journal's).
    void sweep_data()
    {
        QTest::addColumn<QString>("keptCaptures");  // of "old", "young"
        QTest::addColumn<QString>("keptObjects");   // of "a", "b", "c", "d"
        QTest::addColumn<QString>("left");          // what remains: captures and objects

        // Capture "old" (a week and a day) refers to a and b, capture "young" (a day) to b and c;
        // d is an old object of no capture.
        QTest::newRow("nothing kept") << "" << "" << "young b c";
        QTest::newRow("the clipboard's capture") << "old" << "" << "old young a b c";
        QTest::newRow("a journal's object") << "" << "a d" << "young a b c d";
    }

    void sweep()
    {
        QFETCH(QString, keptCaptures);
        QFETCH(QString, keptObjects);
        QFETCH(QString, left);
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime old = now.addDays(-8), young = now.addDays(-1);
        QHash<QString, ContentObject> objects;
        for (const char *name : {"a", "b", "c", "d"}) {
            objects.insert(name, store.putBytes(QByteArray(name)));
            setAge(store.objectPath(objects.value(name).name), old);
        }
        auto capture = [&](const QString &first, const QString &second, const QDateTime &time) {
            const QString id = store.writeCapture({{"1/" + first, objects.value(first).name, 1},
                                                   {"1/" + second, objects.value(second).name, 1}});
            setAge(store.root() + "/captures/" + id + ".capture", time);
            return id;
        };
        const QHash<QString, QString> captureIds = {{"old", capture("a", "b", old)}, {"young", capture("b", "c", young)}};
        WriteRaw(store.root() + "/tmp/stopped-write", "half");
        setAge(store.root() + "/tmp/stopped-write", young);
        WriteRaw(store.root() + "/tmp/running-write", "half");

        ContentReferences kept;
        for (const QString &name : keptCaptures.split(' ', Qt::SkipEmptyParts))
            kept.captures.insert(captureIds.value(name));
        for (const QString &name : keptObjects.split(' ', Qt::SkipEmptyParts))
            kept.objects.insert(objects.value(name).name);
        const SweepResult result = store.sweep(kept, now);
        QVERIFY(result.failures.isEmpty());

        QStringList remaining;
        for (const char *name : {"old", "young"})
            if (QFileInfo::exists(store.root() + "/captures/" + captureIds.value(name) + ".capture"))
                remaining << name;
        for (const char *name : {"a", "b", "c", "d"})
            if (QFileInfo::exists(store.objectPath(objects.value(name).name)))
                remaining << name;
        QCOMPARE(remaining.join(' '), left);
        QVERIFY(!QFileInfo::exists(store.root() + "/tmp/stopped-write"));
        QVERIFY(QFileInfo::exists(store.root() + "/tmp/running-write"));
    }

    // A young capture that cannot be read keeps every object; a file that cannot be removed is
    // listed and the sweep goes on.
    void sweepKeepsWhatItCannotTell()
    {
        QTemporaryDir dir;
        const ContentStore store(dir.filePath("content"));
        const QDateTime later = QDateTime::currentDateTimeUtc().addDays(8);
        const ContentObject a = store.putBytes("a");
        WriteRaw(store.root() + "/captures/" + QString(36, 'b') + ".capture", "cut sh");
        setAge(store.root() + "/captures/" + QString(36, 'b') + ".capture", later);
        QVERIFY(store.sweep({}, later).removedObjects.isEmpty());
        QVERIFY(QFileInfo::exists(store.objectPath(a.name)));

        QFile::remove(store.root() + "/captures/" + QString(36, 'b') + ".capture");
        SetWriteFailureHook([&](const QString &path) { return path == store.objectPath(a.name); });
        const SweepResult refused = store.sweep({}, later);
        SetWriteFailureHook({});
        QCOMPARE(refused.failures.size(), 1);
        QCOMPARE(store.sweep({}, later).removedObjects, QStringList({a.name}));
    }
};

QTEST_GUILESS_MAIN(TestContentStore)
#include "tst_contentstore.moc"
