// Selecting elements in the tree: kind, toolbar, edit-page groups and values, highlight, reset.
#include "EditingFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");
const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");

// The order matters: the expected names in selectByKind_data are compared with the enabled buttons
// as a list, so each row must name its buttons in this order. Button15 is left out because it
// stays enabled with no element selected, which rootResets checks on its own.
QList<QAbstractButton *> toolbar(const TFormKVMain &w)
{
    return {w.elementPage()->Button12, w.elementPage()->BitBtn4, w.elementPage()->Button16, w.elementPage()->Button20, w.elementPage()->Button19, w.elementPage()->Button24,
            w.elementPage()->Button13, w.elementPage()->Button14, w.elementPage()->Button38, w.elementPage()->Button39, w.elementPage()->BitBtn1};
}

// Asks isHidden and not isVisible: a group on a page that is not on screen is never visible, but
// it counts as hidden only when it was hidden itself. LabeledEdit28 is not listed, since
// selectByKind compares it with LabeledEdit27 directly.
QStringList shownGroups(const TFormKVMain &w)
{
    QStringList shown;
    // A braced list in a range-for needs one common element type, so the last entry is cast to
    // QWidget to match the panels.
    for (QWidget *group : {w.editElementPage()->Panel10, w.editElementPage()->Panel1, w.editElementPage()->Panel15, w.editElementPage()->Panel17, static_cast<QWidget *>(w.editElementPage()->LabeledEdit27)})
        if (!group->isHidden())
            shown << group->objectName();
    return shown;
}

// The highlight is told from the frame's own Window colour: the palette's Dark for the selected
// element, Light once the selection has moved on or gone back to the root.
QColor background(const QWidget *frame)
{
    return frame->palette().color(QPalette::Window);
}

} // namespace

// Each test opens a demo component in an EditingFixture of its own, selects elements by ID, and
// then reads the session, the element page's buttons and the edit page's fields. Files a test
// rewrites are written after the component is opened and before the selection, because it is the
// selection that has to pick them up.
class SelectionTest : public QObject
{
    Q_OBJECT

private slots:
    // One row for each kind of frame, with variants for position, children and screenshots.
    // Comparing neighbouring rows shows what each button depends on: Button16 is missing for a
    // first element, Button20 for a last one, Button24 where a child cannot be added.
    void selectByKind_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<bool>("hasValueEditor");

        // Shared by the two value editors only. The other rows spell out their whole list, so that
        // a change to one kind does not alter the expectation of another.
        const QString common = QStringLiteral("Button12 Button19");
        auto list = [](const QString &names) { return names.split(QLatin1Char(' '), Qt::SkipEmptyParts); };
        // The first element: no move up; a label takes no child and has no unit information.
        QTest::newRow("label, first") << kTanks << "1" << 7 << list("Button12 Button20 Button19") << list("Panel1") << false;
        // Main and English screenshot: delete both, show the English one; a value editor of its own.
        QTest::newRow("check box 1 with both screenshots")
            << kTanks << "2" << 2 << list("Button12 BitBtn4 Button16 Button20 Button19 Button24 Button14 Button39 BitBtn1")
            << list("Panel15 Panel17 LabeledEdit27") << true;
        QTest::newRow("value editor 1: never moved")
            << kTanks << "3" << 5 << list(common) << list("Panel10 LabeledEdit27") << false;
        // Element 4 already has its child, so Button24 is off, while hasValueEditor is still
        // false: in this table that flag is true only for the level-1 check box of kind 2.
        QTest::newRow("check box 2 with a child: no add child")
            << kTanks << "4" << 3 << list("Button12 BitBtn4 Button16 Button20 Button19 Button13")
            << list("Panel15 LabeledEdit27") << false;
        QTest::newRow("value editor 2") << kTanks << "5" << 6 << list(common) << list("Panel10 LabeledEdit27") << false;
        // The counterpart of element 4: the same kind 3, but without a child, so Button24 is on,
        // and at the end of the component, so Button20 is off.
        QTest::newRow("check box 2, last")
            << kTanks << "6" << 3 << list("Button12 BitBtn4 Button16 Button19 Button24 Button13")
            << list("Panel15 LabeledEdit27") << false;
        // Kind 1 against kind 2 above: with no main screenshot Button13 is offered instead of
        // Button14, and neither Button38 nor Button39 is enabled.
        QTest::newRow("check box 1 without screenshot or value editor")
            << kOptions << "7" << 1 << list("Button12 BitBtn4 Button16 Button20 Button19 Button24 Button13")
            << list("Panel15 Panel17 LabeledEdit27") << false;
        QTest::newRow("radio button")
            << kOptions << "3" << 8 << list("Button12 BitBtn4 Button16 Button20 Button19 Button24 Button13")
            << list("Panel15 LabeledEdit27") << false;
        // A main screenshot without an English one: only adding the English one is offered.
        QTest::newRow("radio button with main screenshot")
            << kOptions << "4" << 9 << list("Button12 BitBtn4 Button16 Button20 Button19 Button24 Button14 Button38")
            << list("Panel15 LabeledEdit27") << false;
        // Mirrors the first row: the last label keeps Button16 and loses Button20, where the first
        // one has it the other way round.
        QTest::newRow("label, last") << kOptions << "11" << 7 << list("Button12 Button16 Button19") << list("Panel1") << false;
    }

    void selectByKind()
    {
        QFETCH(QString, component);
        QFETCH(QString, id);
        QFETCH(int, kind);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, groups);
        QFETCH(bool, hasValueEditor);

        EditingFixture f(component);
        TFormKVMain &w = f.w();
        f.select(id);
        QCOMPARE(w.session().SelectedElementId, id);
        QCOMPARE(w.session().SelectedFrameKind, kind);
        QCOMPARE(EnabledOf(toolbar(w)), enabled);
        QCOMPARE(shownGroups(w), groups);
        // Both hint fields must come and go together; shownGroups reports only LabeledEdit27.
        QCOMPARE(w.editElementPage()->LabeledEdit28->isHidden(), w.editElementPage()->LabeledEdit27->isHidden());
        QCOMPARE(w.session().SelectedHasValueEditor, hasValueEditor);
        QCOMPARE(w.session().LastSelectedNodeText, f.node(id)->text(0));
        // Of each pair sharing a place, exactly one button shows.
        QVERIFY(w.elementPage()->Button13->isHidden() != w.elementPage()->Button14->isHidden());
        // The enabled list cannot show this: for a value editor none of the four screenshot
        // buttons is enabled, yet one of each pair must still be showing.
        QVERIFY(w.elementPage()->Button38->isHidden() != w.elementPage()->Button39->isHidden());
        QCOMPARE(background(f.frame(id)), w.palette().color(QPalette::Dark));
    }

    // Captions as the preview holds them, and the values of the working copies with baselines.
    void loadsValues()
    {
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        f.select(QStringLiteral("2"));
        QCOMPARE(w.session().SelectedCaptionRus, QStringLiteral("Начальная эпоха"));
        QCOMPARE(w.session().SelectedCaptionEng, QStringLiteral("Starting era"));
        QCOMPARE(w.editElementPage()->LabeledEdit27->text(), QStringLiteral("Эпоха, с которой начинается игра."));
        QCOMPARE(w.editElementPage()->LabeledEdit28->text(), QStringLiteral("The era the game starts in."));
        QCOMPARE(w.editElementPage()->LabeledEdit27->toolTip(), w.editElementPage()->LabeledEdit27->text());
        QVERIFY(!w.editElementPage()->CheckBox11->isChecked());
        QVERIFY(w.editElementPage()->CheckBox18->isChecked());
        QVERIFY(w.editElementPage()->CheckBox19->isChecked());

        // Element 7 has the opposite flags of element 2, so this proves that a selection clears
        // boxes as well as setting them.
        f.select(QStringLiteral("7"));
        QVERIFY(w.editElementPage()->CheckBox11->isChecked() && w.editElementPage()->CheckBox15->isChecked());
        QVERIFY(!w.editElementPage()->CheckBox18->isChecked() && !w.editElementPage()->CheckBox19->isChecked());

        // The alignment is held by two sets of radio buttons that have to agree: 4 and 7 for left,
        // 5 and 8 for the reset value, 6 and 9 for right.
        f.select(QStringLiteral("1"));  // alignment right
        QVERIFY(w.editElementPage()->RadioButton6->isChecked() && w.editElementPage()->RadioButton9->isChecked());
        // Selected straight after a right-aligned element, so the buttons must really return to 5
        // and 8. The hint field is empty but still shown: hiding depends on the kind of element
        // and not on the text.
        f.select(QStringLiteral("8"));  // no entry anywhere: the reset values
        QVERIFY(w.editElementPage()->LabeledEdit27->text().isEmpty() && w.editElementPage()->LabeledEdit28->text().isEmpty());
        QVERIFY(!w.editElementPage()->LabeledEdit27->isHidden());
        QVERIFY(!w.editElementPage()->CheckBox3->isChecked() && !w.editElementPage()->CheckBox4->isChecked());
        QVERIFY(w.editElementPage()->RadioButton5->isChecked() && w.editElementPage()->RadioButton8->isChecked());

        // The value editor's numbers from its up-down, the step from "Increment.ini".
        f.select(QStringLiteral("6"));
        QCOMPARE(w.editElementPage()->LabeledEdit15->text(), QStringLiteral("0"));
        QCOMPARE(w.editElementPage()->LabeledEdit16->text(), QStringLiteral("1000"));
        QCOMPARE(w.editElementPage()->LabeledEdit17->text(), QStringLiteral("200"));
        QCOMPARE(w.editElementPage()->LabeledEdit26->toolTip(), w.editElementPage()->LabeledEdit26->text());
        // A check box after it: the numbers reset, the default value stays, the group hides.
        f.select(QStringLiteral("7"));
        QCOMPARE(w.editElementPage()->LabeledEdit15->text(), QStringLiteral("0"));
        QCOMPARE(w.editElementPage()->LabeledEdit16->text(), QStringLiteral("1"));
        QCOMPARE(w.editElementPage()->LabeledEdit26->text(), QStringLiteral("1"));
        // The one number that a selection does not reset: 200 is left over from element 6, while
        // the maximum went from 1000 back to 1.
        QCOMPARE(w.editElementPage()->LabeledEdit17->text(), QStringLiteral("200"));
        QVERIFY(w.editElementPage()->Panel10->isHidden());
    }

    // The alignment's value line is read as an integer: "01" selects left.
    void alignmentReadAsInteger()
    {
        EditingFixture f(kTanks);
        // Replaces the working copy behind the window's back. An entry is an ID line followed by
        // its value lines, so "01" is the alignment of element 1; compared as text it would not
        // equal "1".
        WriteRaw(f.componentPath() + QStringLiteral("/Alignment.temp"), AnsiFile({"ID=1", "01"}));
        f.select(QStringLiteral("1"));
        QVERIFY(f.w().editElementPage()->RadioButton4->isChecked());
        QVERIFY(f.w().editElementPage()->RadioButton7->isChecked());
    }

    // Unlike the alignment, these value lines are compared as text. CheckBox3 follows the first
    // line of an entry and CheckBox4 the second. Element 4 has "1 " and "1", so only CheckBox4 is
    // checked; element 6 has "1" and "0", so only CheckBox3 is.
    void dllRequirementOnlyForTheTextOne()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        // "1" followed by a blank is no requirement.
        WriteRaw(AttributeFilePath(f.componentPath(), AttributeFile::RequiresDll, AttributeForm::Working),
                 AnsiFile({"ID=4", "1 ", "1", "ID=6", "1", "0"}));
        f.select(QStringLiteral("4"));
        QVERIFY(!w.editElementPage()->CheckBox3->isChecked());
        QVERIFY(w.editElementPage()->CheckBox4->isChecked());
        QVERIFY(w.editElementPage()->CheckBox6->isChecked());
        f.select(QStringLiteral("6"));
        QVERIFY(w.editElementPage()->CheckBox3->isChecked() && w.editElementPage()->CheckBox5->isChecked());
        QVERIFY(!w.editElementPage()->CheckBox4->isChecked());
    }

    // The root after an element: everything reset, the highlight gone, the last ID kept.
    void rootResets()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        f.select(QStringLiteral("2"));
        // An empty ID stands for the root node in the fixture's select.
        f.select(QString());
        QCOMPARE(w.session().SelectedFrameKind, 0);
        // Since the ID outlives the selection, a kind of 0 is what tells that no element is
        // selected; the ID alone does not.
        QCOMPARE(w.session().SelectedElementId, QStringLiteral("2"));
        QVERIFY(w.session().SelectedCaptionRus.isEmpty());
        QVERIFY(EnabledOf(toolbar(w)).isEmpty());
        QVERIFY(shownGroups(w).isEmpty());
        // Without an element the shared place falls back to Button13, which is shown but disabled.
        QVERIFY(!w.elementPage()->Button13->isHidden() && w.elementPage()->Button14->isHidden());
        QCOMPARE(background(f.frame(QStringLiteral("2"))), w.palette().color(QPalette::Light));
        QVERIFY(w.elementPage()->Button15->isEnabled());
    }

    // Selecting another element moves the highlight.
    void highlightMoves()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        f.select(QStringLiteral("3"));
        f.select(QStringLiteral("6"));
        QCOMPARE(background(f.frame(QStringLiteral("3"))), w.palette().color(QPalette::Light));
        QCOMPARE(background(f.frame(QStringLiteral("6"))), w.palette().color(QPalette::Dark));
    }

    void unitInformationMenu()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        QVERIFY(w.elementPage()->PopupMenu1);
        QCOMPARE(w.elementPage()->N2->text(), QStringLiteral("Добавить / редактировать информацию о юните"));
        QCOMPARE(w.elementPage()->N3->text(), QStringLiteral("Удалить описание юнита"));
        QCOMPARE(w.elementPage()->N2->objectName(), QStringLiteral("N2"));
        QCOMPARE(w.elementPage()->N3->objectName(), QStringLiteral("N3"));
        // Element 2 is a check box, for which BitBtn4 is enabled; for a label or a value editor it
        // is not.
        f.select(QStringLiteral("2"));
        w.elementPage()->BitBtn4->click();
        QVERIFY(w.elementPage()->PopupMenu1->isVisible());
        // The menu was opened without waiting for a choice, so it has to be closed here before the
        // fixture goes away.
        w.elementPage()->PopupMenu1->close();
    }

    // The English screenshot test looks for the file in the element folder.
    void englishScreenshotAppears()
    {
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        // One byte that is no picture is enough, because only the file's existence counts at
        // selection. Element 4 starts with a main screenshot and no English one, so before this
        // Button38 would be offered.
        WriteRaw(f.componentPath() + QStringLiteral("/ID_4/eng_screenshot.jpg"), "x");
        f.select(QStringLiteral("4"));
        QVERIFY(w.elementPage()->Button38->isHidden());
        QVERIFY(!w.elementPage()->Button39->isHidden() && w.elementPage()->Button39->isEnabled());
        QVERIFY(w.elementPage()->BitBtn1->isEnabled());
    }
};

QTEST_MAIN(SelectionTest)
#include "tst_selection.moc"
