// The element page: tree, preview and toolbar, the build of both from the working state, the
// state without a selection, the page's Back, and the opening of a component's work.
#include "ElementPage.h"
#include "TFormKVMain.h"

#include "AttributeFiles.h"
#include "ChooseComponentPage.h"
#include "ClipboardCommands.h"
#include "ComponentSession.h"
#include "CrashRecovery.h"
#include "CrashJournal.h"
#include "Desktop.h"
#include "EditElementPage.h"
#include "FoldersPage.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "FrameTIRNOPanel.h"
#include "ModResultView.h"
#include "Naming.h"
#include "PageParts.h"
#include "Paths.h"
#include "PreviewBehaviour.h"
#include "PreviewChoices.h"
#include "ScriptCheck.h"
#include "SettingsPage.h"
#include "StoreError.h"
#include "TextFiles.h"
#include "Texts.h"
#include "TextsTab.h"
#include "TreeFind.h"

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

// The hint carries the button's meaning, as only an icon is drawn. UndoHistory looks for the end
// of this row among the direct children of the same parent at Button15's height, so a button moved
// to another y would no longer be counted.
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

ElementPage::ElementPage(TFormKVMain &shell, QTextBrowser *manual) : RichEdit3(manual), shell(shell)
{
    shell.addPage(this, QStringLiteral("TIRNOini"), QStringLiteral("TIRNOini"));
    // Made before anything else on the page, and owned by it as a QObject child.
    Journal = new PageJournal(*this);
    QWidget *page = this;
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
    // Returns the current place and moves x on by the button's 36 pixels and the gap. Button15
    // lands at 186, Button24 at 226, Button12 at 266 and BitBtn4 at 306; its gap of 12 puts
    // Button16 at 354 and so sets the groups apart.
    auto next = [&x](int gap = 4) { const int at = x; x += 36 + gap; return at; };
    Button15 = toolButton(page, "Button15", QStyle::SP_FileDialogNewFolder, QStringLiteral("Добавить родительский элемент в конец..."), next(), y);
    Button24 = toolButton(page, "Button24", QStyle::SP_FileDialogDetailedView, QStringLiteral("Добавить дочерний элемент к выбранному..."), next(), y);
    Button12 = toolButton(page, "Button12", QStyle::SP_FileDialogContentsView, QStringLiteral("Редактировать элемент"), next(), y);
    BitBtn4 = toolButton(page, "BitBtn4", QStyle::SP_MessageBoxInformation, QStringLiteral("Информация о юните"), next(12), y);
    Button16 = toolButton(page, "Button16", QStyle::SP_ArrowUp, QStringLiteral("Переместить элемент вверх"), next(), y);
    Button20 = toolButton(page, "Button20", QStyle::SP_ArrowDown, QStringLiteral("Переместить элемент вниз"), next(12), y);
    Button19 = toolButton(page, "Button19", QStyle::SP_TrashIcon, QStringLiteral("Удалить элемент"), next(12), y);
    // Adding and deleting a screenshot share one place in the row, so next() runs once for both
    // buttons. They must never be visible together; UnSelectElements sets the first state, with
    // the adding button shown.
    const int shot = next();
    Button13 = toolButton(page, "Button13", QStyle::SP_DialogOpenButton, QStringLiteral("Добавить основной скриншот"), shot, y);
    Button14 = toolButton(page, "Button14", QStyle::SP_DialogDiscardButton, QStringLiteral("Удалить основной скриншот"), shot, y);
    const int english = next();
    Button38 = toolButton(page, "Button38", QStyle::SP_DialogOpenButton, QStringLiteral("Добавить \"английский\" скриншот"), english, y);
    Button39 = toolButton(page, "Button39", QStyle::SP_DialogDiscardButton, QStringLiteral("Удалить \"английский\" скриншот"), english, y);
    BitBtn1 = toolButton(page, "BitBtn1", QStyle::SP_FileDialogInfoView, QStringLiteral("Показать \"английский\" скриншот..."), next(), y);

    Button9 = MakePushButton(page, QStringLiteral("Button9"), QStringLiteral("<<< Назад"), page->width() - 244, 572, 110, 30);
    Button8 = MakePushButton(page, QStringLiteral("Button8"), QStringLiteral("Дальше >>>"), page->width() - 126, 572, 110, 30);

    // Button9Click ends by throwing the failures it gathered, and Qt does not support an exception
    // leaving a slot, hence the guard.
    connect(Button9, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button9Click(); }); });
    ScrollBox1->viewport()->installEventFilter(&shell);  // the window scrolls both previews by its step
    // Runs before the clipboard commands are built, and the edit page may not exist yet either;
    // the checks for null in that method are there for this call.
    UnSelectElements();
}

void ElementPage::UnSelectElements()
{
    // These commands need a selected element. Button15 is left out because it adds a parent
    // element at the end and needs no selection.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(Button12), static_cast<QAbstractButton *>(BitBtn4),
                                    static_cast<QAbstractButton *>(Button16), static_cast<QAbstractButton *>(Button19),
                                    static_cast<QAbstractButton *>(Button20), static_cast<QAbstractButton *>(Button24)})
        button->setEnabled(false);
    // One button of each pair must stay visible, or the row would show a hole. The adding ones
    // stay, disabled, and the deleting ones are hidden.
    Button13->show();
    Button38->show();
    Button13->setEnabled(false);
    Button38->setEnabled(false);
    Button14->hide();
    Button39->hide();
    Button14->setEnabled(false);
    Button39->setEnabled(false);
    BitBtn1->setEnabled(false);
    // Kind 0 is how the rest of the page, the crash journal included, knows that no element is
    // selected. SelectedElementId is not cleared here, so it must not be read without checking the
    // kind.
    session().SelectedFrameKind = 0;
    session().SelectedCaptionRus.clear();
    session().SelectedCaptionEng.clear();
    session().LastSelectedNodeText.clear();
    if (Clipboard)
        Clipboard->UpdateClipboardButtons();
    if (EditElementPage *edit = editElementPage())  // once that page is built
        edit->ShowNoElement();
}

// Takes down the tree and the preview together with the session's lists of nodes. The working
// script and the pending changes stay, which lets RebuildElementPage build both again from them.
void ElementPage::freeElementPage()
{
    // The behaviour lets go of the preview first, while the frames still exist; afterwards it
    // would be left with pointers to deleted ones.
    if (PreviewBehaviour *behaviour = shell.previewBehaviour())
        behaviour->setPreview(nullptr);
    if (elementHeader)
        elementHeader->hide();  // off the screen whole before its frames go one by one
    delete elementHeader;
    // UpdateElementPage tests this pointer to choose between changing in place and building anew,
    // so it must not keep the deleted frame's address.
    elementHeader = nullptr;
    // The preview record holds a pointer to the header frame, which TreeBuilt compares, so it has
    // to go together with the frame.
    preview.clear();
    TreeView1->clear();
    session().NodeTexts.clear();
    session().NodeIds.clear();
}

// Builds tree and preview from the working script alone; nothing is read from the old ones except
// the choices tried out in the preview.
void ElementPage::RebuildElementPage()
{
    // What the author set in the preview to try it stays set where its elements still stand.
    const PreviewChoices choices = TakePreviewChoices(elementHeader);
    // Must come after TakePreviewChoices, which reads the very frames deleted here.
    freeElementPage();
    // The root shows the name as the settings fields give it now, which need not be the folder
    // name the component was opened under.
    const QString folder = settingsPage()->FolderNameFromFields();
    elementHeader = new TFrame2;
    elementHeader->setObjectName(ComponentIdentifier(folder));
    ProcessingFrame(TFormKVMain::PageElements, elementHeader);
    auto *root = new QTreeWidgetItem(TreeView1, QStringList{folder});
    BuildElementTree(TFormKVMain::PageElements, session().WorkingScript, root, elementHeader);
    ApplyPreviewChoices(elementHeader, choices);
}

// Tries the cheap way first: UpdateElementTree changes the standing tree and preview to match the
// script. Without a header or a root, or when it returns false, both are built whole.
void ElementPage::UpdateElementPage()
{
    // Null when the tree is empty; the check below then leads to a full build.
    QTreeWidgetItem *root = TreeView1->topLevelItem(0);
    // A tree and preview built whole show no element selected; changed in place neither, so that the
    // selection after the command is made afresh.
    TreeView1->setCurrentItem(nullptr);
    // Qt keeps the current item and the selected items apart, so each is cleared by its own call.
    TreeView1->clearSelection();
    unhighlightSelectedFrame();
    if (elementHeader && root && shell.UpdateElementTree(session().WorkingScript, root, elementHeader, preview))
        return;
    RebuildElementPage();
}

void ElementPage::Button9Click()
{
    if (MessageDialog(this,
                      QStringLiteral("Внимание, изменения внесенные на данной странице не будут сохранены!\r\n"
                                     "Всё равно продолжить без сохранения?"),
                      Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
        != AnswerYes)
        return;
    // The page leaves the screen before its tree and preview are freed. A selection still waiting
    // in JournalSelection also finds another page current and does not write the journal again
    // after its removal.
    ShowPage(TFormKVMain::PageSettings);
    releaseElementState();
    settingsPage()->ReenterFromFolders = false;
    UnSelectElements();
    // The working copies and the journal go while the component is still held, so that no other
    // editor can have made its own in the meantime; the hold ends whatever became of them.
    StoreErrorList failures;
    // Releasing the element state cleared the script and the pending changes but not
    // ComponentPath, which is still needed to find the working copies.
    failures.attempt([&] { DiscardWorkingCopies(session().ComponentPath); });
    failures.attempt([&] { session().removeJournal(); });
    session().release();
    // Thrown last: attempt keeps a failure instead of passing it on, so a failed discard still
    // lets the journal be removed and the component be released.
    failures.throwIfAny();
}

// Steps of Next after the component folder is in place: the working script, the working copies,
// the version stamp, the tree and preview, and the registration of a new component. False when
// the element script is refused.
bool ElementPage::openElementPage(const QString &folder)
{
    settingsPage()->SettingsChanged = false;
    // The header must have been made beforehand by NewElementHeader; this method only fills it. A
    // refusal below deletes it, so another try needs a new one.
    TFrame2 *header = elementHeader;
    ProcessingFrame(TFormKVMain::PageElements, header);
    auto *root = new QTreeWidgetItem(TreeView1, QStringList{folder});
    session().WorkingScript.clear();
    // This encoding stays for a new component and for a missing file; only a script that is really
    // loaded replaces it. Pending changes are cleared before startWork, so that what a recovered
    // journal brings is not lost.
    session().WorkingScriptEncoding = TextEncoding::Ansi;
    session().clearPending();

    const QString scriptPath = session().StorePath + folder + QStringLiteral("/Tirno.ini");
    if (session().IsNewComponent) {
        // A script without elements is the end line alone. The disk is not looked at for a new
        // component.
        session().WorkingScript = QStringList{QStringLiteral("{END_SCRIPT}")};
    } else if (QFileInfo(ResolveCase(scriptPath)).isFile()) {
        // Gives the ID of the element that cannot be accepted, or an empty text when the script
        // passes.
        const QString offending = CheckElementScript(scriptPath);
        if (!offending.isEmpty()) {
            // Removes the header and the root item made above, so the refused component leaves
            // nothing on the page. No file of the component has been written by this method so
            // far.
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
        // The answer only decides whether the folder is opened in a window. Either way the work
        // goes on with an empty script.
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
    // Must follow the loading above and precede the building of the tree: with a recovered journal
    // the work starts from the journal's state instead of the committed script.
    Journal->startWork(session().ComponentPath);
    WriteVersionRequires(session().ComponentPath);
    // A new component is registered only once its empty element script is written.
    if (session().IsNewComponent)
        WriteFileAtomic(scriptPath, QByteArray());
    // Taken after the version stamp and the new script are written. A digest taken earlier could
    // differ from the files this method leaves behind, and offerRecovery would then set the
    // journal aside as made for changed files.
    Journal->takeBase();

    session().ReadStoredIncrements = true;
    session().ComponentFolderName = folder;
    // A component missing from the list has no selection there yet, so this call is skipped for
    // it; it is added and selected further down, once the page is shown.
    if (chooseComponentPage()->HasSelection())
        BuildElementTree(TFormKVMain::PageElements, session().WorkingScript, root, header);
    // With no element chosen yet, the root counts as the last selected node, and its text is the
    // folder name.
    session().LastSelectedNodeText = folder;
    ShowPage(TFormKVMain::PageElements);
    if (!chooseComponentPage()->HasSelection()) {
        chooseComponentPage()->AddAndSelect(folder);
        // From here on the component exists on disk, so opening it again must read its script
        // instead of starting from an empty one.
        session().IsNewComponent = false;
        session().OpenedFolderName = folder;
    }
    return true;
}

// The element page's state, released: preview, tree, lists and the working script.
void ElementPage::releaseElementState()
{
    // Only what is in memory goes. Button9Click relies on this order and deletes the working
    // copies and the journal itself afterwards.
    freeElementPage();
    session().clearPending();
    session().WorkingScript.clear();
}

// Replaces the pointer without deleting what it held, so freeElementPage must have run before if a
// header was standing.
void ElementPage::NewElementHeader(const QString &identifier)
{
    auto *header = new TFrame2;
    header->setObjectName(identifier);
    elementHeader = header;
}

// Passes a finished build on to the parts that show it. Each of them is made after the page
// itself, so each is checked first.
void ElementPage::TreeBuilt(const QStringList &script, const QString &componentFolder, TFrame2 *header)
{
    // The table gets the preview only when it is valid and belongs to this very header; otherwise
    // it gets null and not the frames of another build.
    if (TextsTab)
        TextsTab->RefreshTextsTable(preview.valid && preview.header == header ? &preview : nullptr);
    // A search still typed marks its matches in the new tree.
    if (FindEdit1 && !FindEdit1->text().isEmpty())
        FindElementsChange(FindEdit1);
    if (ElementModResult)
        ElementModResult->setBuild(script, componentFolder, AttributeForm::Working, header, shell.PreviewLanguageShown,
                                   session().PendingFileCopies);
}

// The page keeps no pointers to the session or to the other pages. Each of these asks the shell at
// the moment of the call, so a page built later is found as well.
ComponentSession &ElementPage::session() { return shell.session(); }
const ComponentSession &ElementPage::session() const { return shell.session(); }
SettingsPage *ElementPage::settingsPage() const { return shell.settingsPage(); }
EditElementPage *ElementPage::editElementPage() const { return shell.editElementPage(); }
AddElementPage *ElementPage::addElementPage() const { return shell.addElementPage(); }
FoldersPage *ElementPage::foldersPage() const { return shell.foldersPage(); }
ChooseComponentPage *ElementPage::chooseComponentPage() const { return shell.chooseComponentPage(); }
ProgressPage *ElementPage::progressPage() const { return shell.progressPage(); }
void ElementPage::ShowPage(int index) { shell.ShowPage(index); }
int ElementPage::CurrentPage() const { return shell.CurrentPage(); }
void ElementPage::ProcessingFrame(int page, TFrame2 *header) { shell.ProcessingFrame(page, header); }
void ElementPage::BuildElementTree(int page, const QStringList &script, QTreeWidgetItem *root, TFrame2 *header)
{
    shell.BuildElementTree(page, script, root, header);
}

// Until this has run, TreeBuilt skips the texts table.
void ElementPage::buildTextsTab()
{
    TextsTab = new ElementTextsTab(*this);
}

void ElementPage::buildClipboardCommands()
{
    Clipboard = new ClipboardCommands(*this);
}

void ElementPage::buildFind()
{
    // The search is made once while components come and go, so the path and the preview are passed
    // as functions and read when they are needed.
    find = new TreeFind(TreeView1, ScrollBox1, QStringLiteral("FindEdit1"), session(),
                        {[this] { return session().ComponentPath; }, AttributeForm::Working, [this] { return ElementPreview(); }});
    FindEdit1 = find->field();
}

// Does nothing for a field other than this page's own, or before buildFind has run, so a caller
// may pass any search field.
void ElementPage::FindElementsChange(QLineEdit *field)
{
    if (find && field == FindEdit1)
        find->Change();
}

void ElementPage::FindNextElement(QLineEdit *field, bool backward)
{
    if (find && field == FindEdit1)
        find->Next(backward);
}
