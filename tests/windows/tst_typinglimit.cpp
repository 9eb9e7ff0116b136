// The typing limit of a field: every way the user inserts text is cut to the room left, while
// the text the program sets stays whole.
#include "TypingLimit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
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

        if (way == QLatin1String("keys")) {
            type(&field, inserted);
        } else if (way == QLatin1String("paste key")) {
            QApplication::clipboard()->setText(inserted);
            QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        } else if (way == QLatin1String("menu paste")) {
            QApplication::clipboard()->setText(inserted);
            QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), field.mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(&field, &request);
            auto *menu = field.findChild<QMenu *>();
            QVERIFY(menu);
            QAction *paste = nullptr;
            for (QAction *action : menu->actions())
                if (action->text().startsWith(QLineEdit::tr("&Paste")))
                    paste = action;
            QVERIFY(paste);
            paste->trigger();
            menu->close();
        } else if (way == QLatin1String("input method")) {
            QInputMethodEvent input;
            input.setCommitString(inserted);
            QApplication::sendEvent(&field, &input);
        } else if (way == QLatin1String("drop")) {
            QMimeData text;
            text.setText(inserted);
            const QPoint end(field.width() - 2, field.height() / 2);
            QDragEnterEvent enter(end, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&field, &enter);
            QDropEvent drop(end, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&field, &drop);
        }
        QCOMPARE(field.text(), result);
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
