/*
 * Element attributes are kept as plain text lines, and the code here looks up, adds, overwrites
 * and removes entries in such lists. The look-ups end in entryAt, and the typed readers turn the
 * resulting EntryLookup into hints, an alignment or flags. The functions ending in File wrap a
 * list operation in a load and a save of the whole file. Editing a component runs in a fixed
 * order: MakeWorkingCopies, changes to the working files, CommitWorkingCopies, then
 * DiscardWorkingCopies. Steps of value editors take a separate route, from PendingIncrements into
 * a small file in each element's folder.
 */
#include "AttributeFiles.h"

#include "ElementScript.h"
#include "Numbers.h"
#include "FileIo.h"
#include "Paths.h"
#include "StoreError.h"

#include <QFileInfo>

namespace {

const QString kIncrementFileName = QStringLiteral("Increment.ini");

// The path goes through ResolveCase before the test. A directory of that name does not count as a
// file.
bool fileExists(const QString &path)
{
    return QFileInfo(ResolveCase(path)).isFile();
}

bool folderExists(const QString &path)
{
    return QFileInfo(ResolveCase(path)).isDir();
}

// An optional sign followed by decimal digits, within the range of int.
// Looks up an element's entry of a file, telling the caller whether it was cut short.
EntryLookup lookUp(const QStringList &lines, const QString &id, AttributeFile file, bool *truncated)
{
    // The line count comes from the file kind, so the typed readers cannot ask for the wrong
    // number of values.
    EntryLookup entry = FindEntry(lines, id, AttributeValueLineCount(file));
    // The flag is written on each call that passes one, so a true left over from an earlier
    // look-up is reset to false.
    if (truncated)
        *truncated = entry.status == EntryLookup::Truncated;
    return entry;
}

} // namespace

const QList<AttributeFile> &AllAttributeFiles()
{
    static const QList<AttributeFile> files = {AttributeFile::Hints, AttributeFile::Alignment,
                                               AttributeFile::RequiresDll, AttributeFile::DependGroups,
                                               AttributeFile::ComboboxList};
    return files;
}

QString AttributeBaseName(AttributeFile file)
{
    switch (file) {
    case AttributeFile::Hints:
        return QStringLiteral("Hints");
    case AttributeFile::Alignment:
        return QStringLiteral("Alignment");
    case AttributeFile::RequiresDll:
        return QStringLiteral("Requires_dll");
    case AttributeFile::DependGroups:
        return QStringLiteral("Depend_groups");
    case AttributeFile::ComboboxList:
        return QStringLiteral("Combobox_list");
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new file kind lacks its case.
    return QString();
}

// This count has to agree with the number of values written per entry. A different count would
// make look-ups report complete entries as cut short, or make RemoveEntry take lines of the next
// entry.
int AttributeValueLineCount(AttributeFile file)
{
    return file == AttributeFile::Hints || file == AttributeFile::RequiresDll ? 2 : 1;
}

QString AttributeExtension(AttributeForm form)
{
    return form == AttributeForm::Committed ? QStringLiteral(".ini") : QStringLiteral(".temp");
}

QString AttributeFilePath(const QString &componentPath, AttributeFile file, AttributeForm form)
{
    return componentPath + QLatin1Char('/') + AttributeBaseName(file) + AttributeExtension(form);
}

QString EntryKeyLine(const QString &id)
{
    return QStringLiteral("ID=") + id;
}

// ---- Entry operations ----

namespace {

// The entry whose key line stands at keyLine (-1: none).
EntryLookup entryAt(const QStringList &lines, int keyLine, int valueLineCount)
{
    EntryLookup entry;
    entry.keyLine = keyLine;
    if (entry.keyLine < 0)
        return entry;
    const int first = entry.keyLine + 1;
    // Caps the count at what the list still holds. With 10 lines, a key at index 8 and two values
    // wanted, first is 9 and available is 1, so the entry is Truncated with one value. A key on
    // the last line gives 0 and an empty value list.
    const int available = int(qMin<qsizetype>(valueLineCount, lines.size() - first));
    entry.values = lines.mid(first, available);
    entry.status = available == valueLineCount ? EntryLookup::Found : EntryLookup::Truncated;
    return entry;
}

} // namespace

EntryLookup FindEntry(const QStringList &lines, const QString &id, int valueLineCount)
{
    return entryAt(lines, int(lines.indexOf(EntryKeyLine(id))), valueLineCount);
}

// The list is kept as a member because find reads the value lines from it later. Changes the
// caller then makes to its own list are not seen, so a changed file needs a new index.
AttributeIndex::AttributeIndex(const QStringList &lines) : m_lines(lines)
{
    // An entry takes at least two lines, its key and one value, so half the line count is enough
    // room for well-formed files.
    m_firstKeyLine.reserve(lines.size() / 2);
    for (int i = 0; i < lines.size(); ++i) {
        // Keeping only the first position of a key line matches the indexOf search in FindEntry. A
        // value line that itself begins with "ID=" is indexed too, since FindEntry would match it
        // as well.
        if (lines[i].startsWith(QLatin1String("ID=")) && !m_firstKeyLine.contains(lines[i]))
            m_firstKeyLine.insert(lines[i], i);
    }
}

EntryLookup AttributeIndex::find(const QString &id, int valueLineCount) const
{
    // The hash is keyed by the whole key line, prefix included, so the ID is turned into one
    // before the search. The -1 for an absent key becomes NotFound in entryAt.
    return entryAt(m_lines, m_firstKeyLine.value(EntryKeyLine(id), -1), valueLineCount);
}

void AppendEntry(QStringList &lines, const QString &id, const QStringList &values)
{
    // An entry cut short by the end of the file would take the new entry's lines as its values:
    // it is completed with empty lines first, which read as its missing values did.
    const qsizetype size = lines.size();
    // Only a key among the last values.size() lines can lack values, so the scan starts there.
    // With 5 lines and two values it checks indexes 3 and 4.
    for (qsizetype i = qMax<qsizetype>(0, size - values.size()); i < size; ++i) {
        // A repeated key line is passed over, because look-ups stop at the first one and never
        // read values after a later copy.
        if (lines.at(i).startsWith(QLatin1String("ID=")) && lines.indexOf(lines.at(i)) == i) {
            // Counts the lines the entry still lacks. With 5 lines and two values, a key at index
            // 4 needs 4 + 2 + 1 - 5 = 2 empty lines, and one at index 3 needs 1.
            for (qsizetype missing = i + values.size() + 1 - size; missing > 0; --missing)
                lines.append(QString());
            break;
        }
    }
    lines.append(EntryKeyLine(id));
    lines.append(values);
}

bool ReplaceEntry(QStringList &lines, const QString &id, const QStringList &values)
{
    const qsizetype key = lines.indexOf(EntryKeyLine(id));
    if (key < 0)
        return false;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Lines are overwritten by position without looking at their content, so values must have
        // as many items as an entry of this file has value lines. One more would overwrite the
        // next entry's key line.
        const qsizetype at = key + 1 + i;
        if (at < lines.size())
            lines[at] = values.at(i);
        else
            lines.append(values.at(i)); // an entry cut short at the end of the file is completed
    }
    return true;
}

void ReplaceOrAppendEntry(QStringList &lines, const QString &id, const QStringList &values)
{
    if (!ReplaceEntry(lines, id, values))
        AppendEntry(lines, id, values);
}

bool RemoveEntry(QStringList &lines, const QString &id, int valueLineCount)
{
    const qsizetype key = lines.indexOf(EntryKeyLine(id));
    if (key < 0)
        return false;
    // Limits the removal to the lines that exist. For a key on the last line with two value lines
    // expected, the count is min(3, 1) = 1.
    const qsizetype count = qMin<qsizetype>(1 + valueLineCount, lines.size() - key);
    lines.remove(key, count);
    return true;
}

// ---- File-level operations ----

LineList LoadAttributeLines(const QString &path)
{
    // LoadLines throws for a file it cannot read, so a missing one is caught beforehand. A file
    // that exists but cannot be read still throws, which keeps the callers from saving an empty
    // list over it.
    return fileExists(path) ? LoadLines(path) : LineList();
}

EntryLookup FindEntryInFile(const QString &path, const QString &id, int valueLineCount)
{
    return FindEntry(LoadAttributeLines(path).lines, id, valueLineCount);
}

void AppendEntryToFile(const QString &path, const QString &id, const QStringList &values)
{
    LineList list = LoadAttributeLines(path);
    AppendEntry(list.lines, id, values);
    SaveLines(path, list);
}

bool ReplaceEntryInFile(const QString &path, const QString &id, const QStringList &values)
{
    // The encoding travels inside the LineList from load to save, so changing only list.lines
    // keeps the file's encoding and byte-order mark.
    LineList list = LoadAttributeLines(path);
    const bool replaced = ReplaceEntry(list.lines, id, values);
    SaveLines(path, list);
    return replaced;
}

void ReplaceOrAppendEntryInFile(const QString &path, const QString &id, const QStringList &values)
{
    LineList list = LoadAttributeLines(path);
    ReplaceOrAppendEntry(list.lines, id, values);
    SaveLines(path, list);
}

bool RemoveEntryFromFile(const QString &path, const QString &id, int valueLineCount)
{
    LineList list = LoadAttributeLines(path);
    const bool removed = RemoveEntry(list.lines, id, valueLineCount);
    SaveLines(path, list);
    return removed;
}

// ---- Working copies ----

void MakeWorkingCopies(const QString &componentPath)
{
    static const QList<AttributeFile> order = {AttributeFile::RequiresDll, AttributeFile::DependGroups,
                                               AttributeFile::ComboboxList, AttributeFile::Hints,
                                               AttributeFile::Alignment};
    StoreErrorList failures;
    for (const AttributeFile file : order) {
        failures.attempt([&] {
            const QString working = AttributeFilePath(componentPath, file, AttributeForm::Working);
            // The old copy goes before the committed file is read. If that read or the write then
            // fails, no stale copy is left for CommitWorkingCopies to put over the committed file.
            RemoveFileIfExists(working);
            SaveLines(working, LoadAttributeLines(AttributeFilePath(componentPath, file, AttributeForm::Committed)));
        });
    }
    failures.throwIfAny();
}

void CommitWorkingCopies(const QString &componentPath)
{
    // Errors are not collected here: the first failing load or save throws out of the loop, and
    // the files after it keep their previous committed content.
    for (const AttributeFile file : AllAttributeFiles()) {
        const QString working = AttributeFilePath(componentPath, file, AttributeForm::Working);
        // A working copy that has gone missing (another editor's shutdown deleted it, say) must not
        // cost the component its committed file: keep that one as it is.
        if (!fileExists(working))
            continue;
        // Each committed file is replaced atomically; the working copies stay, so a failure part-way
        // leaves the element page's work whole and a later commit writes every file again.
        SaveLines(AttributeFilePath(componentPath, file, AttributeForm::Committed), LoadLines(working));
    }
}

void DiscardWorkingCopies(const QString &componentPath)
{
    static const QList<AttributeFile> order = {AttributeFile::DependGroups, AttributeFile::ComboboxList,
                                               AttributeFile::RequiresDll, AttributeFile::Hints,
                                               AttributeFile::Alignment};
    StoreErrorList failures;
    for (const AttributeFile file : order)
        failures.attempt([&] { RemoveFileIfExists(AttributeFilePath(componentPath, file, AttributeForm::Working)); });
    failures.throwIfAny();
}

// ---- Typed attributes ----

ElementHints HintsOf(const EntryLookup &entry)
{
    return ElementHints{entry.value(0), entry.value(1)};
}

// The text is compared exactly, so "01" or "1 " gives Centre. An absent entry has an empty
// value(0) and ends there too.
LabelAlignment AlignmentOf(const EntryLookup &entry)
{
    const QString value = entry.value(0);
    if (value == QLatin1String("1"))
        return LabelAlignment::Left;
    if (value == QLatin1String("3"))
        return LabelAlignment::Right;
    return LabelAlignment::Centre;
}

DllRequirements RequiresDllOf(const EntryLookup &entry)
{
    return DllRequirements{entry.value(0) == QLatin1String("1"), entry.value(1) == QLatin1String("1")};
}

bool FlagOf(const EntryLookup &entry)
{
    return entry.value(0) == QLatin1String("1");
}

ElementHints ReadHints(const QStringList &lines, const QString &id, bool *truncated)
{
    return HintsOf(lookUp(lines, id, AttributeFile::Hints, truncated));
}

LabelAlignment ReadAlignment(const QStringList &lines, const QString &id, bool *truncated)
{
    return AlignmentOf(lookUp(lines, id, AttributeFile::Alignment, truncated));
}

LabelAlignment ReadAlignmentAsInteger(const QStringList &lines, const QString &id, bool *truncated)
{
    const std::optional<int> number = ParseInteger(lookUp(lines, id, AttributeFile::Alignment, truncated).value(0));
    // An empty optional equals neither number, so the dereference below happens only when
    // ParseInteger returned a value.
    if (number == int(LabelAlignment::Left) || number == int(LabelAlignment::Right))
        return LabelAlignment(*number);
    return LabelAlignment::Centre;
}

DllRequirements ReadRequiresDll(const QStringList &lines, const QString &id, bool *truncated)
{
    return RequiresDllOf(lookUp(lines, id, AttributeFile::RequiresDll, truncated));
}

bool ReadDependentChildren(const QStringList &lines, const QString &id, bool *truncated)
{
    return FlagOf(lookUp(lines, id, AttributeFile::DependGroups, truncated));
}

bool ReadChildrenAsDropDown(const QStringList &lines, const QString &id, bool *truncated)
{
    return FlagOf(lookUp(lines, id, AttributeFile::ComboboxList, truncated));
}

// ---- Steps of value editors ----

int ReadIncrementStep(const QString &elementFolder)
{
    const QString path = elementFolder + QLatin1Char('/') + kIncrementFileName;
    if (!fileExists(path))
        return 1;
    const QStringList lines = LoadLines(path).lines;
    // An existing file may hold no lines at all, and first() must not be called on an empty list.
    if (lines.isEmpty())
        return 1;
    return ParseInteger(lines.first()).value_or(1);
}

void WriteIncrementStep(const QString &elementFolder, const QString &stepText)
{
    // The text is split because SaveLines ends each list item with its own line end. Of a text
    // with several lines, ReadIncrementStep uses only the first.
    SaveLines(elementFolder + QLatin1Char('/') + kIncrementFileName,
              LineList{SplitLines(stepText), TextEncoding::Ansi});
}

void PendingIncrements::append(const QString &id, const QString &stepText)
{
    m_pairs.append(qMakePair(id, stepText));
}

std::optional<QString> PendingIncrements::stepOf(const QString &id) const
{
    // Searching from the newest pair backwards makes the last step win: after appending "2" and
    // then "5" for one ID, the result is "5". WritePendingIncrements agrees, as its later writes
    // replace the earlier ones.
    for (auto it = m_pairs.crbegin(); it != m_pairs.crend(); ++it)
        if (it->first == id)
            return it->second;
    return std::nullopt;
}

void WritePendingIncrements(const QString &componentPath, const PendingIncrements &pending)
{
    for (const auto &pair : pending.pairs()) {
        const QString folder = ElementFolderPath(componentPath, pair.first); // empty for an unsafe ID
        // Folders are not created here, so a step for an element without a folder is dropped
        // silently. A failed write throws and leaves the remaining pairs unwritten.
        if (!folder.isEmpty() && folderExists(folder))
            WriteIncrementStep(folder, pair.second);
    }
}
