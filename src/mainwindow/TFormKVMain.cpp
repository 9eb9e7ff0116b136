#include "TFormKVMain.h"
#include "ElementHistory.h"

#include "AboutPage.h"
#include "BuiltInManuals.h"
#include "ChooseComponentPage.h"
#include "ComponentCheckAction.h"
#include "Desktop.h"
#include "EditingParts.h"
#include "ErrorSink.h"
#include "FrameTIRNOPanel.h"
#include "PreviewBehaviour.h"
#include "ProgressPage.h"
#include "SettingsPage.h"
#include "Texts.h"
#include "VersionHistoryTab.h"
#include "WelcomePage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUndoStack>
#include <QWheelEvent>

namespace {

constexpr int kClientWidth = 1018;
constexpr int kClientHeight = 661;
constexpr int kBottomBarHeight = 45;

} // namespace

const QString TFormKVMain::ForumName = QStringLiteral("kelvorn.example");
const QString TFormKVMain::ForumBaseUrl = QStringLiteral("http://kelvorn.example/");

TFormKVMain::TFormKVMain(QWidget *parent, StartUp startUp)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    // Before Qt paints a widget it takes away what opaque siblings above it cover, walking all its
    // siblings: a preview frame has thousands, so a preview shown again (after the edit or add page)
    // cost seconds at 20,000 elements for a few dozen frames in view. The frames do not overlap;
    // painting the little they would hide costs nothing. Read by Qt at the first painting.
    if (!qEnvironmentVariableIsSet("QT_NO_SUBTRACTOPAQUESIBLINGS"))
        qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
    // Likewise, moving a frame in view would copy its pixels only after looking through every
    // sibling for one that overlaps it; repainting the few frames a command moves is cheaper. Read
    // by Qt at the first move of a widget on screen.
    if (!qEnvironmentVariableIsSet("QT_NO_FAST_MOVE"))
        qputenv("QT_NO_FAST_MOVE", "1");
    setObjectName(QStringLiteral("FormKVMain"));
    setWindowTitle(Texts::WindowCaption);
    setFixedSize(kClientWidth, kClientHeight);
    buildFrame();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
    if (startUp == StartUp::AllPages)
        BuildRemainingPages();
}

void TFormKVMain::buildFrame()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, kClientWidth, kClientHeight - kBottomBarHeight);
    welcome = new WelcomePage(*this);                                                            // 0
    buildBottomBar();
    ShowPage(PageWelcome);
}

void TFormKVMain::BuildRemainingPages()
{
    if (remainingPagesBuilt)
        return;
    remainingPagesBuilt = true;

    auto makeManualView = [](const QString &name, const QString &builtIn) {
        auto *view = new QTextBrowser;
        view->setObjectName(name);
        view->setReadOnly(true);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(12);
        view->setFont(arial);
        view->setHtml(builtIn);
        return view;
    };
    QTextBrowser *elementsManual = makeManualView(QStringLiteral("RichEdit3"), ElementsManualHtml());
    QTextBrowser *foldersManual = makeManualView(QStringLiteral("RichEdit1"), FoldersManualHtml());
    QTextBrowser *xmlManual = makeManualView(QStringLiteral("RichEdit2"), XmlManualHtml());
    behaviour = new PreviewBehaviour(this);

    settings = new SettingsPage(*this);                                                          // 1
    about = new AboutPage(*this);                                                                // 2
    progress = new ProgressPage(*this);                                                          // 3
    chooseComponent = new ChooseComponentPage(*this);                                            // 4
    welcome->PagesReady();
    elements = new ElementPage(*this, elementsManual);                                           // 5
    editElement = new EditElementPage(*this);                                                    // 6
    SetUpElementCommands(*elements);  // the element page's editing connections
    addElement = new AddElementPage(*this);                                                      // 7
    elements->buildTextsTab();  // the element page's third tab
    busy = new BusyPage(*this);                                                                  // 8
    folders = new FoldersPage(*this, foldersManual, xmlManual);                                  // 9
    elements->buildAttachmentConnections();
    AddComponentCheckButton(*elements);  // after the help button; the history's buttons follow it
    elements->buildElementHistory();
    elements->buildClipboardCommands();
    elements->buildFind();
    folders->buildFind();
    orderTabsByLayout();
    buildPreviewLanguageChoices();  // each choice follows its tab bar in the Tab order
    buildModResultTabs();
    AddVersionHistoryTabs(*this);  // the last tab of both pages
    // The bottom bar stood ready for the welcome page; Tab reaches it after every page's controls.
    QWidget *last = previousInFocusChain();
    while ((last->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        last = last->previousInFocusChain();
    for (QWidget *button : {Button4, Button5, Button2}) {
        QWidget::setTabOrder(last, button);
        last = button;
    }
    LoadManuals();
}

void TFormKVMain::buildBottomBar()
{
    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setGeometry(0, kClientHeight - kBottomBarHeight, kClientWidth, kBottomBarHeight);
    Panel6->setAutoFillBackground(true);
    Panel6->setMouseTracking(true);  // moving over the bottom bar turns the about links blue

    Button4 = new QPushButton(QStringLiteral("О программе..."), Panel6);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setGeometry(8, 8, 121, 29);
    Button5 = new QPushButton(QStringLiteral("Назад..."), Panel6);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setGeometry(8, 8, 121, 29);
    Button5->hide();
    Button2 = new QPushButton(QStringLiteral("Выход"), Panel6);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(kClientWidth - 8 - 121, 8, 121, 29);

    connect(Button4, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button4Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button5Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button2Click(); }); });
}

void TFormKVMain::addPage(QWidget *page, const QString &name, const QString &caption)
{
    page->setObjectName(name);
    page->resize(PageControl1->size());
    page->setWindowTitle(caption);  // the sheet's caption; the tabs themselves are never shown
    PageControl1->addWidget(page);
}

void TFormKVMain::Button4Click()
{
    SavedPageIndex = CurrentPage();
    Button4->hide();
    Button5->show();
    ShowPage(PageAbout);
}

void TFormKVMain::Button5Click()
{
    Button5->hide();
    Button4->show();
    ShowPage(SavedPageIndex);
}

void TFormKVMain::ShowPage(int index)
{
    if (index != PageWelcome)
        BuildRemainingPages();
    PageControl1->setCurrentIndex(index);
    // The element page's history lasts while its work does: through the edit, add and about pages,
    // and through the commit's progress page, so a commit that fails or is refused leaves it whole.
    if (elements && elements->History && index != PageElements && index != PageEditElement && index != PageAddElement
        && index != PageAbout && index != PageProgress)
        elements->History->ElementHistory->clear();
}

int TFormKVMain::CurrentPage() const
{
    return PageControl1->currentIndex();
}

void TFormKVMain::AErrorProcessor(const QString &code)
{
    ::AErrorProcessor(code);  // the routines that call this have already ended quietly
}

bool TFormKVMain::eventFilter(QObject *watched, QEvent *event)
{
    // The previews scroll by their own step, one step per turn of the wheel.
    if (event->type() == QEvent::Wheel && elements
        && (watched == elements->ScrollBox1->viewport() || watched == foldersPage()->ScrollBox2->viewport()))
        return scrollPreviewByWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
    return QWidget::eventFilter(watched, event);
}

void TFormKVMain::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The welcome page is on screen: the other pages are built as soon as the painting is done.
    if (!remainingPagesBuilt && !remainingPagesQueued) {
        remainingPagesQueued = true;
        QTimer::singleShot(0, this, [this] { RunGuarded(this, [this] { BuildRemainingPages(); }); });
    }
}

void TFormKVMain::wheelEvent(QWheelEvent *event)
{
    // A turn that no control used scrolls the preview of the element or folders page.
    scrollPreviewByWheel(event->angleDelta().y());
    event->accept();
}
