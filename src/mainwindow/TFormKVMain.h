#pragma once

#include "AboutPage.h"
#include "AddElementPage.h"
#include "AttributeFiles.h"
#include "ChooseComponentPage.h"
#include "ComponentSession.h"
#include "CrashJournal.h"
#include "EditElementPage.h"
#include "ElementTreeBuild.h"
#include "FoldersPage.h"
#include "InfoIni.h"
#include "PendingFileCopies.h"
#include "ProgressPage.h"
#include "ScriptDrop.h"
#include "SettingsPage.h"
#include "TextFiles.h"
#include "WelcomePage.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ElementStep;
class ModResultView;
class PreviewBehaviour;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QTableView;
class TextsFilterModel;
class TextsTableModel;
struct TextChange;
class QTextBrowser;
class QToolButton;
struct CopiedElements;
class QTreeWidget;
class QTreeWidgetItem;
class QUndoStack;
class TFrame2;
class UpDown;
struct WorkingStateRef;

// The editor's one permanent window: the stack of ten pages switched by index, each page a class
// of its own but the element page, whose widgets and handlers are still the window's; the bottom
// bar, start-up and closing; the component session all pages share.
class TFormKVMain : public QWidget
{
    Q_OBJECT

public:
    // Page indices of PageControl1.
    enum Page {
        PageWelcome = 0,
        PageSettings = 1,
        PageAbout = 2,
        PageProgress = 3,
        PageChooseComponent = 4,
        PageElements = 5,
        PageEditElement = 6,
        PageAddElement = 7,
        PageBusy = 8,
        PageFolders = 9,
    };

    // What the window builds before it is first shown: every page, or only the welcome page and
    // the bottom bar, the rest once the welcome page has been painted (or a page asks for it).
    enum class StartUp { AllPages, WelcomeFirst };
    explicit TFormKVMain(QWidget *parent = nullptr, StartUp startUp = StartUp::AllPages);

    // Builds every page but the welcome page, the manuals with them; does nothing once they are.
    void BuildRemainingPages();
    bool RemainingPagesBuilt() const { return remainingPagesBuilt; }

    // The error sink of the routines that swallow their own failures: takes the code, does nothing.
    void AErrorProcessor(const QString &code);

    // The component open in the editor and the work on it, shared by every page.
    ComponentSession &session() { return componentSession; }
    const ComponentSession &session() const { return componentSession; }

    // Shows a page by index.
    void ShowPage(int index);
    int CurrentPage() const;

    // The next build of the element tree reads the value editors' stored steps (the first build
    // after the component opened).
    bool ReadStoredIncrements = false;
    int SavedPageIndex = 0;  // the page the about page goes back to

    // The element tree: its nodes' texts and IDs.
    QStringList NodeTexts;  // tree node texts of the elements, in script order
    QStringList NodeIds;    // their IDs

    // The selected element, on the element page or on the folders page.
    QString SelectedElementId;
    int SelectedFrameKind = 0;
    QString SelectedCaptionRus;
    QString SelectedCaptionEng;
    QString LastSelectedNodeText;
    bool SelectedHasValueEditor = false;

    // The forum whose topics the URL field accepts: its name and base address.
    static const QString ForumName;
    static const QString ForumBaseUrl;

public slots:
    void Button4Click();  // "О программе...": opens the about page
    void Button5Click();  // "Назад...": leaves the about page
    void Button2Click();  // "Выход": closes the window after asking

    void Button9Click();  // element page: back

public:
    // The preview's header frame of the element page (null while none is built).
    TFrame2 *ElementPreview() const { return elementHeader; }

    // The pages (null while the remaining pages are not built; the welcome page always is).
    WelcomePage *welcomePage() const { return welcome; }
    SettingsPage *settingsPage() const { return settings; }
    AboutPage *aboutPage() const { return about; }
    ProgressPage *progressPage() const { return progress; }
    ChooseComponentPage *chooseComponentPage() const { return chooseComponent; }
    BusyPage *busyPage() const { return busy; }
    EditElementPage *editElementPage() const { return editElement; }
    AddElementPage *addElementPage() const { return addElement; }
    FoldersPage *foldersPage() const { return folders; }
    // Adds a page to the stack under its name and caption, at the stack's size.
    void addPage(QWidget *page, const QString &name, const QString &caption);

    // ---- The element page's opening and end, used by the settings page ----
    // Frees the element page's preview and tree (the working state stays).
    void freeElementPage();
    // A new preview header for the element page, named by the component's identifier.
    void NewElementHeader(const QString &identifier);
    // The settings page's Next once the component folder is in place; false when it refused.
    bool openElementPage(const QString &folder);
    // Releases the element page's preview, tree, lists and working script.
    void releaseElementState();
    // Offers the journal an editor left behind for the component folder, before anything is written
    // (the folder is held).
    void offerRecovery(const QString &componentFolder);
    // After the first build of a recovered page: the element selected, the journal under its path.
    void finishRecovery();

    // Places the header frame in a page's preview and fills its texts from the settings; empties
    // the element lists.
    void ProcessingFrame(int page, TFrame2 *header);
    // Builds tree and preview of a page from its script under the root node; element page:
    // working copies and the working script; folders page: committed files.
    void BuildElementTree(int page, const QStringList &script, QTreeWidgetItem *root, TFrame2 *header);
    // No element selected: the selection-dependent buttons are disabled.
    void UnSelectElements();
    // Frees the element page's tree and preview and builds both anew from the working state.
    void RebuildElementPage();

    // ---- Element editing: selection, edit page, add page, delete and move ----
    // (handlers in Selection.cpp, EditPage.cpp, AddPage.cpp, DeleteMove.cpp)
    void TreeView1Changing(QTreeWidgetItem *Node);  // a tree node becomes the selected element
    void Button12Click();          // unit-information button: opens PopupMenu1 at the cursor
    void N1Click();                // edit button: opens the edit page filled from the selection
    void Button15Click();          // add a parent element at the end (AddMode 0)
    void Button24Click();          // add a child to the selected element (AddMode 1 to 3)
    void Button19Click();          // delete the selected element with its children
    void Button16Click();          // move the selected element up
    void Button20Click();          // move the selected element down

    // ---- Attachments and folders: commit, folders page, screenshots, unit information ----
    // (handlers in Commit.cpp, FoldersPage.cpp, Screenshots.cpp, UnitInformation.cpp)
    void Button8Click();   // element page's Next: commits the component and opens the folders page
    void Button13Click();  // adds the main screenshot
    void Button14Click();  // deletes the main screenshot (and, if asked, the English one)
    void Button38Click();  // adds the English screenshot
    void Button39Click();  // deletes the English screenshot
    void BitBtn1Click();   // shows the English screenshot
    void BitBtn2Click();   // help on screenshots
    void N2Click();        // opens the unit-information editor of the selected element
    void N3Click();        // deletes the unit description of the selected element
    void updateUnitDescriptionItem(); // N3 is enabled only for a selected element with a description
private:
    void buildAttachmentConnections();
    QString selectedElementFolder() const;
    bool addScreenshot(const QString &fileName);
public:

    // ---- Preview language: the choice on both pages' preview tabs (PreviewLanguageChoice.cpp) ----
    // The language both previews show; Russian at start.
    PreviewLanguage PreviewLanguageShown = PreviewLanguage::Russian;
    // Shows the previews in the language: the preview on screen is rebuilt from the same working
    // state, its selection and scroll position kept; nothing else changes.
    void SetPreviewLanguage(PreviewLanguage language);
    QComboBox *ElementPreviewLanguage = nullptr;  // element page, preview tab: "Русский" / "English"
    QComboBox *FoldersPreviewLanguage = nullptr;  // folders page, preview tab: the same choice

    // ---- "Что получит мод": the last tab of both pages (ModResultView) ----
    ModResultView *ElementModResult = nullptr;  // element page
    ModResultView *FoldersModResult = nullptr;  // folders page
    // ---- The element page's history: add, apply, delete and move undone and done again ----
    // (ElementHistory.cpp; the steps in ElementSteps.h)
    QUndoStack *ElementHistory = nullptr;  // cleared whenever the page's work is committed or dropped
    QToolButton *UndoButton = nullptr;     // element page: "Отменить"
    QToolButton *RedoButton = nullptr;     // element page: "Повторить"
    void UndoClick();  // undoes the last step; a failure leaves state and history as they were
    void RedoClick();  // does the next step again
    // Runs a command on the working state and keeps what it changed as one step (taking ownership
    // of the step); then rebuilds tree and preview. A command that fails part-way is taken back
    // whole and leaves no step. `selectAfter` (when not empty) is selected after the rebuild, also
    // when the command changed nothing, and before the crash journal is written.
    void RecordElementStep(ElementStep *step, const std::function<void()> &command,
                           const QString &selectAfter = QString());
    // Selects an element's tree node as a click would; nothing happens for an unknown ID.
    void SelectElement(const QString &id);
    // The node text of an element, or empty.
    QString NodeTextOf(const QString &id) const;
    // The in-memory parts of the working state.
    WorkingStateRef ElementWorkingState();
    // ---- Crash recovery: the journal of the element page's unsaved work (CrashRecovery.cpp) ----
    // The journal follows a new selection once the current event is handled (only while the page
    // holds unsaved work, and only when the selection differs from the journal's).
    void JournalSelection();
    // Dragging the selected element's node to another place (TreeDrag.cpp). The place a drop
    // above, on or below a node gives, or nothing where no element of its kind can stand; records
    // are the working script's scan, made once per drag.
    using DropAt = DropPosition;
    std::optional<ElementPlace> DropPlace(const QTreeWidgetItem *target, DropAt at) const;
    std::optional<ElementPlace> DropPlace(const QList<ElementRecord> &records, const QTreeWidgetItem *target,
                                          DropAt at) const;
    // True when some sequence of single moves brings the selected element to the place.
    bool CanDropSelectedElement(const ElementPlace &place) const;
    bool CanDropSelectedElement(const QList<ElementRecord> &records, const ElementPlace &place) const;
    // Moves the selected element to the place by those moves, as one step; it stays selected.
    void DropSelectedElement(const ElementPlace &place);
    // ---- Copy, cut, paste and duplicate; the tree's context menu (ClipboardCommands.cpp) ----
    QToolButton *CopyButton = nullptr;       // element page: "Копировать" (Ctrl+C)
    QToolButton *CutButton = nullptr;        // element page: "Вырезать" (Ctrl+X)
    QToolButton *PasteButton = nullptr;      // element page: "Вставить" (Ctrl+V)
    QToolButton *DuplicateButton = nullptr;  // element page: "Дублировать" (Ctrl+D)
    QMenu *ElementMenu = nullptr;            // the element commands at the tree and the preview
    // The new elements whose folders this work did not make, against the committed script on disk.
    QStringList foreignFolderIds() const;
    // Runs a write into the selected element's folder and records the folder as made by this
    // work when the write made it.
    void writeIntoElementFolder(const std::function<void()> &write);
    void CopyClick();       // the selected element with its children onto the clipboard
    void CutClick();        // copies, then deletes, as one step
    void PasteClick();      // the clipboard's elements (or element blocks as text) at the selection
    void DuplicateClick();  // a copy right after the selected element, as one step
    // Pastes a copy where the selection puts it, as one step; a refused place is said in a
    // warning and changes nothing. True when pasted.
    bool PasteCopy(const CopiedElements &copy, bool duplicate = false);
    // Opens the element menu at a screen position (not waiting for it to close).
    void ShowElementMenu(const QPoint &globalPosition);
    // Enables the four commands as the selection and the clipboard allow.
    void UpdateClipboardButtons();
    // ---- Find above both trees (FindElements.cpp) ----
    QLineEdit *FindEdit1 = nullptr;  // element page: the find field above TreeView1
    QLineEdit *FindEdit2 = nullptr;  // folders page: the find field above TreeView2
    // Highlights the matches of the field's text in its tree; the field turns red without one.
    void FindElementsChange(QLineEdit *field);
    // Selects the next (or previous) match after the selected node and shows its frame.
    void FindNextElement(QLineEdit *field, bool backward);
private:
    void buildClipboardCommands();
    void buildFind();
public:
    // ---- The texts tab of the element page (TextsTab.cpp) ----
    // Fills the table from the working script and the hints' working copy.
    void RefreshTextsTable();
    // One text changed in a cell, as one step of the history; refused with a warning when the
    // text may not go into the component.
    void EditElementText(const TextChange &change);
    void ExportTextsClick();  // "Экспорт текстов...": the working state's texts to CSV or XLIFF
    void ImportTextsClick();  // "Импорт текстов...": reads a file, shows the changes, applies them
    // The accepted changes of an import as one step of the history.
    void ApplyImportedTexts(const QList<TextChange> &changes);
private:
    void buildTextsTab();
    void syncTextsSelection();
    bool syncingTextsSelection = false;
    void buildPreviewLanguageChoices();
    void buildModResultTabs();
    void rebuildFoldersPreview();
    void enableTreeDragging();
    void buildElementHistory();
    void orderTabsByLayout();  // every page's Tab order as its controls stand (TabOrder.cpp)
    void updateHistoryButtons();
    void settleHistoryMove(ElementStep *step, bool undone);
    // Starts the element page's work: from the recovered journal when there is one, or with fresh
    // working copies of the committed files.
    void startWork(const QString &componentPath);
    // Writes the journal of the working state; a failure is said once per page visit.
    void writeJournal();
    QByteArray journalBase;             // the committed files' digest when the element page opened
    bool journalFailureShown = false;   // the journal's failure was said in this page visit
    QString journaledSelection;         // the selected element as the journal holds it
    bool journalSelectionPending = false;
public:

    // The published processors of the preview's clicks.
    void TIRNOCheckBoxProcessor(QObject *sender);
    void TIRNOCheckBox2Processor(QObject *sender);
    void TIRNORadioButtonProcessor(QObject *sender);
    void TIRNOComboboxProcessor(QObject *sender);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Start-up: fonts, hints, locate the generator folder and the store.
    void FormCreate();
    // Replaces the manuals' built-in texts with the manual files beside the executable.
    void LoadManuals();
    // Shutdown question and the deletion of the working copies; true lets the window close.
    bool FormCloseQuery();

    void buildFrame();
    void buildBottomBar();
    bool remainingPagesBuilt = false;
    bool remainingPagesQueued = false;
    void buildElementPage(QWidget *page);
    bool scrollPreviewByWheel(int delta);
    QWidget *addPage(const QString &name, const QString &caption);

    TFrame2 *elementHeader = nullptr;
    PreviewBehaviour *behaviour = nullptr;
    ComponentSession componentSession;
    WelcomePage *welcome = nullptr;
    SettingsPage *settings = nullptr;
    AboutPage *about = nullptr;
    ProgressPage *progress = nullptr;
    ChooseComponentPage *chooseComponent = nullptr;
    BusyPage *busy = nullptr;
    EditElementPage *editElement = nullptr;
    AddElementPage *addElement = nullptr;
    FoldersPage *folders = nullptr;

public:
    QStackedWidget *PageControl1 = nullptr;  // the wizard's pages, switched by index
    QWidget *Panel6 = nullptr;               // bottom bar on every page
    QPushButton *Button4 = nullptr;          // bottom bar: "О программе..."
    QPushButton *Button5 = nullptr;          // bottom bar: "Назад..." (about page only)
    QPushButton *Button2 = nullptr;          // bottom bar: "Выход"

    // Element page
    QTreeWidget *TreeView1 = nullptr;        // the element tree
    QTabWidget *PageControl3 = nullptr;      // preview and manual tabs
    QScrollArea *ScrollBox1 = nullptr;       // the preview of the option panel
    QToolButton *Button15 = nullptr;         // add a parent element at the end
    QToolButton *Button24 = nullptr;         // add a child to the selected element
    QToolButton *Button12 = nullptr;         // edit the element
    QToolButton *BitBtn4 = nullptr;          // unit information menu
    QToolButton *Button16 = nullptr;         // move up
    QToolButton *Button20 = nullptr;         // move down
    QToolButton *Button19 = nullptr;         // delete the element
    QToolButton *Button13 = nullptr;         // add the main screenshot
    QToolButton *Button14 = nullptr;         // delete the main screenshot (Button13's place)
    QToolButton *Button38 = nullptr;         // add the English screenshot
    QToolButton *Button39 = nullptr;         // delete the English screenshot (Button38's place)
    QToolButton *BitBtn1 = nullptr;          // show the English screenshot
    QPushButton *Button40 = nullptr;         // collapse the tree
    QPushButton *Button41 = nullptr;         // expand the tree
    QPushButton *Button9 = nullptr;          // "<<< Назад"
    QPushButton *Button8 = nullptr;          // "Дальше >>>"


    // Element page, "Тексты" tab
    QWidget *TextsTab = nullptr;             // the tab: filter, export and import, the table
    QComboBox *TextsFilter = nullptr;        // which rows the table shows
    QPushButton *ExportTextsButton = nullptr;  // "Экспорт текстов..."
    QPushButton *ImportTextsButton = nullptr;  // "Импорт текстов..."
    QTableView *TextsTable = nullptr;        // every element's captions and hints
    TextsTableModel *TextsModel = nullptr;
    TextsFilterModel *TextsShown = nullptr;

    // ---- Controls of element editing (edit page, add page, toolbar menu) ----
    QMenu *PopupMenu1 = nullptr;       // unit-information menu of BitBtn4
    QAction *N2 = nullptr;             // "Добавить / редактировать информацию о юните"
    QAction *N3 = nullptr;             // "Удалить описание юнита"

    // ---- Controls of attachments and folders (folders page buttons and the rest) ----
    QToolButton *BitBtn2 = nullptr;          // element page: help on screenshots

    QTextBrowser *RichEdit3 = nullptr;       // element page, "Руководство" tab: elements manual
};
