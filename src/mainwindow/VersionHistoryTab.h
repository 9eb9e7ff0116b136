#pragma once

#include "VersionDiff.h"

#include <QList>
#include <QString>
#include <QWidget>

class ComponentSession;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFormKVMain;

// The "История" tab of the element page and of the folders page: the open component's versions,
// newest first, and for the one selected what differs from the component as it is now (its
// elements as a tree with marks, their texts before and now, their files, a screenshot before and
// now); the history's size, and the buttons that restore the selected version, bring one of its
// elements back into the element page's work (only there) and clear the history. The tab reads
// the history only while it is on screen: the pages open as fast as without it.
class VersionHistoryTab : public QWidget
{
    Q_OBJECT

public:
    // Adds the tab to a page's tab widget; onElementPage gives it "Вернуть элемент".
    VersionHistoryTab(TFormKVMain &shell, QTabWidget *tabs, bool onElementPage);

    // Lists the versions and the history's size again; nothing is selected after it.
    void refresh();

    void RestoreClick();    // "Восстановить эту версию"
    void BringBackClick();  // "Вернуть элемент"
    void ClearClick();      // "Очистить историю"

    QTreeWidget *HistoryList = nullptr;             // the versions: number, time, what made it, summary
    QLabel *HistorySize = nullptr;                  // "Размер истории: ..."
    QPushButton *HistoryRestoreButton = nullptr;    // "Восстановить эту версию"
    QPushButton *HistoryBringBackButton = nullptr;  // "Вернуть элемент" (element page only)
    QPushButton *HistoryClearButton = nullptr;      // "Очистить историю"
    QLabel *HistoryDiffCaption = nullptr;           // what the difference below compares
    QTreeWidget *HistoryDiffTree = nullptr;         // elements and files that differ, with marks
    QStackedWidget *HistoryDetail = nullptr;        // the texts, or a screenshot before and now
    QTableWidget *HistoryTexts = nullptr;           // texts that differ: element, field, before, now
    QLabel *HistoryScreenshotOld = nullptr;         // the screenshot as the version holds it
    QLabel *HistoryScreenshotNew = nullptr;         // the screenshot as it is now

protected:
    void showEvent(QShowEvent *event) override;

private:
    ComponentSession &session() const;
    QString componentFolder() const;
    QString selectedVersion() const;
    // The ID of the element selected in the difference tree when the version holds it, else empty.
    QString selectedElement() const;
    void showDifference();
    void showDetail();
    void showTexts(const QString &elementId);
    void showScreenshots(const FileDiff &file);
    void updateButtons();
    // Refuses a restore while the element page holds work not committed; true when there is none.
    bool noWorkWaiting();
    // Holds the component and settles a crash journal waiting for it; true when the restore may run.
    bool readyToRestore(const QString &folder);
    // The page shows the component as the restore left it.
    void reopenPage();

    TFormKVMain &shell;
    const bool elementPage;
    VersionDiff diff;
    QString diffVersion;  // the version the difference is of
};

// Adds the "История" tab to the element page and the folders page.
void AddVersionHistoryTabs(TFormKVMain &shell);
