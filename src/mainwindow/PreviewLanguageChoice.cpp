// The preview language: a choice at the top right of the preview tab of the element page and of
// the folders page. Switching rebuilds the preview on screen from the same working state; the
// script, the working copies, the pending deletions and steps, and the files stay as they are.
#include "TFormKVMain.h"
#include "PreviewBehaviour.h"

#include "Desktop.h"
#include "FoldersPage.h"
#include "FrameTIRNOPanel.h"
#include "ModResultView.h"
#include "SettingsPage.h"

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
    // Where the system's font is wider (Tahoma on Windows) the five tabs and the corner do not fit:
    // a tab's text is shortened then, rather than some tabs hidden behind scroll arrows.
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideRight);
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
    elementPage()->ElementPreviewLanguage = addLanguageChoice(elementPage()->PageControl3, QStringLiteral("ElementPreviewLanguage"));
    foldersPage()->FoldersPreviewLanguage = addLanguageChoice(foldersPage()->PageControl2, QStringLiteral("FoldersPreviewLanguage"));
    for (QComboBox *choice : {elementPage()->ElementPreviewLanguage, foldersPage()->FoldersPreviewLanguage}) {
        connect(choice, &QComboBox::activated, this, [this, choice](int index) {
            RunGuarded(this, [this, choice, index] { SetPreviewLanguage(PreviewLanguage(choice->itemData(index).toInt())); });
        });
    }
}

void TFormKVMain::SetPreviewLanguage(PreviewLanguage language)
{
    for (QComboBox *choice : {elementPage()->ElementPreviewLanguage, foldersPage()->FoldersPreviewLanguage}) {
        const QSignalBlocker quiet(choice);
        choice->setCurrentIndex(choice->findData(int(language)));
    }
    if (language == PreviewLanguageShown)
        return;
    PreviewLanguageShown = language;

    // The selection is made again on the new tree, as the user made it: same node, same state.
    const QString selected = session().LastSelectedNodeText;
    if (ElementPage *elements = elementPage(); elements->ElementPreview()) {
        const int scrolled = elements->ScrollBox1->verticalScrollBar()->value();
        elements->RebuildElementPage();
        if (QTreeWidgetItem *node = selected.isEmpty() ? nullptr : nodeWithText(elements->TreeView1, selected))
            elements->TreeView1->setCurrentItem(node);
        // The preview stays where the author had scrolled it, the selected frame in view or not.
        elements->ScrollBox1->verticalScrollBar()->setValue(scrolled);
    } else if (FoldersPage *folders = foldersPage(); folders && folders->FoldersPreview()) {
        const int scrolled = folders->ScrollBox2->verticalScrollBar()->value();
        folders->rebuildFoldersPreview();
        if (QTreeWidgetItem *node = selected.isEmpty() ? nullptr : nodeWithText(folders->TreeView2, selected))
            folders->TreeView2->setCurrentItem(node);
        folders->ScrollBox2->verticalScrollBar()->setValue(scrolled);
    }
}

void TFormKVMain::buildModResultTabs()
{
    auto *elementResult = new ModResultView(QStringLiteral("ElementModResult"));
    auto *foldersResult = new ModResultView(QStringLiteral("FoldersModResult"));
    elementPage()->ElementModResult = elementResult;
    foldersPage()->FoldersModResult = foldersResult;
    for (auto [tabs, view] : {std::pair{elementPage()->PageControl3, elementResult}, std::pair{foldersPage()->PageControl2, foldersResult}}) {
        tabs->addTab(view, QStringLiteral("Что получит мод"));
        // The tab follows every click in the preview.
        connect(behaviour, &PreviewBehaviour::choicesChanged, view, &ModResultView::refreshWhenShown);
        // Shown, the tab reads the preview's choices of this moment.
        connect(tabs, &QTabWidget::currentChanged, view, [this, tabs = tabs, view = view](int index) {
            if (tabs->widget(index) == view)
                RunGuarded(this, [view] { view->refresh(); });
        });
    }
}
