/*
 * Edits the captions, hints, numbers and options of the selected element, and writes them to the
 * working script and working copies as one history step. The Show methods fill and reveal only the
 * groups that suit the element, and whether a group is hidden later decides what is checked, saved
 * and restored. Next to the visible controls the page keeps the loaded values, in tool tips and in
 * hidden twin controls. Applying compares some of them with the new choice, and cancelling copies
 * them back. ResetForSelection has to come before the Show methods, and Open comes last.
 */
#include "EditElementPage.h"
#include "ElementHistory.h"

#include "AttributeFiles.h"
#include "Desktop.h"
#include "EditingParts.h"
#include "ElementScript.h"
#include "ElementSteps.h"
#include "FrameActions.h"
#include "PageParts.h"
#include "PreviewBehaviour.h"
#include "ScriptEdit.h"
#include "Texts.h"
#include "TFormKVMain.h"
#include "TypingLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A hidden holder for the baseline controls, so that they form their own radio group.
QWidget *baselines(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->hide();
    return holder;
}

// Updates the element's entry of one working copy: its value lines are overwritten when the entry
// exists; otherwise a new entry is appended when `appendWhenMissing`. The file is written back
// in every case, in its encoding.
void UpdateWorkingCopy(const QString &path, const QString &id, const QStringList &values, bool appendWhenMissing)
{
    LineList list = LoadAttributeLines(path);
    // An existing entry is replaced even when appendWhenMissing is false. The flag only stops a
    // new entry from being added for an element that has none.
    if (!ReplaceEntry(list.lines, id, values) && appendWhenMissing)
        AppendEntry(list.lines, id, values);
    SaveLines(path, list);
}

} // namespace

EditElementPage::EditElementPage(TFormKVMain &shell)
    : shell(shell)
{
    QWidget *page = this;
    shell.addPage(page, QStringLiteral("TabSheet6"), QStringLiteral("EditElement"));
    const int left = 16, right = 520, width = 480;
    StaticText1 = MakeTitle(page, "StaticText1", QStringLiteral("Редактирование данных элемента"), left, 10, 600);
    LabeledEdit11 = MakeLabeledEdit(page, "LabeledEdit11", QStringLiteral("Надпись на элементе по русски (*)"), left, 40, width);
    LabeledEdit12 = MakeLabeledEdit(page, "LabeledEdit12", QStringLiteral("Надпись на элементе по английски (*)"), right, 40, width);
    LabeledEdit27 = MakeLabeledEdit(page, "LabeledEdit27", QStringLiteral("Подсказка при наведении на элемент по русски"), left, 84, width);
    LabeledEdit28 = MakeLabeledEdit(page, "LabeledEdit28", QStringLiteral("Подсказка при наведении на элемент по английски"), right, 84, width);
    LimitTyping(LabeledEdit27, 255);
    LimitTyping(LabeledEdit28, 255);
    RefuseCharactersOutsideScriptAndHints(shell, LabeledEdit11, LabeledEdit12, LabeledEdit27, LabeledEdit28);

    Panel1 = MakePanel(page, "Panel1", left, 134, width, 90);
    MakeText(Panel1, "Label11", QStringLiteral("Выравнивание надписи:"), 0, 0, width, 16);
    RadioButton4 = MakeRadioButton(Panel1, "RadioButton4", QStringLiteral("По левому краю"), 10, 20, 200);
    RadioButton5 = MakeRadioButton(Panel1, "RadioButton5", QStringLiteral("По центру"), 10, 42, 200);
    RadioButton6 = MakeRadioButton(Panel1, "RadioButton6", QStringLiteral("По правому краю"), 10, 64, 200);
    RadioButton5->setChecked(true);
    // RadioButton7, 8 and 9 hold the loaded alignment for RadioButton4, 5 and 6 in the same order:
    // left, centre, right. Under the same parent, Qt would let only one of the six be checked.
    QWidget *alignmentBaseline = baselines(Panel1);
    RadioButton7 = MakeRadioButton(alignmentBaseline, "RadioButton7", QString(), 0, 0, 20);
    RadioButton8 = MakeRadioButton(alignmentBaseline, "RadioButton8", QString(), 0, 0, 20);
    RadioButton9 = MakeRadioButton(alignmentBaseline, "RadioButton9", QString(), 0, 0, 20);
    RadioButton8->setChecked(true);

    // Placed on the same spot as Panel1, so the two are alternatives: showing both for one element
    // would make them overlap.
    Panel10 = MakePanel(page, "Panel10", left, 134, width, 180);
    LabeledEdit15 = MakeLabeledEdit(Panel10, "LabeledEdit15", QStringLiteral("Минимальное значение (*)"), 0, 0, 220);
    LabeledEdit16 = MakeLabeledEdit(Panel10, "LabeledEdit16", QStringLiteral("Максимальное значение (*)"), 0, 44, 220);
    LabeledEdit17 = MakeLabeledEdit(Panel10, "LabeledEdit17", QStringLiteral("Значение по умолчанию (*)"), 0, 88, 220);
    LabeledEdit26 = MakeLabeledEdit(Panel10, "LabeledEdit26", QStringLiteral("Шаг изменения значения (*)"), 0, 132, 220);
    // Set before the signals are connected below, so these first texts do not run the check.
    LabeledEdit15->setText(QStringLiteral("0"));
    LabeledEdit16->setText(QStringLiteral("1"));
    LabeledEdit17->setText(QStringLiteral("0"));
    LabeledEdit26->setText(QStringLiteral("1"));

    Panel15 = MakePanel(page, "Panel15", right, 134, width, 130);
    MakeText(Panel15, "StaticText5", EditingTexts::RequiredDll, 0, 0, width, 30);
    CheckBox3 = MakeCheckBox(Panel15, "CheckBox3", QStringLiteral(" Tolmar"), 10, 34, 200);
    CheckBox4 = MakeCheckBox(Panel15, "CheckBox4", QStringLiteral(" Grenmoor"), 10, 56, 200);
    MakeText(Panel15, "StaticText6", EditingTexts::DllNote, 0, 82, width, 44);
    // CheckBox5 and CheckBox6 remember the loaded state of CheckBox3 and CheckBox4, both for the
    // caption question on applying and for cancelling.
    QWidget *dllBaseline = baselines(Panel15);
    CheckBox5 = MakeCheckBox(dllBaseline, "CheckBox5", QString(), 0, 0, 20);
    CheckBox6 = MakeCheckBox(dllBaseline, "CheckBox6", QString(), 0, 0, 20);

    Panel17 = MakePanel(page, "Panel17", left, 330, page->width() - 2 * left, 170);
    CheckBox11 = MakeCheckBox(Panel17, "CheckBox11", EditingTexts::Dependent, 0, 0, 600);
    MakeText(Panel17, "StaticText9", EditingTexts::ExampleLine, 20, 24, 600, 16);
    CheckBox12 = MakeCheckBox(Panel17, "CheckBox12", QStringLiteral("Пример 1 (катапульта)"), 40, 42, 240);
    CheckBox13 = MakeCheckBox(Panel17, "CheckBox13", QStringLiteral("Пример 2 (требьюше)"), 40, 62, 240);
    CheckBox14 = MakeCheckBox(Panel17, "CheckBox14", QStringLiteral("Пример 3 (пушка)"), 40, 82, 240);
    CheckBox18 = MakeCheckBox(Panel17, "CheckBox18", EditingTexts::DropDown, 0, 112, 760);
    ComboBox5 = new QComboBox(Panel17);
    ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
    ComboBox5->setGeometry(20, 136, 220, 21);
    ComboBox5->addItems(EditingTexts::DropDownSamples);
    // CheckBox15 is the loaded state of CheckBox11, and CheckBox19 that of CheckBox18. The example
    // boxes and the sample list have no twin because they are not saved.
    QWidget *childBaseline = baselines(Panel17);
    CheckBox15 = MakeCheckBox(childBaseline, "CheckBox15", QString(), 0, 0, 20);
    CheckBox19 = MakeCheckBox(childBaseline, "CheckBox19", QString(), 0, 0, 20);

    Button17 = MakePushButton(page, QStringLiteral("Button17"), QStringLiteral("Применить изменения"), page->width() - 16 - 170 - 8 - 170, 572, 170, 30);
    Button18 = MakePushButton(page, QStringLiteral("Button18"), QStringLiteral("Отменить изменения"), page->width() - 16 - 170, 572, 170, 30);

    // The groups start hidden, which also means that their contents are left out of the check and
    // of the saving until a Show method reveals them.
    for (QWidget *group : {Panel1, Panel10, Panel15, Panel17})
        group->hide();
    LabeledEdit27->hide();
    LabeledEdit28->hide();

    // textChanged also fires when code sets a different text, so filling the fields runs the check
    // several times, and the last run decides. The lambda names this->shell because it captures
    // only this, not the constructor's parameter of the same name.
    for (QLineEdit *field : {LabeledEdit11, LabeledEdit12, LabeledEdit27, LabeledEdit28, LabeledEdit15, LabeledEdit16,
                             LabeledEdit17, LabeledEdit26})
        connect(field, &QLineEdit::textChanged, this, [this] { RunGuarded(&this->shell, [this] { LabeledEdit15Change(); }); });
    for (QLineEdit *field : {LabeledEdit15, LabeledEdit16, LabeledEdit17, LabeledEdit26})
        InstallNumberKeyFilter(*this, field);
    // clicked is emitted for the user's clicks but not for setChecked, so changing one example box
    // from code does not start the chain again.
    for (QCheckBox *example : {CheckBox12, CheckBox13, CheckBox14})
        connect(example, &QCheckBox::clicked, this, [this, example] { ExampleChainClick(CheckBox12, CheckBox13, CheckBox14, example); });
    connect(Button17, &QPushButton::clicked, this, [this] { RunGuarded(&this->shell, [this] { Button17Click(); }); });
    connect(Button18, &QPushButton::clicked, this, [this] { RunGuarded(&this->shell, [this] { Button22Click(); }); });
}

ComponentSession &EditElementPage::session()
{
    return shell.session();
}

void EditElementPage::Open(const QString &captionRus, const QString &captionEng)
{
    // The captions have no stored baseline. They are filled anew on each opening, which is why
    // cancelling need not restore them.
    LabeledEdit11->setText(captionRus);
    LabeledEdit12->setText(captionEng);
    // Called directly because setText emits no signal when the text stays the same. Without it,
    // Button17 and the red marks could still reflect the previous element's fields.
    LabeledEdit15Change();
    shell.ShowPage(TFormKVMain::PageEditElement);
}

void EditElementPage::ShowNoElement()
{
    // With Panel10 hidden, the numbers set below take no part in the check or in applying.
    for (QWidget *group : {Panel10, Panel1, Panel15, Panel17})
        group->hide();
    LabeledEdit15->setText(QStringLiteral("0"));
    LabeledEdit16->setText(QStringLiteral("1"));
    LabeledEdit26->setText(QStringLiteral("1"));
}

// Brings back the state that the Show methods build on. An element without DLL options or hints
// would otherwise keep those of the element selected before it.
void EditElementPage::ResetForSelection()
{
    for (QCheckBox *box : {CheckBox3, CheckBox4, CheckBox5, CheckBox6})
        box->setChecked(false);
    // Centre is the starting alignment, and ShowAlignment relies on that: its centre case sets
    // nothing.
    RadioButton5->setChecked(true);
    RadioButton8->setChecked(true);
    for (QLineEdit *hint : {LabeledEdit27, LabeledEdit28}) {
        hint->clear();
        hint->setToolTip(QString());
        // A hidden hint is not checked, so an element without hints cannot be blocked by one.
        hint->hide();
    }
}

void EditElementPage::ShowNumbers(int minimum, int maximum, int value, int step)
{
    Panel10->show();
    const QList<QPair<QLineEdit *, int>> numbers = {
        {LabeledEdit15, minimum}, {LabeledEdit16, maximum}, {LabeledEdit17, value}, {LabeledEdit26, step}};
    for (const auto &[field, number] : numbers) {
        field->setText(QString::number(number));
        // The tool tip doubles as the stored original. If 0 is loaded and the user types 5, the
        // tip still says 0 and Button22Click puts it back.
        field->setToolTip(field->text());
    }
}

void EditElementPage::ShowDllRequirement(bool tolmar, bool grenmoor)
{
    CheckBox3->setChecked(tolmar);
    CheckBox4->setChecked(grenmoor);
    // The hidden twins must get the same values as the visible boxes, or applying would ask about
    // a DLL that was already required.
    CheckBox5->setChecked(tolmar);
    CheckBox6->setChecked(grenmoor);
    Panel15->show();
}

void EditElementPage::ShowChildOptions(bool dependent, bool dropDown)
{
    CheckBox11->setChecked(dependent);
    CheckBox15->setChecked(dependent);
    CheckBox18->setChecked(dropDown);
    CheckBox19->setChecked(dropDown);
    Panel17->show();
}

void EditElementPage::ShowHints(const QString &rus, const QString &eng)
{
    LabeledEdit27->setText(rus);
    // Holds the hint as loaded, for cancelling, and lets the user read a long one in full.
    LabeledEdit27->setToolTip(rus);
    LabeledEdit28->setText(eng);
    LabeledEdit28->setToolTip(eng);
    LabeledEdit27->show();
    LabeledEdit28->show();
}

void EditElementPage::ShowAlignment(LabelAlignment alignment)
{
    switch (alignment) {
    case LabelAlignment::Left:
        RadioButton4->setChecked(true);
        RadioButton7->setChecked(true);
        break;
    case LabelAlignment::Right:
        RadioButton6->setChecked(true);
        RadioButton9->setChecked(true);
        break;
    case LabelAlignment::Centre:
        break;
    }
    Panel1->show();
}

bool EditElementPage::LabeledEdit15KeyPress(QLineEdit *field, QKeyEvent *event)
{
    return FilterNumberFieldKey(field, event);
}

// Checks the fields that count for this element, marks the bad ones and allows applying only when
// none is left. It runs on each text change and is also called by Button17Click when it refuses a
// text.
void EditElementPage::LabeledEdit15Change()
{
    bool valid = true;
    // Marks one field and folds its result into valid. One bad field keeps valid false, but the
    // fields after it are still checked, so all errors show at once.
    auto mark = [&valid](QLineEdit *field, bool ok) {
        SetFieldInvalid(field, !ok);
        valid = valid && ok;
    };
    // A caption must read back from the script as the same line.
    mark(LabeledEdit11, IsScriptValueText(LabeledEdit11->text()));
    mark(LabeledEdit12, IsScriptValueText(LabeledEdit12->text()));
    // A hint must read back from "Hints" as the same entry (labels have none).
    mark(LabeledEdit27, LabeledEdit27->isHidden() || IsHintText(LabeledEdit27->text()));
    mark(LabeledEdit28, LabeledEdit28->isHidden() || IsHintText(LabeledEdit28->text()));
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // whole page is off screen, and Open runs this check before the page is shown.
    if (!Panel10->isHidden()) {
        const QString minText = LabeledEdit15->text(), maxText = LabeledEdit16->text();
        const QString defaultText = LabeledEdit17->text(), stepText = LabeledEdit26->text();
        const qint64 a = NumberOf(minText), b = NumberOf(maxText), d = NumberOf(stepText);
        const qint64 value = NumberOf(defaultText);
        // The default value and the step are measured against the range only when both ends are
        // filled in, since an empty end gives no range to compare with.
        const bool bothEnds = !minText.isEmpty() && !maxText.isEmpty();
        // The minimum must be below the maximum, and a wrong pair marks both fields: 5 and 3 turn
        // both red, and so do 5 and 5. When the other end is empty, the comparison is skipped.
        mark(LabeledEdit15, IsNumberText(minText) && !(a >= b && !maxText.isEmpty()));
        mark(LabeledEdit16, IsNumberText(maxText) && !(a >= b && !minText.isEmpty()));
        // Both ends are allowed as the default: in a range of 0 to 10, 10 passes and 11 is marked.
        mark(LabeledEdit17, IsNumberText(defaultText) && !(bothEnds && (value < a || value > b)));
        // The step may be as large as the whole range but not larger: for 0 to 10, a step of 10
        // passes and 11 is marked. The difference is taken in 64 bits, so 32-bit ends far apart do
        // not overflow it.
        mark(LabeledEdit26, IsNumberText(stepText) && !(bothEnds && b - a < d));
    }
    Button17->setEnabled(valid);
}

// Tests the input first and returns before the session is touched if something is wrong. Only then
// do the captions change and the history step run. Corrections made to the number fields on the
// way stay visible even when the method then refuses.
void EditElementPage::Button17Click()
{
    const bool valueEditor = !Panel10->isHidden();
    if (valueEditor) {
        // 1. Empty numbers get their defaults; the default value is pulled into the range.
        const QList<QPair<QLineEdit *, const char *>> defaults = {
            {LabeledEdit15, "0"}, {LabeledEdit16, "1"}, {LabeledEdit17, "0"}, {LabeledEdit26, "1"}};
        for (const auto &[field, text] : defaults)
            if (field->text().isEmpty())
                field->setText(QString::fromLatin1(text));
        for (QLineEdit *field : {LabeledEdit15, LabeledEdit16, LabeledEdit17, LabeledEdit26})
            if (!IsNumberText(field->text())) {
                LabeledEdit15Change();  // a text that is no number stays red; nothing is written
                return;
            }
        // The value is pulled down to the maximum and then up to the minimum: in a range of 0 to
        // 10, 12 becomes 10 and -3 becomes 0.
        if (NumberOf(LabeledEdit16->text()) < NumberOf(LabeledEdit17->text()))
            LabeledEdit17->setText(LabeledEdit16->text());
        if (NumberOf(LabeledEdit17->text()) < NumberOf(LabeledEdit15->text()))
            LabeledEdit17->setText(LabeledEdit15->text());
        // 2. The range must not be empty.
        if (NumberOf(LabeledEdit15->text()) >= NumberOf(LabeledEdit16->text())) {
            MessageDialog(&shell,
                          QStringLiteral("Минимальное значение больше или равно максимальному значению!\r\n"
                                         "Исправьте эту ошибку."),
                          Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
            return;
        }
    }
    // One hidden test covers both hints because they are shown and hidden together. Captions are
    // tested for every element.
    if (!IsScriptValueText(LabeledEdit11->text()) || !IsScriptValueText(LabeledEdit12->text())
        || (!LabeledEdit27->isHidden() && (!IsHintText(LabeledEdit27->text()) || !IsHintText(LabeledEdit28->text())))) {
        LabeledEdit15Change();  // such a caption or hint would break its file: it stays red
        return;
    }

    // 3. The new captions; 4. the element and its pending step.
    session().SelectedCaptionRus = LabeledEdit11->text();
    session().SelectedCaptionEng = LabeledEdit12->text();
    const qsizetype position = session().NodeTexts.indexOf(session().LastSelectedNodeText);
    // The ID comes from the node list by the text of the last selected node. If the text is not
    // found, or NodeIds is shorter than NodeTexts, the selected element's ID is used instead.
    const QString id = position >= 0 && position < session().NodeIds.size() ? session().NodeIds.at(position) : session().SelectedElementId;
    const int kind = session().SelectedFrameKind;
    // The frame kind decides which files are written: kinds 1 to 4, 8 and 9 have DLL flags, kinds
    // 1 and 2 also the child options, and kind 7 has an alignment where the others have hints.
    const bool option = (kind >= 1 && kind <= 4) || kind == 8 || kind == 9;
    // 4 to 9 are one step of the page's history.
    shell.elementPage()->History->RecordElementStep(new ApplyElementStep(*shell.elementPage(), id), [&] {
        // The step is kept in PendingSteps and not in the element's block, which takes the other
        // three numbers below. This body captures the method's locals by reference, so it must run
        // before Button17Click returns.
        if (valueEditor)
            session().PendingSteps.append(id, LabeledEdit26->text());

        // 5. A newly required DLL may be noted in the captions.
        if (option) {
            const bool tolmar = CheckBox3->isChecked(), grenmoor = CheckBox4->isChecked();
            const bool wasTolmar = CheckBox5->isChecked(), wasGrenmoor = CheckBox6->isChecked();
            // Asks only when the choice contains a DLL that was not required before. From Tolmar
            // alone to both, wasGrenmoor is false, so it asks. From both to Tolmar alone,
            // wasTolmar is true, so it does not.
            const bool ask = (tolmar && grenmoor) ? !(wasTolmar && wasGrenmoor)
                             : tolmar             ? !wasTolmar
                             : grenmoor           ? !wasGrenmoor
                                                  : false;
            const DllNotes notes = DllNotesFor(tolmar, grenmoor);
            if (ask
                && MessageDialog(&shell, DllNotesQuestion(notes), Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
                       == AnswerYes) {
                // The notes go into the session's captions, not into the edit fields. The block
                // written in step 9 reads the session's captions, so this has to happen before it.
                session().SelectedCaptionRus += QLatin1Char(' ') + notes.rus;
                session().SelectedCaptionEng += QLatin1Char(' ') + notes.eng;
            }
        }

        // 6 to 8. The working copies.
        auto path = [this](AttributeFile file) { return AttributeFilePath(session().ComponentPath, file, AttributeForm::Working); };
        auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        if (option) {
            const bool tolmar = CheckBox3->isChecked(), grenmoor = CheckBox4->isChecked();
            // Clearing both boxes overwrites an existing entry with 0 and 0, while an element
            // without an entry gets none. The two child options below follow the same rule.
            UpdateWorkingCopy(path(AttributeFile::RequiresDll), id, {flag(tolmar), flag(grenmoor)}, tolmar || grenmoor);
        }
        if (kind == 1 || kind == 2) {
            UpdateWorkingCopy(path(AttributeFile::DependGroups), id, {flag(CheckBox11->isChecked())}, CheckBox11->isChecked());
            UpdateWorkingCopy(path(AttributeFile::ComboboxList), id, {flag(CheckBox18->isChecked())}, CheckBox18->isChecked());
        }
        if (kind != 7) {
            // Both hints are written even when they are empty, so that clearing a hint replaces
            // the old text.
            UpdateWorkingCopy(path(AttributeFile::Hints), id, {LabeledEdit27->text(), LabeledEdit28->text()}, true);
        } else {
            // Left is stored as 1, right as 3, and centre as 2, which is also the result when
            // neither side button is checked.
            const QString alignment = RadioButton4->isChecked()   ? QStringLiteral("1")
                                      : RadioButton6->isChecked() ? QStringLiteral("3")
                                                                  : QStringLiteral("2");
            UpdateWorkingCopy(path(AttributeFile::Alignment), id, {alignment}, true);
        }

        // 9. The element's block: captions, and the numbers of a value editor.
        ElementValueTexts texts;
        texts.captionEng = session().SelectedCaptionEng;
        texts.captionRus = session().SelectedCaptionRus;
        // For an element without a value editor the three numbers stay unset, so texts still
        // sitting in the hidden panel do not reach the script.
        if (valueEditor) {
            texts.minValue = LabeledEdit15->text();
            texts.maxValue = LabeledEdit16->text();
            texts.defaultValue = LabeledEdit17->text();
        }
        RewriteElementBlock(session().WorkingScript, id, texts);
    });

    // 10, 11. Tree and preview anew (with the element still selected), back on the element page.
    shell.ShowPage(TFormKVMain::PageElements);
}

// Puts back what the Show methods stored, group by group, and skips the hidden groups because they
// do not belong to this element. No history step is recorded, as the session's work was not
// touched.
void EditElementPage::Button22Click()
{
    shell.ShowPage(TFormKVMain::PageElements);
    if (!Panel10->isHidden())
        for (QLineEdit *field : {LabeledEdit15, LabeledEdit16, LabeledEdit17, LabeledEdit26})
            field->setText(field->toolTip());
    if (!Panel15->isHidden()) {
        // The twins still hold the loaded state, since the user cannot reach them and applying
        // only reads them.
        CheckBox3->setChecked(CheckBox5->isChecked());
        CheckBox4->setChecked(CheckBox6->isChecked());
    }
    if (!Panel17->isHidden()) {
        CheckBox11->setChecked(CheckBox15->isChecked());
        CheckBox18->setChecked(CheckBox19->isChecked());
    }
    if (!Panel1->isHidden()) {
        // Turns the twin's choice back into the visible button, with centre as the fallback when
        // neither left nor right was loaded.
        QRadioButton *restored = RadioButton7->isChecked() ? RadioButton4 : RadioButton9->isChecked() ? RadioButton6 : RadioButton5;
        restored->setChecked(true);
    }
    if (!LabeledEdit27->isHidden()) {
        // Setting the old texts runs the check again through textChanged, which also removes the
        // red mark from a hint that was refused.
        LabeledEdit27->setText(LabeledEdit27->toolTip());
        LabeledEdit28->setText(LabeledEdit28->toolTip());
    }
}
