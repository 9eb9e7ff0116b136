/*
 * Decides whether the program runs without a window and turns its arguments into one command and
 * an exit status. IsCommandLineMode is the gate; RunCommandLine then offers the arguments to the
 * history command, then to the texts command, and parses what is left itself for the version, the
 * help and the check. A texts import that writes is wrapped in two recorded versions of the
 * component, one of the state before it and one of the result.
 */
#include "CommandLine.h"

#include "CheckCommand.h"
#include "HistoryCommand.h"
#include "Paths.h"
#include "StoreError.h"
#include "TextsCommand.h"
#include "VersionHistory.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The line about opening the editor has to stay second, directly below the heading, because
// usage() removes it by position.
const QString kUsage = QStringLiteral(
    "Использование:\n"
    "  TirnoEditor                          открыть редактор\n"
    "  TirnoEditor --check ПУТЬ... [--json] проверить компоненты без открытия окна\n")
    + TextsCommandUsage() + HistoryCommandUsage() + QStringLiteral(
    "  TirnoEditor --help                   показать эту справку\n"
    "  TirnoEditor --version                показать версию\n"
    "\n"
    "ПУТЬ: папка генератора (с DATA/DataVersion.ini) или другая папка с DATA/TIRNO,\n"
    "хранилище компонентов (DATA/TIRNO или папка с папками компонентов) или папка\n"
    "одного компонента (с info.ini или Tirno.ini, или папка хранилища). Каждая находка\n"
    "печатается строкой\n"
    "  файл:строка: error|warning: сообщение\n"
    "затем итог. С --json то же выводится документом JSON.\n"
    "\n"
    "Код выхода: 0 - ошибок нет, 1 - есть ошибки, 2 - путь не удалось прочитать или\n"
    "это не папка генератора, хранилища или компонента.\n"
    "\n"
    "КОМПОНЕНТ: папка компонента. Тексты выгружаются в CSV (UTF-8) или XLIFF 1.2, в ФАЙЛ\n"
    "или на стандартный вывод. Загрузка печатает каждое изменение и каждую отклонённую\n"
    "строку; с --dry-run ничего не записывает. Код выхода: 0 - загружено (или нечего\n"
    "менять), 1 - есть отклонённые строки (ничего не записано), 2 - путь не удалось\n"
    "прочитать или записать, либо компонент открыт в редакторе.\n"
    "\n"
    "ВЕРСИЯ: номер версии из списка --history. Перед восстановлением текущее состояние\n"
    "сохраняется как версия, файлы, которых нет в версии, уходят в корзину. Код выхода:\n"
    "0 - восстановлено, 1 - версию нельзя восстановить (ничего не изменено), 2 - путь не\n"
    "удалось прочитать или записать, либо компонент открыт в редакторе.\n");

// The help for this program: the check program has no window to open.
QString usage(const QString &program)
{
    // Index 0 is the heading and index 1 the line about opening the editor, which a program of any
    // other name must not offer.
    QStringList lines = kUsage.split(QLatin1Char('\n'));
    if (program != QLatin1String("TirnoEditor"))
        lines.removeAt(1);
    // "TirnoEditor" has 11 characters, so a shorter name is padded to 11 and the descriptions stay
    // in their column. A longer name is not cut; it pushes them to the right.
    return lines.join(QLatin1Char('\n')).replace(QLatin1String("TirnoEditor"), program.leftJustified(11));
}

void write(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

// A texts import that writes is followed by a version of the component, and the state before it
// is kept as one first when the history does not have it yet. A failed recording is said; the
// import stands.
int importTextsWithHistory(const QStringList &arguments, QIODevice &out, QIODevice &err)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--import-texts"));
    // The import writes only if a folder argument follows --import-texts and --dry-run stands
    // nowhere among the arguments; otherwise no version is recorded.
    const bool writes = at >= 0 && at + 1 < arguments.size() && !arguments.contains(QStringLiteral("--dry-run"));
    const QString folder = writes ? ResolveCase(QDir::fromNativeSeparators(arguments.at(at + 1))) : QString();
    // A folder without Tirno.ini gets no versions, but the import command still runs and gives its
    // own status.
    const bool isComponent = writes && QFileInfo::exists(ResolveCase(folder + QStringLiteral("/Tirno.ini")));
    if (isComponent) {
        try {
            RecordVersion(folder, kVersionBeforeTextsImport, 0);
        } catch (const StoreError &error) {
            write(err, error.text() + QLatin1Char('\n'));
        }
    }
    // This has to come after the first recording, which would otherwise hold the imported texts
    // instead of the state before them.
    const int status = RunTextsCommand(arguments, out, err);
    if (isComponent && status == 0) {
        try {
            RecordVersion(folder, kVersionOfTextsImport, 0);
            // Pruning shares the try block with the recording, so it is skipped when the recording
            // throws, and its own StoreError is likewise only printed.
            PruneAfterRecording(folder, ContentStore(), QString(), err);
        } catch (const StoreError &error) {
            write(err, error.text() + QLatin1Char('\n'));
        }
    }
    // The status is the import's own, so a failed recording before or after it does not change the
    // exit code.
    return status;
}

} // namespace

bool IsCommandLineMode(const QStringList &arguments)
{
    if (IsTextsCommand(arguments) || IsHistoryCommand(arguments))
        return true;
    // The program name at index 0 is skipped. --json counts even without --check, so "TirnoEditor
    // --json" ends with a usage message rather than a window. An unknown option alone does not ask
    // for this mode.
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--check") || argument == QLatin1String("--help") || argument == QLatin1String("-h")
            || argument == QLatin1String("--version") || argument == QLatin1String("--json"))
            return true;
    }
    return false;
}

int RunCommandLine(const QStringList &arguments, QIODevice &out, QIODevice &err, const QString &version,
                   const QString &program)
{
    const bool help = arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
    if (IsHistoryCommand(arguments) && !help)
        return RunHistoryCommand(arguments, out, err);
    if (IsTextsCommand(arguments) && !help)
        return importTextsWithHistory(arguments, out, err);
    bool check = false, json = false;
    QStringList paths;
    // Arguments are taken from left to right, and the first one that ends the run wins: "--check a
    // --version" prints the version and returns 0, while "--check --foo --version" stops at --foo
    // and returns 2.
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            write(out, usage(program));
            return 0;
        }
        if (argument == QLatin1String("--version")) {
            write(out, QStringLiteral("%1 %2\n").arg(program, version));
            return 0;
        }
        // The order of flags and paths does not matter, since both are only gathered here. A lone
        // "-" counts as a path; a longer argument with a leading dash that no branch knows is an
        // error with status 2.
        if (argument == QLatin1String("--check"))
            check = true;
        else if (argument == QLatin1String("--json"))
            json = true;
        else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            return write(err, QStringLiteral("Неизвестный параметр %1\n\n").arg(argument) + usage(program)), 2;
        else
            paths << argument;
    }
    // Paths alone do not start a check, and --check alone has nothing to read; both return 2, with
    // the help on the error output.
    if (!check || paths.isEmpty()) {
        write(err, QStringLiteral("Укажите --check и хотя бы один путь.\n\n") + usage(program));
        return 2;
    }
    return RunCheckCommand(paths, json, out, err);
}
