// The typing limits of a field: every way the user inserts text is cut to the room left, or
// refused with a warning when it holds a character Windows-1251 cannot hold, while the text the
// program sets stays whole.
#include "TypingLimit.h"

#include "Desktop.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTextEdit>
#include <QtTest>

namespace {

// Types text one character at a time, as keys that carry it.
void type(QLineEdit *field, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// Inserts text into a field the way a user does: "keys", "paste key", "menu paste", "input
// method" or "drop".
void insert(QWidget *field, const QString &way, const QString &inserted)
{
    if (way == QLatin1String("keys")) {
        for (qsizetype i = 0; i < inserted.size(); ++i) {
            // A character outside the basic plane comes as one key carrying both halves.
            const qsizetype length = inserted.at(i).isHighSurrogate() ? 2 : 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, inserted.mid(i, length));
            QApplication::sendEvent(field, &press);
            i += length - 1;
        }
    } else if (way == QLatin1String("paste key")) {
        QApplication::clipboard()->setText(inserted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("menu paste")) {
        QApplication::clipboard()->setText(inserted);
        QWidget *target = field;
        if (auto *box = qobject_cast<QTextEdit *>(field))
            target = box->viewport();
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &request);
        auto *menu = field->findChild<QMenu *>();
        QVERIFY(menu);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().startsWith(QLineEdit::tr("&Paste")) || action->objectName() == QLatin1String("edit-paste"))
                paste = action;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
        delete menu;
    } else if (way == QLatin1String("input method")) {
        QInputMethodEvent input;
        input.setCommitString(inserted);
        QApplication::sendEvent(field, &input);
    } else if (way == QLatin1String("drop")) {
        QMimeData text;
        text.setText(inserted);
        QWidget *target = field;
        if (auto *box = qobject_cast<QTextEdit *>(field))
            target = box->viewport();
        const QPoint end(target->width() - 2, target->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(end, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(end, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
}

// Every way a user inserts text, for tables of cases.
const QStringList kWays = {"keys", "paste key", "menu paste", "input method", "drop"};

} // namespace

class TestTypingLimit : public QObject
{
    Q_OBJECT

private slots:
    void insertions_data()
    {
        QTest::addColumn<QString>("start");   // set by the program
        QTest::addColumn<int>("selected");    // characters selected at the end before inserting
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("result");
        // The limit is 5 throughout.
        QTest::newRow("keys that fit") << "12" << 0 << "keys" << "345" << "12345";
        QTest::newRow("keys past the limit") << "123" << 0 << "keys" << "456" << "12345";
        QTest::newRow("keys into a longer text") << "1234567" << 0 << "keys" << "8" << "1234567";
        QTest::newRow("keys over a selection") << "12345" << 2 << "keys" << "ab" << "123ab";
        QTest::newRow("key over part of a longer text") << "1234567" << 3 << "keys" << "ab" << "1234a";
        QTest::newRow("paste key that fits") << "1" << 0 << "paste key" << "abc" << "1abc";
        QTest::newRow("paste key cut") << "123" << 0 << "paste key" << "abcdef" << "123ab";
        QTest::newRow("paste key into a longer text") << "1234567" << 0 << "paste key" << "a" << "1234567";
        QTest::newRow("menu paste cut") << "123" << 0 << "menu paste" << "abcdef" << "123ab";
        QTest::newRow("menu paste over a selection") << "12345" << 1 << "menu paste" << "xyz" << "1234x";
        QTest::newRow("menu paste that fits") << "1" << 0 << "menu paste" << "abc" << "1abc";
        QTest::newRow("input method cut") << "1234" << 0 << "input method" << "xy" << "1234x";
        QTest::newRow("input method into a longer text") << "1234567" << 0 << "input method" << "x" << "1234567";
        QTest::newRow("drop cut") << "123" << 0 << "drop" << "abcdef" << "123ab";
        QTest::newRow("drop that fits") << "123" << 0 << "drop" << "ab" << "123ab";
    }

    void insertions()
    {
        QFETCH(QString, start);
        QFETCH(int, selected);
        QFETCH(QString, way);
        QFETCH(QString, inserted);
        QFETCH(QString, result);
        QLineEdit field;
        LimitTyping(&field, 5);
        field.show();
        field.setText(start);
        QCOMPARE(field.text(), start);
        field.setSelection(int(start.size()), -selected);

        insert(&field, way, inserted);
        QCOMPARE(field.text(), result);
    }

    // A character Windows-1251 cannot hold is refused whichever way it comes, in a one-line field
    // and in a description box: nothing of the insertion goes in and the warning names it.
    // Characters the code page holds go in as usual.
    void codePageRefusal_data()
    {
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("result");  // the field held "Caf" before
        QTest::addColumn<QString>("named");   // the character the warning names; empty: no warning
        for (const bool box : {false, true}) {
            for (const QString &way : kWays) {
                const QByteArray name = (box ? "box, " : "field, ") + way.toUtf8();
                QTest::newRow(name + ", accented letter") << box << way << "é" << "Caf" << "\"é\" (U+00E9)";
                QTest::newRow(name + ", emoji") << box << way << "😀" << "Caf" << "(U+1F600)";
                QTest::newRow(name + ", Cyrillic and the euro") << box << way << "е €" << "Cafе €" << "";
            }
            QTest::newRow(box ? "box, pasted text refused whole" : "field, pasted text refused whole")
                << box << "paste key" << "e au lait, Zoë" << "Caf" << "\"ë\" (U+00EB)";
        }
    }

    void codePageRefusal()
    {
        QFETCH(bool, box);
        QFETCH(QString, way);
        QFETCH(QString, inserted);
        QFETCH(QString, result);
        QFETCH(QString, named);
        QStringList warnings;
        SetMessageDialogHandler([&warnings](const MessageRequest &request) {
            warnings << request.text;
            return int(AnswerOk);
        });
        QLineEdit field;
        CodePageTextEdit description;
        QWidget *target = &field;
        if (box) {
            target = &description;
            description.setPlainText(QStringLiteral("Caf"));
            description.moveCursor(QTextCursor::End);
        } else {
            RefuseCharactersOutsideCodePage(&field);
            field.setText(QStringLiteral("Caf"));
        }
        target->show();
        QVERIFY(QTest::qWaitForWindowExposed(target));
        insert(target, way, inserted);
        QCoreApplication::processEvents();  // the warning on an input method's text comes after it
        SetMessageDialogHandler(nullptr);
        QCOMPARE(box ? description.toPlainText() : field.text(), result);
        if (named.isEmpty()) {
            QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        } else {
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().contains(named) && warnings.first().contains("Windows-1251"),
                     qPrintable(warnings.first()));
        }
    }

    // The text the program sets is never refused; the rule may follow the file's encoding; and it
    // combines with the length limit on one field.
    void codePageRefusalKeepsSetTextAndFollowsTheFile()
    {
        int warnings = 0;
        SetMessageDialogHandler([&warnings](const MessageRequest &) {
            ++warnings;
            return int(AnswerOk);
        });
        bool keptInCodePage = true;
        QLineEdit field;
        LimitTyping(&field, 6);
        RefuseCharactersOutsideCodePage(&field, [&keptInCodePage] { return keptInCodePage; });
        field.setText(QStringLiteral("Zoë"));
        QCOMPARE(field.text(), QStringLiteral("Zoë"));
        insert(&field, "keys", "ë");
        QCOMPARE(field.text(), QStringLiteral("Zoë"));
        QCOMPARE(warnings, 1);
        insert(&field, "keys", "abcd");
        QCOMPARE(field.text(), QStringLiteral("Zoëabc"));
        field.clear();
        keptInCodePage = false;  // the file is UTF-8 now
        insert(&field, "keys", "Zoë 😀");
        QCOMPARE(field.text(), QStringLiteral("Zoë 😀"));
        QCOMPARE(warnings, 1);
        SetMessageDialogHandler(nullptr);
    }

    // A longer text from a file can be shortened; typing works again once there is room.
    void longerTextShortenedThenTypedInto()
    {
        QLineEdit field;
        LimitTyping(&field, 5);
        field.setText(QStringLiteral("1234567"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("123456"));
        type(&field, QStringLiteral("x"));
        QCOMPARE(field.text(), QStringLiteral("123456"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClick(&field, Qt::Key_Backspace);
        type(&field, QStringLiteral("xy"));
        QCOMPARE(field.text(), QStringLiteral("1234x"));
        // Keys that type nothing still work at the limit.
        QTest::keyClick(&field, Qt::Key_Home);
        QCOMPARE(field.cursorPosition(), 0);
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field.selectedText(), QStringLiteral("1234x"));
    }
};

QTEST_MAIN(TestTypingLimit)
#include "tst_typinglimit.moc"
