#include "CommandLine.h"

#include "CheckCommand.h"
#include "TextsCommand.h"

namespace {

const QString kUsage = QStringLiteral(
    "Использование:\n"
    "  TirnoEditor                          открыть редактор\n"
    "  TirnoEditor --check ПУТЬ... [--json] проверить компоненты без открытия окна\n")
    + TextsCommandUsage() + QStringLiteral(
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
    "прочитать или записать, либо компонент открыт в редакторе.\n");

// The help for this program: the check program has no window to open.
QString usage(const QString &program)
{
    QStringList lines = kUsage.split(QLatin1Char('\n'));
    if (program != QLatin1String("TirnoEditor"))
        lines.removeAt(1);
    return lines.join(QLatin1Char('\n')).replace(QLatin1String("TirnoEditor"), program.leftJustified(11));
}

void write(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

} // namespace

bool IsCommandLineMode(const QStringList &arguments)
{
    if (IsTextsCommand(arguments))
        return true;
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
    if (IsTextsCommand(arguments) && !arguments.contains(QStringLiteral("--help")) && !arguments.contains(QStringLiteral("-h")))
        return RunTextsCommand(arguments, out, err);
    bool check = false, json = false;
    QStringList paths;
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            write(out, usage(program));
            return 0;
        }
        if (argument == QLatin1String("--version")) {
            write(out, QStringLiteral("%1 %2\n").arg(program, version));
            return 0;
        }
        if (argument == QLatin1String("--check"))
            check = true;
        else if (argument == QLatin1String("--json"))
            json = true;
        else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            return write(err, QStringLiteral("Неизвестный параметр %1\n\n").arg(argument) + usage(program)), 2;
        else
            paths << argument;
    }
    if (!check || paths.isEmpty()) {
        write(err, QStringLiteral("Укажите --check и хотя бы один путь.\n\n") + usage(program));
        return 2;
    }
    return RunCheckCommand(paths, json, out, err);
}
