#include "VersionDiff.h"

#include "AttributeFiles.h"
#include "ChangedFolders.h"
#include "StoreError.h"
#include "TextFiles.h"
#include "VersionFiles.h"
#include "VersionSnapshot.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

const QString kScriptFile = QStringLiteral("TIRNO.INI");
const QString kIncrementFile = QStringLiteral("INCREMENT.INI");

// The element ID of an element folder's file ("ID_12/screenshot.jpg" -> "12"); empty for any other.
QString elementIdOf(const QString &path)
{
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash < 3 || !path.startsWith(QLatin1String("ID_"), Qt::CaseInsensitive))
        return QString();
    return path.mid(3, slash - 3).toUpper();
}

bool isStepFile(const QString &path)
{
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    return slash > 0 && path.indexOf(QLatin1Char('/'), slash + 1) < 0 && path.mid(slash + 1).toUpper() == kIncrementFile;
}

// The files the element script and attribute files are, by upper-cased name at the component's top.
const QStringList &scriptFiles()
{
    static const QStringList names = [] {
        QStringList list{kScriptFile};
        for (const AttributeFile file : AllAttributeFiles())
            list << (AttributeBaseName(file) + QStringLiteral(".ini")).toUpper();
        return list;
    }();
    return names;
}

// The element script and the attribute files of one side, read.
struct Texts
{
    QStringList script;
    QList<ElementRecord> records;
    QHash<QString, int> indexOf;              // element ID -> index in records
    QList<AttributeIndex> attributes;         // in the order of AllAttributeFiles()
};

// The texts read lately, by the objects they were read from: the history compares the newest
// version again and again (each recording, each version chosen in the list).
constexpr int kTextsKept = 4;

QList<QPair<QString, std::shared_ptr<const Texts>>> &textsRead()
{
    static QList<QPair<QString, std::shared_ptr<const Texts>>> cache;
    return cache;
}

// One side of the comparison: its files by path, and its script and attribute files when read.
struct Side
{
    QHash<QString, ManifestEntry> files;      // file entries by path
    QHash<QString, ManifestEntry> topFiles;   // file entries at the top, by upper-cased name
    std::shared_ptr<const Texts> texts;

    explicit Side(const QList<ManifestEntry> &entries)
    {
        files.reserve(entries.size());
        for (const ManifestEntry &entry : entries) {
            if (entry.isFolder())
                continue;
            files.insert(entry.path, entry);
            if (!entry.path.contains(QLatin1Char('/')))
                topFiles.insert(entry.path.toUpper(), entry);
        }
    }

    QString nameOf(const QString &topName) const { return topFiles.value(topName).name; }

    QStringList linesOf(const QString &topName, const ContentStore &store, const QHash<QString, QByteArray> &known) const
    {
        const auto found = topFiles.constFind(topName);
        if (found == topFiles.cend())
            return QStringList();
        const auto bytes = known.constFind(found->name);
        return DecodeLineList(bytes != known.cend() ? *bytes : ReadManifestContent(store, *found)).lines;
    }

    void read(const ContentStore &store, const QHash<QString, QByteArray> &known)
    {
        QString key;
        for (const QString &name : scriptFiles())
            key += nameOf(name) + QLatin1Char(':');
        for (const auto &entry : std::as_const(textsRead())) {
            if (entry.first == key) {
                texts = entry.second;
                return;
            }
        }
        auto made = std::make_shared<Texts>();
        made->script = linesOf(kScriptFile, store, known);
        made->records = ScanElementScript(made->script);
        for (int i = 0; i < int(made->records.size()); ++i)
            made->indexOf.insert(made->records.at(i).Id, i);
        for (const AttributeFile file : AllAttributeFiles())
            made->attributes << AttributeIndex(linesOf((AttributeBaseName(file) + QStringLiteral(".ini")).toUpper(), store, known));
        texts = made;
        if (textsRead().size() >= kTextsKept)
            textsRead().removeFirst();
        textsRead().append({key, texts});
    }

    const QList<ElementRecord> &records() const { return texts->records; }

    QString parentOf(const ElementRecord &record) const
    {
        return record.Parent < 0 ? QString() : texts->records.at(record.Parent).Id;
    }

    QStringList entry(int file, const QString &id) const
    {
        const int count = AttributeValueLineCount(AllAttributeFiles().at(file));
        const EntryLookup lookup = texts->attributes.at(file).find(id, count);
        return lookup.status == EntryLookup::NotFound ? QStringList() : lookup.values;
    }
};

bool sameBlock(const Texts &old, const ElementRecord &was, const Texts &now, const ElementRecord &is)
{
    return was.LastLine - was.FirstLine == is.LastLine - is.FirstLine
        && std::equal(old.script.cbegin() + was.FirstLine, old.script.cbegin() + was.LastLine + 1,
                      now.script.cbegin() + is.FirstLine);
}

// The positions (in `order`) that are not on a longest increasing run: the elements that moved.
QSet<int> outOfOrder(const QList<int> &order)
{
    QList<int> tails, tailIndex, previous(order.size(), -1);
    for (int i = 0; i < int(order.size()); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), order.at(i));
        const int length = int(at - tails.begin());
        if (at == tails.end()) {
            tails.append(order.at(i));
            tailIndex.append(i);
        } else {
            *at = order.at(i);
            tailIndex[length] = i;
        }
        previous[i] = length > 0 ? tailIndex.at(length - 1) : -1;
    }
    QSet<int> inRun;
    for (int i = tailIndex.isEmpty() ? -1 : tailIndex.last(); i >= 0; i = previous.at(i))
        inRun.insert(i);
    QSet<int> moved;
    for (int i = 0; i < int(order.size()); ++i)
        if (!inRun.contains(i))
            moved.insert(i);
    return moved;
}

} // namespace

VersionSummary VersionDiff::summary() const
{
    VersionSummary summary;
    for (const ElementDiff &element : elements) {
        if (element.difference == ElementDifference::Added)
            ++summary.added;
        else if (element.difference == ElementDifference::Removed)
            ++summary.removed;
        else
            ++summary.changed;
    }
    summary.texts = int(texts.size());
    for (const FileDiff &file : files) {
        if (file.difference == FileDifference::Added)
            ++summary.filesAdded;
        else if (file.difference == FileDifference::Removed)
            ++summary.filesRemoved;
        else
            ++summary.filesChanged;
    }
    return summary;
}

VersionDiff DiffManifests(const QList<ManifestEntry> &before, const QList<ManifestEntry> &after, const ContentStore &store,
                          const QHash<QString, QByteArray> &known)
{
    VersionDiff diff;
    Side old(before), now(after);

    // Files: every one of an element folder or the top, but the script and attribute files.
    QStringList paths = old.files.keys() + now.files.keys();
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const QString &path : std::as_const(paths)) {
        if (!path.contains(QLatin1Char('/')) && scriptFiles().contains(path.toUpper()))
            continue;
        const auto was = old.files.constFind(path), is = now.files.constFind(path);
        FileDiff file;
        file.elementId = elementIdOf(path);
        file.path = path;
        if (was == old.files.cend()) {
            file.difference = FileDifference::Added;
            file.after = *is;
        } else if (is == now.files.cend()) {
            file.difference = FileDifference::Removed;
            file.before = *was;
        } else if (was->name != is->name) {
            file.before = *was;
            file.after = *is;
        } else {
            continue;
        }
        diff.files << file;
    }

    // Elements and texts: read only when the script or an attribute file differs.
    bool scriptsDiffer = false;
    for (const QString &name : scriptFiles())
        scriptsDiffer = scriptsDiffer || old.nameOf(name) != now.nameOf(name);
    QSet<QString> stepChanged;
    for (const FileDiff &file : std::as_const(diff.files))
        if (!file.elementId.isEmpty() && isStepFile(file.path))
            stepChanged.insert(file.elementId);
    if (!scriptsDiffer && stepChanged.isEmpty())
        return diff;
    old.read(store, known);
    now.read(store, known);
    // An attribute file whose content is the same on both sides has the same entries for every element.
    QList<int> attributesDiffer;
    for (int f = 0; f < int(AllAttributeFiles().size()); ++f) {
        const QString name = (AttributeBaseName(AllAttributeFiles().at(f)) + QStringLiteral(".ini")).toUpper();
        if (old.nameOf(name) != now.nameOf(name))
            attributesDiffer << f;
    }

    // Moves: an element under another parent has moved; among the elements that keep their parent,
    // the fewest that explain the new order of each parent's children have moved.
    QHash<QString, QList<int>> orderUnder, placesUnder;  // by parent: older places, newer places
    QSet<int> moved;
    for (int i = 0; i < int(now.records().size()); ++i) {
        const ElementRecord &record = now.records().at(i);
        const int was = old.texts->indexOf.value(record.Id, -1);
        if (was < 0)
            continue;
        const QString parent = now.parentOf(record);
        if (old.parentOf(old.records().at(was)) != parent) {
            moved.insert(i);
            continue;
        }
        orderUnder[parent] << was;
        placesUnder[parent] << i;
    }
    for (auto it = orderUnder.cbegin(); it != orderUnder.cend(); ++it)
        for (const int at : outOfOrder(it.value()))
            moved.insert(placesUnder.value(it.key()).at(at));

    for (int i = 0; i < int(now.records().size()); ++i) {
        const ElementRecord &record = now.records().at(i);
        ElementDiff element{record.Id, ElementDifference::Added, record.Kind, record.CaptionRus, now.parentOf(record)};
        const int was = old.texts->indexOf.value(record.Id, -1);
        if (was < 0) {
            diff.elements << element;
            continue;
        }
        const ElementRecord &previous = old.records().at(was);
        const bool isMoved = moved.contains(i);
        bool isChanged = !sameBlock(*old.texts, previous, *now.texts, record) || stepChanged.contains(record.Id);
        for (qsizetype f = 0; f < attributesDiffer.size() && !isChanged; ++f)
            isChanged = old.entry(attributesDiffer.at(f), record.Id) != now.entry(attributesDiffer.at(f), record.Id);
        if (!isMoved && !isChanged)
            continue;
        element.difference = isMoved && isChanged ? ElementDifference::MovedAndChanged
                             : isMoved            ? ElementDifference::Moved
                                                  : ElementDifference::Changed;
        diff.elements << element;
        if (!isChanged)
            continue;
        const int hints = int(AllAttributeFiles().indexOf(AttributeFile::Hints));
        const ElementHints hintsBefore = HintsOf(old.texts->attributes.at(hints).find(record.Id, AttributeValueLineCount(AttributeFile::Hints)));
        const ElementHints hintsAfter = HintsOf(now.texts->attributes.at(hints).find(record.Id, AttributeValueLineCount(AttributeFile::Hints)));
        const QList<TextDiff> texts{
            {record.Id, QStringLiteral("Название (англ.)"), previous.CaptionEng, record.CaptionEng},
            {record.Id, QStringLiteral("Название (рус.)"), previous.CaptionRus, record.CaptionRus},
            {record.Id, QStringLiteral("Подсказка (рус.)"), hintsBefore.rus, hintsAfter.rus},
            {record.Id, QStringLiteral("Подсказка (англ.)"), hintsBefore.eng, hintsAfter.eng}};
        for (const TextDiff &text : texts)
            if (text.before != text.after)
                diff.texts << text;
    }
    for (const ElementRecord &record : old.records())
        if (!now.texts->indexOf.contains(record.Id))
            diff.elements << ElementDiff{record.Id, ElementDifference::Removed, record.Kind, record.CaptionRus,
                                         old.parentOf(record)};
    return diff;
}

VersionDiff DiffVersions(const QString &componentFolder, const QString &olderId, const QString &newerId,
                         const ContentStore &store)
{
    // The parts both versions have hold the same entries on both sides: only the others are read.
    auto partsOf = [&](const QString &id) {
        const QString path = ExistingVersionPath(componentFolder, id, store);
        try {
            return qMakePair(path, ReadVersionFile(path, id).parts);
        } catch (const StoreError &error) {
            throw StoreError(UnreadableVersion(id, path, error.text()));
        }
    };
    const QPair<QString, QStringList> older = partsOf(olderId), newer = partsOf(newerId);
    QSet<QString> shared(older.second.cbegin(), older.second.cend());
    shared.intersect(QSet<QString>(newer.second.cbegin(), newer.second.cend()));
    auto entriesOf = [&](const QString &id, const QPair<QString, QStringList> &version) {
        try {
            return ReadManifestBesides(store, version.second, shared);
        } catch (const StoreError &error) {
            throw StoreError(UnreadableVersion(id, version.first, error.text()));
        }
    };
    return DiffManifests(entriesOf(olderId, older), entriesOf(newerId, newer), store);
}

VersionDiff DiffWithCurrent(const QString &componentFolder, const QString &id, const ContentStore &store)
{
    const NewestVersion newest = NewestVersionOf(componentFolder, store);
    const QString path = ExistingVersionPath(componentFolder, id, store);
    if (newest.isEmpty())
        return DiffManifests(ReadVersion(componentFolder, id, store).entries, SnapshotComponent(componentFolder, store), store);
    QStringList parts;
    try {
        parts = ReadVersionFile(path, id).parts;
    } catch (const StoreError &error) {
        throw StoreError(UnreadableVersion(id, path, error.text()));
    }

    // The folder as it is, measured against the newest version: the files at the top, the
    // subfolders changed since that version was recorded (a file put in, replaced or removed right
    // there) and those it does not know are looked at; every other subfolder is taken as recorded
    // while each of its known files keeps its size and time (and is not from the last seconds).
    SnapshotScope scope;
    scope.folders = QSet<QString>();
    for (const QString &name : SubfoldersChangedSince(componentFolder, newest.info.time))
        scope.folders->insert(name.toUpper());
    scope.checkFiles = true;
    const FolderSnapshot now = SnapshotFolder(componentFolder, store, QDateTime::currentDateTimeUtc(), newest, scope);

    // A part the version shares with the newest one and the snapshot left as it was holds the same
    // entries on both sides: only the others are compared.
    QSet<QString> shared;
    QList<QList<ManifestEntry>> current;
    for (int p = 0; p < int(now.parts.size()); ++p) {
        if (p < parts.size() && p < newest.parts.names.size() && parts.at(p) == newest.parts.names.at(p)
            && !now.changed.contains(p))
            shared.insert(parts.at(p));
        else
            current.append(now.parts.at(p));
    }
    QList<ManifestEntry> before;
    try {
        before = ReadManifestBesides(store, parts, shared);
    } catch (const StoreError &error) {
        throw StoreError(UnreadableVersion(id, path, error.text()));
    }
    return DiffManifests(before, MergeManifestParts(current), store, now.contents);
}
