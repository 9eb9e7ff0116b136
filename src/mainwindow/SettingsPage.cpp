// The settings page: its fields, their live validation and its Next, where a component comes
// into being, is renamed or copied, and the element page opens.
#include "TFormKVMain.h"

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
#include "Texts.h"
#include "TextFiles.h"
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

const QString TFormKVMain::ForumName = QStringLiteral("kelvorn.example");
const QString TFormKVMain::ForumBaseUrl = QStringLiteral("http://kelvorn.example/");

namespace {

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
    label->setGeometry(x, y, width, 15 * captionLines + 1);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y + 15 * captionLines + 2, width, 21);
    label->setBuddy(edit);
    return edit;
}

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

void TFormKVMain::buildSettingsPage(QWidget *page)
{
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
    ComboBox2->addItems(SubsectionNames(1).mid(0, 8));
    LabeledEdit4 = labeledEdit(page, "LabeledEdit4", QStringLiteral(" Автор (*) - только латиницей"), left, 276, column);
    LabeledEdit5 = labeledEdit(page, "LabeledEdit5", QStringLiteral(" E-mail автора (для отзывов)"), left, 320, column);
    LabeledEdit6 = labeledEdit(page, "LabeledEdit6",
                               QStringLiteral(" URL темы компонента на форуме (можно вводить адрес только на форуме ") + ForumName
                                   + QLatin1Char(')'),
                               left, 364, column);
    auto *mandatory = new QLabel(QStringLiteral("(*) - обязательные поля"), page);
    mandatory->setGeometry(left, 412, column, 16);
    auto *fault = new QLabel(page);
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
    Button10->setGeometry(page->width() - 16 - 150 - 8 - 200, 572, 200, 30);
    Button7 = new QPushButton(QStringLiteral("Дальше >>>"), page);
    Button7->setObjectName(QStringLiteral("Button7"));
    Button7->setGeometry(page->width() - 16 - 150, 572, 150, 30);

    for (QLineEdit *edit : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5, LabeledEdit6,
                            LabeledEdit7, LabeledEdit8, LabeledEdit9, LabeledEdit10}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { RunGuarded(this, [this] { CheckINFOINI(); }); });
        // info.ini is kept in Windows-1251.
        RefuseCharactersOutsideCodePage(edit);
    }
    for (QComboBox *list : {ComboBox1, ComboBox2})
        connect(list, &QComboBox::activated, this, [this] { RunGuarded(this, [this] { CheckINFOINI(); }); });
    connect(Button10, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button10Click(); }); });
    connect(Button7, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button7Click(); }); });
}

ComponentSettings TFormKVMain::SettingsFromFields() const
{
    ComponentSettings s;
    s.englishName = LabeledEdit1->text();
    s.russianName = LabeledEdit2->text();
    s.version = LabeledEdit3->text();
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

void TFormKVMain::SetSettingsFields(const ComponentSettings &s)
{
    LabeledEdit1->setText(s.englishName);
    LabeledEdit2->setText(s.russianName);
    LabeledEdit3->setText(s.version);
    ComboBox1->setCurrentIndex(s.section >= 1 && s.section <= ComboBox1->count() ? s.section - 1 : -1);
    LabeledEdit4->setText(s.author);
    LabeledEdit5->setText(s.email);
    LabeledEdit6->setText(s.url);
    LabeledEdit7->setText(s.modelsForReplacement);
    LabeledEdit8->setText(s.modelsForNewUnits);
    LabeledEdit9->setText(s.unitsForReplacement);
    LabeledEdit10->setText(s.newUnits);
}

void TFormKVMain::ResetSettingsFields()
{
    SetSettingsFields(ComponentSettings());
}

QString TFormKVMain::FolderNameFromFields() const
{
    return ::ComponentFolderName(ComboBox1->currentIndex() + 1, ComboBox2->currentIndex() + 1, LabeledEdit4->text(),
                               LabeledEdit1->text());
}

void TFormKVMain::CheckINFOINI()
{
    SettingsValid = false;
    if (!LoadingSettings)
        SettingsChanged = true;
    bool valid = true;
    for (QLineEdit *mandatory : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4}) {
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
    if (auto *label = LabeledEdit1->parentWidget()->findChild<QLabel *>(kFaultLabel, Qt::FindDirectChildrenOnly)) {
        label->setText(faults.join(QLatin1Char('\n')));
        label->setVisible(!faults.isEmpty());
    }
    SettingsValid = valid;

    if (ComboBox1->currentIndex() >= 0) {
        const int remembered = ComboBox2->currentIndex();
        const QStringList subsections = SubsectionNames(ComboBox1->currentIndex() + 1);
        ComboBox2->clear();
        ComboBox2->addItems(subsections);
        ComboBox2->setCurrentIndex(remembered < subsections.size() ? remembered : -1);
    }
}

void TFormKVMain::refuseSettings(const QString &warning)
{
    endHold();
    MessageDialog(this, warning, Texts::CaptionWarning, ButtonsOk, kWarning);
    ShowPage(PageSettings);
}

void TFormKVMain::Button7Click()
{
    CheckINFOINI();
    ShowPage(PageBusy);
    PageControl3->setCurrentIndex(0);
    // The journal was offered when the component was opened, under the hold it still has.
    const bool recoveryOfferedAtOpening = std::exchange(recoveryOffered, false) && !IsNewComponent;
    if (!recoveryOfferedAtOpening)
        recoveredWork.reset();
    auto clearSelection = [this] {
        SelectedElementId.clear();
        SelectedFrameKind = 0;
    };

    if (!IsForumUrlAccepted(LabeledEdit6->text(), ForumBaseUrl)) {
        refuseSettings(QStringLiteral("Не корректно заполнено поле \"URL темы компонента на форуме\"!\r\n"
                                      "Можно вводить адрес только на форуме ")
                       + ForumName + QStringLiteral(" (") + ForumBaseUrl + QStringLiteral(")."));
        clearSelection();
        return;
    }
    if (!SettingsValid) {
        refuseSettings(QStringLiteral("Не корректно заполнены некоторые поля!\r\nИсправьте выделенные красным поля."));
        clearSelection();
        return;
    }

    // The folder as it is on disk: the selected component's, or the one a new component gets.
    const QListWidgetItem *selected = ListBox1->selectedItems().value(0);
    QString folder = selected ? selected->text() : FolderNameFromFields();

    freeElementPage();
    auto *header = new TFrame2;
    const QString identifier = ComponentIdentifier(folder);
    if (!IsValidIdentifier(identifier)) {
        SetFieldInvalid(LabeledEdit1, true);
        delete header;
        refuseSettings(QStringLiteral("Не корректно заполнено поле \"Название компонента по английски\"!"));
        return;
    }
    header->setObjectName(identifier);
    elementHeader = header;
    auto refuse = [&](const QString &warning) {
        freeElementPage();
        refuseSettings(warning);
    };
    const QString exists = QStringLiteral("Компонент с таким именем уже существует!\r\n\r\nИзмените \"Название компонента "
                                          "по английски\", чтобы создать новый внешний компонент.");
    auto folderExists = [this](const QString &name) { return QFileInfo(ResolveCase(StorePath + name)).isDir(); };
    // A folder of that name that is not the selected component's own (a copy made by hand keeps
    // its original's settings, and so names the original's folder).
    auto otherFolderExists = [&](const QString &name) {
        return name.compare(folder, Qt::CaseInsensitive) != 0 && folderExists(name);
    };
    // The folder the component was opened from is always the selected entry's, whatever its settings
    // name: a folder renamed by hand, or copied by hand with the original's info.ini, is still itself.
    const QString openedFolder = folder;
    // Renames a component folder; equal names leave it as it is.
    auto renameFolder = [this](const QString &from, const QString &to) {
        if (from == to)
            return;
        const QString source = ResolveCase(StorePath + from);
        if (!QDir().rename(source, StorePath + to))
            throw StoreError(QStringLiteral("Не удалось переименовать папку компонента \"%1\" в \"%2\": папка занята "
                                            "другой программой или недоступна.")
                                 .arg(QDir::toNativeSeparators(source), to));
    };

    const QString name = FolderNameFromFields();
    const ComponentSettings settings = SettingsFromFields();

    // One editor per component: the component being opened is held before anything is written,
    // and a new name it moves or is copied to is held before the folder gets there.
    LockHolder holder;
    if (!componentLock.acquire(StorePath + (IsNewComponent ? name : openedFolder), &holder))
        return refuse(QStringLiteral("Этот компонент уже открыт в другом окне редактора.\r\n\r\nТам он открыт "
                                     "редактором на компьютере \"%1\" (номер процесса %2).")
                          .arg(holder.host)
                          .arg(holder.pid));
    ComponentLock targetLock;
    auto targetTaken = [&] {
        return !componentLock.holds(StorePath + name) && !targetLock.acquire(StorePath + name);
    };
    auto moveLockToTarget = [&] {
        if (!componentLock.holds(StorePath + name))
            componentLock = std::move(targetLock);
    };

    bool folderReady = false;  // the component folder is in place and its info.ini written
    try {
        // Work an editor left behind is offered before anything is written.
        if (!IsNewComponent && !recoveryOfferedAtOpening)
            offerRecovery(StorePath + openedFolder);
        if (IsNewComponent) {
            if (folderExists(name))
                return refuse(exists);
            CreateFolderPath(StorePath + name);
            SaveInfoIni(StorePath + name, settings, ForumName);
        } else if (ReenterFromFolders) {
            if (targetTaken())
                return refuse(exists);
            renameFolder(openedFolder, name);
            moveLockToTarget();
            SaveInfoIni(StorePath + name, settings, ForumName);
        } else if (MessageDialog(this,
                                 QStringLiteral("Создать новый внешний компонент?\r\n\r\nЕсли Вы нажмете \"Нет\", то "
                                                "изменения будут внесены в выбранный компонент."),
                                 Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
                   == AnswerYes) {
            if (OpenedFolderName == name || name.compare(openedFolder, Qt::CaseInsensitive) == 0)
                return refuse(QStringLiteral("Имя нового компонента не отличается от старого!\r\n\r\nИзмените "
                                             "\"Название компонента по английски\", чтобы создать новый внешний компонент."));
            if (otherFolderExists(name) || targetTaken())
                return refuse(exists);
            copyComponent(openedFolder, name, settings);
            moveLockToTarget();
            folder = name;
            // The copy is a component of its own: the list keeps the original and selects the copy.
            ListBox1->addItem(name);
            ListBox1->setCurrentRow(ListBox1->count() - 1);
            OpenedFolderName = name;
        } else {
            if (otherFolderExists(name) || targetTaken())
                return refuse(exists);
            renameFolder(openedFolder, name);
            moveLockToTarget();
            // The list follows the folder on disk as soon as it has moved.
            folder = name;
            if (QListWidgetItem *item = ListBox1->selectedItems().value(0))
                item->setText(name);
            OpenedFolderName = name;
            SaveInfoIni(StorePath + name, settings, ForumName);
        }
        folderReady = true;
        if (!openElementPage(folder)) {
            recoveredWork.reset();
            return;
        }
    } catch (const StoreError &error) {
        // Back to the settings page as it was: the element page's state goes with its working
        // copies, and a new component that was never registered leaves no folder behind.
        SettingsChanged = true;
        StoreErrorList failures;
        failures.add(error);
        if (folderReady)
            failures.attempt([&] { DiscardWorkingCopies(StorePath + folder); });
        releaseElementState();
        if (IsNewComponent)
            failures.attempt([&] { removeUnregisteredComponent(name); });
        recoveredWork.reset();
        endHold();
        ShowPage(PageSettings);
        failures.throwIfAny();
    }
    clearSelection();
    finishRecovery();
}

// Steps of Next after the component folder is in place: the working script, the working copies,
// the version stamp, the tree and preview, and the registration of a new component. False when
// the element script is refused.
bool TFormKVMain::openElementPage(const QString &folder)
{
    SettingsChanged = false;
    TFrame2 *header = elementHeader;
    ProcessingFrame(PageElements, header);
    auto *root = new QTreeWidgetItem(TreeView1, QStringList{folder});
    WorkingScript.clear();
    WorkingScriptEncoding = TextEncoding::Ansi;
    PendingFolderDeletions.clear();
    PendingSteps.clear();
    PendingFileCopies.clear();
    OwnElementFolders.clear();

    const QString scriptPath = StorePath + folder + QStringLiteral("/Tirno.ini");
    if (IsNewComponent) {
        WorkingScript = QStringList{QStringLiteral("{END_SCRIPT}")};
    } else if (QFileInfo(ResolveCase(scriptPath)).isFile()) {
        const QString offending = CheckElementScript(scriptPath);
        if (!offending.isEmpty()) {
            freeElementPage();
            // A script cut short is told as such: which elements, from which line, cannot be read.
            QString warning = CutShortScriptWarning(scriptPath);
            if (warning.isEmpty())
                warning = QStringLiteral("Ошибка в файле TIRNO.ini!\r\n\r\nВ элементе с ID = ") + offending
                    + QStringLiteral("\r\n\r\nИсправьте файл вручную или удалите его и попробуйте снова.");
            refuseSettings(warning);
            return false;
        }
        const LineList script = LoadLines(scriptPath);
        WorkingScript = script.lines;
        WorkingScriptEncoding = script.encoding;
    } else {
        if (MessageDialog(this,
                          QStringLiteral("У выбранного компонента отсутствует файл TIRNO.ini!\r\nБудет создан новый файл.\r\n"
                                         "Рекомендуется удалить вручную все существующие папки \"ID_\" у этого компонента, "
                                         "для предотвращения возможных ошибок.\r\n\r\nОткрыть папку компонента в новом окне?"),
                          Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
            == AnswerYes)
            ShellOpen(StorePath + folder);
        WorkingScript = QStringList{QStringLiteral("{END_SCRIPT}")};
    }

    ComponentPath = StorePath + folder;
    startWork(ComponentPath);
    WriteVersionRequires(ComponentPath);
    // A new component is registered only once its empty element script is written.
    if (IsNewComponent)
        WriteFileAtomic(scriptPath, QByteArray());
    // What the committed files hold as the work starts: a journal of this work applies only to them.
    journalBase = CommittedFilesDigest(ComponentPath);

    ReadStoredIncrements = true;
    ComponentFolderName = folder;
    if (!ListBox1->selectedItems().isEmpty())
        BuildElementTree(PageElements, WorkingScript, root, header);
    LastSelectedNodeText = folder;
    ShowPage(PageElements);
    if (ListBox1->selectedItems().isEmpty()) {
        ListBox1->addItem(folder);
        ListBox1->setCurrentRow(ListBox1->count() - 1);
        IsNewComponent = false;
        OpenedFolderName = folder;
    }
    return true;
}

// Save as new: the whole component folder is copied and the copy gets the new settings. A copy
// that fails part-way is removed again, so that a retry does not meet a half-made component.
void TFormKVMain::copyComponent(const QString &from, const QString &to, const ComponentSettings &settings)
{
    const QString target = StorePath + to;
    try {
        QString failure;
        if (!CopyFolderContents(ResolveCase(StorePath + from), target, false, &failure))
            throw StoreError(QStringLiteral("Не удалось скопировать компонент \"%1\" в \"%2\": %3")
                                 .arg(from, to, failure));
        SaveInfoIni(target, settings, ForumName);
    } catch (const StoreError &error) {
        DeleteFolder(target);
        if (QFileInfo::exists(target))
            throw StoreError(error.text() + QStringLiteral("\r\n\r\nНе удалось удалить неполную копию \"%1\"; удалите "
                                                           "её вручную.")
                                                .arg(QDir::toNativeSeparators(target)));
        throw;
    }
}

// The element page's state, released: preview, tree, lists and the working script.
void TFormKVMain::releaseElementState()
{
    freeElementPage();
    PendingFolderDeletions.clear();
    PendingSteps.clear();
    PendingFileCopies.clear();
    OwnElementFolders.clear();
    WorkingScript.clear();
}

// A new component whose Next failed before it was registered: its folder, made by this Next, goes
// again, so that the next try starts as the first did.
void TFormKVMain::removeUnregisteredComponent(const QString &folder)
{
    const QString path = StorePath + folder;
    DeleteFolder(path);
    if (QFileInfo(ResolveCase(path)).isDir())
        throw StoreError(QStringLiteral("Не удалось удалить папку нового компонента \"%1\"; удалите её вручную.")
                             .arg(QDir::toNativeSeparators(path)));
}
