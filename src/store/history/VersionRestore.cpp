#include "VersionRestore.h"

#include "AttributeFiles.h"
#include "FileIo.h"
#include "FolderUtils.h"
#include "Numbers.h"
#include "ScriptSpan.h"
#include "StoreError.h"
#include "TextFiles.h"
#include "VersionSnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

constexpr qint64 kHeldBytes = 256 * 1024 * 1024;  // contents kept in memory between check and write

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Paths compared as the file system compares them.
QString keyOf(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toCaseFolded();
#else
    return path;
#endif
}

// Writes back what a restore did, last first; returns the paths that could not be put back.
struct Undo
{
    const QString &folder;
    const ContentStore &store;
    QList<ManifestEntry> overwritten;  // files written over: their content before
    QStringList created;               // files written new
    QStringList madeFolders;           // folders made, in order
    QList<ManifestEntry> trashed;      // files that went to the trash, and every file of trashed folders
    QStringList trashedFolders;        // folders that went to the trash (made again when put back)

    QStringList putBack()
    {
        QStringList failed;
        auto attempt = [&](const QString &path, const std::function<void()> &step) {
            try {
                step();
            } catch (const StoreError &) {
                failed << native(path);
            }
        };
        for (const QString &path : std::as_const(created))
            attempt(path, [&] { RemoveFileIfExists(folder + QLatin1Char('/') + path); });
        for (const ManifestEntry &entry : std::as_const(overwritten))
            attempt(entry.path, [&] { WriteFileAtomic(folder + QLatin1Char('/') + entry.path, ReadManifestContent(store, entry)); });
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            QDir().rmdir(folder + QLatin1Char('/') + *it);
        for (const QString &path : std::as_const(trashedFolders))
            attempt(path, [&] { CreateFolderPath(folder + QLatin1Char('/') + path); });
        for (const ManifestEntry &entry : std::as_const(trashed)) {
            attempt(entry.path, [&] {
                const QString target = folder + QLatin1Char('/') + entry.path;
                if (entry.isFolder()) {
                    CreateFolderPath(target);
                } else {
                    CreateFolderPath(QFileInfo(target).absolutePath());
                    WriteFileAtomic(target, ReadManifestContent(store, entry));
                }
            });
        }
        return failed;
    }
};

[[noreturn]] void failed(const QString &id, const QString &reason, Undo &undo)
{
    const QStringList notBack = undo.putBack();
    QString text = QStringLiteral("Версия %1 не восстановлена: %2").arg(id, reason);
    if (notBack.isEmpty())
        text += QStringLiteral("\r\n\r\nКомпонент возвращён в прежнее состояние.");
    else
        text += QStringLiteral("\r\n\r\nНе удалось вернуть прежнее содержимое файлов:\r\n%1\r\nПрежнее состояние "
                               "компонента сохранено в истории как версия \"%2\".")
                    .arg(notBack.join(QStringLiteral("\r\n")), kVersionBeforeRestore);
    throw StoreError(text);
}

} // namespace

RestoreResult RestoreVersion(const QString &componentFolder, const QString &id, const ContentStore &store)
{
    VersionParts version;
    try {
        version = ReadVersionParts(componentFolder, id, store);
    } catch (const StoreError &error) {
        throw VersionUnrestorable(error.text());
    }
    const QString folder = QDir::cleanPath(componentFolder);
    RestoreResult result;
    // The state before, recorded: the top, the subfolders in which the version differs from the
    // newest one (looked at whole), and every other file the newest version knows, by its size and
    // time (its subfolder looked at whole when one is not as it was).
    {
        const NewestVersion newest = NewestVersionOf(folder, store);
        SnapshotScope scope;
        scope.folders = FoldersThatDiffer(version.parts, newest.parts);
        scope.checkFiles = true;
        result.before = RecordFolder(folder, kVersionBeforeRestore, 0, store, QDateTime::currentDateTimeUtc(), scope).version;
    }
    // Only the files at the top and the subfolders in which the two differ change: the rest of
    // the folder is the version's already.
    const NewestVersion before = NewestVersionOf(folder, store);
    if (before.info.id != result.before.id)
        throw StoreError(QStringLiteral("Версия %1 не восстановлена: состояние компонента перед восстановлением не "
                                        "читается из истории.\r\n\r\nКомпонент не изменён.").arg(id));
    const QSet<QString> differ = FoldersThatDiffer(version.parts, before.parts);
    QHash<QString, QList<int>> versionFolderParts;
    QList<int> versionTopParts;
    IndexParts(version.parts.entries, versionFolderParts, versionTopParts);
    const QList<ManifestEntry> wantedEntries =
        EntriesOfFolders(version.parts.entries, versionFolderParts, versionTopParts, differ);
    const QList<ManifestEntry> current = EntriesOfFolders(before.parts.entries, before.folderParts, before.topParts, differ);

    QHash<QString, ManifestEntry> currentByKey;
    currentByKey.reserve(current.size());
    for (const ManifestEntry &entry : current)
        currentByKey.insert(keyOf(entry.path), entry);
    QSet<QString> wanted;
    wanted.reserve(wantedEntries.size());
    for (const ManifestEntry &entry : wantedEntries)
        wanted.insert(keyOf(entry.path));

    // What changes: folders to make, files to write, and what the version lacks.
    QStringList folders;
    QList<ManifestEntry> writes;
    for (const ManifestEntry &entry : wantedEntries) {
        const auto found = currentByKey.constFind(keyOf(entry.path));
        if (entry.isFolder()) {
            if (found == currentByKey.cend() || !found->isFolder())
                folders << entry.path;
        } else if (found == currentByKey.cend() || found->name != entry.name) {
            writes << entry;
        }
    }
    // What the version lacks: a folder goes whole (the folder of an element added since, say), a
    // file alone when its folder stays. Parents come before what they hold, so each entry below a
    // folder that goes is found under that folder's key in one pass.
    QStringList trashFolders;
    QList<ManifestEntry> trashFiles;
    QHash<QString, QString> goneWith;                // entry key -> the folder that takes it along
    QHash<QString, QList<ManifestEntry>> goneBelow;  // folder that goes -> every entry below it
    for (const ManifestEntry &entry : current) {
        const QString key = keyOf(entry.path);
        if (wanted.contains(key))
            continue;
        const qsizetype slash = entry.path.lastIndexOf(QLatin1Char('/'));
        const auto parent = slash > 0 ? goneWith.constFind(keyOf(entry.path.left(slash))) : goneWith.cend();
        if (parent != goneWith.cend()) {
            const QString top = *parent;
            goneBelow[top].append(entry);
            if (entry.isFolder())
                goneWith.insert(key, top);
        } else if (slash > 0 && !wanted.contains(keyOf(entry.path.left(slash)))) {
            continue;  // below a folder that is not listed itself: it stays
        } else if (entry.isFolder()) {
            trashFolders << entry.path;
            goneWith.insert(key, entry.path);
        } else {
            trashFiles << entry;
        }
    }

    // Every content the restore writes is read and checked before anything is touched.
    QHash<QString, QByteArray> held;
    qint64 heldBytes = 0;
    for (const ManifestEntry &entry : std::as_const(writes)) {
        try {
            const QByteArray bytes = ReadManifestContent(store, entry);
            if (heldBytes + bytes.size() <= kHeldBytes) {
                held.insert(entry.name, bytes);
                heldBytes += bytes.size();
            }
        } catch (const StoreError &error) {
            throw VersionUnrestorable(QStringLiteral("Версию %1 нельзя восстановить: содержимое файла \"%2\" в хранилище "
                                            "редактора повреждено или утрачено. %3\r\n\r\nКомпонент не изменён.")
                                 .arg(id, native(entry.path), error.text()));
        }
    }

    Undo undo{folder, store, {}, {}, {}, {}, {}};
    try {
        for (const QString &path : std::as_const(folders)) {
            if (!QFileInfo(folder + QLatin1Char('/') + path).isDir()) {
                CreateFolderPath(folder + QLatin1Char('/') + path);
                undo.madeFolders << path;
            }
        }
        for (const ManifestEntry &entry : std::as_const(writes)) {
            const auto found = currentByKey.constFind(keyOf(entry.path));
            const QString target = folder + QLatin1Char('/') + entry.path;
            // The file there now is taken as it is, not as the last recording believed it: the
            // author may have changed it by hand where the recording did not look (below an element
            // folder whose own time stayed). Its bytes go into the store for a put-back; bytes the
            // history did not know also go to the trash before the version's replace them.
            bool replaced = false;
            const QFileInfo there(target);
            if (there.isFile()) {
                const ManifestEntry now = PutManifestContent(store, entry.path, ReadWholeFile(target),
                                                             there.lastModified().toMSecsSinceEpoch());
                if (found == currentByKey.cend() || found->isFolder() || found->name != now.name) {
                    MoveFileToTrash(target);
                    undo.trashed << now;
                    result.trashed << entry.path;
                } else {
                    undo.overwritten << now;
                    replaced = true;
                }
            }
            WriteFileAtomic(target, held.contains(entry.name) ? held.value(entry.name) : ReadManifestContent(store, entry));
            if (!replaced)
                undo.created << entry.path;
            ++result.written;
        }
    } catch (const StoreError &error) {
        failed(id, error.text(), undo);
    }

    try {
        for (const QString &path : std::as_const(trashFolders)) {
            MoveFolderToTrash(folder + QLatin1Char('/') + path);
            undo.trashedFolders << path;
            undo.trashed += goneBelow.value(path);
            result.trashed << path;
        }
        for (const ManifestEntry &entry : std::as_const(trashFiles)) {
            MoveFileToTrash(folder + QLatin1Char('/') + entry.path);
            undo.trashed << entry;
            result.trashed << entry.path;
        }
    } catch (const StoreError &error) {
        failed(id, error.text(), undo);
    }
    // The folder is now the version's files: they are recorded without looking at it again (those
    // left as they were keep the times they have, so the next recording need not read them).
    QList<ManifestEntry> restored;
    for (ManifestEntry entry : wantedEntries) {
        const auto found = currentByKey.constFind(keyOf(entry.path));
        if (found != currentByKey.cend() && found->name == entry.name)
            entry = *found;
        restored << entry;
    }
    try {
        result.restored = WriteVersion(folder, VersionOfRestore(id), 0, ReplaceFolders(before, differ, restored), before,
                                       store, QDateTime::currentDateTimeUtc())
                              .version;
    } catch (const StoreError &error) {
        result.historyFailure = NotRecorded(error.text());
    }
    return result;
}

CopiedElements CopyElementFromVersion(const QString &componentFolder, const QString &id, const QString &elementId,
                                      const ContentStore &store)
{
    const ComponentVersion version = ReadVersion(componentFolder, id, store);
    QHash<QString, ManifestEntry> top;
    for (const ManifestEntry &entry : version.entries)
        if (!entry.isFolder() && !entry.path.contains(QLatin1Char('/')))
            top.insert(entry.path.toUpper(), entry);
    auto linesOf = [&](const QString &name) {
        const auto found = top.constFind(name.toUpper());
        return found == top.cend() ? QStringList() : DecodeLineList(ReadManifestContent(store, *found)).lines;
    };

    CopiedElements copy;
    const QStringList script = linesOf(QStringLiteral("Tirno.ini"));
    const ElementSpan span = FindElementSpan(script, elementId);
    if (span.isEmpty())
        return copy;
    copy.sourceComponent = QDir::cleanPath(componentFolder);
    copy.lines = script.mid(span.first, span.count());

    QList<AttributeIndex> indices;
    for (const AttributeFile file : AllAttributeFiles())
        indices.append(AttributeIndex(linesOf(AttributeBaseName(file) + QStringLiteral(".ini"))));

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
            element.entries.append(values);
        }
        const QString prefix = QStringLiteral("ID_") + record.Id + QLatin1Char('/');
        for (const ManifestEntry &entry : version.entries) {
            if (entry.isFolder() || !entry.path.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            const QString relative = entry.path.mid(prefix.size());
            if (relative.compare(QLatin1String("Increment.ini"), Qt::CaseInsensitive) == 0) {
                if (IsValueEditor(record.Kind)) {
                    const QStringList lines = DecodeLineList(ReadManifestContent(store, entry)).lines;
                    element.step = QString::number(lines.isEmpty() ? 1 : ParseInteger(lines.first()).value_or(1));
                }
                continue;
            }
            // The paste copies a plain object of the store: a packed content is unpacked into one.
            const QByteArray bytes = ReadManifestContent(store, entry);
            const QString name = entry.packed || entry.chunked ? store.putBytes(bytes).name : entry.name;
            element.files.append({relative, store.objectPath(name), name});
        }
        copy.elements.append(element);
    }
    CaptureCopiedElements(copy, store);
    return copy;
}
