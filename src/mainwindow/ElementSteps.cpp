// The steps of the element page's history: taking the working state across a command's change,
// the rebuild and the selection after it, and the names the hints show.
#include "ElementSteps.h"

#include "ComponentSession.h"

#include "ElementPage.h"

namespace {

QString quoted(const QString &nodeText)
{
    return QLatin1Char('"') + nodeText + QLatin1Char('"');
}

} // namespace

// The change itself is not passed in: it stays default until setChange() stores it, and every
// later undo and redo runs across that stored value.
ElementStep::ElementStep(ElementPage &page, QString subject, QString selectedBefore, QString selectedAfter)
    : m_page(page), m_subject(std::move(subject)), m_selectedBefore(std::move(selectedBefore)),
      m_selectedAfter(std::move(selectedAfter))
{
}

void ElementStep::undo()
{
    take(false);
}

void ElementStep::redo()
{
    take(true);
}

// Shared path of undo and redo, with forward choosing the direction of the change and the
// selection that follows. A result is left in m_outcome and m_failure for the caller to read
// afterwards, because nothing is returned and a failed change does not throw out of here.
void ElementStep::take(bool forward)
{
    // The exchange clears the flag as it reads it, so exactly one call is swallowed. m_skip starts
    // true because QUndoStack::push() calls redo() at once. A skipped call leaves m_outcome and
    // m_failure as they were.
    if (std::exchange(m_skip, false))
        return;
    m_failure = nullptr;
    try {
        m_outcome = ApplyWorkingStateChange(m_page.session().ComponentPath, m_change, forward, m_page.ElementWorkingState());
    } catch (...) {
        // Applied keeps wasInStep() true here, so a failure is told apart from a state that did
        // not match only through takeFailure().
        m_outcome = ChangeOutcome::Applied;
        m_failure = std::current_exception();
        return;
    }
    if (m_outcome != ChangeOutcome::Applied)
        return;
    // The tree has to be updated before the selection, since SelectElement() ignores an ID without
    // a node: the node of a redone addition exists only after this call.
    m_page.UpdateElementPage();
    m_page.SelectElement(forward ? m_selectedAfter : m_selectedBefore);
}

AddElementStep::AddElementStep(ElementPage &page, const QString &newId, const QString &selectedBefore)
    : ElementStep(page, newId, selectedBefore, newId)
{
}

QString AddElementStep::describe(const QString &nodeText) const
{
    return QStringLiteral("добавление элемента ") + quoted(nodeText);
}

ApplyElementStep::ApplyElementStep(ElementPage &page, const QString &id) : ElementStep(page, id, id, id) {}

QString ApplyElementStep::describe(const QString &nodeText) const
{
    return QStringLiteral("изменение элемента ") + quoted(nodeText);
}

// The empty last ID is the selection after redo, when the element's node is gone; undo brings the
// node back and selects it by id.
DeleteElementStep::DeleteElementStep(ElementPage &page, const QString &id) : ElementStep(page, id, id, QString()) {}

QString DeleteElementStep::describe(const QString &nodeText) const
{
    return QStringLiteral("удаление элемента ") + quoted(nodeText);
}

MoveElementStep::MoveElementStep(ElementPage &page, const QString &id, Direction direction)
    : ElementStep(page, id, id, id), m_direction(direction)
{
}

QString MoveElementStep::describe(const QString &nodeText) const
{
    const QString text = QStringLiteral("перемещение элемента ") + quoted(nodeText);
    // Up and Down add their word, while Drop leaves the text without a direction.
    switch (m_direction) {
    case Direction::Up:
        return text + QStringLiteral(" вверх");
    case Direction::Down:
        return text + QStringLiteral(" вниз");
    case Direction::Drop:
        break;
    }
    return text;
}

TextsStep::TextsStep(ElementPage &page, const QString &id) : ElementStep(page, id, id, id) {}

// An import has no single subject, so the subject ID is empty and the same selection is used both
// ways.
TextsStep::TextsStep(ElementPage &page, const QString &selected, int count)
    : ElementStep(page, QString(), selected, selected), m_count(count), m_import(true)
{
}

QString TextsStep::describe(const QString &nodeText) const
{
    // The import text ignores nodeText and is told by its count: 12 changes give "импорт текстов
    // (изменений: 12)".
    if (m_import)
        return QStringLiteral("импорт текстов (изменений: %1)").arg(m_count);
    return QStringLiteral("изменение текста элемента ") + quoted(nodeText);
}

// The kind affects only the wording in describe(); selection and replay are the same for a paste
// and a duplicate.
PasteElementStep::PasteElementStep(ElementPage &page, const QString &newId, const QString &selectedBefore, Kind kind)
    : ElementStep(page, newId, selectedBefore, newId), m_kind(kind)
{
}

QString PasteElementStep::describe(const QString &nodeText) const
{
    return (m_kind == Kind::Duplicate ? QStringLiteral("дублирование элемента ") : QStringLiteral("вставка элемента "))
        + quoted(nodeText);
}

CutElementStep::CutElementStep(ElementPage &page, const QString &id) : ElementStep(page, id, id, QString()) {}

QString CutElementStep::describe(const QString &nodeText) const
{
    return QStringLiteral("вырезание элемента ") + quoted(nodeText);
}
