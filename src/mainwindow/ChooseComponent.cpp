// Starting a new component, listing the store and opening a component into the settings page.
#include "TFormKVMain.h"

#include "Desktop.h"
#include "InfoIni.h"
#include "Naming.h"
#include "Sections.h"
#include "StoreError.h"
#include "Texts.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Clears a flag however the handler ends.
struct FlagReset
{
    // A reference, so the destructor clears the caller's own member and not a copy. The caller
    // sets the flag to true itself before making this object.
    bool &flag;
    ~FlagReset() { flag = false; }
};

} // namespace

void TFormKVMain::buildChooseComponentPage(QWidget *page)
{
    auto *heading = new QLabel(QStringLiteral("Выберите компонент для редактирования:"), page);
    heading->setObjectName(QStringLiteral("Label6"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    heading->setFont(bold);
    heading->setGeometry(16, 10, 600, 20);

    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setGeometry(16, 36, page->width() - 32, 526);

    Button11 = new QPushButton(QStringLiteral("<<< Назад на окно приветствия"), page);
    Button11->setObjectName(QStringLiteral("Button11"));
    // Counted back from the right edge: on a page 1000 wide Button6 starts at 834 and this button
    // at 626, with 8 between them.
    Button11->setGeometry(page->width() - 16 - 150 - 8 - 200, 572, 200, 30);
    Button6 = new QPushButton(QStringLiteral("Открыть проект >>>"), page);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setGeometry(page->width() - 16 - 150, 572, 150, 30);

    // Button1 and Button3 are not made here, so they must exist before this page is built.
    connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button1Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button3Click(); }); });
    connect(Button6, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button6Click(); }); });
    connect(Button11, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button10Click(); }); });
}

// Starts a new component: no store entry stays selected, and the settings page opens with its
// fields reset.
void TFormKVMain::Button1Click()
{
    LoadingSettings = true;
    FlagReset loading{LoadingSettings};
    ListBox1->clearSelection();
    // The current item is separate from the selection in Qt, so both have to be cleared.
    ListBox1->setCurrentItem(nullptr);
    ResetSettingsFields();
    ShowPage(PageSettings);
    CheckINFOINI();
    // The state flags are set last, so that nothing the calls above do to them remains.
    IsNewComponent = true;
    SettingsChanged = false;
    ReenterFromFolders = false;
}

void TFormKVMain::Button3Click()
{
    ReenterFromFolders = false;
    IsNewComponent = false;
    ListBox1->clear();
    ListBox1->addItems(ListStore(StorePath));
    // Selects the first component, so that Button6 can open it at once. With an empty store
    // nothing is selected and Button6Click shows its warning.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    ShowPage(PageChooseComponent);
}

// Loads the selected component into the settings fields and shows them if its version is
// supported. LoadingSettings stays true throughout and is cleared on every way out, the early
// returns included.
void TFormKVMain::Button6Click()
{
    LoadingSettings = true;
    FlagReset loading{LoadingSettings};
    ResetSettingsFields();
    SettingsChanged = false;
    // value(0) gives a null pointer for an empty selection, where at(0) would be out of range.
    const QListWidgetItem *selected = ListBox1->selectedItems().value(0);
    if (!selected) {
        MessageDialog(this, QStringLiteral("Не выбран компонент для открытия."), Texts::CaptionWarning, ButtonsOk,
                      QStringLiteral("warning"));
        return;
    }
    const QString folder = selected->text();
    // The path is joined without a separator, so StorePath has to end with one.
    SetSettingsFields(ReadInfoIni(InfoIniPath(StorePath + folder)));

    // The subsection is the third character of the folder name, counted in the section's list.
    const QStringList subsections = SubsectionNames(ComboBox1->currentIndex() + 1);
    if (ComboBox1->currentIndex() >= 0) {
        ComboBox2->clear();
        ComboBox2->addItems(subsections);
    }
    const int k = SubsectionFromFolderName(folder);
    // A negative k picks the first entry, and 1 up to the count picks entry k - 1; 0 or a larger
    // number leaves nothing chosen. With five entries, 3 gives index 2 and 7 gives -1.
    ComboBox2->setCurrentIndex(k < 0 ? 0 : (k >= 1 && k <= ComboBox2->count() ? k - 1 : -1));
    // Built from the fields and not from the folder, so it has to follow the filling of both combo
    // boxes.
    OpenedFolderName = FolderNameFromFields();

    CheckINFOINI();
    if (!ComponentVersionSupported(StorePath + folder)) {
        MessageDialog(this,
                      QStringLiteral("Выбранный компонент создан в редакторе более высокой версии, чем используется Вами!\r\n"
                                     "Открытие выбранного компонента не возможно.\r\n\r\nОбновите используемый редактор "
                                     "компонентов.\r\nСсылку на страницу с обновлениями редактора смотрите в окне \"О программе...\""),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return;
    }
    ShowPage(PageSettings);
}

void TFormKVMain::Button10Click()
{
    // The question appears only when there are unsaved changes, and any answer but yes keeps the
    // user on the page.
    if (SettingsChanged
        && MessageDialog(this,
                         QStringLiteral("Внимание, изменения не будут сохранены!\r\nВернуться к выбору компонента без сохранения?"),
                         Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
               != AnswerYes)
        return;
    ShowPage(PageWelcome);
}
