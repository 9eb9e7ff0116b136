/*
 * Describes an element's position by its parent and previous sibling, and moves it to a wanted
 * position by repeating single moves. DropElement tries them on a copy of the lines, asking
 * PlaceOfElement after each move whether the target is reached, and replaces the caller's lines
 * only then.
 */
#include "ScriptDrop.h"

#include "ScriptSpan.h"

namespace {

bool isLevel2(ElementKind kind)
{
    return kind == ElementKind::CheckBox2 || kind == ElementKind::RadioButton;
}

} // namespace

std::optional<ElementPlace> PlaceOfElement(const QStringList &lines, const QString &id)
{
    const QList<ElementRecord> records = ScanElementScript(lines);
    const int index = FindElementIndex(records, id);
    if (index < 0)
        return std::nullopt;
    const ElementRecord &record = records.at(index);
    const bool level2 = isLevel2(record.Kind);
    ElementPlace place;
    if (record.Parent >= 0 && !IsValueEditor(record.Kind))
        place.parentId = records.at(record.Parent).Id;
    // Walks back to the nearest sibling. A level-2 element stops at its parent, leaving previousId
    // empty when it is the first child; a top-level one steps over the children and value editors
    // in between.
    for (int i = index - 1; i >= 0 && !IsValueEditor(record.Kind); --i) {
        const ElementRecord &before = records.at(i);
        if (level2 ? (isLevel2(before.Kind) && before.Parent == record.Parent) : !isLevel2(before.Kind) && !IsValueEditor(before.Kind)) {
            place.previousId = before.Id;
            break;
        }
        if (level2 && i == record.Parent)
            break;
    }
    return place;
}

DropOutcome DropElement(QStringList &lines, const QString &id, const ElementPlace &place, int *moves)
{
    const std::optional<ElementPlace> start = PlaceOfElement(lines, id);
    if (!start)
        return DropOutcome::MissingElement;
    const QList<ElementRecord> records = ScanElementScript(lines);
    if (IsValueEditor(records.at(FindElementIndex(records, id)).Kind))
        return DropOutcome::ValueEditor;
    if (*start == place)
        return DropOutcome::AlreadyThere;
    // Each move takes the element past one neighbour, so no more moves than elements are needed.
    for (auto move : {&MoveElementUp, &MoveElementDown}) {
        // Each direction starts again from the untouched lines, so failed upward moves don't
        // affect the downward try.
        QStringList trial = lines;
        // The move runs inside the condition, so count equals the moves made when the place is
        // compared.
        for (int count = 1; count <= int(records.size()) && move(trial, id) == MoveOutcome::Moved; ++count) {
            if (PlaceOfElement(trial, id) == place) {
                lines = std::move(trial);
                if (moves)
                    *moves = count;
                return DropOutcome::Moved;
            }
        }
    }
    return DropOutcome::Unreachable;
}
