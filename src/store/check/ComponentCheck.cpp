/*
 * Checks one component folder, or a whole store of them, and gathers the problems as a list of
 * findings instead of stopping at the first. A checker object serves one folder: it lists the
 * folder, then runs its steps in a fixed order, and the steps share the parsed script and the
 * findings list. The script step has to run before the attribute files, because their entries are
 * looked up among the script's elements. A store's check joins the findings of its components with
 * those that only a comparison of folder names can give. The free functions at the end order,
 * count and word the findings for whoever prints them.
 */
#include "ComponentCheck.h"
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

// The methods append '/' and a name to m_path and take the text after its last '/' as the folder
// name, so it has to use '/' and not end in one. A null m_working means that the script on disk is
// checked.
ComponentChecker::ComponentChecker(const QString &componentPath, const ComponentCheckOptions &options)
    : m_path(absoluteFolder(componentPath)), m_options(options), m_working(options.working)
{
}

// Meant for one call per object: neither m_findings nor m_elements is cleared here. The findings
// come back in the order of the steps; SortFindings puts them in file order.
QList<CheckFinding> ComponentChecker::run()
{
    m_listing = FolderListing(m_path);
    // An unreadable folder gives this one error and nothing more, since the later steps would
    // report files as missing that may well be there.
    if (!m_listing.readable()) {
        error(m_path, 0, QString(), QStringLiteral("Папка компонента не найдена или недоступна."));
        return m_findings;
    }
    checkSettings();
    checkScript();
    // Needs the m_script and m_elements left by checkScript(): before it, elementOf() would find
    // nothing and each entry would look like one without an element.
    for (AttributeFile file : AllAttributeFiles())
        checkAttributeFile(file);
    checkElementFolders();
    checkLeftovers();
    return m_findings;
}

// The line is 1-based, and 0 stands for a finding about the whole file or folder. An empty id
// means that no particular element is concerned.
void ComponentChecker::add(FindingSeverity severity, const QString &file, int line, const QString &id, const QString &message)
{
    m_findings.append(CheckFinding{severity, file, line, id, message});
}

void ComponentChecker::error(const QString &file, int line, const QString &id, const QString &message)
{
    add(FindingSeverity::Error, file, line, id, message);
}

void ComponentChecker::warning(const QString &file, int line, const QString &id, const QString &message)
{
    add(FindingSeverity::Warning, file, line, id, message);
}

// Never returns an empty path: a file that the listing lacks gets the path it would have, so that
// a finding about its absence can still name it.
QString ComponentChecker::fileIn(const QString &name) const
{
    const QString found = m_listing.path(name);
    return found.isEmpty() ? m_path + QLatin1Char('/') + name : found;
}

// A StoreError becomes an error finding here, so a caller that gets nullopt just returns and must
// not report the failure again.
std::optional<QByteArray> ComponentChecker::read(const QString &path)
{
    try {
        return ReadWholeFile(path);
    } catch (const StoreError &failure) {
        error(path, 0, QString(), failure.text());
        return std::nullopt;
    }
}

// For files that may be absent: an empty path, which the listing gives for a missing file, yields
// nullopt without a finding, while a failed read yields nullopt with one.
std::optional<QByteArray> ComponentChecker::readListed(const QString &path)
{
    return path.isEmpty() ? std::nullopt : read(path);
}

// Fields of info.ini are known only by position among the value lines, counted from 0: 3 is the
// section, 6 the forum address, 7 to 10 the counts. One stray line therefore shifts all the fields
// after it.
void ComponentChecker::checkSettings()
{
    const QString folderName = m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1);
    // Comes first because it does not depend on info.ini, whose absence or failed read ends this
    // method early.
    checkVersion();

    const QString infoPath = m_listing.path(QStringLiteral("info.ini"));
    if (infoPath.isEmpty()) {
        error(fileIn(QStringLiteral("info.ini")), 0, QString(),
              QStringLiteral("Нет файла info.ini: компонент не откроется в редакторе."));
        // Without settings the expected folder name cannot be built, but the identifier comes from
        // the folder name alone and can still be checked.
        checkIdentifier(folderName);
        return;
    }
    const std::optional<QByteArray> bytes = read(infoPath);
    if (!bytes)
        return;
    checkUtf8(infoPath, *bytes);
    const QStringList lines = SplitLines(DecodeCp1251(*bytes));

    // The reader's counting rule: every line that is not a comment is the next value.
    QList<int> valueLines; // 1-based file line of each value
    for (int i = 0; i < lines.size(); ++i) {
        const QString upper = lines.at(i).left(2).toUpper();
        if (upper != QLatin1String("//") && upper != QLatin1String("\\\\"))
            valueLines.append(i + 1);
    }
    const ComponentSettings settings = ParseInfoIniLines(lines);
    auto lineOf = [&](int value) { return value < valueLines.size() ? valueLines.at(value) : 0; };
    auto text = [&](int value) { return value < valueLines.size() ? lines.at(valueLines.at(value) - 1) : QString(); };

    // Eleven values have the indexes 0 to 10, so in a longer file lineOf(11) is the first surplus
    // one. The line that caused the shift may stand anywhere before it.
    if (valueLines.size() < 11)
        warning(infoPath, 0, QString(),
                QStringLiteral("В файле %1 строк значений из 11: недостающие поля получают значения по умолчанию.")
                    .arg(valueLines.size()));
    else if (valueLines.size() > 11)
        warning(infoPath, lineOf(11), QString(),
                QStringLiteral("В файле %1 строк значений вместо 11: пустая строка или строка значения без \"//\" "
                               "сдвигает все следующие поля.")
                    .arg(valueLines.size()));

    const struct
    {
        int value;
        const char *caption;
    } mandatory[] = {{0, "Название компонента по английски"},
                     {1, "Название компонента по русски"},
                     {2, "Версия компонента"},
                     {4, "Автор"}};
    // Only an entirely empty text counts as not filled in; nothing is trimmed here. Value 3 is not
    // in the table because it has its own check below.
    for (const auto &field : mandatory) {
        if (text(field.value).isEmpty())
            error(infoPath, lineOf(field.value), QString(),
                  QStringLiteral("Не заполнено обязательное поле %1: редактор не примет настройки.")
                      .arg(quoted(QString::fromUtf8(field.caption))));
    }

    // A file too short to have a section has already been warned about above. The message depends
    // on the failure: "abc" is no number and is shown as the first section, while 0 is a number
    // out of range and is shown as no section.
    if (valueLines.size() > 3) {
        const std::optional<int> section = ParseInteger(text(3).toUpper());
        if (!section || *section < 1 || *section > kSectionCount)
            warning(infoPath, lineOf(3), QString(),
                    QStringLiteral("Номер раздела %1 не число от 1 до %2: редактор покажет %3.")
                        .arg(quoted(text(3)))
                        .arg(kSectionCount)
                        .arg(section ? QStringLiteral("компонент без раздела")
                                     : QStringLiteral("первый раздел")));
    }
    if (!IsForumUrlAccepted(settings.url, m_options.forumBaseUrl))
        error(infoPath, lineOf(6), QString(),
              QStringLiteral("Адрес темы %1 не ведёт на форум %2: редактор не примет настройки.")
                  .arg(quoted(settings.url), m_options.forumBaseUrl));
    // The second bound stops at the end of a short file: with 9 values only 7 and 8 are looked at,
    // and the missing two are covered by the warning about the number of lines.
    for (int value = 7; value < 11 && value < valueLines.size(); ++value) {
        if (!ParseInteger(text(value).toUpper()))
            warning(infoPath, lineOf(value), QString(),
                    QStringLiteral("Количество %1 не целое число: редактор покажет 0.").arg(quoted(text(value))));
    }

    // An unusable identifier is already an error, so the name is compared only after that check
    // passes. The subsection is taken from the folder name itself; section, author and English
    // name come from the settings.
    if (checkIdentifier(folderName)) {
        const QString expected = ComponentFolderName(settings.section, SubsectionFromFolderName(folderName),
                                                     settings.author, settings.englishName);
        // The comparison is exact, so a difference in letter case alone also gives the warning.
        if (expected != folderName)
            warning(infoPath, 0, QString(),
                    QStringLiteral("Имя папки компонента не соответствует настройкам: по разделу, автору и "
                                   "названию папка называется %1. Редактор переименует папку при сохранении "
                                   "настроек.")
                        .arg(quoted(expected)));
    }
}

// Reports the bad name itself and returns false, so callers add no finding of their own. The
// finding is put on the folder, not on info.ini, because the name is what has to change.
bool ComponentChecker::checkIdentifier(const QString &folderName)
{
    const QString identifier = ComponentIdentifier(folderName);
    if (IsValidIdentifier(identifier))
        return true;
    error(m_path, 0, QString(),
          QStringLiteral("Имя папки компонента не годится для идентификатора %1: допустимы только буквы, цифры и "
                         "\"_\". Редактор не примет настройки компонента.")
              .arg(identifier));
    return false;
}

// Only the first line counts, and a component without this file gets no finding. A version equal
// to or below kEditorDataVersion passes.
void ComponentChecker::checkVersion()
{
    const QString path = m_listing.path(QStringLiteral("Version_requires.ini"));
    const std::optional<QByteArray> bytes = readListed(path);
    if (!bytes)
        return;
    const QStringList lines = DecodeLineList(*bytes).lines;
    const std::optional<int> version = lines.isEmpty() ? std::nullopt : ParseInteger(lines.first());
    if (!version)
        error(path, lines.isEmpty() ? 0 : 1, QString(),
              QStringLiteral("Версия не целое число: редактор не откроет компонент."));
    else if (*version > kEditorDataVersion)
        error(path, 1, QString(),
              QStringLiteral("Компонент создан в редакторе более высокой версии (%1, у этого редактора %2): "
                             "редактор не откроет компонент.")
                  .arg(*version)
                  .arg(kEditorDataVersion));
}

// Fills m_script and m_elements for the later steps. The early returns leave both empty, and
// entries in the attribute files are then reported as having no element.
void ComponentChecker::checkScript()
{
    // Set before the first return, since the warning about the missing file needs a path too.
    m_scriptPath = fileIn(kScriptFile);
    QByteArray bytes;
    if (m_working) {
        // The bytes the commit writes and then checks.
        bytes = EncodeLineList(LineList{m_working->script, m_working->scriptEncoding});
    } else if (m_listing.path(kScriptFile).isEmpty()) {
        warning(m_scriptPath, 0, QString(), QStringLiteral("Нет файла Tirno.ini: в компоненте нет элементов."));
        return;
    } else if (const std::optional<QByteArray> loaded = read(m_scriptPath)) {
        bytes = *loaded;
    } else {
        return;
    }

    checkUtf8(m_scriptPath, bytes);
    m_script = CheckElementScriptFully(bytes, m_path, m_working != nullptr);
    QHash<QString, int> firstLineOfId;
    for (const ScriptElement &element : m_script.elements)
        firstLineOfId.insert(element.id, element.idLine); // the last insert of an ID wins...
    for (auto it = m_script.elements.crbegin(); it != m_script.elements.crend(); ++it)
        firstLineOfId.insert(it->id, it->idLine); // ...so going backwards leaves the first one

    // For a repeated ID the objection's text is the ID, so the lookup finds its first line. For
    // other reasons the looked-up number means nothing, and objectionText() does not use it.
    for (const ScriptObjectionAt &objection : m_script.objections)
        error(m_scriptPath, objection.line, objection.elementId,
              aboutElement(objection.elementId, objectionText(objection, firstLineOfId.value(objection.text))));
    // Blocks the objections above let through, but that give no element.
    for (int i : m_script.shortBlocks) {
        const ScriptElement &element = m_script.elements.at(i);
        error(m_scriptPath, element.markerLine, element.id,
              aboutElement(element.id, QStringLiteral("в блоке со строки %1 только ID и текст, надписи нет: "
                                                      "проверка сценария его пропускает, но элемента не будет ни "
                                                      "в дереве, ни в предпросмотре, ни у игрока.")
                                           .arg(element.markerLine)));
    }

    // m_elements holds indexes into m_script.elements. The first element with an ID keeps it, so
    // elementOf() resolves a repeated ID to its first block.
    for (int i = 0; i < m_script.elements.size(); ++i) {
        const ScriptElement &element = m_script.elements.at(i);
        if (!m_elements.contains(element.id))
            m_elements.insert(element.id, i);
        if (element.complete && (element.code == 3 || element.code == 4))
            checkNumbers(element);
    }

    // When no element was read but there are objections, those errors already explain it, and the
    // warning about an empty script is left out.
    if (bytes.isEmpty() || (m_script.elements.isEmpty() && m_script.objections.isEmpty())) {
        warning(m_scriptPath, 0, QString(), QStringLiteral("В сценарии нет ни одного элемента."));
    } else if (m_script.endScriptLine == 0) {
        // A last block cut short is an objection above.
        warning(m_scriptPath, 0, QString(), QStringLiteral("Сценарий не заканчивается строкой {END_SCRIPT}."));
    }
}

// What objection.text holds depends on the reason: a marker, an offending line or an ID. A new
// reason needs its own case, or its finding gets an empty message.
QString ComponentChecker::objectionText(const ScriptObjectionAt &objection, int firstLineOfId)
{
    switch (objection.reason) {
    case ScriptObjection::FirstElement:
        return QStringLiteral("Первым элементом может быть только флажок первого уровня {CHECKBOX_1} или метка "
                              "{LABEL}, а не %1.")
            .arg(quoted(objection.text));
    case ScriptObjection::MarkerOrder:
        return QStringLiteral("%1 не может стоять здесь: %2.")
            .arg(objection.text, markerRule(objection.text));
    case ScriptObjection::BlockTooShort:
        return QStringLiteral("перед строкой %1 не хватает строк элемента: нужны ID, текст и надпись, у "
                              "редактора значения ещё минимум, максимум и значение по умолчанию.")
            .arg(objection.text);
    // Two mistakes share this reason. If the text is a plain value such as "abc", a number is
    // wrong; if it is a marker such as "{LABEL}", the next block began where a number was
    // expected, so lines are missing.
    case ScriptObjection::NotInteger:
        if (ClassifyScriptLine(objection.text) == ScriptLineKind::Value)
            return QStringLiteral("минимум, максимум и значение по умолчанию должны быть целыми числами, а не %1.")
                .arg(quoted(objection.text));
        return QStringLiteral("перед строкой %1 не хватает строк редактора значения: нужны ID, текст, надпись, "
                              "минимум, максимум и значение по умолчанию.")
            .arg(objection.text);
    case ScriptObjection::RepeatedId:
        return QStringLiteral("ID повторяется, он уже есть в строке %1.").arg(firstLineOfId);
    case ScriptObjection::UnsafeId:
        return QStringLiteral("ID %1 не может быть именем папки: ID состоит из цифр.").arg(quoted(objection.text));
    case ScriptObjection::MissingValueEditorFolder:
        return QStringLiteral("нет папки ID_%1 редактора значения.").arg(objection.text);
    case ScriptObjection::CutShort:
        return QStringLiteral("сценарий обрывается посреди элемента: нет строки {END_SCRIPT}, а элементу не хватает "
                              "строк. Этот элемент и всё, что могло идти после него, прочитать нельзя.");
    }
    return QString();
}

// Only the two value editor markers are told apart by name; whatever else is passed gets the last
// rule, so a marker with another rule needs its own branch.
QString ComponentChecker::markerRule(const QString &marker)
{
    if (marker == QLatin1String("{VALUE_EDITOR_1}"))
        return QStringLiteral("редактор значения первого уровня ставится сразу после своего флажка первого уровня");
    if (marker == QLatin1String("{VALUE_EDITOR_2}"))
        return QStringLiteral("редактор значения второго уровня ставится сразу после своего флажка второго "
                              "уровня или переключателя");
    return QStringLiteral("флажок второго уровня и переключатель ставятся только после флажка первого уровня или "
                          "его дочерних элементов");
}

// Compares only when all three numbers are present. Equal limits count as wrong, so 5 and 5 give
// the first warning, and the default is then not judged, as no range exists. From 0 to 10, a
// default of 10 passes and 12 does not.
void ComponentChecker::checkNumbers(const ScriptElement &element)
{
    if (!element.minimum || !element.maximum || !element.defaultValue)
        return;
    const int min = *element.minimum, max = *element.maximum, def = *element.defaultValue;
    if (min >= max)
        warning(m_scriptPath, element.idLine, element.id,
                aboutElement(element.id, QStringLiteral("минимум %1 не меньше максимума %2.").arg(min).arg(max)));
    else if (def < min || def > max)
        warning(m_scriptPath, element.idLine, element.id,
                aboutElement(element.id, QStringLiteral("значение по умолчанию %1 вне диапазона от %2 до %3.")
                                             .arg(def)
                                             .arg(min)
                                             .arg(max)));
}

// The default is -1 because 0 is a valid index. The pointer leads into m_script.elements and holds
// only as long as that list is unchanged.
const ScriptElement *ComponentChecker::elementOf(const QString &id) const
{
    const int i = m_elements.value(id, -1);
    return i < 0 ? nullptr : &m_script.elements.at(i);
}

void ComponentChecker::checkAttributeFile(AttributeFile file)
{
    const QString base = AttributeBaseName(file);
    QString path;
    // With a working copy the working form is preferred, and the committed form serves where there
    // is no working one. Without a working copy the working form is not looked at.
    if (m_working)
        path = m_listing.path(base + AttributeExtension(AttributeForm::Working));
    if (path.isEmpty())
        path = m_listing.path(base + AttributeExtension(AttributeForm::Committed));
    const std::optional<QByteArray> bytes = readListed(path);
    if (!bytes)
        return;
    checkUtf8(path, *bytes);
    const QStringList lines = DecodeLineList(*bytes).lines;
    // Stored before the entries are examined, so m_requiresDll has all the lines of the file,
    // faulty entries included.
    if (file == AttributeFile::RequiresDll)
        m_requiresDll = lines;
    const int valueCount = AttributeValueLineCount(file);
    const QLatin1String key("ID=");

    QHash<QString, int> seen; // ID -> line of its first entry
    int i = 0;
    while (i < lines.size()) {
        // Can only happen before the first key line, because later lines without a key are counted
        // to the entry above them. The whole run of such lines gives one warning, at its first
        // line.
        if (!lines.at(i).startsWith(key)) {
            warning(path, i + 1, QString(),
                    QStringLiteral("Строка %1 не относится ни к одной записи: запись начинается строкой "
                                   "\"ID=\" и номером элемента.")
                        .arg(quoted(lines.at(i))));
            while (i < lines.size() && !lines.at(i).startsWith(key))
                ++i;
            continue;
        }
        const int keyLine = i;
        const QString id = lines.at(i).mid(key.size());
        // The readers take the value lines by position; a key line among them shows the entry
        // is short, a line that is no key line after them that it is long.
        int values = 0;
        while (keyLine + 1 + values < lines.size() && !lines.at(keyLine + 1 + values).startsWith(key))
            ++values;
        // Moves to the next key line or the end before any of the checks, so the continue below
        // cannot repeat an entry.
        i = keyLine + 1 + values;
        // Surplus lines are cut off, so they add to the warning about the entry's length but their
        // values are not checked.
        const QStringList entry = lines.mid(keyLine + 1, qMin(values, valueCount));

        // A short entry is an error only at the end of the file, where the value lines run out. If
        // two values are due and one is followed by another key line, it is a warning.
        if (values < valueCount && i >= lines.size())
            error(path, keyLine + 1, id,
                  aboutElement(id, QStringLiteral("запись обрывается в конце файла: %1 строк значений из %2, "
                                                  "построение дерева элементов прервётся.")
                                       .arg(values)
                                       .arg(valueCount)));
        else if (values != valueCount)
            warning(path, keyLine + 1, id,
                    aboutElement(id, QStringLiteral("в записи %1 строк значений вместо %2.").arg(values).arg(valueCount)));

        // Comes after the length check, which therefore covers repeated entries as well. The value
        // checks are skipped, as a repeated entry has no effect.
        if (seen.contains(id)) {
            warning(path, keyLine + 1, id,
                    aboutElement(id, QStringLiteral("повторная запись, действует только первая (строка %1).")
                                         .arg(seen.value(id))));
            continue;
        }
        seen.insert(id, keyLine + 1);
        // An entry without an element still has its values checked below.
        if (!elementOf(id))
            warning(path, keyLine + 1, id,
                    aboutElement(id, QStringLiteral("элемента с таким ID нет в сценарии, запись лишняя.")));
        checkAttributeValues(file, path, keyLine, id, entry);
    }
}

void ComponentChecker::checkAttributeValues(AttributeFile file, const QString &path, int keyLine, const QString &id,
                                            const QStringList &values)
{
    // Compares text, not numbers, so "01" or "1 " is no flag.
    auto isFlag = [](const QString &value) { return value == QLatin1String("0") || value == QLatin1String("1"); };
    for (int v = 0; v < values.size(); ++v) {
        const QString &value = values.at(v);
        QString rule;
        // Hints are free text and leave the rule empty, which means no finding. There is no
        // default branch, so a new kind of file passes unchecked until it gets a case.
        switch (file) {
        case AttributeFile::Hints:
            break;
        case AttributeFile::Alignment:
            if (value != QLatin1String("1") && value != QLatin1String("2") && value != QLatin1String("3"))
                rule = QStringLiteral("выравнивание бывает 1 (влево), 2 (по центру) или 3 (вправо)");
            break;
        case AttributeFile::RequiresDll:
        case AttributeFile::DependGroups:
        case AttributeFile::ComboboxList:
            if (!isFlag(value))
                rule = QStringLiteral("значение бывает 1 (да) или 0 (нет)");
            break;
        }
        if (!rule.isEmpty())
            warning(path, keyLine + 2 + v, id,
                    aboutElement(id, QStringLiteral("значение %1 не по правилу: %2; редактор примет его за значение "
                                                    "по умолчанию.")
                                         .arg(quoted(value), rule)));
    }
}

} // namespace componentcheck

using namespace componentcheck;

// Looks at this folder alone. Clashes with other components come from CheckStoreFolders(), and a
// caller who wants them for a single component has to add them, as checkPath() does.
QList<CheckFinding> CheckComponent(const QString &componentPath, const ComponentCheckOptions &options)
{
    return ComponentChecker(componentPath, options).run();
}

// The options go to each component unchanged, so a working script set in them would be used for
// every component of the store.
QList<CheckFinding> CheckStore(const QString &storePath, const ComponentCheckOptions &options)
{
    const QString store = absoluteFolder(storePath);
    QList<CheckFinding> findings;
    for (const QString &folder : ListStore(store + QLatin1Char('/')))
        findings += CheckComponent(store + QLatin1Char('/') + folder, options);
    return findings + CheckStoreFolders(store);
}

// A clash is reported on the later folder in the order of ListStore(), and the message names the
// first. The finding's file is exactly the store path, '/' and the folder name, which checkPath()
// relies on to pick out those of one folder.
QList<CheckFinding> CheckStoreFolders(const QString &storePath)
{
    const QString store = absoluteFolder(storePath);
    QList<CheckFinding> findings;
    const QStringList components = ListStore(store + QLatin1Char('/'));
    // Folder names in any letter case, and identifiers, each with the first folder that had it.
    QHash<QString, QString> byName, byIdentifier;
    for (const QString &folder : components) {
        const QString path = store + QLatin1Char('/') + folder;
        const QString name = folder.toUpper();
        // For "Abc" and "ABC" the second folder gets this error and skips the identifier check, so
        // one clash does not give two findings.
        if (byName.contains(name)) {
            findings.append({FindingSeverity::Error, path, 0, QString(),
                             QStringLiteral("Папки компонентов %1 и %2 различаются только регистром букв: в Windows "
                                            "это одна папка.")
                                 .arg(quoted(byName.value(name)), quoted(folder))});
            continue;
        }
        byName.insert(name, folder);
        const QString identifier = ComponentIdentifier(folder).toUpper();
        // The first folder stays in the table, so a third one with the same identifier is also
        // reported against the first.
        if (byIdentifier.contains(identifier))
            findings.append({FindingSeverity::Error, path, 0, QString(),
                             QStringLiteral("У компонентов %1 и %2 совпадает идентификатор %3.")
                                 .arg(quoted(byIdentifier.value(identifier)), quoted(folder),
                                      ComponentIdentifier(folder))});
        else
            byIdentifier.insert(identifier, folder);
    }
    return findings;
}

namespace {

// Compares two paths ignoring letter case, each run of digits by its value ("ID_8" before "ID_10");
// runs of equal value compare by their length ("ID_8" before "ID_08").
int comparePaths(const QString &a, const QString &b)
{
    // The two positions move separately, because runs of digits with equal value can differ in
    // length, as in "08" and "8".
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const qsizetype startA = i, startB = j;
            while (i < a.size() && a.at(i).isDigit())
                ++i;
            while (j < b.size() && b.at(j).isDigit())
                ++j;
            QStringView digitsA = QStringView(a).mid(startA, i - startA), digitsB = QStringView(b).mid(startB, j - startB);
            const qsizetype lengthA = digitsA.size(), lengthB = digitsB.size();
            // At least one digit is kept, so "000" becomes "0" and compares equal in value to "0".
            while (digitsA.size() > 1 && digitsA.front() == QLatin1Char('0'))
                digitsA = digitsA.mid(1);
            while (digitsB.size() > 1 && digitsB.front() == QLatin1Char('0'))
                digitsB = digitsB.mid(1);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare digit by digit. Nothing is converted to an integer, so a run of any length
            // cannot overflow.
            if (digitsA.size() != digitsB.size())
                return digitsA.size() < digitsB.size() ? -1 : 1;
            if (const int digits = digitsA.compare(digitsB); digits != 0)
                return digits;
            // Decides before the rest of the paths is seen, so files under "ID_8" and "ID_08" do
            // not mix: "ID_8/z" comes before "ID_08/a".
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            continue;
        }
        const QChar x = a.at(i).toCaseFolded(), y = b.at(j).toCaseFolded();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // One path is used up here, and the shorter goes first: for "a" and "a/b" this is 0 - 1, so
    // findings on a folder precede those on its files. Paths that differ only in letter case give
    // 0.
    return (i < a.size()) - (j < b.size());
}

} // namespace

void SortFindings(QList<CheckFinding> &findings)
{
    std::stable_sort(findings.begin(), findings.end(), [](const CheckFinding &a, const CheckFinding &b) {
        const int files = comparePaths(a.file, b.file);
        return files != 0 ? files < 0 : a.line < b.line;
    });
}

int CountFindings(const QList<CheckFinding> &findings, FindingSeverity severity)
{
    return int(std::count_if(findings.begin(), findings.end(),
                             [severity](const CheckFinding &finding) { return finding.severity == severity; }));
}

QString FindingsSummary(const QList<CheckFinding> &findings)
{
    return QStringLiteral("Ошибок: %1, предупреждений: %2")
        .arg(CountFindings(findings, FindingSeverity::Error))
        .arg(CountFindings(findings, FindingSeverity::Warning));
}

// The '/' after the root keeps a sibling out: for the root "/s/A", "/s/A/info.ini" becomes
// "info.ini", while "/s/AB/info.ini" stays a full path. The root itself becomes ".", so the
// printed file is not empty.
QString FindingFileRelativeTo(const CheckFinding &finding, const QString &base)
{
    const QString root = absoluteFolder(base);
    const QString file = QDir::fromNativeSeparators(finding.file);
    if (file.startsWith(root + QLatin1Char('/')))
        return QDir::toNativeSeparators(file.mid(root.size() + 1));
    if (file == root)
        return QStringLiteral(".");
    return QDir::toNativeSeparators(file);
}
