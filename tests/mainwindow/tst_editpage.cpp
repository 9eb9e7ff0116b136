// The edit page: opening, live validation, the key filter, apply on the working state, cancel.
#include "EditingFixture.h"
#include "EditingParts.h"

#include "FrameActions.h"
#include "TextFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Used here for its value editor 3 (maximum 300, default 180), its check boxes 2 and 4, and
// element 6, the one with an entry in the DLL file.
const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");
// Used here for the level-1 check boxes 2 and 7, the value editor 6 and the labels 1 and 11, which
// carry an alignment instead of hints.
const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");

// Selects an element and opens the edit page for it.
void openEdit(EditingFixture &f, const QString &id)
{
    f.select(id);
    // A failed check returns from this helper alone; the calling test runs on with the failure
    // recorded, so its later messages may be mere consequences.
    QVERIFY(f.w().elementPage()->Button12->isEnabled());
    f.w().elementPage()->Button12->click();
    QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageEditElement));
}

// Asks the program's own mark for an invalid field, so the tests do not depend on a colour.
bool red(const QLineEdit *field) { return IsFieldInvalid(field); }

} // namespace

// Each test opens a component, reaches the edit page through `openEdit`, changes fields and then
// leaves by Apply (Button17) or Cancel (Button18). Apply writes to the session's script, the
// pending steps and the working copies of the attribute files; the committed files change with the
// element page's Next, which one test follows through. Where Apply is disabled, tests call
// `Button17Click()` directly, since `click()` on a disabled button does nothing, and so reach the
// checks inside the handler as well.
class EditPageTest : public QObject
{
    Q_OBJECT

private slots:
    // Apply on a check box replaces the two caption lines and nothing else; nothing committed.
    void applyChangesCaptionLinesOnly()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        const QByteArray committed = f.raw(QStringLiteral("Tirno.ini"));
        const QStringList before = w.session().WorkingScript;
        const auto steps = w.session().PendingSteps.pairs();  // the stored steps, read by the first build
        openEdit(f, QStringLiteral("4"));
        QCOMPARE(w.editElementPage()->LabeledEdit11->text(), QStringLiteral("Усиленная броня"));
        QCOMPARE(w.editElementPage()->LabeledEdit12->text(), QStringLiteral("Reinforced armour"));
        w.editElementPage()->LabeledEdit11->setText(QStringLiteral("Броня"));
        w.editElementPage()->LabeledEdit12->setText(QStringLiteral("Armour"));
        w.editElementPage()->Button17->click();

        QStringList expected = before;
        // The English caption stands first in the script and the Russian one two lines below it;
        // the line between them has to come through unchanged, which comparing the whole list
        // proves.
        const int at = int(before.indexOf(QStringLiteral("Reinforced armour")));
        expected[at] = QStringLiteral("Armour");
        expected[at + 2] = QStringLiteral("Броня");
        QCOMPARE(w.session().WorkingScript, expected);
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        // Apply rebuilds the tree and drops the selection, so the edit button goes out until an
        // element is picked again. Cancel, in contrast, keeps the selection.
        QCOMPARE(w.session().SelectedFrameKind, 0);
        QVERIFY(!w.elementPage()->Button12->isEnabled());
        QVERIFY(f.messages.isEmpty());  // no DLL newly required: no question
        QCOMPARE(f.raw(QStringLiteral("Tirno.ini")), committed);
        // The one entry is element 6's from the start: element 4 requires no DLL and had no entry,
        // so none is added for it.
        QCOMPARE(f.workingCopy(AttributeFile::RequiresDll), QStringList({"ID=6", "1", "0"}));
        QCOMPARE(w.session().PendingSteps.pairs(), steps);
    }

    // A value editor: the numbers go into value lines 4 to 6, the step into the pending steps.
    void applyValueEditor()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        openEdit(f, QStringLiteral("3"));
        w.editElementPage()->LabeledEdit15->setText(QStringLiteral("0"));
        w.editElementPage()->LabeledEdit16->setText(QStringLiteral("10"));
        w.editElementPage()->LabeledEdit17->setText(QStringLiteral("15"));  // above the maximum: red, pulled in by apply
        QVERIFY(red(w.editElementPage()->LabeledEdit17));
        QVERIFY(!w.editElementPage()->Button17->isEnabled());
        w.editElementPage()->LabeledEdit26->clear();
        // The red default keeps the button disabled, so the handler is called directly; it repairs
        // the two fields rather than refusing them.
        w.editElementPage()->Button17Click();
        // With the range 0 to 10, the default 15 is cut to the maximum 10.
        QCOMPARE(w.editElementPage()->LabeledEdit17->text(), QStringLiteral("10"));
        // An emptied step falls back to 1.
        QCOMPARE(w.editElementPage()->LabeledEdit26->text(), QStringLiteral("1"));
        // The script is scanned again, so the numbers are proven readable from their lines, not
        // merely present in the text.
        const QList<ElementRecord> records = ScanElementScript(w.session().WorkingScript);
        const ElementRecord &editor = records.at(FindElementIndex(records, QStringLiteral("3")));
        QCOMPARE(editor.MinValue, 0);
        QCOMPARE(editor.MaxValue, 10);
        QCOMPARE(editor.DefaultValue, 10);
        // The step has no line in the script; it is kept per id, as text, until the commit.
        QCOMPARE(w.session().PendingSteps.stepOf(QStringLiteral("3")), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
    }

    void minimumNotBelowMaximumIsRefused()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        const QStringList before = w.session().WorkingScript;
        const QStringList hints = f.workingCopy(AttributeFile::Hints);
        const auto steps = w.session().PendingSteps.pairs();
        openEdit(f, QStringLiteral("3"));
        // The maximum of element 3 is 300, so this is the border case of equal ends: one less
        // would be accepted.
        w.editElementPage()->LabeledEdit15->setText(QStringLiteral("300"));
        w.editElementPage()->Button17Click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.first().text,
                 QStringLiteral("Минимальное значение больше или равно максимальному значению!\r\nИсправьте эту ошибку."));
        QCOMPARE(f.messages.first().caption, QStringLiteral("Предупреждение..."));
        QCOMPARE(f.messages.first().kind, QStringLiteral("warning"));
        // The refusal comes before anything is written: script, hints and steps are as before and
        // the page stays open for the correction.
        QCOMPARE(w.session().WorkingScript, before);
        QCOMPARE(f.workingCopy(AttributeFile::Hints), hints);
        QCOMPARE(w.session().PendingSteps.pairs(), steps);
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageEditElement));
    }

    void validation_data()
    {
        // The four numbers follow the order of the field list in `validation`; `redFields` holds
        // the numeric endings of the names of the fields expected red, and is empty when Apply
        // should be enabled.
        QTest::addColumn<QStringList>("numbers");  // minimum, maximum, default, step
        QTest::addColumn<QString>("redFields");
        // The step may be as large as the range: 10 - 0 = 10 still passes, while 11 in a row below
        // does not.
        QTest::newRow("valid") << QStringList{"0", "10", "5", "10"} << "";
        QTest::newRow("step 0 valid") << QStringList{"0", "10", "5", "0"} << "";
        // Equal ends make both of them red. The default 5 lies within 5 to 5 and the step 0 does
        // not exceed the range 0, so these two pass.
        QTest::newRow("empty range") << QStringList{"5", "5", "5", "0"} << "15 16";
        QTest::newRow("default above") << QStringList{"0", "10", "11", "1"} << "17";
        QTest::newRow("step too large") << QStringList{"0", "10", "5", "11"} << "26";
        QTest::newRow("empty fields") << QStringList{"", "", "", ""} << "15 16 17 26";
        // Without a maximum there is no range to measure against, so even the default 1, below the
        // minimum 5, is not marked.
        QTest::newRow("empty maximum: no range checks") << QStringList{"5", "", "1", "9"} << "16";
        QTest::newRow("no number") << QStringList{"x", "10", "5", "1"} << "15";
        // A maximum too large to be a number counts as 0, which puts every range check out.
        QTest::newRow("too large for a number") << QStringList{"0", "99999999999", "5", "1"} << "15 16 17 26";
    }

    // Sets all four fields and only then looks at them, so passing states between two `setText`
    // calls do not matter. In the row with the oversized maximum the range becomes 0 to 0: the
    // ends are equal, the default 5 lies above it and the step 1 exceeds its width, which explains
    // four red fields from one bad number.
    void validation()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QString, redFields);
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        openEdit(f, QStringLiteral("6"));
        const QList<QLineEdit *> fields = {w.editElementPage()->LabeledEdit15, w.editElementPage()->LabeledEdit16, w.editElementPage()->LabeledEdit17, w.editElementPage()->LabeledEdit26};
        for (int i = 0; i < 4; ++i)
            fields[i]->setText(numbers[i]);
        // `mid(11)` drops the eleven letters of "LabeledEdit", so that LabeledEdit15 is listed as
        // "15".
        QStringList reds;
        for (QLineEdit *field : fields)
            if (red(field))
                reds << field->objectName().mid(11);
        QCOMPARE(reds.join(QLatin1Char(' ')), redFields);
        // The captions loaded with the element are valid, so the number fields alone decide about
        // the button.
        QCOMPARE(w.editElementPage()->Button17->isEnabled(), redFields.isEmpty());
    }

    // Captions must be non-empty and read back from the script as the same line.
    void captionValidation_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("valid");
        QTest::newRow("text") << "Броня" << true;
        // A caption takes up one line of the script, and an empty one is refused even though the
        // line itself could be written.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("comment") << "// x" << false;
        // In the script this is two backslashes followed by x; the C++ literal doubles each of
        // them.
        QTest::newRow("backslashes") << "\\\\x" << false;
        // Markers are recognised in lower case too.
        QTest::newRow("marker") << "{label}" << false;
        // The trailing blank keeps the line from being a marker, so it is an ordinary caption. It
        // must be stored with that blank, or the script would read differently afterwards.
        QTest::newRow("marker with a blank") << "{LABEL} " << true;
    }

    void captionValidation()
    {
        QFETCH(QString, caption);
        QFETCH(bool, valid);
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        const QStringList before = w.session().WorkingScript;
        openEdit(f, QStringLiteral("2"));
        w.editElementPage()->LabeledEdit11->setText(caption);
        // The mark and the button follow each change of the text; no focus change or Apply is
        // needed.
        QCOMPARE(red(w.editElementPage()->LabeledEdit11), !valid);
        QCOMPARE(w.editElementPage()->Button17->isEnabled(), valid);
        // Called directly so that an invalid caption, whose button is disabled, also meets the
        // check inside the handler.
        w.editElementPage()->Button17Click();
        if (!valid) {
            QCOMPARE(w.session().WorkingScript, before);
            QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageEditElement));
        } else {
            // `contains` on a list compares whole lines, so a trimmed or altered caption would
            // fail here.
            QVERIFY(w.session().WorkingScript.contains(caption));
        }
    }

    // The suffix question only for a newly required DLL; the requirement is written either way.
    void dllQuestion_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("tolmar");
        QTest::addColumn<bool>("grenmoor");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("suffixRus");  // empty: no question
        // `entries` is the complete working copy afterwards. An entry is three lines: the id, then
        // 1 or 0 for Tolmar, then the same for Grenmoor.
        QTest::addColumn<QStringList>("entries");
        // The component's starting content: element 6 requires Tolmar.
        const QStringList six{"ID=6", "1", "0"};
        QTest::newRow("Tolmar newly, yes") << "4" << true << false << int(AnswerYes) << "(требует \"Tolmar\")"
                                           << (six + QStringList{"ID=4", "1", "0"});
        // Differs from the row above in the answer alone and expects the same entries.
        QTest::newRow("Tolmar newly, no") << "4" << true << false << int(AnswerNo) << "(требует \"Tolmar\")"
                                          << (six + QStringList{"ID=4", "1", "0"});
        QTest::newRow("Grenmoor newly") << "4" << false << true << int(AnswerYes) << "(требует \"Grenmoor\")"
                                        << (six + QStringList{"ID=4", "0", "1"});
        // With no box ticked and no entry before, the file is not touched.
        QTest::newRow("nothing required: no entry") << "4" << false << false << int(AnswerYes) << "" << six;
        // Grenmoor is the new one, which is enough for the question, but the suffix names both
        // because either will do for the element.
        QTest::newRow("Tolmar, now both") << "6" << true << true << int(AnswerYes)
                                          << "(требует \"Tolmar\" или \"Grenmoor\")" << QStringList{"ID=6", "1", "1"};
        QTest::newRow("Tolmar kept: no question") << "6" << true << false << int(AnswerYes) << "" << six;
        // An existing entry is set to zeros, not removed, unlike the row where no entry existed.
        QTest::newRow("Tolmar dropped") << "6" << false << false << int(AnswerYes) << "" << QStringList{"ID=6", "0", "0"};
    }

    // Expected captions are built from those the page has loaded, so the test holds for any
    // element. The Russian suffix comes from the data row, the English one is taken from the
    // question itself, which ties what the user is promised to what is written.
    void dllQuestion()
    {
        QFETCH(QString, id);
        QFETCH(bool, tolmar);
        QFETCH(bool, grenmoor);
        QFETCH(int, answer);
        QFETCH(QString, suffixRus);
        QFETCH(QStringList, entries);
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        openEdit(f, id);
        const QString rus = w.editElementPage()->LabeledEdit11->text(), eng = w.editElementPage()->LabeledEdit12->text();
        w.editElementPage()->CheckBox3->setChecked(tolmar);
        w.editElementPage()->CheckBox4->setChecked(grenmoor);
        // Queued even for rows that expect no question; the message count below tells whether it
        // was used.
        f.answers = {answer};
        w.editElementPage()->Button17->click();
        QCOMPARE(f.messages.size(), suffixRus.isEmpty() ? 0 : 1);
        QString expectedRus = rus, expectedEng = eng;
        if (!suffixRus.isEmpty()) {
            const MessageRequest &question = f.messages.first();
            QCOMPARE(question.kind, QStringLiteral("quest"));
            QCOMPARE(question.caption, QStringLiteral("Подтверждение..."));
            QVERIFY(question.text.startsWith(QStringLiteral("Добавить к надписи элемента \"") + suffixRus + QStringLiteral("\"?\r\n\r\n")));
            QVERIFY(question.text.startsWith(QStringLiteral("Добавить к надписи элемента \"") + suffixRus
                                             + QStringLiteral("\"?\r\n\r\nК надписи по английски будет добавлено \"(requires")));
            QVERIFY(question.text.endsWith(QStringLiteral(")\"")));
            if (answer == AnswerYes) {
                expectedRus += QLatin1Char(' ') + suffixRus;
                // Takes everything after the opening quote of the announced English suffix and
                // drops the closing quote, leaving (requires ...) with its brackets.
                expectedEng += QLatin1Char(' ') + question.text.section(QStringLiteral("добавлено \""), 1).chopped(1);
            }
        }
        const QList<ElementRecord> records = ScanElementScript(w.session().WorkingScript);
        const ElementRecord &element = records.at(FindElementIndex(records, id));
        QCOMPARE(element.CaptionRus, expectedRus);
        QCOMPARE(element.CaptionEng, expectedEng);
        // The answer decides about the captions alone, so this check does not look at it.
        QCOMPARE(f.workingCopy(AttributeFile::RequiresDll), entries);
    }

    // Each working copy as the element's kind asks: hints and child options of a level-1 check
    // box, the alignment (and no hints) of a label.
    void workingCopiesPerKind()
    {
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        openEdit(f, QStringLiteral("2"));
        w.editElementPage()->LabeledEdit27->setText(QStringLiteral("Подсказка"));
        w.editElementPage()->LabeledEdit28->clear();
        // For this element the two boxes start as off and on, so both are flipped here: CheckBox11
        // is stored in DependGroups and CheckBox18 in ComboboxList.
        w.editElementPage()->CheckBox11->setChecked(true);
        w.editElementPage()->CheckBox18->setChecked(false);
        w.editElementPage()->Button17->click();
        // Element 7's entry must come through with its own value: one element's Apply rewrites one
        // entry.
        QCOMPARE(f.workingCopy(AttributeFile::DependGroups), QStringList({"ID=2", "1", "ID=7", "1"}));
        QCOMPARE(f.workingCopy(AttributeFile::ComboboxList), QStringList({"ID=2", "0", "ID=7", "0"}));
        const QStringList hints = f.workingCopy(AttributeFile::Hints);
        // A hints entry is the id line, the Russian and the English hint. The cleared English hint
        // stays as an empty line, since the next entry's key would otherwise move up into its
        // place.
        QCOMPARE(hints.mid(0, 3), QStringList({"ID=2", "Подсказка", ""}));
        QVERIFY(f.workingCopy(AttributeFile::RequiresDll).isEmpty());

        // A check box of level 1 with neither option ticked and no entries: none appended.
        WriteRaw(AttributeFilePath(f.componentPath(), AttributeFile::DependGroups, AttributeForm::Working), QByteArray());
        // The file was emptied before this selection, so the page has no entry to load or to
        // replace.
        openEdit(f, QStringLiteral("7"));
        // CheckBox18 is already off, as element 7's ComboboxList entry is 0, so now neither option
        // is ticked.
        w.editElementPage()->CheckBox11->setChecked(false);
        w.editElementPage()->Button17->click();
        QVERIFY(f.workingCopy(AttributeFile::DependGroups).isEmpty());

        // A label: its alignment entry replaced even when unchanged; the hints stay as they were.
        const QByteArray hintsBefore = ReadRaw(AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working));
        openEdit(f, QStringLiteral("11"));
        w.editElementPage()->Button17->click();
        // Nothing was changed on the page, yet the entry is there with its value and without a
        // double.
        QCOMPARE(f.workingCopy(AttributeFile::Alignment), QStringList({"ID=1", "3", "ID=11", "2"}));
        openEdit(f, QStringLiteral("1"));
        w.editElementPage()->RadioButton4->setChecked(true);
        w.editElementPage()->Button17->click();
        // RadioButton4 is stored as 1; the 3 before it was RadioButton6, which
        // `cancelRestoresBaselines` finds ticked for the same label.
        QCOMPARE(f.workingCopy(AttributeFile::Alignment), QStringList({"ID=1", "1", "ID=11", "2"}));
        // Covers both labels applied since the copy was taken: a label has no hints, so Apply must
        // not add an empty entry for it.
        QCOMPARE(ReadRaw(AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working)), hintsBefore);

        // A value editor without a hints entry gets one with two empty lines.
        WriteRaw(AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working), QByteArray());
        openEdit(f, QStringLiteral("6"));
        w.editElementPage()->Button17->click();
        QCOMPARE(f.workingCopy(AttributeFile::Hints), QStringList({"ID=6", "", ""}));
        // Compared with the demo folder rather than an earlier reading, so a committed write by
        // any Apply in this test would show.
        QCOMPARE(f.raw(QStringLiteral("Hints.ini")), ReadRaw(QStringLiteral(TIRNO_DEMO_FOLDER) + QStringLiteral("/DATA/TIRNO/") + kOptions + QStringLiteral("/Hints.ini")));
    }

    // Cancel puts back every value the selection loaded; opening again shows them.
    void cancelRestoresBaselines()
    {
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        openEdit(f, QStringLiteral("2"));
        w.editElementPage()->LabeledEdit27->setText(QStringLiteral("другое"));
        w.editElementPage()->LabeledEdit28->setText(QStringLiteral("other"));
        w.editElementPage()->CheckBox3->setChecked(true);
        w.editElementPage()->CheckBox4->setChecked(true);
        w.editElementPage()->CheckBox11->setChecked(true);
        w.editElementPage()->CheckBox18->setChecked(false);
        w.editElementPage()->LabeledEdit11->setText(QStringLiteral("x"));
        // Fields of several kinds are changed first, valid and invalid mixed, because Cancel must
        // work in any state of the page.
        w.editElementPage()->Button18->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        // Cancel keeps the selection, so the edit page can be opened again below without selecting
        // the element anew.
        QCOMPARE(w.session().SelectedElementId, QStringLiteral("2"));
        QVERIFY(w.elementPage()->Button12->isEnabled());
        // Read before the page is opened again: the values must have been put back by Cancel
        // itself, since a later Apply would write whatever the fields still held.
        QCOMPARE(w.editElementPage()->LabeledEdit27->text(), QStringLiteral("Эпоха, с которой начинается игра."));
        QCOMPARE(w.editElementPage()->LabeledEdit28->text(), QStringLiteral("The era the game starts in."));
        QVERIFY(!w.editElementPage()->CheckBox3->isChecked() && !w.editElementPage()->CheckBox4->isChecked());
        QVERIFY(!w.editElementPage()->CheckBox11->isChecked() && w.editElementPage()->CheckBox18->isChecked());
        w.elementPage()->Button12->click();
        // The caption is checked after reopening, so it may be restored by either step.
        QCOMPARE(w.editElementPage()->LabeledEdit11->text(), QStringLiteral("Начальная эпоха"));

        f.select(QStringLiteral("6"));
        w.elementPage()->Button12->click();
        w.editElementPage()->LabeledEdit15->setText(QStringLiteral("7"));
        w.editElementPage()->LabeledEdit17->setText(QStringLiteral("8"));
        w.editElementPage()->Button18->click();
        // The range and default are put back as loaded, even though the default 8 typed above was
        // valid.
        QCOMPARE(w.editElementPage()->LabeledEdit15->text(), QStringLiteral("0"));
        QCOMPARE(w.editElementPage()->LabeledEdit17->text(), QStringLiteral("200"));

        f.select(QStringLiteral("1"));
        w.elementPage()->Button12->click();
        w.editElementPage()->RadioButton4->setChecked(true);
        w.editElementPage()->Button18->click();
        // Radio buttons exclude each other, so the loaded one being ticked means RadioButton4 is
        // off again.
        QVERIFY(w.editElementPage()->RadioButton6->isChecked());
        QVERIFY(f.messages.isEmpty());
    }

    // Digits and backspace only; Enter moves the focus on; everything else beeps.
    void keyFilter()
    {
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        int beeps = 0;
        // Counts the beeps instead of sounding them.
        SetBeepHandler([&beeps] { ++beeps; });
        // Keyboard focus needs a window that is shown; the other tests set their fields without
        // it.
        w.show();
        openEdit(f, QStringLiteral("6"));
        QLineEdit *field = w.editElementPage()->LabeledEdit15;
        field->setFocus();
        field->setText(QStringLiteral("1"));
        // Puts the cursor behind the 1, so that the typed 2 gives 12.
        field->end(false);
        QTest::keyClicks(field, QStringLiteral("2a-"));
        QCOMPARE(field->text(), QStringLiteral("12"));
        // One beep for the letter and one for the minus sign. A minus cannot be typed, although a
        // negative number from the file can be shown.
        QCOMPARE(beeps, 2);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("1"));
        QTest::keyClick(field, Qt::Key_Return);
        // Enter beeps as well as moving the focus, which takes the count from 2 to 3; Backspace
        // before it was silent.
        QCOMPARE(beeps, 3);
        QVERIFY(!field->hasFocus());
        QTest::keyClicks(w.editElementPage()->LabeledEdit16, QStringLiteral("x"));  // each number field has the filter
        QCOMPARE(beeps, 4);
        // The handler refers to the local counter, so it is taken out before that goes away.
        SetBeepHandler({});
    }

    // Values longer than may be typed into their fields come through selection, Apply of a new
    // caption and the element page's Next unchanged.
    void longValuesSurviveApplyAndNext_data()
    {
        QTest::addColumn<QString>("file");
        // The replacement is made on disk before the component is opened, so the long value takes
        // the same way in as a user's own file.
        QTest::addColumn<QStringList>("replaced");  // pairs: a line of the demo file, the line it becomes
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        // Nine letters forty times make 360 characters, above the 255 that may be typed into a
        // hint field.
        const QString rus = QStringList(40, QStringLiteral("подсказка")).join(QString());
        const QString eng = QStringList(40, QStringLiteral("long hint")).join(QString());
        // The maximum rises from 300 to 5000 along with the default, as 1500 would otherwise be
        // out of range and disable Apply.
        QTest::newRow("value editor: default 1500")
            << "Tirno.ini" << QStringList{"300", "5000", "180", "1500"} << "3" << "LabeledEdit17" << "1500";
        // The minimum falls to -500 for the same reason: -100 has to lie inside the range.
        QTest::newRow("level-2 value editor: default -100")
            << "Tirno.ini" << QStringList{"0", "-500", "10", "-100"} << "5" << "LabeledEdit17" << "-100";
        QTest::newRow("Russian hint of 360 characters")
            << "Hints.ini" << QStringList{"Танк получает дополнительную защиту.", rus} << "4" << "LabeledEdit27" << rus;
        QTest::newRow("English hint of 360 characters")
            << "Hints.ini" << QStringList{"The tank gets extra protection.", eng} << "4" << "LabeledEdit28" << eng;
    }

    void longValuesSurviveApplyAndNext()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, replaced);
        QFETCH(QString, id);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        EditingFixture f;
        // Set before `open` because `componentPath()` is needed now, to change the file first.
        f.component = kTanks;
        const QString path = f.componentPath() + QLatin1Char('/') + file;
        QStringList lines = LoadLines(path).lines;
        for (int i = 0; i + 1 < replaced.size(); i += 2) {
            // The line must occur exactly once; with two, `indexOf` might change another element's
            // line and the test would check the wrong one.
            QCOMPARE(lines.count(replaced[i]), 1);
            lines[lines.indexOf(replaced[i])] = replaced[i + 1];
        }
        WriteRaw(path, AnsiFile(lines));
        f.open(kTanks);
        f.answers = {AnswerNo};
        f.w().settingsPage()->Button7->click();

        openEdit(f, id);
        // First of three places where a value could be cut short: loading into the field. Apply
        // and the commit follow.
        QCOMPARE(f.w().findChild<QLineEdit *>(field)->text(), shown);
        const QString caption = f.w().editElementPage()->LabeledEdit11->text();
        // The caption is the one thing edited, so any other difference in the file at the end was
        // caused by the program.
        f.w().editElementPage()->LabeledEdit11->setText(caption + QStringLiteral(" (новая)"));
        QVERIFY(f.w().editElementPage()->Button17->isEnabled());
        f.w().editElementPage()->Button17->click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageElements));
        // The element page's Next commits the working state, which is why the file on disk can be
        // compared afterwards.
        f.w().elementPage()->Button8->click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageFolders));
        // True for rows about the script, where the new caption is expected in its line.
        // "Hints.ini" holds no captions, so there the file must come back exactly as it was
        // written above.
        if (lines.contains(caption))
            lines[lines.indexOf(caption)] = caption + QStringLiteral(" (новая)");
        // Compares the whole file, so damage to neighbouring lines or line ends is found too.
        QCOMPARE(f.raw(file), AnsiFile(lines));
    }

    // A field with a typing limit keeps the longer text the program gives it, and takes typed
    // characters only up to its limit.
    void typingLimits_data()
    {
        QTest::addColumn<QString>("field");
        // Given per row, so a field with another limit can be added without touching the test.
        QTest::addColumn<int>("limit");
        QTest::newRow("edit page: Russian hint") << "LabeledEdit27" << 255;
        QTest::newRow("edit page: English hint") << "LabeledEdit28" << 255;
        QTest::newRow("add page: Russian hint") << "LabeledEdit19" << 255;
        QTest::newRow("add page: English hint") << "LabeledEdit18" << 255;
    }

    void typingLimits()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        // No component is opened: the limits belong to the fields from the start, on both pages.
        EditingFixture f;
        auto *edit = f.w().findChild<QLineEdit *>(field);
        QVERIFY(edit);
        // Ten characters over the limit. The maximum length built into QLineEdit would cut this
        // text in `setText` too, which is the loss the comparison below rules out.
        const QString longer(limit + 10, QLatin1Char('a'));
        edit->setText(longer);
        QCOMPARE(edit->text(), longer);
        // One short of the limit: with 254 characters present, the b makes 255 and the c is turned
        // away.
        edit->setText(QString(limit - 1, QLatin1Char('a')));
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("bc"));
        QCOMPARE(edit->text(), QString(limit - 1, QLatin1Char('a')) + QLatin1Char('b'));
    }

    // Captions and hints refuse, as typed, a character the file they go to cannot hold: in a
    // Windows-1251 file the letter never enters the field and the warning names it; where that
    // file is UTF-8 (the script, or "Hints", read with a byte-order mark) it goes in.
    void charactersTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("utf8");
        // Runs the four fields through both encodings, eight rows in all; the suffix keeps their
        // names apart.
        for (const bool utf8 : {false, true}) {
            const QByteArray file = utf8 ? ", UTF-8 file" : ", Windows-1251 file";
            QTest::newRow("edit page: Russian caption" + file) << "LabeledEdit11" << utf8;
            QTest::newRow("edit page: English hint" + file) << "LabeledEdit28" << utf8;
            QTest::newRow("add page: English caption" + file) << "LabeledEdit20" << utf8;
            QTest::newRow("add page: Russian hint" + file) << "LabeledEdit19" << utf8;
        }
    }

    void charactersTheFileCannotHold()
    {
        QFETCH(QString, field);
        QFETCH(bool, utf8);
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        // Hints and captions go to different files, so the encoding has to be switched in
        // different places.
        const bool hint = field == QLatin1String("LabeledEdit28") || field == QLatin1String("LabeledEdit19");
        if (utf8 && hint) {
            const QString hints = AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Working);
            // The same lines are saved again as UTF-8: for a hint the encoding is taken from the
            // working copy itself.
            SaveLines(hints, LineList{LoadLines(hints).lines, TextEncoding::Utf8});
        } else if (utf8) {
            // For a caption it is the encoding the session remembers for the script.
            w.session().WorkingScriptEncoding = TextEncoding::Utf8;
        }
        auto *edit = w.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setText(QStringLiteral("Caf"));
        edit->end(false);
        // Neither exists in Windows-1251. The second takes two UTF-16 units, so it also tests that
        // such a pair is treated as one character.
        for (const QString &typed : {QStringLiteral("é"), QStringLiteral("😀")}) {
            // Qt::Key_A is a mere carrier: what a field inserts is the text of the event.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, typed);
            QApplication::sendEvent(edit, &press);
        }
        if (utf8) {
            QCOMPARE(edit->text(), QStringLiteral("Café😀"));
            QVERIFY(f.messages.isEmpty());
        } else {
            QCOMPARE(edit->text(), QStringLiteral("Caf"));
            // One warning for each refused character; three would mean that the two halves of the
            // second had been reported separately.
            QCOMPARE(f.messages.size(), 2);
            QVERIFY2(f.messages[0].text.contains(QStringLiteral("\"é\" (U+00E9)")), qPrintable(f.messages[0].text));
            QVERIFY(f.messages[1].text.contains(QStringLiteral("(U+1F600)")));
        }
    }

    // A hint that "Hints" would read as an entry's key line is red, as on the texts tab, and
    // neither page writes it.
    void hintReadAsAKeyLine_data()
    {
        // Both pages write hints, so both need the same check; the flag picks the page.
        QTest::addColumn<bool>("addPage");
        QTest::newRow("edit page") << false;
        QTest::newRow("add page") << true;
    }

    // Brings either page to a state where Apply is enabled, then changes the hint alone, so the
    // button's state and the untouched files can be put down to the hint.
    void hintReadAsAKeyLine()
    {
        QFETCH(bool, addPage);
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        const QStringList hints = f.workingCopy(AttributeFile::Hints);
        const QStringList script = w.session().WorkingScript;
        QLineEdit *hint = nullptr;
        QPushButton *apply = nullptr;
        if (addPage) {
            w.elementPage()->Button15->click();
            w.addElementPage()->ComboBox3->setCurrentIndex(1);
            // Called directly so that the page follows the new index whatever signal it listens
            // to.
            w.addElementPage()->ComboBox3Change();
            // Both captions are needed before Apply is enabled; the hints may stay empty.
            w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Пушки"));
            w.addElementPage()->LabeledEdit20->setText(QStringLiteral("Guns"));
            hint = w.addElementPage()->LabeledEdit18;
            apply = w.addElementPage()->Button21;
        } else {
            openEdit(f, QStringLiteral("2"));
            hint = w.editElementPage()->LabeledEdit27;
            apply = w.editElementPage()->Button17;
        }
        // The starting point: without it, the disabled button below could have another cause.
        QVERIFY(apply->isEnabled());
        // Written as a hint, this line would be taken for the start of element 3's entry, and the
        // hints after it would go to the wrong element.
        hint->setText(QStringLiteral("ID=3"));
        QVERIFY(red(hint));
        QVERIFY(!apply->isEnabled());
        // Goes past the disabled button to the handler, which has to refuse by itself.
        addPage ? w.addElementPage()->Button21Click() : w.editElementPage()->Button17Click();
        // Script and hints are checked together: a caption or a new element written without its
        // hint would be half a change.
        QCOMPARE(f.workingCopy(AttributeFile::Hints), hints);
        QCOMPARE(w.session().WorkingScript, script);
        // Without the equals sign the line is no key, so the field recovers at once and Apply with
        // it.
        hint->setText(QStringLiteral("ID 3"));
        QVERIFY(!red(hint));
        QVERIFY(apply->isEnabled());
    }
};

QTEST_MAIN(EditPageTest)
#include "tst_editpage.moc"
