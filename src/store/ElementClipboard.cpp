/*
 * Carries script elements from one place to another as a CopiedElements: a run of script lines
 * plus, for each element, its attribute entries, step and files. CopyElements gathers these from
 * working files and pending changes, and PasteElements puts them under fresh IDs into the state
 * its caller passes. In between, a copy can travel as bytes, which keep all of it, or as plain
 * text, which keeps just the script lines. Copies read back from either form must pass checkBlocks
 * first. A paste saves attribute files at once, while the script, steps and file copies change in
 * the passed state.
 */
#include "ElementClipboard.h"

#include "Cp1251.h"
#include "ScriptCheck.h"
#include "ScriptEdit.h"
#include "Paths.h"
#include "ScriptSpan.h"
#include "StoreError.h"
#include "TextFiles.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// Written raw ahead of the stream data, so the decoder can turn away foreign bytes by a prefix
// test before it reads any field.
const QByteArray kMark = QByteArrayLiteral("TIRNO-ELEMENTS\r\n");
// Has to change whenever the fields written by EncodeCopiedElements change in order or type, since
// the decoder tells layouts apart by this number alone.
constexpr quint32 kFormatVersion = 1;
// Fixes how Qt serializes its own types, so programs built with different Qt releases agree. Both
// the encoder and the decoder must set it.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// The index of the ID line of each block, in order: the first value line after its marker.
QList<int> idLinesOf(const QStringList &lines)
{
    QList<int> idLines;
    // Set by a marker and cleared by the first value after it, so the later values of a block are
    // passed over. Lines of other kinds in between leave it set.
    bool wantId = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        const ScriptLineKind kind = ClassifyScriptLine(lines.at(i));
        if (kind == ScriptLineKind::EndScript)
            break;
        if (kind == ScriptLineKind::Marker) {
            wantId = true;
        } else if (kind == ScriptLineKind::Value && wantId) {
            idLines.append(i);
            wantId = false;
        }
    }
    return idLines;
}

int markerCount(const QStringList &lines)
{
    int count = 0;
    for (const QString &line : lines)
        if (ClassifyScriptLine(line) == ScriptLineKind::Marker)
            ++count;
    return count;
}

// Checks blocks as the script check would check them where they go: a level-2 element or a
// value editor first is put under a made-up parent of its kind. Empty when they pass.
QString checkBlocks(const QStringList &blocks)
{
    const QList<ElementRecord> records = ScanElementScript(blocks);
    if (records.isEmpty())
        return QStringLiteral("В тексте нет ни одного полного блока элемента ({LABEL}, {CHECKBOX_1} и других с ID и "
                              "двумя надписями).");
    QStringList script;
    // The made-up parents take IDs that the blocks don't use; otherwise the check could object to
    // a repeated ID that isn't in the user's text.
    const QStringList parentIds = NewElementIds(blocks, {}, 2);
    const ElementKind first = records.first().Kind;
    if (first != ElementKind::Label && first != ElementKind::CheckBox1)
        script << ElementMarker(ElementKind::CheckBox1) << parentIds.at(0) << QStringLiteral("A") << QStringLiteral("A");
    if (first == ElementKind::ValueEditor2)
        script << ElementMarker(ElementKind::CheckBox2) << parentIds.at(1) << QStringLiteral("A") << QStringLiteral("A");
    const int offset = int(script.size());
    script << blocks << EndScriptMarker();
    QString text = script.join(QLatin1String("\r\n"));
    text += QLatin1String("\r\n");
    const ScriptCheckReport report = CheckElementScriptFully(EncodeCp1251(text), QString(), true);
    if (!report.objections.isEmpty()) {
        const ScriptObjectionAt &objection = report.objections.first();
        return QStringLiteral("Блоки элементов не проходят проверку скрипта (строка %1 текста).\r\n\r\nВ элементе с ID = ")
                   .arg(objection.line - offset)
            + objection.text;
    }
    // A marker whose block yields no record makes the two counts differ, so such a block is
    // refused instead of being silently dropped.
    if (!report.shortBlocks.isEmpty() || records.size() != markerCount(blocks))
        return QStringLiteral("В тексте есть блок элемента, в котором не хватает строк: нужны ID и две надписи, у "
                              "редактора значений ещё минимум, максимум и значение по умолчанию.");
    return QString();
}

QList<CopiedElement> elementsOfBlocks(const QStringList &blocks)
{
    QList<CopiedElement> elements;
    for (const ElementRecord &record : ScanElementScript(blocks)) {
        CopiedElement element;
        element.id = record.Id;
        element.kind = record.Kind;
        elements.append(element);
    }
    return elements;
}

} // namespace

// Takes the lines from the script passed in and the attribute entries from the working files of
// the component. An empty span gives an empty copy.
CopiedElements CopyElements(const QString &componentPath, const QStringList &script, const QString &id,
                            const PendingIncrements &steps, const QList<PendingFileCopy> &pendingFileCopies)
{
    CopiedElements copy;
    const ElementSpan span = FindElementSpan(script, id);
    if (span.isEmpty())
        return copy;
    copy.sourceComponent = componentPath;
    copy.lines = script.mid(span.first, span.count());

    // Loaded once for all elements and kept in AllAttributeFiles order, so position f stands for
    // the same file here and in element.entries.
    QList<AttributeIndex> indices;
    for (const AttributeFile file : AllAttributeFiles())
        indices.append(AttributeIndex(LoadAttributeLines(AttributeFilePath(componentPath, file, AttributeForm::Working)).lines));

    for (const ElementRecord &record : ScanElementScript(copy.lines)) {
        CopiedElement element;
        element.id = record.Id;
        element.kind = record.Kind;
        for (qsizetype f = 0; f < AllAttributeFiles().size(); ++f) {
            const int count = AttributeValueLineCount(AllAttributeFiles().at(f));
            const EntryLookup entry = indices.at(f).find(record.Id, count);
            QStringList values;
            if (entry.status != EntryLookup::NotFound)
                for (int i = 0; i < count; ++i)
                    values << entry.value(i);
            // Appended even when no entry was found, because PasteElements picks the attribute
            // file by position in this list.
            element.entries.append(values);
        }
        const QString folder = ElementFolderPath(componentPath, record.Id);
        // A pending step outranks the one in Increment.ini. With neither, the step stays empty and
        // a paste queues none.
        if (IsValueEditor(record.Kind)) {
            if (const std::optional<QString> pending = steps.stepOf(record.Id))
                element.step = *pending;
            else if (!folder.isEmpty() && QFileInfo(ResolveCase(folder + QStringLiteral("/Increment.ini"))).isFile())
                element.step = QString::number(ReadIncrementStep(folder));
        }
        if (!folder.isEmpty())
            element.files = ListElementFolderFiles(folder);
        // Holds upper-cased paths so that letter case doesn't matter: with ART/a.bmp already in
        // the folder, a pending copy to art/A.bmp is not added.
        QSet<QString> present;
        for (const ElementFolderFile &file : std::as_const(element.files))
            present.insert(file.relativePath.toUpper());
        for (const PendingFileCopy &pending : pendingFileCopies)
            if (pending.id.toUpper() == record.Id && !present.contains(pending.relativePath.toUpper()))
                element.files.append({pending.relativePath, pending.source});
        copy.elements.append(element);
    }
    return copy;
}

// Hands out the lowest positive numbers that are free. IDs of folders awaiting deletion count as
// taken, as do those in existingFolderIds: with 1 and 3 in the script, a folder 2 and a count of
// 2, the result is 4 and 5.
QStringList NewElementIds(const QStringList &lines, const QStringList &pendingFolderDeletions, int count,
                          const QSet<QString> &existingFolderIds)
{
    QSet<QString> used;
    for (const ElementRecord &record : ScanElementScript(lines))
        used.insert(record.Id);
    for (const QString &id : pendingFolderDeletions)
        used.insert(id.toUpper());
    QStringList ids;
    for (qint64 candidate = 1; ids.size() < count; ++candidate) {
        const QString text = QString::number(candidate);
        if (!used.contains(text) && !existingFolderIds.contains(text))
            ids << text;
    }
    return ids;
}

PasteResult PasteElements(const QString &componentPath, const CopiedElements &copy, const QString &selectedId,
                          const WorkingStateRef &state)
{
    PasteResult result;
    if (copy.isEmpty())
        return result;
    // The first element's kind decides where the whole run may go. A refusal returns here, before
    // any file or state is touched.
    const PastePlace place = FindPastePlace(state.script, selectedId, copy.elements.first().kind);
    if (!place.allowed()) {
        result.refusal = place.refusal;
        return result;
    }

    // Every block gets a new ID; entries, steps and files follow their element's.
    QStringList lines = copy.lines;
    const QList<int> idLines = idLinesOf(lines);
    result.newIds = NewElementIds(state.script, state.pendingFolderDeletions, int(idLines.size()),
                                  ElementFolderIds(componentPath));
    // Maps old IDs, upper-cased, to new ones. Later lookups use element.id unchanged, so it must
    // be in the form the script scan gives. If an old ID occurs twice, each line still gets its
    // own new ID, but the map keeps the first.
    QHash<QString, QString> newIdOf;
    for (qsizetype i = 0; i < idLines.size(); ++i) {
        QString &line = lines[idLines.at(i)];
        if (!newIdOf.contains(line.toUpper()))
            newIdOf.insert(line.toUpper(), result.newIds.at(i));
        line = result.newIds.at(i);
    }

    // The size test matters because copies made from text have no entry lists at all. An attribute
    // file that gets no entries is neither loaded nor saved. This runs before the script changes,
    // so an exception here leaves state.script as it was.
    for (qsizetype f = 0; f < AllAttributeFiles().size(); ++f) {
        const AttributeFile file = AllAttributeFiles().at(f);
        QList<QPair<QString, QStringList>> entries;
        for (const CopiedElement &element : copy.elements)
            if (f < element.entries.size() && !element.entries.at(f).isEmpty() && newIdOf.contains(element.id))
                entries.append({newIdOf.value(element.id), element.entries.at(f)});
        if (entries.isEmpty())
            continue;
        const QString path = AttributeFilePath(componentPath, file, AttributeForm::Working);
        LineList list = LoadAttributeLines(path);
        for (const auto &[id, values] : std::as_const(entries))
            ReplaceOrAppendEntry(list.lines, id, values);
        SaveLines(path, list);
    }

    const int at = place.line;
    const bool addEnd = place.beforeEndScript
        && (at >= int(state.script.size()) || ClassifyScriptLine(state.script.at(at)) != ScriptLineKind::EndScript);
    QStringList script;
    script.reserve(state.script.size() + lines.size() + 1);
    script.append(state.script.mid(0, at));
    script.append(lines);
    if (addEnd)
        script.append(EndScriptMarker());
    script.append(state.script.mid(at));
    state.script = std::move(script);

    for (const CopiedElement &element : copy.elements) {
        const QString id = newIdOf.value(element.id);
        if (id.isEmpty())
            continue;
        if (!element.step.isEmpty())
            state.pendingSteps.append(id, element.step);
        // File copies are only queued, under the new ID; a caller that passes no list gets the
        // rest of the paste without them.
        if (state.pendingFileCopies)
            for (const ElementFolderFile &file : element.files)
                state.pendingFileCopies->append({id, file.relativePath, file.source});
    }
    return result;
}

// The field order here is a contract with DecodeCopiedElements, which reads the same sequence.
// Each list of elements or files is preceded by its count.
QByteArray EncodeCopiedElements(const CopiedElements &copy)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out.writeRawData(kMark.constData(), int(kMark.size()));
    out << kFormatVersion << copy.sourceComponent << copy.lines << qint32(copy.elements.size());
    for (const CopiedElement &element : copy.elements) {
        out << element.id << qint32(ElementCode(element.kind)) << element.entries << element.step
            << qint32(element.files.size());
        for (const ElementFolderFile &file : element.files)
            out << file.relativePath << file.source;
    }
    return bytes;
}

CopiedElements DecodeCopiedElements(const QByteArray &bytes)
{
    if (!bytes.startsWith(kMark))
        throw StoreError(QStringLiteral("в буфере обмена не элементы редактора"));
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    in.skipRawData(int(kMark.size()));
    quint32 version = 0;
    in >> version;
    if (in.status() == QDataStream::Ok && version != kFormatVersion)
        throw StoreError(QStringLiteral("элементы скопированы другой версией редактора (формат %1)").arg(version));
    const StoreError unreadable(QStringLiteral("скопированные элементы не читаются"));
    CopiedElements copy;
    qint32 count = 0;
    in >> copy.sourceComponent >> copy.lines >> count;
    // Each element needs at least its marker line, so a count above the number of lines is false.
    // This also bounds the loop below.
    if (in.status() != QDataStream::Ok || count < 0 || count > copy.lines.size())
        throw unreadable;
    for (qint32 i = 0; i < count; ++i) {
        CopiedElement element;
        qint32 code = 0, files = 0;
        in >> element.id >> code >> element.entries >> element.step >> files;
        const std::optional<ElementKind> kind = ElementKindFromCode(code);
        // A failed read leaves the stream status set, so one test covers the whole group. More
        // entry lists than attribute files would have no file to belong to.
        if (in.status() != QDataStream::Ok || !kind || files < 0 || element.entries.size() > AllAttributeFiles().size())
            throw unreadable;
        element.kind = *kind;
        for (qint32 f = 0; f < files; ++f) {
            ElementFolderFile file;
            in >> file.relativePath >> file.source;
            if (in.status() != QDataStream::Ok)
                throw unreadable;
            // A path from outside never leads out of the element folder it is copied into.
            if (!IsSafeRelativePath(file.relativePath) || !QDir::isAbsolutePath(file.source))
                throw StoreError(QStringLiteral("путь файла \"%1\" ведёт за папку элемента").arg(file.relativePath));
            element.files.append(file);
        }
        copy.elements.append(element);
    }
    // Bytes left over after the last element mean the layout was not what the counts claimed.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        throw unreadable;
    // The lines must be whole blocks that go into a script, and the elements must be theirs.
    const QString refusal = checkBlocks(copy.lines);
    if (!refusal.isEmpty())
        throw StoreError(refusal);
    // PasteElements uses the lines for the script and the elements for entries and files, so both
    // must list the same IDs and kinds in the same order.
    const QList<CopiedElement> scanned = elementsOfBlocks(copy.lines);
    if (scanned.size() != copy.elements.size())
        throw unreadable;
    for (qsizetype i = 0; i < scanned.size(); ++i)
        if (scanned.at(i).id != copy.elements.at(i).id || scanned.at(i).kind != copy.elements.at(i).kind)
            throw unreadable;
    return copy;
}

QString CopiedElementsText(const CopiedElements &copy)
{
    QString text;
    for (const QString &line : copy.lines)
        text += line + QLatin1String("\r\n");
    return text;
}

// Gives lines, IDs and kinds but no entries, steps or files. On failure the copy is empty and the
// reason goes to refusal, if given; on success refusal is cleared.
CopiedElements CopiedElementsFromText(const QString &text, QString *refusal)
{
    const QStringList all = SplitLines(text);
    QStringList blocks;
    bool inside = false;
    for (const QString &line : all) {
        const ScriptLineKind kind = ClassifyScriptLine(line);
        // An end marker ahead of the first block is skipped like other leading text; after a block
        // has begun it ends the reading.
        if (kind == ScriptLineKind::EndScript && inside)
            break;
        if (kind == ScriptLineKind::Marker)
            inside = true;
        if (inside)
            blocks << line;
    }
    // Text often ends in line breaks, which would otherwise become blank lines in the middle of
    // the target script.
    while (!blocks.isEmpty() && blocks.last().isEmpty())
        blocks.removeLast();
    const QString why = checkBlocks(blocks);
    if (refusal)
        *refusal = why;
    if (!why.isEmpty())
        return {};
    CopiedElements copy;
    copy.lines = blocks;
    copy.elements = elementsOfBlocks(blocks);
    return copy;
}
