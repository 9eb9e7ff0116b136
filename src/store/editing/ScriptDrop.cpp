#include "ScriptDrop.h"

#include "ScriptSpan.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace {

bool isLevel1(ElementKind kind)
{
    return kind == ElementKind::Label || kind == ElementKind::CheckBox1;
}

bool isLevel2(ElementKind kind)
{
    return kind == ElementKind::CheckBox2 || kind == ElementKind::RadioButton;
}

// The ID of the sibling before records[index] among the elements of its level and parent, passing
// over records[skip]; empty for the first.
QString previousSiblingId(const QList<ElementRecord> &records, int index, int skip = -1)
{
    const ElementRecord &record = records.at(index);
    const bool level2 = isLevel2(record.Kind);
    for (int i = index - 1; i >= 0; --i) {
        if (i == skip)
            continue;
        const ElementRecord &before = records.at(i);
        if (level2 ? isLevel2(before.Kind) && before.Parent == record.Parent : isLevel1(before.Kind))
            return before.Id;
        if (level2 && i == record.Parent)
            break;
    }
    return QString();
}

ElementPlace placeOf(const QList<ElementRecord> &records, int index)
{
    const ElementRecord &record = records.at(index);
    if (IsValueEditor(record.Kind))
        return ElementPlace();
    return ElementPlace{record.Parent >= 0 ? records.at(record.Parent).Id : QString(),
                        previousSiblingId(records, index)};
}

// True when the records are the whole script as a plain tree: every marker opens an element's
// block, each value editor follows its owner directly, level-2 elements stand under CheckBox1s,
// and no two elements share an ID.
// There every element's span is its block with its children and value editors, and a move takes
// the span past the next span of its level, so a run of moves is one move of the span.
bool isPlainTree(const QStringList &lines, const QList<ElementRecord> &records)
{
    if (records.isEmpty())
        return false;
    for (int i = 0; i < records.first().FirstLine; ++i)
        if (ClassifyScriptLine(lines.at(i)) == ScriptLineKind::Marker)
            return false;
    const int count = int(records.size());
    QSet<QString> ids;
    ids.reserve(count);
    for (int i = 0; i < count; ++i) {
        const ElementRecord &record = records.at(i);
        const int after = record.LastLine + 1;
        if (i + 1 < count ? records.at(i + 1).FirstLine != after
                          : after < int(lines.size()) && ClassifyScriptLine(lines.at(after)) != ScriptLineKind::EndScript)
            return false;
        ids.insert(record.Id);
        if (int(ids.size()) != i + 1)
            return false;  // places named by IDs that two elements share are not one place
        switch (record.Kind) {
        case ElementKind::ValueEditor1:
            if (record.Parent != i - 1 || records.at(i - 1).Kind != ElementKind::CheckBox1)
                return false;
            break;
        case ElementKind::ValueEditor2:
            if (record.Parent != i - 1 || !isLevel2(records.at(i - 1).Kind))
                return false;
            break;
        case ElementKind::CheckBox2:
        case ElementKind::RadioButton:
            if (record.Parent < 0 || records.at(record.Parent).Kind != ElementKind::CheckBox1)
                return false;
            break;
        case ElementKind::Label:
        case ElementKind::CheckBox1:
            break;
        }
    }
    return true;
}

// A drop on a plain tree: the plan, and the line run that moves and the line it goes before.
struct PlainDrop
{
    DropPlan plan;
    int first = -1;
    int last = -1;
    int at = -1;
};

// The line after the last element's block: "{END_SCRIPT}" or the script's end.
int scriptEnd(const QList<ElementRecord> &records)
{
    return records.last().LastLine + 1;
}

// The first line of the first record after `index` that the predicate accepts, or the script's end.
template <typename Accept>
int firstLineAfter(const QList<ElementRecord> &records, int index, Accept accept)
{
    for (int i = index + 1; i < int(records.size()); ++i)
        if (accept(records.at(i)))
            return records.at(i).FirstLine;
    return scriptEnd(records);
}

PlainDrop planLevel1(const QList<ElementRecord> &records, int element, const ElementPlace &place)
{
    PlainDrop drop;
    drop.plan.outcome = DropOutcome::Unreachable;
    const int previous = place.previousId.isEmpty() ? -1 : FindElementIndex(records, place.previousId);
    if (!place.parentId.isEmpty() || (!place.previousId.isEmpty() && (previous < 0 || previous == element))
        || (previous >= 0 && !isLevel1(records.at(previous).Kind)))
        return drop;
    // The element passes every level-1 element between its place and the new one.
    const auto level1 = [](const ElementRecord &r) { return isLevel1(r.Kind); };
    int passed = 0;
    if (previous < element) {
        int at = element;
        for (int i = element - 1; i > previous; --i)
            if (level1(records.at(i))) {
                ++passed;
                at = i;
            }
        drop.at = records.at(at).FirstLine;
    } else {
        for (int i = element + 1; i <= previous; ++i)
            passed += level1(records.at(i));
        drop.at = firstLineAfter(records, previous, level1);
        drop.plan.down = true;
    }
    if (passed == 0) {
        drop.plan.outcome = DropOutcome::AlreadyThere;
        return drop;
    }
    drop.plan.outcome = DropOutcome::Moved;
    drop.plan.moves = passed;
    drop.first = records.at(element).FirstLine;
    drop.last = firstLineAfter(records, element, level1) - 1;
    return drop;
}

PlainDrop planLevel2(const QList<ElementRecord> &records, int element, const ElementPlace &place)
{
    PlainDrop drop;
    drop.plan.outcome = DropOutcome::Unreachable;
    const int parent = place.parentId.isEmpty() ? -1 : FindElementIndex(records, place.parentId);
    const int previous = place.previousId.isEmpty() ? -1 : FindElementIndex(records, place.previousId);
    if (parent < 0 || records.at(parent).Kind != ElementKind::CheckBox1
        || (!place.previousId.isEmpty() && (previous < 0 || previous == element || records.at(previous).Parent != parent
                                            || !isLevel2(records.at(previous).Kind))))
        return drop;
    // Level-2 elements move through one line of places: under each CheckBox1 first, after each of
    // its children, then first under the next CheckBox1; a Label ends the line.
    const int from = records.at(element).Parent;
    const int low = std::min(from, parent);
    const int high = std::max(from, parent);
    for (int i = low; i < high; ++i)
        if (records.at(i).Kind == ElementKind::Label)
            return drop;
    // A place's index on that line, counted from the first place under the CheckBox1 that comes
    // first: the place first under CheckBox1 `after` or after child `after`, the element left out.
    auto placeIndex = [&](int after) {
        int index = 0;
        for (int i = low + 1; i <= after; ++i)
            index += i != element && (records.at(i).Kind == ElementKind::CheckBox1 || isLevel2(records.at(i).Kind));
        return index;
    };
    // The element's own place: after its previous sibling, or first under its parent.
    int own = from;
    for (int i = element - 1; i > from; --i)
        if (isLevel2(records.at(i).Kind)) {
            own = i;
            break;
        }
    const int target = previous >= 0 ? previous : parent;
    const int ownIndex = placeIndex(own);
    const int targetIndex = placeIndex(target);
    if (ownIndex == targetIndex) {
        drop.plan.outcome = DropOutcome::AlreadyThere;
        return drop;
    }
    drop.plan.outcome = DropOutcome::Moved;
    drop.plan.down = targetIndex > ownIndex;
    drop.plan.moves = std::abs(targetIndex - ownIndex);
    const auto marker = [](const ElementRecord &r) { return !IsValueEditor(r.Kind); };
    drop.first = records.at(element).FirstLine;
    drop.last = firstLineAfter(records, element, marker) - 1;
    // Before the first element after the target that is not a value editor, the element left out.
    drop.at = scriptEnd(records);
    for (int i = target + 1; i < int(records.size()); ++i)
        if (i != element && marker(records.at(i))) {
            drop.at = records.at(i).FirstLine;
            break;
        }
    return drop;
}

// The drop on a plain tree; `element` is a Label, CheckBox1, CheckBox2 or RadioButton.
PlainDrop planPlain(const QList<ElementRecord> &records, int element, const ElementPlace &place)
{
    return isLevel1(records.at(element).Kind) ? planLevel1(records, element, place)
                                              : planLevel2(records, element, place);
}

// The drop as the moves make it: one move after another in each direction, until the element
// stands at the place or can go no further.
DropPlan dropByMoves(QStringList &lines, int elementCount, const QString &id, const ElementPlace &place)
{
    for (auto move : {&MoveElementUp, &MoveElementDown}) {
        QStringList trial = lines;
        for (int count = 1; count <= elementCount && move(trial, id) == MoveOutcome::Moved; ++count) {
            if (PlaceOfElement(trial, id) == place) {
                lines = std::move(trial);
                return DropPlan{DropOutcome::Moved, count, move == &MoveElementDown};
            }
        }
    }
    return DropPlan{DropOutcome::Unreachable, 0, false};
}

// The outcome that needs no moves, or nothing when the element is to be moved.
std::optional<DropOutcome> refusal(const QList<ElementRecord> &records, int element, const ElementPlace &place)
{
    if (element < 0)
        return DropOutcome::MissingElement;
    if (IsValueEditor(records.at(element).Kind))
        return DropOutcome::ValueEditor;
    if (placeOf(records, element) == place)
        return DropOutcome::AlreadyThere;
    return std::nullopt;
}

} // namespace

std::optional<ElementPlace> PlaceOfElement(const QStringList &lines, const QString &id)
{
    const QList<ElementRecord> records = ScanElementScript(lines);
    const int index = FindElementIndex(records, id);
    if (index < 0)
        return std::nullopt;
    return placeOf(records, index);
}

std::optional<ElementPlace> DropPlaceAt(const QList<ElementRecord> &records, const QString &draggedId,
                                        const QString &overId, DropPosition position)
{
    const int dragged = FindElementIndex(records, draggedId);
    const int over = FindElementIndex(records, overId);
    if (dragged < 0 || over < 0 || over == dragged)
        return std::nullopt;
    const ElementRecord &moving = records.at(dragged);
    const ElementRecord &node = records.at(over);

    if (isLevel1(moving.Kind)) {
        if (!isLevel1(node.Kind) || position == DropPosition::On)
            return std::nullopt;
        return ElementPlace{QString(), position == DropPosition::Above ? previousSiblingId(records, over, dragged) : node.Id};
    }
    if (!isLevel2(moving.Kind))
        return std::nullopt;  // value editors stay with their owners
    switch (node.Kind) {
    case ElementKind::CheckBox1:
        // On a check box of level 1 or just below it: its first child.
        if (position == DropPosition::Above)
            return std::nullopt;
        return ElementPlace{node.Id, QString()};
    case ElementKind::ValueEditor1:
        // Below the parent's own value editor: the first child.
        if (position != DropPosition::Below || node.Parent < 0)
            return std::nullopt;
        return ElementPlace{records.at(node.Parent).Id, QString()};
    case ElementKind::ValueEditor2: {
        // A child's value editor goes with the child: after that child.
        if (node.Parent < 0 || node.Parent == dragged || records.at(node.Parent).Parent < 0)
            return std::nullopt;
        const ElementRecord &owner = records.at(node.Parent);
        return ElementPlace{records.at(owner.Parent).Id, owner.Id};
    }
    case ElementKind::CheckBox2:
    case ElementKind::RadioButton:
        if (position == DropPosition::On || node.Parent < 0)
            return std::nullopt;
        return ElementPlace{records.at(node.Parent).Id,
                            position == DropPosition::Above ? previousSiblingId(records, over, dragged) : node.Id};
    case ElementKind::Label:
        break;
    }
    return std::nullopt;
}

DropRecords ScanForDrop(const QStringList &lines)
{
    DropRecords scan;
    scan.records = ScanElementScript(lines);
    scan.plainTree = isPlainTree(lines, scan.records);
    return scan;
}

DropPlan PlanDrop(const QStringList &lines, const DropRecords &scan, const QString &id, const ElementPlace &place)
{
    const QList<ElementRecord> &records = scan.records;
    const int element = FindElementIndex(records, id);
    if (const std::optional<DropOutcome> outcome = refusal(records, element, place))
        return DropPlan{*outcome, 0, false};
    if (scan.plainTree)
        return planPlain(records, element, place).plan;
    QStringList trial = lines;
    return dropByMoves(trial, int(records.size()), id, place);
}

DropOutcome DropElement(QStringList &lines, const QString &id, const ElementPlace &place, int *moves,
                        const DropRecords *scanned)
{
    const DropRecords scan = scanned ? *scanned : ScanForDrop(lines);
    const QList<ElementRecord> &records = scan.records;
    const int element = FindElementIndex(records, id);
    if (const std::optional<DropOutcome> outcome = refusal(records, element, place))
        return *outcome;
    DropPlan plan;
    if (scan.plainTree) {
        const PlainDrop drop = planPlain(records, element, place);
        plan = drop.plan;
        if (plan.outcome == DropOutcome::Moved) {
            QStringList moved = MoveLineRun(lines, drop.first, drop.last, drop.at);
            // The answer checked once: the element stands at the place.
            if (PlaceOfElement(moved, id) == place)
                lines = std::move(moved);
            else
                plan = dropByMoves(lines, int(records.size()), id, place);
        }
    } else {
        plan = dropByMoves(lines, int(records.size()), id, place);
    }
    if (moves && plan.outcome == DropOutcome::Moved)
        *moves = plan.moves;
    return plan.outcome;
}
