#pragma once

#include <QWidget>

class ComponentSession;
class ModResultView;
class QComboBox;
class QLineEdit;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFormKVMain;
class TFrame2;
class TreeFind;
class VersionHistoryTab;

// The element folders page: the committed component's tree and preview, the buttons that open an
// element's folders in the copy and XML modes, and Back to the element page.
class FoldersPage : public QWidget
{
    Q_OBJECT

public:
    // The page shows the folders manual in the copy mode, the XML scripts manual in the XML mode.
    FoldersPage(TFormKVMain &shell, QTextBrowser *foldersManual, QTextBrowser *xmlManual);

    void TreeView2Changing(QTreeWidgetItem *node);  // selection of an element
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
    void Button33Click();  // Next, to the XML mode
    void Button32Click();  // Back, to the copy mode or to the element page

    // The page's header frame (null while none is built).
    TFrame2 *FoldersPreview() const { return foldersHeader; }
    // A new header frame named by the component's identifier (unnamed when empty), the old one freed.
    TFrame2 *NewFoldersPreview(const QString &identifier);
    // Opens on the component folder just committed, its tree and preview built from the files; a
    // script that is missing or refused is said, and the settings page opens, the component released.
    void OpenCommitted(const QString &folder);
    // Frees the preview and empties the tree.
    void freeFoldersPage();
    // True while the page shows its XML mode.
    bool FoldersXmlMode() const;
    // Shows the copy mode or the XML mode.
    void setFoldersMode(bool xml);

    // Find above the tree, built after the other pages (the window's Tab order needs it so).
    void buildFind();
    // Highlights the matches of the field's text in the tree; the field turns red without one.
    void FindElementsChange(QLineEdit *field);
    // Selects the next (or previous) match after the selected node and shows its frame.
    void FindNextElement(QLineEdit *field, bool backward);
    // Builds the preview anew from the committed component, in the language the window shows.
    void rebuildFoldersPreview();
    // After a build of the tree: the find marks and the result tab follow it.
    void TreeBuilt(const QStringList &script, const QString &componentFolder, TFrame2 *header);

    QLineEdit *FindEdit2 = nullptr;                // the find field above TreeView2
    QComboBox *FoldersPreviewLanguage = nullptr;   // preview tab: "Русский" / "English"
    ModResultView *FoldersModResult = nullptr;     // "Что получит мод"
    QTreeWidget *TreeView2 = nullptr;    // the element tree of the committed component
    QTabWidget *PageControl2 = nullptr;  // preview and manual tabs
    QScrollArea *ScrollBox2 = nullptr;   // the preview of the committed component
    QPushButton *Button42 = nullptr;     // collapse the tree
    QPushButton *Button43 = nullptr;     // expand the tree
    QPushButton *Button32 = nullptr;     // "<<< Назад"
    QPushButton *Button33 = nullptr;     // "Дальше >>>"
    QLabel *Label17 = nullptr;           // bold heading of the mode
    QToolButton *Button35 = nullptr;     // copy mode: common folder
    QToolButton *Button25 = nullptr;     // copy mode: Rus folder
    QToolButton *Button29 = nullptr;     // copy mode: Eng folder
    QToolButton *Button23 = nullptr;     // copy mode: standard dll folder
    QToolButton *Button28 = nullptr;     // copy mode: Tolmar dll folder
    QToolButton *Button30 = nullptr;     // copy mode: Grenmoor dll folder
    QToolButton *Button31 = nullptr;     // XML mode: common XML folder
    QToolButton *Button34 = nullptr;     // XML mode: XML for the standard dll
    QToolButton *Button36 = nullptr;     // XML mode: XML for the Tolmar dll
    QToolButton *Button37 = nullptr;     // XML mode: XML for the Grenmoor dll
    QToolButton *Button26 = nullptr;     // XML mode: changes by comparing files (never enabled)
    QToolButton *Button27 = nullptr;     // XML mode: changes through a form (never enabled)
    QFrame *Bevel1 = nullptr;            // copy mode: divider after the third button
    QFrame *Bevel2 = nullptr;            // XML mode: divider after the fourth button
    QTextBrowser *RichEdit1 = nullptr;   // "Руководство" tab: folders manual
    QTextBrowser *RichEdit2 = nullptr;   // "Руководство" tab: XML scripts manual
    VersionHistoryTab *HistoryTab = nullptr;  // "История": the component's versions

private:
    ComponentSession &session();
    void openElementSubfolder(const QString &subfolder);
    TFrame2 *foldersHeader = nullptr;
    TreeFind *find = nullptr;
    TFormKVMain &shell;
};
