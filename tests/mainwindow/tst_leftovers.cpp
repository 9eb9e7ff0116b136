// Folders left in a component by earlier work (a trash that refused a folder, a hand copy, an older
// version) and scripts cut short by another program: a new element never takes over a leftover
// folder's files, a folder the trash refuses stays whole and named, and a cut script is said so.
#include "EditingFixture.h"

#include "ComponentCheck.h"

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QLineEdit>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");
const QString kResources = QStringLiteral("4_1_Demo_Author_New_Resources"); // elements 1, 2 and 4

// Every file and folder below a folder, by its relative path, with the bytes of the files.
QMap<QString, QByteArray> entriesOf(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(folder).relativeFilePath(path), QFileInfo(path).isDir() ? QByteArray("<dir>") : ReadRaw(path));
    }
    return entries;
}

// A trash that refuses everything, as one does for a file another program holds open.
struct RefusingTrash
{
    QStringList asked;
    RefusingTrash()
    {
        SetTrashCallForTesting([this](const QString &path, QString *, QString *reason) {
            asked << path;
            *reason = QStringLiteral("файл открыт в другой программе");
            return false;
        });
    }
    ~RefusingTrash() { UseTestTrash(); }
};

} // namespace

class LeftoversTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    // A component with elements 1, 2 and 4 and a folder ID_3 left from earlier work: the new
    // element of an add, a duplicate or a paste skips ID 3, and the commit leaves ID_3 as it was.
    void newElementSkipsALeftoverFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("add") << "add";
        QTest::newRow("duplicate") << "duplicate";
        QTest::newRow("paste from another component") << "paste";
    }

    void newElementSkipsALeftoverFolder()
    {
        QFETCH(QString, command);
        EditingFixture f(kResources);
        TFormKVMain &w = f.w();
        const QString leftover = f.componentPath() + "/id_3";  // the store ignores letter case
        WriteRaw(leftover + "/InfoBigRus.txt", "leftover's own description");
        const QMap<QString, QByteArray> leftoverBefore = entriesOf(leftover);
        const QString source = f.store() + kTanks + "/ID_2";

        TFormKVMain other;
        if (command == "add") {
            w.elementPage()->Button15->click();
            w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Новая метка"));
            w.addElementPage()->LabeledEdit20->setText(QStringLiteral("New label"));
            w.addElementPage()->Button21->click();
        } else if (command == "duplicate") {
            f.select("2");
            w.elementPage()->Clipboard->DuplicateButton->click();
        } else {
            openElementPage(other, f.answers, kTanks);
            other.elementPage()->SelectElement("2");
            other.elementPage()->Clipboard->CopyButton->click();
            f.select("");
            w.elementPage()->Clipboard->PasteButton->click();
        }
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QVERIFY2(!f.scriptIds().contains("3"), qPrintable(f.scriptIds().join(' ')));
        QVERIFY2(f.scriptIds().contains("5"), qPrintable(f.scriptIds().join(' ')));

        w.elementPage()->Button8->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
        QCOMPARE(entriesOf(leftover), leftoverBefore);
        if (command == "paste")
            QCOMPARE(ReadRaw(f.componentPath() + "/ID_5/InfoBigRus.txt"), ReadRaw(source + "/InfoBigRus.txt"));
    }

    // A folder at a new element's ID made after the element got it (by hand, say, in a file
    // manager): the commit sends it to the trash first and says so, and the element's folder holds
    // only what the element brought; a trash that refuses it refuses the commit, nothing written. A
    // folder the editor made for the new element (its screenshot) is the element's own and stays.
    void folderMadeAfterTheIdWasGiven_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::newRow("by hand") << "hand";
        QTest::newRow("by hand, the trash refuses") << "hand, refused";
        QTest::newRow("the editor, for a screenshot") << "editor";
    }

    void folderMadeAfterTheIdWasGiven()
    {
        QFETCH(QString, maker);
        EditingFixture f(kResources);
        TFormKVMain &w = f.w();
        const QString component = f.componentPath();
        f.select("2");
        w.elementPage()->Clipboard->DuplicateButton->click();
        QCOMPARE(w.session().SelectedElementId, QStringLiteral("3"));
        QTemporaryDir pictures;
        const QString shot = pictures.filePath(QStringLiteral("shot.jpg"));
        if (maker == "editor") {
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QVERIFY(image.save(shot, "JPG"));
            SetOpenFileDialogHandler([&](const QString &, const QString &) { return shot; });
            w.elementPage()->Button13->click();
            SetOpenFileDialogHandler({});
        } else {
            WriteRaw(component + "/ID_3/Files for copy/hand.txt", "made by hand");
        }
        const QByteArray scriptBefore = ReadRaw(component + "/Tirno.ini");
        const QMap<QString, QByteArray> folderBefore = entriesOf(component + "/ID_3");

        QTemporaryDir trash;
        QStringList asked;
        SetTrashCallForTesting([&](const QString &path, QString *inTrash, QString *reason) {
            asked << path;
            if (maker == "hand, refused") {
                *reason = QStringLiteral("файл открыт в другой программе");
                return false;
            }
            *inTrash = trash.filePath(QString::number(asked.size()));
            return QDir().rename(path, *inTrash);
        });
        w.elementPage()->Button8->click();
        UseTestTrash();

        if (maker == "editor") {
            QCOMPARE(asked, QStringList());
            QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
            QCOMPARE(ReadRaw(component + "/ID_3/screenshot.jpg"), ReadRaw(shot));
            return;
        }
        QCOMPARE(asked, QStringList{component + "/ID_3"});
        QVERIFY2(f.lastMessage().contains(QDir::toNativeSeparators(component + "/ID_3")), qPrintable(f.lastMessage()));
        if (maker == "hand, refused") {
            QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
            QVERIFY2(f.lastMessage().contains(QStringLiteral("не сохранён")), qPrintable(f.lastMessage()));
            QCOMPARE(ReadRaw(component + "/Tirno.ini"), scriptBefore);
            QCOMPARE(entriesOf(component + "/ID_3"), folderBefore);
            return;
        }
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
        QVERIFY2(f.lastMessage().contains(QStringLiteral("корзину")), qPrintable(f.lastMessage()));
        QCOMPARE(ReadRaw(trash.filePath("1/Files for copy/hand.txt")), QByteArray("made by hand"));
        QVERIFY(!QFileInfo::exists(component + "/ID_3/Files for copy/hand.txt"));
        QCOMPARE(entriesOf(component + "/ID_3").keys(), entriesOf(component + "/ID_2").keys());
    }

    // A commit whose trash refuses the deleted elements' folders: the component is saved, every
    // file of those folders stays where it was, the message names each folder, the check lists
    // them as leftovers, and the next new element takes none of their IDs.
    void refusedTrashLeavesTheFoldersWhole()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        const QString component = f.componentPath();
        WriteRaw(component + "/ID_4/Files for copy/Rus/Assets/Art/tank.dds", "DDS author's texture");
        const QMap<QString, QByteArray> before4 = entriesOf(component + "/ID_4");
        const QMap<QString, QByteArray> before5 = entriesOf(component + "/ID_5");
        f.select("4");
        w.elementPage()->Button19->click();  // 4 goes with its value editor 5
        QVERIFY(!f.scriptIds().contains("4") && !f.scriptIds().contains("5"));
        {
            RefusingTrash trash;
            w.elementPage()->Button8->click();
            QCOMPARE(trash.asked.size(), 2);
        }
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
        QCOMPARE(entriesOf(component + "/ID_4"), before4);
        QCOMPARE(entriesOf(component + "/ID_5"), before5);
        QCOMPARE(f.messages.last().kind, QStringLiteral("error"));
        for (const char *id : {"ID_4", "ID_5"})
            QVERIFY2(f.lastMessage().contains(QDir::toNativeSeparators(component + "/" + id)), qPrintable(f.lastMessage()));

        QStringList leftovers;
        for (const CheckFinding &finding : CheckComponent(component))
            if (finding.message.contains(QStringLiteral("не принадлежит ни одному элементу")))
                leftovers << QFileInfo(finding.file).fileName();
        leftovers.sort();
        QCOMPARE(leftovers, (QStringList{"ID_4", "ID_5"}));

        f.answers = {AnswerNo};
        w.foldersPage()->Button32->click();  // back to the element page
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        w.elementPage()->Button15->click();
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Новая метка"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("New label"));
        w.addElementPage()->Button21->click();
        QCOMPARE(f.scriptIds(), (QStringList{"1", "2", "3", "6", "7"}));
        QCOMPARE(entriesOf(component + "/ID_4"), before4);
    }

    // A script cut off inside a block (another program died while writing it): opening the
    // component says which element from which line cannot be read, and the element page does not
    // open on what is left, so no commit can write the fragment back.
    void scriptCutShortIsSaidOnOpening()
    {
        EditingFixture f;
        const QString script = f.store() + kResources + "/Tirno.ini";
        QByteArray bytes = ReadRaw(script);
        bytes.truncate(bytes.indexOf("Tea\r\n"));  // element 4 keeps its marker, comment and ID
        WriteRaw(script, bytes);
        f.open(kResources);
        f.answers = {AnswerNo};
        f.window->settingsPage()->Button7->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageSettings));
        QCOMPARE(f.messages.last().kind, QStringLiteral("warning"));
        QVERIFY2(f.lastMessage().contains(QStringLiteral("обрывается посреди элемента")), qPrintable(f.lastMessage()));
        QVERIFY2(f.lastMessage().contains(QStringLiteral("элемент в строке 17 (ID = 4)")), qPrintable(f.lastMessage()));
        QCOMPARE(ReadRaw(script), bytes);
        QVERIFY(!QFileInfo::exists(f.store() + kResources + "/Hints.temp"));
    }
};

QTEST_MAIN(LeftoversTest)
#include "tst_leftovers.moc"
