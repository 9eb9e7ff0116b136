#pragma once

#include <QString>

class QPushButton;
class QScrollArea;
class QTabWidget;
class QTreeWidget;
class QWidget;

// The layout the element page and the folders page share: the element tree at the left with its
// collapse and expand buttons, and at the right a preview tab and a manual tab.
struct TreeAndPreview
{
    QTreeWidget *tree = nullptr;
    QTabWidget *tabs = nullptr;
    QScrollArea *preview = nullptr;
    QPushButton *collapse = nullptr;
    QPushButton *expand = nullptr;
};

// Builds it on the page under the given control names; the preview scrolls `step` pixels a line.
TreeAndPreview BuildTreeAndPreview(QWidget *page, const QString &prefixTree, const QString &tabs, const QString &preview,
                                   const QString &collapse, const QString &expand, int step, QWidget *manual);

// A push button with its name, caption and place.
QPushButton *MakePushButton(QWidget *page, const QString &name, const QString &caption, int x, int y, int width, int height);

// Scrolls a preview so that an element frame is in view. While the preview's page is hidden (a
// command run from the add or edit page) its scroll range follows the frames only once it is
// shown, so the frame is brought into view again when the event loop next runs.
void ShowFrameInPreview(QScrollArea *preview, QWidget *frame);
