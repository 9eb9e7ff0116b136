// Every write of the main commands failed in turn: the failure is shown, naming its file, and no
// file is left half-written.
#include "WorkflowFixture.h"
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
    f->window->Button7->click();
    f->messages.clear();
    return f->store();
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
                f->window->Button7->click();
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
                f->window->PendingSteps.append(QStringLiteral("3"), QStringLiteral("10"));
                return store;
            },
            [&] {
                f->window->Button8->click();
                return errorsOf(f->messages);
            });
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
                f->window->SelectedElementId = QStringLiteral("4");
                f->window->Button13->setEnabled(true);
                f->window->Button13->click();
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
                f->window->SelectedElementId = QStringLiteral("2");
                f->window->N2->trigger();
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
