/*
 * Gathers the Russian and English captions and hints of a component's elements, checks incoming
 * texts, plans an import and writes accepted changes into the script and hint lines.
 * ReadComponentTexts supplies the current texts; PlanTextImport compares a file's rows with them
 * and sorts the outcome into refusals, outdated rows and changes, without altering anything.
 * ApplyTextChanges then edits the line lists in memory and runs no text checks, so its changes
 * should have passed CheckText first. The Describe functions turn refusals, changes and outdated
 * rows into Russian messages.
 */
#include "ComponentTexts.h"

#include "AttributeFiles.h"
#include "Cp1251.h"
#include "ScriptEdit.h"

#include <QHash>
#include <QSet>

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The key of one field of one element, for finding repeated rows.
QString rowKey(const QString &id, TextField field)
{
    // The line feed keeps the two parts apart, so no ID ending can run into the field name and
    // make two different pairs look alike.
    return id + QLatin1Char('\n') + TextFieldKey(field);
}

} // namespace

const QString &ElementTexts::text(TextField field, TextLanguage language) const
{
    const bool russian = language == TextLanguage::Russian;
    if (field == TextField::Caption)
        return russian ? captionRus : captionEng;
    return russian ? hintRus : hintEng;
}

int ElementDepth(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Label:
    case ElementKind::CheckBox1:
        return 0;
    case ElementKind::CheckBox2:
    case ElementKind::RadioButton:
    case ElementKind::ValueEditor1:
        return 1;
    case ElementKind::ValueEditor2:
        return 2;
    }
    // Reached only by a value outside the enumerators listed above; it then counts as top level.
    return 0;
}

QString ElementKindName(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Label:
        return QStringLiteral("Надпись");
    case ElementKind::CheckBox1:
        return QStringLiteral("Галочка 1");
    case ElementKind::CheckBox2:
        return QStringLiteral("Галочка 2");
    case ElementKind::ValueEditor1:
        return QStringLiteral("Редактор значений 1");
    case ElementKind::ValueEditor2:
        return QStringLiteral("Редактор значений 2");
    case ElementKind::RadioButton:
        return QStringLiteral("Переключатель");
    }
    return QString();
}

// TextFieldFromKey reads these same words back, so the two functions must change together. The
// match is exact: "Caption" with a capital letter is not recognised.
QString TextFieldKey(TextField field)
{
    return field == TextField::Caption ? QStringLiteral("caption") : QStringLiteral("hint");
}

std::optional<TextField> TextFieldFromKey(const QString &key)
{
    if (key == QLatin1String("caption"))
        return TextField::Caption;
    if (key == QLatin1String("hint"))
        return TextField::Hint;
    return std::nullopt;
}

QString TextColumnName(TextField field, TextLanguage language)
{
    const QString name = field == TextField::Caption ? QStringLiteral("Название") : QStringLiteral("Подсказка");
    return name + (language == TextLanguage::Russian ? QStringLiteral(" (рус.)") : QStringLiteral(" (англ.)"));
}

// A text of nothing but white space counts as missing too.
bool IsMissingText(const QString &text)
{
    return text.trimmed().isEmpty();
}

ElementTexts TextsOfElement(const ElementRecord &record)
{
    ElementTexts element;
    element.id = record.Id;
    element.kind = record.Kind;
    element.captionRus = record.CaptionRus;
    element.captionEng = record.CaptionEng;
    // For an element without a hint both hint texts stay empty, even if the record carries some.
    if (element.hasHint()) {
        element.hintRus = record.HintRus;
        element.hintEng = record.HintEng;
    }
    return element;
}

QList<ElementTexts> ReadComponentTexts(const QStringList &script, const QStringList &hintLines)
{
    // Built once for the whole script, so the hint lines are not searched afresh for every
    // element. It refers to the lines as they are now.
    const AttributeIndex hints(hintLines);
    QList<ElementRecord> records = ScanElementScript(script);
    QList<ElementTexts> texts;
    texts.reserve(records.size());
    for (ElementRecord &record : records) {
        const ElementHints hint = HintsOf(hints.find(record.Id, AttributeValueLineCount(AttributeFile::Hints)));
        record.HintRus = hint.rus;
        record.HintEng = hint.eng;
        texts << TextsOfElement(record);
    }
    return texts;
}

// Tab, carriage return and line feed pass here; TextFault refuses the two line-break characters by
// a test of its own. Codes from 0x20 up, 0x7F among them, are not reported.
std::optional<QChar> FirstControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return c;
    return std::nullopt;
}

std::optional<QString> FirstNonCp1251Character(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Skipping ASCII is needed for more than speed: a real question mark encodes to "?", which
        // the test below takes as the sign of a character that does not fit.
        if (c.unicode() < 0x80)
            continue;
        // A character outside the basic plane is two units and never fits.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return text.mid(i, 2);
        if (EncodeCp1251(QString(c)) == "?")
            return QString(c);
    }
    return std::nullopt;
}

// The first fault found is the only one reported, so the order decides the message: a hint that is
// both too long and holds a line break is refused for the line break. The code page is tested only
// when the target file is ANSI.
std::optional<RefusalReason> TextFault(TextField field, const QString &text, bool ansi)
{
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return RefusalReason::LineBreak;
    if (FirstControlCharacter(text))
        return RefusalReason::ControlCharacter;
    if (field == TextField::Caption && !IsScriptValueText(text))
        return RefusalReason::NotScriptCaption;
    // ApplyTextChanges finds entries by lines starting with "ID=", so a hint starting that way
    // would be taken for the key of another entry.
    if (field == TextField::Hint && text.startsWith(QLatin1String("ID=")))
        return RefusalReason::KeyLineHint;
    // The length is in UTF-16 units, so a character outside the basic plane counts as two. A hint
    // of exactly kHintMaxLength units passes.
    if (field == TextField::Hint && text.size() > kHintMaxLength)
        return RefusalReason::HintTooLong;
    if (ansi && FirstNonCp1251Character(text))
        return RefusalReason::NotInCodePage;
    return std::nullopt;
}

// Caption changes replace whole script lines and never add or remove any, so the line numbers
// gathered at the start stay right for the whole run. Hint entries may have to be added or
// completed, which is why they take a separate path.
void ApplyTextChanges(QStringList &script, QStringList &hintLines, const QList<TextChange> &changes)
{
    if (changes.isEmpty())
        return;
    // Where each element's caption lines stand: value lines 2 (English) and 3 (Russian).
    struct CaptionLines
    {
        // -1 means the block has too few value lines to hold this caption; a change to it is then
        // skipped.
        int eng = -1;
        int rus = -1;
    };
    QHash<QString, CaptionLines> captions;
    for (const ElementRecord &record : ScanElementScript(script)) {
        if (captions.contains(record.Id))
            continue;  // the first block of an ID is the one the edit page rewrites
        CaptionLines at;
        int count = 0;
        for (int i = record.FirstLine + 1; i <= record.LastLine && count < 3; ++i) {
            if (ClassifyScriptLine(script.at(i)) != ScriptLineKind::Value)
                continue;
            ++count;
            if (count == 2)
                at.eng = i;
            else if (count == 3)
                at.rus = i;
        }
        captions.insert(record.Id, at);
    }

    // The first key line of every ID in "Hints"; new entries are indexed as they are appended.
    const int hintValues = AttributeValueLineCount(AttributeFile::Hints);
    // Maps the ID, without its "ID=" prefix of three characters, to the index of its key line.
    // When an ID is repeated the first entry wins, as with captions.
    QHash<QString, int> hintKeys;
    for (int i = 0; i < hintLines.size(); ++i) {
        const QString &line = hintLines.at(i);
        if (line.startsWith(QLatin1String("ID=")) && !hintKeys.contains(line.mid(3)))
            hintKeys.insert(line.mid(3), i);
    }

    for (const TextChange &change : changes) {
        // Both maps are searched with the upper-case ID. A change whose element is not in the
        // script is passed over silently, hints included.
        const QString id = change.id.toUpper();
        const auto element = captions.constFind(id);
        if (element == captions.constEnd())
            continue;
        if (change.field == TextField::Caption) {
            const int line = change.language == TextLanguage::English ? element->eng : element->rus;
            if (line >= 0)
                script[line] = change.newText;
            continue;
        }
        const auto key = hintKeys.constFind(id);
        // The entry is complete only if its last value line lies inside the list. With two value
        // lines and the key at index 4, index 6 must exist, so the list needs at least seven
        // lines.
        if (key != hintKeys.constEnd() && *key + hintValues < hintLines.size()) {
            // Hints keep Russian first and English second, the reverse of the caption lines in the
            // script.
            hintLines[*key + 1 + (change.language == TextLanguage::Russian ? 0 : 1)] = change.newText;
            continue;
        }
        // No entry yet, or one cut short by the end of the file: completed as the edit page does.
        const ElementHints hints = ReadHints(hintLines, id);
        // Both value lines are written together, so the language that is not being changed is
        // filled with the hint read just before.
        const QStringList values = change.language == TextLanguage::Russian ? QStringList{change.newText, hints.eng}
                                                                            : QStringList{hints.rus, change.newText};
        if (key == hintKeys.constEnd()) {
            AppendEntry(hintLines, id, values);  // after completing an entry cut short at the end
            // The new entry is the key line and its values at the very end. With ten lines after
            // appending and two values, the key is at index 10 - 1 - 2 = 7. A later change to the
            // same ID then finds it and edits in place.
            hintKeys.insert(id, int(hintLines.size() - 1 - values.size()));
        } else {
            ReplaceEntry(hintLines, id, values);
        }
    }
}

QString DescribeRefusal(const TextRefusal &refusal)
{
    // Place and ID are both optional. A place "row 5" and ID "AB" give "row 5, ID AB: " before the
    // reason; with neither, the message is the reason alone.
    QString text;
    if (!refusal.where.isEmpty())
        text += refusal.where;
    if (!refusal.id.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("ID ") + refusal.id;
    if (!text.isEmpty())
        text += QStringLiteral(": ");
    // What detail holds depends on the reason: the place of the earlier row for a duplicate, the
    // actual length for a long hint, the named character for a code page fault. Some reasons do
    // not use it.
    switch (refusal.reason) {
    case RefusalReason::NotTextsFile:
        return text + QStringLiteral("файл не является таблицей текстов CSV или XLIFF: ") + refusal.detail;
    case RefusalReason::RowForm:
        return text + QStringLiteral("строка не того вида: ") + refusal.detail;
    case RefusalReason::UnknownElement:
        return text + QStringLiteral("в компоненте нет элемента с таким ID");
    case RefusalReason::UnknownField:
        return text + QStringLiteral("неизвестное поле ") + quoted(refusal.detail)
               + QStringLiteral(" (известны caption и hint)");
    case RefusalReason::LabelHint:
        return text + QStringLiteral("у надписи (Label) нет подсказки");
    case RefusalReason::Duplicate:
        return text + QStringLiteral("этот текст уже задан в файле выше (") + refusal.detail + QLatin1Char(')');
    case RefusalReason::HintTooLong:
        return text + QStringLiteral("подсказка длиннее %1 символов (%2)").arg(kHintMaxLength).arg(refusal.detail);
    case RefusalReason::NotInCodePage:
        return text + QStringLiteral("символ ") + refusal.detail
               + QStringLiteral(" нельзя записать в файлы компонента (кодировка Windows-1251)");
    case RefusalReason::ControlCharacter:
        return text + QStringLiteral("текст содержит управляющий символ ") + refusal.detail;
    case RefusalReason::LineBreak:
        return text + QStringLiteral("текст содержит перевод строки");
    case RefusalReason::KeyLineHint:
        return text + QStringLiteral("подсказка не может начинаться с \"ID=\": так начинаются строки ключей в Hints.ini");
    case RefusalReason::NotScriptCaption:
        return text + QStringLiteral("название не может быть пустым, начинаться с \"//\" или \"\\\\\" или быть "
                                     "маркером элемента");
    }
    return text;
}

QString DescribeChange(const TextChange &change)
{
    return QStringLiteral("ID ") + change.id + QStringLiteral(", ") + TextColumnName(change.field, change.language)
           + QStringLiteral(": ") + quoted(change.oldText) + QStringLiteral(" -> ") + quoted(change.newText);
}

namespace {

// The character as a refusal names it: itself in quotes and its code, e.g. "€" (U+20AC).
QString characterName(const QString &character)
{
    // Expects one character as FirstNonCp1251Character returns it, in one unit or as a surrogate
    // pair. The pair D83D DE00 is named U+1F600; shorter codes are padded to four digits, so E9
    // becomes U+00E9.
    const uint code = character.size() == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                            : character.at(0).unicode();
    return quoted(character) + QStringLiteral(" (U+%1)").arg(QString::number(code, 16).toUpper(), 4, QLatin1Char('0'));
}

} // namespace

std::optional<TextRefusal> CheckText(const QString &where, const QString &id, TextField field, const QString &text,
                                     bool ansi)
{
    const std::optional<RefusalReason> fault = TextFault(field, text, ansi);
    if (!fault)
        return std::nullopt;
    TextRefusal refusal{where, id, *fault, QString()};
    // TextFault gives only the reason, so the offending character is looked up again here. The
    // optionals can be dereferenced because the same searches on the same text have just found
    // something.
    if (*fault == RefusalReason::HintTooLong)
        refusal.detail = QString::number(text.size());
    else if (*fault == RefusalReason::ControlCharacter)
        refusal.detail = QStringLiteral("U+%1").arg(QString::number(FirstControlCharacter(text)->unicode(), 16).toUpper(), 4,
                                                    QLatin1Char('0'));
    else if (*fault == RefusalReason::NotInCodePage)
        refusal.detail = characterName(*FirstNonCp1251Character(text));
    return refusal;
}

// The column named is the English one, since it is the translation that is held back when the
// Russian text it was made from has changed.
QString DescribeOutdated(const OutdatedText &outdated)
{
    QString text = outdated.where.isEmpty() ? QString() : outdated.where + QStringLiteral(", ");
    return text + QStringLiteral("ID ") + outdated.id + QStringLiteral(", ")
           + TextColumnName(outdated.field, TextLanguage::English)
           + QStringLiteral(": русский текст изменён после выгрузки (") + quoted(outdated.fileRussian)
           + QStringLiteral(" -> ") + quoted(outdated.currentRussian) + QStringLiteral("), перевод не применён");
}

// Tests a text that belongs to no element, so the refusal has an empty place and ID and its
// description starts straight with the reason.
std::optional<TextRefusal> CheckCodePage(const QString &text)
{
    const std::optional<QString> character = FirstNonCp1251Character(text);
    if (!character)
        return std::nullopt;
    return TextRefusal{QString(), QString(), RefusalReason::NotInCodePage, characterName(*character)};
}

// Each row ends in one refusal, one outdated entry, up to two changes, or nothing when its texts
// are already in place. A refused row does not stop the others, so the plan reports every faulty
// row at once.
TextImportPlan PlanTextImport(const QList<ElementTexts> &current, const IncomingFile &file, bool scriptAnsi,
                              bool hintsAnsi, ImportScope scope)
{
    TextImportPlan plan;
    if (!file.fault.isEmpty()) {
        plan.refusals << TextRefusal{QString(), QString(), RefusalReason::NotTextsFile, file.fault};
        return plan;
    }
    // Keeps the first element of a repeated ID, the same block ApplyTextChanges rewrites.
    QHash<QString, int> elements;  // upper-cased ID -> index in current
    for (int i = 0; i < current.size(); ++i)
        if (!elements.contains(current.at(i).id.toUpper()))
            elements.insert(current.at(i).id.toUpper(), i);
    QHash<QString, QString> seen;  // rowKey -> where it came first

    for (const IncomingTexts &row : file.rows) {
        auto refuse = [&](RefusalReason reason, const QString &detail = QString()) {
            plan.refusals << TextRefusal{row.where, row.id, reason, detail};
        };
        if (!row.formFault.isEmpty()) {
            refuse(RefusalReason::RowForm, row.formFault);
            continue;
        }
        const std::optional<TextField> field = TextFieldFromKey(row.field);
        if (!field) {
            refuse(RefusalReason::UnknownField, row.field);
            continue;
        }
        const auto found = elements.constFind(row.id.toUpper());
        if (found == elements.constEnd()) {
            refuse(RefusalReason::UnknownElement);
            continue;
        }
        const ElementTexts &element = current.at(*found);
        if (*field == TextField::Hint && !element.hasHint()) {
            refuse(RefusalReason::LabelHint);
            continue;
        }
        // Built from the element's own ID and not the row's spelling, so rows for "ab" and "AB"
        // count as the same text.
        const QString key = rowKey(element.id, *field);
        if (seen.contains(key)) {
            refuse(RefusalReason::Duplicate, seen.value(key));
            continue;
        }
        // Recorded before the checks that follow, so a second row for this text is a duplicate
        // even if this one turns out to be outdated or refused.
        seen.insert(key, row.where);

        // The Russian text is the key of the translation unless it is to be applied itself.
        const bool applyRussian = scope == ImportScope::WithRussian && !file.russianIsSource;
        const QString &currentRussian = element.text(*field, TextLanguage::Russian);
        // The comparison is exact, so a difference in spaces or letter case is enough to hold the
        // translation back. When the Russian text is itself being applied, a difference is
        // expected and passes.
        if (!applyRussian && row.rus != currentRussian) {
            plan.outdated << OutdatedText{row.where, element.id, *field, row.rus, currentRussian};
            continue;
        }
        // An empty English text is one not translated yet, never an order to clear the text.
        const std::optional<QString> english = row.eng && !row.eng->isEmpty() ? row.eng : std::nullopt;

        // Only a text that changes is checked: one the component holds already stays as it is.
        const bool ansi = *field == TextField::Caption ? scriptAnsi : hintsAnsi;
        // A caption is tested against the script's encoding and a hint against that of the hints,
        // because the two can differ: the same character may be refused in one and accepted in the
        // other.
        auto check = [&](TextLanguage language, const QString &text) {
            return text == element.text(*field, language) ? std::nullopt
                                                          : CheckText(row.where, row.id, *field, text, ansi);
        };
        // Both languages are checked before either becomes a change, so a row with a bad English
        // text does not get its Russian half applied.
        std::optional<TextRefusal> refusal = applyRussian ? check(TextLanguage::Russian, row.rus) : std::nullopt;
        if (!refusal && english)
            refusal = check(TextLanguage::English, *english);
        if (refusal) {
            plan.refusals << *refusal;
            continue;
        }
        // Equal texts add nothing, so importing a file whose texts are all in place yields no
        // changes. The old text is kept in the change for DescribeChange to show.
        auto change = [&](TextLanguage language, const QString &text) {
            const QString &old = element.text(*field, language);
            if (text != old)
                plan.changes << TextChange{element.id, *field, language, old, text};
        };
        if (applyRussian)
            change(TextLanguage::Russian, row.rus);
        if (english)
            change(TextLanguage::English, *english);
    }
    return plan;
}
