/*
 * Builds the settings form, carries its values to and from ComponentSettings, and judges them as
 * they change. CheckINFOINI is the centre: edits and list choices lead to it, and it marks bad
 * fields, sets SettingsValid and SettingsChanged and refills the subsection list. Filling the
 * fields from code triggers it too, so OpenNewComponent raises LoadingSettings to keep that from
 * counting as the user's change. Next relies on SettingsValid and then takes the values from
 * SettingsFromFields and the folder name from FolderNameFromFields. The subsection is no part of
 * ComponentSettings and lives in the folder name alone.
 */
#include "SettingsPage.h"

#include "ChooseComponentPage.h"
#include "Desktop.h"
#include "EditingParts.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "FrameTIRNOPanel.h"
#include "InfoIni.h"
#include "Naming.h"
#include "Paths.h"
#include "ScriptCheck.h"
#include "Sections.h"
#include "StoreError.h"
#include "TextFiles.h"
#include "Texts.h"
#include "TFormKVMain.h"
#include "TypingLimit.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The size is set in pixels, not points, so the text keeps fitting the fixed height of 20 at other
// font resolutions. The label belongs to page and is deleted with it.
QLabel *heading(QWidget *page, const QString &text, int x, int y, int width)
{
    auto *label = new QLabel(text, page);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    label->setFont(bold);
    label->setGeometry(x, y, width, 20);
    return label;
}

// A labelled edit: its caption above the field, on one line or wrapped onto two.
QLineEdit *labeledEdit(QWidget *parent, const char *name, const QString &caption, int x, int y, int width,
                       int captionLines = 1)
{
    auto *label = new QLabel(caption, parent);
    label->setWordWrap(captionLines > 1);
    // A caption line takes 15 pixels. The two-line caption of LabeledEdit3 at y 128 ends at 159,
    // its field runs from 160 to 181, and the next caption at 188 stays clear of it; with one line
    // the field starts at y + 17.
    label->setGeometry(x, y, width, 15 * captionLines + 1);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y + 15 * captionLines + 2, width, 21);
    label->setBuddy(edit);
    return edit;
}

// Spaced like a one-line labeledEdit, so lists and edits line up in one column. rows limits how
// many entries the open list shows before it scrolls.
QComboBox *labeledList(QWidget *parent, const char *name, const QString &caption, int x, int y, int width, int rows)
{
    auto *label = new QLabel(caption, parent);
    label->setGeometry(x, y, width, 16);
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(x, y + 17, width, 21);
    list->setMaxVisibleItems(rows);
    label->setBuddy(list);
    return list;
}

const QString kWarning = QStringLiteral("warning");

// Below the fields: why a field is red when its value is one info.ini cannot give back.
const QString kFaultLabel = QStringLiteral("LabelSettingsFault");

} // namespace

// Everything stands at fixed coordinates, so a new field means moving the ones below it by hand.
// The default texts are set before the signals are connected and therefore start no check.
SettingsPage::SettingsPage(TFormKVMain &shell)
    : shell(shell)
{
    QWidget *page = this;
    shell.addPage(page, QStringLiteral("TabSheet3"), QStringLiteral("InfoINI"));
    const int left = 16, column = 470, right = 520;
    heading(page, QStringLiteral("Основные настройки компонента"), left, 10, column);
    LabeledEdit1 = labeledEdit(page, "LabeledEdit1", QStringLiteral(" Название компонента по английски (*)"), left, 40, column);
    LabeledEdit2 = labeledEdit(page, "LabeledEdit2", QStringLiteral(" Название компонента по русски (*)"), left, 84, column);
    LabeledEdit3 = labeledEdit(page, "LabeledEdit3",
                               QStringLiteral(" Версия (*) - \"0.1\" - \"0.9\", версии \"1.0\" и больше будут после включения в установочный пакет мода"),
                               left, 128, column, 2);
    LabeledEdit3->setText(QStringLiteral("0.1"));
    ComboBox1 = labeledList(page, "ComboBox1", QStringLiteral(" Раздел компонента (*)"), left, 188, column, 9);
    ComboBox1->addItems(SectionNames());
    ComboBox2 = labeledList(page, "ComboBox2", QStringLiteral(" Подраздел (*)"), left, 232, column, 10);
    // A first filling from section 1; CheckINFOINI replaces it with the whole list of the chosen
    // section.
    ComboBox2->addItems(SubsectionNames(1).mid(0, 8));
    LabeledEdit4 = labeledEdit(page, "LabeledEdit4", QStringLiteral(" Автор (*) - только латиницей"), left, 276, column);
    LabeledEdit5 = labeledEdit(page, "LabeledEdit5", QStringLiteral(" E-mail автора (для отзывов)"), left, 320, column);
    LabeledEdit6 = labeledEdit(page, "LabeledEdit6",
                               QStringLiteral(" URL темы компонента на форуме (можно вводить адрес только на форуме ") + TFormKVMain::ForumName
                                   + QLatin1Char(')'),
                               left, 364, column);
    auto *mandatory = new QLabel(QStringLiteral("(*) - обязательные поля"), page);
    mandatory->setGeometry(left, 412, column, 16);
    auto *fault = new QLabel(page);
    // CheckINFOINI finds the label by this name, since no member points to it. It stays hidden
    // until there is a fault to explain.
    fault->setObjectName(kFaultLabel);
    fault->setWordWrap(true);
    fault->setGeometry(left, 434, column, 48);
    QPalette faultColours = fault->palette();
    faultColours.setColor(QPalette::WindowText, Qt::red);
    fault->setPalette(faultColours);
    fault->hide();

    heading(page, QStringLiteral("Информация для статистики мода"), right, 10, 480);
    auto *models = new QGroupBox(QStringLiteral("  Не изменение  характеристик юнитов, а именно замена моделей !!!  "), page);
    models->setObjectName(QStringLiteral("GroupBox1"));
    models->setGeometry(right, 40, 480, 166);
    // A child of the group box, so its coordinates count from the corner of the box and not of the
    // page.
    LabeledEdit7 = labeledEdit(models, "LabeledEdit7",
                               QStringLiteral(" Количество моделей для замены у стандартных юнитов (**)"), 10, 22, 460);
    LabeledEdit8 = labeledEdit(models, "LabeledEdit8",
                               QStringLiteral(" Количество моделей для новых юнитов, как добавленных в моде, так и добавляемых компонентом (**)"),
                               10, 66, 460, 2);
    auto *sum = new QLabel(QStringLiteral(" Если для одного юнита есть несколько вариантов моделей, то считаем их суммарное количество"), models);
    sum->setWordWrap(true);
    sum->setGeometry(10, 126, 460, 32);
    LabeledEdit9 = labeledEdit(page, "LabeledEdit9",
                               QStringLiteral(" Количество юнитов для замены (у скольких стандартных юнитов меняется модель)"), right, 216, 480);
    LabeledEdit10 = labeledEdit(page, "LabeledEdit10",
                                QStringLiteral(" Количество новых юнитов (сколько новых юнитов добавляет компонент)"), right, 260, 480);
    auto *ifAny = new QLabel(QStringLiteral("(**) - если в компоненте есть такие модели"), page);
    ifAny->setGeometry(right, 308, 480, 16);
    for (QLineEdit *count : {LabeledEdit7, LabeledEdit8, LabeledEdit9, LabeledEdit10})
        count->setText(QStringLiteral("0"));

    Button10 = new QPushButton(QStringLiteral("<<< Назад к выбору компонента"), page);
    Button10->setObjectName(QStringLiteral("Button10"));
    // Counted from the right edge, with 16 pixels of margin and 8 between the buttons. On a page
    // 1016 wide this button runs from 642 to 842 and Button7 from 850 to 1000. The width is read
    // once, here.
    Button10->setGeometry(page->width() - 16 - 150 - 8 - 200, 572, 200, 30);
    Button7 = new QPushButton(QStringLiteral("Дальше >>>"), page);
    Button7->setObjectName(QStringLiteral("Button7"));
    Button7->setGeometry(page->width() - 16 - 150, 572, 150, 30);

    for (QLineEdit *edit : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5, LabeledEdit6,
                            LabeledEdit7, LabeledEdit8, LabeledEdit9, LabeledEdit10}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { RunGuarded(&this->shell, [this] { CheckINFOINI(); }); });
        // info.ini is kept in Windows-1251.
        RefuseCharactersOutsideCodePage(edit);
    }
    // activated comes from the user's choice alone. CheckINFOINI clears and refills ComboBox2
    // itself, and with currentIndexChanged that would call it again from within.
    for (QComboBox *list : {ComboBox1, ComboBox2})
        connect(list, &QComboBox::activated, this, [this] { RunGuarded(&this->shell, [this] { CheckINFOINI(); }); });
    connect(Button10, &QPushButton::clicked, this, [this] { RunGuarded(&this->shell, [this] { Button10Click(); }); });
    connect(Button7, &QPushButton::clicked, this, [this] { RunGuarded(&this->shell, [this] { Button7Click(); }); });
}

// Takes the texts as they stand, without trimming or checking them; the caller has to look at
// SettingsValid first.
ComponentSettings SettingsPage::SettingsFromFields() const
{
    ComponentSettings s;
    s.englishName = LabeledEdit1->text();
    s.russianName = LabeledEdit2->text();
    s.version = LabeledEdit3->text();
    // Sections count from 1 and list rows from 0, so the first row gives 1 and no choice, -1,
    // gives 0.
    s.section = ComboBox1->currentIndex() + 1;
    s.author = LabeledEdit4->text();
    s.email = LabeledEdit5->text();
    s.url = LabeledEdit6->text();
    s.modelsForReplacement = LabeledEdit7->text();
    s.modelsForNewUnits = LabeledEdit8->text();
    s.unitsForReplacement = LabeledEdit9->text();
    s.newUnits = LabeledEdit10->text();
    return s;
}

// The reverse of SettingsFromFields. Each text that really changes triggers CheckINFOINI, so the
// check runs several times on half-filled fields and its result counts after the last one.
// ComboBox2 is left to the caller.
void SettingsPage::SetSettingsFields(const ComponentSettings &s)
{
    LabeledEdit1->setText(s.englishName);
    LabeledEdit2->setText(s.russianName);
    LabeledEdit3->setText(s.version);
    // A section outside the list selects nothing: with nine entries, 9 gives row 8, while 0 and 10
    // give -1.
    ComboBox1->setCurrentIndex(s.section >= 1 && s.section <= ComboBox1->count() ? s.section - 1 : -1);
    LabeledEdit4->setText(s.author);
    LabeledEdit5->setText(s.email);
    LabeledEdit6->setText(s.url);
    LabeledEdit7->setText(s.modelsForReplacement);
    LabeledEdit8->setText(s.modelsForNewUnits);
    LabeledEdit9->setText(s.unitsForReplacement);
    LabeledEdit10->setText(s.newUnits);
}

void SettingsPage::ResetSettingsFields()
{
    SetSettingsFields(ComponentSettings());
}

// Works the name out from the two lists, the author and the English name without touching the
// disk, so the folder need not exist. It changes with those fields, and a caller that renames must
// keep the old name itself.
QString SettingsPage::FolderNameFromFields() const
{
    return ::ComponentFolderName(ComboBox1->currentIndex() + 1, ComboBox2->currentIndex() + 1, LabeledEdit4->text(),
                               LabeledEdit1->text());
}

// Judges all the fields anew on each call, in two passes: empty mandatory fields first, then
// values info.ini cannot hold. Both must pass for SettingsValid.
void SettingsPage::CheckINFOINI()
{
    // Stays false until the end, so a check broken off by an exception leaves the settings
    // refused.
    SettingsValid = false;
    if (!LoadingSettings)
        SettingsChanged = true;
    bool valid = true;
    for (QLineEdit *mandatory : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4}) {
        // This also takes the red mark off a mandatory field that has been filled in; the second
        // pass may put it back for another reason.
        SetFieldInvalid(mandatory, mandatory->text().isEmpty());
        valid = valid && !mandatory->text().isEmpty();
    }
    // Every field is one line of info.ini: a value that would not come back from it (a comment
    // line to its reader, which would move every later setting up one line) is refused as well.
    const QList<QPair<QLineEdit *, QString>> lines = {
        {LabeledEdit1, QStringLiteral("Название компонента по английски")},
        {LabeledEdit2, QStringLiteral("Название компонента по русски")},
        {LabeledEdit3, QStringLiteral("Версия")},
        {LabeledEdit4, QStringLiteral("Автор")},
        {LabeledEdit5, QStringLiteral("E-mail автора")},
        {LabeledEdit6, QStringLiteral("URL темы компонента на форуме")},
        {LabeledEdit7, QStringLiteral("Количество моделей для замены у стандартных юнитов")},
        {LabeledEdit8, QStringLiteral("Количество моделей для новых юнитов")},
        {LabeledEdit9, QStringLiteral("Количество юнитов для замены")},
        {LabeledEdit10, QStringLiteral("Количество новых юнитов")}};
    QStringList faults;
    for (const auto &[field, name] : lines) {
        // No value means no fault. The reason is then empty, which clears the field's old tooltip
        // further down.
        const std::optional<InfoValueFault> fault = InfoValueFaultOf(field->text());
        const QString reason = fault ? DescribeInfoValueFault(*fault) : QString();
        const bool mandatory = field == LabeledEdit1 || field == LabeledEdit2 || field == LabeledEdit3 || field == LabeledEdit4;
        if (fault || !mandatory)  // an empty mandatory field keeps its mark from above
            SetFieldInvalid(field, bool(fault));
        field->setToolTip(reason);
        if (fault) {
            faults << QStringLiteral("Поле \"") + name + QStringLiteral("\": ") + reason + QLatin1Char('.');
            valid = false;
        }
    }
    // The label is a direct child of the page, as LabeledEdit1 is, so the search starts from that
    // field's parent. Each fault gets a line of its own, and the label disappears when none is
    // left.
    if (auto *label = LabeledEdit1->parentWidget()->findChild<QLabel *>(kFaultLabel, Qt::FindDirectChildrenOnly)) {
        label->setText(faults.join(QLatin1Char('\n')));
        label->setVisible(!faults.isEmpty());
    }
    SettingsValid = valid;

    // Without a section there is no list to show, and the old entries stay.
    if (ComboBox1->currentIndex() >= 0) {
        // Read before clear, which drops the current row. The row number is kept, not the name:
        // row 2 stays row 2 in the new section, while row 6 in a list of four becomes no choice.
        const int remembered = ComboBox2->currentIndex();
        const QStringList subsections = SubsectionNames(ComboBox1->currentIndex() + 1);
        ComboBox2->clear();
        ComboBox2->addItems(subsections);
        ComboBox2->setCurrentIndex(remembered < subsections.size() ? remembered : -1);
    }
}

ComponentSession &SettingsPage::session()
{
    return shell.session();
}

// Shows an empty form for a component that has no folder yet; Next makes one, as IsNewComponent
// tells it to.
void SettingsPage::OpenNewComponent()
{
    // Raised before the first field is emptied, because clearing a text already runs the check.
    LoadingSettings = true;
    FlagReset loading{LoadingSettings};
    shell.chooseComponentPage()->ClearChoice();
    ResetSettingsFields();
    shell.ShowPage(TFormKVMain::PageSettings);
    CheckINFOINI();
    session().IsNewComponent = true;
    // The check has left this flag alone while loading, so a value from the component edited
    // before would otherwise remain, and Button10Click would ask about changes nobody made.
    SettingsChanged = false;
    ReenterFromFolders = false;
}

// Fills the form from info.ini and takes the subsection from the folder name. The steps build on
// each other: the section decides the subsection list, and the list must be filled before a row
// can be chosen in it.
void SettingsPage::ShowComponentSettings(const QString &folder)
{
    SetSettingsFields(ReadInfoIni(InfoIniPath(session().StorePath + folder)));

    // The subsection is the third character of the folder name, counted in the section's list.
    const QStringList subsections = SubsectionNames(ComboBox1->currentIndex() + 1);
    if (ComboBox1->currentIndex() >= 0) {
        ComboBox2->clear();
        ComboBox2->addItems(subsections);
    }
    const int k = SubsectionFromFolderName(folder);
    // A negative number selects the first row. Otherwise 3 gives row 2, and 0 or a number beyond
    // the list gives no choice.
    ComboBox2->setCurrentIndex(k < 0 ? 0 : (k >= 1 && k <= ComboBox2->count() ? k - 1 : -1));
    // The name the settings give, which differs from folder when the folder was renamed or copied
    // by hand. It is worked out after both lists are set, since both go into it; Next compares the
    // new name with it.
    session().OpenedFolderName = FolderNameFromFields();

    // Called outright because a text equal to the old one sends no signal. The refill inside keeps
    // the subsection just chosen.
    CheckINFOINI();
}

// Asks before changes are lost, and any answer but Yes stays on the page with the hold on the
// component untouched.
void SettingsPage::Button10Click()
{
    if (SettingsChanged
        && MessageDialog(&shell,
                         QStringLiteral("Внимание, изменения не будут сохранены!\r\nВернуться к выбору компонента без сохранения?"),
                         Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
               != AnswerYes)
        return;
    // Gives up the hold before the welcome page appears, so the component can be opened again from
    // there or in another editor window.
    session().release();
    shell.ShowPage(TFormKVMain::PageWelcome);
}
