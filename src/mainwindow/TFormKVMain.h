#pragma once

#include "AboutPage.h"
#include "AddElementPage.h"
#include "AttributeFiles.h"
#include "ChooseComponentPage.h"
#include "ComponentSession.h"
#include "CrashJournal.h"
#include "EditElementPage.h"
#include "ElementPage.h"
#include "FoldersPage.h"
#include "InfoIni.h"
#include "PendingFileCopies.h"
#include "PreviewLanguage.h"
#include "ProgressPage.h"
#include "SettingsPage.h"
#include "TextFiles.h"
#include "WelcomePage.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class PreviewBehaviour;
class QPushButton;
class QStackedWidget;
class QTreeWidgetItem;
class TFrame2;

// The editor's one permanent window: the stack of ten pages switched by index, each page a class
// of its own; the bottom bar, start-up and closing; the component session all pages share.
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
    int SavedPageIndex = 0;  // the page the about page goes back to

    // The forum whose topics the URL field accepts: its name and base address.
    static const QString ForumName;
    static const QString ForumBaseUrl;

    // The pages (null while the remaining pages are not built; the welcome page always is).
    WelcomePage *welcomePage() const { return welcome; }
    SettingsPage *settingsPage() const { return settings; }
    AboutPage *aboutPage() const { return about; }
    ProgressPage *progressPage() const { return progress; }
    ChooseComponentPage *chooseComponentPage() const { return chooseComponent; }
    ElementPage *elementPage() const { return elements; }
    BusyPage *busyPage() const { return busy; }
    EditElementPage *editElementPage() const { return editElement; }
    AddElementPage *addElementPage() const { return addElement; }
    FoldersPage *foldersPage() const { return folders; }
    // Adds a page to the stack under its name and caption, at the stack's size.
    void addPage(QWidget *page, const QString &name, const QString &caption);

    // ---- The previews of the element page and the folders page (PreviewBuild.cpp) ----
    // Places the header frame in a page's preview and fills its texts from the settings; empties
    // the element lists.
    void ProcessingFrame(int page, TFrame2 *header);
    // Builds tree and preview of a page from its script under the root node; element page:
    // working copies and the working script; folders page: committed files.
    void BuildElementTree(int page, const QStringList &script, QTreeWidgetItem *root, TFrame2 *header);
    // Changes the element page's tree and preview in place into those of the script; false when
    // that cannot be done (nothing changed then).
    bool UpdateElementTree(const QStringList &script, QTreeWidgetItem *root, TFrame2 *header, PreviewState &state);
    // What the previews' clicks do (null while the remaining pages are not built).
    PreviewBehaviour *previewBehaviour() const { return behaviour; }
    // The published processors of the preview's clicks.
    void TIRNOCheckBoxProcessor(QObject *sender);
    void TIRNOCheckBox2Processor(QObject *sender);
    void TIRNORadioButtonProcessor(QObject *sender);
    void TIRNOComboboxProcessor(QObject *sender);

    // ---- The preview language, one choice for both pages (PreviewLanguageChoice.cpp) ----
    // The language both previews show; Russian at start.
    PreviewLanguage PreviewLanguageShown = PreviewLanguage::Russian;
    // Shows the previews in the language: the preview on screen is rebuilt from the same working
    // state, its selection and scroll position kept; nothing else changes.
    void SetPreviewLanguage(PreviewLanguage language);

public slots:
    void Button4Click();  // "О программе...": opens the about page
    void Button5Click();  // "Назад...": leaves the about page
    void Button2Click();  // "Выход": closes the window after asking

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
    void buildPreviewLanguageChoices();  // each choice follows its tab bar in the Tab order
    void buildModResultTabs();
    void orderTabsByLayout();  // every page's Tab order as its controls stand (TabOrder.cpp)
    bool scrollPreviewByWheel(int delta);
    PreviewBuild previewBuild(int page, const QStringList &script, TFrame2 *header);
    bool remainingPagesBuilt = false;
    bool remainingPagesQueued = false;

    PreviewBehaviour *behaviour = nullptr;
    ComponentSession componentSession;
    WelcomePage *welcome = nullptr;
    SettingsPage *settings = nullptr;
    AboutPage *about = nullptr;
    ProgressPage *progress = nullptr;
    ChooseComponentPage *chooseComponent = nullptr;
    ElementPage *elements = nullptr;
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
};
