// Two editors on one store: a component open in one is refused by the other, with where that one
// runs; different components work side by side; a dead editor's hold is taken over.
#include "WorkflowFixture.h"

#include "ComponentLock.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");
const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");
const QString kOpenElsewhere = QStringLiteral("Этот компонент уже открыт в другом окне редактора.");

// Lists the store in a window, opens a component and presses Next ("apply the changes"); the
// callers look at the page it ends on.
void openAndNext(TFormKVMain &window, QList<int> &answers, const QString &folder)
{
    window.welcomePage()->Button3->click();
    const QList<QListWidgetItem *> items = window.chooseComponentPage()->ListBox1->findItems(folder, Qt::MatchExactly);
    if (items.isEmpty())
        return;
    window.chooseComponentPage()->ListBox1->setCurrentItem(items.first());
    window.chooseComponentPage()->Button6->click();
    answers = {AnswerNo};
    window.settingsPage()->Button7->click();
}

// Another editor process on the same generator folder, with a component open on its element page.
struct OtherEditor
{
    QProcess process;

    OtherEditor(const QString &generatorFolder, const QString &component)
    {
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--editor"), generatorFolder, component});
        if (!process.waitForReadyRead(30000))
            qFatal("the other editor did not start");
        const QByteArray line = process.readLine().trimmed();
        if (line != "opened")
            qFatal("the other editor did not open the component: %s", line.constData());
    }
    ~OtherEditor()
    {
        process.kill();
        process.waitForFinished();
    }
};

} // namespace

class TwoEditorsTest : public QObject
{
    Q_OBJECT

private slots:
    void secondWindowIsRefusedUntilTheFirstLeaves()
    {
        WorkflowFixture f;
        TFormKVMain second;
        openAndNext(*f.window, f.answers, kTanks);
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));

        const auto before = ReadRaw(f.store() + kTanks + "/info.ini");
        QFile::remove(f.store() + kTanks + "/Version_requires.ini");  // a Next that went on would write it
        f.messages.clear();
        openAndNext(second, f.answers, kTanks);
        QCOMPARE(second.CurrentPage(), int(TFormKVMain::PageSettings));
        QCOMPARE(f.messages.size(), 1);  // refused before any question
        QVERIFY2(f.lastMessage().startsWith(kOpenElsewhere), qPrintable(f.lastMessage()));
        QVERIFY(f.lastMessage().contains(QString::number(QCoreApplication::applicationPid())));
        QCOMPARE(f.messages.last().kind, QStringLiteral("warning"));
        QCOMPARE(ReadRaw(f.store() + kTanks + "/info.ini"), before);
        QVERIFY(!QFileInfo::exists(f.store() + kTanks + "/Version_requires.ini"));

        // Another component opens beside it.
        openAndNext(second, f.answers, kOptions);
        QCOMPARE(second.CurrentPage(), int(TFormKVMain::PageElements));

        // The first leaves its component (element page's Back); the second may open it now.
        f.answers = {AnswerYes};
        f.window->elementPage()->Button9->click();
        second.elementPage()->Button9->click();  // Yes: back to the settings page, leaving the other component
        openAndNext(second, f.answers, kTanks);
        QCOMPARE(second.CurrentPage(), int(TFormKVMain::PageElements));
    }

    // A rename moves the hold to the new folder name.
    void renameMovesTheHold()
    {
        WorkflowFixture f;
        f.open(kTanks);
        f.window->settingsPage()->LabeledEdit4->setText(QStringLiteral("Other"));
        f.answers = {AnswerNo};
        f.window->settingsPage()->Button7->click();
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
        QVERIFY(IsHeldByAnotherEditor(f.store() + "1_7_Other_Heavy_Tanks"));
        QVERIFY(!IsHeldByAnotherEditor(f.store() + kTanks));
    }

    // Another editor process: refused while it runs, taken over once it has died, and a different
    // component works beside it.
    void otherProcess()
    {
        WorkflowFixture f;
        {
            OtherEditor other(f.dir.path(), kTanks);
            openAndNext(*f.window, f.answers, kTanks);
            QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageSettings));
            QVERIFY2(f.lastMessage().startsWith(kOpenElsewhere), qPrintable(f.lastMessage()));
            QVERIFY(f.lastMessage().contains(QString::number(other.process.processId())));

            openAndNext(*f.window, f.answers, kOptions);
            QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
            f.answers = {AnswerYes};
            f.window->elementPage()->Button9->click();
        }  // killed: its lock stays behind, stale
        openAndNext(*f.window, f.answers, kTanks);
        QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Run as "--editor GENERATOR_FOLDER COMPONENT": an editor with the component on its element
    // page, until it is killed.
    if (argc == 4 && qstrcmp(argv[1], "--editor") == 0) {
        SetProgramFolderForTesting(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("Editor")));
        SetMessageDialogHandler([](const MessageRequest &) { return int(AnswerNo); });
        TFormKVMain window;
        QList<int> answers;
        openAndNext(window, answers, QString::fromLocal8Bit(argv[3]));
        QTextStream(stdout) << (window.CurrentPage() == TFormKVMain::PageElements ? "opened" : "refused") << Qt::endl;
        return app.exec();
    }
    TwoEditorsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twoeditors.moc"
