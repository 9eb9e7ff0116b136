// The captions and hints of every element as one table, and changes planned against it.
#pragma once

#include "ElementScript.h"
#include "TextFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The four texts of every element, taken as one table: the caption in Russian and in English
// (value lines 3 and 2 of the element's block in the script) and, for every kind but labels, the
// hint in both languages (the element's entry in "Hints"). Changes to them are planned against
// that table first, each text checked as the edit page checks what is typed, and then carried
// into the script lines and the lines of "Hints" exactly as the edit page's apply writes them:
// the caption lines of the block replaced, the hint entry's value lines overwritten or, when the
// element has none, a new entry appended.

// The longest hint that may be typed or imported.
constexpr int kHintMaxLength = 255;

// Which text of an element: its caption or its hint, each in two languages.
enum class TextField { Caption, Hint };
enum class TextLanguage { Russian, English };

// One element's texts, in script order.
struct ElementTexts
{
    QString id;
    ElementKind kind = ElementKind::Label;
    QString captionRus;
    QString captionEng;
    QString hintRus;
    QString hintEng;

    // Labels have no hint.
    bool hasHint() const { return kind != ElementKind::Label; }
    // One text by field and language.
    const QString &text(TextField field, TextLanguage language) const;
};

// How deep an element stands in the tree: 0 for labels and level-1 check boxes, 1 for their
// children and the level-1 value editor, 2 for the value editor of a level-2 element.
int ElementDepth(ElementKind kind);

// The kind as the table shows it, e.g. "Галочка 1".
QString ElementKindName(ElementKind kind);

// The name of a field in the exchange files ("caption", "hint"), and back (nothing for any other).
QString TextFieldKey(TextField field);
std::optional<TextField> TextFieldFromKey(const QString &key);

// The name of one text as the table's column shows it, e.g. "Название (англ.)".
QString TextColumnName(TextField field, TextLanguage language);

// True when the text counts as not filled in: empty or blanks only (the preview's red outline).
bool IsMissingText(const QString &text);

// One element's texts from its record, with the record's hints unless it is a label.
ElementTexts TextsOfElement(const ElementRecord &record);

// The texts of every complete element of the script, with the hints from the lines of "Hints"
// (the first entry of an ID counts; no entry, no hint).
QList<ElementTexts> ReadComponentTexts(const QStringList &script, const QStringList &hintLines);

// One text to change.
struct TextChange
{
    QString id;
    TextField field = TextField::Caption;
    TextLanguage language = TextLanguage::Russian;
    QString oldText;
    QString newText;
};

// The first control character of the text other than the tab, CR and LF, or nothing.
std::optional<QChar> FirstControlCharacter(const QString &text);

// The first character of the text that Windows-1251 cannot hold, or nothing.
std::optional<QString> FirstNonCp1251Character(const QString &text);

// Carries the changes into the script lines and the lines of "Hints" (the old texts are not
// looked at). A caption change replaces one value line of the element's block; a hint change
// overwrites the value lines of the element's first "Hints" entry or appends an entry, with the
// other language's hint as it stands. The script is scanned once and "Hints" indexed once, so a
// change of every text of a large component costs one pass over each. Changes of elements that
// are not in the script are left out.
void ApplyTextChanges(QStringList &script, QStringList &hintLines, const QList<TextChange> &changes);

// ---- Texts coming from an exchange file ----

// One row of an exchange file: both texts of one field of one element.
struct IncomingTexts
{
    QString where;               // how to find the row in the file: "строка 5", "trans-unit 7.hint"
    QString id;
    QString field;               // as written; "caption" and "hint" are known
    QString rus;
    std::optional<QString> eng;  // nothing: the row gives no English (the text stays as it is)
    QString formFault;           // not empty: the row is not of the file's form, and why
};

// An exchange file as read: its rows, or why the whole file is not one.
struct IncomingFile
{
    QList<IncomingTexts> rows;
    QString fault;  // not empty: not a texts file of this form; there are no rows
    // The Russian texts are the source the English ones translate (XLIFF): never applied.
    bool russianIsSource = false;
};

// Why a row is refused.
enum class RefusalReason {
    NotTextsFile,     // the file is not CSV or XLIFF of the texts' form
    RowForm,          // the row is not of the file's form
    UnknownElement,   // no element of the component has the ID
    UnknownField,     // the field is neither "caption" nor "hint"
    LabelHint,        // labels have no hint
    Duplicate,        // the same element and field came earlier in the file
    HintTooLong,      // a hint over kHintMaxLength characters
    NotInCodePage,    // a character Windows-1251 cannot hold, in a file kept in Windows-1251
    LineBreak,        // a line break inside a text
    ControlCharacter, // a control character other than the tab inside a text
    KeyLineHint,      // a hint that reads as the key line of an entry in "Hints" ("ID=...")
    NotScriptCaption  // a caption the script cannot hold: empty, a comment or a marker
};

// A refused row (or the whole file) and why.
struct TextRefusal
{
    QString where;  // as the row gives it; empty for the whole file
    QString id;
    RefusalReason reason = RefusalReason::RowForm;
    QString detail; // the fault of the form, the character, the length, the earlier row
};

// The refusal as a line of text, e.g. "строка 4, ID 12: в компоненте нет элемента с таким ID".
QString DescribeRefusal(const TextRefusal &refusal);

// A row whose Russian text is not the component's: its English translates a Russian text the
// author has changed since the file was made, so it is not applied.
struct OutdatedText
{
    QString where;
    QString id;
    TextField field = TextField::Caption;
    QString fileRussian;     // the Russian text the row translates
    QString currentRussian;  // the component's Russian text now
};

// The row as a line of text: "строка 3, ID 2, Название (англ.): русский текст изменён после
// выгрузки (\"Флот\" -> \"Корабли\"), перевод не применён".
QString DescribeOutdated(const OutdatedText &outdated);

// What an import would do: the texts it changes, the rows it passes over as translations of an
// older text, and the rows it refuses.
struct TextImportPlan
{
    QList<TextChange> changes;  // in file order, Russian before English
    QList<OutdatedText> outdated;
    QList<TextRefusal> refusals;
};

// Which texts of a file an import may change.
enum class ImportScope {
    EnglishOnly,  // the Russian text of a row only says which text its English translates
    WithRussian   // the Russian texts of a CSV file are applied too (never an XLIFF source)
};

// Compares the rows of a file with the component's texts. An empty English text (or a unit
// without a target) leaves the English text as it is; it never clears it. Unless the Russian
// texts apply, a row whose Russian text differs from the component's is outdated: listed, and
// nothing of it applied. A row is refused whole when any of its texts that differ from the
// component's and would apply is refused (a text the component holds already passes as it is, a
// longer hint read from the file, say); of an accepted row only the texts that differ become
// changes. scriptAnsi and hintsAnsi tell whether the script and "Hints" are kept in Windows-1251.
TextImportPlan PlanTextImport(const QList<ElementTexts> &current, const IncomingFile &file, bool scriptAnsi,
                              bool hintsAnsi, ImportScope scope = ImportScope::EnglishOnly);

// Why a text may not go into the component, or nothing when it may: a line break or another
// control character but the tab (no file of the component wants one, XML cannot hold one); a
// caption the
// script cannot read back as the same line (empty, a comment, a marker); a hint that "Hints" would
// read as a key line (beginning with "ID="), which could stand for another element's entry; a
// hint over kHintMaxLength characters; a character outside Windows-1251 in a file kept in it
// (ansi).
std::optional<RefusalReason> TextFault(TextField field, const QString &text, bool ansi);

// The refusal of one text of an element (TextFault, with the length or the character named), or
// nothing when it may go in.
std::optional<TextRefusal> CheckText(const QString &where, const QString &id, TextField field, const QString &text,
                                     bool ansi);

// The refusal of a text that holds a character Windows-1251 cannot hold, the first such
// character named (as CheckText names it), or nothing: for text typed into a field whose file is
// kept in Windows-1251.
std::optional<TextRefusal> CheckCodePage(const QString &text);

// A change as a line of text: "ID 7, Название (англ.): \"old\" -> \"new\"".
QString DescribeChange(const TextChange &change);
