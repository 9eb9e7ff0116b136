// The preview language: a choice at the top right of the preview tab of the element page and of
// the folders page. Switching rebuilds the preview on screen from the same working state; the
// script, the working copies, the pending deletions and steps, and the files stay as they are.
#include "TFormKVMain.h"

#include "Desktop.h"
#include "FrameTIRNOPanel.h"
#include "ModResultView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The label and the drop-down list as the corner of the tab bar, shown only with the preview tab.
QComboBox *addLanguageChoice(QTabWidget *tabs, const QString &name)
{
    auto *corner = new QWidget(tabs);
    auto *layout = new QHBoxLayout(corner);
    layout->setContentsMargins(0, 0, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Язык предпросмотра:"), corner));
    auto *choice = new QComboBox(corner);
    choice->setObjectName(name);
    choice->addItem(QStringLiteral("Русский"), int(PreviewLanguage::Russian));
    choice->addItem(QStringLiteral("English"), int(PreviewLanguage::English));
    layout->addWidget(choice);
    tabs->setCornerWidget(corner, Qt::TopRightCorner);
    // Tab reaches it where it stands: after the tabs, before the page.
    if (auto *bar = tabs->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly))
        QWidget::setTabOrder(bar, choice);
    QObject::connect(tabs, &QTabWidget::currentChanged, corner, [corner](int index) { corner->setVisible(index == 0); });
    return choice;
}

// The node of the tree with this text, or null.
QTreeWidgetItem *nodeWithText(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

} // namespace

void TFormKVMain::buildPreviewLanguageChoices()
{
    ElementPreviewLanguage = addLanguageChoice(PageControl3, QStringLiteral("ElementPreviewLanguage"));
    FoldersPreviewLanguage = addLanguageChoice(PageControl2, QStringLiteral("FoldersPreviewLanguage"));
    for (QComboBox *choice : {ElementPreviewLanguage, FoldersPreviewLanguage}) {
        connect(choice, &QComboBox::activated, this, [this, choice](int index) {
            RunGuarded(this, [this, choice, index] { SetPreviewLanguage(PreviewLanguage(choice->itemData(index).toInt())); });
        });
    }
}

void TFormKVMain::SetPreviewLanguage(PreviewLanguage language)
{
    for (QComboBox *choice : {ElementPreviewLanguage, FoldersPreviewLanguage}) {
        const QSignalBlocker quiet(choice);
        choice->setCurrentIndex(choice->findData(int(language)));
    }
    if (language == PreviewLanguageShown)
        return;
    PreviewLanguageShown = language;

    // The selection is made again on the new tree, as the user made it: same node, same state.
    const QString selected = LastSelectedNodeText;
    if (elementHeader) {
        const int scrolled = ScrollBox1->verticalScrollBar()->value();
        RebuildElementPage();
        ScrollBox1->verticalScrollBar()->setValue(scrolled);
        if (QTreeWidgetItem *node = selected.isEmpty() ? nullptr : nodeWithText(TreeView1, selected))
            TreeView1->setCurrentItem(node);
    } else if (foldersHeader) {
        const int scrolled = ScrollBox2->verticalScrollBar()->value();
        rebuildFoldersPreview();
        ScrollBox2->verticalScrollBar()->setValue(scrolled);
        if (QTreeWidgetItem *node = selected.isEmpty() ? nullptr : nodeWithText(TreeView2, selected))
            TreeView2->setCurrentItem(node);
    }
}

void TFormKVMain::rebuildFoldersPreview()
{
    // The folders page shows the committed component: the script as it was saved (held as the
    // working script while the page is open) and the committed attribute files.
    const QString folder = TreeView2->topLevelItem(0) ? TreeView2->topLevelItem(0)->text(0) : FolderNameFromFields();
    const QString identifier = foldersHeader->objectName();
    freeFoldersPage();
    foldersHeader = new TFrame2;
    foldersHeader->setObjectName(identifier);
    ProcessingFrame(PageFolders, foldersHeader);
    auto *root = new QTreeWidgetItem(TreeView2, QStringList{folder});
    BuildElementTree(PageFolders, WorkingScript, root, foldersHeader);
    LastSelectedNodeText = folder;
}

void TFormKVMain::buildModResultTabs()
{
    ElementModResult = new ModResultView(QStringLiteral("ElementModResult"));
    FoldersModResult = new ModResultView(QStringLiteral("FoldersModResult"));
    for (auto [tabs, view] : {std::pair{PageControl3, ElementModResult}, std::pair{PageControl2, FoldersModResult}}) {
        tabs->addTab(view, QStringLiteral("Что получит мод"));
        // Shown, the tab reads the preview's choices of this moment.
        connect(tabs, &QTabWidget::currentChanged, view, [this, tabs = tabs, view = view](int index) {
            if (tabs->widget(index) == view)
                RunGuarded(this, [view] { view->refresh(); });
        });
    }
}
