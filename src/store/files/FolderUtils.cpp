#include "FolderUtils.h"

#include "FileIo.h"
#include "Paths.h"
#include "StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

bool endsWithSeparator(const QString &path)
{
    return !path.isEmpty() && isSeparator(path.back());
}

// The path without its final separators (a lone root separator is kept).
QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && endsWithSeparator(path))
        path.chop(1);
    return path;
}

QString joinPath(const QString &folder, const QString &name)
{
    return endsWithSeparator(folder) ? folder + name : folder + QLatin1Char('/') + name;
}

// A symbolic link or a Windows junction: an entry that must never be followed.
bool isLink(const QFileInfo &info)
{
    return info.isSymbolicLink() || info.isJunction();
}

bool existsOrIsLink(const QFileInfo &info)
{
    return info.exists() || isLink(info);
}

// Removes a link itself (a folder link or junction on Windows needs rmdir), never its target.
bool removeLink(const QString &path)
{
    return QFile::remove(path) || QDir().rmdir(path);
}

QFileInfoList entriesOf(const QString &folder)
{
    return QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

// True when the path lies inside the folder or is the folder itself.
bool isInside(const QString &path, const QString &folder)
{
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return p.compare(f, cs) == 0 || p.startsWith(joinPath(f, QString()), cs);
}

// Records the first failure of a copy (the file and the system's reason) and answers false.
bool copyFailed(QString *failure, const QString &path, const QString &reason)
{
    if (failure && failure->isEmpty())
        *failure = QStringLiteral("\"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

// A plain file copy that never overwrites; a failure is recorded with the system's reason.
bool copyFile(const QString &source, const QString &target, QString *failure)
{
    QFile file(source);
    return file.copy(target) || copyFailed(failure, target, file.errorString());
}

// Copies one file over whatever file or link has its name. The new copy is made beside the old
// file first, so a copy that fails leaves the old file as it was.
bool copyFileReplacing(const QString &source, const QString &target, QString *failure)
{
    if (!WriteAllowed(target))
        return copyFailed(failure, target, QStringLiteral("Permission denied"));
    const QFileInfo existing(target);
    if (!existsOrIsLink(existing))
        return copyFile(source, target, failure);
    if (existing.isDir() && !isLink(existing))
        return copyFailed(failure, target, QStringLiteral("по этому пути находится папка"));

    QString temporary;
    for (int n = 1;; ++n) {
        temporary = target + QStringLiteral(".copy~") + QString::number(n);
        if (!existsOrIsLink(QFileInfo(temporary)))
            break;
    }
    if (!copyFile(source, temporary, failure))
        return false;
    bool removed;
    QString reason;
    if (isLink(existing)) {
        removed = removeLink(target);
    } else {
        MakeWritable(target);
        QFile old(target);
        removed = old.remove();
        reason = old.errorString();
    }
    QFile copy(temporary);
    if (!removed || !copy.rename(target)) {
        if (removed)
            reason = copy.errorString();
        MakeWritable(temporary);
        QFile::remove(temporary);
        return copyFailed(failure, target, reason);
    }
    return true;
}

// Copies a folder tree into target (created when missing). Links inside are skipped.
bool copyTree(const QString &source, const QString &target, QString *failure)
{
    const QFileInfo targetInfo(target);
    if (isLink(targetInfo))
        return copyFailed(failure, target, QStringLiteral("это ссылка")); // never write through a link of the target tree
    if (!QDir().mkpath(target) || !QFileInfo(target).isDir())
        return copyFailed(failure, target, qt_error_string());
    if (!QFileInfo(source).isReadable())
        return copyFailed(failure, source, QStringLiteral("Permission denied"));
    bool ok = true;
    for (const QFileInfo &entry : entriesOf(source)) {
        if (isLink(entry))
            continue;
        const QString to = joinPath(target, entry.fileName());
        if (entry.isDir())
            ok = copyTree(entry.filePath(), to, failure) && ok;
        else if (entry.isFile())
            ok = copyFileReplacing(entry.filePath(), to, failure) && ok;
    }
    return ok;
}

void deleteTree(const QString &folder, const std::function<void()> &betweenFolders)
{
    const QFileInfo info(folder);
    if (isLink(info)) {
        removeLink(folder);
        return;
    }
    if (!info.isDir())
        return;
    for (const QFileInfo &entry : entriesOf(folder)) {
        const QString path = entry.filePath();
        if (isLink(entry)) {
            removeLink(path);
        } else if (entry.isDir()) {
            if (betweenFolders)
                betweenFolders();
            deleteTree(path, betweenFolders);
        } else {
            MakeWritable(path);
            QFile::remove(path);
        }
    }
    QDir().rmdir(folder); // succeeds only when everything inside is gone
}

#ifdef Q_OS_WIN
// The longest path Windows takes without long paths enabled: MAX_PATH less its closing zero.
constexpr qsizetype kWindowsPathLimit = 259;
#endif

TrashCall &trashCall()
{
    static TrashCall call;
    return call;
}

bool systemTrash(const QString &path, QString *inTrash, QString *reason)
{
    QFile file(path);
    if (!file.moveToTrash()) {
        *reason = file.errorString();
        return false;
    }
    const QFileInfo moved(file.fileName());
    if (moved.isAbsolute()) {
        *inTrash = file.fileName();
        return true;
    }
    // Qt 6.4 on Linux, when it can make no trash folder (the user's one is a file, say), moves the
    // entry into "files" below the current folder and answers true. That is no trash: put the entry
    // back where it was and call it a refusal.
    const QString stray = moved.absoluteFilePath();
    const QString strayInfo = QFileInfo(moved.absolutePath() + QStringLiteral("/../info/") + moved.fileName()
                                        + QStringLiteral(".trashinfo"))
                                  .absoluteFilePath();
    if (!QDir().rename(stray, path)) {
        *reason = QStringLiteral("корзина недоступна, а папка перенесена в \"%1\"").arg(QDir::toNativeSeparators(stray));
        return false;
    }
    QFile::remove(strayInfo);
    QDir().rmdir(moved.absolutePath());
    QDir().rmdir(QFileInfo(strayInfo).absolutePath());
    *reason = QStringLiteral("корзина недоступна");
    return false;
}

// Puts a folder or a file into the trash; see MoveFolderToTrash.
QString moveToTrash(const QString &path, bool folder)
{
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !isLink(info)))
        return QString();
    const QString shown = QDir::toNativeSeparators(path);
    if (!WriteAllowed(path))
        throw StoreError((folder ? QStringLiteral("Не удалось удалить папку \"%1\": Permission denied")
                                 : QStringLiteral("Не удалось удалить файл \"%1\": Permission denied"))
                             .arg(shown));
    if (isLink(info)) {
        if (!removeLink(path))
            throw StoreError(QStringLiteral("Не удалось удалить ссылку \"%1\"").arg(shown));
        return QString();
    }
    QString inTrash;
    QString reason;
    const TrashCall &call = trashCall();
    const bool moved = call ? call(path, &inTrash, &reason) : systemTrash(path, &inTrash, &reason);
    if (reason.isEmpty())
        reason = QStringLiteral("корзина недоступна");
#ifdef Q_OS_WIN
    // The Recycle Bin is reached through the shell, which takes a path of 260 characters or more
    // only where the system has long paths enabled; its own reason rarely says so.
    const qsizetype length = QFileInfo(path).absoluteFilePath().size();
    if (!moved && length > kWindowsPathLimit)
        reason += QStringLiteral("; путь длиннее %1 знаков (%2): такие пути Windows принимает, только когда в ней "
                                 "включены длинные пути")
                      .arg(kWindowsPathLimit)
                      .arg(length);
#endif
    // What the trash refused stays whole: a folder erased piecemeal would lose files its owner
    // could not take back, and its ID would look free while part of it is left.
    if (!moved && folder)
        throw StoreError(QStringLiteral("Папку \"%1\" не удалось отправить в корзину (%2). Она оставлена на месте со "
                                        "всеми файлами; удалите её вручную, когда она станет не нужна.")
                             .arg(shown, reason));
    if (!moved)
        throw StoreError(QStringLiteral("Файл \"%1\" не удалось отправить в корзину (%2). Он оставлен на месте.")
                             .arg(shown, reason));
    if (existsOrIsLink(QFileInfo(path)))
        throw StoreError(QStringLiteral("\"%1\" отправлено в корзину не целиком: остались файлы, занятые другой "
                                        "программой.")
                             .arg(shown));
    return inTrash;
}

} // namespace

QString TruncateString(const QString &text, qsizetype n)
{
    return n <= 0 ? QString() : text.left(n);
}

QString WithTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    QString result = folder;
    if (!result.endsWith(QLatin1Char('\\')))
        result += QLatin1Char('/');
    if (result.size() >= 2 && isSeparator(result.at(result.size() - 1))
        && isSeparator(result.at(result.size() - 2)))
        result.chop(1);
    return result;
}

void CreateFolderPath(const QString &folder)
{
    QString reason = QStringLiteral("путь к папке пуст");
    if (!folder.isEmpty()) {
        const bool made = QDir().mkpath(folder);
        reason = made ? QStringLiteral("по этому пути находится файл") : qt_error_string();
        if (made && QFileInfo(folder).isDir())
            return;
    }
    throw StoreError(QStringLiteral("Не удалось создать папку \"%1\": %2")
                         .arg(QDir::toNativeSeparators(folder), reason));
}

bool CopyFolder(const QString &source, const QString &target, QString *failure)
{
    const QString from = withoutTrailingSeparators(source);
    const QFileInfo sourceInfo(from);
    if (from.isEmpty() || target.isEmpty() || !sourceInfo.exists())
        return copyFailed(failure, from, QStringLiteral("No such file or directory"));
    // An existing folder receives the source under its own name. A link named as the target is
    // not entered (a target named with a final separator is the caller's folder and is entered).
    const QFileInfo targetInfo(target);
    const bool intoFolder = targetInfo.isDir() && !isLink(targetInfo);
    const QString to = intoFolder ? joinPath(target, sourceInfo.fileName())
                                  : withoutTrailingSeparators(target);
    if (sourceInfo.isDir()) {
        if (isInside(to, from))
            return copyFailed(failure, to, QStringLiteral("папка не может быть скопирована в саму себя"));
        return copyTree(from, to, failure);
    }
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return copyFailed(failure, to, qt_error_string());
    return copyFileReplacing(from, to, failure);
}

bool CopyFileToFolder(const QString &source, const QString &folder, const QString &name,
                      bool failIfExists, QString *failure)
{
    QString target = folder.isEmpty() ? folder : WithTrailingSeparator(folder);
    target = ResolveCase(target);
    CreateFolderPath(target);
    if (!endsWithSeparator(target))
        target += QLatin1Char('/');
    const QString destination = ResolveCase(target + name);

    QString firstFailure;
    bool arrived = CopyFolder(source, destination, &firstFailure);
    if (!QFileInfo(destination).isFile()) {
        // No file under that name yet: try a plain file copy, which never overwrites.
        const bool blocked = failIfExists && existsOrIsLink(QFileInfo(destination));
        const bool copied = !blocked && WriteAllowed(destination) && QFile::copy(source, destination);
        // A named file copy has arrived only when that file is now there.
        if (!name.isEmpty() && QFileInfo(source).isFile())
            arrived = copied;
    }
    if (!arrived) {
        if (firstFailure.isEmpty())
            copyFailed(failure, destination, QStringLiteral("файл не скопирован"));
        else if (failure && failure->isEmpty())
            *failure = firstFailure;
    }
    return arrived;
}

bool CopyFolderContents(const QString &source, const QString &target, bool failIfExists, QString *failure)
{
    if (target.isEmpty())
        CreateFolderPath(target); // refuses: an empty target would mean the file system's root
    QString to = WithTrailingSeparator(ResolveCase(target));
    CreateFolderPath(to);
    const QString from = ResolveCase(withoutTrailingSeparators(source));
    if (from.isEmpty())
        return true;
    bool ok = true;
    for (const QFileInfo &entry : entriesOf(from)) {
        if (isLink(entry))
            continue;
        const QString path = joinPath(from, entry.fileName());
        if (entry.isDir())
            ok = CopyFileToFolder(path, to, QString(), failIfExists, failure) && ok;
        else if (entry.isFile())
            ok = CopyFileToFolder(path, to, entry.fileName(), failIfExists, failure) && ok;
    }
    return ok;
}

void DeleteFolder(const QString &folder, const std::function<void()> &betweenFolders)
{
    try {
        const QString path = withoutTrailingSeparators(folder);
        if (path.isEmpty())
            return; // an empty path would mean the current folder
        deleteTree(ResolveCase(path), betweenFolders);
    } catch (...) {
        // Deleting never reports a failure: what is left stays.
    }
}

void SetTrashCallForTesting(TrashCall call)
{
    trashCall() = std::move(call);
}

QString MoveFolderToTrash(const QString &folder)
{
    return moveToTrash(ResolveCase(withoutTrailingSeparators(folder)), true);
}

QString MoveFileToTrash(const QString &file)
{
    return moveToTrash(ResolveCase(file), false);
}
