/*
 * Scans the script once and tests each element's ID and captions first, looking into the index of
 * hint lines only when those do not match.
 */
#include "ElementFind.h"

#include "AttributeFiles.h"
#include "ElementScript.h"

QStringList FindElementIds(const QStringList &script, const QStringList &hintLines, const QString &text)
{
    QStringList ids;
    // QString::contains finds an empty string in every value, so without this return every element
    // would match.
    if (text.isEmpty())
        return ids;
    const AttributeIndex hints(hintLines);
    const int hintCount = AttributeValueLineCount(AttributeFile::Hints);
    auto has = [&text](const QString &value) { return value.contains(text, Qt::CaseInsensitive); };
    for (const ElementRecord &record : ScanElementScript(script)) {
        bool found = has(record.Id) || has(record.CaptionRus) || has(record.CaptionEng);
        // Labels are matched by ID and captions alone.
        if (!found && record.Kind != ElementKind::Label) {
            const EntryLookup entry = hints.find(record.Id, hintCount);
            found = has(entry.value(0)) || has(entry.value(1));
        }
        if (found)
            ids << record.Id;
    }
    return ids;
}
