// A store deep in a user's folders: the component's own files lie past 260 characters and the
// files of its element folder trees past 300. The commit's writes and copies, the full check and
// the trash work there as anywhere else (on Windows: the program's manifest declares long paths,
// and Qt's file classes give the system the "\\?\" form of every path).
#include "ComponentCheck.h"
#include "FolderUtils.h"
#include "Naming.h"
#include "PendingFileCopies.h"
#include "StoreError.h"
#include "TestSupport.h"
#include "TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kComponent = QStringLiteral("7_4_Demo_Author_Game_Options");
// Below an element folder: a file the generator copies into the mod for every setting.
const QString kUnitFile = QStringLiteral("Files for copy/Beyond the Sword/Assets/Art/Units/Heavy Cavalry of the North/"
                                         "Heavy Cavalry of the North, winter armour variant.dds");

// A folder this long below the temporary folder, in folder names a user might give.
QString deepFolder(const QString &base, int length)
{
    QString path = base;
    for (int n = 1; path.size() < length; ++n)
        path += QStringLiteral("/Моды для Kelvorn, папка номер %1 с длинным именем").arg(n);
    return path;
}

} // namespace

class TestLongPaths : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commitWritesAndCopiesBelowALongPath();
    void checkReadsTheFilesBelowALongPath();
    void folderBelowALongPathGoesToTheTrash();
    void refusedTrashNamesTheLongPath();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_component; // the demo component copied into the deep store
};

void TestLongPaths::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    const QString store = deepFolder(m_dir->path(), 200) + QStringLiteral("/Kelvorn/DATA/TIRNO");
    QVERIFY(QDir().mkpath(store));
    QString failure;
    QVERIFY2(CopyFolder(QStringLiteral(TIRNO_DEMO_FOLDER "/DATA/TIRNO/") + kComponent, store, &failure),
             qPrintable(failure));
    m_component = store + QLatin1Char('/') + kComponent;
    WriteRaw(m_component + QStringLiteral("/ID_3/") + kUnitFile, "DDS ancient");
    QVERIFY2((m_component + QStringLiteral("/Version_requires.ini")).size() > 260, qPrintable(m_component));
    QVERIFY((m_component + QStringLiteral("/ID_3/") + kUnitFile).size() > 300);
}

void TestLongPaths::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

// What the commit does to the store: the script saved in place, a new element's folder tree made,
// the files waiting for a pasted element copied into it, a screenshot copied in, a whole element
// folder copied.
void TestLongPaths::commitWritesAndCopiesBelowALongPath()
{
    const QString script = m_component + QStringLiteral("/Tirno.ini");
    LineList lines = LoadLines(script);
    QVERIFY(!lines.lines.isEmpty());
    lines.lines.prepend(QStringLiteral("// сохранено в глубокой папке"));
    SaveLines(script, lines);
    QCOMPARE(LoadLines(script).lines, lines.lines);

    const QString newFolder = m_component + QStringLiteral("/ID_11");
    CreateElementFolderTree(newFolder);
    QVERIFY(QFileInfo(newFolder + QStringLiteral("/Files for copy/Beyond the Sword")).isDir());
    const QList<PendingFileCopy> copies = {{QStringLiteral("11"), kUnitFile, m_component + QStringLiteral("/ID_3/") + kUnitFile}};
    QCOMPARE(CopyPendingFiles(m_component, copies, {QStringLiteral("11")}), QStringList());
    QCOMPARE(ReadRaw(newFolder + QLatin1Char('/') + kUnitFile), QByteArray("DDS ancient"));

    const QString screenshot = m_dir->path() + QStringLiteral("/screenshot.jpg");
    WriteRaw(screenshot, "JPEG");
    const QString unitFolder = QFileInfo(newFolder + QLatin1Char('/') + kUnitFile).absolutePath();
    QString failure;
    QVERIFY2(CopyFileToFolder(screenshot, unitFolder, QStringLiteral("Heavy Cavalry of the North, screenshot for the "
                                                                      "description page.jpg"),
                              false, &failure),
             qPrintable(failure));
    QCOMPARE(ReadRaw(unitFolder + QStringLiteral("/Heavy Cavalry of the North, screenshot for the description page.jpg")),
             QByteArray("JPEG"));

    // A copy over an older one replaces it.
    WriteRaw(newFolder + QLatin1Char('/') + kUnitFile, "DDS old");
    QVERIFY2(CopyFolderContents(m_component + QStringLiteral("/ID_3"), newFolder, false, &failure), qPrintable(failure));
    QCOMPARE(ReadRaw(newFolder + QLatin1Char('/') + kUnitFile), QByteArray("DDS ancient"));
    QVERIFY2(CopyFolder(newFolder, m_component + QStringLiteral("/ID_12"), &failure), qPrintable(failure));
    QCOMPARE(ReadRaw(m_component + QStringLiteral("/ID_12/") + kUnitFile), QByteArray("DDS ancient"));
}

// The check lists the deep files and sees what they bring: the same unit file in an era and in
// the check box above it clashes, and the finding names the deep file.
void TestLongPaths::checkReadsTheFilesBelowALongPath()
{
    QCOMPARE(CheckComponent(m_component).size(), 0);
    WriteRaw(m_component + QStringLiteral("/ID_2/") + kUnitFile, "DDS any era");
    const QList<CheckFinding> findings = CheckComponent(m_component);
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings.first().severity, FindingSeverity::Warning);
    QVERIFY2(findings.first().message.contains(QStringLiteral("Heavy Cavalry of the North, winter armour variant.dds")),
             qPrintable(findings.first().message));
    QVERIFY2(findings.first().file.endsWith(kUnitFile), qPrintable(findings.first().file));
}

// A deleted element's folder goes to the trash with its deep files, and can be taken back from there.
// On Linux that is the freedesktop trash of the tests' own data folder. On Windows a folder of the
// test's own plays the Recycle Bin: the real one is the user's, and Wine's shell cannot recycle
// (its IFileOperation::DeleteItem answers E_NOTIMPL).
void TestLongPaths::folderBelowALongPathGoesToTheTrash()
{
    const QString folder = m_component + QStringLiteral("/ID_3");
#ifdef Q_OS_WIN
    const QString recycleBin = m_dir->path() + QStringLiteral("/$Recycle.Bin");
    QVERIFY(QDir().mkpath(recycleBin));
    SetTrashCallForTesting([&](const QString &path, QString *inTrash, QString *reason) {
        *inTrash = recycleBin + QStringLiteral("/$R") + QFileInfo(path).fileName();
        *reason = QStringLiteral("не перенесено");
        return QDir().rename(path, *inTrash);
    });
    const auto restore = qScopeGuard([] { SetTrashCallForTesting({}); });
#endif
    const QString inTrash = MoveFolderToTrash(folder);
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY2(!inTrash.isEmpty(), "the trash gave no place");
    QCOMPARE(ReadRaw(inTrash + QLatin1Char('/') + kUnitFile), QByteArray("DDS ancient"));
    DeleteFolder(inTrash);
}

// Where the system refuses to trash a long path, the folder stays whole and the message names
// it in full, with the reason.
void TestLongPaths::refusedTrashNamesTheLongPath()
{
    const QString folder = m_component + QStringLiteral("/ID_3");
    SetTrashCallForTesting([](const QString &, QString *, QString *reason) {
        *reason = QStringLiteral("The filename or extension is too long.");
        return false;
    });
    const auto restore = qScopeGuard([] { SetTrashCallForTesting({}); });
    try {
        MoveFolderToTrash(folder);
        QFAIL("the refused folder was reported as gone");
    } catch (const StoreError &error) {
        QVERIFY2(error.text().contains(QStringLiteral("\"") + QDir::toNativeSeparators(folder) + QStringLiteral("\"")),
                 qPrintable(error.text()));
        QVERIFY2(error.text().contains(QStringLiteral("The filename or extension is too long.")), qPrintable(error.text()));
#ifdef Q_OS_WIN
        QVERIFY2(error.text().contains(QStringLiteral("путь длиннее 259 знаков")), qPrintable(error.text()));
#endif
    }
    QCOMPARE(ReadRaw(folder + QLatin1Char('/') + kUnitFile), QByteArray("DDS ancient"));
}

QTEST_GUILESS_MAIN(TestLongPaths)
#include "tst_longpaths.moc"
