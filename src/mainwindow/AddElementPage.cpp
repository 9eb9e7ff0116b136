/*
 * Builds the page on which a new element is described, and writes that element into the working
 * script and the working attribute files. OpenAtEnd() and OpenForChild() are the two ways in: each
 * resets the fields, colours the sample panels and sets AddMode before open() fills the list of
 * kinds from it. From then on AddMode and the index of ComboBox3 together say which kind is being
 * added. Every change of a field runs one check, LabeledEdit21Change(), whose result is kept only
 * as the enabled state of Button21. Button21Click() repeats that check, then records the script
 * block, the pending step and the attribute entries as a single history step.
 */
#include "AddElementPage.h"
#include "ElementHistory.h"

#include "AttributeFiles.h"
#include "Desktop.h"
#include "EditElementPage.h"
#include "EditingParts.h"
#include "ElementScript.h"
#include "ElementSteps.h"
#include "PageParts.h"
#include "PastePlace.h"
#include "PreviewBehaviour.h"
#include "PreviewUpdate.h"
#include "ScriptEdit.h"
#include "Texts.h"
#include "TFormKVMain.h"
#include "TypingLimit.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

// What a sample panel says about its kind.
enum class Sample {
    Grey,  // cannot be added here
    White, // can be added here
    Dark   // the kind now chosen
};

// The state is kept on the panel itself as a dynamic property, so SampleOf() reads it back and
// does not have to work it out from the colours.
const char kSampleProperty[] = "tirnoSample";

// Stores the state, then derives the panel's colours and the enabled state of its controls from
// it. Change a sample through this function only, or SampleOf() and the look of the panel will
// disagree.
void SetSample(QWidget *panel, Sample sample)
{
    panel->setProperty(kSampleProperty, int(sample));
    QPalette palette = panel->palette();
    // Colours come from the style's palette and not from the panel's own, which may still hold
    // those of the previous state. That is why Grey and White also set WindowText: after Dark it
    // would otherwise stay white.
    const QPalette standard = panel->style()->standardPalette();
    switch (sample) {
    case Sample::Grey:
        palette.setColor(QPalette::Window, standard.color(QPalette::Dark));
        palette.setColor(QPalette::WindowText, standard.color(QPalette::WindowText));
        break;
    case Sample::White:
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, standard.color(QPalette::WindowText));
        break;
    case Sample::Dark:
        palette.setColor(QPalette::Window, standard.color(QPalette::ButtonText));
        palette.setColor(QPalette::WindowText, Qt::white);  // the sample's caption stays readable
        break;
    }
    panel->setPalette(palette);
    for (QWidget *control : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        control->setEnabled(sample != Sample::Grey);
}

// A panel without the property reads as 0, which is Grey, and ComboBox3Change() would then never
// offer it. The constructor therefore gives all four samples a state at once.
Sample SampleOf(const QWidget *panel)
{
    return Sample(panel->property(kSampleProperty).toInt());
}

QWidget *SamplePanel(QWidget *page, const char *name, int x, int y)
{
    // All samples have the same size, so the row in the constructor steps by 246: 230 of panel and
    // 16 of gap. Without the automatic fill a child widget does not paint its Window colour, and
    // the states would look alike.
    QWidget *panel = MakePanel(page, name, x, y, 230, 34);
    panel->setAutoFillBackground(true);
    return panel;
}

// The kinds each AddMode offers, in the order of ComboBox3's items (the paste follows the same rules).
QList<ElementKind> KindsOfMode(int mode)
{
    // The index of ComboBox3 is used directly as an index into this list, so a change of order or
    // number here needs the same change in ItemsOfMode().
    return KindsOfAddMode(mode);
}

// ComboBox3's items of each AddMode, one text with CR LF between them.
QString ItemsOfMode(int mode)
{
    // Mode 0 adds at the end of the script, 1 and 3 under a level-one element, 2 under a level-two
    // one. Mode 3 is mode 1 without the value editor, for a parent that has one already.
    switch (mode) {
    case 0: return QStringLiteral("Надпись (Label)\r\nГалочка (CheckBox) первого уровня");
    case 1:
        return QStringLiteral("Галочка (CheckBox) второго уровня\r\nРедактор значений (ValueEditor) первого уровня\r\n"
                              "Переключатель (RadioButton)");
    case 2: return QStringLiteral("Редактор значений (ValueEditor) второго уровня");
    case 3: return QStringLiteral("Галочка (CheckBox) второго уровня\r\nПереключатель (RadioButton)");
    default: return QString();
    }
}

void SetItems(QComboBox *list, const QString &items)
{
    list->clear();
    list->addItems(items.split(QStringLiteral("\r\n")));
}

const QString kHelp = QStringLiteral(
    "Описание элементов\r\n\r\n1. Надпись (Label) - надпись для информации.\r\n\r\n"
    "2. Галочка (CheckBox) - элемент для включения/отключения, может быть первого или второго уровня.\r\n"
    "Имеет настройки для срабатывания только при включении определенного dll-компонента.\r\n"
    "Галочки второго уровня могут быть объеденены в зависимые группы.\r\n\r\n"
    "3. Редактор значений (ValueEditor) - элемент для редактирования значения, может быть первого или второго уровня.\r\n\r\n"
    "4. Переключатель (RadioButton) - элемент преднозначенный для выбора из нескольких вариантов, может быть только\r\n"
    "второго уровня. Имеет настройки для срабатывания только при включении определенного dll-компонента.");

} // namespace

// Creates every control once, at fixed positions; later calls only show, hide, colour and fill
// them. The shell's edit page must exist before this one, because its key filter is installed on
// the number fields here.
AddElementPage::AddElementPage(TFormKVMain &shell)
    : shell(shell)
{
    QWidget *page = this;
    shell.addPage(page, QStringLiteral("TabSheet7"), QStringLiteral("AddElement"));
    const int left = 16, right = 520, width = 480;
    StaticText2 = MakeTitle(page, "StaticText2", QStringLiteral("Добавление элемента"), left, 10, 600);
    StaticText3 = MakeText(page, "StaticText3", QStringLiteral("Красным выделены поля с неверными значениями."), left, 32, 600, 16);
    MakeText(page, "Label12", QStringLiteral(" Тип элемента"), left, 56, 300, 16);
    ComboBox3 = new QComboBox(page);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setGeometry(left, 73, 330, 22);
    BitBtn3 = new QToolButton(page);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setIcon(page->style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    BitBtn3->setGeometry(left + 336, 72, 24, 24);

    Panel5 = SamplePanel(page, "Panel5", left, 106);
    Label14 = MakeText(Panel5, "Label14", QStringLiteral("Надпись (Label)"), 8, 9, 210, 16);
    Panel13 = SamplePanel(page, "Panel13", left + 246, 106);
    CheckBox16 = MakeCheckBox(Panel13, "CheckBox16", QStringLiteral(" Галочка (CheckBox)"), 8, 7, 210);
    Panel8 = SamplePanel(page, "Panel8", left + 492, 106);
    Label27 = MakeText(Panel8, "Label27", QStringLiteral("Редактор значений "), 8, 9, 120, 16);
    NTCEditX = new QLineEdit(QStringLiteral("0"), Panel8);
    NTCEditX->setObjectName(QStringLiteral("NTCEditX"));
    NTCEditX->setGeometry(130, 6, 49, 21);
    NTCUpDownX = new UpDown(Panel8);
    NTCUpDownX->setObjectName(QStringLiteral("NTCUpDownX"));
    NTCUpDownX->setGeometry(179, 6, 16, 21);
    NTCUpDownX->setBuddy(NTCEditX);
    Panel3 = SamplePanel(page, "Panel3", left + 738, 106);
    RadioButton10 = MakeRadioButton(Panel3, "RadioButton10", QStringLiteral("Переключатель (RadioButton)"), 8, 7, 210);
    for (QWidget *sample : {Panel5, Panel13, Panel8, Panel3})
        SetSample(sample, Sample::White);

    LabeledEdit21 = MakeLabeledEdit(page, "LabeledEdit21", QStringLiteral("Надпись на элементе по русски (*)"), left, 152, width);
    LabeledEdit20 = MakeLabeledEdit(page, "LabeledEdit20", QStringLiteral("Надпись на элементе по английски (*)"), right, 152, width);
    LabeledEdit19 = MakeLabeledEdit(page, "LabeledEdit19", QStringLiteral("Подсказка при наведении на элемент по русски"), left, 196, width);
    LabeledEdit18 = MakeLabeledEdit(page, "LabeledEdit18", QStringLiteral("Подсказка при наведении на элемент по английски"), right, 196, width);
    LimitTyping(LabeledEdit19, 255);
    LimitTyping(LabeledEdit18, 255);
    RefuseCharactersOutsideScriptAndHints(shell, LabeledEdit21, LabeledEdit20, LabeledEdit19, LabeledEdit18);

    // Panel21 and Panel9 take the same place on the page, so at most one of them may be shown:
    // alignment for a label, numbers for a value editor.
    Panel21 = MakePanel(page, "Panel21", left, 246, width, 90);
    MakeText(Panel21, "Label28", QStringLiteral("Выравнивание надписи:"), 0, 0, width, 16);
    RadioButton1 = MakeRadioButton(Panel21, "RadioButton1", QStringLiteral("По левому краю"), 10, 20, 200);
    RadioButton2 = MakeRadioButton(Panel21, "RadioButton2", QStringLiteral("По центру"), 10, 42, 200);
    RadioButton3 = MakeRadioButton(Panel21, "RadioButton3", QStringLiteral("По правому краю"), 10, 64, 200);
    RadioButton2->setChecked(true);

    Panel9 = MakePanel(page, "Panel9", left, 246, width, 180);
    LabeledEdit22 = MakeLabeledEdit(Panel9, "LabeledEdit22", QStringLiteral("Минимальное значение (*)"), 0, 0, 220);
    LabeledEdit23 = MakeLabeledEdit(Panel9, "LabeledEdit23", QStringLiteral("Максимальное значение (*)"), 0, 44, 220);
    LabeledEdit24 = MakeLabeledEdit(Panel9, "LabeledEdit24", QStringLiteral("Значение по умолчанию (*)"), 0, 88, 220);
    LabeledEdit25 = MakeLabeledEdit(Panel9, "LabeledEdit25", QStringLiteral("Шаг изменения значения (*)"), 0, 132, 220);

    Panel14 = MakePanel(page, "Panel14", right, 246, width, 130);
    MakeText(Panel14, "StaticText4", EditingTexts::RequiredDll, 0, 0, width, 30);
    CheckBox1 = MakeCheckBox(Panel14, "CheckBox1", QStringLiteral(" Tolmar"), 10, 34, 200);
    CheckBox2 = MakeCheckBox(Panel14, "CheckBox2", QStringLiteral(" Grenmoor"), 10, 56, 200);
    MakeText(Panel14, "StaticText8", EditingTexts::DllNote, 0, 82, width, 44);

    Panel12 = MakePanel(page, "Panel12", left, 390, page->width() - 2 * left, 170);
    CheckBox7 = MakeCheckBox(Panel12, "CheckBox7", EditingTexts::Dependent, 0, 0, 600);
    MakeText(Panel12, "StaticText7", EditingTexts::ExampleLine, 20, 24, 600, 16);
    CheckBox8 = MakeCheckBox(Panel12, "CheckBox8", QStringLiteral("Пример 1 (катапульта)"), 40, 42, 240);
    CheckBox9 = MakeCheckBox(Panel12, "CheckBox9", QStringLiteral("Пример 2 (требьюше)"), 40, 62, 240);
    CheckBox10 = MakeCheckBox(Panel12, "CheckBox10", QStringLiteral("Пример 3 (пушка)"), 40, 82, 240);
    CheckBox17 = MakeCheckBox(Panel12, "CheckBox17", EditingTexts::DropDown, 0, 112, 760);
    ComboBox4 = new QComboBox(Panel12);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->setGeometry(20, 136, 220, 21);
    ComboBox4->addItems(EditingTexts::DropDownSamples);

    // Both buttons are placed from the right edge: a margin of 16, two widths of 170 and a gap of
    // 8. On a page 1000 wide they start at 636 and 814.
    Button21 = MakePushButton(page, QStringLiteral("Button21"), QStringLiteral("Добавить элемент"), page->width() - 16 - 170 - 8 - 170, 572, 170, 30);
    Button22 = MakePushButton(page, QStringLiteral("Button22"), QStringLiteral("Отмена"), page->width() - 16 - 170, 572, 170, 30);

    // The casts give the braced list a single element type, which the loop needs because panels
    // and line edits are mixed in it.
    for (QWidget *hidden : {static_cast<QWidget *>(Panel9), static_cast<QWidget *>(Panel14), static_cast<QWidget *>(Panel12),
                            static_cast<QWidget *>(LabeledEdit19), static_cast<QWidget *>(LabeledEdit18)})
        hidden->hide();

    // These lambdas capture only this, so they write this->shell: a plain shell would name the
    // constructor's parameter. textChanged also fires for setText() and clear(), so filling the
    // fields from code runs the check too.
    for (QLineEdit *field : {LabeledEdit20, LabeledEdit21, LabeledEdit19, LabeledEdit18, LabeledEdit22, LabeledEdit23,
                             LabeledEdit24, LabeledEdit25})
        connect(field, &QLineEdit::textChanged, this, [this] { RunGuarded(&this->shell, [this] { LabeledEdit21Change(); }); });
    // The number fields take the edit page's key filter.
    for (QLineEdit *field : {LabeledEdit22, LabeledEdit23, LabeledEdit24, LabeledEdit25})
        InstallNumberKeyFilter(*shell.editElementPage(), field);
    // activated comes only from the user's choice, not from setCurrentIndex(). The opening methods
    // therefore set up the samples and panels for the first kind themselves.
    connect(ComboBox3, &QComboBox::activated, this, [this] { RunGuarded(&this->shell, [this] { ComboBox3Change(); }); });
    // The three example boxes only demonstrate the behaviour of dependent boxes; Button21Click()
    // does not read them.
    for (QCheckBox *example : {CheckBox8, CheckBox9, CheckBox10})
        connect(example, &QCheckBox::clicked, this, [this, example] { ExampleChainClick(CheckBox8, CheckBox9, CheckBox10, example); });
    connect(BitBtn3, &QToolButton::clicked, this, [this] { RunGuarded(&this->shell, [this] { BitBtn3Click(); }); });
    connect(Button21, &QPushButton::clicked, this, [this] { RunGuarded(&this->shell, [this] { Button21Click(); }); });
    // Cancel uses the edit page's own handler, so a change there affects leaving this page as
    // well.
    connect(Button22, &QPushButton::clicked, this, [this] { RunGuarded(&this->shell, [this] { this->shell.editElementPage()->Button22Click(); }); });
}

ComponentSession &AddElementPage::session()
{
    return shell.session();
}

// The preparation both add buttons share.
void AddElementPage::prepare()
{
    // Ticks and texts of the previous visit must not reach the next element. The number fields are
    // not reset here; OpenForChild() gives them their starting values.
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox7, CheckBox17})
        box->setChecked(false);
    for (QWidget *group : {Panel14, Panel12, Panel9})
        group->hide();
    for (QLineEdit *hint : {LabeledEdit19, LabeledEdit18}) {
        hint->hide();
        hint->clear();
    }
    // Clearing a filled field runs the check while AddMode is still that of the previous visit.
    // The result does not matter, since open() checks again under the new mode.
    LabeledEdit21->clear();
    LabeledEdit20->clear();
}

// The caller must have set AddMode, the samples and the panels already. The first item is selected
// without running ComboBox3Change(), so the sample the caller made Dark has to be the one for the
// first kind of that mode.
void AddElementPage::open()
{
    SetItems(ComboBox3, ItemsOfMode(AddMode));
    ComboBox3->setCurrentIndex(0);
    // Called explicitly because selecting an item does not start the check, and the texts may not
    // have changed since the last one.
    LabeledEdit21Change();
    shell.ShowPage(TFormKVMain::PageAddElement);
}

// Mode 0 offers a label or a level-one check box and starts with the label, hence the alignment
// panel. The two samples made Grey here stay so for the whole visit, as ComboBox3Change() leaves
// Grey ones alone.
void AddElementPage::OpenAtEnd()
{
    prepare();
    SetSample(Panel5, Sample::Dark);
    SetSample(Panel13, Sample::White);
    SetSample(Panel8, Sample::Grey);
    SetSample(Panel3, Sample::Grey);
    Panel21->show();
    AddMode = 0;
    open();
}

// Chooses the mode from the selected element: level one without a value editor gives 1, level one
// with one gives 3, and level two gives 2 whatever the second argument says.
void AddElementPage::OpenForChild(bool levelOne, bool selectedHasValueEditor)
{
    prepare();
    for (QWidget *sample : {Panel5, Panel13, Panel8, Panel3})
        SetSample(sample, Sample::White);
    Panel21->hide();
    // Starting values for a value editor, set even if another kind comes first, since the user may
    // switch to it in mode 1. The maximum is left for the user to fill in.
    LabeledEdit22->setText(QStringLiteral("0"));
    LabeledEdit23->clear();
    LabeledEdit24->setText(QStringLiteral("0"));
    LabeledEdit25->setText(QStringLiteral("1"));
    if (levelOne) {
        AddMode = selectedHasValueEditor ? 3 : 1;
        SetSample(Panel13, Sample::Dark);
        SetSample(Panel5, Sample::Grey);
        if (AddMode == 3)
            SetSample(Panel8, Sample::Grey);
        // The first kind in modes 1 and 3 is a level-two check box, which can depend on a DLL.
        Panel14->show();
    } else {
        AddMode = 2;
        SetSample(Panel8, Sample::Dark);
        for (QWidget *sample : {Panel5, Panel13, Panel3})
            SetSample(sample, Sample::Grey);
        Panel9->show();
    }
    // Every kind offered under a parent can have hints; only labels have none, and they belong to
    // mode 0.
    LabeledEdit19->show();
    LabeledEdit18->show();
    open();
}

// Rebuilds the page for the kind just picked: everything specific to a kind is reset and hidden
// first, then its own parts are shown. Captions, hints and numbers keep their text, so switching
// kinds loses no typing.
void AddElementPage::ComboBox3Change()
{
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox7, CheckBox17})
        box->setChecked(false);
    // Turns the previously chosen sample back to White, so that only one is Dark afterwards. Grey
    // ones are skipped because Grey records what this mode does not allow.
    for (QWidget *sample : {Panel5, Panel13, Panel8, Panel3})
        if (SampleOf(sample) != Sample::Grey)
            SetSample(sample, Sample::White);
    for (QWidget *hidden : {static_cast<QWidget *>(Panel9), static_cast<QWidget *>(Panel21), static_cast<QWidget *>(Panel14),
                            static_cast<QWidget *>(Panel12), static_cast<QWidget *>(LabeledEdit19),
                            static_cast<QWidget *>(LabeledEdit18)})
        hidden->hide();

    const QList<ElementKind> kinds = KindsOfMode(AddMode);
    const int index = ComboBox3->currentIndex();
    // The index is -1 when the list has no current item; no kind is chosen then and all the
    // special parts stay hidden.
    if (index >= 0 && index < kinds.size()) {
        switch (kinds.at(index)) {
        case ElementKind::Label:
            SetSample(Panel5, Sample::Dark);
            Panel21->show();
            break;
        case ElementKind::CheckBox1:
            SetSample(Panel13, Sample::Dark);
            Panel14->show();
            Panel12->show();
            break;
        case ElementKind::CheckBox2:
            SetSample(Panel13, Sample::Dark);
            Panel14->show();
            break;
        case ElementKind::RadioButton:
            SetSample(Panel3, Sample::Dark);
            Panel14->show();
            break;
        case ElementKind::ValueEditor1:
        case ElementKind::ValueEditor2:
            SetSample(Panel8, Sample::Dark);
            Panel9->show();
            break;
        }
        if (kinds.at(index) != ElementKind::Label) {
            LabeledEdit19->show();
            LabeledEdit18->show();
        }
    }
    // Must come last: the check reads the current kind and whether the hint fields are hidden, and
    // both have just been settled.
    LabeledEdit21Change();
}

// Marks each field on its own and enables Button21 only if all pass. A failure does not stop the
// run, so all wrong fields are marked at the same time.
void AddElementPage::LabeledEdit21Change()
{
    bool valid = true;
    auto mark = [&valid](QLineEdit *field, bool ok) {
        SetFieldInvalid(field, !ok);
        valid = valid && ok;
    };
    // A caption must read back from the script as the same line.
    mark(LabeledEdit21, IsScriptValueText(LabeledEdit21->text()));
    mark(LabeledEdit20, IsScriptValueText(LabeledEdit20->text()));
    // A hint must read back from "Hints" as the same entry (labels have none).
    mark(LabeledEdit19, LabeledEdit19->isHidden() || IsHintText(LabeledEdit19->text()));
    // isHidden() tells whether the field itself was hidden, even while the page is not on screen.
    // That matters because open() checks before it shows the page; isVisible() would be false for
    // both hints then, and they would go unchecked.
    mark(LabeledEdit18, LabeledEdit18->isHidden() || IsHintText(LabeledEdit18->text()));
    const QList<ElementKind> kinds = KindsOfMode(AddMode);
    const int index = ComboBox3->currentIndex();
    // The number fields count only for value editors. For other kinds they are hidden, and what is
    // left in them must not block the button.
    if (index >= 0 && index < kinds.size() && IsValueEditor(kinds.at(index))) {
        const QString minText = LabeledEdit22->text(), maxText = LabeledEdit23->text();
        const QString defaultText = LabeledEdit24->text(), stepText = LabeledEdit25->text();
        const qint64 a = NumberOf(minText), b = NumberOf(maxText), d = NumberOf(stepText);
        const qint64 value = NumberOf(defaultText);
        // An empty end has no value to compare with, so the default and the step are held against
        // the range only when both ends are filled.
        const bool bothEnds = !minText.isEmpty() && !maxText.isEmpty();
        // With a minimum of 5 and a maximum of 5 both ends are marked, as the range must not be
        // empty. With 0 and 10, a default of 11 is refused, and so is a step of 11, while a step
        // of 10 still passes.
        mark(LabeledEdit22, IsNumberText(minText) && !(a >= b && !maxText.isEmpty()));
        mark(LabeledEdit23, IsNumberText(maxText) && !(a >= b && !minText.isEmpty()));
        mark(LabeledEdit24, IsNumberText(defaultText) && !(bothEnds && (value < a || value > b)));
        mark(LabeledEdit25, IsNumberText(stepText) && !(bothEnds && d > b - a));
    }
    Button21->setEnabled(valid);
}

// Takes the fields as they stand and adds the element, in the numbered order below. Attribute
// entries go into the working form of the files, next to the working script.
void AddElementPage::Button21Click()
{
    LabeledEdit21Change();  // the fields are checked again before anything is written
    const QList<ElementKind> kinds = KindsOfMode(AddMode);
    const int index = ComboBox3->currentIndex();
    if (!Button21->isEnabled() || index < 0 || index >= kinds.size())
        return;
    const ElementKind kind = kinds.at(index);

    // 1. The new ID; 2. the DLL notes of the captions.
    const QString id = session().newElementId(KeptScriptIds(shell.elementPage()->previewState(), session().WorkingScript));
    // The kinds for which the DLL panel is shown; for the others its ticks are ignored.
    const bool option = kind == ElementKind::CheckBox1 || kind == ElementKind::CheckBox2 || kind == ElementKind::RadioButton;
    const bool tolmar = CheckBox1->isChecked(), grenmoor = CheckBox2->isChecked();
    // The answer decides only whether the notes are added to the captions, each after a space. The
    // RequiresDll entry below is written either way. This has to happen before the block is made,
    // because the block takes its captions from the fields.
    if (option && (tolmar || grenmoor)) {
        const DllNotes notes = DllNotesFor(tolmar, grenmoor);
        if (MessageDialog(&shell, DllNotesQuestion(notes), Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
            == AnswerYes) {
            LabeledEdit21->setText(LabeledEdit21->text() + QLatin1Char(' ') + notes.rus);
            LabeledEdit20->setText(LabeledEdit20->text() + QLatin1Char(' ') + notes.eng);
        }
    }

    // 3 to 5 are one step of the page's history.
    // 3. The block; 4. into the working script, at the end or under the selected element.
    shell.elementPage()->History->RecordElementStep(new AddElementStep(*shell.elementPage(), id, session().SelectedFrameKind != 0 ? session().SelectedElementId : QString()), [&] {
        // The block takes the English caption before the Russian one. It holds the minimum,
        // maximum and default of a value editor but not its step, which is kept separately below.
        const QString block = MakeElementBlock(kind, id, LabeledEdit20->text(), LabeledEdit21->text(), LabeledEdit22->text(),
                                               LabeledEdit23->text(), LabeledEdit24->text());
        // The script is changed first. If the parent is missing, the return leaves the pending
        // steps and attribute files untouched, so no entry is made for an ID that is not in the
        // script.
        if (AddMode == 0) {
            InsertBlockAtEnd(session().WorkingScript, block);
        } else if (!InsertChildBlock(session().WorkingScript, session().SelectedElementId, kind, block)) {
            return;  // the parent is no longer in the script: nothing is added
        }
        if (IsValueEditor(kind))
            session().PendingSteps.append(id, LabeledEdit25->text());

        // 5. The new element's attribute entries.
        auto path = [this](AttributeFile file) { return AttributeFilePath(session().ComponentPath, file, AttributeForm::Working); };
        auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        // Centred is the default and gets no entry: only left (1) and right (3) are written.
        if (kind == ElementKind::Label) {
            if (RadioButton1->isChecked())
                AppendEntryToFile(path(AttributeFile::Alignment), id, {QStringLiteral("1")});
            else if (RadioButton3->isChecked())
                AppendEntryToFile(path(AttributeFile::Alignment), id, {QStringLiteral("3")});
        } else if (!LabeledEdit19->text().isEmpty() || !LabeledEdit18->text().isEmpty()) {
            // One hint is enough for an entry, and the other line is then empty. The Russian hint
            // comes first, unlike the captions in the block.
            AppendEntryToFile(path(AttributeFile::Hints), id, {LabeledEdit19->text(), LabeledEdit18->text()});
        }
        if (option && (tolmar || grenmoor))
            AppendEntryToFile(path(AttributeFile::RequiresDll), id, {flag(tolmar), flag(grenmoor)});
        // Only a level-one check box has these two settings. An entry is written only for a set
        // tick, so no entry means off.
        if (kind == ElementKind::CheckBox1) {
            if (CheckBox7->isChecked())
                AppendEntryToFile(path(AttributeFile::DependGroups), id, {QStringLiteral("1")});
            if (CheckBox17->isChecked())
                AppendEntryToFile(path(AttributeFile::ComboboxList), id, {QStringLiteral("1")});
        }
    });

    // 6, 7. Tree and preview anew with the new element selected, back on the element page.
    shell.ShowPage(TFormKVMain::PageElements);
}

void AddElementPage::BitBtn3Click()
{
    MessageDialog(&shell, kHelp, Texts::CaptionInfo, ButtonsOk, QStringLiteral("info"));
}
