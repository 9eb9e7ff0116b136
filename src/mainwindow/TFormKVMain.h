#pragma once

#include "AttributeFiles.h"
#include "ComponentLock.h"
#include "CrashJournal.h"
#include "ElementTreeBuild.h"
#include "InfoIni.h"
#include "PendingFileCopies.h"
#include "ScriptDrop.h"
#include "TextFiles.h"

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

// The editor's one permanent window: a wizard of ten pages switched by index, a bottom bar, and
// the state every page's handlers share.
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

    // Shows a page by index.
    void ShowPage(int index);
    int CurrentPage() const;

    // Run-time state shared by the handlers.
    QString StorePath;            // the component store, ending with a separator; empty when not found
    QString ComponentFolderName;  // folder name of the component being edited
    QString OpenedFolderName;     // folder name computed from the settings as opened
    QString ComponentPath;        // StorePath + ComponentFolderName, no trailing separator
    bool SettingsValid = false;
    bool SettingsChanged = false;
    bool LoadingSettings = false;
    bool IsNewComponent = false;
    bool ReenterFromFolders = false;
    bool ReadStoredIncrements = false;
    int SavedPageIndex = 0;

    // The element page's working state: the script being edited, the IDs of deleted elements
    // whose folders go at the next commit, and the value-editor steps not yet written.
    QStringList WorkingScript;
    TextEncoding WorkingScriptEncoding = TextEncoding::Ansi;  // as "Tirno.ini" was read
    QStringList PendingFolderDeletions;
    PendingIncrements PendingSteps;
    QStringList NodeTexts;  // tree node texts of the elements, in script order
    QStringList NodeIds;    // their IDs

    // Selection state of the element page.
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

    void Button1Click();  // welcome page: new component
    void Button3Click();  // welcome page: list the store
    void Button6Click();  // component list: open the selected component
    void Button10Click(); // back to the welcome page (settings page and component list)
    void CheckINFOINI();  // live validation of the settings page
    void Button7Click();  // settings page: next
    void Button9Click();  // element page: back

public:
    // The preview's header frame of the element page (null while none is built).
    TFrame2 *ElementPreview() const { return elementHeader; }

    // The settings as the settings page's fields hold them.
    ComponentSettings SettingsFromFields() const;
    // Fills the settings page's fields (the subsection is not among them).
    void SetSettingsFields(const ComponentSettings &settings);
    // Resets the settings fields to a new component's values.
    void ResetSettingsFields();
    // The component folder name the settings stand for (section and subsection positions).
    QString FolderNameFromFields() const;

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
    void buildEditPage(QWidget *page);  // page 6 and the element page's editing connections
    void buildAddPage(QWidget *page);   // page 7
    void TreeView1Changing(QTreeWidgetItem *Node);  // a tree node becomes the selected element
    void Button12Click();          // unit-information button: opens PopupMenu1 at the cursor
    void N1Click();                // edit button: opens the edit page filled from the selection
    void LabeledEdit15Change();    // edit page: live validation, enables Button17
    // Key filter of the number fields of both pages: digits and backspace only; true when dropped.
    bool LabeledEdit15KeyPress(QLineEdit *field, QKeyEvent *event);
    void Button17Click();          // edit page: apply
    void Button22Click();          // edit and add page: cancel, back to the element page
    void Button15Click();          // add a parent element at the end (AddMode 0)
    void Button24Click();          // add a child to the selected element (AddMode 1 to 3)
    void ComboBox3Change();        // add page: the kind chosen, its fields shown
    void LabeledEdit21Change();    // add page: live validation, enables Button21
    void Button21Click();          // add page: adds the element
    void BitBtn3Click();           // add page: help on the element kinds
    void Button19Click();          // delete the selected element with its children
    void Button16Click();          // move the selected element up
    void Button20Click();          // move the selected element down
    int AddMode = 0;               // where the add page puts the new element (0 to 3)

    // ---- Attachments and folders: commit, folders page, screenshots, unit information ----
    // (handlers in Commit.cpp, FoldersPage.cpp, Screenshots.cpp, UnitInformation.cpp)
    void Button8Click();   // element page's Next: commits the component and opens the folders page
    void TreeView2Changing(QTreeWidgetItem *node);  // folders page: selection of an element
    void Button35Click();  // copy mode: "Files for copy/Beyond the Sword"
    void Button25Click();  // copy mode: "Files for copy/Rus"
    void Button29Click();  // copy mode: "Files for copy/Eng"
    void Button23Click();  // copy mode: "Files for copy/Req_dll/Standart dll"
    void Button28Click();  // copy mode: "Files for copy/Req_dll/Tlmr"
    void Button30Click();  // copy mode: "Files for copy/Req_dll/Grm"
    void Button31Click();  // XML mode: "XML"
    void Button34Click();  // XML mode: "XML Req_dll/Standart dll"
    void Button36Click();  // XML mode: "XML Req_dll/Tlmr"
    void Button37Click();  // XML mode: "XML Req_dll/Grm"
    void Button33Click();  // folders page: Next, to the XML mode
    void Button32Click();  // folders page: Back, to the copy mode or to the element page
    void Button13Click();  // adds the main screenshot
    void Button14Click();  // deletes the main screenshot (and, if asked, the English one)
    void Button38Click();  // adds the English screenshot
    void Button39Click();  // deletes the English screenshot
    void BitBtn1Click();   // shows the English screenshot
    void BitBtn2Click();   // help on screenshots
    void N2Click();        // opens the unit-information editor of the selected element
    void N3Click();        // deletes the unit description of the selected element
    void updateUnitDescriptionItem(); // N3 is enabled only for a selected element with a description
    // The folders page's header frame (null while none is built).
    TFrame2 *FoldersPreview() const { return foldersHeader; }
    // True while the folders page shows its XML mode.
    bool FoldersXmlMode() const;
private:
    void buildAttachmentConnections();
    void freeFoldersPage();
    void setFoldersMode(bool xml);
    void openElementSubfolder(const QString &subfolder);
    QString selectedElementFolder() const;
    bool addScreenshot(const QString &fileName);
    TFrame2 *foldersHeader = nullptr;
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
    int JournalChangeCount = 0;  // commands carried out (undo and redo included) since the page opened
    QString JournalFile;         // the open component's journal; empty while none is held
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
    // Files of pasted elements that the commit copies into their new element folders.
    QList<PendingFileCopy> PendingFileCopies;
    // IDs whose element folder this work made (a screenshot or a unit description of an element
    // not committed yet); any other folder at a new element's ID goes to the trash at the commit.
    QStringList OwnElementFolders;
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
    // Offers the journal an editor left behind for the component folder, before anything is written
    // (the folder is held).
    void offerRecovery(const QString &componentFolder);
    // Starts the element page's work: from the recovered journal when there is one, or with fresh
    // working copies of the committed files.
    void startWork(const QString &componentPath);
    // After the first build of a recovered page: the element selected, the journal under its path.
    void finishRecovery();
    // Writes the journal of the working state; a failure is said once per page visit.
    void writeJournal();
    // The work has ended as its owner chose: its journal goes.
    void removeJournal();
    // The hold on the open component ends: the lock goes, and with it every claim on the
    // component's working copies and journal (a journal accepted but not yet applied waits again).
    void endHold();
    QByteArray journalBase;             // the committed files' digest when the element page opened
    bool journalFailureShown = false;   // the journal's failure was said in this page visit
    QString journaledSelection;         // the selected element as the journal holds it
    bool journalSelectionPending = false;
    std::optional<CrashJournal> recoveredWork;  // the journal this Next restores
    QString recoveredJournal;           // where it was read
    bool recoveryOffered = false;       // the opening, under the component's lock, offered its journal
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
    void buildSettingsPage(QWidget *page);
    void buildChooseComponentPage(QWidget *page);
    void buildElementPage(QWidget *page);
    void buildFoldersPage(QWidget *page);
    void freeElementPage();
    bool scrollPreviewByWheel(int delta);
    QWidget *buildWelcomePage();
    QWidget *buildAboutPage();
    QWidget *buildProgressPage();
    QWidget *buildBusyPage();
    QWidget *addPage(const QString &name, const QString &caption);
    QLabel *makeLink(QWidget *page, const QString &name, const QString &text, const QString &target,
                     const QString &hint);
    void setLinkColours(QLabel *red);
    bool aboutLinkEvent(QObject *watched, QEvent *event);
    // Refusals of the settings page's Next: a warning, then the settings page again.
    void refuseSettings(const QString &warning);
    // The settings page's Next once the component folder is in place; false when it refused.
    bool openElementPage(const QString &folder);
    // Save as new: copies a component folder and writes the copy's settings, or leaves no copy.
    void copyComponent(const QString &from, const QString &to, const ComponentSettings &settings);
    // Releases the element page's preview, tree, lists and working script.
    void releaseElementState();
    // Deletes the folder of a new component whose Next failed before it was registered.
    void removeUnregisteredComponent(const QString &folder);

    TFrame2 *elementHeader = nullptr;
    ComponentLock componentLock;  // the component open for editing, held against other editors
    PreviewBehaviour *behaviour = nullptr;

public:
    QStackedWidget *PageControl1 = nullptr;  // the wizard's pages, switched by index
    QWidget *Panel6 = nullptr;               // bottom bar on every page
    QPushButton *Button4 = nullptr;          // bottom bar: "О программе..."
    QPushButton *Button5 = nullptr;          // bottom bar: "Назад..." (about page only)
    QPushButton *Button2 = nullptr;          // bottom bar: "Выход"

    QLabel *Label5 = nullptr;                // welcome page: red location notice
    QPushButton *Button1 = nullptr;          // welcome page: "Создать новый компонент"
    QPushButton *Button3 = nullptr;          // welcome page: "Выбрать компонент для редактирования"

    QLabel *Label24 = nullptr;               // about page: link to the program's forum page
    QLabel *NTCLabelHTTP = nullptr;          // about page: link to the author's web site
    QLabel *NTCLabelEMail = nullptr;         // about page: the author's e-mail as a mail link

    // Component list page
    QListWidget *ListBox1 = nullptr;         // the store's component folders
    QPushButton *Button6 = nullptr;          // "Открыть проект >>>"
    QPushButton *Button11 = nullptr;         // "<<< Назад на окно приветствия"

    // Settings page
    QLineEdit *LabeledEdit1 = nullptr;       // English name (*)
    QLineEdit *LabeledEdit2 = nullptr;       // Russian name (*)
    QLineEdit *LabeledEdit3 = nullptr;       // version (*)
    QComboBox *ComboBox1 = nullptr;          // section
    QComboBox *ComboBox2 = nullptr;          // subsection of the section
    QLineEdit *LabeledEdit4 = nullptr;       // author (*)
    QLineEdit *LabeledEdit5 = nullptr;       // author's e-mail
    QLineEdit *LabeledEdit6 = nullptr;       // forum topic URL
    QLineEdit *LabeledEdit7 = nullptr;       // models for replacement
    QLineEdit *LabeledEdit8 = nullptr;       // models for new units
    QLineEdit *LabeledEdit9 = nullptr;       // units for replacement
    QLineEdit *LabeledEdit10 = nullptr;      // new units
    QPushButton *Button10 = nullptr;         // "<<< Назад к выбору компонента"
    QPushButton *Button7 = nullptr;          // "Дальше >>>"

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

    // Folders page
    QTreeWidget *TreeView2 = nullptr;        // the element tree of the committed component
    QTabWidget *PageControl2 = nullptr;      // preview and manual tabs
    QScrollArea *ScrollBox2 = nullptr;       // the preview of the committed component
    QPushButton *Button42 = nullptr;         // collapse the tree
    QPushButton *Button43 = nullptr;         // expand the tree
    QPushButton *Button32 = nullptr;         // "<<< Назад"
    QPushButton *Button33 = nullptr;         // "Дальше >>>"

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
    // Edit page
    QLabel *StaticText1 = nullptr;           // page title
    QLineEdit *LabeledEdit11 = nullptr;      // Russian caption (*)
    QLineEdit *LabeledEdit12 = nullptr;      // English caption (*)
    QLineEdit *LabeledEdit27 = nullptr;      // Russian hint; its hint text is the baseline
    QLineEdit *LabeledEdit28 = nullptr;      // English hint; its hint text is the baseline
    QWidget *Panel1 = nullptr;               // alignment group (labels)
    QRadioButton *RadioButton4 = nullptr;  // alignment left
    QRadioButton *RadioButton5 = nullptr;  // alignment centre
    QRadioButton *RadioButton6 = nullptr;  // alignment right
    QRadioButton *RadioButton7 = nullptr;  // hidden baseline: left
    QRadioButton *RadioButton8 = nullptr;  // hidden baseline: centre
    QRadioButton *RadioButton9 = nullptr;  // hidden baseline: right
    QWidget *Panel10 = nullptr;              // numeric group (value editors)
    QLineEdit *LabeledEdit15 = nullptr;      // minimum (*); hint text: baseline
    QLineEdit *LabeledEdit16 = nullptr;      // maximum (*); hint text: baseline
    QLineEdit *LabeledEdit17 = nullptr;      // default value (*); hint text: baseline
    QLineEdit *LabeledEdit26 = nullptr;      // step (*); hint text: baseline
    QWidget *Panel15 = nullptr;              // DLL requirement group (check boxes, radio buttons)
    QCheckBox *CheckBox3 = nullptr;    // requires Tolmar
    QCheckBox *CheckBox4 = nullptr;    // requires Grenmoor
    QCheckBox *CheckBox5 = nullptr;    // hidden baseline of CheckBox3
    QCheckBox *CheckBox6 = nullptr;    // hidden baseline of CheckBox4
    QWidget *Panel17 = nullptr;              // child options group (level-1 check boxes)
    QCheckBox *CheckBox11 = nullptr;   // child check boxes depend on each other
    QCheckBox *CheckBox15 = nullptr;   // hidden baseline of CheckBox11
    QCheckBox *CheckBox18 = nullptr;   // child radio buttons as a drop-down list
    QCheckBox *CheckBox19 = nullptr;   // hidden baseline of CheckBox18
    QCheckBox *CheckBox12 = nullptr;   // example 1 of a dependent group
    QCheckBox *CheckBox13 = nullptr;   // example 2
    QCheckBox *CheckBox14 = nullptr;   // example 3
    QComboBox *ComboBox5 = nullptr;          // example drop-down list
    QPushButton *Button17 = nullptr;         // "Применить изменения"
    QPushButton *Button18 = nullptr;         // "Отменить изменения"
    // Add page
    QLabel *StaticText2 = nullptr;           // page title
    QLabel *StaticText3 = nullptr;           // note on the red fields
    QComboBox *ComboBox3 = nullptr;          // kind of the new element
    QToolButton *BitBtn3 = nullptr;          // help on the kinds
    QWidget *Panel5 = nullptr;               // sample of a label
    QLabel *Label14 = nullptr;
    QWidget *Panel13 = nullptr;              // sample of a check box
    QCheckBox *CheckBox16 = nullptr;
    QWidget *Panel8 = nullptr;               // sample of a value editor
    QLabel *Label27 = nullptr;
    QLineEdit *NTCEditX = nullptr;
    UpDown *NTCUpDownX = nullptr;
    QWidget *Panel3 = nullptr;               // sample of a radio button
    QRadioButton *RadioButton10 = nullptr;
    QLineEdit *LabeledEdit21 = nullptr;      // Russian caption (*)
    QLineEdit *LabeledEdit20 = nullptr;      // English caption (*)
    QLineEdit *LabeledEdit19 = nullptr;      // Russian hint
    QLineEdit *LabeledEdit18 = nullptr;      // English hint
    QWidget *Panel21 = nullptr;              // alignment (labels)
    QRadioButton *RadioButton1 = nullptr;  // left
    QRadioButton *RadioButton2 = nullptr;  // centre
    QRadioButton *RadioButton3 = nullptr;  // right
    QWidget *Panel9 = nullptr;               // number fields (value editors)
    QLineEdit *LabeledEdit22 = nullptr;      // minimum (*)
    QLineEdit *LabeledEdit23 = nullptr;      // maximum (*)
    QLineEdit *LabeledEdit24 = nullptr;      // default value (*)
    QLineEdit *LabeledEdit25 = nullptr;      // step (*)
    QWidget *Panel14 = nullptr;              // DLL requirement
    QCheckBox *CheckBox1 = nullptr;    // requires Tolmar
    QCheckBox *CheckBox2 = nullptr;    // requires Grenmoor
    QWidget *Panel12 = nullptr;              // child options (level-1 check boxes)
    QCheckBox *CheckBox7 = nullptr;    // child check boxes depend on each other
    QCheckBox *CheckBox8 = nullptr;    // example 1 of a dependent group
    QCheckBox *CheckBox9 = nullptr;    // example 2
    QCheckBox *CheckBox10 = nullptr;   // example 3
    QCheckBox *CheckBox17 = nullptr;   // child radio buttons as a drop-down list
    QComboBox *ComboBox4 = nullptr;          // example drop-down list
    QPushButton *Button21 = nullptr;         // "Добавить элемент"
    QPushButton *Button22 = nullptr;         // "Отмена"

    // ---- Controls of attachments and folders (folders page buttons and the rest) ----
    QLabel *Label17 = nullptr;               // folders page: bold heading of the mode
    QToolButton *Button35 = nullptr;         // copy mode: common folder
    QToolButton *Button25 = nullptr;         // copy mode: Rus folder
    QToolButton *Button29 = nullptr;         // copy mode: Eng folder
    QToolButton *Button23 = nullptr;         // copy mode: standard dll folder
    QToolButton *Button28 = nullptr;         // copy mode: Tolmar dll folder
    QToolButton *Button30 = nullptr;         // copy mode: Grenmoor dll folder
    QToolButton *Button31 = nullptr;         // XML mode: common XML folder
    QToolButton *Button34 = nullptr;         // XML mode: XML for the standard dll
    QToolButton *Button36 = nullptr;         // XML mode: XML for the Tolmar dll
    QToolButton *Button37 = nullptr;         // XML mode: XML for the Grenmoor dll
    QToolButton *Button26 = nullptr;         // XML mode: changes by comparing files (never enabled)
    QToolButton *Button27 = nullptr;         // XML mode: changes through a form (never enabled)
    QFrame *Bevel1 = nullptr;                // copy mode: divider after the third button
    QFrame *Bevel2 = nullptr;                // XML mode: divider after the fourth button
    QToolButton *BitBtn2 = nullptr;          // element page: help on screenshots

    QProgressBar *ProgressBar1 = nullptr;    // progress page: progress of the element page's commit

    QTextBrowser *RichEdit3 = nullptr;       // element page, "Руководство" tab: elements manual
    QTextBrowser *RichEdit1 = nullptr;       // folders page, "Руководство" tab: folders manual
    QTextBrowser *RichEdit2 = nullptr;       // folders page, "Руководство" tab: XML scripts manual
};
