// The element page: tree, preview and toolbar, the build of both from the working state, the
// state without a selection, the page's Back, and the preview's clicks and mouse wheel.
#include "TFormKVMain.h"

#include "AttributeFiles.h"
#include "ChooseComponentPage.h"
#include "CrashJournal.h"
#include "Desktop.h"
#include "EditElementPage.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "FrameTIRNOPanel.h"
#include "ModResultView.h"
#include "Naming.h"
#include "PageParts.h"
#include "Paths.h"
#include "PreviewBehaviour.h"
#include "ScriptCheck.h"
#include "SettingsPage.h"
#include "StoreError.h"
#include "TextFiles.h"
#include "Texts.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QToolButton *toolButton(QWidget *page, const char *name, QStyle::StandardPixmap icon, const QString &hint, int x, int y)
{
    auto *button = new QToolButton(page);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(page->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setGeometry(x, y, 36, 30);
    return button;
}

} // namespace

void TFormKVMain::buildElementPage(QWidget *page)
{
    const TreeAndPreview parts = BuildTreeAndPreview(page, QStringLiteral("TreeView1"), QStringLiteral("PageControl3"),
                                                     QStringLiteral("ScrollBox1"), QStringLiteral("Button40"),
                                                     QStringLiteral("Button41"), 30, RichEdit3);
    TreeView1 = parts.tree;
    PageControl3 = parts.tabs;
    ScrollBox1 = parts.preview;
    Button40 = parts.collapse;
    Button41 = parts.expand;

    const int y = 548;
    int x = 186;
    auto next = [&x](int gap = 4) { const int at = x; x += 36 + gap; return at; };
    Button15 = toolButton(page, "Button15", QStyle::SP_FileDialogNewFolder, QStringLiteral("Добавить родительский элемент в конец..."), next(), y);
    Button24 = toolButton(page, "Button24", QStyle::SP_FileDialogDetailedView, QStringLiteral("Добавить дочерний элемент к выбранному..."), next(), y);
    Button12 = toolButton(page, "Button12", QStyle::SP_FileDialogContentsView, QStringLiteral("Редактировать элемент"), next(), y);
    BitBtn4 = toolButton(page, "BitBtn4", QStyle::SP_MessageBoxInformation, QStringLiteral("Информация о юните"), next(12), y);
    Button16 = toolButton(page, "Button16", QStyle::SP_ArrowUp, QStringLiteral("Переместить элемент вверх"), next(), y);
    Button20 = toolButton(page, "Button20", QStyle::SP_ArrowDown, QStringLiteral("Переместить элемент вниз"), next(12), y);
    Button19 = toolButton(page, "Button19", QStyle::SP_TrashIcon, QStringLiteral("Удалить элемент"), next(12), y);
    const int shot = next();
    Button13 = toolButton(page, "Button13", QStyle::SP_DialogOpenButton, QStringLiteral("Добавить основной скриншот"), shot, y);
    Button14 = toolButton(page, "Button14", QStyle::SP_DialogDiscardButton, QStringLiteral("Удалить основной скриншот"), shot, y);
    const int english = next();
    Button38 = toolButton(page, "Button38", QStyle::SP_DialogOpenButton, QStringLiteral("Добавить \"английский\" скриншот"), english, y);
    Button39 = toolButton(page, "Button39", QStyle::SP_DialogDiscardButton, QStringLiteral("Удалить \"английский\" скриншот"), english, y);
    BitBtn1 = toolButton(page, "BitBtn1", QStyle::SP_FileDialogInfoView, QStringLiteral("Показать \"английский\" скриншот..."), next(), y);

    Button9 = MakePushButton(page, QStringLiteral("Button9"), QStringLiteral("<<< Назад"), page->width() - 244, 572, 110, 30);
    Button8 = MakePushButton(page, QStringLiteral("Button8"), QStringLiteral("Дальше >>>"), page->width() - 126, 572, 110, 30);

    connect(Button9, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button9Click(); }); });
    ScrollBox1->viewport()->installEventFilter(this);
    UnSelectElements();
}

void TFormKVMain::ProcessingFrame(int page, TFrame2 *header)
{
    const HeaderTexts texts{settingsPage()->LabeledEdit2->text(), settingsPage()->LabeledEdit3->text(), settingsPage()->LabeledEdit4->text(), settingsPage()->LabeledEdit5->text(),
                            settingsPage()->LabeledEdit6->text(), settingsPage()->LabeledEdit1->text()};
    ::ProcessingFrame(header, page == PageFolders ? foldersPage()->ScrollBox2 : ScrollBox1, texts, PreviewLanguageShown);
    NodeTexts.clear();
    NodeIds.clear();
}

void TFormKVMain::BuildElementTree(int page, const QStringList &script, QTreeWidgetItem *root, TFrame2 *header)
{
    PreviewBuild build;
    build.script = script;
    build.componentFolder = page == PageFolders ? session().StorePath + session().ComponentFolderName : session().ComponentPath;
    build.attributes = page == PageFolders ? AttributeForm::Committed : AttributeForm::Working;
    build.componentIdentifier = header->objectName();
    build.readStoredIncrements = ReadStoredIncrements;
    build.pendingIncrements = &session().PendingSteps;
    build.behaviour = behaviour;
    build.language = PreviewLanguageShown;
    ::BuildElementTree(build, root, header);
    // Both pages' selection handlers look nodes up in these lists.
    NodeTexts = build.nodeTexts;
    NodeIds = build.nodeIds;
    if (page == PageElements)
        RefreshTextsTable();
    // A search still typed marks its matches in the new tree.
    if (QLineEdit *find = page == PageFolders ? FindEdit2 : FindEdit1; find && !find->text().isEmpty())
        FindElementsChange(find);
    if (ModResultView *result = page == PageFolders ? FoldersModResult : ElementModResult)
        result->setBuild(script, build.componentFolder, build.attributes, header, PreviewLanguageShown,
                         page == PageFolders ? QList<PendingFileCopy>() : session().PendingFileCopies);
    (page == PageFolders ? foldersPage()->ScrollBox2 : ScrollBox1)->viewport()->update();
    if (!build.completed)
        return;
    UnSelectElements();
    ReadStoredIncrements = false;
}

void TFormKVMain::UnSelectElements()
{
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(Button12), static_cast<QAbstractButton *>(BitBtn4),
                                    static_cast<QAbstractButton *>(Button16), static_cast<QAbstractButton *>(Button19),
                                    static_cast<QAbstractButton *>(Button20), static_cast<QAbstractButton *>(Button24)})
        button->setEnabled(false);
    Button13->show();
    Button38->show();
    Button13->setEnabled(false);
    Button38->setEnabled(false);
    Button14->hide();
    Button39->hide();
    Button14->setEnabled(false);
    Button39->setEnabled(false);
    BitBtn1->setEnabled(false);
    SelectedFrameKind = 0;
    SelectedCaptionRus.clear();
    SelectedCaptionEng.clear();
    LastSelectedNodeText.clear();
    UpdateClipboardButtons();
    if (EditElementPage *edit = editElementPage())  // once that page is built
        edit->ShowNoElement();
}

void TFormKVMain::freeElementPage()
{
    if (behaviour)
        behaviour->setPreview(nullptr);
    if (elementHeader)
        elementHeader->hide();  // off the screen whole before its frames go one by one
    delete elementHeader;
    elementHeader = nullptr;
    TreeView1->clear();
    NodeTexts.clear();
    NodeIds.clear();
}

void TFormKVMain::RebuildElementPage()
{
    freeElementPage();
    const QString folder = settingsPage()->FolderNameFromFields();
    elementHeader = new TFrame2;
    elementHeader->setObjectName(ComponentIdentifier(folder));
    ProcessingFrame(PageElements, elementHeader);
    auto *root = new QTreeWidgetItem(TreeView1, QStringList{folder});
    BuildElementTree(PageElements, session().WorkingScript, root, elementHeader);
}

void TFormKVMain::Button9Click()
{
    if (MessageDialog(this,
                      QStringLiteral("Внимание, изменения внесенные на данной странице не будут сохранены!\r\n"
                                     "Всё равно продолжить без сохранения?"),
                      Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
        != AnswerYes)
        return;
    ShowPage(PageSettings);
    releaseElementState();
    settingsPage()->ReenterFromFolders = false;
    UnSelectElements();
    // The working copies and the journal go while the component is still held, so that no other
    // editor can have made its own in the meantime; the hold ends whatever became of them.
    StoreErrorList failures;
    failures.attempt([&] { DiscardWorkingCopies(session().ComponentPath); });
    failures.attempt([&] { session().removeJournal(); });
    session().release();
    failures.throwIfAny();
}

void TFormKVMain::TIRNOCheckBoxProcessor(QObject *sender)
{
    behaviour->TIRNOCheckBoxProcessor(sender);
}

void TFormKVMain::TIRNOCheckBox2Processor(QObject *sender)
{
    behaviour->TIRNOCheckBox2Processor(sender);
}

void TFormKVMain::TIRNORadioButtonProcessor(QObject *sender)
{
    behaviour->TIRNORadioButtonProcessor(sender);
}

void TFormKVMain::TIRNOComboboxProcessor(QObject *sender)
{
    behaviour->TIRNOComboboxProcessor(sender);
}

bool TFormKVMain::scrollPreviewByWheel(int delta)
{
    QScrollArea *preview = CurrentPage() == PageElements ? ScrollBox1 : CurrentPage() == PageFolders ? foldersPage()->ScrollBox2 : nullptr;
    if (!preview || delta == 0)
        return false;
    // One step per turn of the wheel, up or down, within the range.
    QScrollBar *bar = preview->verticalScrollBar();
    const int step = bar->singleStep();
    bar->setValue(delta > 0 ? qMax(bar->minimum(), bar->value() - step) : qMin(bar->maximum(), bar->value() + step));
    return true;
}

// Steps of Next after the component folder is in place: the working script, the working copies,
// the version stamp, the tree and preview, and the registration of a new component. False when
// the element script is refused.
bool TFormKVMain::openElementPage(const QString &folder)
{
    settingsPage()->SettingsChanged = false;
    TFrame2 *header = elementHeader;
    ProcessingFrame(PageElements, header);
    auto *root = new QTreeWidgetItem(TreeView1, QStringList{folder});
    session().WorkingScript.clear();
    session().WorkingScriptEncoding = TextEncoding::Ansi;
    session().clearPending();

    const QString scriptPath = session().StorePath + folder + QStringLiteral("/Tirno.ini");
    if (session().IsNewComponent) {
        session().WorkingScript = QStringList{QStringLiteral("{END_SCRIPT}")};
    } else if (QFileInfo(ResolveCase(scriptPath)).isFile()) {
        const QString offending = CheckElementScript(scriptPath);
        if (!offending.isEmpty()) {
            freeElementPage();
            // A script cut short is told as such: which elements, from which line, cannot be read.
            QString warning = CutShortScriptWarning(scriptPath);
            if (warning.isEmpty())
                warning = QStringLiteral("Ошибка в файле TIRNO.ini!\r\n\r\nВ элементе с ID = ") + offending
                    + QStringLiteral("\r\n\r\nИсправьте файл вручную или удалите его и попробуйте снова.");
            settingsPage()->refuseSettings(warning);
            return false;
        }
        const LineList script = LoadLines(scriptPath);
        session().WorkingScript = script.lines;
        session().WorkingScriptEncoding = script.encoding;
    } else {
        if (MessageDialog(this,
                          QStringLiteral("У выбранного компонента отсутствует файл TIRNO.ini!\r\nБудет создан новый файл.\r\n"
                                         "Рекомендуется удалить вручную все существующие папки \"ID_\" у этого компонента, "
                                         "для предотвращения возможных ошибок.\r\n\r\nОткрыть папку компонента в новом окне?"),
                          Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
            == AnswerYes)
            ShellOpen(session().StorePath + folder);
        session().WorkingScript = QStringList{QStringLiteral("{END_SCRIPT}")};
    }

    session().ComponentPath = session().StorePath + folder;
    startWork(session().ComponentPath);
    WriteVersionRequires(session().ComponentPath);
    // A new component is registered only once its empty element script is written.
    if (session().IsNewComponent)
        WriteFileAtomic(scriptPath, QByteArray());
    // What the committed files hold as the work starts: a journal of this work applies only to them.
    journalBase = CommittedFilesDigest(session().ComponentPath);

    ReadStoredIncrements = true;
    session().ComponentFolderName = folder;
    if (chooseComponentPage()->HasSelection())
        BuildElementTree(PageElements, session().WorkingScript, root, header);
    LastSelectedNodeText = folder;
    ShowPage(PageElements);
    if (!chooseComponentPage()->HasSelection()) {
        chooseComponentPage()->AddAndSelect(folder);
        session().IsNewComponent = false;
        session().OpenedFolderName = folder;
    }
    return true;
}

// The element page's state, released: preview, tree, lists and the working script.
void TFormKVMain::releaseElementState()
{
    freeElementPage();
    session().clearPending();
    session().WorkingScript.clear();
}

void TFormKVMain::NewElementHeader(const QString &identifier)
{
    auto *header = new TFrame2;
    header->setObjectName(identifier);
    elementHeader = header;
}
