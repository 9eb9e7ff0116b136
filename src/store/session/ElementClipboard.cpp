/*
 * Carries script elements from one working state to another as plain data. CopyElements gathers a
 * span's lines, entries, steps and files, and CaptureCopiedElements moves the files' contents into
 * the content store. EncodeCopiedElements then writes everything but the files, which travel as a
 * capture ID, so the capture has to come first. DecodeCopiedElements and CopiedElementsFromText
 * rebuild a copy from clipboard bytes or plain text, both through checkBlocks. PasteElements gives
 * the blocks new IDs and spreads the copy over the attribute files and the caller's working state.
 */
#include "ElementClipboard.h"

#include "Cp1251.h"
#include "CrashJournal.h"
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

// Written raw at the very start, with no length before it, so that a reader can test it with
// startsWith before it opens a stream.
const QByteArray kMark = QByteArrayLiteral("TIRNO-ELEMENTS\r\n");
// Version 2 refers to a capture of the files instead of naming their folders' files.
constexpr quint32 kFormatVersion = 2;
// Set on both the writing and the reading stream: Qt's layout of strings and lists depends on it,
// and fixing it keeps the bytes readable across Qt releases.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// The index of the ID line of each block, in order: the first value line after its marker.
QList<int> idLinesOf(const QStringList &lines)
{
    // With a marker at 0, its ID at 1, two captions at 2 and 3 and the next marker at 4, the
    // result is 1 and 5. PasteElements overwrites exactly these lines.
    QList<int> idLines;
    bool wantId = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        const ScriptLineKind kind = ClassifyScriptLine(lines.at(i));
        if (kind == ScriptLineKind::EndScript)
            break;
        if (kind == ScriptLineKind::Marker) {
            wantId = true;
        } else if (kind == ScriptLineKind::Value && wantId) {
            // Clearing the flag keeps the captions and numbers that follow the ID from being taken
            // for IDs too.
            idLines.append(i);
            wantId = false;
        }
    }
    return idLines;
}

int markerCount(const QStringList &lines)
{
    // Compared with the number of scanned records in checkBlocks: a marker whose block yielded no
    // record makes the two differ.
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
    // The blocks are passed as the script in use, so that the made-up parents get IDs that do not
    // clash with those being checked.
    const QStringList parentIds = NewElementIds(blocks, {}, 2);
    const ElementKind first = records.first().Kind;
    // Each made-up parent is a full block of four lines. A level-2 value editor gets both, the
    // level-1 checkbox and then the level-2 one; any other kind that is not level 1 gets only the
    // first.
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
    // Reached only when there is no objection, so that the message about a specific line comes
    // before this general one.
    if (!report.shortBlocks.isEmpty() || records.size() != markerCount(blocks))
        return QStringLiteral("В тексте есть блок элемента, в котором не хватает строк: нужны ID и две надписи, у "
                              "редактора значений ещё минимум, максимум и значение по умолчанию.");
    return QString();
}

QList<CopiedElement> elementsOfBlocks(const QStringList &blocks)
{
    // Only ID and kind come from the lines; entries, step and files stay empty. Decoding uses the
    // result for comparison, and a copy from text uses it as it is.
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

CopiedElements CopyElements(const QString &componentPath, const QStringList &script, const QString &id,
                            const PendingIncrements &steps, const QList<PendingFileCopy> &pendingFileCopies,
                            const QStringList &foreignFolderIds)
{
    CopiedElements copy;
    const ElementSpan span = FindElementSpan(script, id);
    // An unknown ID gives a copy without elements, which PasteElements returns from without doing
    // anything.
    if (span.isEmpty())
        return copy;
    copy.sourceComponent = componentPath;
    copy.lines = script.mid(span.first, span.count());

    // Each working file is loaded once, before the loop over elements. The list keeps the order of
    // AllAttributeFiles(), so the index f below means the same file in both.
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
            // Appended even when the entry was not found: the empty list holds the place, so that
            // later files' values do not shift to another attribute file.
            element.entries.append(values);
        }
        const QString folder = ElementFolderPath(componentPath, record.Id);
        // A pending step wins over the one on disk, since it is the newer, uncommitted value. With
        // neither, step stays empty and a paste records none.
        if (IsValueEditor(record.Kind)) {
            if (const std::optional<QString> pending = steps.stepOf(record.Id))
                element.step = *pending;
            else if (!folder.isEmpty() && QFileInfo(ResolveCase(folder + QStringLiteral("/Increment.ini"))).isFile())
                element.step = QString::number(ReadIncrementStep(folder));
        }
        if (!folder.isEmpty() && !foreignFolderIds.contains(record.Id.toUpper()))
            element.files = ListElementFolderFiles(folder);
        // Keys are upper-cased, so a waiting "PIC.BMP" is left out when the folder already gave
        // "Pic.bmp". The file in the folder takes precedence.
        QSet<QString> present;
        for (const ElementFolderFile &file : std::as_const(element.files))
            present.insert(file.relativePath.toUpper());
        for (const PendingFileCopy &pending : pendingFileCopies)
            if (pending.id.toUpper() == record.Id && !present.contains(pending.relativePath.toUpper()))
                element.files.append({pending.relativePath, pending.source, pending.content});
        copy.elements.append(element);
    }
    return copy;
}

PasteResult PasteElements(const QString &componentPath, const CopiedElements &copy, const QString &selectedId,
                          const WorkingStateRef &state)
{
    PasteResult result;
    if (copy.isEmpty())
        return result;
    // The copied element comes first and its children follow, so its kind alone decides where the
    // whole span may go. This is asked before anything is written, so a refusal leaves files and
    // state untouched.
    const PastePlace place = FindPastePlace(state.script, selectedId, copy.elements.first().kind);
    if (!place.allowed()) {
        result.refusal = place.refusal;
        return result;
    }

    // Every block gets a new ID; entries, steps and files follow their element's.
    QStringList lines = copy.lines;
    const QList<int> idLines = idLinesOf(lines);
    // Besides the script's IDs, the folders waiting for deletion and those already taken are
    // handed over, so that a new element does not end up with another's folder.
    result.newIds = NewElementIds(state.script, state.pendingFolderDeletions, int(idLines.size()),
                                  [&](const QString &id) { return ElementFolderTaken(componentPath, id); });
    QHash<QString, QString> newIdOf;
    for (qsizetype i = 0; i < idLines.size(); ++i) {
        QString &line = lines[idLines.at(i)];
        // The old ID must go into the map before the line is overwritten. If an ID occurs twice,
        // both lines get new IDs of their own, but the entries, step and files follow the first
        // one.
        if (!newIdOf.contains(line.toUpper()))
            newIdOf.insert(line.toUpper(), result.newIds.at(i));
        line = result.newIds.at(i);
    }

    for (qsizetype f = 0; f < AllAttributeFiles().size(); ++f) {
        const AttributeFile file = AllAttributeFiles().at(f);
        QList<QPair<QString, QStringList>> entries;
        // The size test matters for copies made from text, which have no entry lists at all, and
        // for decoded ones, which may have fewer lists than there are attribute files.
        for (const CopiedElement &element : copy.elements)
            if (f < element.entries.size() && !element.entries.at(f).isEmpty() && newIdOf.contains(element.id))
                entries.append({newIdOf.value(element.id), element.entries.at(f)});
        // An attribute file that no copied element has an entry in is neither loaded nor saved.
        if (entries.isEmpty())
            continue;
        const QString path = AttributeFilePath(componentPath, file, AttributeForm::Working);
        LineList list = LoadAttributeLines(path);
        for (const auto &[id, values] : std::as_const(entries))
            ReplaceOrAppendEntry(list.lines, id, values);
        SaveLines(path, list);
    }

    // The script and pending lists change only after all the working copies are saved, so a
    // StoreError from loading or saving leaves them as they were.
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
        // The list is optional: a state that keeps no pending file copies gets the elements
        // without their files.
        if (state.pendingFileCopies)
            for (const ElementFolderFile &file : element.files)
                state.pendingFileCopies->append({id, file.relativePath, file.source, file.content});
    }
    return result;
}

void CaptureCopiedElements(CopiedElements &copy, const ContentStore &store)
{
    // All work is done on a duplicate that replaces the caller's copy at the very end, so an
    // exception halfway leaves the original unchanged.
    CopiedElements captured = copy;
    QList<CapturedFile> files;
    for (CopiedElement &element : captured.elements) {
        for (ElementFolderFile &file : element.files) {
            ContentObject object;
            const QFileInfo info(file.source);
            // A file is reused without storing it again only if its recorded name matches the
            // object its path stands for and that object is still on disk. Otherwise its content
            // is put into the store.
            if (!file.content.isEmpty() && store.objectNameOf(file.source) == file.content && info.isFile())
                object = {file.content, info.size()};
            else
                object = store.putFile(file.source);
            file.source = store.objectPath(object.name);
            file.content = object.name;
            // The element ID and the relative path are joined by a slash; DecodeCopiedElements
            // splits them again at the first slash.
            files.append({element.id + QLatin1Char('/') + file.relativePath, object.name, object.size});
        }
    }
    captured.captureId = files.isEmpty() ? QString() : store.writeCapture(files);
    copy = std::move(captured);
}

QByteArray EncodeCopiedElements(const CopiedElements &copy)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out.writeRawData(kMark.constData(), int(kMark.size()));
    // The order is the format: readHead takes the version and the capture ID, DecodeCopiedElements
    // the rest. Having the ID this early lets CaptureOfCopiedElements stop after the head. A
    // change of order needs a new kFormatVersion.
    out << kFormatVersion << copy.captureId << copy.sourceComponent << copy.lines << qint32(copy.elements.size());
    for (const CopiedElement &element : copy.elements)
        out << element.id << qint32(ElementCode(element.kind)) << element.entries << element.step;
    return bytes;
}

namespace {

// True when a text read from outside is one line: without CR, LF or NUL.
bool isOneLine(const QString &text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    return true;
}

// A text from outside as a message shows it: on one line, without NUL, not too long.
QString shown(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    // A text of 60 characters is shown whole; one of 70 is cut to its first 60 and an ellipsis.
    return text.size() > 60 ? text.left(60) + QStringLiteral("…") : text;
}

// Reads the head of the clipboard's own format: the mark, the version and the capture's ID.
QDataStream &readHead(QDataStream &in, QString &captureId)
{
    in.setVersion(kStreamVersion);
    // Skips the mark without comparing it, so callers must have tested for it first.
    in.skipRawData(int(kMark.size()));
    quint32 version = 0;
    in >> version;
    // The version is judged before anything after it is read, as another version may be laid out
    // differently. A head cut short does not throw here: the stream's status stays bad, and the
    // callers check it.
    if (in.status() == QDataStream::Ok && version != kFormatVersion)
        throw StoreError(QStringLiteral("элементы скопированы другой версией редактора (формат %1)").arg(version));
    in >> captureId;
    return in;
}

} // namespace

CopiedElements DecodeCopiedElements(const QByteArray &bytes, const ContentStore &store)
{
    if (!bytes.startsWith(kMark))
        throw StoreError(QStringLiteral("в буфере обмена не элементы редактора"));
    QDataStream in(bytes);
    CopiedElements copy;
    readHead(in, copy.captureId);
    const StoreError unreadable(QStringLiteral("скопированные элементы не читаются"));
    qint32 count = 0;
    in >> copy.sourceComponent >> copy.lines >> count;
    // An element needs at least its marker line, so there can never be more elements than lines.
    // This bounds the loop below: with 12 lines, a count of 13 is refused at once.
    if (in.status() != QDataStream::Ok || count < 0 || count > copy.lines.size())
        throw unreadable;
    // A line holding a break would be one item in this list but two lines once joined for the
    // check or saved in the script, so it is refused before checkBlocks.
    for (const QString &line : std::as_const(copy.lines))
        if (!isOneLine(line))
            throw StoreError(QStringLiteral("строка скрипта \"%1\" содержит перевод строки или нулевой символ")
                                 .arg(shown(line)));
    const QList<AttributeFile> &attributeFiles = AllAttributeFiles();
    for (qint32 i = 0; i < count; ++i) {
        CopiedElement element;
        qint32 code = 0;
        in >> element.id >> code >> element.entries >> element.step;
        const std::optional<ElementKind> kind = ElementKindFromCode(code);
        if (in.status() != QDataStream::Ok || !kind || element.entries.size() > attributeFiles.size())
            throw unreadable;
        element.kind = *kind;
        for (qsizetype f = 0; f < element.entries.size(); ++f) {
            const QStringList &values = element.entries.at(f);
            const QString file = AttributeBaseName(attributeFiles.at(f)) + QStringLiteral(".ini");
            // An empty list means that the element has no entry in this file; any other must have
            // exactly the file's number of value lines.
            if (!values.isEmpty() && values.size() != AttributeValueLineCount(attributeFiles.at(f)))
                throw StoreError(QStringLiteral("у элемента %1 в файле %2 %3 строк значений вместо %4")
                                     .arg(shown(element.id), file)
                                     .arg(values.size())
                                     .arg(AttributeValueLineCount(attributeFiles.at(f))));
            for (const QString &value : values)
                if (!isOneLine(value))
                    throw StoreError(QStringLiteral("значение элемента %1 в файле %2 содержит перевод строки или нулевой "
                                                    "символ")
                                         .arg(shown(element.id), file));
        }
        if (!isOneLine(element.step))
            throw StoreError(QStringLiteral("шаг элемента %1 содержит перевод строки или нулевой символ").arg(shown(element.id)));
        copy.elements.append(element);
    }
    // Bytes left over after the last element mean that this is not a whole copy of this format, so
    // they are refused as well.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        throw unreadable;
    // The lines must be whole blocks that go into a script, and the elements must be theirs.
    const QString refusal = checkBlocks(copy.lines);
    if (!refusal.isEmpty())
        throw StoreError(refusal);
    // The lines and the element records travel separately, so they are matched by ID and kind in
    // order. PasteElements relies on this when it looks up each element's new ID by its old one.
    const QList<CopiedElement> scanned = elementsOfBlocks(copy.lines);
    if (scanned.size() != copy.elements.size())
        throw unreadable;
    for (qsizetype i = 0; i < scanned.size(); ++i)
        if (scanned.at(i).id != copy.elements.at(i).id || scanned.at(i).kind != copy.elements.at(i).kind)
            throw unreadable;

    // The files come from the capture alone: objects of the content store, each in the folder of
    // an element of the copy, never a path from the clipboard.
    if (!copy.captureId.isEmpty()) {
        QList<CapturedFile> files;
        try {
            files = store.readCapture(copy.captureId);
        } catch (const StoreError &error) {
            throw StoreError(QStringLiteral("файлы скопированных элементов не найдены: ") + error.text());
        }
        QHash<QString, qsizetype> elementOf;
        // For a repeated ID the first element gets the files, in line with the map of new IDs in
        // PasteElements.
        for (qsizetype i = 0; i < copy.elements.size(); ++i)
            if (!elementOf.contains(copy.elements.at(i).id))
                elementOf.insert(copy.elements.at(i).id, i);
        for (const CapturedFile &file : std::as_const(files)) {
            // "12/pics/a.bmp" gives the ID "12" and the relative path "pics/a.bmp". The ID must
            // belong to an element of the copy, and the rest must pass IsSafeRelativePath.
            const qsizetype slash = file.path.indexOf(QLatin1Char('/'));
            const QString id = file.path.left(slash);
            const QString relative = slash < 0 ? QString() : file.path.mid(slash + 1);
            if (!elementOf.contains(id) || !IsSafeRelativePath(relative))
                throw StoreError(QStringLiteral("путь файла \"%1\" ведёт за папку элемента").arg(shown(file.path)));
            copy.elements[elementOf.value(id)].files.append({relative, store.objectPath(file.name), file.name});
        }
    }
    return copy;
}

QString CaptureOfCopiedElements(const QByteArray &bytes)
{
    if (!bytes.startsWith(kMark))
        return QString();
    QDataStream in(bytes);
    QString captureId;
    // Foreign or other-version bytes are an ordinary case here, not an error: the sweep then
    // simply has no capture to keep.
    try {
        readHead(in, captureId);
    } catch (const StoreError &) {
        return QString();
    }
    // Only the head has been read, so an ID can be returned for bytes that DecodeCopiedElements
    // would still refuse further on.
    return in.status() == QDataStream::Ok && IsCaptureId(captureId) ? captureId : QString();
}

SweepResult SweepCapturedContent(const ContentStore &store, const QByteArray &clipboard, const QString &journalFolder,
                                 const QList<PendingFileCopy> &waiting, const QDateTime &now)
{
    // References from the clipboard, the journals and the waiting files must all be gathered
    // before the sweep, which is told to keep only these.
    ContentReferences kept;
    const QString capture = CaptureOfCopiedElements(clipboard);
    if (!capture.isEmpty())
        kept.captures.insert(capture);
    kept.objects = ContentNamesOfJournals(journalFolder);
    // A waiting file without a content name refers to no object of the store, so there is nothing
    // to keep for it.
    for (const PendingFileCopy &copy : waiting)
        if (!copy.content.isEmpty())
            kept.objects.insert(copy.content);
    return store.sweep(kept, now);
}

QString CopiedElementsText(const CopiedElements &copy)
{
    QString text;
    for (const QString &line : copy.lines)
        text += line + QLatin1String("\r\n");
    return text;
}

CopiedElements CopiedElementsFromText(const QString &text, QString *refusal)
{
    const QStringList all = SplitLines(text);
    QStringList blocks;
    bool inside = false;
    for (const QString &line : all) {
        const ScriptLineKind kind = ClassifyScriptLine(line);
        // An end marker before the first element marker is passed over like any other leading
        // text; only one after a block has begun ends the search.
        if (kind == ScriptLineKind::EndScript && inside)
            break;
        if (kind == ScriptLineKind::Marker)
            inside = true;
        if (inside)
            blocks << line;
    }
    // Blank lines at the end would otherwise be pasted into the script as part of the last block.
    // Those between blocks are left for the check to judge.
    while (!blocks.isEmpty() && blocks.last().isEmpty())
        blocks.removeLast();
    const QString why = checkBlocks(blocks);
    // Written on success too, as an empty text, so a reason left from an earlier call does not
    // remain. A null pointer is allowed and just drops the reason.
    if (refusal)
        *refusal = why;
    if (!why.isEmpty())
        return {};
    CopiedElements copy;
    copy.lines = blocks;
    copy.elements = elementsOfBlocks(blocks);
    return copy;
}
