#include "ScriptSpan.h"

#include "AttributeFiles.h"
#include "ScriptEdit.h"

#include <QFileInfo>

namespace {

bool isLevel2(ElementKind kind)
{
    return kind == ElementKind::CheckBox2 || kind == ElementKind::RadioButton;
}

bool isLevel1(ElementKind kind)
{
    return kind == ElementKind::Label || kind == ElementKind::CheckBox1;
}

// One scan of the script around the element: its record, its span and what follows the span.
struct SpanScan
{
    QList<ElementRecord> records;
    int element = -1;         // index of the element's record, -1 when missing
    int next = -1;            // index of the first record after the span, -1 when none
    ElementSpan span;
    bool closedByLabel = false; // the span ends at a "{LABEL}" marker
};

SpanScan scanSpan(const QStringList &lines, const QString &id)
{
    SpanScan scan;
    scan.records = ScanElementScript(lines);
    scan.element = FindElementIndex(scan.records, id);
    if (scan.element < 0)
        return scan;
    const ElementRecord &record = scan.records.at(scan.element);
    const bool level1 = isLevel1(record.Kind);
    const int lineCount = int(lines.size());

    // The element's own block ends at a marker (or the script's end); from there, go on to the
    // first marker that closes a span of this kind.
    int closing = record.LastLine + 1;
    for (; closing < lineCount; ++closing) {
        ElementKind kind = ElementKind::Label;
        const ScriptLineKind lineKind = ClassifyScriptLine(lines.at(closing), &kind);
        if (lineKind == ScriptLineKind::EndScript)
            break;
        if (lineKind != ScriptLineKind::Marker)
            continue;
        if (isLevel1(kind) || (!level1 && isLevel2(kind))) {
            scan.closedByLabel = kind == ElementKind::Label;
            break;
        }
    }

    scan.span.first = record.FirstLine;
    scan.span.last = closing - 1;
    scan.span.kind = record.Kind;
    int i = scan.element;
    for (; i < int(scan.records.size()) && scan.records.at(i).FirstLine <= scan.span.last; ++i)
        scan.span.ids.append(scan.records.at(i).Id);
    scan.next = i < int(scan.records.size()) ? i : -1;
    return scan;
}

} // namespace

QStringList MoveLineRun(const QStringList &lines, int first, int last, int at)
{
    QStringList result;
    result.reserve(lines.size());
    if (at < first) {
        result.append(lines.mid(0, at));
        result.append(lines.mid(first, last - first + 1));
        result.append(lines.mid(at, first - at));
        result.append(lines.mid(last + 1));
    } else {
        result.append(lines.mid(0, first));
        result.append(lines.mid(last + 1, at - last - 1));
        result.append(lines.mid(first, last - first + 1));
        result.append(lines.mid(at));
    }
    return result;
}

ElementSpan FindElementSpan(const QStringList &lines, const QString &id)
{
    return scanSpan(lines, id).span;
}

DeletedSpan DeleteElementSpan(QStringList &lines, const QString &id)
{
    DeletedSpan deleted;
    deleted.span = FindElementSpan(lines, id);
    if (deleted.span.isEmpty())
        return deleted;
    const int first = deleted.span.first;
    const int count = deleted.span.count();
    deleted.lines = lines.mid(first, count);
    QStringList rest;
    rest.reserve(lines.size() - count);
    rest.append(lines.mid(0, first));
    rest.append(lines.mid(first + count));
    lines = std::move(rest);
    return deleted;
}

void ClearDeletedElements(const QString &componentPath, const QStringList &ids,
                          QStringList &pendingFolderDeletions)
{
    if (ids.isEmpty())
        return;
    // The folders first: listing them cannot fail, so a failing file below never leaves a deleted
    // element's folder unlisted.
    for (const QString &id : ids)
        if (QFileInfo(FindElementEntry(componentPath, id)).isDir())
            pendingFolderDeletions.append(id);
    static const QList<AttributeFile> everyKind = {AttributeFile::Hints, AttributeFile::Alignment,
                                                   AttributeFile::RequiresDll};
    static const QList<AttributeFile> checkBox1Only = {AttributeFile::DependGroups,
                                                       AttributeFile::ComboboxList};
    auto clear = [&](AttributeFile file, const QStringList &which) {
        const QString path = AttributeFilePath(componentPath, file, AttributeForm::Working);
        LineList list = LoadAttributeLines(path);
        for (const QString &id : which)
            RemoveEntry(list.lines, id, AttributeValueLineCount(file));
        SaveLines(path, list);
    };
    for (const AttributeFile file : everyKind)
        clear(file, ids);
    for (const AttributeFile file : checkBox1Only)
        clear(file, ids.mid(0, 1));
}

MoveOutcome MoveElementUp(QStringList &lines, const QString &id)
{
    const SpanScan scan = scanSpan(lines, id);
    if (scan.element < 0)
        return MoveOutcome::MissingElement;
    const ElementKind kind = scan.span.kind;
    if (IsValueEditor(kind))
        return MoveOutcome::ValueEditor;

    int at = -1;
    if (isLevel1(kind)) {
        // The previous level-1 element: the two change places, each with its children.
        for (int i = scan.span.first - 1; i >= 0 && at < 0; --i) {
            ElementKind found = ElementKind::Label;
            if (ClassifyScriptLine(lines.at(i), &found) == ScriptLineKind::Marker && isLevel1(found))
                at = i;
        }
        if (at < 0)
            return MoveOutcome::NoPlace;
    } else {
        // First the previous sibling; reaching the parent instead, look beyond it for the
        // previous CheckBox1, whose last child the element then becomes.
        bool beyondParent = false;
        int i = scan.span.first - 1;
        for (; i >= 0; --i) {
            ElementKind found = ElementKind::Label;
            if (ClassifyScriptLine(lines.at(i), &found) != ScriptLineKind::Marker)
                continue;
            if (!beyondParent) {
                if (isLevel2(found)) {
                    at = i;
                    break;
                }
                if (found == ElementKind::CheckBox1) {
                    at = i;
                    beyondParent = true;
                }
                // value editors and labels are passed over
            } else {
                if (found == ElementKind::Label)
                    return MoveOutcome::BlockedByLabel;
                if (found != ElementKind::ValueEditor1)
                    break; // a CheckBox1, or the last child or value editor of one
            }
        }
        if (at < 0 || i < 0)
            return MoveOutcome::NoPlace;
    }
    lines = MoveLineRun(lines, scan.span.first, scan.span.last, at);
    return MoveOutcome::Moved;
}

MoveOutcome MoveElementDown(QStringList &lines, const QString &id)
{
    const SpanScan scan = scanSpan(lines, id);
    if (scan.element < 0)
        return MoveOutcome::MissingElement;
    const ElementKind kind = scan.span.kind;
    if (IsValueEditor(kind))
        return MoveOutcome::ValueEditor;
    if (scan.next < 0)
        return MoveOutcome::NoPlace;
    const bool level1 = isLevel1(kind);
    if (!level1 && scan.closedByLabel)
        return MoveOutcome::BlockedByLabel;

    // Among the elements after the next one: a level-1 element lands before the next Label or
    // CheckBox1, a level-2 element before the next element that is not a value editor.
    int at = -1;
    for (int i = scan.next + 1; i < int(scan.records.size()) && at < 0; ++i) {
        const ElementKind found = scan.records.at(i).Kind;
        if (level1 ? isLevel1(found) : !IsValueEditor(found))
            at = scan.records.at(i).FirstLine;
    }
    if (at < 0) {
        // Before "{END_SCRIPT}", or at the script's end when it has none.
        at = int(lines.size());
        for (int i = scan.records.at(scan.next).FirstLine; i < int(lines.size()); ++i) {
            if (ClassifyScriptLine(lines.at(i)) == ScriptLineKind::EndScript) {
                at = i;
                break;
            }
        }
    }
    lines = MoveLineRun(lines, scan.span.first, scan.span.last, at);
    return MoveOutcome::Moved;
}
