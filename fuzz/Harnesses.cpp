#include "Harnesses.h"

#include "AttributeFiles.h"
#include "ComponentTexts.h"
#include "ComponentCheck.h"
#include "Cp1251.h"
#include "ElementClipboard.h"
#include "ElementScript.h"
#include "FileIo.h"
#include "InfoIni.h"
#include "Paths.h"
#include "RtfReader.h"
#include "ScriptCheck.h"
#include "StoreError.h"
#include "TextFiles.h"
#include "TextsExchange.h"
#include "UnitInfo.h"
#include "Utf8Files.h"

#include <QByteArray>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char *invariant)
{
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

void require(bool holds, const char *invariant)
{
    if (!holds)
        broken(invariant);
}

QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A scratch component folder with the element folders ID_1 to ID_3, made once per process.
const QString &scratchFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        for (const char *id : {"ID_1", "ID_2", "ID_3"})
            QDir(dir.path()).mkpath(QString::fromLatin1(id));
        return true;
    }();
    Q_UNUSED(made);
    static const QString path = dir.path();
    return path;
}

bool startsWithMark(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// The full check of a component with this script: its first error in the script is the line the
// script check objects to, and none when that accepts it; every finding is one line of text.
void fullCheckAgrees(const QByteArray &bytes, const QString &offending)
{
    const ScriptCheckReport report = CheckElementScriptFully(bytes, scratchFolder());
    require(report.objections.isEmpty() == offending.isEmpty()
                && (offending.isEmpty() || report.objections.first().text == offending),
            "the whole script check begins with the script check's objection");

    // Blocks the script check lets through but that give no element are errors of the full check
    // alone, each on its marker line.
    QSet<int> shortBlockLines;
    for (int i : report.shortBlocks)
        shortBlockLines.insert(report.elements.at(i).markerLine);

    WriteFileAtomic(scratchFolder() + QStringLiteral("/Tirno.ini"), bytes);
    const QStringList lines = SplitLines(DecodeCp1251(bytes));
    QString firstError;
    QSet<int> reportedShortBlocks;
    for (const CheckFinding &finding : CheckComponent(scratchFolder())) {
        require(!finding.message.isEmpty() && !finding.message.contains(QLatin1Char('\n')), "a finding is one line");
        require(finding.line >= 0, "a finding's line is a line number");
        if (!finding.file.endsWith(QLatin1String("/Tirno.ini")))
            continue;
        require(finding.line <= lines.size(), "a finding's line is in the file");
        if (firstError.isNull() && finding.severity == FindingSeverity::Error && offending.isEmpty()
            && shortBlockLines.contains(finding.line)) {
            reportedShortBlocks.insert(finding.line);
            continue;
        }
        if (firstError.isNull() && finding.severity == FindingSeverity::Error)
            firstError = finding.line > 0 ? lines.at(finding.line - 1).toUpper() : QStringLiteral("");
    }
    require(firstError.isNull() ? offending.isEmpty() : firstError == offending,
            "the component check's first script error is the script check's objection");
    require(!offending.isEmpty() || reportedShortBlocks == shortBlockLines,
            "the component check reports every block the tree cannot show");
}

// The check never accepts a script whose scan gives an element an ID that cannot name a folder or
// that another element has too; what the check accepts the scan reads the same way. The full
// check agrees with it.
void fuzzScriptCheck(const uint8_t *data, size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const QString offending = CheckElementScriptBytes(bytes, scratchFolder());
    require(!offending.contains(QLatin1Char('\n')) && !offending.contains(QLatin1Char('\r')),
            "the offending line is one line");
    fullCheckAgrees(bytes, offending);
    if (!offending.isEmpty() || startsWithMark(bytes))
        return;
    QSet<QString> ids;
    for (const ElementRecord &element : ScanElementScript(DecodeLineList(bytes).lines)) {
        require(IsSafePathPart(element.Id), "an accepted script has only IDs that can name a folder");
        require(!ids.contains(element.Id), "an accepted script has no repeated ID");
        ids.insert(element.Id);
    }
}

// The scan's records are well formed, and no element folder outside the component is ever formed.
void fuzzScan(const uint8_t *data, size_t size)
{
    const QStringList lines = DecodeLineList(bytesOf(data, size)).lines;
    const QList<ElementRecord> records = ScanElementScript(lines);
    const QString component = QStringLiteral("/store/component");
    for (int i = 0; i < records.size(); ++i) {
        const ElementRecord &r = records[i];
        require(r.Parent < i, "a parent comes before its child");
        require(r.FirstLine >= 0 && r.FirstLine <= r.LastLine && r.LastLine < lines.size(), "a block lies in the script");
        const QString folder = ElementFolderPath(component, r.Id);
        require(folder.isEmpty() || (folder == component + QStringLiteral("/ID_") + r.Id && IsSafePathPart(r.Id)),
                "an element folder lies directly in the component folder");
        if (r.Parent >= 0) {
            const ElementKind parent = records[r.Parent].Kind;
            if (r.Kind == ElementKind::ValueEditor2)
                require(parent == ElementKind::CheckBox2 || parent == ElementKind::RadioButton,
                        "a level-2 value editor belongs to a level-2 option");
            else
                require(parent == ElementKind::CheckBox1 || parent == ElementKind::Label, "a child belongs to a level-1 element");
        }
        require(FindElementIndex(records, r.Id) <= i, "the first element of an ID is found");
    }
}

// A sequential file's lines as the editor reads them, and the lines it would read back after
// writing them.
QStringList readSequential(const QByteArray &bytes)
{
    return SplitLines(DecodeCp1251(bytes));
}

QStringList writtenAndRead(const QStringList &lines)
{
    return readSequential(EncodeLineList(LineList{lines, TextEncoding::Ansi}));
}

bool looksLikeComment(const QString &value)
{
    const QString upper = value.toUpper();
    return upper.startsWith(QLatin1String("//")) || upper.startsWith(QLatin1String("\\\\"));
}

// Whatever "info.ini" holds, the settings read from it write back and read again the same,
// unless a value itself reads as a comment line.
void fuzzInfoIni(const uint8_t *data, size_t size)
{
    const ComponentSettings read = ParseInfoIniLines(readSequential(bytesOf(data, size)));
    require(read.section >= 0 && read.section <= 8, "the section is a list position or none");
    const QStringList values{read.englishName, read.russianName, read.version, read.author, read.email, read.url};
    for (const QString &value : values)
        if (looksLikeComment(value))
            return;
    const QStringList written = writtenAndRead(InfoIniLines(read, QStringLiteral("kelvorn.example")));
    require(written.size() == 23, "info.ini has its 23 lines");
    require(ParseInfoIniLines(written) == read, "info.ini round trip");
}

// A line list written and read back is the same list, in the same encoding.
void fuzzLineList(const uint8_t *data, size_t size)
{
    const LineList list = DecodeLineList(bytesOf(data, size));
    const LineList again = DecodeLineList(EncodeLineList(list));
    require(again.encoding == list.encoding, "the encoding survives a write");
    require(again.lines == list.lines, "the lines survive a write");
}

// A file is reported as UTF-8 without a mark exactly when it has no mark, decodes as UTF-8 without
// a replaced sequence and holds a byte above ASCII; the line named is one of the file's lines.
void fuzzUtf8(const uint8_t *data, size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const int line = Utf8WithoutMarkLine(bytes);
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const bool valid = QString::fromUtf8(bytes).toUtf8() == bytes;
    const bool wide = std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    require((line > 0) == (!marked && valid && wide), "UTF-8 without a mark is found exactly");
    if (line > 0) {
        const QStringList lines = SplitLines(QString::fromUtf8(bytes));
        require(line <= lines.size(), "the line is one of the file's lines");
        const QString text = lines.at(line - 1);
        require(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; }),
                "the line holds a character beyond ASCII");
    }
}

// The entry operations keep their promises on any file, and the index answers as the plain look-up.
void fuzzAttributes(const uint8_t *data, size_t size)
{
    QStringList lines = DecodeLineList(bytesOf(data, size)).lines;
    const AttributeIndex index(lines);
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("ID=")))
            continue;
        const QString id = line.mid(3);
        for (int count : {1, 2}) {
            const EntryLookup plain = FindEntry(lines, id, count);
            const EntryLookup indexed = index.find(id, count);
            require(plain.status == indexed.status && plain.keyLine == indexed.keyLine && plain.values == indexed.values,
                    "the index finds what the plain look-up finds");
        }
    }
    const QString id = QStringLiteral("7");
    QStringList changed = lines;
    ReplaceOrAppendEntry(changed, id, {QStringLiteral("a"), QStringLiteral("b")});
    const EntryLookup entry = FindEntry(changed, id, 2);
    require(entry.found() && entry.values == QStringList({QStringLiteral("a"), QStringLiteral("b")}),
            "a replaced entry reads back");
    const qsizetype before = changed.size();
    require(RemoveEntry(changed, id, 2), "an entry that is there is removed");
    require(before - changed.size() >= 1 && before - changed.size() <= 3, "removing takes one entry only");
}

// A unit description read from any file is written and read back unchanged; the standard strings
// always come in pairs led by "Не добавлять".
void fuzzUnitInfo(const uint8_t *data, size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const UnitDescription read = ParseUnitDescription(readSequential(bytes));
    const UnitDescription again = ParseUnitDescription(writtenAndRead(UnitDescriptionLines(read)));
    require(again.strength == read.strength && again.movement == read.movement && again.cargo == read.cargo
                && again.cost == read.cost && again.lines == read.lines,
            "unit description round trip");
    const StandardStrings strings = PairStandardStrings(DecodeLineList(bytes).lines);
    require(strings.russian.size() == strings.english.size() && !strings.russian.isEmpty()
                && strings.russian.first() == QStringLiteral("Не добавлять") && strings.english.first().isEmpty(),
            "standard strings come in pairs after the do-not-add pair");
}

// The RTF reader finishes on any input.
void fuzzRtf(const uint8_t *data, size_t size)
{
    QTextDocument document;
    ReadRtf(bytesOf(data, size), &document);
}

// A texts file (CSV or XLIFF) read against a small component: a refused file has no rows, every
// accepted change is a text the component can hold, the changes read back from the lines they
// were carried into, leave every element where it was, and the result exported in either format
// and read again changes nothing.
void fuzzTexts(const uint8_t *data, size_t size)
{
    QStringList script{QStringLiteral("{LABEL}"),        QStringLiteral("1"), QStringLiteral("E1"), QStringLiteral("R1"),
                       QStringLiteral("{CHECKBOX_1}"),   QStringLiteral("2"), QStringLiteral("E2"), QStringLiteral("R2"),
                       QStringLiteral("{VALUE_EDITOR_1}"), QStringLiteral("3"), QStringLiteral("E3"), QStringLiteral("R3"),
                       QStringLiteral("0"),              QStringLiteral("9"), QStringLiteral("1"),
                       QStringLiteral("{RADIO_BUTTON}"), QStringLiteral("7"), QStringLiteral("E7"), QStringLiteral("R7"),
                       QStringLiteral("{END_SCRIPT}")};
    QStringList hints{QStringLiteral("ID=2"), QStringLiteral("h2"), QString(), QStringLiteral("ID=3")};
    const QList<ElementTexts> before = ReadComponentTexts(script, hints);
    const IncomingFile file = ReadTextsFile(bytesOf(data, size));
    require(file.fault.isEmpty() || file.rows.isEmpty(), "a refused file has no rows");
    const TextImportPlan plan = PlanTextImport(before, file, true, true);
    for (const TextChange &change : plan.changes) {
        require(change.oldText != change.newText, "a change changes");
        require(!TextFault(change.field, change.newText, true), "an accepted text fits the component");
    }
    const QList<ElementRecord> recordsBefore = ScanElementScript(script);
    ApplyTextChanges(script, hints, plan.changes);
    const QList<ElementRecord> recordsAfter = ScanElementScript(script);
    require(recordsAfter.size() == recordsBefore.size(), "no element comes or goes");
    for (qsizetype i = 0; i < recordsAfter.size(); ++i)
        require(recordsAfter.at(i).Id == recordsBefore.at(i).Id && recordsAfter.at(i).Kind == recordsBefore.at(i).Kind
                    && recordsAfter.at(i).FirstLine == recordsBefore.at(i).FirstLine,
                "every element stays where it was");
    const QList<ElementTexts> after = ReadComponentTexts(script, hints);
    for (const TextChange &change : plan.changes) {
        const qsizetype at = std::find_if(after.cbegin(), after.cend(), [&](const ElementTexts &e) { return e.id == change.id; })
                             - after.cbegin();
        require(at < after.size() && after.at(at).text(change.field, change.language) == change.newText,
                "a change reads back");
    }
    for (const TextsFormat format : {TextsFormat::Csv, TextsFormat::Xliff}) {
        const TextImportPlan again = PlanTextImport(after, ReadTextsFile(WriteTexts(format, after, {})), true, true);
        require(again.changes.isEmpty() && again.refusals.isEmpty(), "an export reads back unchanged");
    }
}

// The clipboard's two forms, as another editor (or anything else) may have left them: the own
// format is refused or gives whole blocks whose files stay inside their folders; text is refused
// or gives blocks that paste into a script the check accepts.
void fuzzClipboard(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<CopiedElements> copies;
    try {
        copies << DecodeCopiedElements(bytes);
        for (const CopiedElement &element : copies.last().elements)
            for (const ElementFolderFile &file : element.files)
                require(IsSafeRelativePath(file.relativePath), "a copied file stays inside its element folder");
    } catch (const StoreError &) {
        // Refused with a reason: an answer.
    }
    QString refusal;
    const CopiedElements fromText = CopiedElementsFromText(QString::fromUtf8(bytes), &refusal);
    require(fromText.isEmpty() != refusal.isEmpty(), "text is either pasted or refused with a reason");
    if (!fromText.isEmpty())
        copies << fromText;
    for (const CopiedElements &copy : std::as_const(copies)) {
        QTemporaryDir dir;
        QStringList script{QStringLiteral("{CHECKBOX_1}"), QStringLiteral("1"), QStringLiteral("E"), QStringLiteral("R"),
                           QStringLiteral("{CHECKBOX_2}"), QStringLiteral("2"), QStringLiteral("E"), QStringLiteral("R"),
                           QStringLiteral("{END_SCRIPT}")};
        QStringList deletions;
        PendingIncrements steps;
        QList<PendingFileCopy> files;
        for (const QString &selected : {QString(), QStringLiteral("1"), QStringLiteral("2")}) {
            QStringList lines = script;
            const PasteResult result = PasteElements(dir.path(), copy, selected, WorkingStateRef{lines, deletions, steps, &files});
            if (!result.pasted())
                continue;
            QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
            require(CheckElementScriptFully(EncodeCp1251(text), dir.path(), true).objections.isEmpty(),
                    "pasted blocks leave a script the check accepts");
        }
    }
}

template <void (*Function)(const uint8_t *, size_t)>
void guarded(const uint8_t *data, size_t size)
{
    try {
        Function(data, size);
    } catch (const StoreError &) {
        // A file error of the scratch folder is an answer too, never a crash.
    }
}

} // namespace

const QList<Harness> &AllHarnesses()
{
    static const QList<Harness> harnesses{
        {QStringLiteral("scriptcheck"), guarded<fuzzScriptCheck>},
        {QStringLiteral("scan"), guarded<fuzzScan>},
        {QStringLiteral("infoini"), guarded<fuzzInfoIni>},
        {QStringLiteral("linelist"), guarded<fuzzLineList>},
        {QStringLiteral("attributes"), guarded<fuzzAttributes>},
        {QStringLiteral("unitinfo"), guarded<fuzzUnitInfo>},
        {QStringLiteral("rtf"), guarded<fuzzRtf>},
        {QStringLiteral("texts"), guarded<fuzzTexts>},
        {QStringLiteral("utf8"), guarded<fuzzUtf8>},
        {QStringLiteral("clipboard"), guarded<fuzzClipboard>},
    };
    return harnesses;
}

HarnessFunction FindHarness(const QString &name)
{
    for (const Harness &harness : AllHarnesses())
        if (harness.name == name)
            return harness.run;
    return nullptr;
}
