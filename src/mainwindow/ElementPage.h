#pragma once

#include "PreviewUpdate.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AddElementPage;
class ChooseComponentPage;
class ClipboardCommands;
class ComponentSession;
class EditElementPage;
class ElementTextsTab;
class FoldersPage;
class ModResultView;
class PageJournal;
class ProgressPage;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class SettingsPage;
class TFormKVMain;
class TFrame2;
class TreeDrag;
class TreeFind;
class UndoHistory;
class VersionHistoryTab;
struct WorkingStateRef;

// The element page: the working component's element tree and preview, the toolbar that adds,
// edits, moves and deletes elements, their screenshots and unit information, and the commit.
class ElementPage : public QWidget
{
    Q_OBJECT

public:
    // The page shows the elements manual in its manual tab.
    ElementPage(TFormKVMain &shell, QTextBrowser *manual);

    // The preview's header frame (null while none is built).
    TFrame2 *ElementPreview() const { return elementHeader; }

    // ---- Opening and end, used by the settings page ----
    // Frees the preview and the tree (the working state stays).
    void freeElementPage();
    // A new preview header, named by the component's identifier.
    void NewElementHeader(const QString &identifier);
    // The settings page's Next once the component folder is in place; false when it refused.
    bool openElementPage(const QString &folder);
    // Releases the preview, tree, lists and working script.
    void releaseElementState();
    // No element selected: the selection-dependent buttons are disabled.
    void UnSelectElements();
    // Frees the tree and preview and builds both anew from the working state.
    void RebuildElementPage();
    // Changes the tree and preview in place into those of the working state (after a command);
    // builds them anew when that cannot be done.
    void UpdateElementPage();
    // After a build of the tree: the texts table, the find marks and the result tab follow it.
    void TreeBuilt(const QStringList &script, const QString &componentFolder, TFrame2 *header);

    // ---- Selection, edit and add pages, delete and move (Selection.cpp, DeleteMove.cpp) ----
    void TreeView1Changing(QTreeWidgetItem *Node);  // a tree node becomes the selected element
    void Button12Click();  // unit-information button: opens PopupMenu1 at the cursor
    void N1Click();        // edit button: opens the edit page filled from the selection
    void Button15Click();  // add a parent element at the end (AddMode 0)
    void Button24Click();  // add a child to the selected element (AddMode 1 to 3)
    void Button19Click();  // delete the selected element with its children
    void Button16Click();  // move the selected element up
    void Button20Click();  // move the selected element down
    void Button9Click();   // back to the settings page, the work dropped

    // ---- Commit, screenshots, unit information (Commit.cpp, Screenshots.cpp, UnitInformation.cpp) ----
    void Button8Click();   // Next: commits the component and opens the folders page
    void Button13Click();  // adds the main screenshot
    void Button14Click();  // deletes the main screenshot (and, if asked, the English one)
    void Button38Click();  // adds the English screenshot
    void Button39Click();  // deletes the English screenshot
    void BitBtn1Click();   // shows the English screenshot
    void BitBtn2Click();   // help on screenshots
    void N2Click();        // opens the unit-information editor of the selected element
    void N3Click();        // deletes the unit description of the selected element
    void updateUnitDescriptionItem(); // N3 is enabled only for a selected element with a description
    // The new elements whose folders this work did not make, against the committed script on disk.
    QStringList foreignFolderIds() const;
    // Runs a write into the selected element's folder and records the folder as made by this
    // work when the write made it.
    void writeIntoElementFolder(const std::function<void()> &write);

    // Selects an element's tree node as a click would; nothing happens for an unknown ID.
    void SelectElement(const QString &id);
    // The node text of an element, or empty.
    QString NodeTextOf(const QString &id) const;
    // The in-memory parts of the working state.
    WorkingStateRef ElementWorkingState();

    // ---- Find above the tree (TreeFind) ----
    QLineEdit *FindEdit1 = nullptr;
    // Highlights the matches of the field's text in the tree; the field turns red without one.
    void FindElementsChange(QLineEdit *field);
    // Selects the next (or previous) match after the selected node and shows its frame.
    void FindNextElement(QLineEdit *field, bool backward);

    // ---- The page's collaborators ----
    UndoHistory *History = nullptr;          // undo and redo of the element commands
    TreeDrag *Drag = nullptr;                // dragging a node to another place
    ClipboardCommands *Clipboard = nullptr;  // copy, cut, paste, duplicate, the element menu
    ElementTextsTab *TextsTab = nullptr;     // the "Тексты" tab
    PageJournal *Journal = nullptr;          // the journal of unsaved work
    VersionHistoryTab *HistoryTab = nullptr; // "История": the component's versions
    // The work starts again from the component's files as a restore left them (RestoredWork.cpp).
    void ReopenWork();

    // The parts built after the other pages, in the order the window's Tab order needs.
    void buildTextsTab();
    void buildAttachmentConnections();
    void buildElementHistory();
    void buildClipboardCommands();
    void buildFind();

    QComboBox *ElementPreviewLanguage = nullptr;  // preview tab: "Русский" / "English"
    ModResultView *ElementModResult = nullptr;    // "Что получит мод"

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
    QToolButton *BitBtn2 = nullptr;          // help on screenshots
    QPushButton *Button40 = nullptr;         // collapse the tree
    QPushButton *Button41 = nullptr;         // expand the tree
    QPushButton *Button9 = nullptr;          // "<<< Назад"
    QPushButton *Button8 = nullptr;          // "Дальше >>>"
    QMenu *PopupMenu1 = nullptr;             // unit-information menu of BitBtn4
    QAction *N2 = nullptr;                   // "Добавить / редактировать информацию о юните"
    QAction *N3 = nullptr;                   // "Удалить описание юнита"
    QTextBrowser *RichEdit3 = nullptr;       // "Руководство" tab: elements manual

    // The session the window shares with every page.
    ComponentSession &session();
    const ComponentSession &session() const;
    // The other pages and the shell's page switching.
    SettingsPage *settingsPage() const;
    EditElementPage *editElementPage() const;
    AddElementPage *addElementPage() const;
    FoldersPage *foldersPage() const;
    ChooseComponentPage *chooseComponentPage() const;
    ProgressPage *progressPage() const;
    void ShowPage(int index);
    int CurrentPage() const;
    void ProcessingFrame(int page, TFrame2 *header);
    void BuildElementTree(int page, const QStringList &script, QTreeWidgetItem *root, TFrame2 *header);
    PreviewState &previewState() { return preview; }

private:
    QString selectedElementFolder() const;
    void unhighlightSelectedFrame();
    bool addScreenshot(const QString &fileName);
    TFrame2 *elementHeader = nullptr;
    PreviewState preview;  // what the tree and preview on screen were built from
    QPointer<QWidget> highlightedFrame;  // the selected element's
    TreeFind *find = nullptr;
    TFormKVMain &shell;
};
