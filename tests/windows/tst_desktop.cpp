// The desktop seams: modal windows made per showing and freed on close, and the handler guard.
#include "Desktop.h"
#include "StoreError.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

class DesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void modalWindowIsNewEachTimeAndFreedOnClose()
    {
        QWidget main;
        main.show();
        // A QPointer turns null when its object is destroyed, so the test can see the deletion
        // without touching freed memory.
        QList<QPointer<QDialog>> made;
        auto create = [&] {
            auto *dialog = new QDialog;
            made << dialog;
            // The zero timer fires once an event loop runs, which is during the modal showing;
            // without it the dialog would wait for a user.
            QTimer::singleShot(0, dialog, &QDialog::accept);
            return dialog;
        };
        ShowModalWindow(&main, create);
        ShowModalWindow(&main, create);
        // Objects given to deleteLater are destroyed only when such events are delivered, so
        // deliver them before looking.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(made.size(), 2);
        QVERIFY(made[0].isNull());
        QVERIFY(made[1].isNull());
    }

    void modalWindowSeamSeesTheWindowInsteadOfShowingIt()
    {
        QString seen;
        SetModalWindowHandler([&](QDialog *dialog) { seen = dialog->objectName(); });
        ShowModalWindow(nullptr, [] {
            auto *dialog = new QDialog;
            dialog->setObjectName(QStringLiteral("TForm5"));
            return dialog;
        });
        // The handler refers to the local string, so it must be gone before the test returns.
        SetModalWindowHandler({});
        QCOMPARE(seen, QStringLiteral("TForm5"));
    }

    // A failing handler ends with an error box that carries the failure's own text.
    void guardShowsTheFailure()
    {
        QList<MessageRequest> shown;
        SetMessageDialogHandler([&](const MessageRequest &request) {
            shown << request;
            // Answers in the user's place, so no real box blocks the test.
            return int(AnswerOk);
        });
        RunGuarded(nullptr, [] {
            throw StoreError(QStringLiteral("Не удалось записать файл \"info.ini\": No space left on device"));
        });
        // A handler that does not throw must show nothing: the count below stays at 1.
        RunGuarded(nullptr, [] {});
        SetMessageDialogHandler({});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Ошибка..."));
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        QVERIFY(shown[0].text.contains(QStringLiteral("info.ini")));
    }
};

// Dialogs need a QApplication, which this macro creates when widgets are in use.
QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
