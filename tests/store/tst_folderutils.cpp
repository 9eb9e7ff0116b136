/*
 * Exercises the text, copy, delete and trash helpers on real files, with each file test building
 * its own tree in a QTemporaryDir. The tests pin three ways of failing: copying returns false when
 * an item cannot be copied and throws StoreError when the target folder cannot be made,
 * DeleteFolder leaves what it cannot remove without a word, and MoveFolderToTrash throws with the
 * folder's path in the text. The current folder, the environment and the replaced trash call are
 * shared by the whole process, so the tests that change them use scope guards. Links must never
 * lead a copy or a deletion outside the given tree.
 */
#include "FolderUtils.h"
#include "StoreError.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

#ifndef Q_OS_WIN
// Root ignores file permissions, so tests that need a refused write cannot run as root.
bool runningAsRoot()
{
#ifdef Q_OS_UNIX
    // The effective user ID is the one that counts, since file permission checks go by it and not
    // by the user who started the program.
    return geteuid() == 0;
#else
    return false;
#endif
}
#endif

void makeReadOnly(const QString &path)
{
    // setPermissions replaces the whole set, so leaving out the write flags takes the write
    // permission away.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
}

bool isWritable(const QString &path)
{
    return QFile::permissions(path) & QFileDevice::WriteOwner; // the mode bit, not root's access
}

// source/plain.txt, source/readonly.txt (read-only), source/.hidden/inner.txt,
// source/sub/deep/x.txt
void makeSourceTree(const QString &source)
{
    // No folder is made first here; the tests rely on WriteRaw to create the parent folders of the
    // file.
    WriteRaw(source + "/plain.txt", "plain");
    WriteRaw(source + "/readonly.txt", "readonly");
    // The permission comes after the content, because a file that is already read-only would
    // refuse the write.
    makeReadOnly(source + "/readonly.txt");
    WriteRaw(source + "/.hidden/inner.txt", "inner");
    WriteRaw(source + "/sub/deep/x.txt", "deep");
}

} // namespace

class TestFolderUtils : public QObject
{
    Q_OBJECT

private slots:
    void truncateString_data();
    void truncateString();
    void trailingSeparator_data();
    void trailingSeparator();

    void copyFolderContents();
    void copyFolderContentsOverwritesAndKeepsOthers();
    void copyFolderContentsMissingSource();
    void copyFolderContentsTargetBlocked();
    void copyFolderIntoItselfRefused();

    void copyFileToFolder();
    void copyFileToFolderReplacesOtherCase();
    void copyFileToFolderReportsFailure_data();
    void copyFileToFolderReportsFailure();
    void copyFileToFolderUnwritableFolder();
    void copyFileToFolderFolderBlocked();

    void deleteFolder();
    void deleteFolderMissingOrEmptyPath();
    void deleteFolderCallsBackPerSubfolder();
    void deleteFolderKeepsWhatCannotBeDeleted();

    void trashRefusalKeepsTheFolderWhole();
    void trashTakesALinkAlone();
    void noTrashFolderIsARefusal();
    void symlinksAreNotFollowed();
    void copyDoesNotWriteThroughTargetLink();
};

void TestFolderUtils::truncateString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("six to two") << "abcdef" << 2 << "ab";
    QTest::newRow("one to two") << "a" << 2 << "a";
    QTest::newRow("empty to two") << "" << 2 << "";
    QTest::newRow("to zero") << "abc" << 0 << "";
    // QString::left returns the whole text for a negative count, so a negative n needs its own
    // handling to give an empty result.
    QTest::newRow("negative") << "abc" << -1 << "";
    QTest::newRow("exact length") << "abc" << 3 << "abc";
    QTest::newRow("cyrillic") << QString::fromUtf8("//Коммент") << 2 << "//";
}

void TestFolderUtils::truncateString()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(TruncateString(text, n), expected);
}

// A path without a separator at its end gains a forward slash. Otherwise only a final backslash
// that follows another separator is dropped, and just one of them, so three become two. In the
// literals each backslash is written twice.
void TestFolderUtils::trailingSeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none gains one") << "C:/Store/A" << "C:/Store/A/";
    QTest::newRow("one backslash stays") << "C:\\Store\\A\\" << "C:\\Store\\A\\";
    QTest::newRow("forward slash stays") << "C:/Store/A/" << "C:/Store/A/";
    QTest::newRow("two backslashes lose one") << "C:\\A\\\\" << "C:\\A\\";
    QTest::newRow("three backslashes become two") << "C:\\A\\\\\\" << "C:\\A\\\\";
    QTest::newRow("slash then backslash") << "A/\\" << "A/";
    QTest::newRow("two slashes stay") << "A//" << "A//";
    // Adding a slash to an empty path would turn it into the root folder.
    QTest::newRow("empty stays empty") << "" << "";
}

void TestFolderUtils::trailingSeparator()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(WithTrailingSeparator(path), expected);
}

void TestFolderUtils::copyFolderContents()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.path() + "/source";
    // None of the three folder levels exists yet, so the copy has to create the whole chain.
    const QString target = dir.path() + "/new/a/b";
    makeSourceTree(source);

    QVERIFY(CopyFolderContents(source, target, false));
    QCOMPARE(ReadRaw(target + "/plain.txt"), QByteArray("plain"));
    QCOMPARE(ReadRaw(target + "/readonly.txt"), QByteArray("readonly"));
    QCOMPARE(ReadRaw(target + "/.hidden/inner.txt"), QByteArray("inner"));
    QCOMPARE(ReadRaw(target + "/sub/deep/x.txt"), QByteArray("deep"));
    // The source must still be there: this is a copy and not a move.
    QCOMPARE(ReadRaw(source + "/plain.txt"), QByteArray("plain"));
}

void TestFolderUtils::copyFolderContentsOverwritesAndKeepsOthers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.path() + "/source";
    // This target ends in a slash and the one in the previous test does not; both forms must work.
    const QString target = dir.path() + "/target/";
    makeSourceTree(source);
    // The old content is longer than the new, so writing over it without cutting the file would
    // leave a visible tail.
    WriteRaw(target + "plain.txt", "old plain, longer than the new one");
    WriteRaw(target + "readonly.txt", "old");
    // A read-only file in the target must be replaced like any other.
    makeReadOnly(target + "readonly.txt");
    WriteRaw(target + "sub/deep/x.txt", "old deep");
    WriteRaw(target + "sub/other.txt", "other in sub");
    WriteRaw(target + "other.txt", "other");

    QVERIFY(CopyFolderContents(source, target, false));
    QCOMPARE(ReadRaw(target + "plain.txt"), QByteArray("plain"));
    QCOMPARE(ReadRaw(target + "readonly.txt"), QByteArray("readonly"));
    QCOMPARE(ReadRaw(target + "sub/deep/x.txt"), QByteArray("deep"));
    // Folders are merged: a file that exists only in the target survives, even inside a subfolder
    // that the copy also writes to.
    QCOMPARE(ReadRaw(target + "sub/other.txt"), QByteArray("other in sub"));
    QCOMPARE(ReadRaw(target + "other.txt"), QByteArray("other"));
    // No temporary copies are left beside the replaced files.
    QStringList names = QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    // The list includes hidden entries, so a temporary file with a leading dot would show up here
    // too.
    QCOMPARE(names, (QStringList{".hidden", "other.txt", "plain.txt", "readonly.txt", "sub"}));
}

void TestFolderUtils::copyFolderContentsMissingSource()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.path() + "/new/target";
    // A source that does not exist counts as an empty one: the call succeeds and the target folder
    // is still created.
    QVERIFY(CopyFolderContents(dir.path() + "/missing", target, false));
    QVERIFY(QFileInfo(target).isDir());
    // The filter is widened because the default one of QDir::isEmpty passes over hidden and system
    // entries.
    QVERIFY(QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

void TestFolderUtils::copyFolderContentsTargetBlocked()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeSourceTree(dir.path() + "/source");
    WriteRaw(dir.path() + "/file", "a file where a folder belongs");
    // The parent of the target is a plain file, so the folder t cannot be created. That is
    // reported by an exception and not by false.
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             CopyFolderContents(dir.path() + "/source", dir.path() + "/file/t", false));
    // An empty target must be refused, since Qt would take an empty path for the current folder.
    QVERIFY_THROWS_EXCEPTION(StoreError, CopyFolderContents(dir.path() + "/source", QString(), false));
}

void TestFolderUtils::copyFolderIntoItselfRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.path() + "/source";
    makeSourceTree(source);
    // A target inside the source would make the copy run into its own output.
    QVERIFY(!CopyFolder(source, source + "/sub"));
    // The refusal has to come before anything is created.
    QVERIFY(!QFileInfo::exists(source + "/sub/source"));
    // Into an existing sibling folder it lands under its own name.
    QVERIFY(QDir().mkpath(dir.path() + "/other"));
    // The slash at the end of the source must be removed before its name is taken, as
    // QFileInfo::fileName() is empty for such a path and the copy would not land in other/source.
    QVERIFY(CopyFolder(source + "/", dir.path() + "/other"));
    QCOMPARE(ReadRaw(dir.path() + "/other/source/sub/deep/x.txt"), QByteArray("deep"));
}

void TestFolderUtils::copyFileToFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteRaw(dir.path() + "/picked.jpg", "new picture");
    // Neither component nor ID_3 exists at this point.
    const QString element = dir.path() + "/component/ID_3";

    // Creates the folder and writes the file under the given name.
    QVERIFY(CopyFileToFolder(dir.path() + "/picked.jpg", element, "screenshot.jpg", false));
    QCOMPARE(ReadRaw(element + "/screenshot.jpg"), QByteArray("new picture"));

    // Replaces an existing (even read-only) file.
    WriteRaw(dir.path() + "/second.jpg", "second");
    makeReadOnly(element + "/screenshot.jpg");
    // The folder is given with a slash at its end this time and must lead to the same file.
    QVERIFY(CopyFileToFolder(dir.path() + "/second.jpg", element + "/", "screenshot.jpg", false));
    QCOMPARE(ReadRaw(element + "/screenshot.jpg"), QByteArray("second"));

    // With an empty name a folder arrives under its own name.
    makeSourceTree(dir.path() + "/tree");
    // The same function takes a folder as its source and copies it with all its subfolders.
    QVERIFY(CopyFileToFolder(dir.path() + "/tree", element, QString(), false));
    QCOMPARE(ReadRaw(element + "/tree/sub/deep/x.txt"), QByteArray("deep"));
}

// The folder and the file are asked for in a different letter case from the one on disk. On a
// case-sensitive file system a plain path would create a second folder id_1, so the existing
// entries must be looked up without regard to case, and they keep their spelling.
void TestFolderUtils::copyFileToFolderReplacesOtherCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteRaw(dir.path() + "/picked.jpg", "new");
    WriteRaw(dir.path() + "/ID_1/Screenshot.JPG", "old");
    QVERIFY(CopyFileToFolder(dir.path() + "/picked.jpg", dir.path() + "/id_1", "screenshot.jpg", false));
    QCOMPARE(ReadRaw(dir.path() + "/ID_1/Screenshot.JPG"), QByteArray("new"));
    // The exact lists prove that neither a second folder nor a second file was made beside the old
    // one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"ID_1", "picked.jpg"}));
    QCOMPARE(QDir(dir.path() + "/ID_1").entryList(QDir::Files), QStringList{"Screenshot.JPG"});
}

void TestFolderUtils::copyFileToFolderReportsFailure_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::newRow("source missing") << "missing.jpg" << "screenshot.jpg";
    // The old file must survive a failed copy, so it may not be removed before the new content is
    // ready to take its place.
    QTest::newRow("source missing, old file there") << "missing.jpg" << "old.jpg";
    // A folder with the wanted name is not replaced by a file; the copy is refused.
    QTest::newRow("name is a folder") << "picked.jpg" << "folder";
}

void TestFolderUtils::copyFileToFolderReportsFailure()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteRaw(dir.path() + "/picked.jpg", "picture");
    const QString element = dir.path() + "/ID_1";
    WriteRaw(element + "/old.jpg", "old");
    QVERIFY(QDir().mkpath(element + "/folder"));

    // All rows share the same setup and must return false. The checks after it hold for each of
    // them: old.jpg is unchanged and no screenshot.jpg has appeared.
    QVERIFY(!CopyFileToFolder(dir.path() + '/' + source, element, name, false));
    QCOMPARE(ReadRaw(element + "/old.jpg"), QByteArray("old"));
    QVERIFY(!QFileInfo(element + "/screenshot.jpg").exists());
}

void TestFolderUtils::copyFileToFolderUnwritableFolder()
{
#ifdef Q_OS_WIN
    // Windows folders have no write permission to take away. What refuses there is a file that
    // another program holds open (a picture viewer showing the screenshot): it cannot be replaced.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteRaw(dir.path() + "/picked.jpg", "new");
    const QString element = dir.path() + "/ID_1";
    WriteRaw(element + "/screenshot.jpg", "old");
    // On Windows QFile opens a file without sharing the right to delete it, so while holder is
    // open the file can be neither replaced nor removed.
    QFile holder(element + "/screenshot.jpg");
    QVERIFY(holder.open(QIODevice::ReadOnly));
    QVERIFY(!CopyFileToFolder(dir.path() + "/picked.jpg", element, "screenshot.jpg", false));
    holder.close();
    QCOMPARE(ReadRaw(element + "/screenshot.jpg"), QByteArray("old"));
    // After the refusal no temporary copy may be left beside the old file.
    QCOMPARE(QDir(element).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"screenshot.jpg"});
#else
    // QSKIP leaves the function at once, so it stands before anything is created.
    if (runningAsRoot())
        QSKIP("root ignores folder permissions");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteRaw(dir.path() + "/picked.jpg", "new");
    const QString element = dir.path() + "/ID_1";
    WriteRaw(element + "/screenshot.jpg", "old");
    // Without write permission on the folder no entry can be created, renamed or removed in it,
    // although screenshot.jpg itself stays writable.
    QVERIFY(QFile::setPermissions(element, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The guard is declared after dir and so runs before it. The folder is writable again by the
    // time QTemporaryDir removes the tree.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(element, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
    });

    QVERIFY(!CopyFileToFolder(dir.path() + "/picked.jpg", element, "screenshot.jpg", false));
    // The first call would replace a file and this one would add a new name; both need to write to
    // the folder.
    QVERIFY(!CopyFileToFolder(dir.path() + "/picked.jpg", element, "eng_screenshot.jpg", false));
    QCOMPARE(ReadRaw(element + "/screenshot.jpg"), QByteArray("old"));
#endif
}

void TestFolderUtils::copyFileToFolderFolderBlocked()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteRaw(dir.path() + "/picked.jpg", "new");
    WriteRaw(dir.path() + "/ID_1", "a file where the element folder belongs");
    // A folder that cannot be created throws, whereas a file that cannot be written into an
    // existing folder gives false, as in the tests above.
    QVERIFY_THROWS_EXCEPTION(StoreError, CopyFileToFolder(dir.path() + "/picked.jpg",
                                                          dir.path() + "/ID_1", "s.jpg", false));
}

void TestFolderUtils::deleteFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + "/ID_7";
    makeSourceTree(folder);
    // Windows refuses to delete a read-only file until the attribute is cleared, so this file and
    // readonly.txt check that DeleteFolder copes with that, also in a hidden subfolder.
    makeReadOnly(folder + "/.hidden/inner.txt");
    // The name ID_70 begins with ID_7, so a deletion that went by the start of the path would take
    // this folder too.
    WriteRaw(dir.path() + "/ID_70/keep.txt", "sibling");

    DeleteFolder(folder + "/");
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(ReadRaw(dir.path() + "/ID_70/keep.txt"), QByteArray("sibling"));
}

void TestFolderUtils::deleteFolderMissingOrEmptyPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Deleting a folder that does not exist does nothing and raises no error.
    DeleteFolder(dir.path() + "/missing");
    QVERIFY(QFileInfo(dir.path()).isDir());

    // An empty path must not mean the current folder.
    WriteRaw(dir.path() + "/keep.txt", "keep");
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // The current folder belongs to the whole process. The guard runs before dir is destroyed, so
    // the process is no longer inside the temporary folder when that is removed.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    DeleteFolder(QString());
    QCOMPARE(ReadRaw(dir.path() + "/keep.txt"), QByteArray("keep"));
}

void TestFolderUtils::deleteFolderCallsBackPerSubfolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + "/ID_1";
    makeSourceTree(folder); // subfolders: .hidden, sub, sub/deep
    QVERIFY(QDir().mkpath(folder + "/empty"));
    int calls = 0;
    DeleteFolder(folder, [&] { ++calls; });
    // The four calls are for .hidden, sub, sub/deep and empty. The folder given by the caller does
    // not count, and files cause no call.
    QCOMPARE(calls, 4);
    QVERIFY(!QFileInfo::exists(folder));

    // A callback that throws ends the deletion silently.
    makeSourceTree(folder);
    // The exception must not reach the caller, otherwise this test would end here. The deletion
    // stops at the first callback, so sub is still there.
    DeleteFolder(folder, [] { throw std::runtime_error("stop"); });
    QVERIFY(QFileInfo::exists(folder + "/sub"));
}

void TestFolderUtils::deleteFolderKeepsWhatCannotBeDeleted()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + "/ID_1";
    makeSourceTree(folder);
    WriteRaw(folder + "/locked/in/held.txt", "held");
    const QString locked = folder + "/locked/in";
#ifdef Q_OS_WIN
    // Windows folders have no write permission to take away; a file that another program holds
    // open cannot be deleted there.
    QFile holder(locked + "/held.txt");
    QVERIFY(holder.open(QIODevice::ReadOnly));
    DeleteFolder(folder);
    holder.close();
#else
    if (runningAsRoot())
        QSKIP("root ignores folder permissions");
    // With no write permission on the folder in, held.txt cannot be removed from it. The folders
    // above it then stay as well, because they are not empty.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The permission is given back before QTemporaryDir, which was declared earlier, cleans up the
    // tree.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
    });
    DeleteFolder(folder);
#endif
    QCOMPARE(ReadRaw(locked + "/held.txt"), QByteArray("held"));
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // One item that cannot be deleted does not stop the rest: all the other files and subfolders
    // are gone and only the path to held.txt remains.
    QCOMPARE(left, QStringList{"locked"});
}

// A folder the trash refuses (a file held open on Windows, a drive without a trash) stays where it
// is with every file, and the refusal names it.
void TestFolderUtils::trashRefusalKeepsTheFolderWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + "/ID_3";
    makeSourceTree(folder);
    WriteRaw(folder + "/InfoBigRus.txt", "описание");
    QStringList asked;
    SetTrashCallForTesting([&](const QString &path, QString *, QString *reason) {
        asked << path;
        *reason = QStringLiteral("файл занят другой программой");
        return false;
    });
    // An empty function takes the replacement out again. It must not outlive this test, since it
    // refers to the local list asked, and later tests would otherwise use it.
    const auto restore = qScopeGuard([] { SetTrashCallForTesting({}); });
    try {
        MoveFolderToTrash(folder + "/");
        // This line is reached only if no exception was thrown.
        QFAIL("the refused folder was reported as gone");
    } catch (const StoreError &error) {
        // The message shows the path with the separators of the platform, so the expected path is
        // converted in the same way before the search.
        QVERIFY2(error.text().contains(QDir::toNativeSeparators(folder)), qPrintable(error.text()));
        QVERIFY2(error.text().contains(QStringLiteral("файл занят другой программой")), qPrintable(error.text()));
    }
    // The trash is asked exactly once, for the folder as a whole, and the slash at the end of the
    // path is gone by then.
    QCOMPARE(asked, QStringList{folder});
    QCOMPARE(ReadRaw(folder + "/plain.txt"), QByteArray("plain"));
    QCOMPARE(ReadRaw(folder + "/readonly.txt"), QByteArray("readonly"));
    // The permission must be unchanged as well: preparing the folder for deletion by clearing
    // read-only flags would show here.
    QVERIFY(!isWritable(folder + "/readonly.txt"));
    QCOMPARE(ReadRaw(folder + "/.hidden/inner.txt"), QByteArray("inner"));
    QCOMPARE(ReadRaw(folder + "/sub/deep/x.txt"), QByteArray("deep"));
    QCOMPARE(ReadRaw(folder + "/InfoBigRus.txt"), QByteArray("описание"));
}

// A user whose trash folder cannot be made (a file stands in its place): the system's trash call
// must not put the folder anywhere else; it stays whole where it is and the refusal is said.
void TestFolderUtils::noTrashFolderIsARefusal()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    QSKIP("the freedesktop trash only");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // The environment holds bytes, so the path is converted with the encoding used for file names.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + "/data"));
    const auto restoreHome = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
    // The freedesktop trash lies in the folder Trash under XDG_DATA_HOME. A plain file of that
    // name keeps it from being created.
    WriteRaw(dir.path() + "/data/Trash", "not a folder");
    const QString folder = dir.path() + "/store/ID_2";
    makeSourceTree(folder);
    const QString workingFolder = QDir::currentPath();
    // With the store as current folder, a trash path that came out empty or relative would put
    // files here, where the listing at the end of the test would reveal them.
    QDir::setCurrent(dir.path() + "/store");
    const auto restoreCurrent = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
    try {
        MoveFolderToTrash(folder);
        QFAIL("a folder with no trash to go to was reported as gone");
    } catch (const StoreError &error) {
        QVERIFY2(error.text().contains(QDir::toNativeSeparators(folder)), qPrintable(error.text()));
    }
    QCOMPARE(ReadRaw(folder + "/plain.txt"), QByteArray("plain"));
    QCOMPARE(ReadRaw(folder + "/sub/deep/x.txt"), QByteArray("deep"));
    // ID_2 must be the only entry: nothing was moved or created beside it.
    QCOMPARE(QDir(dir.path() + "/store").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ID_2"});
}

// A link in a folder's place goes itself, without the trash; what it points to stays.
void TestFolderUtils::trashTakesALinkAlone()
{
#ifdef Q_OS_WIN
    QSKIP("creating symbolic links needs extra rights on Windows");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteRaw(dir.path() + "/outside/keep.txt", "outside");
    QVERIFY(QFile::link(dir.path() + "/outside", dir.path() + "/ID_4"));
    // This trash call refuses everything, so the link can only disappear if MoveFolderToTrash
    // removes it without asking the trash.
    SetTrashCallForTesting([](const QString &, QString *, QString *) { return false; });
    const auto restore = qScopeGuard([] { SetTrashCallForTesting({}); });
    // For a link the result is an empty text, and no exception is thrown.
    QCOMPARE(MoveFolderToTrash(dir.path() + "/ID_4"), QString());
    // isSymLink looks at the link itself and not at the folder it points to.
    QVERIFY(!QFileInfo(dir.path() + "/ID_4").isSymLink());
    QCOMPARE(ReadRaw(dir.path() + "/outside/keep.txt"), QByteArray("outside"));
}

void TestFolderUtils::symlinksAreNotFollowed()
{
#ifdef Q_OS_WIN
    QSKIP("creating symbolic links needs extra rights on Windows");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString outside = dir.path() + "/outside";
    WriteRaw(outside + "/keep.txt", "outside");
    // The write bit is seen to be set before it is taken away, so the same check at the end of the
    // deletion does tell the two states apart.
    QVERIFY(isWritable(outside + "/keep.txt"));
    makeReadOnly(outside + "/keep.txt");
    const QString tree = dir.path() + "/tree";
    WriteRaw(tree + "/own.txt", "own");
    QVERIFY(QFile::link(outside, tree + "/folderlink"));
    QVERIFY(QFile::link(outside + "/keep.txt", tree + "/filelink"));
    // This link points to nothing, so QFileInfo::exists() is false for it although the entry is
    // there. Deletion has to find it by other means, or the tree would not be empty.
    QVERIFY(QFile::link(dir.path() + "/nowhere", tree + "/broken"));

    // Copying takes the tree's own files and leaves every link out.
    const QString target = dir.path() + "/copy";
    QVERIFY(CopyFolderContents(tree, target, false));
    // QDir::System is needed for the listing to include broken links.
    QStringList copied = QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                | QDir::NoDotAndDotDot);
    QCOMPARE(copied, QStringList{"own.txt"});

    // Deleting removes the links themselves; what they point to stays untouched.
    DeleteFolder(tree);
    // The tree can only be gone if all three links were removed, the broken one included.
    QVERIFY(!QFileInfo::exists(tree));
    QCOMPARE(ReadRaw(outside + "/keep.txt"), QByteArray("outside"));
    // Clearing the read-only flag through filelink would have made the outside file writable.
    QVERIFY(!isWritable(outside + "/keep.txt"));

    // A folder that is itself a link loses only the link.
    QVERIFY(QFile::link(outside, dir.path() + "/ID_9"));
    // With a slash at the end the system resolves the link and means the folder behind it, so the
    // slash has to go before the path is examined.
    DeleteFolder(dir.path() + "/ID_9/");
    QVERIFY(!QFileInfo(dir.path() + "/ID_9").isSymLink());
    QCOMPARE(ReadRaw(outside + "/keep.txt"), QByteArray("outside"));
}

void TestFolderUtils::copyDoesNotWriteThroughTargetLink()
{
#ifdef Q_OS_WIN
    QSKIP("creating symbolic links needs extra rights on Windows");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString outside = dir.path() + "/outside";
    WriteRaw(outside + "/keep.txt", "outside");
    const QString source = dir.path() + "/source";
    WriteRaw(source + "/sub/x.txt", "x");
    WriteRaw(source + "/keep.txt", "from source");
    const QString target = dir.path() + "/target";
    QVERIFY(QDir().mkpath(target));
    // In the target sub is a link to outside, while in the source it is a real folder. Following
    // the link would write x.txt into outside.
    QVERIFY(QFile::link(outside, target + "/sub"));
    QVERIFY(QFile::link(outside + "/keep.txt", target + "/keep.txt"));

    // The result is false, yet the rest is still copied: keep.txt arrives, as the last check
    // shows.
    QVERIFY(!CopyFolderContents(source, target, false)); // "sub" could not be copied
    QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList{"keep.txt"});
    // Opening the target link for writing would have changed this file, so the link must be
    // replaced and not written through.
    QCOMPARE(ReadRaw(outside + "/keep.txt"), QByteArray("outside"));
    // The file link was replaced by the copied file.
    QVERIFY(!QFileInfo(target + "/keep.txt").isSymLink());
    QCOMPARE(ReadRaw(target + "/keep.txt"), QByteArray("from source"));
}

QTEST_GUILESS_MAIN(TestFolderUtils)
#include "tst_folderutils.moc"
