// How the preview answers clicks: level-1 boxes switch their children, radio groups, dependent
// chains, drop-down lists and the level-2 value editors' memory.
#include "PreviewFixture.h"

#include "FrameParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using K = ElementKind;

namespace {

// The index counts add() calls from 0, so it is one less than the ID the tests use. It must name a
// check box element, since callers dereference the result without a check.
QCheckBox *box(const PreviewFixture &f, int i) { return PartsOf(f.frame(i)).checkBox; }
QRadioButton *radio(const PreviewFixture &f, int i) { return PartsOf(f.frame(i)).radio; }
bool editorEnabled(const PreviewFixture &f, int i) { return PartsOf(f.frame(i)).numberField->isEnabled(); }

} // namespace

// Tests that need a preview build their own PreviewFixture, so no state passes between them;
// exampleChain() works on three bare check boxes instead.
class BehaviourTest : public QObject
{
    Q_OBJECT

private slots:
    void afterTheBuild()
    {
        // Without any click, only the level-1 box can be operated. The radio button has no choice
        // yet either: that comes when the level-1 box is checked, as radioGroupAlwaysHasAChoice()
        // shows.
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Танк");
        f.add(K::ValueEditor1, "2", "Цена");
        f.add(K::CheckBox2, "3", "Броня");
        f.add(K::RadioButton, "4", "Пушка");
        QVERIFY(f.run());
        QVERIFY(box(f, 0)->isEnabled() && !box(f, 0)->isChecked());
        QVERIFY(!editorEnabled(f, 1));
        QVERIFY(!box(f, 2)->isEnabled() && !box(f, 2)->isChecked());
        QVERIFY(!radio(f, 3)->isEnabled() && !radio(f, 3)->isChecked());
    }

    void levelOneSwitchesChildrenAndKeepsTheirState()
    {
        // Ownership follows the order of add(): frames 1 to 3 stand between the level-1 boxes at 0
        // and 4 and belong to box 0, while frame 5 belongs to box 4.
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Танк");
        f.add(K::ValueEditor1, "2", "Цена");
        f.add(K::CheckBox2, "3", "Броня");
        f.add(K::CheckBox2, "4", "Пушка");
        f.add(K::CheckBox1, "5", "Другое");
        f.add(K::CheckBox2, "6", "Чужой");
        QVERIFY(f.run());
        box(f, 0)->setChecked(true);
        QVERIFY(editorEnabled(f, 1));
        QVERIFY(box(f, 2)->isEnabled() && box(f, 3)->isEnabled());
        QVERIFY(!box(f, 5)->isEnabled());  // the next level-1 box's child is not touched
        // Checked here so that the last line can tell disabling from clearing: switching the
        // parent off must leave this box checked.
        box(f, 2)->setChecked(true);
        box(f, 0)->setChecked(false);
        QVERIFY(!editorEnabled(f, 1));
        QVERIFY(!box(f, 2)->isEnabled() && !box(f, 3)->isEnabled());
        QVERIFY(box(f, 2)->isChecked());
    }

    void radioGroupAlwaysHasAChoice()
    {
        // Checking the level-1 box while no radio button is chosen picks the first one, frame 1.
        // Switching the box off disables the group but leaves that choice in place.
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Эпоха");
        f.add(K::RadioButton, "2", "Древность");
        f.add(K::RadioButton, "3", "Средневековье");
        f.add(K::RadioButton, "4", "Новое время");
        QVERIFY(f.run());
        box(f, 0)->setChecked(true);
        QVERIFY(radio(f, 1)->isEnabled() && radio(f, 1)->isChecked());
        QVERIFY(!radio(f, 2)->isChecked());
        box(f, 0)->setChecked(false);
        QVERIFY(!radio(f, 1)->isEnabled());
        QVERIFY(radio(f, 1)->isChecked());
    }

    // Choosing a radio button unchooses the others and hands the level-2 value editor over.
    void radioExclusionSwitchesValueEditors()
    {
        // A level-2 value editor belongs to the option added just before it: editor 2 to radio
        // button 1, editor 4 to radio button 3.
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Эпоха");
        f.add(K::RadioButton, "2", "Древность");
        f.add(K::ValueEditor2, "3", "Золото");
        f.add(K::RadioButton, "4", "Средневековье");
        f.add(K::ValueEditor2, "5", "Серебро");
        QVERIFY(f.run());
        box(f, 0)->setChecked(true);
        QVERIFY(radio(f, 1)->isChecked());
        QVERIFY(editorEnabled(f, 2));
        QVERIFY(!editorEnabled(f, 4));
        // click() emits clicked() as a user's click does; setChecked() would not.
        radio(f, 3)->click();
        QVERIFY(radio(f, 3)->isChecked());
        QVERIFY(!radio(f, 1)->isChecked());
        QVERIFY(!editorEnabled(f, 2));
        QVERIFY(editorEnabled(f, 4));
        radio(f, 3)->click();  // a click on the chosen one keeps it chosen
        QVERIFY(radio(f, 3)->isChecked());
    }

    void dependentChain_data()
    {
        QTest::addColumn<QList<int>>("clicks");  // frame index to toggle, in order
        QTest::addColumn<QList<bool>>("checked"); // a, b, c afterwards
        QTest::newRow("checking a checks b and c") << QList<int>{1} << QList<bool>{true, true, true};
        QTest::newRow("checking b checks c only") << QList<int>{2} << QList<bool>{false, true, true};
        // Click 1 first brings the chain to true, true, true, so toggling frame 3 is an
        // unchecking, which then spreads back to a and b.
        QTest::newRow("unchecking c unchecks a and b") << QList<int>{1, 3} << QList<bool>{false, false, false};
        QTest::newRow("unchecking b unchecks a") << QList<int>{1, 2} << QList<bool>{false, false, true};
    }
    void dependentChain()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<bool>, checked);
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Осадные");
        f.add(K::CheckBox2, "2", "Катапульта");
        f.add(K::CheckBox2, "3", "Требушет");
        f.add(K::CheckBox2, "4", "Пушка");
        f.add(K::CheckBox1, "5", "Другие");
        f.add(K::CheckBox2, "6", "Не в группе");
        // ID=1 names the first level-1 box, so frames 1 to 3 form the chain. Frame 5 stands under
        // the box with ID 5 and must stay out of it.
        f.attribute("Depend_groups", {"ID=1", "1"});
        QVERIFY(f.run());
        box(f, 0)->setChecked(true);
        // Toggles from the state at that moment, which an earlier click may have changed through
        // the chain.
        for (int i : clicks)
            box(f, i)->setChecked(!box(f, i)->isChecked());
        QCOMPARE((QList<bool>{box(f, 1)->isChecked(), box(f, 2)->isChecked(), box(f, 3)->isChecked()}), checked);
        QVERIFY(!box(f, 5)->isChecked());
        QVERIFY(!f.behaviour.chainUpdateRunning());
    }

    void dropDownChoosesTheRadioAtItsPosition()
    {
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Эпоха");
        f.add(K::RadioButton, "2", "Древность");
        f.add(K::RadioButton, "3", "Средневековье");
        f.add(K::RadioButton, "4", "Новое время");
        f.attribute("Combobox_list", {"ID=1", "1"});
        QVERIFY(f.run());
        QComboBox *list = PartsOf(f.frame(0)).dropDown;
        QVERIFY(!list->isEnabled());
        box(f, 0)->setChecked(true);
        QVERIFY(list->isEnabled());
        list->setCurrentIndex(2);
        // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the test
        // emits it itself. Position 2 is the third radio button, which is frame 3 because the
        // level-1 box takes frame 0.
        emit list->activated(2);
        QVERIFY(radio(f, 3)->isChecked());
        QVERIFY(!radio(f, 1)->isChecked());
    }

    // A level-2 value editor remembers its option's choice while the level-1 box is off.
    void levelTwoEditorMemory()
    {
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Осадные");
        f.add(K::CheckBox2, "2", "Катапульта");
        f.add(K::CheckBox2, "3", "Требушет");
        // Follows the second box, so the click on the first one below can reach this editor only
        // through the chain.
        f.add(K::ValueEditor2, "4", "Число");
        f.attribute("Depend_groups", {"ID=1", "1"});
        QVERIFY(f.run());
        box(f, 1)->setChecked(true);  // the chain checks the second box too, while both are disabled
        QVERIFY(box(f, 2)->isChecked());
        QVERIFY(!editorEnabled(f, 3));
        // The enabled state of the memory widget records that the option is chosen, while the
        // editor itself stays disabled until the level-1 box is on.
        QVERIFY(PartsOf(f.frame(3)).memory->isEnabled());
        box(f, 0)->setChecked(true);
        QVERIFY(editorEnabled(f, 3));
    }

    void exampleChain_data()
    {
        QTest::addColumn<QList<bool>>("before");
        QTest::addColumn<int>("toggle");
        QTest::addColumn<QList<bool>>("after");
        QTest::newRow("check 1") << QList<bool>{false, false, false} << 0 << QList<bool>{true, true, true};
        QTest::newRow("check 2") << QList<bool>{false, false, false} << 1 << QList<bool>{false, true, true};
        QTest::newRow("uncheck 2") << QList<bool>{true, true, true} << 1 << QList<bool>{false, false, true};
        QTest::newRow("uncheck 3") << QList<bool>{true, true, true} << 2 << QList<bool>{false, false, false};
        // Nothing stands before the first box, so unchecking it changes no other.
        QTest::newRow("uncheck 1") << QList<bool>{true, true, true} << 0 << QList<bool>{false, true, true};
    }
    void exampleChain()
    {
        QFETCH(QList<bool>, before);
        QFETCH(int, toggle);
        QFETCH(QList<bool>, after);
        QCheckBox a, b, c;
        QList<QCheckBox *> boxes{&a, &b, &c};
        // The starting states are set before the handlers are connected; otherwise the setup
        // itself would run the chain and spoil them.
        for (int i = 0; i < 3; ++i)
            boxes[i]->setChecked(before[i]);
        // The sender is captured by value because the loop variable is gone when the signal
        // arrives. The three boxes are captured by reference, as they live until the end of the
        // test.
        for (QCheckBox *sender : boxes)
            QObject::connect(sender, &QCheckBox::toggled, [&, sender] { ExampleChainClick(&a, &b, &c, sender); });
        boxes[toggle]->setChecked(!before[toggle]);
        QCOMPARE((QList<bool>{a.isChecked(), b.isChecked(), c.isChecked()}), after);
    }
};

// The moc include after this is needed because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(BehaviourTest)
#include "tst_behaviour.moc"
