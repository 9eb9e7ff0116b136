// Nothing the author made is lost: not by a second editor, a component folder copied by hand, a
// commit that fails part-way, a first build that stops early, read-only files, or an editor that
// dies with unsaved work (its journal offers the work back). Each case compares the store, byte for
// byte, with a run where nothing went wrong.
#include "EditingFixture.h"

#include "ComponentLock.h"
#include "CrashJournal.h"
#include "FileIo.h"

#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUndoStack>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");
const QString kRestoreQuestion = QStringLiteral("Редактор был закрыт, не сохранив изменения этого компонента");
const QString kCreateQuestion = QStringLiteral("Создать новый внешний компонент?");
const QString kConvertQuestion = QStringLiteral("Эти файлы компонента сохранены в UTF-8 без метки BOM");

// Every file below a folder, by its path relative to the folder, with its bytes.
using FileImage = QMap<QString, QByteArray>;
FileImage imageOf(const QString &folder)
{
    FileImage image;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        image.insert(QDir(folder).relativeFilePath(path), ReadRaw(path));
    }
    return image;
}

// The files of the two images that differ, for a failure message.
QString differences(const FileImage &a, const FileImage &b)
{
    QStringList names;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.value(it.key(), QByteArray("\x01missing")) != it.value())
            names << it.key();
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            names << it.key();
    return names.join(QStringLiteral(", "));
}

#define COMPARE_IMAGES(a, b) QVERIFY2((a) == (b), qPrintable(differences((a), (b))))

// The answers an author gives: Yes to every question but "create a new component?" (No, the
// changes go into the component opened) and whatever the test sets for "restore?".
struct Answers
{
    int restore = AnswerYes;
    int convert = AnswerYes;
    QList<MessageRequest> seen;

    int operator()(const MessageRequest &request)
    {
        seen << request;
        if (request.buttons != ButtonsYesNo)
            return AnswerOk;
        if (request.text.startsWith(kCreateQuestion))
            return AnswerNo;
        if (request.text.startsWith(kRestoreQuestion))
            return restore;
        if (request.text.startsWith(kConvertQuestion))
            return convert;
        return AnswerYes;
    }
};

// A window's element page, driven as the author would.
void openComponent(TFormKVMain &w, const QString &folder)
{
    w.welcomePage()->Button3->click();
    const QList<QListWidgetItem *> items = w.chooseComponentPage()->ListBox1->findItems(folder, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    w.chooseComponentPage()->ListBox1->setCurrentItem(items.first());
    w.chooseComponentPage()->Button6->click();
    w.settingsPage()->Button7->click();
}

void selectElement(TFormKVMain &w, const QString &id)
{
    for (QTreeWidgetItemIterator it(w.elementPage()->TreeView1); *it; ++it)
        if ((*it)->parent() && (*it)->text(0).section(QLatin1Char(' '), 0, 0) == id) {
            w.elementPage()->TreeView1->setCurrentItem(*it);
            return;
        }
    QFAIL(qPrintable("no element " + id));
}

void applyHint(TFormKVMain &w, const QString &id, const QString &hint)
{
    selectElement(w, id);
    w.elementPage()->Button12->click();
    w.editElementPage()->LabeledEdit27->setText(hint);
    w.editElementPage()->Button17->click();
}

// A working session of every command kind: add, apply, delete (4 with its value editor 5, whose
// folders go at the commit), a refused move, a move, undo; then a selection.
void editForAWhile(TFormKVMain &w)
{
    w.elementPage()->Button15->click();
    w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Новая метка"));
    w.addElementPage()->LabeledEdit20->setText(QStringLiteral("New label"));
    w.addElementPage()->Button21->click();
    selectElement(w, "3");
    w.elementPage()->Button12->click();
    w.editElementPage()->LabeledEdit11->setText(QStringLiteral("Цена"));
    w.editElementPage()->LabeledEdit26->setText(QStringLiteral("5"));
    w.editElementPage()->LabeledEdit27->setText(QStringLiteral("Новая подсказка"));
    w.editElementPage()->Button17->click();
    selectElement(w, "4");
    w.elementPage()->Button19->click();
    selectElement(w, "6");
    w.elementPage()->Button16->click();
    selectElement(w, "1");
    w.elementPage()->Button20->click();
    w.elementPage()->History->UndoButton->click();
    selectElement(w, "3");
    QCoreApplication::processEvents();  // the journal follows the selection
}

// Everything the element page holds that is not committed, as the journal must give it back.
struct WorkPicture
{
    QStringList script;
    QStringList pendingFolderDeletions;
    QList<QPair<QString, QString>> pendingSteps;
    QList<QByteArray> copies;
    QString selected;

    bool operator==(const WorkPicture &o) const
    {
        return script == o.script && pendingFolderDeletions == o.pendingFolderDeletions
            && pendingSteps == o.pendingSteps && copies == o.copies && selected == o.selected;
    }
};

WorkPicture pictureOf(const TFormKVMain &w)
{
    WorkPicture p{w.session().WorkingScript, w.session().PendingFolderDeletions, w.session().PendingSteps.pairs(), {},
                  w.session().SelectedFrameKind != 0 ? w.session().SelectedElementId : QString()};
    for (const AttributeFile file : AllAttributeFiles())
        p.copies << ReadRaw(AttributeFilePath(w.session().ComponentPath, file, AttributeForm::Working));
    return p;
}

// A copy of the demo generator folder with one window on it.
struct Store
{
    QTemporaryDir dir;
    Answers answers;
    std::unique_ptr<TFormKVMain> window;

    Store()
    {
        CopyFolderContents(QStringLiteral(TIRNO_DEMO_FOLDER), dir.path(), false);
        // A file of the author's own in an element folder that a session deletes.
        WriteRaw(path(kTanks + "/ID_4/Files for copy/Rus/Art/tank.dds"), "DDS author's texture");
        SetProgramFolderForTesting(dir.filePath(QStringLiteral("Editor")));
        SetMessageDialogHandler([this](const MessageRequest &r) { return answers(r); });
        window = std::make_unique<TFormKVMain>();
    }
    ~Store()
    {
        window.reset();
        SetMessageDialogHandler({});
        SetProgramFolderForTesting(QString());
        SetWriteFailureHook({});
    }
    QString path(const QString &relative) const { return dir.filePath(QStringLiteral("DATA/TIRNO/") + relative); }
    FileImage image() const { return imageOf(dir.filePath(QStringLiteral("DATA/TIRNO"))); }
    TFormKVMain &w() const { return *window; }
    QString lastText() const { return answers.seen.isEmpty() ? QString() : answers.seen.last().text; }
    // The editor dies: no question, no clean-up; its lock is left behind as a dead editor's.
    void crash() { window = std::make_unique<TFormKVMain>(); }
};

// The committed store after the session of editForAWhile, as a run without trouble leaves it.
FileImage committedSession()
{
    Store s;
    openComponent(s.w(), kTanks);
    editForAWhile(s.w());
    s.w().elementPage()->Button8->click();
    return s.image();
}

// Another editor process on the same generator folder, run by this program (see main).
struct OtherEditor
{
    QProcess process;

    OtherEditor(const QString &role, const QString &generatorFolder)
    {
        process.start(QCoreApplication::applicationFilePath(), {role, generatorFolder, kTanks});
        if (!process.waitForReadyRead(60000))
            qFatal("the other editor did not start");
    }
    QByteArray said() { return process.readLine().trimmed(); }
    ~OtherEditor()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace

class NothingLostTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef Q_OS_WIN
        // Journals and the trash in a home data folder of the test's own; the editors this program
        // starts inherit it.
        QVERIFY(dataHome.isValid());
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
#endif
        UseTestTrash();
    }

    // An editor that has left a component and exits later leaves the working copies of the
    // editor that opened it since alone: that one's commit keeps every element's hints.
    void exitingEditorLeavesAnotherEditorsWork()
    {
        Store reference;
        openComponent(reference.w(), kTanks);
        applyHint(reference.w(), "3", QStringLiteral("Новая подсказка"));
        reference.w().elementPage()->Button8->click();

        Store s;
        TFormKVMain other;
        openComponent(s.w(), kTanks);
        s.w().elementPage()->Button9->click();  // Back: the hold ends
        openComponent(other, kTanks);
        QCOMPARE(other.CurrentPage(), int(TFormKVMain::PageElements));
        applyHint(other, "3", QStringLiteral("Новая подсказка"));
        QVERIFY(s.w().close());
        QVERIFY(QFileInfo::exists(s.path(kTanks + "/Hints.temp")));
        other.elementPage()->Button8->click();
        QCOMPARE(other.CurrentPage(), int(TFormKVMain::PageFolders));
        COMPARE_IMAGES(s.image(), reference.image());
    }

    // The same with the first editor in a process of its own, which exits when told.
    void exitingEditorProcessLeavesAnotherEditorsWork()
    {
        Store reference;
        openComponent(reference.w(), kTanks);
        applyHint(reference.w(), "3", QStringLiteral("Новая подсказка"));
        reference.w().elementPage()->Button8->click();

        Store s;
        OtherEditor first(QStringLiteral("--open-leave-exit"), s.dir.path());
        QCOMPARE(first.said(), QByteArray("left"));
        openComponent(s.w(), kTanks);
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageElements));
        applyHint(s.w(), "3", QStringLiteral("Новая подсказка"));
        WriteRaw(s.dir.filePath("exit-now"), "");
        QVERIFY(first.process.waitForFinished(60000));
        QVERIFY(QFileInfo::exists(s.path(kTanks + "/Hints.temp")));
        s.w().elementPage()->Button8->click();
        QFile::remove(s.dir.filePath("exit-now"));
        COMPARE_IMAGES(s.image(), reference.image());
    }

    // A component folder copied by hand keeps its original's info.ini. Next works on the copy the
    // author selected: nothing of the original is written, and the copy is asked for a name of its own.
    void handCopiedComponentLeavesItsOriginalAlone()
    {
        Store s;
        const QString copy = kTanks + "2";
        QVERIFY(CopyFolderContents(s.path(kTanks), s.path(copy), false));
        const FileImage before = s.image();
        for (const bool asNew : {false, true}) {
            s.w().welcomePage()->Button3->click();
            s.w().chooseComponentPage()->ListBox1->setCurrentItem(s.w().chooseComponentPage()->ListBox1->findItems(copy, Qt::MatchExactly).first());
            s.w().chooseComponentPage()->Button6->click();
            s.w().settingsPage()->LabeledEdit2->setText(QStringLiteral("Танки-копия"));
            s.answers.seen.clear();
            // No: apply the changes to the selected component; Yes: save it as a new one.
            SetMessageDialogHandler([&](const MessageRequest &r) {
                s.answers.seen << r;
                return r.buttons == ButtonsYesNo ? int(asNew ? AnswerYes : AnswerNo) : int(AnswerOk);
            });
            s.w().settingsPage()->Button7->click();
            QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageSettings));
            QVERIFY2(s.lastText().startsWith(asNew ? QStringLiteral("Имя нового компонента не отличается от старого!")
                                                   : QStringLiteral("Компонент с таким именем уже существует!")),
                     qPrintable(s.lastText()));
            COMPARE_IMAGES(s.image(), before);
            QCOMPARE(s.w().chooseComponentPage()->ListBox1->findItems(kTanks, Qt::MatchExactly).size(), 1);
            QVERIFY(!IsHeldByAnotherEditor(s.path(copy)));
        }
        SetMessageDialogHandler([&](const MessageRequest &r) { return s.answers(r); });

        // With a name of its own the copy is renamed and opened; the original stays as it was.
        s.w().settingsPage()->LabeledEdit1->setText(QStringLiteral("Heavy Tanks Two"));
        s.w().settingsPage()->Button7->click();
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageElements));
        const QString renamed = QStringLiteral("1_7_Demo_Author_Heavy_Tanks_Two");
        QCOMPARE(s.w().session().ComponentFolderName, renamed);
        QVERIFY(!QFileInfo::exists(s.path(copy)));
        QCOMPARE(ReadInfoIni(s.path(renamed + "/info.ini")).russianName, QStringLiteral("Танки-копия"));
        const FileImage after = s.image();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (it.key().startsWith(kTanks + "/"))
                QCOMPARE(after.value(it.key()), it.value());
    }

    // A commit that fails after the deleted elements' folders would have gone leaves them whole
    // (with the author's files), the component opens again, and the retry commits as a run without
    // the failure does.
    void failedCommitKeepsDeletedElementsFolders_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("element folder tree") << "ID_6/XML";
        QTest::newRow("element script") << "Tirno.ini";
        QTest::newRow("attribute file") << "Hints.ini";
        QTest::newRow("value editor step") << "ID_3/Increment.ini";
    }
    void failedCommitKeepsDeletedElementsFolders()
    {
        QFETCH(QString, failing);
        const FileImage reference = committedSession();
        Store s;
        openComponent(s.w(), kTanks);
        editForAWhile(s.w());
        const FileImage before = s.image();
        SetWriteFailureHook([&](const QString &path) { return path.endsWith(failing); });
        if (failing.endsWith("XML"))  // a file where a folder must go
            QVERIFY(QDir(s.path(kTanks + "/ID_6/XML")).removeRecursively() && QFile(s.path(kTanks + "/ID_6/XML")).open(QIODevice::WriteOnly));
        s.w().elementPage()->Button8->click();
        SetWriteFailureHook({});
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(s.answers.seen.last().kind, QStringLiteral("error"));
        for (const QString &name : {QStringLiteral("/ID_4/Files for copy/Rus/Art/tank.dds"), QStringLiteral("/ID_5/XML")})
            QVERIFY2(QFileInfo::exists(s.path(kTanks + name)), qPrintable(name));
        const FileImage failed = s.image();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (it.key().contains("/ID_4/") || it.key().contains("/ID_5/"))
                QCOMPARE(failed.value(it.key()), it.value());

        if (failing.endsWith("XML")) {
            QFile::remove(s.path(kTanks + "/ID_6/XML"));
            QVERIFY(CopyFolderContents(QStringLiteral(TIRNO_DEMO_FOLDER "/DATA/TIRNO/") + kTanks + "/ID_6/XML",
                                       s.path(kTanks + "/ID_6/XML"), false));
        }
        s.w().elementPage()->Button8->click();
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageFolders));
        COMPARE_IMAGES(s.image(), reference);
    }

    // A successful commit puts the deleted elements' folders into the trash, whole.
    void deletedElementsFoldersGoToTheTrash()
    {
        Store s;
        openComponent(s.w(), kTanks);
        selectElement(s.w(), "4");
        s.w().elementPage()->Button19->click();
        s.w().elementPage()->Button8->click();
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageFolders));
        QVERIFY2(!QFileInfo::exists(s.path(kTanks + "/ID_4")), qPrintable(s.lastText()));
        QVERIFY2(!QFileInfo::exists(s.path(kTanks + "/ID_5")), qPrintable(s.lastText()));
#ifndef Q_OS_WIN
        // The freedesktop trash of this test's own home data folder (set in initTestCase).
        const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
        QStringList texture;
        QDirIterator it(trash + "/files", {"tank.dds"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            texture << it.next();
        QVERIFY2(!texture.isEmpty(), qPrintable(trash));
        QCOMPARE(ReadRaw(texture.last()), QByteArray("DDS author's texture"));
#endif
    }

    // A first build that stops early (a hand-cut attribute file) reads the stored steps once, so
    // rebuilds do not grow the pending steps and the history still undoes.
    void stoppedFirstBuildKeepsTheHistory()
    {
        Store s;
        QByteArray hints = ReadRaw(s.path(kTanks + "/Hints.ini"));
        hints.chop(hints.size() - hints.lastIndexOf("ID="));
        WriteRaw(s.path(kTanks + "/Hints.ini"), hints + "ID=6\r\n");  // element 6's entry cut short
        openComponent(s.w(), kTanks);
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageElements));
        const auto steps = s.w().session().PendingSteps.pairs();
        const QStringList script = s.w().session().WorkingScript;
        selectElement(s.w(), "1");
        s.w().elementPage()->Button20->click();
        s.w().elementPage()->Button20->click();
        QCOMPARE(s.w().session().PendingSteps.pairs(), steps);
        s.answers.seen.clear();
        s.w().elementPage()->History->UndoButton->click();
        s.w().elementPage()->History->UndoButton->click();
        QVERIFY2(s.answers.seen.isEmpty(), qPrintable(s.lastText()));
        QCOMPARE(s.w().session().WorkingScript, script);
        QCOMPARE(s.w().session().PendingSteps.pairs(), steps);
    }

    // A commit whose saved script is refused (the value editor 3's folder taken away by another
    // program while the commit ran) ends on the settings page, and there the component is no
    // longer held.
    void refusedCommitEndsTheHold()
    {
        Store s;
        openComponent(s.w(), kTanks);
        SetWriteFailureHook([&](const QString &path) {
            if (path.endsWith("Tirno.ini"))
                DeleteFolder(s.path(kTanks + "/ID_3"));
            return false;
        });
        s.w().elementPage()->Button8->click();
        SetWriteFailureHook({});
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageSettings));
        QVERIFY(s.lastText().startsWith(QStringLiteral("Ошибка в файле TIRNO.ini!")));
        QVERIFY(!IsHeldByAnotherEditor(s.path(kTanks)));
        QVERIFY(s.w().session().ComponentFolderName.isEmpty());
    }

    // A component whose files are read-only (copied from a zip, a CD or a version-control tool)
    // is edited and committed as any other.
    void readOnlyComponentIsCommitted()
    {
        const FileImage reference = committedSession();
        Store s;
        QDirIterator it(s.path(kTanks), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            QVERIFY(QFile::setPermissions(it.next(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
        openComponent(s.w(), kTanks);
        editForAWhile(s.w());
        s.w().elementPage()->Button8->click();
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageFolders));
        COMPARE_IMAGES(s.image(), reference);
    }

    // ---- Crash recovery ----

    // The editor dies in the middle of a session: opened again, it offers the work back, exactly as
    // it was, and the commit gives what a session without the crash gives.
    void killedEditorsWorkIsRestored()
    {
        const FileImage reference = committedSession();
        Store expected;
        openComponent(expected.w(), kTanks);
        editForAWhile(expected.w());

        Store s;
        {
            OtherEditor editor(QStringLiteral("--edit-and-wait"), s.dir.path());
            QCOMPARE(editor.said(), QByteArray("edited"));
            editor.process.kill();
            editor.process.waitForFinished();
        }
        openComponent(s.w(), kTanks);
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageElements));
        QVERIFY2(s.answers.seen.first().text.startsWith(kRestoreQuestion), qPrintable(s.answers.seen.first().text));
        const QString count = QStringLiteral("изменений: %1)").arg(expected.w().session().JournalChangeCount);
        QVERIFY2(s.answers.seen.first().text.contains(count), qPrintable(s.answers.seen.first().text));
        QVERIFY(pictureOf(s.w()) == pictureOf(expected.w()));
        QCOMPARE(s.w().session().NodeIds, expected.w().session().NodeIds);
        QCOMPARE(s.w().elementPage()->TreeView1->currentItem()->text(0).section(' ', 0, 0), QStringLiteral("3"));

        s.w().elementPage()->Button8->click();
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageFolders));
        COMPARE_IMAGES(s.image(), reference);
        QVERIFY(!QFileInfo::exists(JournalPath(s.path(kTanks))));
    }

    // "Hints.ini" saved by Notepad as UTF-8: the author kept it so, edited (a Russian hint among
    // the edits) and the editor died. Opened again, the work is offered first and the conversion
    // then takes the restored working copies with it: the work comes back whole, the journal is
    // not set aside, and the commit gives what a session on the Windows-1251 file gives.
    void conversionAfterACrashKeepsTheWork()
    {
        const FileImage reference = committedSession();
        Store expected;
        openComponent(expected.w(), kTanks);
        editForAWhile(expected.w());

        Store s;
        const QByteArray hints = ReadRaw(s.path(kTanks + "/Hints.ini"));
        WriteRaw(s.path(kTanks + "/Hints.ini"), DecodeCp1251(hints).toUtf8());
        {
            OtherEditor editor(QStringLiteral("--keep-utf8-edit-and-wait"), s.dir.path());
            QCOMPARE(editor.said(), QByteArray("edited"));
            editor.process.kill();
            editor.process.waitForFinished();
        }
        const QString journal = JournalPath(s.path(kTanks));
        QVERIFY(QFileInfo::exists(journal));
        openComponent(s.w(), kTanks);
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageElements));
        QStringList asked;
        for (const MessageRequest &request : std::as_const(s.answers.seen))
            asked << request.text.left(40);
        QVERIFY2(s.answers.seen.value(0).text.startsWith(kRestoreQuestion), qPrintable(asked.join('\n')));
        QVERIFY2(s.answers.seen.value(1).text.startsWith(kConvertQuestion), qPrintable(asked.join('\n')));
        QVERIFY(QDir(QFileInfo(journal).path()).entryList({QFileInfo(journal).fileName() + ".*"}).isEmpty());
        QCOMPARE(ReadRaw(s.path(kTanks + "/Hints.ini")), hints);
        QVERIFY(pictureOf(s.w()) == pictureOf(expected.w()));

        s.w().elementPage()->Button8->click();
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageFolders));
        COMPARE_IMAGES(s.image(), reference);
    }

    // Opening a component that another editor holds converts none of its files: that editor's
    // next commit would write its old bytes back. Once it has let go, the conversion is offered.
    void heldComponentIsNotConverted()
    {
        Store s;
        const QByteArray utf8 = DecodeCp1251(ReadRaw(s.path(kTanks + "/Hints.ini"))).toUtf8();
        WriteRaw(s.path(kTanks + "/Hints.ini"), utf8);
        {
            ComponentLock other;
            QVERIFY(other.acquire(s.path(kTanks)));
            openComponent(s.w(), kTanks);
            QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageSettings));
            for (const MessageRequest &request : std::as_const(s.answers.seen))
                QVERIFY2(!request.text.startsWith(kConvertQuestion), qPrintable(request.text));
            QVERIFY(s.lastText().startsWith(QStringLiteral("Этот компонент уже открыт в другом окне редактора.")));
            QCOMPARE(ReadRaw(s.path(kTanks + "/Hints.ini")), utf8);
        }
        s.answers.seen.clear();
        openComponent(s.w(), kTanks);
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageElements));
        QVERIFY(s.answers.seen.value(0).text.startsWith(kConvertQuestion));
        QVERIFY(ReadRaw(s.path(kTanks + "/Hints.ini")) != utf8);
    }

    // A command that selects its element afterwards journals that selection with its own change:
    // an editor that dies right after it, before anything else is handled, gives both back.
    void commandJournalsItsSelection_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("element");
        QTest::newRow("move down") << "down" << "1";
        QTest::newRow("move up") << "up" << "6";
        QTest::newRow("duplicate") << "duplicate" << "4";
    }
    void commandJournalsItsSelection()
    {
        QFETCH(QString, command);
        QFETCH(QString, element);
        Store s;
        openComponent(s.w(), kTanks);
        selectElement(s.w(), element);
        QCoreApplication::processEvents();
        TFormKVMain &w = s.w();
        (command == "down" ? w.elementPage()->Button20 : command == "up" ? w.elementPage()->Button16 : w.elementPage()->Clipboard->DuplicateButton)->click();
        QCOMPARE(w.session().JournalChangeCount, 1);
        QVERIFY(w.session().SelectedFrameKind != 0);
        const std::optional<CrashJournal> journal = ReadJournal(JournalPath(s.path(kTanks)));
        QVERIFY(journal);
        QCOMPARE(journal->selectedId, w.session().SelectedElementId);
        QCOMPARE(journal->script, w.session().WorkingScript);
        if (command == "duplicate")
            QVERIFY(w.session().SelectedElementId != element);  // the copy is selected
        w.elementPage()->Button9->click();
    }

    // What happens to a journal on the way: answered No, changed component, cut journal, failed
    // writes; each leaves the page as it opens without a journal and deletes no journal silently.
    void journalCases_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::newRow("answered No") << "no";
        QTest::newRow("component changed since") << "changed";
        QTest::newRow("journal cut short") << "cut";
        QTest::newRow("journal not written") << "unwritable";
    }
    void journalCases()
    {
        QFETCH(QString, trouble);
        Store s;
        const QString journal = JournalPath(s.path(kTanks));
        if (trouble == "unwritable")
            SetWriteFailureHook([](const QString &path) { return path.endsWith(".journal"); });
        openComponent(s.w(), kTanks);
        const QStringList committedScript = s.w().session().WorkingScript;
        s.answers.seen.clear();
        editForAWhile(s.w());
        SetWriteFailureHook({});
        if (trouble == "unwritable") {
            // One box for the visit, editing went on, and there is nothing to offer.
            const auto errors = std::count_if(s.answers.seen.cbegin(), s.answers.seen.cend(),
                                              [](const MessageRequest &r) { return r.kind == "error"; });
            QCOMPARE(errors, 1);
            const auto box = std::find_if(s.answers.seen.cbegin(), s.answers.seen.cend(),
                                          [](const MessageRequest &r) { return r.kind == "error"; });
            QVERIFY2(box->text.contains(QStringLiteral("восстановление после сбоя отключено")), qPrintable(box->text));
            QVERIFY(!QFileInfo::exists(journal));
            QCOMPARE(s.w().session().NodeIds.size(), 5);
            return;
        }
        QVERIFY(QFileInfo::exists(journal));
        s.crash();
        if (trouble == "changed")
            WriteRaw(s.path(kTanks + "/Hints.ini"), ReadRaw(s.path(kTanks + "/Hints.ini")) + "ID=99\r\nx\r\ny\r\n");
        if (trouble == "cut")
            WriteRaw(journal, ReadRaw(journal).left(200));
        s.answers.restore = AnswerNo;
        s.answers.seen.clear();
        openComponent(s.w(), kTanks);
        QCOMPARE(s.w().CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(s.w().session().WorkingScript, committedScript);
        const QString said = s.answers.seen.first().text;
        const QStringList aside = QDir(QFileInfo(journal).path()).entryList({QFileInfo(journal).fileName() + ".*"});
        if (trouble == "no") {
            QVERIFY(said.startsWith(kRestoreQuestion));
            QVERIFY(aside.isEmpty());
        } else {
            QVERIFY2(said.contains(trouble == "changed" ? QStringLiteral("с тех пор изменены") : QStringLiteral("обрезан")),
                     qPrintable(said));
            QCOMPARE(aside.size(), 1);
            QVERIFY(said.contains(QDir::toNativeSeparators(QFileInfo(journal).path())));
        }
        QVERIFY(!QFileInfo::exists(journal));  // nothing new yet: no command since the page opened
        s.w().elementPage()->Button9->click();
    }

private:
    QTemporaryDir dataHome;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Run as "ROLE GENERATOR_FOLDER COMPONENT": another editor on the component.
    //   --edit-and-wait: works on it for a while, says "edited" and waits to be killed;
    //   --keep-utf8-edit-and-wait: the same, declining the conversion of UTF-8 files;
    //   --open-leave-exit: opens it, goes back, says "left", and exits (asked) once the file
    //     "exit-now" appears in the generator folder.
    if (argc == 4 && QByteArray(argv[1]).startsWith("--")) {
        const QString generator = QString::fromLocal8Bit(argv[2]);
        SetProgramFolderForTesting(QDir(generator).filePath(QStringLiteral("Editor")));
        Answers answers;
        if (qstrcmp(argv[1], "--keep-utf8-edit-and-wait") == 0)
            answers.convert = AnswerNo;
        SetMessageDialogHandler([&](const MessageRequest &r) { return answers(r); });
        TFormKVMain window;
        openComponent(window, QString::fromLocal8Bit(argv[3]));
        if (QByteArray(argv[1]).endsWith("edit-and-wait")) {
            editForAWhile(window);
            QTextStream(stdout) << "edited" << Qt::endl;
        } else {
            window.elementPage()->Button9->click();
            QTextStream(stdout) << "left" << Qt::endl;
            auto *poll = new QTimer(&app);
            QObject::connect(poll, &QTimer::timeout, &app, [&] {
                if (QFileInfo::exists(QDir(generator).filePath(QStringLiteral("exit-now"))))
                    window.close() ? app.quit() : void();
            });
            poll->start(50);
        }
        return app.exec();
    }
    NothingLostTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nothinglost.moc"
