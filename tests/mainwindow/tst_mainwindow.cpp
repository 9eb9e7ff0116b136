// The main window's frame: pages, start-up location, about page, links, message boxes, shutdown.
#include "Desktop.h"
#include "InfoIni.h"
#include "Paths.h"
#include "TFormKVMain.h"
#include "TestSupport.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A generator folder with the editor staged directly below it.
struct GeneratorFolder
{
    // Removed with everything in it when the struct goes, after the destructor body has reset the
    // program folder.
    QTemporaryDir dir;
    QString editor() const { return dir.filePath(QStringLiteral("Gen/Editor")); }
    // Ends in a slash, so callers append a component folder or file name directly.
    QString store() const { return dir.filePath(QStringLiteral("Gen/DATA/TIRNO/")); }
    // Passing false leaves out DataVersion.ini, and the start-up test expects the generator not to
    // be found then.
    GeneratorFolder(bool withDataVersion = true)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Gen/Editor"));
        if (withDataVersion)
            WriteRaw(dir.filePath(QStringLiteral("Gen/DATA/DataVersion.ini")), "1\r\n");
        // The window looks for the store while it is constructed, so a test has to create this
        // struct before its window.
        SetProgramFolderForTesting(editor());
    }
    // The program folder is a global setting; without the reset, later code would be pointed at a
    // folder that has been deleted.
    ~GeneratorFolder() { SetProgramFolderForTesting(QString()); }
};

// Presses the button named `name` of the message box that opens next.
void pressInNextMessageBox(const QString &name)
{
    // MessageDialog() blocks in the box's own event loop, so the press is queued beforehand and
    // the zero timer fires once that loop runs. The name is captured by value because this
    // function has returned by then.
    QTimer::singleShot(0, [name] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        auto *button = box->findChild<QPushButton *>(name);
        QVERIFY(button);
        button->click();
    });
}

// The controls Tab reaches, in the order it reaches them, by their page and name.
QStringList tabOrder(QWidget *window)
{
    QStringList order;
    // The focus chain is a ring, so starting after the window and stopping on return to it visits
    // each widget once. Unlike pressing Tab, this also reaches controls that are hidden or on
    // other pages.
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        // The mask keeps policies that include Tab among other ways in, such as StrongFocus, and
        // drops ClickFocus and NoFocus.
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        QString path = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->objectName();
        // Parents are put in front from the inside out, stopping below the window: a QPushButton
        // named C in B in A gives "A/B/QPushButton:C". Controls of the same name on different
        // pages stay distinct this way.
        for (QObject *up = w->parent(); up && up != window; up = up->parent())
            path.prepend(up->objectName() + QLatin1Char('/'));
        order << path;
    }
    return order;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Both handlers are global and the tests install lambdas that refer to their local
        // variables. Qt Test runs cleanup() after each test row, also a failed one, so no handler
        // outlives what it refers to.
        SetMessageDialogHandler({});
        SetShellOpenHandler({});
    }

    void framePagesAndNames()
    {
        GeneratorFolder generator;
        TFormKVMain window;
        QCOMPARE(window.size(), QSize(1018, 661));
        QCOMPARE(window.windowTitle(), QStringLiteral("Редактор внешних дополнительных компонентов для мода Kelvorn..."));
        // The order matters as much as the names: a page's position here is the number that
        // CurrentPage() and ShowPage() work with.
        const QStringList sheets{"TabSheet1", "TabSheet3", "TabSheet2", "TabSheet4", "TabSheet5",
                                 "TIRNOini",  "TabSheet6", "TabSheet7", "TabSheet8", "EditFolders"};
        QCOMPARE(window.PageControl1->count(), sheets.size());
        for (int i = 0; i < sheets.size(); ++i)
            QCOMPARE(window.PageControl1->widget(i)->objectName(), sheets[i]);
        QCOMPARE(window.CurrentPage(), 0);
        for (const char *name : {"Panel6", "Button1", "Button2", "Button3", "Button4", "Button5", "Label5",
                                 "Label24", "NTCLabelHTTP", "NTCLabelEMail", "ProgressBar1", "RichEdit1",
                                 "RichEdit2", "RichEdit3"})
            QVERIFY2(window.findChild<QWidget *>(QString::fromLatin1(name)), name);
    }

    void startupLocation_data()
    {
        QTest::addColumn<bool>("found");
        QTest::newRow("generator above the editor") << true;
        QTest::newRow("no generator") << false;
    }
    void startupLocation()
    {
        QFETCH(bool, found);
        // The same flag decides whether the folder looks like a generator and what the window must
        // then show.
        GeneratorFolder generator(found);
        // Manuals load from beside the editor whether or not the generator was found; a view
        // without its file keeps the built-in text.
        WriteRaw(generator.editor() + QStringLiteral("/Manuals/Elements_manual.rtf"), "{\\rtf1 \\b Manual\\b0}");
        TFormKVMain window;
        QCOMPARE(window.session().StorePath, found ? generator.store() : QString());
        QCOMPARE(window.welcomePage()->Button1->isEnabled(), found);
        QCOMPARE(window.welcomePage()->Button3->isEnabled(), found);
        // The label that tells where the program belongs is enabled just when the two buttons are
        // not.
        QCOMPARE(window.welcomePage()->Label5->isEnabled(), !found);
        // The bold marks are gone from the plain text, which shows that the file was read as RTF
        // and not shown as it stands.
        QCOMPARE(window.elementPage()->RichEdit3->toPlainText(), QStringLiteral("Manual"));
        QVERIFY(window.foldersPage()->RichEdit1->toPlainText().contains(QStringLiteral("Руководство по работе с папками для копирования.")));
        QCOMPARE(window.welcomePage()->Label5->text(),
                 QStringLiteral("Программа должна находиться в папке программы генератора (там где файл \"Kelvorn.exe\")"));
    }

    // Started with the welcome page first, the window paints that page before it builds the
    // others; once the rest is built (by the first paint, or by a page that is asked for) it is the
    // window that builds everything at once: the same pages, Tab order and manuals.
    void welcomeFirstThenTheRest_data()
    {
        QTest::addColumn<bool>("byPaint");
        QTest::newRow("after the first paint") << true;
        QTest::newRow("a page asked for first") << false;
    }
    void welcomeFirstThenTheRest()
    {
        QFETCH(bool, byPaint);
        GeneratorFolder generator;
        WriteRaw(generator.editor() + QStringLiteral("/Manuals/Elements_manual.rtf"), "{\\rtf1 \\b Manual\\b0}");
        // Built in one go from the same folder, this window is the reference the staged one is
        // compared with.
        TFormKVMain whole;
        TFormKVMain window(nullptr, TFormKVMain::StartUp::WelcomeFirst);
        QVERIFY(!window.RemainingPagesBuilt());
        QCOMPARE(window.PageControl1->count(), 1);
        QCOMPARE(window.CurrentPage(), int(TFormKVMain::PageWelcome));
        QCOMPARE(window.session().StorePath, generator.store());
        QVERIFY(window.welcomePage()->Button1->isEnabled());
        QVERIFY(window.welcomePage()->Button3->isEnabled());
        QVERIFY(!window.welcomePage()->Label5->isEnabled());
        if (byPaint) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The remaining pages come some time after the paint, so the check is repeated, with
            // events processed in between, until it holds or times out.
            QTRY_VERIFY(window.RemainingPagesBuilt());
            QCOMPARE(window.CurrentPage(), int(TFormKVMain::PageWelcome));
        } else {
            // A request for a page cannot wait for a paint: the window is never shown in this row,
            // and the pages must exist as soon as ShowPage() returns.
            window.ShowPage(TFormKVMain::PageAbout);
            QVERIFY(window.RemainingPagesBuilt());
            QCOMPARE(window.CurrentPage(), int(TFormKVMain::PageAbout));
        }
        QCOMPARE(window.PageControl1->count(), whole.PageControl1->count());
        for (int i = 0; i < whole.PageControl1->count(); ++i)
            QCOMPARE(window.PageControl1->widget(i)->objectName(), whole.PageControl1->widget(i)->objectName());
        // Qt adds widgets to the focus chain as they are created, so building pages late could
        // change the Tab order without any change in the page list.
        QCOMPARE(tabOrder(&window), tabOrder(&whole));
        QCOMPARE(window.elementPage()->RichEdit3->toPlainText(), QStringLiteral("Manual"));
        QCOMPARE(window.foldersPage()->RichEdit2->toPlainText(), whole.foldersPage()->RichEdit2->toPlainText());
        // A second build would add the pages again, which the count below would show.
        window.BuildRemainingPages();  // once only
        QCOMPARE(window.PageControl1->count(), whole.PageControl1->count());
    }

    // A manual file that is not RTF shows as plain text.
    void manualFileThatIsNotRtf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // The empty second line has to survive, hence two line breaks in a row in the expected
        // text.
        QTest::newRow("Windows-1251 text") << AnsiFile({"Руководство", "", "Шаг 1"})
                                           << QStringLiteral("Руководство\n\nШаг 1");
        // The first three bytes are the UTF-8 mark. It selects the decoding and must not turn up
        // in the text shown; the six bytes after it are the three letters of the first word.
        QTest::newRow("UTF-8 text with its mark") << QByteArray("\xEF\xBB\xBF\xD0\xA8\xD0\xB0\xD0\xB3\nline")
                                                  << QStringLiteral("Шаг\nline");
    }

    void manualFileThatIsNotRtf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        GeneratorFolder generator;
        // The name still ends in .rtf, so the content has to decide how the file is read.
        WriteRaw(generator.editor() + QStringLiteral("/Manuals/XML_manual.rtf"), bytes);
        TFormKVMain window;
        QCOMPARE(window.foldersPage()->RichEdit2->toPlainText(), shown);
        // With the cursor at the start, the manual opens at its top and not at the end of the
        // loaded text.
        QCOMPARE(window.foldersPage()->RichEdit2->textCursor().position(), 0);
        QVERIFY(window.foldersPage()->RichEdit1->toPlainText().contains(QStringLiteral("Руководство по работе с папками для копирования.")));
    }

    // The about page remembers where it was opened from, wherever that was.
    void aboutPageReturnsToSavedPage_data()
    {
        QTest::addColumn<int>("from");
        QTest::newRow("welcome") << 0;
        QTest::newRow("busy page") << 8;
        QTest::newRow("progress page") << 3;
    }
    void aboutPageReturnsToSavedPage()
    {
        QFETCH(int, from);
        GeneratorFolder generator;
        TFormKVMain window;
        // The checks on Button4 and Button5 use isVisible(), which needs a window that is shown.
        window.show();
        window.ShowPage(from);
        window.Button4->click();
        QCOMPARE(window.CurrentPage(), int(TFormKVMain::PageAbout));
        QVERIFY(!window.Button4->isVisible());
        QVERIFY(window.Button5->isVisible());
        window.Button5->click();
        // Button5 must lead back to the page set before Button4 was pressed, not to a fixed one,
        // which is why the rows start from pages 0, 8 and 3.
        QCOMPARE(window.CurrentPage(), from);
        QVERIFY(window.Button4->isVisible());
        QVERIFY(!window.Button5->isVisible());
    }

    void linksOpenTheirTargetsAndTurnRed()
    {
        GeneratorFolder generator;
        TFormKVMain window;
        window.show();
        QStringList opened;
        // The handler records the target in place of opening it, so the test starts no browser or
        // mail program.
        SetShellOpenHandler([&](const QString &target) { opened << target; });
        window.Button4->click();
        QTest::mouseClick(window.aboutPage()->NTCLabelEMail, Qt::LeftButton);
        QTest::mouseClick(window.aboutPage()->Label24, Qt::LeftButton);
        // The count is checked first, since opened[0] and opened[1] may not be read from a shorter
        // list.
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened[0].startsWith(QStringLiteral("mailto:")));
        QVERIFY(opened[1].startsWith(QStringLiteral("https://")));
        QEvent enter(QEvent::Enter);
        // The event is sent straight to the label, so the result does not depend on where the
        // mouse pointer is.
        QCoreApplication::sendEvent(window.aboutPage()->NTCLabelHTTP, &enter);
        QCOMPARE(window.aboutPage()->NTCLabelHTTP->palette().color(QPalette::WindowText), QColor(Qt::red));
        // The link that was not entered stays blue, so the colour change is not shared between the
        // labels.
        QCOMPARE(window.aboutPage()->Label24->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // The colour goes back when the pointer enters the panel; no Leave event is sent to the
        // label here.
        QCoreApplication::sendEvent(window.Panel6, &enter);
        QCOMPARE(window.aboutPage()->NTCLabelHTTP->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }

    void messageDialogIcons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("warning") << "warning" << int(QMessageBox::Warning);
        // Together with "Quest" below, this row requires the kind to be matched without regard to
        // case.
        QTest::newRow("warning in capitals") << "WARNING" << int(QMessageBox::Warning);
        QTest::newRow("info") << "info" << int(QMessageBox::Information);
        QTest::newRow("quest") << "Quest" << int(QMessageBox::Question);
        QTest::newRow("error") << "error" << int(QMessageBox::Critical);
        // A kind that is not known gives a box without an icon, not an error.
        QTest::newRow("unknown kind") << "note" << int(QMessageBox::NoIcon);
    }
    void messageDialogIcons()
    {
        QFETCH(QString, kind);
        QFETCH(int, icon);
        QCOMPARE(int(MessageDialogIcon(kind)), icon);
    }

    // The real message box answers with the codes the handlers compare with.
    void messageDialogAnswers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        // The answers are plain numbers and not the Answer constants, so a change to a constant's
        // value cannot pass unnoticed.
        QTest::newRow("ok") << int(ButtonsOk) << "OK" << 1;
        QTest::newRow("yes") << int(ButtonsYesNo) << "Yes" << 6;
        QTest::newRow("no") << int(ButtonsYesNo) << "No" << 7;
    }
    void messageDialogAnswers()
    {
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(int, answer);
        // Has to come before MessageDialog(), which does not return until a button is pressed.
        pressInNextMessageBox(press);
        QCOMPARE(MessageDialog(nullptr, QStringLiteral("Текст"), QStringLiteral("Подтверждение..."), buttons,
                               QStringLiteral("quest")),
                 answer);
    }

    void shutdownAsksAndNoKeepsTheWindow()
    {
        GeneratorFolder generator;
        TFormKVMain window;
        window.show();
        QList<MessageRequest> asked;
        SetMessageDialogHandler([&](const MessageRequest &request) {
            asked << request;
            return int(AnswerNo);
        });
        window.Button2->click();
        QVERIFY(window.isVisible());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("Закрыть программу?"));
        QCOMPARE(asked[0].caption, QStringLiteral("Подтверждение..."));
        QCOMPARE(asked[0].buttons, int(ButtonsYesNo));
        QCOMPARE(asked[0].icon, QMessageBox::Question);
    }

    // Yes closes and throws away the open component's working copies, nothing else.
    void shutdownDeletesOnlyWorkingCopies()
    {
        GeneratorFolder generator;
        const QString component = generator.store() + QStringLiteral("1_1_A_B");
        const QStringList names{"Hints", "Alignment", "Requires_dll", "Depend_groups", "Combobox_list"};
        // All five files get the same known content, which is compared again after the shutdown.
        for (const QString &name : names)
            WriteRaw(component + "/" + name + ".ini", "ID=1\r\n0\r\n");
        WriteRaw(component + QStringLiteral("/Tirno.ini"), "{LABEL}\r\n1\r\nLabel\r\nL\r\n{END_SCRIPT}\r\n");
        ComponentSettings settings;
        settings.englishName = QStringLiteral("B");
        settings.russianName = QStringLiteral("Б");
        settings.author = QStringLiteral("A");
        SaveInfoIni(component, settings, TFormKVMain::ForumName);
        TFormKVMain window;
        window.show();
        // The component is opened as the author opens it ("apply the changes", not a new one), so
        // the window holds it and its working copies are its own.
        QStringList said;
        SetMessageDialogHandler([&said](const MessageRequest &r) {
            said << r.text;
            // The reply depends on the question: No to creating a new component, Yes to everything
            // else, including the question about closing. The texts are collected so that a
            // failure to reach the element page prints what was asked.
            return int(r.text.startsWith(QStringLiteral("Создать новый")) ? AnswerNo : AnswerYes);
        });
        window.welcomePage()->Button3->click();
        window.chooseComponentPage()->Button6->click();
        window.settingsPage()->Button7->click();
        QVERIFY2(window.CurrentPage() == TFormKVMain::PageElements, qPrintable(said.join(" | ")));
        // The working copies must exist before the shutdown, or finding none afterwards would
        // prove nothing.
        for (const QString &name : names)
            QVERIFY(QFile::exists(component + "/" + name + ".temp"));
        window.Button2->click();
        QVERIFY(!window.isVisible());
        for (const QString &name : names) {
            QVERIFY(!QFile::exists(component + "/" + name + ".temp"));
            // The bytes are compared, not just the file's presence, so a shutdown that wrote a
            // working copy back in changed form would fail.
            QCOMPARE(ReadRaw(component + "/" + name + ".ini"), QByteArray("ID=1\r\n0\r\n"));
        }
        QVERIFY(QFile::exists(component + QStringLiteral("/Tirno.ini")));
    }

    void shutdownWithNoComponentTouchesNothing()
    {
        GeneratorFolder generator;
        // The file lies directly in the store, where a path made of the store and no component
        // name would point. With nothing open, the shutdown must not take it for a working copy of
        // its own.
        WriteRaw(generator.store() + QStringLiteral("Hints.temp"), "x");
        TFormKVMain window;
        window.show();
        SetMessageDialogHandler([](const MessageRequest &) { return int(AnswerYes); });
        window.Button2->click();
        QVERIFY(!window.isVisible());
        QVERIFY(QFile::exists(generator.store() + QStringLiteral("Hints.temp")));
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
