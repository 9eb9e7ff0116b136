// The element page's Next: what the commit leaves on disk, its refusals, and the folders page it opens.
#include "WorkflowFixture.h"

#include "FileIo.h"
#include "FrameTIRNOPanel.h"
#include "Naming.h"

#include <QDirIterator>
#include <QProgressBar>
#include <QTreeWidget>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

bool isDir(const QString &path) { return QFileInfo(path).isDir(); }

// Every file and folder below a folder with the bytes of its files.
QMap<QString, QByteArray> entriesOf(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(path.mid(folder.size()), QFileInfo(path).isDir() ? QByteArray("<dir>") : ReadRaw(path));
    }
    return entries;
}

// Opens the demo component's element page.
void openElementPage(WorkflowFixture &f, const QString &component)
{
    f.open(component);
    f.answers = {AnswerNo};
    f.window->settingsPage()->Button7->click();
    QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
}

// True when all sixteen folders of an element's tree exist.
bool hasFolderTree(const QString &elementFolder)
{
    for (const QString &sub : ElementFolderSubpaths())
        if (!isDir(elementFolder + QLatin1Char('/') + sub))
            return false;
    return true;
}

// The index of an element's ID line in the demo script (marker, comment, ID).
qsizetype idLine(const QStringList &script, const QString &id)
{
    for (qsizetype i = 2; i < script.size(); ++i)
        if (script.at(i) == id && script.at(i - 2).startsWith(QLatin1Char('{')))
            return i;
    return -1;
}

} // namespace

class CommitTest : public QObject
{
    Q_OBJECT

private slots:
    // Every element but the label gets its folder tree, the script and the attribute files are
    // written as they were held, the steps go to their folders, and the folders page opens.
    void commitWritesTheComponent()
    {
        WorkflowFixture f;
        openElementPage(f, kTanks);
        TFormKVMain &w = *f.window;
        const QString component = f.store() + kTanks;
        DeleteFolder(component + "/ID_4");          // recreated whole
        DeleteFolder(component + "/ID_6/XML");      // completed
        CreateFolderPath(component + "/ID_50/XML"); // left over from a hand edit: stays
        WriteRaw(component + "/ID_50/note.txt", "x");

        w.session().WorkingScript[idLine(w.session().WorkingScript, "6") + 2] = QStringLiteral("Длинноствольное орудие");
        WriteRaw(component + "/Hints.temp", AnsiFile({"ID=2", "Подсказка", "Hint"}));
        QFile::remove(component + "/Alignment.temp");  // gone meanwhile: the committed file stays
        const QByteArray alignment = ReadRaw(component + "/Alignment.ini");
        w.session().PendingSteps.append("3", "5");
        w.session().PendingSteps.append("5", "20");
        w.session().PendingSteps.append("99", "7");              // no such folder: skipped
        const QStringList script = w.session().WorkingScript;

        w.elementPage()->Button8->click();

        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
        QCOMPARE(ReadRaw(component + "/Tirno.ini"), AnsiFile(script));
        for (const char *id : {"2", "3", "4", "5", "6"})
            QVERIFY2(hasFolderTree(component + "/ID_" + id), id);
        QVERIFY(!isDir(component + "/ID_1"));  // the label
        QVERIFY(!isDir(component + "/ID_99"));
        QCOMPARE(ReadRaw(component + "/ID_50/note.txt"), QByteArray("x"));
        QVERIFY(!isDir(component + "/ID_50/Files for copy"));

        QCOMPARE(ReadRaw(component + "/Hints.ini"), AnsiFile({"ID=2", "Подсказка", "Hint"}));
        QCOMPARE(ReadRaw(component + "/Alignment.ini"), alignment);
        for (const char *name : {"Hints", "Alignment", "Requires_dll", "Depend_groups", "Combobox_list"})
            QVERIFY2(!QFileInfo::exists(component + "/" + name + ".temp"), name);
        QCOMPARE(ReadRaw(component + "/ID_3/Increment.ini"), QByteArray("5\r\n"));
        QCOMPARE(ReadRaw(component + "/ID_5/Increment.ini"), QByteArray("20\r\n"));

        QCOMPARE(w.progressPage()->ProgressBar1->maximum(), 4);
        QCOMPARE(w.progressPage()->ProgressBar1->value(), 4);
        QCOMPARE(w.session().ComponentPath, component);
        // The folders page is built from the committed files; the element page is released.
        QVERIFY(w.foldersPage()->FoldersPreview());
        QCOMPARE(w.foldersPage()->FoldersPreview()->ElementFrames().size(), 6);
        QCOMPARE(w.foldersPage()->FoldersPreview()->objectName(), ComponentIdentifier(kTanks));
        QVERIFY(!w.elementPage()->ElementPreview());
        QCOMPARE(w.elementPage()->TreeView1->topLevelItemCount(), 0);
        QCOMPARE(w.foldersPage()->TreeView2->topLevelItem(0)->text(0), kTanks);
        QCOMPARE(w.session().NodeIds, QStringList({"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(w.session().LastSelectedNodeText, kTanks);
        QVERIFY(w.session().SelectedElementId.isEmpty());
        QCOMPARE(w.foldersPage()->PageControl2->currentIndex(), 0);
        QVERIFY(f.messages.size() == 1);  // only the question of the settings page's Next
    }

    // A script read with a byte-order mark is written back with it.
    void scriptKeepsItsEncoding()
    {
        WorkflowFixture f;
        openElementPage(f, kTanks);
        TFormKVMain &w = *f.window;
        w.session().WorkingScriptEncoding = TextEncoding::Utf8;
        const QStringList script = w.session().WorkingScript;
        w.elementPage()->Button8->click();
        QCOMPARE(ReadRaw(f.store() + kTanks + "/Tirno.ini"), "\xEF\xBB\xBF" + script.join("\r\n").toUtf8() + "\r\n");
    }

    // Deleted elements lose their folders with everything in them; a deletion without a folder
    // still moves the progress on.
    void pendingDeletions()
    {
        WorkflowFixture f;
        openElementPage(f, kTanks);
        TFormKVMain &w = *f.window;
        const QString component = f.store() + kTanks;
        CreateFolderPath(component + "/ID_77/Files for copy/Rus/Assets");
        WriteRaw(component + "/ID_77/Files for copy/Rus/Assets/model.nif", "model");
        WriteRaw(component + "/ID_77/screenshot.jpg", "jpg");
        w.session().PendingFolderDeletions = {"77", "78"};
        w.elementPage()->Button8->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
        QVERIFY(!QFileInfo::exists(component + "/ID_77"));
        QVERIFY(!QFileInfo::exists(component + "/ID_78"));
        QCOMPARE(w.progressPage()->ProgressBar1->maximum(), 6);
        QCOMPARE(w.progressPage()->ProgressBar1->value(), 6);
    }

    // A blank line after a marker is skipped, as the check and the scan skip it: the ID after it
    // names the folder, and no folder "ID_" is made.
    void blankIdLine()
    {
        WorkflowFixture f;
        openElementPage(f, kTanks);
        TFormKVMain &w = *f.window;
        const QString component = f.store() + kTanks;
        DeleteFolder(component + "/ID_4");
        w.session().WorkingScript.insert(idLine(w.session().WorkingScript, "4") - 1, QString());  // right after the marker
        w.elementPage()->Button8->click();
        QVERIFY(!isDir(component + "/ID_"));
        QVERIFY(hasFolderTree(component + "/ID_4"));
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
    }

    // A script the check refuses stops the commit before anything on disk changes: no file is
    // written, no folder made (not even one named after the offending line), none sent to the
    // trash, and the element page comes back with its work.
    void refusedScriptChangesNothing_data()
    {
        QTest::addColumn<QString>("from");  // the line replaced, by the ID it held
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("offending");
        QTest::newRow("an ID that cannot name a folder") << "4" << ".." << "..";
        QTest::newRow("a repeated ID") << "6" << "4" << "4";
        // A block cut short to its marker, closed by the next element's marker, which would
        // otherwise be taken for its ID and name a folder.
        QTest::newRow("a marker alone before an element") << "4" << "" << "{VALUE_EDITOR_2}";
    }

    void refusedScriptChangesNothing()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, offending);
        WorkflowFixture f;
        openElementPage(f, kTanks);
        TFormKVMain &w = *f.window;
        const QString component = f.store() + kTanks;
        CreateFolderPath(component + "/ID_77");
        w.session().PendingFolderDeletions = {"77"};
        const qsizetype line = idLine(w.session().WorkingScript, from);
        if (to.isEmpty())  // the block keeps its marker only
            w.session().WorkingScript.erase(w.session().WorkingScript.begin() + line - 1, w.session().WorkingScript.begin() + line + 5);
        else
            w.session().WorkingScript[line] = to;
        const QStringList script = w.session().WorkingScript;
        const QMap<QString, QByteArray> before = entriesOf(component);

        w.elementPage()->Button8->click();

        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(f.messages.last().kind, QStringLiteral("warning"));
        QVERIFY2(f.lastMessage().startsWith(QStringLiteral("Ошибка в файле TIRNO.ini!\r\n\r\nВ элементе с ID = ") + offending
                                            + QStringLiteral("\r\n")),
                 qPrintable(f.lastMessage()));
        QCOMPARE(entriesOf(component), before);
        QCOMPARE(w.session().WorkingScript, script);
        QVERIFY(w.elementPage()->ElementPreview());
    }

    // A failed write of the script is reported, and the element page comes back with its work.
    void failedSaveKeepsTheElementPage()
    {
        WorkflowFixture f;
        openElementPage(f, kTanks);
        TFormKVMain &w = *f.window;
        const QString component = f.store() + kTanks;
        const QByteArray before = ReadRaw(component + "/Tirno.ini");
        SetWriteFailureHook([](const QString &path) { return path.endsWith("Tirno.ini"); });
        w.elementPage()->Button8->click();
        SetWriteFailureHook({});
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(f.messages.last().kind, QStringLiteral("error"));
        QVERIFY(f.lastMessage().contains(QStringLiteral("Tirno.ini")));
        QCOMPARE(ReadRaw(component + "/Tirno.ini"), before);
        QVERIFY(QFileInfo::exists(component + "/Hints.temp"));
        QVERIFY(!w.session().WorkingScript.isEmpty());
    }

    // The saved script is checked again: a value editor whose folder went while the commit ran
    // (another program removed it) is a warning, the settings page opens, and what was committed
    // stays committed.
    void refusalAfterSaving()
    {
        WorkflowFixture f;
        openElementPage(f, kTanks);
        TFormKVMain &w = *f.window;
        const QString component = f.store() + kTanks;
        const QStringList script = w.session().WorkingScript;
        // The script holds no ID "3"... until the commit has made its folders: then the value
        // editor 3's folder is taken away, as a file manager would.
        SetWriteFailureHook([&](const QString &path) {
            if (path.endsWith("Tirno.ini"))
                DeleteFolder(component + "/ID_3");
            return false;
        });
        w.elementPage()->Button8->click();
        SetWriteFailureHook({});
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageSettings));
        QCOMPARE(f.messages.last().kind, QStringLiteral("warning"));
        QCOMPARE(f.messages.last().caption, QStringLiteral("Предупреждение..."));
        QCOMPARE(f.lastMessage(), QStringLiteral("Ошибка в файле TIRNO.ini!\r\n\r\nВ элементе с ID = 3\r\n\r\n"
                                                 "Исправьте файл вручную или удалите его и попробуйте снова."));
        QCOMPARE(ReadRaw(component + "/Tirno.ini"), AnsiFile(script));
        QVERIFY(!QFileInfo::exists(component + "/Hints.temp"));
        QVERIFY(!w.foldersPage()->FoldersPreview());
        QCOMPARE(w.foldersPage()->TreeView2->topLevelItemCount(), 0);
    }
};

QTEST_MAIN(CommitTest)
#include "tst_commit.moc"
