#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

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

    explicit TFormKVMain(QWidget *parent = nullptr);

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

public slots:
    void Button4Click();  // "О программе...": opens the about page
    void Button5Click();  // "Назад...": leaves the about page
    void Button2Click();  // "Выход": closes the window after asking

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Start-up: locate the generator folder and the store, load the manual files.
    void FormCreate();
    // Shutdown question and the deletion of the working copies; true lets the window close.
    bool FormCloseQuery();

    void buildFrame();
    QWidget *buildWelcomePage();
    QWidget *buildAboutPage();
    QWidget *buildProgressPage();
    QWidget *buildBusyPage();
    QWidget *addPage(const QString &name, const QString &caption);
    QLabel *makeLink(QWidget *page, const QString &name, const QString &text, const QString &target,
                     const QString &hint);
    void setLinkColours(QLabel *red);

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

    QProgressBar *ProgressBar1 = nullptr;    // progress page: progress of the element page's commit

    QTextBrowser *RichEdit3 = nullptr;       // element page, "Руководство" tab: elements manual
    QTextBrowser *RichEdit1 = nullptr;       // folders page, "Руководство" tab: folders manual
    QTextBrowser *RichEdit2 = nullptr;       // folders page, "Руководство" tab: XML scripts manual
};
