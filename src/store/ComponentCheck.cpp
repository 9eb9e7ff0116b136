/*
 * Checks a component of an add-on store, or a whole store, and returns everything found as a list
 * of errors and warnings with Russian texts, each tied to a path, a line (0 when it concerns no
 * particular line) and, where known, an element ID. A checker object takes one listing of the
 * component folder, then goes through the settings, the element script, the attribute files, the
 * element folders and leftover working copies. The later steps use what the earlier ones stored:
 * the parsed script, the index of its IDs and the DLL lines. When an element page is being edited,
 * its unsaved state replaces the script, the steps and the pending file copies on disk.
 * Store-level functions add clashes between component folders, and the helpers at the end sort,
 * count and shorten the findings for display.
 */
#include "ComponentCheck.h"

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

namespace {

const QString kScriptFile = QStringLiteral("Tirno.ini");

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The message about an element, led by its ID; without one, the text as a sentence of its own.
QString aboutElement(const QString &id, const QString &text)
{
    // Both parts go into one two-argument arg() call, so a "%1" that happens to stand inside the
    // ID or the text is not taken for a placeholder.
    if (!id.isEmpty())
        return QStringLiteral("Элемент с ID = %1: %2").arg(id, text);
    // The messages begin in lower case because they usually follow the colon of the ID prefix;
    // here the first letter is raised instead, so "перед строкой" becomes "Перед строкой". An
    // empty text stays empty.
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// A folder as an absolute, clean path with "/" separators and no trailing one.
QString absoluteFolder(const QString &path)
{
    // The order matters: separators are converted first, a relative path is then resolved against
    // the current directory, and cleaning last removes "." and ".." parts and a trailing "/". So
    // "store/x/../A/" ends in "store/A". checkSettings cuts the folder name after the last "/",
    // and FindingFileRelativeTo compares text prefixes; both rely on this form.
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

// The entries of one folder, looked up ignoring letter case as the generator's platform does.
class FolderListing
{
public:
    FolderListing() = default;
    // The listing is a snapshot: entries made or removed later are not seen. A path that is
    // missing or is a file leaves the object empty with readable() false, which run() turns into
    // its single error.
    explicit FolderListing(const QString &folder) : m_folder(folder)
    {
        m_readable = QFileInfo(folder).isDir();
        if (!m_readable)
            return;
        // The iterator knows each entry's type from the folder listing itself where the system
        // tells it, so that listing a folder asks nothing about its entries one by one.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo entry = it.fileInfo();
            m_names.append(entry.fileName());
            m_folders.append(entry.isDir());
            // The index is that of the name just appended, so m_names and m_folders must grow
            // together before this line. Where the file system allows two names that differ only
            // in case, the later one takes the key, while both can still be reached by index.
            m_entries.insert(m_names.last().toUpper(), int(m_names.size()) - 1);
        }
    }

    bool readable() const { return m_readable; }
    int size() const { return int(m_names.size()); }
    const QString &name(int i) const { return m_names.at(i); }
    bool isFolder(int i) const { return m_folders.at(i); }

    // The path of the entry named so (in any letter case) of this kind, or an empty text.
    QString path(const QString &name, bool folder = false) const
    {
        // An entry of the other kind counts as absent, so a folder called "info.ini" is not
        // offered as a file. The result keeps the spelling found on disk, which matters where file
        // names are case-sensitive.
        const int i = m_entries.value(name.toUpper(), -1);
        if (i < 0 || m_folders.at(i) != folder)
            return QString();
        return m_folder + QLatin1Char('/') + m_names.at(i);
    }

private:
    QString m_folder;
    bool m_readable = false;
    QStringList m_names;
    QList<bool> m_folders;
    QHash<QString, int> m_entries; // upper-cased name -> index
};

// Checks one component in a single pass. An object is meant for one run(): the members fill up
// step by step and are not reset, and the findings keep the order in which the checks made them.
class ComponentChecker
{
public:
    // The options are held by reference and the page state by a plain pointer, so both must
    // outlive the checker. A null page state means that the component is checked as it lies on
    // disk.
    ComponentChecker(const QString &componentPath, const ComponentCheckOptions &options)
        : m_path(absoluteFolder(componentPath)), m_options(options), m_working(options.working)
    {
    }

    QList<CheckFinding> run()
    {
        m_listing = FolderListing(m_path);
        if (!m_listing.readable()) {
            error(m_path, 0, QString(), QStringLiteral("Папка компонента не найдена или недоступна."));
            return m_findings;
        }
        // The order of these calls is a dependency. checkScript fills m_script and m_elements,
        // which the attribute files need to recognise entries without an element; the attribute
        // pass stores the DLL lines that collectModElements reads from checkElementFolders. Moved
        // earlier, those checks would work on empty data and report false findings.
        checkSettings();
        checkScript();
        for (AttributeFile file : AllAttributeFiles())
            checkAttributeFile(file);
        checkElementFolders();
        checkLeftovers();
        return m_findings;
    }

private:
    // ---- Findings ----

    void add(FindingSeverity severity, const QString &file, int line, const QString &id, const QString &message)
    {
        m_findings.append(CheckFinding{severity, file, line, id, message});
    }
    void error(const QString &file, int line, const QString &id, const QString &message)
    {
        add(FindingSeverity::Error, file, line, id, message);
    }
    void warning(const QString &file, int line, const QString &id, const QString &message)
    {
        add(FindingSeverity::Warning, file, line, id, message);
    }

    // Gives a path that can be shown in a finding even when the file is absent: the spelling on
    // disk if the listing has it, else the name as asked for. A non-empty result therefore does
    // not prove that the file exists; use m_listing.path() for that.
    QString fileIn(const QString &name) const
    {
        const QString found = m_listing.path(name);
        return found.isEmpty() ? m_path + QLatin1Char('/') + name : found;
    }

    // Reads a file of the component; a failure becomes an error finding and gives nothing.
    std::optional<QByteArray> read(const QString &path)
    {
        try {
            return ReadWholeFile(path);
        } catch (const StoreError &failure) {
            error(path, 0, QString(), failure.text());
            return std::nullopt;
        }
    }

    // The same for a path from a listing: nothing when the listing had no such file.
    std::optional<QByteArray> readListed(const QString &path)
    {
        return path.isEmpty() ? std::nullopt : read(path);
    }

    // ---- info.ini and Version_requires.ini ----

    void checkSettings()
    {
        // The text after the last "/" is the folder name in the spelling the caller passed, not
        // the one on disk. The identifier and the rename check below both work on it.
        const QString folderName = m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1);
        checkVersion();

        const QString infoPath = m_listing.path(QStringLiteral("info.ini"));
        if (infoPath.isEmpty()) {
            // Without settings the expected folder name cannot be worked out, but the identifier
            // depends on the folder name alone, so it is still checked before leaving.
            error(fileIn(QStringLiteral("info.ini")), 0, QString(),
                  QStringLiteral("Нет файла info.ini: компонент не откроется в редакторе."));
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
        // Maps a field number to its file line, or to 0 when the file ends before that field, so
        // that findings about missing fields point to the file as a whole.
        auto lineOf = [&](int value) { return value < valueLines.size() ? valueLines.at(value) : 0; };
        // The stored line numbers start at 1 and the list indices at 0, hence the "- 1". A missing
        // field reads as an empty text, which makes the mandatory-field check below cover both an
        // empty line and a file that is too short.
        auto text = [&](int value) { return value < valueLines.size() ? lines.at(valueLines.at(value) - 1) : QString(); };

        if (valueLines.size() < 11)
            warning(infoPath, 0, QString(),
                    QStringLiteral("В файле %1 строк значений из 11: недостающие поля получают значения по умолчанию.")
                        .arg(valueLines.size()));
        else if (valueLines.size() > 11)
            warning(infoPath, lineOf(11), QString(),
                    QStringLiteral("В файле %1 строк значений вместо 11: пустая строка или строка значения без \"//\" "
                                   "сдвигает все следующие поля.")
                        .arg(valueLines.size()));

        // Field number and Russian caption of the values that must not be empty. The captions are
        // narrow UTF-8 literals, which is why they go through fromUtf8 below.
        const struct
        {
            int value;
            const char *caption;
        } mandatory[] = {{0, "Название компонента по английски"},
                         {1, "Название компонента по русски"},
                         {2, "Версия компонента"},
                         {4, "Автор"}};
        for (const auto &field : mandatory) {
            if (text(field.value).isEmpty())
                error(infoPath, lineOf(field.value), QString(),
                      QStringLiteral("Не заполнено обязательное поле %1: редактор не примет настройки.")
                          .arg(quoted(QString::fromUtf8(field.caption))));
        }

        // A file that ends before the section line already has the warning about the number of
        // values, so nothing is added here.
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
        // Values 7 to 10 are the four counts. The second bound stops at the end of a short file,
        // where the missing fields are covered by the warning about the number of values.
        for (int value = 7; value < 11 && value < valueLines.size(); ++value) {
            if (!ParseInteger(text(value).toUpper()))
                warning(infoPath, lineOf(value), QString(),
                        QStringLiteral("Количество %1 не целое число: редактор покажет 0.").arg(quoted(text(value))));
        }

        // The comparison is made only for a usable identifier; otherwise the error from
        // checkIdentifier already says that the folder name has to change. The subsection is taken
        // from the present folder name, while section, author and English name come from the
        // settings. The comparison is case-sensitive, so a difference in letter case alone is
        // reported too.
        if (checkIdentifier(folderName)) {
            const QString expected = ComponentFolderName(settings.section, SubsectionFromFolderName(folderName),
                                                         settings.author, settings.englishName);
            if (expected != folderName)
                warning(infoPath, 0, QString(),
                        QStringLiteral("Имя папки компонента не соответствует настройкам: по разделу, автору и "
                                       "названию папка называется %1. Редактор переименует папку при сохранении "
                                       "настроек.")
                            .arg(quoted(expected)));
        }
    }

    // Returns whether the identifier derived from the folder name is acceptable and records the
    // error itself, so a caller needs the result only to decide whether to go on.
    bool checkIdentifier(const QString &folderName)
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

    void checkVersion()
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

    // ---- Tirno.ini ----

    void checkScript()
    {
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

        // The lookup of the first line gives 0 for objections whose text is no known ID. That does
        // no harm, because objectionText uses the number only for a repeated ID.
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

        for (int i = 0; i < m_script.elements.size(); ++i) {
            const ScriptElement &element = m_script.elements.at(i);
            // Only the first element with an ID is entered, so elementOf() and collectModElements
            // settle a repeated ID in favour of the earlier block. The numbers are checked for
            // each complete value editor (codes 3 and 4), repeated or not.
            if (!m_elements.contains(element.id))
                m_elements.insert(element.id, i);
            if (element.complete && (element.code == 3 || element.code == 4))
                checkNumbers(element);
        }

        // An empty script is reported only if there are no objections either: when the parser
        // stopped at its very first block, the objection already explains why no element came out.
        if (bytes.isEmpty() || (m_script.elements.isEmpty() && m_script.objections.isEmpty())) {
            warning(m_scriptPath, 0, QString(), QStringLiteral("В сценарии нет ни одного элемента."));
        } else if (m_script.endScriptLine == 0) {
            // A last block cut short is an objection above.
            warning(m_scriptPath, 0, QString(), QStringLiteral("Сценарий не заканчивается строкой {END_SCRIPT}."));
        }
    }

    // Builds the sentence for one objection in lower case, as aboutElement expects. The meaning of
    // objection.text depends on the reason: it may be a marker line, a value or an ID. The switch
    // has no default branch, so compilers that warn about unhandled enumerators can point out a
    // new reason; such a value would give an empty text.
    static QString objectionText(const ScriptObjectionAt &objection, int firstLineOfId)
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
        case ScriptObjection::NotInteger:
            // The same reason covers two situations. If the rejected line is an ordinary value,
            // such as "abc" where the minimum belongs, the number is wrong; if it is a marker, the
            // block ended early and the next marker was met where a number was expected, so the
            // message speaks of missing lines.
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

    static QString markerRule(const QString &marker)
    {
        if (marker == QLatin1String("{VALUE_EDITOR_1}"))
            return QStringLiteral("редактор значения первого уровня ставится сразу после своего флажка первого уровня");
        if (marker == QLatin1String("{VALUE_EDITOR_2}"))
            return QStringLiteral("редактор значения второго уровня ставится сразу после своего флажка второго "
                                  "уровня или переключателя");
        // Reached for all markers except the two value editors, so a new marker with a placement
        // rule of its own needs its own branch above.
        return QStringLiteral("флажок второго уровня и переключатель ставятся только после флажка первого уровня или "
                              "его дочерних элементов");
    }

    // Compares the limits only when all three numbers were read. The default is tested only for a
    // proper range: with minimum 10 and maximum 5 no default could fit, and a second warning would
    // add nothing. With 0 and 10, the defaults 0 and 10 are both accepted.
    void checkNumbers(const ScriptElement &element)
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

    // Finds the first element with this ID, or null. The pointer leads into m_script.elements, so
    // it is valid only as long as that list is left unchanged, which holds after checkScript.
    const ScriptElement *elementOf(const QString &id) const
    {
        const int i = m_elements.value(id, -1);
        return i < 0 ? nullptr : &m_script.elements.at(i);
    }

    // ---- Attribute files ----

    void checkAttributeFile(AttributeFile file)
    {
        const QString base = AttributeBaseName(file);
        QString path;
        // While a page is being edited, its working copy takes precedence, and the committed file
        // serves when there is none. Without a page state the working copies are ignored here and
        // left to checkLeftovers.
        if (m_working)
            path = m_listing.path(base + AttributeExtension(AttributeForm::Working));
        if (path.isEmpty())
            path = m_listing.path(base + AttributeExtension(AttributeForm::Committed));
        const std::optional<QByteArray> bytes = readListed(path);
        if (!bytes)
            return;
        checkUtf8(path, *bytes);
        const QStringList lines = DecodeLineList(*bytes).lines;
        // Kept as read, before any checks, because ReadRequiresDll later takes its answers from
        // these lines for each element.
        if (file == AttributeFile::RequiresDll)
            m_requiresDll = lines;
        const int valueCount = AttributeValueLineCount(file);
        const QLatin1String key("ID=");

        QHash<QString, int> seen; // ID -> line of its first entry
        int i = 0;
        while (i < lines.size()) {
            if (!lines.at(i).startsWith(key)) {
                warning(path, i + 1, QString(),
                        QStringLiteral("Строка %1 не относится ни к одной записи: запись начинается строкой "
                                       "\"ID=\" и номером элемента.")
                            .arg(quoted(lines.at(i))));
                // Skips the whole run of stray lines, so that one misplaced block gives one
                // warning at its first line instead of one per line.
                while (i < lines.size() && !lines.at(i).startsWith(key))
                    ++i;
                continue;
            }
            const int keyLine = i;
            const QString id = lines.at(i).mid(key.size());
            // The readers take the value lines by position; a key line among them shows the entry
            // is short, a line that is no key line after them that it is long.
            int values = 0;
            // Counts the lines up to the next key or the end of the file. Take two value lines per
            // entry and the lines "ID=7", "1", "ID=8", "0", "0", "1": entry 7 has one value and is
            // short, the scan goes on at index 2, and entry 8 has three and is long. Only the
            // first two values of entry 8 are passed on for checking.
            while (keyLine + 1 + values < lines.size() && !lines.at(keyLine + 1 + values).startsWith(key))
                ++values;
            i = keyLine + 1 + values;
            const QStringList entry = lines.mid(keyLine + 1, qMin(values, valueCount));

            // Being short is an error only at the end of the file, where a reader that takes lines
            // by position runs out of them. In the middle it would take the following lines as
            // values, so the same shortage is a warning there.
            if (values < valueCount && i >= lines.size())
                error(path, keyLine + 1, id,
                      aboutElement(id, QStringLiteral("запись обрывается в конце файла: %1 строк значений из %2, "
                                                      "построение дерева элементов прервётся.")
                                           .arg(values)
                                           .arg(valueCount)));
            else if (values != valueCount)
                warning(path, keyLine + 1, id,
                        aboutElement(id, QStringLiteral("в записи %1 строк значений вместо %2.").arg(values).arg(valueCount)));

            if (seen.contains(id)) {
                warning(path, keyLine + 1, id,
                        aboutElement(id, QStringLiteral("повторная запись, действует только первая (строка %1).")
                                             .arg(seen.value(id))));
                // The values of a repeated entry have no effect, so they are not checked. The scan
                // position was already moved past the entry, which keeps this jump from looping.
                continue;
            }
            seen.insert(id, keyLine + 1);
            if (!elementOf(id))
                warning(path, keyLine + 1, id,
                        aboutElement(id, QStringLiteral("элемента с таким ID нет в сценарии, запись лишняя.")));
            checkAttributeValues(file, path, keyLine, id, entry);
        }
    }

    // Checks the values of one entry against the rule of its file; all the value lines of an entry
    // share one rule. Hints are free text and accept anything. The comparison is with exact text,
    // so "01" or "1 " breaks the rule as well.
    void checkAttributeValues(AttributeFile file, const QString &path, int keyLine, const QString &id,
                              const QStringList &values)
    {
        auto isFlag = [](const QString &value) { return value == QLatin1String("0") || value == QLatin1String("1"); };
        for (int v = 0; v < values.size(); ++v) {
            const QString &value = values.at(v);
            QString rule;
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

    // ---- Element folders ----

    void checkElementFolders()
    {
        // Folders of elements deleted on the page may still be on disk until the changes are
        // saved; without this set they would be reported as belonging to no element. The IDs are
        // upper-cased to match the form cut from the folder names below.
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

        collectModElements();
        // Every tree is read first, several at once; every question below is answered from those
        // listings.
        QStringList folders;
        // One path is added per mod element, empty where the folder is missing. That keeps
        // folders, contents, m_modElements and m_modSources in step, so the same index m can be
        // used in all four.
        for (int m = 0; m < m_modElements.size(); ++m)
            folders << m_listing.path(QStringLiteral("ID_") + m_modElements.at(m).id, true);
        const QList<ElementFolderContent> contents = ReadElementFolders(folders);
        for (int m = 0; m < m_modElements.size(); ++m)
            checkElementFolder(m_script.elements.at(m_modSources.at(m)), m_modElements[m], folders.at(m),
                               contents.at(m));
        // The commit copies the files of pasted elements into their folders.
        if (m_working)
            AddWaitingFiles(m_modElements, m_working->fileCopies);
        checkWhatTheModGets();
    }

    // The elements that have a folder, with their parents and DLL requirements, as the copy rules
    // see them; their files are added as their folders are read.
    void collectModElements()
    {
        // Indexed by the script code minus 1, so the order must follow codes 1 to 6; the range
        // test in the loop protects the access.
        const ElementKind kinds[] = {ElementKind::CheckBox1, ElementKind::CheckBox2, ElementKind::ValueEditor1,
                                     ElementKind::ValueEditor2, ElementKind::Label, ElementKind::RadioButton};
        QHash<int, int> modIndex; // script element -> its entry in m_modElements
        int level1 = -1, level2 = -1; // the current elements of the two levels, as the scan keeps them
        for (int i = 0; i < m_script.elements.size(); ++i) {
            const ScriptElement &element = m_script.elements.at(i);
            if (!element.complete || element.code < 1 || element.code > 6)
                continue;
            // Parents follow from the order of the elements alone. For the codes 1, 3, 6, 4 at
            // indices 0 to 3, the value editor at 1 gets parent 0, the radio button at 2 gets
            // parent 0 and becomes the current second level, and the value editor at 3 gets parent
            // 2. A new first-level element clears the second level.
            int parent = -1;
            switch (element.code) {
            case 1:
            case 5:
                level1 = i;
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
            // Labels have no folder, a repeated ID would bring the same folder twice, and the ID
            // is about to become part of a path. The test comes after the levels are updated, so a
            // skipped element still ends the group before it.
            if (element.code == 5 || m_elements.value(element.id) != i || !IsSafePathPart(element.id))
                continue;
            ModElement mod;
            mod.id = element.id;
            mod.kind = kinds[element.code - 1];
            // Translates the script index into an index of m_modElements. It becomes -1 when there
            // is no parent or when the parent was skipped, as under a label. Parents are entered
            // before their children, so a parent index is smaller than the child's own.
            mod.parent = modIndex.value(parent, -1);
            mod.requirements = ReadRequiresDll(m_requiresDll, element.id);
            modIndex.insert(i, int(m_modElements.size()));
            m_modElements.append(mod);
            m_modSources.append(i);
        }
    }

    // Checks the contents of one element folder and stores its files in mod, on which the clash
    // search depends. Screenshots and descriptions concern check boxes and radio buttons, the step
    // concerns value editors. An empty folder path means that the listing had no such folder.
    void checkElementFolder(const ScriptElement &element, ModElement &mod, const QString &folder,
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
            if (valueEditor && m_working)
                checkStep(element, QString(), QString());
            return;
        }
        mod.files = content.files;
        // Looks a name up in the folder's contents and gives its full path, or an empty text when
        // it is absent. That empty text is what readListed and checkStep take to mean "no such
        // file".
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

    void checkSubfolders(const QString &folder, const QString &id, const ElementFolderContent &content)
    {
        QStringList missing;
        // The lookup key is upper-cased, so folders that differ from the expected names only in
        // letter case count as present.
        for (const QString &subpath : ElementFolderSubpaths())
            if (!content.folders.contains(subpath.toUpper()))
                missing << subpath;
        if (missing.isEmpty())
            return;
        // Names at most three folders to keep the message short: with five missing, it shows the
        // first three and "ещё 2", while the total in front remains 5.
        QStringList shown = missing.mid(0, 3);
        if (missing.size() > 3)
            shown << QStringLiteral("ещё %1").arg(missing.size() - 3);
        warning(folder, 0, id,
                aboutElement(id, QStringLiteral("в папке элемента нет вложенных папок (%1: %2); редактор создаст их, "
                                                "когда элементы будут сохранены.")
                                     .arg(missing.size())
                                     .arg(shown.join(QStringLiteral(", ")))));
    }

    // Either path may be empty, and such a screenshot is skipped. The size limits are applied only
    // when the header gave a size, and one picture failing does not stop the check of the other.
    void checkScreenshots(const QString &main, const QString &english, const QString &id)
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
        // Tests for the presence of the main screenshot, not for its validity: a broken main file
        // has its own error above and does not also cause this warning.
        if (main.isEmpty() && !english.isEmpty())
            warning(english, 0, id,
                    aboutElement(id, QStringLiteral("есть \"английский\" скриншот, но нет основного: \"английский\" "
                                                    "не будет показан.")));
    }

    void checkUnitDescription(const QString &path, const QString &id)
    {
        const std::optional<QByteArray> bytes = readListed(path);
        if (!bytes)
            return;
        checkUtf8(path, *bytes);
        const QStringList description = ParseUnitDescription(SplitLines(DecodeCp1251(*bytes))).lines;
        // The caller may supply a function that counts lines as they are displayed, for instance
        // after wrapping; without one, each line of the parsed description counts as one. The
        // limit itself is still allowed, one line more is not.
        const int shown = m_options.displayedLineCount ? m_options.displayedLineCount(description)
                                                       : int(description.size());
        if (shown > UnitDescriptionMaxLines)
            warning(path, 0, id,
                    aboutElement(id, QStringLiteral("описание юнита занимает %1 строк, показываются только %2.")
                                         .arg(shown)
                                         .arg(UnitDescriptionMaxLines)));
    }

    // The step of a value editor: the pending one of the element page, else "Increment.ini".
    void checkStep(const ScriptElement &element, const QString &incrementPath, const QString &folder)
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
            // value(0) gives an empty text for a file without lines, where at(0) would be an
            // invalid access.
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
        // The range is computed in 64 bits because it may not fit an int: from -2000000000 to
        // 2000000000 it is 4000000000. With limits 0 and 10 a step of 10 passes and 11 is
        // reported. A reversed or empty range is left to checkNumbers.
        if (element.minimum && element.maximum && *element.maximum > *element.minimum
            && qint64(*step) > qint64(*element.maximum) - *element.minimum)
            warning(file, line, element.id,
                    aboutElement(element.id, QStringLiteral("шаг %1 больше диапазона значений от %2 до %3.")
                                                 .arg(*step)
                                                 .arg(*element.minimum)
                                                 .arg(*element.maximum)));
    }

    // ---- What the chosen options put into the mod ----

    void checkWhatTheModGets()
    {
        QList<bool> hasChildren(m_modElements.size(), false);
        for (const ModElement &element : m_modElements)
            if (element.parent >= 0)
                hasChildren[element.parent] = true;
        for (int m = 0; m < m_modElements.size(); ++m) {
            const ModElement &element = m_modElements.at(m);
            // An element with children is passed over even when it has no files of its own, since
            // it can serve to hold them. Otherwise one file with a place in the mod is enough;
            // files of kind Nothing do not count.
            if (hasChildren.at(m) || std::any_of(element.files.begin(), element.files.end(), [](const ElementFile &file) {
                    return file.place.kind != FilePlace::Kind::Nothing;
                }))
                continue;
            warning(elementFolder(m), 0, element.id,
                    aboutElement(element.id, QStringLiteral("ничего не меняет в моде: в папке элемента нет ни файлов "
                                                            "для копирования, ни XML-сценариев.")));
        }

        // Each clash is attached to the file of its first element, and the message names the other
        // side. The branches go from identical targets, through two files of a single element that
        // differ only in letter case, to the same difference between two elements.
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

    // Like fileIn, but for folders: it falls back to the path the folder would have, which is
    // needed for a pasted element whose files are still waiting and whose folder may not exist
    // yet.
    QString elementFolder(int modElement) const
    {
        const QString id = m_modElements.at(modElement).id;
        const QString found = m_listing.path(QStringLiteral("ID_") + id, true);
        return found.isEmpty() ? m_path + QStringLiteral("/ID_") + id : found;
    }

    // ---- Files saved as UTF-8 without a byte-order mark ----

    void checkUtf8(const QString &path)
    {
        if (const std::optional<QByteArray> bytes = readListed(path))
            checkUtf8(path, *bytes);
    }

    void checkUtf8(const QString &path, const QByteArray &bytes)
    {
        // A result of 0 or less means there is nothing to report; a positive one is the line to
        // which the warning points.
        const int line = Utf8WithoutMarkLine(bytes);
        if (line > 0)
            warning(path, line, QString(),
                    QStringLiteral("Файл сохранён в UTF-8 без метки BOM, а редактор и генератор читают его как "
                                   "Windows-1251: русские буквы будут искажены. Сохраните файл в кодировке "
                                   "Windows-1251 (редактор предложит перевести его при открытии компонента)."));
    }

    // ---- Working copies left by an editor that was stopped ----

    void checkLeftovers()
    {
        // With a page state, the check runs on behalf of an editing session, and the working
        // copies are its own current files, not leftovers.
        if (m_working)
            return;
        // While an editor holds the component, its working copies are that editor's unsaved work.
        std::optional<LockHolder> holder;
        bool asked = false;
        for (int i = 0; i < m_listing.size(); ++i) {
            const QString &name = m_listing.name(i);
            if (m_listing.isFolder(i) || !name.endsWith(QLatin1String(".temp"), Qt::CaseInsensitive))
                continue;
            // The lock is queried at the first working copy and the answer kept for the rest, so a
            // component without such files causes no query, and all of its warnings agree about
            // the holder.
            if (!asked) {
                asked = true;
                LockHolder found;
                if (IsHeldByAnotherEditor(m_path, &found))
                    holder = found;
            }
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

    QString m_path;
    const ComponentCheckOptions &m_options;
    const ElementPageState *m_working;
    FolderListing m_listing;
    // Set by checkScript even when the script does not exist, so that findings have a path to
    // name.
    QString m_scriptPath;
    ScriptCheckReport m_script;
    QHash<QString, int> m_elements; // ID -> index of its first element in m_script.elements
    QStringList m_requiresDll;      // the "Requires_dll" lines the check read
    QList<ModElement> m_modElements; // the elements with a folder
    // Runs parallel to m_modElements: entry m of both lists describes the same element, so they
    // have to be extended together.
    QList<int> m_modSources;         // their indices in m_script.elements
    QList<CheckFinding> m_findings;
};

} // namespace

QList<CheckFinding> CheckComponent(const QString &componentPath, const ComponentCheckOptions &options)
{
    return ComponentChecker(componentPath, options).run();
}

// Checks each component on its own, then adds what shows only when the folders are compared. The
// findings come grouped by component; sorting them is left to the caller through SortFindings.
QList<CheckFinding> CheckStore(const QString &storePath, const ComponentCheckOptions &options)
{
    const QString store = absoluteFolder(storePath);
    QList<CheckFinding> findings;
    for (const QString &folder : ListStore(store + QLatin1Char('/')))
        findings += CheckComponent(store + QLatin1Char('/') + folder, options);
    return findings + CheckStoreFolders(store);
}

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
        if (byName.contains(name)) {
            findings.append({FindingSeverity::Error, path, 0, QString(),
                             QStringLiteral("Папки компонентов %1 и %2 различаются только регистром букв: в Windows "
                                            "это одна папка.")
                                 .arg(quoted(byName.value(name)), quoted(folder))});
            // Folders that differ only in letter case already have an error, so the identifier
            // test is skipped and the pair is not reported twice.
            continue;
        }
        byName.insert(name, folder);
        const QString identifier = ComponentIdentifier(folder).toUpper();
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
    qsizetype i = 0, j = 0;
    // Walks both texts with separate positions, because digit runs of different length, such as
    // "8" and "008", move them by different amounts. A run is compared as a number only where both
    // sides have a digit; otherwise single characters are compared.
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const qsizetype startA = i, startB = j;
            while (i < a.size() && a.at(i).isDigit())
                ++i;
            while (j < b.size() && b.at(j).isDigit())
                ++j;
            QStringView digitsA = QStringView(a).mid(startA, i - startA), digitsB = QStringView(b).mid(startB, j - startB);
            const qsizetype lengthA = digitsA.size(), lengthB = digitsB.size();
            // Leading zeros are dropped, but the last digit is kept, so that "0" and "000" both
            // become "0". After that the longer run is the greater number, and runs of equal
            // length compare as text; no conversion to an integer takes place, so long runs cannot
            // overflow.
            while (digitsA.size() > 1 && digitsA.front() == QLatin1Char('0'))
                digitsA = digitsA.mid(1);
            while (digitsB.size() > 1 && digitsB.front() == QLatin1Char('0'))
                digitsB = digitsB.mid(1);
            if (digitsA.size() != digitsB.size())
                return digitsA.size() < digitsB.size() ? -1 : 1;
            if (const int digits = digitsA.compare(digitsB); digits != 0)
                return digits;
            // Decides at once, before the rest of the paths is looked at: "ID_8/z" comes before
            // "ID_08/a". This keeps the files of two such folders from mixing in the sorted list.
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
    // One text has ended here. The difference is -1 when only b goes on, 1 when only a does and 0
    // when both have ended, so a folder comes before the files inside it.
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

// Shortens a path for display. The file path only has its separators converted and is not made
// absolute, so it should be absolute already, as the paths made by the checks above are. The
// comparison is case-sensitive.
QString FindingFileRelativeTo(const CheckFinding &finding, const QString &base)
{
    const QString root = absoluteFolder(base);
    const QString file = QDir::fromNativeSeparators(finding.file);
    // The added "/" keeps a neighbour with a longer name out: for the base "/data/store", the file
    // "/data/store/A/info.ini" becomes "A/info.ini", while "/data/store2/A" does not match and is
    // returned whole.
    if (file.startsWith(root + QLatin1Char('/')))
        return QDir::toNativeSeparators(file.mid(root.size() + 1));
    if (file == root)
        return QStringLiteral(".");
    return QDir::toNativeSeparators(file);
}
