/*
 * Turns element folders on disk into lists of files, decides from each path alone where the file
 * goes in the mod and for which language and DLL, and answers from those lists which files replace
 * one another. Folder reading places each file as it is found; the clash search and the result for
 * a set of chosen elements then combine those places with the elements' DLL requirements. Elements
 * refer to their parents by index in the same list, so a list must not be reordered. Waiting files
 * must be added after the reading and before the questions.
 */
#include "ModFiles.h"

#include "Paths.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

bool sameName(QStringView a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The texts must equal the folder names on disk, "Standart dll" included. An unknown name gives
// nothing, which makes PlaceOfElementFile treat the file as one the mod does not take.
std::optional<DllVariant> variantFolder(QStringView name)
{
    if (sameName(name, "Standart dll"))
        return DllVariant::Standard;
    if (sameName(name, "Tlmr"))
        return DllVariant::Tolmar;
    if (sameName(name, "Grm"))
        return DllVariant::Grenmoor;
    return std::nullopt;
}

// "Rus" or "Eng"; "Common" (where allowed) gives an unset language and true.
bool languageFolder(QStringView name, bool commonAllowed, std::optional<GameLanguage> &language)
{
    if (sameName(name, "Rus"))
        language = GameLanguage::Russian;
    else if (sameName(name, "Eng"))
        language = GameLanguage::English;
    else if (!(commonAllowed && sameName(name, "Common")))
        return false;
    return true;
}

// The rest of the path from part `first` on; empty when nothing is left (the file is not below
// the role folder).
QString rest(const QList<QStringView> &parts, int first)
{
    QString text;
    for (int i = first; i < parts.size(); ++i) {
        if (i > first)
            text += QLatin1Char('/');
        text += parts.at(i);
    }
    return text;
}

bool isPlaceholder(const QString &path, qint64 size)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return size == 0 && (name == QLatin1String(".keep") || name == QLatin1String(".gitkeep"));
}

// Which element of a radio group an element is chosen with: the radio button itself, or the radio
// button of a value editor of level 2; -1 for anything else.
int radioOf(const QList<ModElement> &elements, int i)
{
    if (elements.at(i).kind == ElementKind::ValueEditor2)
        i = elements.at(i).parent;
    return i >= 0 && elements.at(i).kind == ElementKind::RadioButton ? i : -1;
}

bool allowed(const ModElement &element, DllVariant variant)
{
    return VariantAllows(element.requirements, variant);
}

} // namespace

// Two languages by three DLL variants. DescribeSettings takes a list of this size as "any", and
// the order here is the order in which a clash lists its settings.
const QList<ModSetting> &AllModSettings()
{
    static const QList<ModSetting> settings = {
        {GameLanguage::Russian, DllVariant::Standard}, {GameLanguage::Russian, DllVariant::Tolmar},
        {GameLanguage::Russian, DllVariant::Grenmoor}, {GameLanguage::English, DllVariant::Standard},
        {GameLanguage::English, DllVariant::Tolmar},   {GameLanguage::English, DllVariant::Grenmoor},
    };
    return settings;
}

QString LanguageName(GameLanguage language)
{
    return language == GameLanguage::Russian ? QStringLiteral("Русский") : QStringLiteral("English");
}

QString VariantName(DllVariant variant)
{
    switch (variant) {
    case DllVariant::Standard:
        return QStringLiteral("Стандартная");
    case DllVariant::Tolmar:
        return QStringLiteral("Tolmar");
    case DllVariant::Grenmoor:
        return QStringLiteral("Grenmoor");
    }
    return QString();
}

// Russian with Tolmar and with Grenmoor gives "Русский, Tolmar или Grenmoor". The list must not be
// empty and must hold no setting twice, because the test for "any" compares sizes; FindFileClashes
// builds it so.
QString DescribeSettings(const QList<ModSetting> &settings)
{
    if (settings.size() == AllModSettings().size())
        return QStringLiteral("при любом языке и любой DLL");
    // The variants of each language, as a phrase.
    auto variantsOf = [&settings](GameLanguage language) {
        QStringList names;
        for (DllVariant variant : {DllVariant::Standard, DllVariant::Tolmar, DllVariant::Grenmoor})
            if (settings.contains(ModSetting{language, variant}))
                names << VariantName(variant);
        return names.size() == 3 ? QStringLiteral("любая DLL") : names.join(QStringLiteral(" или "));
    };
    const QString russian = variantsOf(GameLanguage::Russian), english = variantsOf(GameLanguage::English);
    if (russian == english)
        return QStringLiteral("любой язык, ") + russian;
    QStringList parts;
    if (!russian.isEmpty())
        parts << LanguageName(GameLanguage::Russian) + QStringLiteral(", ") + russian;
    if (!english.isEmpty())
        parts << LanguageName(GameLanguage::English) + QStringLiteral(", ") + english;
    return parts.join(QStringLiteral("; "));
}

// "Files for copy/Rus/Assets/a.dds" becomes a copied file for Russian, any DLL, with the target
// "Assets/a.dds"; "XML Req_dll/Tlmr/a.xml" becomes a script for Tolmar, any language. targetFrom
// is the number of leading folders that only choose the role and are cut off the target.
FilePlace PlaceOfElementFile(const QString &pathBelowElementFolder)
{
    const QList<QStringView> parts = QStringView(pathBelowElementFolder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    FilePlace place;
    if (parts.size() < 2)
        return place;
    int targetFrom = -1;
    if (sameName(parts.at(0), "Files for copy")) {
        if (sameName(parts.at(1), "Beyond the Sword")) {
            targetFrom = 2;
        } else if (languageFolder(parts.at(1), false, place.language)) {
            targetFrom = 2;
        } else if (sameName(parts.at(1), "Req_dll") && parts.size() > 3) {
            // Four folders lead here: "Files for copy/Req_dll/Grm/Common/a.dll" gives Grenmoor,
            // any language and the target "a.dll". The size test before it makes parts.at(3)
            // valid.
            place.variant = variantFolder(parts.at(2));
            if (place.variant && languageFolder(parts.at(3), true, place.language))
                targetFrom = 4;
        }
        place.kind = FilePlace::Kind::Copied;
    } else if (sameName(parts.at(0), "XML")) {
        targetFrom = 1;
        place.kind = FilePlace::Kind::XmlScript;
    } else if (sameName(parts.at(0), "XML Req_dll")) {
        place.variant = variantFolder(parts.at(1));
        if (place.variant)
            targetFrom = 2;
        place.kind = FilePlace::Kind::XmlScript;
    }
    // The kind is set above even for folders that were not recognised, so a fresh FilePlace is
    // returned to drop it along with a half-read language or variant. The second test catches a
    // file standing where a folder is expected, as "Files for copy/Rus" with two parts and
    // targetFrom 2.
    if (targetFrom < 0 || targetFrom >= parts.size())
        return FilePlace();
    place.target = rest(parts, targetFrom);
    return place;
}

bool PlaceApplies(const FilePlace &place, const ModSetting &setting)
{
    return place.kind != FilePlace::Kind::Nothing && (!place.language || *place.language == setting.language)
        && (!place.variant || *place.variant == setting.variant);
}

bool VariantAllows(const DllRequirements &requirements, DllVariant variant)
{
    // No requirement lets every variant through. Two requirements are alternatives: with both set,
    // Tolmar and Grenmoor pass and Standard does not.
    if (!requirements.tolmar && !requirements.grenmoor)
        return true;
    return (requirements.tolmar && variant == DllVariant::Tolmar)
        || (requirements.grenmoor && variant == DllVariant::Grenmoor);
}

QString ElementFolderContent::file(const QString &path) const
{
    // byUpperPath holds positions in files, so that list must keep its order after the reading.
    // The returned path has the spelling found on disk.
    const int i = byUpperPath.value(path.toUpper(), -1);
    return i < 0 ? QString() : files.at(i).path;
}

bool ElementFolderContent::bringsSomething() const
{
    return std::any_of(files.begin(), files.end(),
                       [](const ElementFile &file) { return file.place.kind != FilePlace::Kind::Nothing; });
}

ElementFolderContent ReadElementFolder(const QString &folder, bool withSizes)
{
    ElementFolderContent content;
    QString root = folder;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    // For the root "/a/ID_1", seven characters, prefix is 8, and "/a/ID_1/XML/b.xml" becomes
    // "XML/b.xml". A trailing slash left on the root would make the prefix one too long, hence the
    // cut above.
    const qsizetype prefix = root.size() + 1;
    // Each folder of the tree is listed once; the iterator takes each entry's type from the
    // listing itself where the system gives it, so nothing is asked about single entries.
    QStringList pending{root};
    while (!pending.isEmpty()) {
        const QString current = pending.takeLast();
        QDirIterator it(current, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Only the root has this length, as the others in pending lie below it. An empty folder
        // has no entries, so the file system is asked whether it exists at all.
        if (current.size() == root.size())
            content.exists = it.hasNext() || QFileInfo(root).isDir();
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            const QString path = info.filePath();
            const QString below = path.mid(prefix);
            if (info.isDir()) {
                // Links to folders are recorded too, though not entered, so a linked subfolder is
                // not reported as missing.
                content.folders.insert(below.toUpper());
                if (!info.isSymLink() && !info.isJunction()) // a link may lead out of the tree
                    pending.append(path);
                continue;
            }
            ElementFile file;
            file.path = below;
            // A placeholder must be empty to be passed over, so its size is asked whatever withSizes says.
            const bool maybePlaceholder = info.fileName().endsWith(QLatin1String("keep"));
            if (withSizes || maybePlaceholder)
                file.size = info.size();
            if (maybePlaceholder && isPlaceholder(below, file.size))
                continue;
            file.place = PlaceOfElementFile(below);
            content.byUpperPath.insert(below.toUpper(), int(content.files.size()));
            content.files.append(std::move(file));
        }
    }
    return content;
}

// Result i belongs to folder i, and an empty path gives an empty content in its place.
// checkElementFolders relies on this to match the contents to its elements.
QList<ElementFolderContent> ReadElementFolders(const QStringList &folders, bool withSizes)
{
    // Sized in advance so that each task writes to its own slots and no lock is needed.
    std::vector<ElementFolderContent> contents(folders.size());
    // A few folders are not worth the threads.
    const int workers = folders.size() < 64 ? 1 : std::max(1, std::min(QThread::idealThreadCount(), 8));
    std::atomic<qsizetype> next{0};
    auto work = [&] {
        for (qsizetype i = next++; i < folders.size(); i = next++)
            if (!folders.at(i).isEmpty()) // no folder: nothing to read (an empty path is the current folder)
                contents[size_t(i)] = ReadElementFolder(folders.at(i), withSizes);
    };
    if (workers == 1) {
        work();
    } else {
        QThreadPool pool;
        pool.setMaxThreadCount(workers - 1);
        for (int w = 1; w < workers; ++w)
            pool.start(work);
        work(); // this thread reads too
        // The tasks use next, contents and folders by reference, so they must end before the
        // results are moved out.
        pool.waitForDone();
    }
    return QList<ElementFolderContent>(std::make_move_iterator(contents.begin()),
                                       std::make_move_iterator(contents.end()));
}

// Radio buttons with one parent form a group, of which one can be chosen. A value editor of level
// 2 counts as its radio button, so it goes with that button and not with the button's neighbours.
bool CanBeChosenTogether(const QList<ModElement> &elements, int a, int b)
{
    const int radioA = radioOf(elements, a), radioB = radioOf(elements, b);
    return radioA < 0 || radioB < 0 || radioA == radioB
        || elements.at(radioA).parent != elements.at(radioB).parent;
}

QList<FileClash> FindFileClashes(const QList<ModElement> &elements)
{
    struct Copied
    {
        int element;
        const ElementFile *file;
    };
    // Copied files by target path in upper case; most paths have one file, so a group is a small
    // list and the pairs are only looked at where a path is shared.
    QHash<QString, QList<Copied>> byTarget;
    for (int e = 0; e < elements.size(); ++e)
        for (const ElementFile &file : elements.at(e).files)
            if (file.place.kind == FilePlace::Kind::Copied)
                byTarget[file.place.target.toUpper()].append({e, &file});

    QList<FileClash> clashes;
    for (auto group = byTarget.cbegin(); group != byTarget.cend(); ++group) {
        const QList<Copied> &files = group.value();
        for (int i = 0; i < files.size(); ++i) {
            for (int j = i + 1; j < files.size(); ++j) {
                Copied a = files.at(i), b = files.at(j);
                // Gives the clash its order: first is the lower index, so a pair of elements is
                // not reported in both directions.
                if (b.element < a.element)
                    std::swap(a, b);
                const bool sameTarget = a.file->place.target == b.file->place.target;
                // Within one element a pair counts when the spellings differ, since equal targets
                // are an override; between two elements both kinds count, provided that the player
                // can have both.
                if (a.element == b.element ? sameTarget : !CanBeChosenTogether(elements, a.element, b.element))
                    continue; // one element's own override, or never chosen together
                FileClash clash{a.element, b.element, a.file->path, b.file->path,
                                a.file->place.target, b.file->place.target, {}};
                for (const ModSetting &setting : AllModSettings())
                    if (allowed(elements.at(a.element), setting.variant) && allowed(elements.at(b.element), setting.variant)
                        && PlaceApplies(a.file->place, setting) && PlaceApplies(b.file->place, setting))
                        clash.settings.append(setting);
                // A file under "Rus" and one under "Eng" with the same target share no setting, so
                // no clash remains.
                if (!clash.settings.isEmpty())
                    clashes.append(std::move(clash));
            }
        }
    }
    // The hash gives its groups in no fixed order; sorting by elements and then paths makes the
    // list independent of it.
    std::sort(clashes.begin(), clashes.end(), [](const FileClash &x, const FileClash &y) {
        if (x.first != y.first)
            return x.first < y.first;
        if (x.second != y.second)
            return x.second < y.second;
        return x.firstPath < y.firstPath || (x.firstPath == y.firstPath && x.secondPath < y.secondPath);
    });
    return clashes;
}

ModResult WhatTheModGets(const QList<ModElement> &elements, const QList<int> &chosen, const ModSetting &setting)
{
    // An index chosen twice counts once. Ascending order also fixes the order of the scripts and,
    // through the stable sort below, of files with the same target.
    QList<int> order = chosen;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());

    ModResult result;
    QList<ModResultScript> variantScripts;
    for (int e : order) {
        const ModElement &element = elements.at(e);
        // A player reaches an element only through its parents, so their requirements hold too.
        bool reachable = true;
        // Climbs until a barred element or the top, -1. A value editor without requirements under
        // a check box that requires Tolmar is unavailable with the standard DLL.
        for (int up = e; up >= 0 && reachable; up = elements.at(up).parent)
            reachable = allowed(elements.at(up), setting.variant);
        if (!reachable) {
            result.unavailable.append(e);
            continue;
        }
        // Per element, the scripts for any DLL go before those for the chosen one, and each group
        // is sorted by path because the folder reading gives no fixed order.
        QList<ModResultScript> common, own;
        for (const ElementFile &file : element.files) {
            if (!PlaceApplies(file.place, setting))
                continue;
            if (file.place.kind == FilePlace::Kind::Copied)
                result.files.append({file.place.target, e, file.path, file.size, {}});
            else
                (file.place.variant ? own : common).append({e, file.path});
        }
        auto byPath = [](const ModResultScript &x, const ModResultScript &y) { return x.source < y.source; };
        std::sort(common.begin(), common.end(), byPath);
        std::sort(own.begin(), own.end(), byPath);
        result.scripts += common + own;
    }
    std::stable_sort(result.files.begin(), result.files.end(), [](const ModResultFile &x, const ModResultFile &y) {
        return QString::compare(x.target, y.target, Qt::CaseInsensitive) < 0;
    });
    // Neighbours after the sort: each run of one path in any letter case.
    for (int first = 0; first < result.files.size();) {
        int end = first + 1;
        while (end < result.files.size()
               && QString::compare(result.files.at(end).target, result.files.at(first).target, Qt::CaseInsensitive) == 0)
            ++end;
        // Notes the clash on both files. Two files of one element are not a clash, and an element
        // that brings the path twice is listed once.
        for (int i = first; i < end; ++i)
            for (int j = first; j < end; ++j)
                if (result.files.at(j).element != result.files.at(i).element
                    && !result.files.at(i).clashesWith.contains(result.files.at(j).element))
                    result.files[i].clashesWith.append(result.files.at(j).element);
        first = end;
    }
    return result;
}

// Each record gives one element at the same index, labels included; leaving one out would make the
// Parent indices of the records point to the wrong elements.
QList<ModElement> ModElementsOf(const QList<ElementRecord> &records, const QString &componentPath, bool withSizes)
{
    QList<ModElement> elements;
    elements.reserve(records.size());
    QStringList folders;
    QList<int> withFolder; // the elements whose folders are read, in the order of folders
    for (const ElementRecord &record : records) {
        ModElement element;
        element.id = record.Id;
        element.kind = record.Kind;
        element.parent = record.Parent;
        element.requirements = DllRequirements{record.RequiresTolmar, record.RequiresGrenmoor};
        if (record.Kind != ElementKind::Label) {
            folders << ResolveCase(ElementFolderPath(componentPath, record.Id));
            withFolder << int(elements.size());
        }
        elements.append(std::move(element));
    }
    QList<ElementFolderContent> contents = ReadElementFolders(folders, withSizes);
    // Records of a check box, a label and a radio button give withFolder 0 and 2, so the second
    // content goes to element 2.
    for (int i = 0; i < withFolder.size(); ++i)
        elements[withFolder.at(i)].files = std::move(contents[i].files);
    return elements;
}

// A path the element already has keeps its existing entry, and of two copies to one path the first
// is taken. A second call with the same copies adds nothing.
void AddWaitingFiles(QList<ModElement> &elements, const QList<PendingFileCopy> &copies, bool withSizes)
{
    if (copies.isEmpty())
        return;
    QHash<QString, QList<int>> byId; // upper-cased ID -> the elements with a folder of that name
    QList<QSet<QString>> held(elements.size()); // each element's files, upper-cased paths
    for (int i = 0; i < elements.size(); ++i) {
        const ModElement &element = elements.at(i);
        if (element.kind == ElementKind::Label)
            continue;
        byId[element.id.toUpper()].append(i);
        for (const ElementFile &file : element.files)
            held[i].insert(file.path.toUpper());
    }
    for (const PendingFileCopy &copy : copies) {
        const QList<int> targets = byId.value(copy.id.toUpper());
        if (targets.isEmpty() || !IsSafeRelativePath(copy.relativePath))
            continue;
        ElementFile file;
        file.path = copy.relativePath;
        // A placeholder must be empty to be passed over, so its size is asked whatever withSizes says.
        const bool maybePlaceholder = file.path.endsWith(QLatin1String("keep"));
        if (withSizes || maybePlaceholder)
            file.size = QFileInfo(copy.source).size();
        if (maybePlaceholder && isPlaceholder(file.path, file.size))
            continue;
        file.place = PlaceOfElementFile(file.path);
        const QString upper = file.path.toUpper();
        for (int i : targets)
            if (!held[i].contains(upper)) {
                held[i].insert(upper);
                elements[i].files.append(file);
            }
    }
}
