#include "ScriptEdit.h"

#include "Paths.h"
#include "TextFiles.h"

#include <QFileInfo>

#include <QSet>

#include <vector>

namespace {

// The lines of a block text; a last empty line (an empty last caption) is kept as a line.
QStringList blockLines(const QString &block)
{
    return SplitLines(QString(block + QLatin1String("\r\n")));
}

// Index of the first "{END_SCRIPT}" line at or after `from`, or -1.
int findEndScript(const QStringList &lines, int from)
{
    for (int i = from; i < int(lines.size()); ++i)
        if (ClassifyScriptLine(lines.at(i)) == ScriptLineKind::EndScript)
            return i;
    return -1;
}

// Puts the block's lines before line `at`; at the script's end, adds "{END_SCRIPT}" after them.
void insertBefore(QStringList &lines, int at, const QString &block)
{
    QStringList inserted = blockLines(block);
    // A negative `at` is findEndScript's or InsertChildBlock's "nothing found": the block then
    // goes after the last line and brings the end marker with it.
    if (at < 0) {
        inserted.append(EndScriptMarker());
        at = int(lines.size());
    }
    QStringList result;
    result.reserve(lines.size() + inserted.size());
    result.append(lines.mid(0, at));
    result.append(inserted);
    result.append(lines.mid(at));
    lines = std::move(result);
}

// The value-editor marker passed over when a child of this kind is placed under a parentKind
// element, or nothing when such a child does not belong under such a parent.
std::optional<ElementKind> passedOverMarker(ElementKind parentKind, ElementKind childKind)
{
    switch (childKind) {
    case ElementKind::CheckBox2:
    case ElementKind::RadioButton:
    case ElementKind::ValueEditor1:
        if (parentKind == ElementKind::CheckBox1)
            return ElementKind::ValueEditor1;
        break;
    case ElementKind::ValueEditor2:
        if (parentKind == ElementKind::CheckBox2 || parentKind == ElementKind::RadioButton)
            return ElementKind::ValueEditor2;
        break;
    // Level-1 kinds are nobody's children, so they give nothing and InsertChildBlock refuses them.
    case ElementKind::Label:
    case ElementKind::CheckBox1:
        break;
    }
    return std::nullopt;
}

} // namespace

QString NewElementId(const QStringList &lines, const QStringList &pendingFolderDeletions,
                     const std::function<bool(const QString &id)> &folderTaken)
{
    return NewElementIds(lines, pendingFolderDeletions, 1, folderTaken).constFirst();
}

QStringList NewElementIds(const QStringList &lines, const QStringList &pendingFolderDeletions, int count,
                          const std::function<bool(const QString &id)> &folderTaken)
{
    QStringList scriptIds;
    const QList<ElementRecord> records = ScanElementScript(lines);
    scriptIds.reserve(records.size());
    for (const ElementRecord &record : records)
        scriptIds.append(record.Id);
    return NewElementIdsAmong(scriptIds, pendingFolderDeletions, count, folderTaken);
}

QStringList NewElementIdsAmong(const QStringList &scriptIds, const QStringList &pendingFolderDeletions, int count,
                               const std::function<bool(const QString &id)> &folderTaken)
{
    // Only an ID written as the candidates are (decimal digits, no leading zero) can be one of them.
    auto number = [](const QString &id) -> qint64 {
        if (id.isEmpty() || id.size() > 18 || id.at(0) == QLatin1Char('0'))
            return 0;
        qint64 n = 0;
        for (const QChar c : id) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return 0;
            n = n * 10 + (c.unicode() - '0');
        }
        return n;
    };
    // The candidates up to `bound` are marked in a table, the few used ones above it kept aside.
    const qint64 bound = qint64(scriptIds.size() + pendingFolderDeletions.size()) + count;
    std::vector<bool> usedBelow(size_t(bound) + 1, false);
    QSet<qint64> usedAbove;
    auto use = [&](const QString &id) {
        const qint64 n = number(id);
        if (n > bound)
            usedAbove.insert(n);
        else if (n > 0)
            usedBelow[size_t(n)] = true;
    };
    for (const QString &id : scriptIds)
        use(id);
    for (const QString &id : pendingFolderDeletions)
        use(id);
    // Each candidate is either used or looked up once; the folders taken are finite, so this ends.
    QStringList ids;
    for (qint64 candidate = 1; ids.size() < count; ++candidate) {
        if (candidate <= bound ? usedBelow[size_t(candidate)] : usedAbove.contains(candidate))
            continue;
        const QString text = QString::number(candidate);
        if (!(folderTaken && folderTaken(text)))
            ids << text;
    }
    return ids;
}

QString FindElementEntry(const QString &componentPath, const QString &id)
{
    if (componentPath.isEmpty() || ElementFolderPath(componentPath, id).isEmpty())
        return QString();
    // A path that exists as written needs no look-up of its names' letter case (where names differ
    // by case only, an existing path is the one).
    const QString folder = (QFileInfo::exists(componentPath) ? componentPath : ResolveCase(componentPath)) + QLatin1Char('/');
    if (id.toUpper() != id.toLower()) {
        const QString path = ResolveCase(folder + QLatin1String("ID_") + id);
        return QFileInfo::exists(path) ? path : QString();
    }
    for (const char *prefix : {"ID_", "id_", "Id_", "iD_"}) {
        const QString path = folder + QLatin1String(prefix) + id;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

bool ElementFolderTaken(const QString &componentPath, const QString &id)
{
    return !FindElementEntry(componentPath, id).isEmpty();
}

QStringList FolderIdsOfScript(const QStringList &script)
{
    static const QStringList markers = {QStringLiteral("{CHECKBOX_1}"), QStringLiteral("{CHECKBOX_2}"),
                                        QStringLiteral("{VALUE_EDITOR_1}"), QStringLiteral("{VALUE_EDITOR_2}"),
                                        QStringLiteral("{RADIO_BUTTON}")};
    QStringList ids;
    bool nextIsId = false;
    for (const QString &line : script) {
        const QString upper = line.toUpper();
        // Skipping leaves nextIsId set, so an ID is still found when comments or empty lines stand
        // between it and its marker.
        if (upper.isEmpty() || upper.startsWith(QLatin1String("//")) || upper.startsWith(QLatin1String("\\\\")))
            continue;
        // The line after a marker is taken as the ID whatever it holds, and is then tested as a
        // marker too. So "{CHECKBOX_1}", "{RADIO_BUTTON}", "5" gives the IDs "{RADIO_BUTTON}" and
        // "5".
        if (nextIsId) {
            nextIsId = false;
            ids << upper;
        }
        if (markers.contains(upper))
            nextIsId = true;
    }
    return ids;
}

bool IsDecimalId(const QString &id)
{
    if (id.isEmpty())
        return false;
    // Compares with ASCII digits because QChar::isDigit would also accept the digits of other
    // writing systems.
    for (const QChar c : id)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QStringList ForeignFolderIdsOfNewElements(const QString &componentPath, const QStringList &committed,
                                          const QStringList &working, const QStringList &ownFolderIds)
{
    const QStringList committedIds = FolderIdsOfScript(committed);
    const QSet<QString> old(committedIds.cbegin(), committedIds.cend());
    QSet<QString> own;
    for (const QString &id : ownFolderIds)
        own.insert(id.toUpper());
    QStringList ids;
    for (const QString &id : FolderIdsOfScript(working)) {
        // The tests in memory come first, so the disk is asked only about new decimal IDs, once
        // for each ID it finds. With 1 and 2 committed, 1 to 4 in the working script and 3 among
        // the own folders, only 4 is looked up.
        if (!IsDecimalId(id) || old.contains(id) || own.contains(id) || ids.contains(id))
            continue;
        if (QFileInfo::exists(ResolveCase(ElementFolderPath(componentPath, id))))
            ids << id;
    }
    return ids;
}

void InsertBlockAtEnd(QStringList &lines, const QString &block)
{
    insertBefore(lines, findEndScript(lines, 0), block);
}

bool InsertChildBlock(QStringList &lines, const QString &parentId, ElementKind childKind,
                      const QString &block)
{
    const QList<ElementRecord> records = ScanElementScript(lines);
    const int index = FindElementIndex(records, parentId);
    if (index < 0)
        return false;
    const ElementRecord &parent = records.at(index);
    const std::optional<ElementKind> passOver = passedOverMarker(parent.Kind, childKind);
    if (!passOver)
        return false;
    int at = -1;
    for (int i = parent.LastLine + 1; i < int(lines.size()) && at < 0; ++i) {
        ElementKind kind = ElementKind::Label;
        switch (ClassifyScriptLine(lines.at(i), &kind)) {
        case ScriptLineKind::EndScript:
            at = i;
            break;
        case ScriptLineKind::Marker:
            if (kind != *passOver)
                at = i;
            break;
        default:
            break;
        }
    }
    insertBefore(lines, at, block);
    return true;
}

bool RewriteElementBlock(QStringList &lines, const QString &id, const ElementValueTexts &texts)
{
    const QList<ElementRecord> records = ScanElementScript(lines);
    const int index = FindElementIndex(records, id);
    if (index < 0)
        return false;
    const ElementRecord &record = records.at(index);
    // The order matters: the text at index k goes to value line k + 2.
    QStringList values = {texts.captionEng, texts.captionRus};
    if (IsValueEditor(record.Kind))
        values << texts.minValue << texts.maxValue << texts.defaultValue;
    // Count value lines from the marker; line 1 (the ID) stays, lines 2 on are replaced.
    int count = 0;
    // The ID makes count 1, so count 2 writes the first text. A CheckBox1 has two texts and the
    // loop ends once count is 3; a value editor has five and ends at 6. A block with fewer value
    // lines gets only the texts that fit, as no line is added.
    for (int i = record.FirstLine + 1; i <= record.LastLine && count <= int(values.size()); ++i) {
        if (ClassifyScriptLine(lines.at(i)) != ScriptLineKind::Value)
            continue;
        ++count;
        if (count >= 2 && count - 2 < int(values.size()))
            lines[i] = values.at(count - 2);
    }
    return true;
}

bool IsScriptValueText(const QString &text)
{
    // Tested before classifying, which judges the text as a single line, while a break inside it
    // would make several lines of it in the saved script.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return false;
    return ClassifyScriptLine(text) == ScriptLineKind::Value;
}
