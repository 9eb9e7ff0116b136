/*
 * Works out the line of a component script where a copied element can be inserted, or the reason
 * why it cannot. FindPastePlace goes to the end of the script when nothing is selected; otherwise
 * it tries the place of a next sibling, then that of a child, and only then picks a refusal, which
 * PasteRefusalText puts into words. The child rules come from ChildAddMode and KindsOfAddMode.
 * Nothing is changed here, and a returned line is an index into the given list, so it holds only
 * until those lines change.
 */
#include "PastePlace.h"

namespace {

bool isLevel1(ElementKind kind)
{
    return kind == ElementKind::Label || kind == ElementKind::CheckBox1;
}

bool isLevel2(ElementKind kind)
{
    return kind == ElementKind::CheckBox2 || kind == ElementKind::RadioButton;
}

PastePlace refused(PasteRefusal refusal)
{
    PastePlace place;
    place.refusal = refusal;
    return place;
}

// The first line at or after `from` that is a marker closing a span of the kind (see ScriptSpan.h),
// or the script's length.
int spanEnd(const QStringList &lines, int from, ElementKind kind)
{
    for (int i = from; i < int(lines.size()); ++i) {
        ElementKind found = ElementKind::Label;
        const ScriptLineKind lineKind = ClassifyScriptLine(lines.at(i), &found);
        // The end of the script closes a span of any kind, so an inserted block stays inside the
        // script.
        if (lineKind == ScriptLineKind::EndScript)
            return i;
        // A level-1 marker closes every span, a level-2 marker only the span of an element that is
        // not level 1. From a CheckBox1 the search passes its radio buttons and stops at the next
        // Label or CheckBox1; from a RadioButton it stops at the next CheckBox2 or RadioButton
        // too. Value editor markers close nothing, so an editor stays in its element's span.
        if (lineKind == ScriptLineKind::Marker && (isLevel1(found) || (!isLevel1(kind) && isLevel2(found))))
            return i;
    }
    return int(lines.size());
}

} // namespace

QList<ElementKind> KindsOfAddMode(int mode)
{
    // Modes 1 and 3 both serve a level-1 check box; 3 leaves out the value editor because the box
    // already has one. An unknown mode gives an empty list, which permits no kind.
    switch (mode) {
    case 0: return {ElementKind::Label, ElementKind::CheckBox1};
    case 1: return {ElementKind::CheckBox2, ElementKind::ValueEditor1, ElementKind::RadioButton};
    case 2: return {ElementKind::ValueEditor2};
    case 3: return {ElementKind::CheckBox2, ElementKind::RadioButton};
    default: return {};
    }
}

int ChildAddMode(ElementKind kind, bool hasValueEditor)
{
    // The result is a mode for KindsOfAddMode, or -1 when no child fits. A value editor takes only
    // the editor's place under a CheckBox1, which can still get level-2 children, but it fills a
    // CheckBox2 or RadioButton completely.
    switch (kind) {
    case ElementKind::CheckBox1: return hasValueEditor ? 3 : 1;
    case ElementKind::CheckBox2:
    case ElementKind::RadioButton: return hasValueEditor ? -1 : 2;
    case ElementKind::Label:
    case ElementKind::ValueEditor1:
    case ElementKind::ValueEditor2: break;
    }
    return -1;
}

QString PasteRefusalText(PasteRefusal refusal)
{
    switch (refusal) {
    case PasteRefusal::None: return QString();
    case PasteRefusal::MissingElement:
        return QStringLiteral("Выбранного элемента больше нет в скрипте.");
    case PasteRefusal::LevelOneUnderElement:
        return QStringLiteral("Надпись и галочку первого уровня можно вставить только после элемента первого уровня "
                              "или в конец компонента (когда ни один элемент не выбран).");
    case PasteRefusal::LevelTwoWithoutParent:
        return QStringLiteral("Галочку второго уровня и переключатель можно вставить только к галочке первого "
                              "уровня или после элемента второго уровня: выберите его.");
    case PasteRefusal::UnderLabel:
        return QStringLiteral("У надписи не бывает дочерних элементов.");
    case PasteRefusal::UnderValueEditor:
        return QStringLiteral("У редактора значений не бывает дочерних элементов.");
    case PasteRefusal::ValueEditorTaken:
        return QStringLiteral("У выбранного элемента уже есть редактор значений, второй поставить нельзя.");
    case PasteRefusal::ValueEditor1Misplaced:
        return QStringLiteral("Редактор значений первого уровня можно вставить только к галочке первого уровня.");
    case PasteRefusal::ValueEditor2Misplaced:
        return QStringLiteral("Редактор значений второго уровня можно вставить только к галочке второго уровня или "
                              "переключателю.");
    }
    return QString();
}

PastePlace FindPastePlace(const QStringList &lines, const QString &selectedId, ElementKind copiedKind)
{
    if (selectedId.isEmpty()) {
        // Without a selection there is no parent to attach to, so only level-1 kinds pass. A
        // copied RadioButton, for example, is refused with LevelTwoWithoutParent.
        if (!KindsOfAddMode(0).contains(copiedKind))
            return refused(isLevel2(copiedKind) ? PasteRefusal::LevelTwoWithoutParent
                           : copiedKind == ElementKind::ValueEditor1 ? PasteRefusal::ValueEditor1Misplaced
                                                                     : PasteRefusal::ValueEditor2Misplaced);
        PastePlace place;
        place.beforeEndScript = true;
        // The script's length, which means appending, stands when no line ends the script;
        // otherwise the loop replaces it with the first line that does.
        place.line = int(lines.size());
        for (int i = 0; i < int(lines.size()); ++i) {
            if (ClassifyScriptLine(lines.at(i)) == ScriptLineKind::EndScript) {
                place.line = i;
                break;
            }
        }
        return place;
    }

    const QList<ElementRecord> records = ScanElementScript(lines);
    const int index = FindElementIndex(records, selectedId);
    if (index < 0)
        return refused(PasteRefusal::MissingElement);
    const ElementRecord &selected = records.at(index);
    const ElementKind kind = selected.Kind;
    // A CheckBox2's or RadioButton's value editor is the block right after its own.
    const bool hasValueEditor = kind == ElementKind::CheckBox1
        ? selected.HasValueEditor
        : index + 1 < int(records.size()) && records.at(index + 1).Kind == ElementKind::ValueEditor2
            && records.at(index + 1).Parent == index;

    PastePlace place;
    // The next sibling: after the selected element's span.
    if ((isLevel1(kind) && isLevel1(copiedKind)) || (isLevel2(kind) && isLevel2(copiedKind))) {
        // The search starts below the element's own block and runs past its children. Inserting
        // directly at LastLine + 1 would put a new CheckBox1 between the selected one and its
        // radio buttons, which would then follow the wrong parent.
        place.line = spanEnd(lines, selected.LastLine + 1, kind);
        return place;
    }
    // A child, where the add page would offer the kind.
    if (ChildAddMode(kind, hasValueEditor) >= 0 && KindsOfAddMode(ChildAddMode(kind, hasValueEditor)).contains(copiedKind)) {
        // A value editor stands right after its element's block, which for a CheckBox2 or a
        // RadioButton without one is its whole span; other children go last.
        place.line = copiedKind == ElementKind::ValueEditor1 ? selected.LastLine + 1
                                                             : spanEnd(lines, selected.LastLine + 1, kind);
        return place;
    }

    // From here on neither a sibling nor a child place was found, and the order of the tests
    // decides which reason is given. A copied level-1 kind gets this one even when a value editor
    // is selected.
    if (isLevel1(copiedKind))
        return refused(PasteRefusal::LevelOneUnderElement);
    if (kind == ElementKind::Label)
        return refused(PasteRefusal::UnderLabel);
    if (IsValueEditor(kind))
        return refused(PasteRefusal::UnderValueEditor);
    // Only value editors are still being pasted here, onto a CheckBox1 or a level-2 element.
    // "Taken" applies only if the levels match: a ValueEditor2 on a CheckBox1 that has an editor
    // compares false with true and is reported as misplaced instead.
    if (IsValueEditor(copiedKind) && hasValueEditor
        && ((copiedKind == ElementKind::ValueEditor1) == (kind == ElementKind::CheckBox1)))
        return refused(PasteRefusal::ValueEditorTaken);
    if (copiedKind == ElementKind::ValueEditor1)
        return refused(PasteRefusal::ValueEditor1Misplaced);
    // What remains is a ValueEditor2 pasted onto a CheckBox1.
    return refused(PasteRefusal::ValueEditor2Misplaced);
}
