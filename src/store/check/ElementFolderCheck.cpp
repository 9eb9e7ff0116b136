// The element folders' part of the component check: folders, screenshots, steps, what the mod gets.
#include "ComponentChecker.h"

#include "ComponentLock.h"
#include "Cp1251.h"
#include "ElementScript.h"
#include "FileIo.h"
#include "InfoIni.h"
#include "JpegInfo.h"
#include "ModFiles.h"
#include "Naming.h"
#include "Numbers.h"
#include "Paths.h"
#include "ScriptCheck.h"
#include "Sections.h"
#include "StoreError.h"
#include "TextFiles.h"
#include "UnitInfo.h"
#include "Utf8Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace componentcheck {

// Runs after the script has been read, since it needs m_script and m_elements filled. Stray
// folders are judged from the component's listing; then the elements are collected, their trees
// read together and checked one by one, and the questions about the mod as a whole come last, when
// the files are known.
void ComponentChecker::checkElementFolders()
{
    // IDs are upper-cased here because the folder names below are too; a mismatch in letter case
    // would report the folder of a deleted element as stray.
    QSet<QString> deleted;
    if (m_working)
        for (const QString &id : m_working->pendingDeletions)
            deleted.insert(id.toUpper());

    // Folders without an element.
    const QLatin1String prefix("ID_");
    for (int i = 0; i < m_listing.size(); ++i) {
        const QString &name = m_listing.name(i);
        if (!m_listing.isFolder(i) || !name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString id = name.mid(prefix.size()).toUpper();
        if (deleted.contains(id))
            continue;
        const ScriptElement *element = elementOf(id);
        const QString folder = m_path + QLatin1Char('/') + name;
        if (!element)
            warning(folder, 0, QString(),
                    QStringLiteral("Папка %1 не принадлежит ни одному элементу сценария.").arg(name));
        else if (element->code == 5)
            warning(folder, 0, id,
                    aboutElement(id, QStringLiteral("у метки нет папки, папка %1 лишняя.").arg(name)));
    }

    // Must come before the reading: folders, contents, m_modElements and m_modSources are all
    // matched by the same index m from here on.
    collectModElements();
    // Every tree is read first, several at once; every question below is answered from those
    // listings.
    QStringList folders;
    // An element without a folder adds an empty path instead of being left out, which keeps the
    // indices in step; ReadElementFolders passes over empty paths.
    for (int m = 0; m < m_modElements.size(); ++m)
        folders << m_listing.path(QStringLiteral("ID_") + m_modElements.at(m).id, true);
    const QList<ElementFolderContent> contents = ReadElementFolders(folders);
    for (int m = 0; m < m_modElements.size(); ++m)
        checkElementFolder(m_script.elements.at(m_modSources.at(m)), m_modElements[m], folders.at(m),
                           contents.at(m));
    // The commit copies the files of pasted elements into their folders.
    if (m_working)
        AddWaitingFiles(m_modElements, m_working->fileCopies);
    // Needs the files of the folders and the waiting files in place; asked earlier, it would
    // report elements as changing nothing.
    checkWhatTheModGets();
}

// Walks the script once and rebuilds the tree from the order of the elements: a parent is the
// nearest earlier element of the level above. m_modElements and m_modSources grow together, so one
// index serves both.
void ComponentChecker::collectModElements()
{
    // Indexed by code - 1, so code 4 gives ValueEditor2; the order must follow the script's codes,
    // and the range check in the loop keeps the index within the six entries.
    const ElementKind kinds[] = {ElementKind::CheckBox1, ElementKind::CheckBox2, ElementKind::ValueEditor1,
                                 ElementKind::ValueEditor2, ElementKind::Label, ElementKind::RadioButton};
    QHash<int, int> modIndex; // script element -> its entry in m_modElements
    int level1 = -1, level2 = -1; // the current elements of the two levels, as the scan keeps them
    for (int i = 0; i < m_script.elements.size(); ++i) {
        const ScriptElement &element = m_script.elements.at(i);
        // An element skipped here leaves level1 and level2 alone, so the elements after it attach
        // as if it were not there.
        if (!element.complete || element.code < 1 || element.code > 6)
            continue;
        // Codes 1, 3, 2, 4 at indices 0 to 3 give the parents -1, 0, 0 and 2.
        int parent = -1;
        switch (element.code) {
        case 1:
        case 5:
            level1 = i;
            // A new element of level 1 closes the branch before it: a code 4 that follows directly
            // gets no parent instead of an element of the previous branch.
            level2 = -1;
            break;
        case 2:
        case 6:
            parent = level1;
            level2 = i;
            break;
        case 3:
            parent = level1;
            break;
        case 4:
            parent = level2;
            break;
        }
        // Placed after the switch so that an element left out here still counts as a level for
        // those below it. Left out are labels, later elements with an ID already used, and IDs
        // that cannot serve as part of a path.
        if (element.code == 5 || m_elements.value(element.id) != i || !IsSafePathPart(element.id))
            continue;
        ModElement mod;
        mod.id = element.id;
        mod.kind = kinds[element.code - 1];
        mod.parent = modIndex.value(parent, -1);
        mod.requirements = ReadRequiresDll(m_requiresDll, element.id);
        modIndex.insert(i, int(m_modElements.size()));
        m_modElements.append(mod);
        m_modSources.append(i);
    }
}

void ComponentChecker::checkElementFolder(const ScriptElement &element, ModElement &mod, const QString &folder,
                                          const ElementFolderContent &content)
{
    const QString &id = element.id;
    const bool valueEditor = element.code == 3 || element.code == 4;
    if (folder.isEmpty()) {
        // The commit creates it; a value editor's missing folder is an objection of the script.
        if (!m_working && !valueEditor)
            warning(m_path + QStringLiteral("/ID_") + id, 0, id,
                    aboutElement(id, QStringLiteral("нет папки элемента ID_%1; редактор создаст её, когда "
                                                    "элементы будут сохранены.")
                                         .arg(id)));
        // A value editor may have a pending step before its folder exists. With both paths empty,
        // checkStep looks at that step alone and otherwise returns.
        if (valueEditor && m_working)
            checkStep(element, QString(), QString());
        return;
    }
    mod.files = content.files;
    // Finds a file in any letter case and returns its path as spelled on disk; a file that is not
    // there gives an empty text, which the checks below take as nothing to read.
    auto pathOf = [&](const QString &name) {
        const QString found = content.file(name);
        return found.isEmpty() ? found : folder + QLatin1Char('/') + found;
    };
    if (!m_working)
        checkSubfolders(folder, id, content);
    if (element.code == 1 || element.code == 2 || element.code == 6) {
        checkScreenshots(pathOf(QStringLiteral("screenshot.jpg")), pathOf(QStringLiteral("eng_screenshot.jpg")), id);
        checkUnitDescription(pathOf(QStringLiteral("InfoBigRus.txt")), id);
        checkUtf8(pathOf(QStringLiteral("InfoBigEng.txt")));
    }
    if (valueEditor)
        checkStep(element, pathOf(QStringLiteral("Increment.ini")), folder);
}

// All missing folders go into one warning, so an empty element folder does not give a finding for
// each of them. content.folders holds upper-cased paths, hence the toUpper in the lookup.
void ComponentChecker::checkSubfolders(const QString &folder, const QString &id, const ElementFolderContent &content)
{
    QStringList missing;
    for (const QString &subpath : ElementFolderSubpaths())
        if (!content.folders.contains(subpath.toUpper()))
            missing << subpath;
    if (missing.isEmpty())
        return;
    QStringList shown = missing.mid(0, 3);
    if (missing.size() > 3)
        shown << QStringLiteral("ещё %1").arg(missing.size() - 3);
    warning(folder, 0, id,
            aboutElement(id, QStringLiteral("в папке элемента нет вложенных папок (%1: %2); редактор создаст их, "
                                            "когда элементы будут сохранены.")
                                 .arg(missing.size())
                                 .arg(shown.join(QStringLiteral(", ")))));
}

void ComponentChecker::checkScreenshots(const QString &main, const QString &english, const QString &id)
{
    for (const QString &path : {main, english}) {
        const std::optional<QByteArray> bytes = readListed(path);
        if (!bytes)
            continue;
        const JpegHeaderInfo info = ReadJpegHeader(*bytes);
        const QString name = QFileInfo(path).fileName();
        if (!info.size) {
            error(path, 0, id, aboutElement(id, QStringLiteral("скриншот %1 не является рисунком JPEG: %2.")
                                                    .arg(name, info.error)));
            continue;
        }
        const int w = info.size->width(), h = info.size->height();
        switch (CheckScreenshotSize(w, h)) {
        case ScreenshotSizeVerdict::Accepted:
            break;
        case ScreenshotSizeVerdict::TooLarge:
            error(path, 0, id,
                  aboutElement(id, QStringLiteral("скриншот %1 слишком большой (%2 x %3 пикселей): не больше %4 "
                                                  "пикселей по ширине и %5 по высоте.")
                                       .arg(name)
                                       .arg(w)
                                       .arg(h)
                                       .arg(ScreenshotMaxWidth)
                                       .arg(ScreenshotMaxHeight)));
            break;
        case ScreenshotSizeVerdict::TooSmall:
            error(path, 0, id,
                  aboutElement(id, QStringLiteral("скриншот %1 слишком маленький (%2 x %3 пикселей): не меньше %4 "
                                                  "пикселей по ширине и высоте.")
                                       .arg(name)
                                       .arg(w)
                                       .arg(h)
                                       .arg(ScreenshotMinSide)));
            break;
        }
    }
    // Goes by the presence of the files, not their contents: a main screenshot that is there but
    // broken has its own error above and does not bring this warning.
    if (main.isEmpty() && !english.isEmpty())
        warning(english, 0, id,
                aboutElement(id, QStringLiteral("есть \"английский\" скриншот, но нет основного: \"английский\" "
                                                "не будет показан.")));
}

void ComponentChecker::checkUnitDescription(const QString &path, const QString &id)
{
    const std::optional<QByteArray> bytes = readListed(path);
    if (!bytes)
        return;
    // Works on the raw bytes, before the decoding below, where UTF-8 text would turn into ordinary
    // Windows-1251 characters; passing them on also saves a second read.
    checkUtf8(path, *bytes);
    const QStringList description = ParseUnitDescription(SplitLines(DecodeCp1251(*bytes))).lines;
    const int shown = m_options.displayedLineCount ? m_options.displayedLineCount(description)
                                                   : int(description.size());
    if (shown > UnitDescriptionMaxLines)
        warning(path, 0, id,
                aboutElement(id, QStringLiteral("описание юнита занимает %1 строк, показываются только %2.")
                                     .arg(shown)
                                     .arg(UnitDescriptionMaxLines)));
}

// The step comes from the first source that has one: the pending steps of the open page, then the
// file, and with neither there is nothing to check. file and line follow the source, so the
// finding points where the step is or will be written.
void ComponentChecker::checkStep(const ScriptElement &element, const QString &incrementPath, const QString &folder)
{
    QString stepText;
    QString file = incrementPath;
    int line = 1;
    if (m_working && m_working->increments.stepOf(element.id)) {
        stepText = *m_working->increments.stepOf(element.id);
        file = folder.isEmpty() ? m_path + QStringLiteral("/ID_") + element.id : folder;
        file += QStringLiteral("/Increment.ini");
        line = 0;
    } else if (!incrementPath.isEmpty()) {
        const std::optional<QByteArray> bytes = read(incrementPath);
        if (!bytes)
            return;
        // The step is the first line. value(0) gives an empty text for a file without lines, where
        // at(0) would go out of range.
        stepText = DecodeLineList(*bytes).lines.value(0);
    } else {
        return; // step 1
    }
    const std::optional<int> step = ParseInteger(stepText);
    if (!step) {
        error(file, line, element.id,
              aboutElement(element.id, QStringLiteral("шаг %1 не целое число: построение дерева элементов "
                                                      "прервётся.")
                                           .arg(quoted(stepText))));
        return;
    }
    // From 10 to 20 the range is 10: a step of 10 passes and 11 is reported. The subtraction is
    // done in 64 bits because limits of -2000000000 and 2000000000 lie 4000000000 apart, more than
    // an int holds. Without both limits, or when they are equal or reversed, there is no range to
    // compare with.
    if (element.minimum && element.maximum && *element.maximum > *element.minimum
        && qint64(*step) > qint64(*element.maximum) - *element.minimum)
        warning(file, line, element.id,
                aboutElement(element.id, QStringLiteral("шаг %1 больше диапазона значений от %2 до %3.")
                                             .arg(*step)
                                             .arg(*element.minimum)
                                             .arg(*element.maximum)));
}

void ComponentChecker::checkWhatTheModGets()
{
    // An element with children may have no files of its own and still be useful as the way to
    // them, so it is not reported as changing nothing.
    QList<bool> hasChildren(m_modElements.size(), false);
    for (const ModElement &element : m_modElements)
        if (element.parent >= 0)
            hasChildren[element.parent] = true;
    for (int m = 0; m < m_modElements.size(); ++m) {
        const ModElement &element = m_modElements.at(m);
        // A folder holding just a screenshot and a description still counts as empty here, as the
        // place of such files is Nothing.
        if (hasChildren.at(m) || std::any_of(element.files.begin(), element.files.end(), [](const ElementFile &file) {
                return file.place.kind != FilePlace::Kind::Nothing;
            }))
            continue;
        warning(elementFolder(m), 0, element.id,
                aboutElement(element.id, QStringLiteral("ничего не меняет в моде: в папке элемента нет ни файлов "
                                                        "для копирования, ни XML-сценариев.")));
    }

    // Each clash is reported once, on the element that comes first in the script: FindFileClashes
    // puts the lower index in first, and m_modElements keeps the script's order.
    for (const FileClash &clash : FindFileClashes(m_modElements)) {
        const QString &first = m_modElements.at(clash.first).id, &second = m_modElements.at(clash.second).id;
        const QString file = elementFolder(clash.first) + QLatin1Char('/') + clash.firstPath;
        const QString where = DescribeSettings(clash.settings);
        if (!clash.letterCaseOnly())
            warning(file, 0, first,
                    aboutElement(first, QStringLiteral("файл %1 приносит в мод и элемент с ID = %2 (%3): игрок "
                                                       "может выбрать оба, и один файл заменит другой.")
                                            .arg(clash.firstTarget, second, where)));
        else if (clash.first == clash.second)
            warning(file, 0, first,
                    aboutElement(first, QStringLiteral("файлы %1 и %2 различаются только регистром букв (%3): в "
                                                       "Windows это один файл, один заменит другой.")
                                            .arg(clash.firstTarget, clash.secondTarget, where)));
        else
            warning(file, 0, first,
                    aboutElement(first, QStringLiteral("файл %1 и файл %2 элемента с ID = %3 различаются только "
                                                       "регистром букв (%4): в Windows это один файл, один заменит "
                                                       "другой.")
                                            .arg(clash.firstTarget, clash.secondTarget, second, where)));
    }
}

// An element may have files without a folder on disk, namely those waiting to be copied, so the
// path the folder would have is given when the listing has none.
QString ComponentChecker::elementFolder(int modElement) const
{
    const QString id = m_modElements.at(modElement).id;
    const QString found = m_listing.path(QStringLiteral("ID_") + id, true);
    return found.isEmpty() ? m_path + QStringLiteral("/ID_") + id : found;
}

void ComponentChecker::checkUtf8(const QString &path)
{
    if (const std::optional<QByteArray> bytes = readListed(path))
        checkUtf8(path, *bytes);
}

void ComponentChecker::checkUtf8(const QString &path, const QByteArray &bytes)
{
    const int line = Utf8WithoutMarkLine(bytes);
    if (line > 0)
        warning(path, line, QString(),
                QStringLiteral("Файл сохранён в UTF-8 без метки BOM, а редактор и генератор читают его как "
                               "Windows-1251: русские буквы будут искажены. Сохраните файл в кодировке "
                               "Windows-1251 (редактор предложит перевести его при открытии компонента)."));
}

// Looks just at the component folder itself, since it goes by m_listing; files in element folders
// are not searched.
void ComponentChecker::checkLeftovers()
{
    if (m_working)
        return;
    // While an editor holds the component, its working copies are that editor's unsaved work.
    std::optional<LockHolder> holder;
    // The lock is asked about when the first working copy turns up, and then once: a component
    // without such files costs no look at the lock, and several copies share one answer.
    bool asked = false;
    for (int i = 0; i < m_listing.size(); ++i) {
        const QString &name = m_listing.name(i);
        if (m_listing.isFolder(i) || !name.endsWith(QLatin1String(".temp"), Qt::CaseInsensitive))
            continue;
        if (!asked) {
            asked = true;
            LockHolder found;
            if (IsHeldByAnotherEditor(m_path, &found))
                holder = found;
        }
        // The same file gets opposite advice: keep it while another editor has the component open,
        // delete it if none does.
        if (holder)
            warning(m_path + QLatin1Char('/') + name, 0, QString(),
                    QStringLiteral("Рабочая копия редактора, в котором компонент сейчас открыт (процесс %1 на "
                                   "компьютере %2): в ней его несохранённые изменения. Генератор её не читает; "
                                   "не удаляйте её.")
                        .arg(holder->pid)
                        .arg(holder->host.isEmpty() ? QStringLiteral("?") : holder->host));
        else
            warning(m_path + QLatin1Char('/') + name, 0, QString(),
                    QStringLiteral("Рабочая копия, оставшаяся от остановленного редактора: генератор её не "
                                   "читает, её можно удалить."));
    }
}

} // namespace componentcheck
