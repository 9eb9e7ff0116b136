/*
 * Runs the command-line mode that lists a component's versions or restores one of them, with
 * results going to out and complaints to err. RunHistoryCommand has the arguments parsed into one
 * value, then hands over to listHistory or restore; both check the component folder first, and
 * only restore takes the component lock. The returned number is 0 for success, 1 for a version
 * that cannot be restored, and 2 for wrong arguments, a refused folder or lock, or a store
 * failure. An empty journal folder stands for JournalFolder().
 */
#include "HistoryCommand.h"

#include "ComponentLock.h"
#include "CrashJournal.h"
#include "Paths.h"
#include "StoreError.h"
#include "VersionHistory.h"
#include "VersionRestore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

// Output is UTF-8 on every system, so the Russian messages do not depend on the local code page.
void write(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

} // namespace

// A StoreError from pruning is printed to err and goes no further, so a restore that has already
// succeeded still returns 0.
void PruneAfterRecording(const QString &componentFolder, const ContentStore &store, const QString &journalFolder,
                         QIODevice &err)
{
    try {
        PruneHistory(componentFolder, journalFolder.isEmpty() ? JournalFolder() : journalFolder, store);
    } catch (const StoreError &error) {
        write(err, error.text() + QLatin1Char('\n'));
    }
}

namespace {

// The other fields count only while fault is empty. Then exactly one of history and restore is
// set, and values holds one entry for history or two for restore.
struct Arguments
{
    bool history = false;
    bool restore = false;
    bool json = false;
    QStringList values;
    QString fault;
};

Arguments parse(const QStringList &arguments)
{
    Arguments parsed;
    // The first entry, by convention the program's name, is skipped. Flags may stand before,
    // between or after the values. A lone "-" counts as a value, and of several unknown parameters
    // the last one is reported.
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--history"))
            parsed.history = true;
        else if (argument == QLatin1String("--restore"))
            parsed.restore = true;
        else if (argument == QLatin1String("--json"))
            parsed.json = true;
        else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            parsed.fault = QStringLiteral("неизвестный параметр %1").arg(argument);
        else
            parsed.values << argument;
    }
    // Leaving here keeps the unknown parameter as the reported fault; the tests below could
    // overwrite it with a complaint about the number of values.
    if (!parsed.fault.isEmpty())
        return parsed;
    // Equal flags mean that both or neither were given. Past this test exactly one is true.
    if (parsed.history == parsed.restore)
        parsed.fault = QStringLiteral("укажите одно из --history и --restore");
    else if (parsed.history && parsed.values.size() != 1)
        parsed.fault = QStringLiteral("--history ждёт одну папку компонента");
    else if (parsed.restore && parsed.values.size() != 2)
        parsed.fault = QStringLiteral("--restore ждёт папку компонента и номер версии");
    else if (parsed.restore && parsed.json)
        parsed.fault = QStringLiteral("--json относится к --history");
    return parsed;
}

// The component folder an argument names, or why it names none.
QString componentFolder(const QString &given, QString &fault)
{
    // The folder is returned even when fault is set, so callers must look at fault before using
    // it. Either of the two ini files is enough to accept the folder.
    const QString folder = ResolveCase(QDir::fromNativeSeparators(given));
    if (!QFileInfo(folder).isDir())
        fault = QStringLiteral("папка компонента не найдена");
    else if (!QFileInfo::exists(ResolveCase(folder + QStringLiteral("/Tirno.ini")))
             && !QFileInfo::exists(ResolveCase(folder + QStringLiteral("/info.ini"))))
        fault = QStringLiteral("в папке нет файлов Tirno.ini и info.ini");
    return folder;
}

// Prints the versions as one JSON document or as text lines. Reading problems do not stop the
// listing: they are gathered in unreadable, printed to err, and turn the result into 2 while the
// versions obtained are still shown.
int listHistory(const QString &given, bool json, QIODevice &out, QIODevice &err, const ContentStore &store)
{
    QString fault;
    const QString folder = componentFolder(given, fault);
    if (!fault.isEmpty()) {
        write(err, QStringLiteral("%1: %2\n").arg(QDir::toNativeSeparators(given), fault));
        return 2;
    }
    QStringList unreadable;
    const QList<VersionInfo> versions = ListVersions(folder, store, &unreadable);
    qint64 size = 0;
    // When the size cannot be found it stays 0 and the error joins the others, so the list is
    // still printed.
    try {
        size = HistorySize(folder, store);
    } catch (const StoreError &error) {
        unreadable << error.text();
    }
    for (const QString &text : std::as_const(unreadable))
        write(err, text + QLatin1Char('\n'));
    if (json) {
        QJsonArray list;
        for (const VersionInfo &version : versions) {
            QJsonObject item;
            // The id is text in VersionInfo but a number in the JSON; toLongLong() gives 0 for
            // text that is not a number.
            item.insert(QStringLiteral("version"), version.id.toLongLong());
            item.insert(QStringLiteral("time"), version.time.toString(Qt::ISODate));
            item.insert(QStringLiteral("cause"), version.cause);
            item.insert(QStringLiteral("changes"), version.changeCount);
            item.insert(QStringLiteral("summary"), SummaryText(version.summary));
            item.insert(QStringLiteral("added"), version.summary.added);
            item.insert(QStringLiteral("removed"), version.summary.removed);
            item.insert(QStringLiteral("changed"), version.summary.changed);
            item.insert(QStringLiteral("texts"), version.summary.texts);
            item.insert(QStringLiteral("filesAdded"), version.summary.filesAdded);
            item.insert(QStringLiteral("filesRemoved"), version.summary.filesRemoved);
            item.insert(QStringLiteral("filesChanged"), version.summary.filesChanged);
            item.insert(QStringLiteral("files"), version.fileCount);
            // A double holds whole byte counts exactly up to 2^53.
            item.insert(QStringLiteral("bytes"), double(version.totalSize));
            list.append(item);
        }
        QJsonObject document;
        document.insert(QStringLiteral("component"), QDir::toNativeSeparators(folder));
        document.insert(QStringLiteral("versions"), list);
        document.insert(QStringLiteral("historyBytes"), double(size));
        out.write(QJsonDocument(document).toJson(QJsonDocument::Indented));
        return unreadable.isEmpty() ? 0 : 2;
    }
    for (const VersionInfo &version : versions) {
        // Padding to four places lines up the columns: version 7 gets three leading spaces, and a
        // longer number is not cut. Passing the three texts in one arg() call fills all places in
        // one pass, so a "%1" inside the cause stays as it is.
        QString line = QStringLiteral("%1  %2  %3").arg(version.id.rightJustified(4),
                                                       version.time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                                       version.cause);
        if (version.changeCount > 0)
            line += QStringLiteral(" (изменений: %1)").arg(version.changeCount);
        write(out, line + QStringLiteral(": ") + SummaryText(version.summary) + QLatin1Char('\n'));
    }
    write(out, QStringLiteral("Версий: %1, размер истории: %2\n").arg(versions.size()).arg(HistorySizeText(size)));
    return unreadable.isEmpty() ? 0 : 2;
}

int restore(const QString &given, const QString &id, QIODevice &out, QIODevice &err, const ContentStore &store,
            const QString &journalFolder)
{
    QString fault;
    const QString folder = componentFolder(given, fault);
    if (!fault.isEmpty()) {
        write(err, QStringLiteral("%1: %2\n").arg(QDir::toNativeSeparators(given), fault));
        return 2;
    }
    // Declared outside the try block, the lock object outlives both the restore and the pruning
    // after it. An empty refusal means the work may go on.
    ComponentLock lock;
    const QString refusal =
        HoldForCommand(lock, folder, journalFolder.isEmpty() ? JournalFolder() : journalFolder);
    if (!refusal.isEmpty()) {
        write(err, QStringLiteral("%1: %2\n").arg(QDir::toNativeSeparators(given), refusal));
        return 2;
    }
    try {
        const RestoreResult result = RestoreVersion(folder, id, store);
        write(out, QStringLiteral("Версия %1 восстановлена: записано файлов %2, в корзину %3.\n")
                       .arg(id)
                       .arg(result.written)
                       .arg(result.trashed.size()));
        for (const QString &path : result.trashed)
            write(out, QStringLiteral("в корзине: %1\n").arg(QDir::toNativeSeparators(path)));
        write(out, QStringLiteral("Прежнее состояние сохранено в истории как версия %1.\n").arg(result.before.id));
        // A history failure carried in the result is only a warning: it goes to err and the return
        // value stays 0.
        if (!result.historyFailure.isEmpty())
            write(err, result.historyFailure + QLatin1Char('\n'));
        PruneAfterRecording(folder, store, journalFolder, err);
    } catch (const VersionUnrestorable &error) {
        write(err, error.text() + QLatin1Char('\n'));
        return 1;
    } catch (const StoreError &error) {
        write(err, error.text() + QLatin1Char('\n'));
        return 2;
    }
    return 0;
}

} // namespace

// The flag may stand at any position, but must match exactly, letter case included. Both flags
// together also give true; parse then refuses them and the usage text is shown.
bool IsHistoryCommand(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--history")) || arguments.contains(QStringLiteral("--restore"));
}

QString HistoryCommandUsage()
{
    return QStringLiteral(
        "  TirnoEditor --history КОМПОНЕНТ [--json] показать версии компонента из истории\n"
        "  TirnoEditor --restore КОМПОНЕНТ ВЕРСИЯ восстановить версию компонента из истории\n");
}

int RunHistoryCommand(const QStringList &arguments, QIODevice &out, QIODevice &err, const ContentStore &store,
                      const QString &journalFolder)
{
    const Arguments parsed = parse(arguments);
    if (!parsed.fault.isEmpty()) {
        write(err, parsed.fault + QStringLiteral("\n\nИспользование:\n") + HistoryCommandUsage());
        return 2;
    }
    // An empty fault guarantees the number of values, so they are taken here without another size
    // test.
    if (parsed.history)
        return listHistory(parsed.values.first(), parsed.json, out, err, store);
    return restore(parsed.values.at(0), parsed.values.at(1), out, err, store, journalFolder);
}
