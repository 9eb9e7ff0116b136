/*
 * Turns the table of texts into CSV or XLIFF 1.2 and reads such files back into rows. Both writers
 * walk the same list of export rows, so the two formats carry the same texts in the same order.
 * Both readers only judge form: a fault of one row stays with that row and reading goes on, while
 * a fault of the file leaves no rows. Whether the element and field exist is left to the import
 * plan. Column names, field keys and the "ID.field" unit ids are shared by writing and reading and
 * must change on both sides together.
 */
#include "TextsExchange.h"

#include "Cp1251.h"

#include <algorithm>

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Declared on the root when writing. The reader compares local names only and does not look at the
// namespace.
const QString kXliffNamespace = QStringLiteral("urn:oasis:names:tc:xliff:document:1.2");
// The order is part of the format: the header is compared with this list, and the cells of a row
// are then taken by position.
const QStringList kCsvColumns = {QStringLiteral("ID"), QStringLiteral("field"), QStringLiteral("Russian"),
                                 QStringLiteral("English")};

// The rows of an export: a caption row for every element, a hint row for those that have hints.
struct ExportRow
{
    // Points into the list given to exportRows, so the rows are valid only while that list lives
    // unchanged.
    const ElementTexts *element;
    TextField field;
};

QList<ExportRow> exportRows(const QList<ElementTexts> &texts)
{
    QList<ExportRow> rows;
    // Two rows for each element is the upper bound. Three elements of which one is a label give
    // five rows.
    rows.reserve(texts.size() * 2);
    for (const ElementTexts &element : texts) {
        rows << ExportRow{&element, TextField::Caption};
        if (element.hasHint())
            rows << ExportRow{&element, TextField::Hint};
    }
    return rows;
}

// ---- CSV ----

bool needsQuotes(const QString &field)
{
    // Besides keeping empty cells bare, this protects the next line, as front() and back() need a
    // string that is not empty.
    if (field.isEmpty())
        return false;
    if (field.front().isSpace() || field.back().isSpace())
        return true;
    // The semicolon is quoted although the writer separates with commas, so such a text also stays
    // whole in a program that splits at semicolons.
    for (const QChar c : field)
        if (c == QLatin1Char('"') || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\r')
            || c == QLatin1Char('\n'))
            return true;
    return false;
}

// Quotes inside a quoted field are doubled: the text say "hi" becomes "say ""hi""" in the file.
void appendCsvField(QString &out, const QString &field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += QLatin1Char('"');
    for (const QChar c : field) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

void appendCsvRow(QString &out, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        appendCsvField(out, fields.at(i));
    }
    out += QLatin1String("\r\n");
}

// The file's text: UTF-8 (its mark dropped) when it is valid UTF-8, Windows-1251 otherwise.
QString decodeCsv(const QByteArray &bytes)
{
    // The mark settles the encoding, so Windows-1251 is not tried even when some later bytes are
    // not valid UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Stateless makes a sequence cut off at the end of the data an error, where a stateful decoder
    // would wait for the rest.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoding happens when the result becomes a QString, so hasError() tells something only
    // after this line.
    const QString text = utf8(bytes);
    return utf8.hasError() ? DecodeCp1251(bytes) : text;
}

// One CSV record and the line it begins on.
struct CsvRecord
{
    QStringList fields;
    // The line where the record starts, which differs from where it ends when a quoted field holds
    // line breaks.
    int line = 0;
    // Only the last record can have this, since an open quote takes in everything up to the end of
    // the text.
    bool unclosedQuote = false;
};

// Splits the text into records as RFC 4180 reads them: a quoted field may hold separators, quotes
// (doubled) and line breaks; a record ends at CR LF, LF or CR outside quotes.
QList<CsvRecord> splitCsv(const QString &text, QChar separator)
{
    // Walks the text once with one main state, inside quotes or outside. Inside, separators and
    // line breaks are ordinary characters.
    QList<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool quoted = false, afterQuote = false;
    int line = 1;
    record.line = 1;
    // Closes the field together with the record, then starts the next one at the current line, so
    // the line count must be raised before this is called.
    auto endRecord = [&] {
        record.fields << field;
        records << record;
        record = CsvRecord();
        record.line = line;
        field.clear();
        afterQuote = false;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote gives one quote and the second is skipped: "a""b" reads as a"b.
                // A single one closes the field.
                if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                // CR LF counts as one line, at its LF, and a lone CR counts by itself. The break
                // stays in the text as it is, so the import plan can see it.
                if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the field's start. In ab"c it is an ordinary
        // character.
        if (c == QLatin1Char('"') && field.isEmpty() && !afterQuote) {
            quoted = true;
        } else if (c == separator) {
            record.fields << field;
            field.clear();
            afterQuote = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Taking CR LF as one break keeps an empty record from appearing after each line.
            if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord();
        } else {
            field += c;
        }
    }
    if (quoted)
        record.unclosedQuote = true;
    // Picks up a last row without a line break. A text that ends with a break has nothing pending
    // here, so no extra record is added.
    if (quoted || !field.isEmpty() || !record.fields.isEmpty())
        endRecord();
    return records;
}

// ---- XLIFF ----

// The text of the source or target element the reader stands on, up to its end; false when it
// holds markup (the texts are plain).
bool readPlainText(QXmlStreamReader &xml, QString &text)
{
    // Must be entered on the start element and leaves the reader on its end element, where the
    // caller's loop over child elements can go on.
    bool plain = true;
    while (!xml.atEnd()) {
        xml.readNext();
        // Nested elements are skipped whole below, so the first end element met here is the text's
        // own.
        if (xml.isEndElement())
            break;
        if (xml.isCharacters()) {
            // The reader may deliver one text in several pieces, so they are joined.
            text += xml.text();
        } else if (xml.isStartElement()) {
            plain = false;
            xml.skipCurrentElement();
        }
    }
    return plain;
}

} // namespace

QByteArray WriteTextsCsv(const QList<ElementTexts> &texts)
{
    QString out;
    appendCsvRow(out, kCsvColumns);
    for (const ExportRow &row : exportRows(texts))
        appendCsvRow(out, {row.element->id, TextFieldKey(row.field), row.element->text(row.field, TextLanguage::Russian),
                           row.element->text(row.field, TextLanguage::English)});
    // The mark lets spreadsheet programs recognise UTF-8, and decodeCsv drops it again on the way
    // back.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QByteArray WriteTextsXliff(const QList<ElementTexts> &texts, const TextsFileHeader &header)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // Indentation goes between elements only. The source and target elements hold nothing but
    // characters, so their texts are not altered.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    // Called before the first element is started, so the declaration lands on the root.
    xml.writeDefaultNamespace(kXliffNamespace);
    xml.writeStartElement(QStringLiteral("xliff"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(QStringLiteral("file"));
    xml.writeAttribute(QStringLiteral("original"), header.folderName);
    xml.writeAttribute(QStringLiteral("source-language"), QStringLiteral("ru"));
    xml.writeAttribute(QStringLiteral("target-language"), QStringLiteral("en"));
    xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    xml.writeStartElement(QStringLiteral("header"));
    for (const auto &[language, name] : {qMakePair(QStringLiteral("ru"), header.nameRus), qMakePair(QStringLiteral("en"), header.nameEng)}) {
        xml.writeStartElement(QStringLiteral("note"));
        xml.writeAttribute(QStringLiteral("xml:lang"), language);
        xml.writeCharacters(name);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("body"));
    for (const ExportRow &row : exportRows(texts)) {
        const QString english = row.element->text(row.field, TextLanguage::English);
        xml.writeStartElement(QStringLiteral("trans-unit"));
        // The reader splits this id at its last dot, as in "7.caption" for the caption of element
        // 7.
        xml.writeAttribute(QStringLiteral("id"), row.element->id + QLatin1Char('.') + TextFieldKey(row.field));
        // Asks translation tools to keep the blanks of the texts, which would otherwise be theirs
        // to collapse.
        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        xml.writeTextElement(QStringLiteral("source"), row.element->text(row.field, TextLanguage::Russian));
        // The target is written even when the English text is empty. Its state attribute has to
        // come before any characters, while the start tag is still open.
        xml.writeStartElement(QStringLiteral("target"));
        if (IsMissingText(english))
            xml.writeAttribute(QStringLiteral("state"), QStringLiteral("needs-translation"));
        xml.writeCharacters(english);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // Closes body, file and xliff, which are still open.
    xml.writeEndDocument();
    return bytes;
}

QByteArray WriteTexts(TextsFormat format, const QList<ElementTexts> &texts, const TextsFileHeader &header)
{
    // The header goes to XLIFF alone, as the CSV columns have no place for it.
    return format == TextsFormat::Csv ? WriteTextsCsv(texts) : WriteTextsXliff(texts, header);
}

IncomingFile ReadTextsCsv(const QByteArray &bytes)
{
    IncomingFile file;
    const QString text = decodeCsv(bytes);
    // The separator is the one the first row uses after "ID".
    qsizetype firstLineEnd = 0;
    while (firstLineEnd < text.size() && text.at(firstLineEnd) != QLatin1Char('\r') && text.at(firstLineEnd) != QLatin1Char('\n'))
        ++firstLineEnd;
    const QString firstLine = text.left(firstLineEnd);
    // The comma wins when the line holds both or neither. "ID;field;Russian;English" selects the
    // semicolon; with neither, the header check below rejects the file.
    const QChar separator = firstLine.contains(QLatin1Char(',')) || !firstLine.contains(QLatin1Char(';'))
                                ? QLatin1Char(',')
                                : QLatin1Char(';');
    const QList<CsvRecord> records = splitCsv(text, separator);
    QStringList header = records.isEmpty() ? QStringList() : records.first().fields;
    for (QString &name : header)
        name = name.trimmed();
    // The number of cells is compared as well as the joined names, because a header with the
    // single quoted cell "field,Russian" joins to the same string with only three cells.
    if (header.size() != kCsvColumns.size() || header.join(QLatin1Char(',')).compare(kCsvColumns.join(QLatin1Char(',')), Qt::CaseInsensitive) != 0) {
        file.fault = QStringLiteral("первая строка должна называть столбцы: ") + kCsvColumns.join(QLatin1Char(','));
        return file;
    }
    for (qsizetype i = 1; i < records.size(); ++i) {
        const CsvRecord &record = records.at(i);
        // An empty line, or a row of empty cells as spreadsheets leave them below a table.
        if (!record.unclosedQuote
            && std::all_of(record.fields.cbegin(), record.fields.cend(), [](const QString &f) { return f.trimmed().isEmpty(); }))
            continue;
        IncomingTexts row;
        row.where = QStringLiteral("строка %1").arg(record.line);
        // The open quote is tested first, as it usually spoils the number of cells too and is the
        // real cause. A faulty row keeps its place in the file but no ID or texts.
        if (record.unclosedQuote) {
            row.formFault = QStringLiteral("кавычка не закрыта до конца файла");
        } else if (record.fields.size() != kCsvColumns.size()) {
            row.formFault = QStringLiteral("полей %1, а должно быть %2").arg(record.fields.size()).arg(kCsvColumns.size());
        } else {
            // Blanks around the ID and the field are dropped, but those around the texts are kept
            // as content.
            row.id = record.fields.at(0).trimmed();
            row.field = record.fields.at(1).trimmed();
            row.rus = record.fields.at(2);
            // The English text is set here even when the cell is empty. Only an XLIFF unit without
            // a target leaves it unset.
            row.eng = record.fields.at(3);
        }
        file.rows << row;
    }
    return file;
}

IncomingFile ReadTextsXliff(const QByteArray &bytes)
{
    IncomingFile file;
    // Set before anything can return, so every result of this reader carries it.
    file.russianIsSource = true;
    QXmlStreamReader xml(bytes);
    bool rootSeen = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A document type may declare entities that expand into other text, so reading stops at
        // the first one.
        if (token == QXmlStreamReader::DTD) {
            file.rows.clear();
            file.fault = QStringLiteral("объявление типа документа (DOCTYPE) не допускается");
            return file;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!rootSeen) {
            rootSeen = true;
            if (xml.name() != QLatin1String("xliff") || xml.attributes().value(QLatin1String("version")) != QLatin1String("1.2")) {
                file.fault = QStringLiteral("это не XLIFF 1.2 (корневой элемент xliff с version=\"1.2\")");
                return file;
            }
            continue;
        }
        // Elements that are not units are entered, not skipped, so units are found at whatever
        // depth they stand.
        if (xml.name() != QLatin1String("trans-unit"))
            continue;
        IncomingTexts row;
        const QString unitId = xml.attributes().value(QLatin1String("id")).toString();
        row.where = QStringLiteral("trans-unit ") + unitId;
        // The last dot is used, so an ID may hold dots itself: "a.b.hint" gives "a.b" and "hint".
        // The test below catches both a missing dot (-1) and an empty ID (0).
        const qsizetype dot = unitId.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0) {
            row.formFault = QStringLiteral("id должен иметь вид ID.поле, например 7.caption");
        } else {
            row.id = unitId.left(dot);
            row.field = unitId.mid(dot + 1);
        }
        bool hasSource = false, plain = true;
        while (xml.readNextStartElement()) {
            const bool source = xml.name() == QLatin1String("source"), target = xml.name() == QLatin1String("target");
            // Other children are skipped whole, with any source or target nested in them, such as
            // the suggestions in alt-trans, so those do not replace the unit's own texts.
            if (!source && !target) {
                xml.skipCurrentElement();
                continue;
            }
            QString text;
            // The call stands first in the condition so that it runs for each text. The other way
            // round, markup in one text would leave the next one unread and the reader still on
            // its start element.
            plain = readPlainText(xml, text) && plain;
            if (source) {
                hasSource = true;
                row.rus = text;
            } else {
                row.eng = text;
            }
        }
        // A fault of the id is kept over these two, and a missing source is reported before
        // markup.
        if (row.formFault.isEmpty() && !hasSource)
            row.formFault = QStringLiteral("нет элемента source");
        else if (row.formFault.isEmpty() && !plain)
            row.formFault = QStringLiteral("в тексте есть разметка, а тексты компонента простые");
        file.rows << row;
    }
    // Rows read before the error are dropped, so a file that breaks off in the middle is not
    // imported in part.
    if (xml.hasError()) {
        file.rows.clear();
        file.fault = QStringLiteral("ошибка XML в строке %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    } else if (!rootSeen) {
        file.fault = QStringLiteral("в файле нет элементов XML");
    }
    return file;
}

IncomingFile ReadTextsFile(const QByteArray &bytes)
{
    // The position serves only to look at the first character that is not blank. The chosen reader
    // gets all the bytes, with any mark, and works out the encoding itself.
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes.at(at) == ' ' || bytes.at(at) == '\t' || bytes.at(at) == '\r' || bytes.at(at) == '\n'))
        ++at;
    // UTF-16 with its mark: XML only.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || (at < bytes.size() && bytes.at(at) == '<'))
        return ReadTextsXliff(bytes);
    // Whatever does not look like XML ends up here, and a file of another kind is turned away by
    // the check of the header row.
    return ReadTextsCsv(bytes);
}
