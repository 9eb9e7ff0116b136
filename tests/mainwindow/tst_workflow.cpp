// Choosing, opening and creating components, and the settings page's Next in all its branches.
#include "WorkflowFixture.h"

#include "EditingParts.h"
#include "FileIo.h"
#include "FrameTIRNOPanel.h"
#include "InfoIni.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A folder name is built from the settings: section number, subsection number, author and English
// name, joined by underscores, with spaces turned into underscores. The numbers are the combo box
// indexes plus one, so "1_7_Demo_Author_Heavy_Tanks" opens with ComboBox1 at 0 and ComboBox2 at 6.
const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");
const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");

// True for folders as well as files, so it serves both for whole components and for single files
// inside them.
bool exists(const QString &path) { return QFileInfo::exists(path); }

// Types text into a field as keys that carry it, one character (code point) at a time.
void typeInto(QWidget *field, const QString &text)
{
    // A character outside the basic plane takes two UTF-16 units, and both must travel in one key
    // press. In "Кафе 😀" the units number 7: at i = 5 the high surrogate gives length 2, mid(5, 2)
    // sends the pair, and i moves to 6 here and to 7 by the loop, which ends it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        // The key code is the same for every character because a line edit inserts the event's
        // text, not its key. sendEvent() delivers at once, so the event can live on the stack and
        // any refusal has been shown by the time the call returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text.mid(i, length));
        QApplication::sendEvent(field, &press);
        i += length - 1;
    }
}

} // namespace

// Drives the main window by its buttons and then checks the page shown, the messages, the session
// and the files under f.store(). On the welcome page Button3 leads to the component list and
// Button1 starts a new component; on the settings page Button7 is Next and Button10 is back; on
// the element page Button9 is back. A click runs its handler to the end, questions included,
// before it returns, so damaged files and the replies in f.answers must be in place before the
// click. Each test builds its own fixture and shares no window with the others.
class WorkflowTest : public QObject
{
    Q_OBJECT

private slots:
    void openFillsTheSettings()
    {
        WorkflowFixture f;
        f.open(kTanks);
        TFormKVMain &w = *f.window;
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageSettings));
        QCOMPARE(w.settingsPage()->LabeledEdit1->text(), QStringLiteral("Heavy Tanks"));
        // Indexes count from 0 and folder numbers from 1: "1_7_" gives 0 and 6.
        QCOMPARE(w.settingsPage()->ComboBox1->currentIndex(), 0);
        QCOMPARE(w.settingsPage()->ComboBox2->currentIndex(), 6);
        QCOMPARE(w.session().OpenedFolderName, kTanks);
        // Filling the fields changes their text just as an edit does, yet it must not count as
        // one: SettingsChanged left set here would make the back button below ask about losing
        // changes nobody made.
        QVERIFY(!w.settingsPage()->SettingsChanged);
        QVERIFY(!w.settingsPage()->LoadingSettings);
        w.settingsPage()->Button10->click();  // nothing changed: back without a question
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageWelcome));
    }

    // setText() from code is enough to raise SettingsChanged; no key press is needed. The reply No
    // to the warning means staying, so the settings page remains with the edit in it.
    void backAfterAChangeAsks()
    {
        WorkflowFixture f;
        f.open(kTanks);
        f.window->settingsPage()->LabeledEdit2->setText(QStringLiteral("Другое имя"));
        QVERIFY(f.window->settingsPage()->SettingsChanged);
        f.answers = {AnswerNo};
        f.window->settingsPage()->Button10->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageSettings));
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Внимание, изменения не будут сохранены!")));
    }

    // A component that cannot be opened leaves the list shown, with a message that says why.
    void openRefusals_data()
    {
        QTest::addColumn<QByteArray>("versionFile");
        QTest::addColumn<bool>("removeInfo");
        QTest::addColumn<QString>("message");
        // 155 is the version Next writes into this file, so 156 is the lowest number that counts
        // as newer. An older one, such as the 100 used further down, opens normally.
        QTest::newRow("newer editor") << QByteArray("156\r\n") << false << "Выбранный компонент создан в редакторе более высокой версии";
        QTest::newRow("broken version file") << QByteArray("abc\r\n") << false << "Version_requires.ini";
        // The version is an acceptable 155 here, so the missing info.ini is the one thing left to
        // refuse.
        QTest::newRow("info.ini missing") << QByteArray("155\r\n") << true << "info.ini";
    }
    void openRefusals()
    {
        QFETCH(QByteArray, versionFile);
        QFETCH(bool, removeInfo);
        QFETCH(QString, message);
        WorkflowFixture f;
        // The fixture has already laid out the store, so the damage is done after it is built and
        // before open() reads the files.
        WriteRaw(f.store() + kTanks + "/Version_requires.ini", versionFile);
        if (removeInfo)
            QFile::remove(f.store() + kTanks + "/info.ini");
        f.open(kTanks);
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageChooseComponent));
        QVERIFY2(f.lastMessage().contains(message), qPrintable(f.lastMessage()));
        // A refused opening has to lower the loading flag just as a completed one does.
        QVERIFY(!f.window->settingsPage()->LoadingSettings);
    }

    // Another editor renamed or removed the component after the list was made: opening it says
    // so, and the list shows the store as it is now.
    void openAComponentGoneSinceListing_data()
    {
        QTest::addColumn<QString>("renamedTo"); // empty: removed
        QTest::newRow("renamed") << QStringLiteral("1_7_Other_Heavy_Tanks");
        QTest::newRow("removed") << QString();
    }
    void openAComponentGoneSinceListing()
    {
        QFETCH(QString, renamedTo);
        WorkflowFixture f;
        // The steps of opening are done one by one instead of through f.open(), because the folder
        // has to disappear between the filling of the list and the click that opens the selected
        // item.
        f.window->welcomePage()->Button3->click();
        const QList<QListWidgetItem *> items = f.window->chooseComponentPage()->ListBox1->findItems(kTanks, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        // Selected while the folder still exists: the item keeps the old name, which is what makes
        // the list out of date once the folder is moved or deleted.
        f.window->chooseComponentPage()->ListBox1->setCurrentItem(items.first());
        if (renamedTo.isEmpty())
            QVERIFY(QDir(f.store() + kTanks).removeRecursively());
        else
            QVERIFY(QDir().rename(f.store() + kTanks, f.store() + renamedTo));
        f.window->chooseComponentPage()->Button6->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageChooseComponent));
        // Exactly one message: the warning must not be followed by a second complaint about files
        // that could not be read.
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.last().kind, QStringLiteral("warning"));
        QVERIFY2(f.lastMessage().contains("переименовали или удалили") && f.lastMessage().contains(kTanks),
                 qPrintable(f.lastMessage()));
        // The list has to be read again from the store, not merely kept: the old name is gone and,
        // after a rename, the new one appears once, so neither a stale nor a doubled entry passes.
        QVERIFY(f.window->chooseComponentPage()->ListBox1->findItems(kTanks, Qt::MatchExactly).isEmpty());
        if (!renamedTo.isEmpty())
            QCOMPARE(f.window->chooseComponentPage()->ListBox1->findItems(renamedTo, Qt::MatchExactly).size(), 1);
        QVERIFY(!f.window->settingsPage()->LoadingSettings);
    }

    void openWithNothingSelected()
    {
        WorkflowFixture f;
        f.window->welcomePage()->Button3->click();
        // clearSelection() drops the selection but leaves any current item of the list as it is,
        // so opening must not fall back on the current item.
        f.window->chooseComponentPage()->ListBox1->clearSelection();
        f.window->chooseComponentPage()->Button6->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageChooseComponent));
        QCOMPARE(f.messages.size(), 1);
    }

    // Next for an existing component with "No": the folder keeps its name and the element page opens.
    void nextAppliesToTheSelectedComponent()
    {
        WorkflowFixture f;
        // An old version number, so that the 155 found after Next proves the file was rewritten.
        // With 155 there from the start the comparison would show nothing.
        WriteRaw(f.store() + kTanks + "/Version_requires.ini", "100\r\n");
        f.open(kTanks);
        f.answers = {AnswerNo};
        f.window->settingsPage()->Button7->click();
        TFormKVMain &w = *f.window;
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(w.session().ComponentFolderName, kTanks);
        QCOMPARE(w.session().ComponentPath, f.store() + kTanks);
        QCOMPARE(ReadRaw(f.store() + kTanks + "/Version_requires.ini"), QByteArray("155\r\n"));
        // Next puts a .temp working copy of each of these five attribute files beside the
        // original; the element page's back button removes them again.
        for (const char *name : {"Hints", "Alignment", "Requires_dll", "Depend_groups", "Combobox_list"})
            QVERIFY(exists(f.store() + kTanks + "/" + name + ".temp"));
        QVERIFY(!w.session().NodeTexts.isEmpty());
        QCOMPARE(w.elementPage()->TreeView1->topLevelItem(0)->text(0), kTanks);
        // stepOf() gives an optional. value_or() turns a missing step into an empty string, so the
        // comparison fails with a readable message instead of reading an empty optional.
        QCOMPARE(w.session().PendingSteps.stepOf(QStringLiteral("3")).value_or(QString()), QStringLiteral("5"));
        QVERIFY(!w.session().ReadStoredIncrements);
        // Once Next has applied the settings they count as saved, so the flag is down again.
        QVERIFY(!w.settingsPage()->SettingsChanged);

        w.elementPage()->Button9->click();  // back, answered Yes: the working copies go
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageSettings));
        // Leaving the element page discards the working copy and keeps the stored Hints.ini; the
        // tree is emptied too, so the next opening starts without old nodes.
        QVERIFY(!exists(f.store() + kTanks + "/Hints.temp"));
        QVERIFY(exists(f.store() + kTanks + "/Hints.ini"));
        QVERIFY(w.elementPage()->TreeView1->topLevelItemCount() == 0);
    }

    void saveAsNewWithTheSameNameIsRefused()
    {
        WorkflowFixture f;
        f.open(kTanks);
        // Yes asks for a new component, but the untouched fields give the folder name it already
        // has, so the copy would land on its own source.
        f.answers = {AnswerYes};
        f.window->settingsPage()->Button7->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageSettings));
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Имя нового компонента не отличается от старого!")));
    }

    // Changing the author gives a new folder name: Yes copies the component, No renames it.
    void changedNameCopiesOrRenames_data()
    {
        QTest::addColumn<int>("answer");
        // The answer is the only difference between the rows; both must end in the same new
        // folder, and only the fate of the old one differs.
        QTest::newRow("copy") << int(AnswerYes);
        QTest::newRow("rename") << int(AnswerNo);
    }
    void changedNameCopiesOrRenames()
    {
        QFETCH(int, answer);
        WorkflowFixture f;
        f.open(kTanks);
        // With the author changed from "Demo Author" to "Other", the fields give
        // 1_7_Other_Heavy_Tanks in place of 1_7_Demo_Author_Heavy_Tanks.
        f.window->settingsPage()->LabeledEdit4->setText(QStringLiteral("Other"));
        f.answers = {answer};
        f.window->settingsPage()->Button7->click();
        const QString renamed = QStringLiteral("1_7_Other_Heavy_Tanks");
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(f.window->session().ComponentFolderName, renamed);
        QVERIFY(exists(f.store() + renamed + "/Tirno.ini"));
        // A file in a subfolder shows that the element folders come along, not just the files at
        // the top level.
        QVERIFY(exists(f.store() + renamed + "/ID_2/screenshot.jpg"));
        // This tells the two branches apart: after a copy both folders exist, after a rename only
        // the new one does.
        QCOMPARE(exists(f.store() + kTanks), answer == AnswerYes);
        // info.ini has to carry the new author as well, or the folder name and the settings inside
        // it would disagree at the next opening.
        QCOMPARE(ReadInfoIni(f.store() + renamed + "/info.ini").author, QStringLiteral("Other"));
        QCOMPARE(f.window->chooseComponentPage()->ListBox1->selectedItems().value(0)->text(), renamed);
        // The session must follow to the new folder, because a later Next works on the folder
        // recorded here.
        QCOMPARE(f.window->session().OpenedFolderName, renamed);
    }

    // A save as new whose copy fails part-way names the file and the reason, leaves no half-made
    // copy and registers nothing, so that the retry succeeds.
    void failedCopyLeavesNothingBehind()
    {
        WorkflowFixture f;
        f.open(kTanks);
        f.window->settingsPage()->LabeledEdit4->setText(QStringLiteral("Other"));
        const QString copy = QStringLiteral("1_7_Other_Heavy_Tanks");
        // Both conditions are needed: the path must lie in the copy and end in Hints.ini, so the
        // other files are written normally and the failure comes in the middle of the copying.
        SetWriteFailureHook([&](const QString &path) { return path.contains(copy) && path.endsWith("Hints.ini"); });
        f.answers = {AnswerYes};
        f.window->settingsPage()->Button7->click();
        // The hook does not belong to the fixture, so it is taken off before the checks: a failing
        // QCOMPARE returns from the test at once and would leave it active for the tests that
        // follow.
        SetWriteFailureHook({});
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageSettings));
        QCOMPARE(f.messages.last().kind, QStringLiteral("error"));
        QVERIFY2(f.lastMessage().contains("Hints.ini") && f.lastMessage().contains("Permission denied"),
                 qPrintable(f.lastMessage()));
        // No trace may remain in the store, in the list or in the session. A leftover folder would
        // make the retry below stop at the refusal of a name that already exists.
        QVERIFY(!exists(f.store() + copy));
        QVERIFY(f.window->chooseComponentPage()->ListBox1->findItems(copy, Qt::MatchExactly).isEmpty());
        QCOMPARE(f.window->session().OpenedFolderName, kTanks);

        // The first attempt used up its reply, so the question of the second needs a new one.
        f.answers = {AnswerYes};
        f.window->settingsPage()->Button7->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
        QVERIFY(exists(f.store() + copy + "/Hints.ini"));
    }

    // A component folder renamed by hand no longer agrees with its info.ini: Next renames the folder
    // that was opened to the name its settings give.
    void handRenamedComponentOpens()
    {
        WorkflowFixture f;
        const QString handNamed = QStringLiteral("1_7_Renamed_By_Hand");
        // Only the folder is renamed; info.ini inside still describes 1_7_Demo_Author_Heavy_Tanks.
        // The names therefore differ although no field is edited, and the reply No leads to a
        // rename.
        QVERIFY(QDir().rename(f.store() + kTanks, f.store() + handNamed));
        f.open(handNamed);
        f.answers = {AnswerNo};
        f.window->settingsPage()->Button7->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
        QVERIFY(f.messages.size() == 1);  // the create-new question only
        QVERIFY(exists(f.store() + kTanks + "/Tirno.ini"));
        QVERIFY(!exists(f.store() + handNamed));
        QCOMPARE(f.window->chooseComponentPage()->ListBox1->selectedItems().value(0)->text(), kTanks);
        // The nodes are filled only if the script was read from the folder's new place, after the
        // rename.
        QVERIFY(!f.window->session().NodeTexts.isEmpty());
    }

    void renameOntoAnExistingComponentIsRefused()
    {
        WorkflowFixture f;
        // An empty folder is enough to take the name; it needs no component files. The refusal
        // must also leave it empty, which the last check confirms by looking for info.ini.
        QDir().mkpath(f.store() + "1_7_Other_Heavy_Tanks");
        f.open(kTanks);
        f.window->settingsPage()->LabeledEdit4->setText(QStringLiteral("Other"));
        f.answers = {AnswerNo};
        f.window->settingsPage()->Button7->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageSettings));
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Компонент с таким именем уже существует!")));
        QVERIFY(exists(f.store() + kTanks + "/Tirno.ini"));
        QVERIFY(!exists(f.store() + "1_7_Other_Heavy_Tanks/info.ini"));
    }

    void urlRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("base address") << "http://kelvorn.example/" << true;
        QTest::newRow("topic below it") << "http://kelvorn.example/forum/topic-7" << true;
        QTest::newRow("other letter case") << "HTTP://kelvorn.example/" << false;
        QTest::newRow("domain alone") << "kelvorn.example" << false;
        QTest::newRow("other site") << "http://elsewhere.example/kelvorn" << false;
    }
    void urlRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        WorkflowFixture f;
        f.open(kTanks);
        f.window->settingsPage()->LabeledEdit6->setText(url);
        f.answers = {AnswerNo};
        f.window->settingsPage()->Button7->click();
        // The page reached is the verdict: an accepted address lets Next through to the element
        // page, a refused one keeps the settings page.
        QCOMPARE(f.window->CurrentPage(), accepted ? int(TFormKVMain::PageElements) : int(TFormKVMain::PageSettings));
        if (!accepted)
            QVERIFY(f.lastMessage().startsWith(QStringLiteral("Не корректно заполнено поле \"URL темы компонента на форуме\"!")));
    }

    void emptyMandatoryFieldIsRefused()
    {
        WorkflowFixture f;
        f.open(kTanks);
        f.window->settingsPage()->LabeledEdit2->clear();
        // Validity is updated as soon as the text changes, before Next is clicked. SettingsValid
        // speaks for the whole page, IsFieldInvalid() for the single field, and Next then gives
        // the general message about some fields.
        QVERIFY(!f.window->settingsPage()->SettingsValid);
        QVERIFY(IsFieldInvalid(f.window->settingsPage()->LabeledEdit2));
        f.window->settingsPage()->Button7->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageSettings));
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Не корректно заполнены некоторые поля!")));
    }

    // "Café" by "Zoë": the letters Windows-1251 cannot hold never enter the fields (each refusal
    // names its letter), so the folder made is the one info.ini names again on the next Next.
    void charactersOutsideTheCodePageAreRefusedAsTyped()
    {
        WorkflowFixture f;
        TFormKVMain &w = *f.window;
        w.welcomePage()->Button1->click();
        // Typed key by key, because setText() would place the whole value without a key press and
        // the refusal works on each character as it arrives.
        typeInto(w.settingsPage()->LabeledEdit1, QStringLiteral("Café"));
        typeInto(w.settingsPage()->LabeledEdit2, QStringLiteral("Кафе 😀"));
        typeInto(w.settingsPage()->LabeledEdit4, QStringLiteral("Zoë"));
        QCOMPARE(w.settingsPage()->LabeledEdit1->text(), QStringLiteral("Caf"));
        QCOMPARE(w.settingsPage()->LabeledEdit2->text(), QStringLiteral("Кафе "));
        QCOMPARE(w.settingsPage()->LabeledEdit4->text(), QStringLiteral("Zo"));
        // One message for each refused character and none for the accepted ones. The emoji counts
        // once because typeInto() sends its two units together, and the message names the full
        // code point U+1F600, not its halves.
        QCOMPARE(f.messages.size(), 3);
        QVERIFY2(f.messages[0].text.contains(QStringLiteral("\"é\" (U+00E9)")), qPrintable(f.messages[0].text));
        QVERIFY(f.messages[1].text.contains(QStringLiteral("(U+1F600)")));
        QVERIFY(f.messages[2].text.contains(QStringLiteral("\"ë\" (U+00EB)")));
        QCOMPARE(f.messages[2].kind, QStringLiteral("warning"));

        w.settingsPage()->Button7->click();
        // A new component starts with the first section and subsection, hence "1_1_"; the rest
        // comes from the author "Zo" and the name "Caf" as they were accepted.
        const QString folder = QStringLiteral("1_1_Zo_Caf");
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QVERIFY(exists(f.store() + folder + "/info.ini"));
        const ComponentSettings stored = ReadInfoIni(f.store() + folder + "/info.ini");
        QCOMPARE(stored.englishName, QStringLiteral("Caf"));
        QCOMPARE(stored.author, QStringLiteral("Zo"));
        // The fields, the folder on disk and info.ini must all give one name. If they did not, the
        // next Next would take the component for a renamed one.
        QCOMPARE(w.settingsPage()->FolderNameFromFields(), folder);
    }

    // A value info.ini's reader would skip as a comment turns its field red, says why below the
    // fields, and Next refuses it before anything is written.
    void valuesReadAsCommentsAreRefused_data()
    {
        // The column holds the object name of the field, which findChild() looks up below, so one
        // test body serves different fields.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("Russian name") << "LabeledEdit2" << "//Сага";
        // The C++ literal stands for three characters: two backslashes and a 1.
        QTest::newRow("version, two backslashes") << "LabeledEdit3" << "\\\\1";
        QTest::newRow("e-mail") << "LabeledEdit5" << "//ivan@example.org";
        QTest::newRow("a count") << "LabeledEdit9" << "//";
    }
    void valuesReadAsCommentsAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        WorkflowFixture f;
        TFormKVMain &w = *f.window;
        w.welcomePage()->Button1->click();
        w.settingsPage()->LabeledEdit1->setText(QStringLiteral("Saga"));
        w.settingsPage()->LabeledEdit2->setText(QStringLiteral("Сага"));
        w.settingsPage()->LabeledEdit4->setText(QStringLiteral("Ivan"));
        // The page is made valid first, so the fault seen later can come only from the value under
        // test.
        QVERIFY(w.settingsPage()->SettingsValid);
        auto *edit = w.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        // Typing adds to what the field already holds. It is emptied so that the value, and with
        // it the comment mark, stands at the very beginning.
        edit->clear();
        typeInto(edit, value);
        QCOMPARE(edit->text(), value);
        QVERIFY(!w.settingsPage()->SettingsValid);
        QVERIFY(IsFieldInvalid(edit));
        QVERIFY(edit->toolTip().contains(QStringLiteral("комментарий")));
        auto *reason = w.findChild<QLabel *>(QStringLiteral("LabelSettingsFault"));
        QVERIFY(reason);
        // isHidden() tells whether the label itself was hidden, whereas isVisible() would also be
        // false for a label whose window is not shown.
        QVERIFY(!reason->isHidden());
        QVERIFY(reason->text().contains(QStringLiteral("комментарий")));

        w.settingsPage()->Button7->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageSettings));
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Не корректно заполнены некоторые поля!")));
        // The folder these fields would have made must not exist: the refusal comes before the
        // first write.
        QVERIFY(!exists(f.store() + QStringLiteral("1_1_Ivan_Saga")));

        // Mended, the field and the page are valid again.
        edit->setText(field == QLatin1String("LabeledEdit9") ? QStringLiteral("0") : value.mid(2));
        // Dropping the two comment characters mends the text values: "//Сага" becomes "Сага". In
        // LabeledEdit9 nothing would be left of "//", so it is given "0" instead.
        QVERIFY(w.settingsPage()->SettingsValid);
        QVERIFY(!IsFieldInvalid(edit));
        QVERIFY(reason->isHidden());
        // No reply is queued, because a new component goes on without the create-new question.
        w.settingsPage()->Button7->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
    }

    void newComponentIsCreatedAndRegistered()
    {
        WorkflowFixture f;
        TFormKVMain &w = *f.window;
        w.welcomePage()->Button1->click();
        // A blank form is invalid from the start, since its mandatory fields are empty.
        QVERIFY(!w.settingsPage()->SettingsValid);
        // The hyphen is not allowed in the English name, and Next says so by naming the field. A
        // space is allowed and becomes an underscore in the folder name.
        w.settingsPage()->LabeledEdit1->setText(QStringLiteral("Light-Tanks"));
        w.settingsPage()->LabeledEdit2->setText(QStringLiteral("Лёгкие танки"));
        w.settingsPage()->LabeledEdit4->setText(QStringLiteral("Ivan"));
        w.settingsPage()->Button7->click();
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Не корректно заполнено поле \"Название компонента по английски\"!")));
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageSettings));

        w.settingsPage()->LabeledEdit1->setText(QStringLiteral("Light Tanks"));
        w.settingsPage()->Button7->click();
        const QString folder = QStringLiteral("1_1_Ivan_Light_Tanks");
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        // Comparing with an empty array shows only that nothing was read; the exists() check after
        // it makes sure the script file was really created.
        QCOMPARE(ReadRaw(f.store() + folder + "/Tirno.ini"), QByteArray());
        QVERIFY(exists(f.store() + folder + "/Tirno.ini"));
        QVERIFY(exists(f.store() + folder + "/info.ini"));
        QCOMPARE(w.chooseComponentPage()->ListBox1->selectedItems().value(0)->text(), folder);
        // This flag chooses the branch of Next. It must drop once the component is on disk, or the
        // second Next below would try to create the folder again.
        QVERIFY(!w.session().IsNewComponent);
        // The end mark is in the session's script although the file on disk is empty.
        QCOMPARE(w.session().WorkingScript, QStringList{"{END_SCRIPT}"});

        // Back and Next again: now an existing component, so the create-new question comes.
        f.messages.clear();
        // The replies are used in order: Yes confirms leaving the element page, No answers the
        // create-new question. The messages were cleared first so that the indexes below count
        // from these two.
        f.answers = {AnswerYes, AnswerNo};
        w.elementPage()->Button9->click();
        w.settingsPage()->Button7->click();
        QCOMPARE(f.messages.size(), 2);
        QVERIFY(f.messages[1].text.startsWith(QStringLiteral("Создать новый внешний компонент?")));
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
    }

    void newComponentWithATakenNameIsRefused()
    {
        WorkflowFixture f;
        TFormKVMain &w = *f.window;
        w.welcomePage()->Button1->click();
        // Index 6 gives the 7 in "1_7_"; with the name and author set below, the fields spell
        // exactly the folder of the demo component.
        w.settingsPage()->ComboBox2->setCurrentIndex(6);
        w.settingsPage()->LabeledEdit1->setText(QStringLiteral("Heavy Tanks"));
        w.settingsPage()->LabeledEdit2->setText(QStringLiteral("Танки"));
        w.settingsPage()->LabeledEdit4->setText(QStringLiteral("Demo Author"));
        w.settingsPage()->Button7->click();
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Компонент с таким именем уже существует!")));
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageSettings));
    }

    void missingScriptAsksAndOpensEmpty()
    {
        WorkflowFixture f;
        QFile::remove(f.store() + kTanks + "/Tirno.ini");
        f.open(kTanks);
        // Two questions come in turn: No to creating a new component, then Yes to going on without
        // the script.
        f.answers = {AnswerNo, AnswerYes};
        f.window->settingsPage()->Button7->click();
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("У выбранного компонента отсутствует файл TIRNO.ini!")));
        QCOMPARE(f.opened, QStringList{f.store() + kTanks});
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(f.window->session().WorkingScript, QStringList{"{END_SCRIPT}"});
        // An existing component gets no replacement script on disk at this point; the lone end
        // mark lives in the session only. A new component, by contrast, gets an empty Tirno.ini.
        QVERIFY(!exists(f.store() + kTanks + "/Tirno.ini"));
    }

    void brokenScriptIsRefused()
    {
        WorkflowFixture f;
        // The end mark stands where the first element's ID is expected, so it is read as an ID and
        // quoted as such in the message. A file with no content at all, as a new component has, is
        // accepted.
        WriteRaw(f.store() + kTanks + "/Tirno.ini", "{END_SCRIPT}\r\n");
        f.open(kTanks);
        f.answers = {AnswerNo};
        f.window->settingsPage()->Button7->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageSettings));
        QCOMPARE(f.lastMessage(), QStringLiteral("Ошибка в файле TIRNO.ini!\r\n\r\nВ элементе с ID = {END_SCRIPT}\r\n\r\n"
                                                 "Исправьте файл вручную или удалите его и попробуйте снова."));
        // A refused script must leave no element preview behind on a page that was not opened.
        QVERIFY(!f.window->elementPage()->ElementPreview());
    }

    // The element page of a demo component; with TIRNO_SCREENSHOT_DIR set, a picture of it is saved there.
    void elementPageOfADemoComponent()
    {
        WorkflowFixture f;
        f.open(kOptions);
        f.answers = {AnswerNo};
        f.window->show();
        f.window->settingsPage()->Button7->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(f.window->session().NodeIds.size(), 11);
        // Without the variable the string is empty and no picture is written. With it, the folder
        // must already exist, because saving does not create it and the test then fails.
        const QString folder = qEnvironmentVariable("TIRNO_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(f.window->grab().save(folder + QStringLiteral("/element-page.png")));
    }

    void sectionChangeDropsTheSubsection()
    {
        WorkflowFixture f;
        TFormKVMain &w = *f.window;
        w.welcomePage()->Button1->click();
        w.settingsPage()->ComboBox1->setCurrentIndex(0);
        // Called after the section is set, so that ComboBox2 holds that section's subsections
        // before index 8 is chosen from them.
        w.settingsPage()->CheckINFOINI();
        w.settingsPage()->ComboBox2->setCurrentIndex(8);  // "Другие"
        w.settingsPage()->ComboBox1->setCurrentIndex(2);
        w.settingsPage()->CheckINFOINI();
        QCOMPARE(w.settingsPage()->ComboBox2->count(), 2);
        // The third section has only two subsections, so the old index 8 has no counterpart and
        // nothing is selected. Index -1 plus one gives the 0 in "3_0_", which shows in the folder
        // name that the subsection is still to be chosen.
        QCOMPARE(w.settingsPage()->ComboBox2->currentIndex(), -1);
        QVERIFY(w.settingsPage()->FolderNameFromFields().startsWith(QStringLiteral("3_0_")));
    }
};

QTEST_MAIN(WorkflowTest)
#include "tst_workflow.moc"
