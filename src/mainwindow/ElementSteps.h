#pragma once

#include "WorkingState.h"

#include <QString>
#include <QUndoCommand>

#include <exception>
#include <utility>

class ElementPage;

// The steps of the element page's history, one class per command kind. A step holds what its
// command changed in the working state (computed by the store's DiffWorkingState), the element
// selected when the command ran and the element to select after it. Undo and redo take the working
// state across the change, rebuild tree and preview and select the element concerned.
//
// A failure must not pass through the undo stack: undo() and redo() keep it, and the page's
// handler puts the stack back and reports it (UndoHistory::UndoClick, RedoClick).
class ElementStep : public QUndoCommand
{
public:
    // The element whose tree node names the step.
    const QString &subjectId() const { return m_subject; }
    // The step's name for the hints, from the subject's node text.
    virtual QString describe(const QString &nodeText) const = 0;

    void setChange(WorkingStateChange change) { m_change = std::move(change); }
    const WorkingStateChange &change() const { return m_change; }

    void undo() override;
    void redo() override;

    // The next undo() or redo() does nothing: the working state is already where it leads (the
    // first redo of a push, or putting the stack back after a failure).
    void skipNext() { m_skip = true; }
    // True when the last undo or redo found the working state where the change starts.
    bool wasInStep() const { return m_outcome == ChangeOutcome::Applied; }
    // The failure of the last undo or redo, handed over once.
    std::exception_ptr takeFailure() { return std::exchange(m_failure, nullptr); }

protected:
    ElementStep(ElementPage &page, QString subject, QString selectedBefore, QString selectedAfter);

private:
    void take(bool forward);

    ElementPage &m_page;
    QString m_subject;
    QString m_selectedBefore;
    QString m_selectedAfter;
    WorkingStateChange m_change;
    bool m_skip = true;
    ChangeOutcome m_outcome = ChangeOutcome::Applied;
    std::exception_ptr m_failure;
};

// A new element, at the end or under the selected one; redo selects it, undo the one selected before.
class AddElementStep : public ElementStep
{
public:
    AddElementStep(ElementPage &page, const QString &newId, const QString &selectedBefore);
    QString describe(const QString &nodeText) const override;
};

// The edit page's changes to an element; the element stays selected both ways.
class ApplyElementStep : public ElementStep
{
public:
    ApplyElementStep(ElementPage &page, const QString &id);
    QString describe(const QString &nodeText) const override;
};

// An element deleted with its children; undo selects it again, redo leaves nothing selected.
class DeleteElementStep : public ElementStep
{
public:
    DeleteElementStep(ElementPage &page, const QString &id);
    QString describe(const QString &nodeText) const override;
};

// An element moved with its children, by a button or by dragging; it stays selected both ways.
class MoveElementStep : public ElementStep
{
public:
    enum class Direction { Up, Down, Drop };
    MoveElementStep(ElementPage &page, const QString &id, Direction direction);
    QString describe(const QString &nodeText) const override;

private:
    Direction m_direction;
};

// Texts changed in the texts table or imported from a file; the element selected before stays
// selected both ways.
class TextsStep : public ElementStep
{
public:
    // One cell of the table: the element whose text changed.
    TextsStep(ElementPage &page, const QString &id);
    // An import of `count` texts, with the element selected at the time.
    TextsStep(ElementPage &page, const QString &selected, int count);
    QString describe(const QString &nodeText) const override;
    bool isImport() const { return m_import; }

private:
    int m_count = 1;
    bool m_import = false;
};

// Copied elements pasted as new ones (also a duplicate); redo selects the first of them, undo
// the element selected before.
class PasteElementStep : public ElementStep
{
public:
    enum class Kind { Paste, Duplicate };
    PasteElementStep(ElementPage &page, const QString &newId, const QString &selectedBefore, Kind kind);
    QString describe(const QString &nodeText) const override;

private:
    Kind m_kind;
};

// An element cut out with its children (copied, then deleted); undo selects it again.
class CutElementStep : public ElementStep
{
public:
    CutElementStep(ElementPage &page, const QString &id);
    QString describe(const QString &nodeText) const override;
};
