/*
 * Creates the controls that two pages have in common, at fixed positions, and brings frames into
 * view in the preview. BuildTreeAndPreview makes the widgets and returns pointers to them, while
 * Qt's parent chain owns them, so the returned struct may be copied or dropped freely.
 */
#include "PageParts.h"

#include "ElementTreeBuild.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

TreeAndPreview BuildTreeAndPreview(QWidget *page, const QString &tree, const QString &tabs, const QString &preview,
                                   const QString &collapse, const QString &expand, int step, QWidget *manual)
{
    TreeAndPreview parts;
    auto *caption = new QLabel(QStringLiteral(" Дерево компонентов"), page);
    caption->setGeometry(8, 8, 170, 16);
    parts.tree = new QTreeWidget(page);
    parts.tree->setObjectName(tree);
    parts.tree->setHeaderHidden(true);
    parts.tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parts.tree->setGeometry(8, 26, 170, 478);
    // Every node is one line of text in the same font, so the view need not measure each one when it
    // lays the tree out again (after every insertion or removal, and before it scrolls to a node).
    parts.tree->setUniformRowHeights(true);
    parts.tabs = new QTabWidget(page);
    parts.tabs->setObjectName(tabs);
    // The width is computed once from the page's present width, so the page needs its size
    // beforehand: a page 800 wide gives tabs of 800 - 186 - 6 = 608.
    parts.tabs->setGeometry(186, 8, page->width() - 186 - 6, 530);
    // Created without a parent; addTab below hands it to the tab widget, as it does with the
    // manual.
    parts.preview = new QScrollArea;
    parts.preview->setObjectName(preview);
    parts.preview->setWidgetResizable(false);
    parts.preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    parts.preview->setBackgroundRole(QPalette::Base);
    parts.preview->verticalScrollBar()->setSingleStep(step);
    parts.tabs->addTab(parts.preview, QStringLiteral("Предварительный просмотр компонента"));
    parts.tabs->addTab(manual, QStringLiteral("Руководство"));
    parts.collapse = MakePushButton(page, collapse, QStringLiteral("Свернуть всё"), 8, 508, 83, 26);
    parts.expand = MakePushButton(page, expand, QStringLiteral("Развернуть всё"), 95, 508, 83, 26);
    QObject::connect(parts.collapse, &QPushButton::clicked, parts.tree, &QTreeWidget::collapseAll);
    // The tree pointer is captured by value, because parts is a local that is gone when the button
    // is clicked.
    QObject::connect(parts.expand, &QPushButton::clicked, parts.tree, [tree = parts.tree] {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            ExpandTree(tree->topLevelItem(i));
    });
    return parts;
}

QPushButton *MakePushButton(QWidget *page, const QString &name, const QString &caption, int x, int y, int width, int height)
{
    auto *button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setGeometry(x, y, width, height);
    return button;
}

void ShowFrameInPreview(QScrollArea *preview, QWidget *frame)
{
    preview->ensureWidgetVisible(frame);
    if (preview->isVisible())
        return;
    // A rebuild may delete the frame before the timer fires, which the QPointer detects; with the
    // preview as context, the call is dropped if the preview itself is destroyed.
    QTimer::singleShot(0, preview, [preview, frame = QPointer<QWidget>(frame)] {
        if (frame && preview->isVisible())
            preview->ensureWidgetVisible(frame);
    });
}
