// The pages worked from the keyboard: Tab goes through the controls as they are read, top to
// bottom and left to right, a column of a two-column page before the next.
#include "EditingFixture.h"

#include <QApplication>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

// The names of the controls Tab reaches from the focused one, up to the bottom bar.
QStringList tabWalk()
{
    QStringList names;
    // The walk stops at Button4, when nothing holds the focus, or after 40 presses, so an order
    // that goes round without meeting Button4 ends as a failed comparison and not as a hang.
    for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (focus->objectName() == QLatin1String("Button4"))
            break;
        // The name goes in before Tab is pressed, so the starting control comes first and Button4
        // is left out.
        names << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return names;
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void tabOrder_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("order");
        // No branch of tabOrder() matches this page name, so the walk runs on the page the fixture
        // has opened.
        QTest::newRow("elements") << "elements"
                                  << QStringList{"TreeView1", "Button40", "Button41", "qt_tabwidget_tabbar", "ElementPreviewLanguage", "ScrollBox1",
                                                 "Button15", "BitBtn2", "ButtonCheckComponent", "Button9", "Button8"};
        QTest::newRow("edit a value editor")
            << "edit" << QStringList{"LabeledEdit11", "LabeledEdit12", "LabeledEdit27", "LabeledEdit28", "LabeledEdit15",
                                     "LabeledEdit16", "LabeledEdit17", "LabeledEdit26", "Button17", "Button18"};
        QTest::newRow("add a child") << "add"
                                     << QStringList{"ComboBox3", "BitBtn3", "CheckBox16", "RadioButton10", "LabeledEdit21",
                                                    "LabeledEdit20", "LabeledEdit19", "LabeledEdit18", "CheckBox1",
                                                    "CheckBox2", "Button22"};
        QTest::newRow("settings, column by column")
            << "settings" << QStringList{"LabeledEdit1", "LabeledEdit2", "LabeledEdit3", "ComboBox1", "ComboBox2",
                                         "LabeledEdit4", "LabeledEdit5", "LabeledEdit6", "LabeledEdit7", "LabeledEdit8",
                                         "LabeledEdit9", "LabeledEdit10", "Button10", "Button7"};
    }

    void tabOrder()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, order);
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        w.show();
        // QApplication::focusWidget() gives null while no window of the program is active, and
        // tabWalk() would then return an empty list.
        QApplication::setActiveWindow(&w);
        if (page == "edit") {
            f.select("3");
            w.elementPage()->Button12->click();
        } else if (page == "add") {
            f.select("2");
            w.elementPage()->Button24->click();
        } else if (page == "settings") {
            f.answers = {AnswerYes};
            w.elementPage()->Button9->click();
        }
        // The first expected name is also the starting point, so the comparison tests what follows
        // it: on the settings row the walk starts at LabeledEdit1, needs 13 presses to stand on
        // Button7, and the 14th must land on Button4.
        w.findChild<QWidget *>(order.first())->setFocus();
        // Joined into one string, a mismatch prints both orders whole; comparing the lists would
        // report the first difference.
        QCOMPARE(tabWalk().join(QLatin1Char(' ')), order.join(QLatin1Char(' ')));
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
