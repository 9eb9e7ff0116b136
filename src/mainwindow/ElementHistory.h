// The element page's undo history: commands recorded as steps, undone and done again.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ElementPage;
class ElementStep;
class QToolButton;
class QUndoStack;

class UndoHistory : public QObject
{
    Q_OBJECT

public:
    // Makes the undo and redo buttons at the end of the page's tool bar and their keys.
    explicit UndoHistory(ElementPage &page);

    QUndoStack *ElementHistory = nullptr;  // cleared whenever the page's work is committed or dropped
    QToolButton *UndoButton = nullptr;     // "Отменить"
    QToolButton *RedoButton = nullptr;     // "Повторить"
    void UndoClick();  // undoes the last step; a failure leaves state and history as they were
    void RedoClick();  // does the next step again
    // Runs a command on the working state and keeps what it changed as one step (taking ownership
    // of the step); then rebuilds tree and preview. A command that fails part-way is taken back
    // whole and leaves no step. `selectAfter` (when not empty) is selected after the rebuild, also
    // when the command changed nothing, and before the crash journal is written.
    void RecordElementStep(ElementStep *step, const std::function<void()> &command,
                           const QString &selectAfter = QString());

private:
    void updateHistoryButtons();
    void settleHistoryMove(ElementStep *step, bool undone);
    ElementPage &page;
};
