#pragma once

#include "ComponentCheck.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The findings of a component check: a summary line and a table (severity, file, line, message)
// sorted by file and line. A double-click on a finding that concerns an element hands its ID to
// the chooser given and closes the window, so that the element shows selected in the tree.
class TFormComponentCheck : public QDialog
{
    Q_OBJECT

public:
    // findings of the component in componentPath (files are shown relative to it).
    TFormComponentCheck(const QList<CheckFinding> &findings, const QString &componentPath,
                        std::function<void(const QString &elementId)> chooseElement, QWidget *parent = nullptr);

    QLabel *CheckSummary;       // "Ошибок: 2, предупреждений: 5", or that nothing was found
    QTreeWidget *CheckFindings; // one row per finding
    QLabel *CheckDetails;       // the current row's file, line and whole message
    QPushButton *CheckClose;    // "Закрыть"

    // The double-click on a row: chooses its element, when it has one, and closes.
    void FindingActivated(QTreeWidgetItem *row);

private:
    std::function<void(const QString &)> chooseElement_;
};
