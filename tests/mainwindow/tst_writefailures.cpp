// Every write of the main commands failed in turn: the failure is shown, naming its file, and no
// file is left half-written.
#include "EditingFixture.h"
#include "WriteFailures.h"

#include "UnitInfoUnitFormE.h"

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

// The error boxes among the messages shown.
QStringList errorsOf(const QList<MessageRequest> &messages)
{
    QStringList errors;
    for (const MessageRequest &message : messages)
        if (message.kind == QLatin1String("error"))
            errors << message.text;
    return errors;
}

// A fresh copy of the demo folder with the component's element page open; returns the store.
QString openElementPage(std::unique_ptr<WorkflowFixture> &f)
{
    f.reset();  // the old fixture first: it takes its message answers away with it
    f = std::make_unique<WorkflowFixture>();
    f->open(kTanks);
    f->answers = {AnswerNo};
    f->window->settingsPage()->Button7->click();
    f->messages.clear();
    return f->store();
}

// Changes an element's Russian hint through the edit page, as the author does.
void editHint(EditingFixture &f, const QString &id, const QString &hint)
{
    f.select(id);
    f.w().elementPage()->Button12->click();
    QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageEditElement));
    f.w().editElementPage()->LabeledEdit27->setText(hint);
    f.w().editElementPage()->Button17->click();
    QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageElements));
}

} // namespace

class WriteFailuresTest : public QObject
{
    Q_OBJECT

private slots:
    void settingsNext()
    {
        std::unique_ptr<WorkflowFixture> f;
        WriteFailureRun::check(
            [&] {
                f.reset();  // the old fixture first: it takes its message answers away with it
                f = std::make_unique<WorkflowFixture>();
                f->open(kTanks);
                f->messages.clear();
                return f->store();
            },
            [&] {
                f->answers = {AnswerNo};
                f->window->settingsPage()->Button7->click();
                return errorsOf(f->messages);
            });
    }

    // The element page's Next: folders, the script, the committed attribute files and the steps.
    void commit()
    {
        std::unique_ptr<WorkflowFixture> f;
        WriteFailureRun::check(
            [&] {
                const QString store = openElementPage(f);
                f->window->session().PendingSteps.append(QStringLiteral("3"), QStringLiteral("10"));
                return store;
            },
            [&] {
                f->window->elementPage()->Button8->click();
                return errorsOf(f->messages);
            });
    }

    // A commit that fails at any write, then more editing and a commit that succeeds: every file
    // ends as the same edits committed without the failure. No element loses its attributes.
    void commitFailsThenSucceeds()
    {
        auto editAndCommit = [](EditingFixture &f, bool failFirst, int failing, QString *failed) {
            editHint(f, QStringLiteral("4"), QStringLiteral("Первая правка"));
            if (failFirst) {
                *failed = WriteFailureRun::failingWrite(failing, [&] { f.w().elementPage()->Button8->click(); });
                // The error was shown; the commit either stopped on the element page or, with only
                // a working copy left undeleted or its version not recorded, reached the folders page.
                if (WriteFailureRun::isHistoryWrite(*failed))
                    QVERIFY2(f.lastMessage().contains(QStringLiteral("не записана в историю")), qPrintable(*failed));
                else
                    QVERIFY2(!errorsOf(f.messages).isEmpty(), qPrintable(*failed));
                if (f.w().CurrentPage() == TFormKVMain::PageFolders)
                    f.w().foldersPage()->Button32->click();
                QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageElements));
                f.messages.clear();
            }
            editHint(f, QStringLiteral("2"), QStringLiteral("Вторая правка"));
            f.w().elementPage()->Button8->click();
            QVERIFY2(errorsOf(f.messages).isEmpty(), qPrintable(errorsOf(f.messages).join('\n')));
            QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageFolders));
        };

        EditingFixture clean(kTanks);
        editAndCommit(clean, false, 0, nullptr);
        const WriteFailureRun::Files expected = WriteFailureRun::snapshot(clean.store());

        QStringList writes;
        {
            EditingFixture counting(kTanks);
            editHint(counting, QStringLiteral("4"), QStringLiteral("Первая правка"));
            writes = WriteFailureRun::writesOf([&] { counting.w().elementPage()->Button8->click(); });
        }
        QVERIFY(writes.size() > 5);
        for (int failing : WriteFailureRun::writesToFail(writes)) {
            EditingFixture f(kTanks);
            QString failed;
            editAndCommit(f, true, failing, &failed);
            QVERIFY2(WriteFailureRun::snapshot(f.store()) == expected,
                     qPrintable(QStringLiteral("write %1 (%2) failed: the commit after it differs").arg(failing).arg(failed)));
        }
    }

    // The settings page's Next failing at any write returns to the settings page as it was, with
    // nothing of the element page left; the next try succeeds as if nothing had happened. For an
    // existing component and for a new one.
    void settingsNextFailsThenSucceeds_data()
    {
        QTest::addColumn<bool>("newComponent");
        QTest::newRow("existing component") << false;
        QTest::newRow("new component") << true;
    }
    void settingsNextFailsThenSucceeds()
    {
        QFETCH(bool, newComponent);
        auto prepare = [&](EditingFixture &f) {
            if (newComponent) {
                f.window->welcomePage()->Button1->click();
                f.window->settingsPage()->LabeledEdit1->setText(QStringLiteral("Light Tanks"));
                f.window->settingsPage()->LabeledEdit2->setText(QStringLiteral("Лёгкие танки"));
                f.window->settingsPage()->LabeledEdit4->setText(QStringLiteral("Ivan"));
            } else {
                f.open(kTanks);
            }
            f.messages.clear();
        };
        auto next = [](EditingFixture &f) {
            f.answers = {AnswerNo, AnswerNo};
            f.window->settingsPage()->Button7->click();
        };

        EditingFixture clean;
        prepare(clean);
        const QStringList writes = WriteFailureRun::writesOf([&] { next(clean); });
        QCOMPARE(clean.w().CurrentPage(), int(TFormKVMain::PageElements));
        const WriteFailureRun::Files expected = WriteFailureRun::snapshot(clean.store());

        for (int failing : WriteFailureRun::writesToFail(writes)) {
            EditingFixture f;
            prepare(f);
            const WriteFailureRun::Files before = WriteFailureRun::snapshot(f.store());
            const QString failed = WriteFailureRun::failingWrite(failing, [&] { next(f); });
            const QString context = QStringLiteral("write %1 (%2)").arg(failing).arg(failed);
            TFormKVMain &w = f.w();
            if (WriteFailureRun::isHistoryWrite(failed)) {
                // The settings are written and the element page open; only the version is missing.
                QVERIFY2(f.lastMessage().contains(QStringLiteral("не записана в историю")), qPrintable(context));
                QVERIFY2(errorsOf(f.messages).isEmpty(), qPrintable(context));
                QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
                QVERIFY2(WriteFailureRun::snapshot(f.store()) == expected, qPrintable(context));
                continue;
            }
            QVERIFY2(errorsOf(f.messages).value(0).contains(QFileInfo(failed).fileName()), qPrintable(context));
            QVERIFY2(w.CurrentPage() == TFormKVMain::PageSettings, qPrintable(context));
            QCOMPARE(w.settingsPage()->LabeledEdit1->text(), newComponent ? QStringLiteral("Light Tanks") : QStringLiteral("Heavy Tanks"));
            QCOMPARE(w.elementPage()->TreeView1->topLevelItemCount(), 0);
            QVERIFY(w.session().WorkingScript.isEmpty());
            QCOMPARE(w.session().IsNewComponent, newComponent);
            QVERIFY2(WriteFailureRun::snapshot(f.store()).keys().filter(".temp").isEmpty(), qPrintable(context));
            if (newComponent)
                QVERIFY2(WriteFailureRun::snapshot(f.store()) == before, qPrintable(context));

            f.messages.clear();
            next(f);
            QVERIFY2(errorsOf(f.messages).isEmpty(), qPrintable(context));
            QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
            QVERIFY2(WriteFailureRun::snapshot(f.store()) == expected, qPrintable(context));
        }
    }

    void screenshot()
    {
        QTemporaryDir pictures;
        const QString picture = pictures.filePath(QStringLiteral("shot.jpg"));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(picture, "JPG"));
        std::unique_ptr<WorkflowFixture> f;
        WriteFailureRun::check(
            [&] {
                SetOpenFileDialogHandler([&](const QString &, const QString &) { return picture; });
                return openElementPage(f);
            },
            [&] {
                f->window->session().SelectedElementId = QStringLiteral("4");
                f->window->elementPage()->Button13->setEnabled(true);
                f->window->elementPage()->Button13->click();
                return errorsOf(f->messages);
            });
        SetOpenFileDialogHandler({});
    }

    void unitDescription()
    {
        std::unique_ptr<WorkflowFixture> f;
        WriteFailureRun::check(
            [&] { return openElementPage(f); },
            [&] {
                SetModalWindowHandler([](QDialog *window) {
                    auto *editor = qobject_cast<TForm2 *>(window);
                    editor->Edit1->setText(QStringLiteral("30"));
                    editor->Memo1->setPlainText(QStringLiteral("Новое описание юнита."));
                    editor->Memo2->setPlainText(QStringLiteral("A new description."));
                    editor->Button1Click();
                });
                f->window->session().SelectedElementId = QStringLiteral("2");
                f->window->elementPage()->N2->trigger();
                SetModalWindowHandler({});
                return errorsOf(f->messages);
            });
    }

    void shutdown()
    {
        std::unique_ptr<WorkflowFixture> f;
        WriteFailureRun::check(
            [&] {
                const QString store = openElementPage(f);
                f->window->show();
                return store;
            },
            [&] {
                f->window->Button2->click();
                return errorsOf(f->messages);
            });
    }
};

QTEST_MAIN(WriteFailuresTest)
#include "tst_writefailures.moc"
