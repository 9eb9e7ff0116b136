#include "CrashJournal.h"

#include "AttributeFiles.h"
#include "Checksum64.h"
#include "ComponentLock.h"
#include "FileIo.h"
#include "ListRuns.h"
#include "Paths.h"
#include "StoreError.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>
#include <QtEndian>

namespace {

// The first bytes of every journal, and the version of the layout that follows them.
const QByteArray kMark = QByteArrayLiteral("TIRNO-EDITOR-JOURNAL\r\n");
// Version 2 added the pasted elements' pending file copies (a version 1 journal has none); version
// 3 added the content name of a captured file to each; version 4 the folders the work made;
// version 5 has the layout of 4 under BLAKE2b in place of SHA-256; version 6 keeps the script as
// one block of text with the lines' lengths instead of a string per line, under a 64-bit checksum.
// The journal is written after every command, and at tens of thousands of elements the digest and
// the strings one by one were most of that. The checksum only tells a whole journal from a damaged
// one: the journal is the editor's own file in the user's own folder, like the store beside it.
// Version 7 is the layout of 6 followed by records of later changes, each appended after a command
// instead of the whole journal written again.
constexpr quint32 kFormatVersion = 7;
constexpr quint32 kFormatWithoutRecords = 6;
constexpr quint32 kFormatWithBlake2b = 5;
constexpr quint32 kFormatWithSha256 = 4;
constexpr quint32 kFormatWithoutOwnFolders = 3;
constexpr quint32 kFormatWithoutContentNames = 2;
constexpr quint32 kFormatWithoutFileCopies = 1;
// The layout of Qt's own types in the stream is pinned, so that another Qt reads the same bytes.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// The digest that tells a whole journal from a changed or damaged one.
QByteArray digestOf(quint32 version, QByteArrayView content)
{
    if (version >= kFormatWithoutRecords) {
        QByteArray digest(8, Qt::Uninitialized);
        qToBigEndian(Xxh64(content), digest.data());
        return digest;
    }
    return QCryptographicHash::hash(content, version == kFormatWithBlake2b ? QCryptographicHash::Blake2b_256
                                                                            : QCryptographicHash::Sha256);
}

bool isFile(const QString &path)
{
    return QFileInfo(ResolveCase(path)).isFile();
}

// The script as one block: how many lines, each line's length in UTF-16 units (seven bits to a byte,
// the high bit saying that more follow), then every line's text together as UTF-16 little-endian, in
// the layout of a byte array. The text goes straight into the buffer under the stream (tens of
// megabytes at tens of thousands of elements: neither copied twice nor written line by line).
void writeScript(QDataStream &out, QByteArray &buffer, const QStringList &script)
{
    QByteArray lengths;
    lengths.reserve(script.size() * 2);
    qsizetype total = 0;
    for (const QString &line : script) {
        total += line.size();
        quint64 length = quint64(line.size());
        do {
            const char low = char(length & 0x7f);
            length >>= 7;
            lengths.append(length ? char(low | 0x80) : low);
        } while (length);
    }
    if (total * 2 >= qsizetype(0xfffffffe))
        throw StoreError(QStringLiteral("журнал слишком велик"));
    out << quint32(script.size()) << lengths << quint32(total * 2);
    qsizetype at = buffer.size();
    buffer.resize(at + total * 2);
    for (const QString &line : script) {
        qToLittleEndian<char16_t>(line.utf16(), line.size(), buffer.data() + at);
        at += line.size() * 2;
    }
    out.device()->seek(buffer.size());
}

QStringList readScript(QDataStream &in)
{
    quint32 count = 0;
    QByteArray lengths, text;
    in >> count >> lengths >> text;
    QStringList script;
    if (in.status() != QDataStream::Ok || count > quint32(lengths.size()) || text.size() % 2 != 0) {
        in.setStatus(QDataStream::ReadCorruptData);
        return script;
    }
    script.reserve(count);
    const qsizetype units = text.size() / 2;
    qsizetype at = 0, start = 0;
    for (quint32 i = 0; i < count; ++i) {
        quint64 length = 0;
        for (int shift = 0;; shift += 7) {
            if (at == lengths.size() || shift > 56) {
                in.setStatus(QDataStream::ReadCorruptData);
                return {};
            }
            const quint8 byte = quint8(lengths[at++]);
            length |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                break;
        }
        if (length > quint64(units - start)) {
            in.setStatus(QDataStream::ReadCorruptData);
            return {};
        }
        QString line(qsizetype(length), Qt::Uninitialized);
        qFromLittleEndian<char16_t>(text.constData() + start * 2, line.size(), line.data());
        script.append(line);
        start += qsizetype(length);
    }
    if (at != lengths.size() || start != units)
        in.setStatus(QDataStream::ReadCorruptData);
    return script;
}

void writeCopies(QDataStream &out, const QList<JournalWorkingCopy> &copies)
{
    out << quint32(copies.size());
    for (const JournalWorkingCopy &copy : copies)
        out << copy.exists << copy.bytes;
}

// Reads at most as many copies as the editor has attribute files; a larger count is not a journal.
QList<JournalWorkingCopy> readCopies(QDataStream &in)
{
    quint32 count = 0;
    in >> count;
    QList<JournalWorkingCopy> copies;
    if (count > quint32(AllAttributeFiles().size())) {
        in.setStatus(QDataStream::ReadCorruptData);
        return copies;
    }
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        JournalWorkingCopy copy;
        in >> copy.exists >> copy.bytes;
        copies << copy;
    }
    return copies;
}

// The pending file copies of a version 2 journal: their sources are files of element folders.
QList<PendingFileCopy> readCopiesWithoutContentNames(QDataStream &in)
{
    QList<PendingFileCopy> copies;
    qint32 count = 0;
    in >> count;
    if (count < 0) {
        in.setStatus(QDataStream::ReadCorruptData);
        return copies;
    }
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PendingFileCopy copy;
        in >> copy.id >> copy.relativePath >> copy.source;
        copies << copy;
    }
    return copies;
}

// A record of one change, appended after the whole journal: a mark, the payload's length
// (big-endian), the payload, and the payload's checksum.
//
// The payload: when, how many commands, the selection; the script's changed run and its encoding;
// the changed runs of the pending folder deletions and steps; which working copies changed (one
// bit each, in the order of AllAttributeFiles()) and for each whether it exists and its changed run
// of bytes; the changed runs of the pending file copies and of the work's own folders. A changed
// run is what lies between the entries a list before and after the change has in common at its
// ends: where it starts, how many entries it held before, and the entries it holds after.
const QByteArray kRecordMark = QByteArrayLiteral("\xA5REC");
constexpr qsizetype kRecordFrame = 4 + 4 + 8;

template <typename List>
void writeChangedRun(QDataStream &out, const List &before, const List &after, const CommonEnds &common)
{
    out << qint64(common.head) << qint64(before.size() - common.head - common.tail)
        << after.mid(common.head, after.size() - common.head - common.tail);
}

template <typename List>
void writeChangedRun(QDataStream &out, const List &before, const List &after)
{
    writeChangedRun(out, before, after, CommonEnds(before, after));
}

// Reads a changed run and puts it into the list; false when it does not read or does not fit.
template <typename List>
bool readChangedRun(QDataStream &in, List &list)
{
    qint64 at = 0, removed = 0;
    List inserted;
    in >> at >> removed >> inserted;
    if (in.status() != QDataStream::Ok || at < 0 || removed < 0 || at > list.size() - removed)
        return false;
    ReplaceRun(list, at, removed, std::move(inserted));
    return true;
}

// Applies the record payload to the journal; false when it does not read or does not fit it.
bool applyRecord(CrashJournal &journal, const QByteArray &payload)
{
    QDataStream fields(payload);
    fields.setVersion(kStreamVersion);
    qint32 changeCount = 0, encoding = 0;
    quint8 changedCopies = 0;
    fields >> journal.written >> changeCount >> journal.selectedId;
    bool fits = readChangedRun(fields, journal.script);
    fields >> encoding;
    fits = fits && readChangedRun(fields, journal.pendingFolderDeletions) && readChangedRun(fields, journal.pendingSteps);
    fields >> changedCopies;
    for (qsizetype i = 0; i < journal.workingCopies.size() && fits; ++i) {
        if (changedCopies & (1u << i)) {
            fields >> journal.workingCopies[i].exists;
            fits = readChangedRun(fields, journal.workingCopies[i].bytes);
        }
    }
    fits = fits && readChangedRun(fields, journal.pendingFileCopies) && readChangedRun(fields, journal.ownElementFolders);
    if (!fits || fields.status() != QDataStream::Ok || !fields.atEnd() || changeCount < 0
        || (changedCopies >> journal.workingCopies.size()) != 0 || encoding < int(TextEncoding::Ansi)
        || encoding > int(TextEncoding::Utf16BE))
        return false;
    journal.changeCount = changeCount;
    journal.scriptEncoding = TextEncoding(encoding);
    return true;
}

// What a crash while a record was appended leaves after the records before it: the record cut
// short, or bytes that never reached the disk, read back as zeros.
bool tornRecord(QByteArrayView rest)
{
    const bool markBegun = rest.size() < kRecordMark.size() ? QByteArrayView(kRecordMark).startsWith(rest)
                                                            : rest.startsWith(kRecordMark);
    return markBegun || rest.count('\0') == rest.size();
}

// Applies the records from `at` on. The last one may be torn (see tornRecord(), or not matching its
// checksum): the journal is then what it was before it, as the command it records never ended. Any
// other bytes are no record: the journal was changed or damaged.
void applyRecords(CrashJournal &journal, const QByteArray &bytes, qsizetype at)
{
    while (at < bytes.size()) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(at);
        const qsizetype length = rest.size() >= kRecordFrame && rest.startsWith(kRecordMark)
                                     ? qsizetype(qFromBigEndian<quint32>(rest.data() + 4))
                                     : -1;
        if (length < 0 || length > rest.size() - kRecordFrame) {
            if (!tornRecord(rest))
                throw StoreError(QStringLiteral("файл изменён или повреждён"));
            return;
        }
        const QByteArray payload = rest.sliced(8, length).toByteArray();
        if (qFromBigEndian<quint64>(rest.data() + 8 + length) != Xxh64(payload)) {
            if (rest.size() != kRecordFrame + length)
                throw StoreError(QStringLiteral("файл изменён или повреждён"));
            return;
        }
        CrashJournal next = journal;
        if (!applyRecord(next, payload))
            throw StoreError(QStringLiteral("содержимое журнала не читается"));
        journal = std::move(next);
        at += kRecordFrame + length;
    }
}

} // namespace

QString JournalFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/journals");
}

QString JournalPath(const QString &componentFolder, const QString &journalFolder)
{
    return journalFolder + QStringLiteral("/component-") + ComponentFolderKey(componentFolder) + QStringLiteral(".journal");
}

QByteArray CommittedFilesDigest(const QString &componentPath)
{
    QStringList files{componentPath + QStringLiteral("/Tirno.ini")};
    for (const AttributeFile file : AllAttributeFiles())
        files << AttributeFilePath(componentPath, file, AttributeForm::Committed);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &file : std::as_const(files)) {
        const bool exists = isFile(file);
        const QByteArray bytes = exists ? ReadWholeFile(file) : QByteArray();
        hash.addData(exists ? QByteArrayView("1") : QByteArrayView("0"));
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return hash.result();
}

QList<JournalWorkingCopy> ReadWorkingCopyBytes(const QString &componentPath)
{
    QList<JournalWorkingCopy> copies;
    for (const AttributeFile file : AllAttributeFiles()) {
        const QString path = AttributeFilePath(componentPath, file, AttributeForm::Working);
        JournalWorkingCopy copy;
        copy.exists = isFile(path);
        if (copy.exists)
            copy.bytes = ReadWholeFile(path);
        copies << copy;
    }
    return copies;
}

void WriteWorkingCopyBytes(const QString &componentPath, const QList<JournalWorkingCopy> &copies)
{
    const QList<AttributeFile> &files = AllAttributeFiles();
    for (qsizetype i = 0; i < files.size() && i < copies.size(); ++i) {
        const QString path = AttributeFilePath(componentPath, files.at(i), AttributeForm::Working);
        if (copies.at(i).exists)
            WriteFileAtomic(path, copies.at(i).bytes);
        else
            RemoveFileIfExists(path);
    }
}

QByteArray EncodeJournal(const CrashJournal &journal)
{
    // One buffer, sized up front: the content is written in place after its length, which is set
    // when it is known (the layout of a byte array in the stream), and digested where it stands.
    qsizetype expected = 4096 + journal.script.size() * 2;
    for (const QString &line : journal.script)
        expected += line.size() * 2;
    for (const JournalWorkingCopy &copy : journal.workingCopies)
        expected += copy.bytes.size() + 8;
    QByteArray bytes;
    bytes.reserve(expected);
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out.writeRawData(kMark.constData(), int(kMark.size()));
    out << kFormatVersion << quint32(0);
    const qsizetype start = bytes.size();
    out << journal.componentPath << journal.written.toUTC() << qint32(journal.changeCount) << journal.selectedId
        << journal.base;
    writeScript(out, bytes, journal.script);
    out << qint32(journal.scriptEncoding) << journal.pendingFolderDeletions << journal.pendingSteps;
    writeCopies(out, journal.workingCopies);
    out << journal.pendingFileCopies << journal.ownElementFolders;
    const qsizetype length = bytes.size() - start;
    if (out.status() != QDataStream::Ok || length >= qsizetype(0xfffffffe))
        throw StoreError(QStringLiteral("журнал слишком велик"));
    qToBigEndian(quint32(length), bytes.data() + start - 4);
    out << digestOf(kFormatVersion, QByteArrayView(bytes).sliced(start, length));
    return bytes;
}

CrashJournal DecodeJournal(const QByteArray &bytes)
{
    if (!bytes.startsWith(kMark))
        throw StoreError(QStringLiteral("это не журнал редактора"));
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    in.skipRawData(int(kMark.size()));
    quint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok)
        throw StoreError(QStringLiteral("файл обрезан"));
    if (version < kFormatWithoutFileCopies || version > kFormatVersion)
        throw StoreError(QStringLiteral("журнал записан другой версией редактора (формат %1)").arg(version));
    QByteArray content, digest;
    in >> content >> digest;
    if (in.status() != QDataStream::Ok)
        throw StoreError(QStringLiteral("файл обрезан"));
    if ((version < kFormatVersion && !in.atEnd()) || digest != digestOf(version, content))
        throw StoreError(QStringLiteral("файл изменён или повреждён"));

    CrashJournal journal;
    QDataStream fields(content);
    fields.setVersion(kStreamVersion);
    qint32 changeCount = 0, encoding = 0;
    fields >> journal.componentPath >> journal.written >> changeCount >> journal.selectedId >> journal.base;
    if (version >= kFormatWithoutRecords)
        journal.script = readScript(fields);
    else
        fields >> journal.script;
    fields >> encoding >> journal.pendingFolderDeletions >> journal.pendingSteps;
    journal.workingCopies = readCopies(fields);
    const bool withOwnFolders = version >= kFormatWithSha256;
    if (withOwnFolders)
        fields >> journal.pendingFileCopies >> journal.ownElementFolders;
    else if (version == kFormatWithoutOwnFolders)
        fields >> journal.pendingFileCopies;
    else if (version == kFormatWithoutContentNames)
        journal.pendingFileCopies = readCopiesWithoutContentNames(fields);
    if (fields.status() != QDataStream::Ok || !fields.atEnd() || changeCount < 0
        || encoding < int(TextEncoding::Ansi) || encoding > int(TextEncoding::Utf16BE)
        || journal.workingCopies.size() != AllAttributeFiles().size())
        throw StoreError(QStringLiteral("содержимое журнала не читается"));
    journal.ownElementFoldersKnown = withOwnFolders;
    journal.changeCount = changeCount;
    journal.scriptEncoding = TextEncoding(encoding);
    if (version >= kFormatVersion)
        applyRecords(journal, bytes, qsizetype(in.device()->pos()));
    return journal;
}

QByteArray EncodeJournalRecord(const CrashJournal &before, const CrashJournal &after)
{
    quint8 changedCopies = 0;
    if (before.workingCopies.size() != after.workingCopies.size() || after.workingCopies.size() > 8)
        throw StoreError(QStringLiteral("рабочие копии двух журналов не соответствуют друг другу"));
    for (qsizetype i = 0; i < after.workingCopies.size(); ++i)
        if (!(before.workingCopies[i] == after.workingCopies[i]))
            changedCopies |= quint8(1u << i);

    QByteArray bytes = kRecordMark + QByteArray(4, Qt::Uninitialized);
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::Append);
        QDataStream out(&buffer);
        out.setVersion(kStreamVersion);
        out << after.written.toUTC() << qint32(after.changeCount) << after.selectedId;
        writeChangedRun(out, before.script, after.script, CommonEnds(before.script, after.script, SameLine));
        out << qint32(after.scriptEncoding);
        writeChangedRun(out, before.pendingFolderDeletions, after.pendingFolderDeletions);
        writeChangedRun(out, before.pendingSteps, after.pendingSteps);
        out << changedCopies;
        for (qsizetype i = 0; i < after.workingCopies.size(); ++i) {
            if (changedCopies & (1u << i)) {
                out << after.workingCopies[i].exists;
                writeChangedRun(out, before.workingCopies[i].bytes, after.workingCopies[i].bytes);
            }
        }
        writeChangedRun(out, before.pendingFileCopies, after.pendingFileCopies);
        writeChangedRun(out, before.ownElementFolders, after.ownElementFolders);
        if (out.status() != QDataStream::Ok || bytes.size() - 8 >= qsizetype(0xfffffff0))
            throw StoreError(QStringLiteral("журнал слишком велик"));
    }
    const qsizetype length = bytes.size() - 8;
    qToBigEndian(quint32(length), bytes.data() + 4);
    QByteArray digest(8, Qt::Uninitialized);
    qToBigEndian(Xxh64(QByteArrayView(bytes).sliced(8, length)), digest.data());
    return bytes + digest;
}

void WriteJournal(const QString &path, const CrashJournal &journal)
{
    WriteJournalBytes(path, EncodeJournal(journal));
}

void WriteJournalBytes(const QString &path, const QByteArray &bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw StoreError(QStringLiteral("Не удалось создать папку \"%1\".").arg(QDir::toNativeSeparators(folder)));
    WriteFileAtomic(path, bytes);
}

std::optional<CrashJournal> ReadJournal(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    try {
        return DecodeJournal(ReadWholeFile(path));
    } catch (const StoreError &error) {
        throw StoreError(QStringLiteral("Журнал \"%1\" не читается: %2").arg(QDir::toNativeSeparators(path), error.text()));
    }
}

void RemoveJournal(const QString &path)
{
    RemoveFileIfExists(path);
}

QString SetJournalAside(const QString &path, const QString &reason)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target;
    for (int n = 0;; ++n) {
        target = path + QLatin1Char('.') + reason + QLatin1Char('-') + stamp + (n ? QStringLiteral("-%1").arg(n) : QString());
        if (!QFileInfo::exists(target))
            break;
    }
    if (!WriteAllowed(path) || !QFile::rename(path, target))
        throw StoreError(QStringLiteral("Не удалось переименовать журнал \"%1\" в \"%2\".")
                             .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target)));
    return target;
}

QSet<QString> ContentNamesOfJournals(const QString &journalFolder)
{
    QSet<QString> names;
    QDirIterator it(journalFolder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        try {
            for (const PendingFileCopy &copy : DecodeJournal(ReadWholeFile(it.filePath())).pendingFileCopies)
                if (!copy.content.isEmpty())
                    names.insert(copy.content);
        } catch (const StoreError &) {
            // A journal that cannot be read can never be applied: it keeps nothing.
        }
    }
    return names;
}

QString HoldForCommand(ComponentLock &lock, const QString &componentFolder, const QString &journalFolder)
{
    LockHolder holder;
    if (!lock.acquire(componentFolder, &holder))
        return QStringLiteral("компонент открыт в редакторе (процесс %1 на компьютере %2); закройте его и повторите.")
            .arg(holder.pid)
            .arg(holder.host);
    // Work a closed editor left unsaved starts from the committed files as they are: changed
    // under it, it could no longer be restored.
    if (QFileInfo::exists(JournalPath(componentFolder, journalFolder)))
        return QStringLiteral("редактор был закрыт, не сохранив изменения этого компонента, и они ждут его. "
                              "Откройте компонент в редакторе (изменения будут предложены для восстановления), "
                              "сохраните или отбросьте их и повторите.");
    return QString();
}
