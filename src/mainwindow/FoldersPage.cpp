// The element folders page: the committed component's tree and preview.
#include "TFormKVMain.h"

#include "PageParts.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

void TFormKVMain::buildFoldersPage(QWidget *page)
{
    // The copy mode shows the folders manual, the XML mode the XML scripts manual, one at a time.
    auto *manuals = new QWidget;
    auto *layout = new QVBoxLayout(manuals);
    layout->setContentsMargins(0, 0, 0, 0);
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
    Button32 = MakePushButton(page, QStringLiteral("Button32"), QStringLiteral("<<< Назад"), page->width() - 244, 572, 110, 30);
    Button33 = MakePushButton(page, QStringLiteral("Button33"), QStringLiteral("Дальше >>>"), page->width() - 126, 572, 110, 30);
    ScrollBox2->viewport()->installEventFilter(this);
}
