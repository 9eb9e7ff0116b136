/*
 * Shows a committed component as an element tree beside a preview, and opens the folders on disk
 * that belong to the selected element. OpenCommitted and rebuildFoldersPreview each make a fresh
 * header frame, add a root node and have the shell build the tree and frames from the session's
 * working script. TreeView2Changing then turns a node into an element id kept in the session, and
 * the folder buttons build their paths from that id. The same row of buttons serves a copy mode
 * and an XML mode, and the visibility of RichEdit2 records which one is on.
 */
#include "FoldersPage.h"

#include "ComponentSession.h"
#include "Desktop.h"
#include "ElementScript.h"
#include "FrameParts.h"
#include "FrameTIRNOPanel.h"
#include "Naming.h"
#include "ScriptCheck.h"
#include "TextFiles.h"
#include "Texts.h"
#include "PageParts.h"
#include "PreviewChoices.h"
#include "Paths.h"
#include "SettingsPage.h"
#include "TFormKVMain.h"
#include "TreeFind.h"
#include "ElementPage.h"
#include "ModResultView.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCopyHeading = QStringLiteral("Работа с папками элементов (файлы и папки для копирования)");
const QString kXmlHeading = QStringLiteral("Внесение изменений в XML-файлы");

constexpr int kButtonWidth = 52;
constexpr int kButtonHeight = 30;
constexpr int kButtonRow = 560;
// Left edge of the preview and the heading as well as of the button row, so the three stay aligned
// when this changes.
constexpr int kButtonsLeft = 186;

// A 52 x 30 picture button with a short text beside its picture.
QToolButton *folderButton(QWidget *page, const char *name, QStyle::StandardPixmap icon, const QString &text,
                          const QString &hint, int x)
{
    auto *button = new QToolButton(page);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(page->style()->standardIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setText(text);
    // An empty text gives a bare picture; Button26 and Button27 rely on this.
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setToolTip(hint);
    button->setGeometry(x, kButtonRow, kButtonWidth, kButtonHeight);
    return button;
}

// A vertical sunken line between two groups of buttons.
QFrame *divider(QWidget *page, const char *name, int x)
{
    auto *line = new QFrame(page);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(x, kButtonRow, 8, kButtonHeight);
    return line;
}

} // namespace

FoldersPage::FoldersPage(TFormKVMain &shell, QTextBrowser *foldersManual, QTextBrowser *xmlManual)
    : RichEdit1(foldersManual), RichEdit2(xmlManual), shell(shell)
{
    QWidget *page = this;
    shell.addPage(page, QStringLiteral("EditFolders"), QStringLiteral("EditFolders"));
    // The copy mode shows the folders manual, the XML mode the XML scripts manual, one at a time.
    auto *manuals = new QWidget;
    auto *layout = new QVBoxLayout(manuals);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the browsers to this layout makes them children of the manuals widget, so from here
    // on they live and die with it and not with whoever passed them in.
    layout->addWidget(RichEdit1);
    layout->addWidget(RichEdit2);
    RichEdit2->hide();
    const TreeAndPreview parts = BuildTreeAndPreview(page, QStringLiteral("TreeView2"), QStringLiteral("PageControl2"),
                                                     QStringLiteral("ScrollBox2"), QStringLiteral("Button42"),
                                                     QStringLiteral("Button43"), 10, manuals);
    TreeView2 = parts.tree;
    TreeView2->setRootIsDecorated(false);
    PageControl2 = parts.tabs;
    ScrollBox2 = parts.preview;
    Button42 = parts.collapse;
    Button43 = parts.expand;
    // Both buttons are placed from the page's width at this moment: Button32 spans width - 244 to
    // width - 134 and Button33 width - 126 to width - 16, which leaves 8 pixels between them.
    Button32 = MakePushButton(page, QStringLiteral("Button32"), QStringLiteral("<<< Назад"), page->width() - 244, 572, 110, 30);
    Button33 = MakePushButton(page, QStringLiteral("Button33"), QStringLiteral("Дальше >>>"), page->width() - 126, 572, 110, 30);
    ScrollBox2->viewport()->installEventFilter(&shell);  // the shell's wheel scrolling

    // The heading stands above the preview, which moves down to make room for it.
    Label17 = new QLabel(kCopyHeading, page);
    Label17->setObjectName(QStringLiteral("Label17"));
    QFont bold = Label17->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    Label17->setFont(bold);
    Label17->setGeometry(kButtonsLeft, 6, page->width() - kButtonsLeft - 6, 20);
    // The width stays as BuildTreeAndPreview set it. Vertically the heading ends at 6 + 20 = 26,
    // the tabs run from 28 to 28 + 524 = 552, and the button row starts at 560, so a change to one
    // of these numbers has to be checked against the others.
    PageControl2->setGeometry(kButtonsLeft, 28, PageControl2->width(), 524);

    // Both modes share one row of buttons; the hidden mode's buttons wait in the same places.
    int x = kButtonsLeft;
    // Returns the current position and then moves x past one button and its gap. In the copy row
    // the buttons land at 186, 242 and 298; the gap of 2 after the third puts the divider at 352,
    // and x += 10 starts the second group at 362, followed by 418 and 474.
    auto next = [&x](int gap = 4) { const int at = x; x += kButtonWidth + gap; return at; };
    const QStyle::StandardPixmap folder = QStyle::SP_DirOpenIcon;
    Button35 = folderButton(page, "Button35", folder, QStringLiteral("BtS"), QStringLiteral("Открыть общую папку"), next());
    Button25 = folderButton(page, "Button25", folder, QStringLiteral("Rus"), QStringLiteral("Открыть общую папку Rus"), next());
    Button29 = folderButton(page, "Button29", folder, QStringLiteral("Eng"), QStringLiteral("Открыть общую папку Eng"), next(2));
    Bevel1 = divider(page, "Bevel1", x);
    x += 10;
    Button23 = folderButton(page, "Button23", folder, QStringLiteral("Std"),
                            QStringLiteral("Открыть папку для страндартной dll"), next());
    Button28 = folderButton(page, "Button28", folder, QStringLiteral("Tlm"), QStringLiteral("Открыть папку для dll Tolmar"), next());
    Button30 = folderButton(page, "Button30", folder, QStringLiteral("Grm"), QStringLiteral("Открыть папку для dll Grenmoor"), next());

    // The XML row starts over at the same left edge: buttons at 186, 242, 298 and 354, the divider
    // at 408, then 418 and 474. The last two places therefore match those of the copy row.
    x = kButtonsLeft;
    Button31 = folderButton(page, "Button31", folder, QStringLiteral("XML"), QStringLiteral("Открыть папку общих XML"), next());
    Button34 = folderButton(page, "Button34", folder, QStringLiteral("Std"),
                            QStringLiteral("Открыть папку XML для стандартной dll"), next());
    Button36 = folderButton(page, "Button36", folder, QStringLiteral("Tlm"), QStringLiteral("Открыть папку XML для dll Tolmar"), next());
    Button37 = folderButton(page, "Button37", folder, QStringLiteral("Grm"), QStringLiteral("Открыть папку XML для dll Grenmoor"), next(2));
    Bevel2 = divider(page, "Bevel2", x);
    x += 10;
    Button26 = folderButton(page, "Button26", QStyle::SP_FileDialogContentsView, QString(),
                            QStringLiteral("Внесение изменений в XML методом сравнения файлов"), next());
    Button27 = folderButton(page, "Button27", QStyle::SP_FileDialogDetailedView, QString(),
                            QStringLiteral("Внести изменения в XML через форму"), next());

    // Tool tips show on disabled buttons too, so the hints of unusable buttons stay readable.
    for (QToolButton *button : {Button35, Button25, Button29, Button23, Button28, Button30, Button31, Button34,
                                Button36, Button37, Button26, Button27}) {
        // No element is selected yet, so there is no folder to open; TreeView2Changing enables the
        // folder buttons once a suitable node is chosen.
        button->setEnabled(false);
        button->setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    // Until this call the buttons of both modes lie on top of each other; it hides the XML set and
    // sets the matching heading.
    setFoldersMode(false);

    // Routes a click through RunGuarded to a member handler. The member is written as this->shell
    // because the constructor's parameter of the same name hides it and is not captured.
    auto wire = [this](QAbstractButton *button, void (FoldersPage::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { RunGuarded(&this->shell, [this, handler] { (this->*handler)(); }); });
    };
    // The signal follows the current item, so keyboard moves and changes made by code arrive here
    // as well as mouse clicks. It also reports a null item when the tree is emptied, which the
    // handler ignores.
    connect(TreeView2, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { RunGuarded(&this->shell, [this, node] { TreeView2Changing(node); }); });
    wire(Button35, &FoldersPage::Button35Click);
    wire(Button25, &FoldersPage::Button25Click);
    wire(Button29, &FoldersPage::Button29Click);
    wire(Button23, &FoldersPage::Button23Click);
    wire(Button28, &FoldersPage::Button28Click);
    wire(Button30, &FoldersPage::Button30Click);
    wire(Button31, &FoldersPage::Button31Click);
    wire(Button34, &FoldersPage::Button34Click);
    wire(Button36, &FoldersPage::Button36Click);
    wire(Button37, &FoldersPage::Button37Click);
    wire(Button33, &FoldersPage::Button33Click);
    wire(Button32, &FoldersPage::Button32Click);
}

ComponentSession &FoldersPage::session()
{
    return shell.session();
}

// The old header and all tree nodes are gone when this returns, so callers read what they need
// from them first and add the new root node afterwards.
TFrame2 *FoldersPage::NewFoldersPreview(const QString &identifier)
{
    freeFoldersPage();
    foldersHeader = new TFrame2;
    if (!identifier.isEmpty())
        foldersHeader->setObjectName(identifier);
    return foldersHeader;
}

// Asks for isHidden and not isVisible: a widget that was not hidden itself still counts as
// invisible while its tab or page is covered, which would make the XML mode look like the copy
// mode.
bool FoldersPage::FoldersXmlMode() const
{
    return !RichEdit2->isHidden();
}

void FoldersPage::setFoldersMode(bool xml)
{
    // The casts give the list one element type; a braced list of mixed pointer types would not
    // compile in a range loop.
    for (QWidget *copy : {static_cast<QWidget *>(Button35), static_cast<QWidget *>(Button25),
                          static_cast<QWidget *>(Button29), static_cast<QWidget *>(Button23),
                          static_cast<QWidget *>(Button28), static_cast<QWidget *>(Button30),
                          static_cast<QWidget *>(Bevel1), static_cast<QWidget *>(RichEdit1)})
        copy->setVisible(!xml);
    for (QWidget *xmlPart : {static_cast<QWidget *>(Button31), static_cast<QWidget *>(Button34),
                             static_cast<QWidget *>(Button36), static_cast<QWidget *>(Button37),
                             static_cast<QWidget *>(Button26), static_cast<QWidget *>(Button27),
                             static_cast<QWidget *>(Bevel2), static_cast<QWidget *>(RichEdit2)})
        xmlPart->setVisible(xml);
    Label17->setText(xml ? kXmlHeading : kCopyHeading);
}

void FoldersPage::freeFoldersPage()
{
    if (foldersHeader)
        foldersHeader->hide();  // off the screen whole before its frames go one by one
    // Deleting a null pointer does nothing, so the method may be called when no preview exists or
    // twice in a row. The pointer is reset at once, since FoldersPreview hands it out and
    // TreeView2Changing tests it.
    delete foldersHeader;
    foldersHeader = nullptr;
    TreeView2->clear();
}

// Nodes are told apart by their text, and a node whose text equals the last one is skipped. After
// a build the last text is the folder name, so moving to the root node first changes nothing.
void FoldersPage::TreeView2Changing(QTreeWidgetItem *node)
{
    ComponentSession &w = session();  // the selection the element page shares
    if (!node || node->text(0) == w.LastSelectedNodeText)
        return;
    // Everything is switched off before the lookup, so each early return below leaves the folder
    // buttons disabled and the frame kind at 0.
    for (QToolButton *button : {Button35, Button25, Button29, Button23, Button28, Button30, Button31, Button34,
                                Button36, Button37, Button26, Button27})
        button->setEnabled(false);
    w.SelectedFrameKind = 0;
    w.SelectedHasValueEditor = false;
    w.LastSelectedNodeText = node->text(0);

    const QList<QWidget *> frames = foldersHeader ? foldersHeader->ElementFrames() : QList<QWidget *>();
    // Searches the preview for the frame whose id field holds this id. Frames without an id field
    // are passed over, and an empty id matches nothing, which covers a selection that was cleared.
    auto frameOf = [&frames](const QString &id) -> QWidget * {
        for (QWidget *frame : frames) {
            const FrameParts parts = PartsOf(frame);
            if (parts.id && !id.isEmpty() && parts.id->text() == id)
                return frame;
        }
        return nullptr;
    };
    // SelectedElementId still names the earlier element here; its mark has to be removed before
    // the id is overwritten below, or two frames would stay highlighted.
    if (QWidget *previous = frameOf(w.SelectedElementId))
        SetFrameHighlighted(previous, false);

    // NodeTexts and NodeIds run in parallel: the position of a text in the first is the position
    // of its id in the second.
    const qsizetype at = w.NodeTexts.indexOf(node->text(0));
    if (at < 0)
        return;  // the root node
    // value() yields an empty id when the position is beyond the list, and frameOf answers that
    // with null. Once a frame is found the position is known to be valid, so at() can be used
    // below.
    QWidget *frame = frameOf(w.NodeIds.value(at));
    if (!frame)
        return;
    w.SelectedElementId = w.NodeIds.at(at);
    SetFrameHighlighted(frame, true);
    ShowFrameInPreview(ScrollBox2, frame);
    w.SelectedFrameKind = FrameKindOf(PartsOf(frame));
    // The element is already highlighted, scrolled to and stored as selected; only the enabling of
    // the buttons is skipped.
    if (w.SelectedFrameKind == 7)
        return;  // labels have no folders
    // The buttons of the hidden mode are enabled too, so switching modes needs no second look at
    // the selection. Button26 and Button27 are left out on purpose of this list and stay disabled.
    for (QToolButton *button : {Button35, Button25, Button29, Button23, Button28, Button30, Button31, Button34,
                                Button36, Button37})
        button->setEnabled(true);
}

void FoldersPage::openElementSubfolder(const QString &subfolder)
{
    // The path is worked out at each click from the session's current component and element; an
    // empty result means there is no folder to open.
    const QString element = ElementFolderPath(session().ComponentPath, session().SelectedElementId);
    if (element.isEmpty())
        return;
    // A folder deleted by hand meanwhile opens nothing and is not reported.
    const QString target = ResolveCase(element + QLatin1Char('/') + subfolder);
    if (QFileInfo(target).isDir())
        ShellOpen(target);
}

// These strings are real folder names below the element's folder, so their spelling, "Standart
// dll" and "Tlmr" included, decides which folder opens and is not display text.
void FoldersPage::Button35Click() { openElementSubfolder(QStringLiteral("Files for copy/Beyond the Sword")); }
void FoldersPage::Button25Click() { openElementSubfolder(QStringLiteral("Files for copy/Rus")); }
void FoldersPage::Button29Click() { openElementSubfolder(QStringLiteral("Files for copy/Eng")); }
void FoldersPage::Button23Click() { openElementSubfolder(QStringLiteral("Files for copy/Req_dll/Standart dll")); }
void FoldersPage::Button28Click() { openElementSubfolder(QStringLiteral("Files for copy/Req_dll/Tlmr")); }
void FoldersPage::Button30Click() { openElementSubfolder(QStringLiteral("Files for copy/Req_dll/Grm")); }
void FoldersPage::Button31Click() { openElementSubfolder(QStringLiteral("XML")); }
void FoldersPage::Button34Click() { openElementSubfolder(QStringLiteral("XML Req_dll/Standart dll")); }
void FoldersPage::Button36Click() { openElementSubfolder(QStringLiteral("XML Req_dll/Tlmr")); }
void FoldersPage::Button37Click() { openElementSubfolder(QStringLiteral("XML Req_dll/Grm")); }

void FoldersPage::Button33Click()
{
    setFoldersMode(true);
    // Brings the first tab to the front, whichever tab was open in the copy mode.
    PageControl2->setCurrentIndex(0);
}

// Works in two steps: from the XML mode it only returns to the copy mode, and a second press
// leaves the page. Leaving drops the selection, the preview and the element page's state before
// the settings page's Next runs again.
void FoldersPage::Button32Click()
{
    if (FoldersXmlMode()) {
        setFoldersMode(false);
        return;
    }
    shell.elementPage()->UnSelectElements();
    freeFoldersPage();
    shell.elementPage()->releaseElementState();
    SettingsPage *settings = shell.settingsPage();
    // Has to be set before Button7Click, so that the flag is up for the whole of that call.
    settings->ReenterFromFolders = true;
    // The flag is cleared whatever the settings page's Next does, a failure included.
    struct ClearFlag
    {
        // A reference, so the destructor resets the settings page's own field and not a copy. It
        // runs when Button32Click ends, also when an exception passes through.
        bool &flag;
        ~ClearFlag() { flag = false; }
    } clearFlag{settings->ReenterFromFolders};
    settings->Button7Click();
    shell.elementPage()->PageControl3->setCurrentIndex(0);
}

void FoldersPage::buildFind()
{
    // The folder path and the header are handed over as functions because both change while the
    // page lives: each build replaces the header, and a stored pointer would be left dangling.
    find = new TreeFind(TreeView2, ScrollBox2, QStringLiteral("FindEdit2"), session(),
                        {[this] { return session().StorePath + session().ComponentFolderName; }, AttributeForm::Committed,
                         [this] { return FoldersPreview(); }});
    FindEdit2 = find->field();
}

// Takes any find field and reacts only to its own; before buildFind has run, find is null and the
// call does nothing.
void FoldersPage::FindElementsChange(QLineEdit *field)
{
    if (find && field == FindEdit2)
        find->Change();
}

void FoldersPage::FindNextElement(QLineEdit *field, bool backward)
{
    if (find && field == FindEdit2)
        find->Next(backward);
}

void FoldersPage::rebuildFoldersPreview()
{
    // The page shows the committed component: the script as it was saved (held as the working
    // script while the page is open) and the committed attribute files.
    const QString folder = TreeView2->topLevelItem(0) ? TreeView2->topLevelItem(0)->text(0) : shell.settingsPage()->FolderNameFromFields();
    // The choices are read from the old header, which the next line deletes, and are put back once
    // the new frames exist. The folder name above is taken from the tree early for the same
    // reason.
    const PreviewChoices choices = TakePreviewChoices(FoldersPreview());
    // A preview must already exist, since its name is carried over. objectName returns a string of
    // its own, so the name outlives the old header that is freed inside the call.
    TFrame2 *header = NewFoldersPreview(FoldersPreview()->objectName());
    shell.ProcessingFrame(TFormKVMain::PageFolders, header);
    auto *root = new QTreeWidgetItem(TreeView2, QStringList{folder});
    shell.BuildElementTree(TFormKVMain::PageFolders, session().WorkingScript, root, header);
    ApplyPreviewChoices(header, choices);
    // Matches the new root node, so selecting any element afterwards counts as a change, even the
    // one selected before the rebuild.
    session().LastSelectedNodeText = folder;
}

void FoldersPage::TreeBuilt(const QStringList &script, const QString &componentFolder, TFrame2 *header)
{
    // A search still typed marks its matches in the new tree.
    if (FindEdit2 && !FindEdit2->text().isEmpty())
        FindElementsChange(FindEdit2);
    // The committed form has no file copies waiting, hence the empty list.
    if (FoldersModResult)
        FoldersModResult->setBuild(script, componentFolder, AttributeForm::Committed, header, shell.PreviewLanguageShown,
                                   QList<PendingFileCopy>());
}

void FoldersPage::OpenCommitted(const QString &folder)
{
    for (QToolButton *button : {Button35, Button25, Button29, Button23, Button28, Button30})
        button->setEnabled(false);

    const QString identifier = ComponentIdentifier(folder);
    // A folder name that gives no valid identifier leads to an empty string, and NewFoldersPreview
    // then leaves the header unnamed.
    TFrame2 *header = NewFoldersPreview(IsValidIdentifier(identifier) ? identifier : QString());
    shell.ProcessingFrame(TFormKVMain::PageFolders, header);
    auto *root = new QTreeWidgetItem(TreeView2, QStringList{folder});

    // The component is released after a script it cannot open; the author goes on from the settings.
    auto refuse = [this](const QString &text, const QString &caption, const QString &icon) {
        // The message comes first, while the page is still whole; then the preview and tree built
        // so far are dropped, the session is released, and only after that does the settings page
        // appear.
        MessageDialog(this, text, caption, ButtonsOk, icon);
        freeFoldersPage();
        session().release();
        shell.ShowPage(TFormKVMain::PageSettings);
    };
    const QString scriptPath = session().ComponentPath + QStringLiteral("/Tirno.ini");
    // Tested before the script is checked, so a missing file gets its own message and not one
    // about a faulty element.
    if (!QFileInfo(ResolveCase(scriptPath)).isFile())
        return refuse(QStringLiteral("Отсутствует файл TIRNO.ini!"), Texts::CaptionError, QStringLiteral("error"));
    // Gives the id of the element at fault, which goes into the message; an empty string means the
    // script can be opened.
    const QString offending = CheckElementScript(scriptPath);
    if (!offending.isEmpty())
        return refuse(QStringLiteral("Ошибка в файле TIRNO.ini!\r\n\r\nВ элементе с ID = ") + offending
                          + QStringLiteral("\r\n\r\nИсправьте файл вручную или удалите его и попробуйте снова."),
                      Texts::CaptionWarning, QStringLiteral("warning"));
    const LineList saved = LoadLines(scriptPath);
    // The session takes the script only after both checks have passed. The encoding is kept beside
    // the lines because the lines alone no longer show how the file was stored.
    session().WorkingScript = saved.lines;
    session().WorkingScriptEncoding = saved.encoding;
    shell.BuildElementTree(TFormKVMain::PageFolders, session().WorkingScript, root, header);
    session().LastSelectedNodeText = folder;
    // An id left from an earlier component could match an element here, so the selection starts
    // out empty.
    session().SelectedElementId.clear();
    session().SelectedFrameKind = 0;
    PageControl2->setCurrentIndex(0);
    setFoldersMode(false);
    // The page is shown last, when tree, preview, tab and mode are all in place.
    shell.ShowPage(TFormKVMain::PageFolders);
}
