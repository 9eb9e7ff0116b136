#include "ChooseComponentPage.h"
#include "CrashRecovery.h"

#include "CrashJournal.h"
#include "Desktop.h"
#include "InfoIni.h"
#include "Naming.h"
#include "Paths.h"
#include "Sections.h"
#include "SettingsPage.h"
#include "StoreError.h"
#include "Texts.h"
#include "TFormKVMain.h"
#include "Utf8Files.h"
#include "VersionHistory.h"
#include "VersionRecording.h"
#include "WelcomePage.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>

namespace {

// Offers, once per component and run, to convert the component's files that another editor saved
// as UTF-8 without a byte-order mark (they would read as garbled Russian) to Windows-1251. The
// component is held. The work of a closed editor that is to be restored (work, read from journal)
// is converted with its files, and its journal written again to start from the converted files,
// so that it applies to them whenever the component is opened next.
void offerUtf8Conversion(QWidget *owner, const QString &componentPath, std::optional<CrashJournal> &work,
                         const QString &journal)
{
    static QSet<QString> offered;
    const QString key = QDir::cleanPath(componentPath);
    if (offered.contains(key))
        return;
    const QList<Utf8File> files = FindUtf8FilesWithoutMark(componentPath);
    if (files.isEmpty())
        return;
    offered.insert(key);
    QStringList names;
    for (const Utf8File &file : files)
        names << QStringLiteral("%1 (строка %2)")
                     .arg(QDir::toNativeSeparators(QDir(componentPath).relativeFilePath(file.path)))
                     .arg(file.line);
    if (MessageDialog(owner,
                      QStringLiteral("Эти файлы компонента сохранены в UTF-8 без метки BOM, а редактор и генератор "
                                     "читают их как Windows-1251, поэтому русские буквы в них искажены:\r\n\r\n%1"
                                     "\r\n\r\nПеревести их в Windows-1251? Будут переведены все файлы или ни один.")
                          .arg(names.join(QStringLiteral("\r\n"))),
                      Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
        != AnswerYes)
        return;
    QStringList paths;
    for (const Utf8File &file : files)
        paths << file.path;
    // The restored work first, in memory: a character it cannot convert stops everything.
    std::optional<CrashJournal> convertedWork = work;
    Cp1251Conversion conversion{true, QString(), 0, QString()};
    if (convertedWork)
        conversion = ConvertJournalToCp1251(*convertedWork, componentPath, paths);
    if (conversion.converted)
        conversion = ConvertFilesToCp1251(paths); // a failed write throws, nothing half done
    if (!conversion.converted) {
        MessageDialog(owner,
                      QStringLiteral("Символ \"%1\" (файл %2, строка %3) нельзя записать в Windows-1251. Ни один файл "
                                     "не изменён: замените этот символ и откройте компонент снова.")
                          .arg(conversion.character,
                               QDir::toNativeSeparators(QDir(componentPath).relativeFilePath(conversion.file)))
                          .arg(conversion.line),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return;
    }
    RecordVersionAfterChange(owner, componentPath, kVersionOfConversion);
    if (!convertedWork)
        return;
    work = std::move(convertedWork);
    try {
        work->base = CommittedFilesDigest(componentPath);
        WriteJournal(journal, *work);
    } catch (const StoreError &error) {
        // The work is restored all the same by this Next; only a crash before it would lose it.
        MessageDialog(owner,
                      QStringLiteral("Не удалось записать журнал несохранённых изменений после перевода файлов:\r\n\r\n")
                          + error.text()
                          + QStringLiteral("\r\n\r\nИзменения будут восстановлены кнопкой \"Дальше >>>\"."),
                      Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
    }
}

} // namespace

ChooseComponentPage::ChooseComponentPage(TFormKVMain &shell)
    : shell(shell)
{
    QWidget *page = this;
    shell.addPage(page, QStringLiteral("TabSheet5"), QStringLiteral("ChooseComponent"));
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
    Button11->setGeometry(page->width() - 16 - 150 - 8 - 200, 572, 200, 30);
    Button6 = new QPushButton(QStringLiteral("Открыть проект >>>"), page);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setGeometry(page->width() - 16 - 150, 572, 150, 30);

    connect(Button6, &QPushButton::clicked, this, [this] { RunGuarded(&this->shell, [this] { Button6Click(); }); });
    connect(Button11, &QPushButton::clicked, this,
            [this] { RunGuarded(&this->shell, [this] { this->shell.settingsPage()->Button10Click(); }); });
}

ComponentSession &ChooseComponentPage::session()
{
    return shell.session();
}

void ChooseComponentPage::ListStore()
{
    ListBox1->clear();
    ListBox1->addItems(::ListStore(session().StorePath));
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

void ChooseComponentPage::ClearChoice()
{
    ListBox1->clearSelection();
    ListBox1->setCurrentItem(nullptr);
}

QString ChooseComponentPage::SelectedFolder() const
{
    const QListWidgetItem *selected = ListBox1->selectedItems().value(0);
    return selected ? selected->text() : QString();
}

bool ChooseComponentPage::HasSelection() const
{
    return !ListBox1->selectedItems().isEmpty();
}

void ChooseComponentPage::AddAndSelect(const QString &folder)
{
    ListBox1->addItem(folder);
    ListBox1->setCurrentRow(ListBox1->count() - 1);
}

void ChooseComponentPage::RenameSelected(const QString &folder)
{
    if (QListWidgetItem *item = ListBox1->selectedItems().value(0))
        item->setText(folder);
}

void ChooseComponentPage::Button6Click()
{
    SettingsPage *settings = shell.settingsPage();
    settings->LoadingSettings = true;
    FlagReset loading{settings->LoadingSettings};
    settings->ResetSettingsFields();
    settings->SettingsChanged = false;
    const QListWidgetItem *selected = ListBox1->selectedItems().value(0);
    if (!selected) {
        MessageDialog(&shell, QStringLiteral("Не выбран компонент для открытия."), Texts::CaptionWarning, ButtonsOk,
                      QStringLiteral("warning"));
        return;
    }
    const QString folder = selected->text();
    if (!QFileInfo(ResolveCase(session().StorePath + folder)).isDir()) {
        // Another editor renamed or removed it after the list was made.
        MessageDialog(&shell,
                      QStringLiteral("Компонента \"%1\" больше нет в хранилище: его переименовали или удалили (возможно, "
                                     "в другом окне редактора).\r\nСписок компонентов обновлён.")
                          .arg(folder),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        shell.welcomePage()->Button3Click();
        return;
    }
    // The component is held from its opening on: the work a closed editor left is offered before
    // any of its files changes, and its files are converted only while no other editor has it.
    session().release();
    if (ComponentVersionSupported(session().StorePath + folder) && session().hold(session().StorePath + folder)) {
        shell.elementPage()->Journal->offerRecovery(session().StorePath + folder);
        session().recoveryOffered = true;
        offerUtf8Conversion(&shell, session().StorePath + folder, session().recoveredWork, session().recoveredJournal);
    }
    settings->ShowComponentSettings(folder);
    if (!ComponentVersionSupported(session().StorePath + folder)) {
        MessageDialog(&shell,
                      QStringLiteral("Выбранный компонент создан в редакторе более высокой версии, чем используется Вами!\r\n"
                                     "Открытие выбранного компонента не возможно.\r\n\r\nОбновите используемый редактор "
                                     "компонентов.\r\nСсылку на страницу с обновлениями редактора смотрите в окне \"О программе...\""),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return;
    }
    shell.ShowPage(TFormKVMain::PageSettings);
}
