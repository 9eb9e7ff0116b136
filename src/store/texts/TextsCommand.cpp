/*
 * Reads the command line into one record, runs an export or an import on a component folder, and
 * turns every handled outcome into an exit status. The import has two halves: planning loads the
 * script and the hints and keeps them as read, and applying edits copies of them and saves
 * whichever copy differs. Both halves must run under the same hold on the component, because
 * applying starts from the lines that planning read and not from the files as they are by then.
 */
#include "TextsCommand.h"

#include "AttributeFiles.h"
#include "ComponentLock.h"
#include "CrashJournal.h"
#include "FileIo.h"
#include "InfoIni.h"
#include "Paths.h"
#include "StoreError.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Messages leave as UTF-8 whatever the local encoding is. Exported bytes do not pass through here,
// since they are encoded already.
void write(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

// Checking, planning and applying all take the script's path from here, so they agree on which
// file they mean.
QString scriptPath(const QString &folder)
{
    return ResolveCase(folder + QStringLiteral("/Tirno.ini"));
}

// The committed form is named here, so both commands work on the committed hints. The file need
// not exist.
QString hintsPath(const QString &folder)
{
    return ResolveCase(AttributeFilePath(folder, AttributeFile::Hints, AttributeForm::Committed));
}

// The component folder a command-line argument names, or why it names none.
QString componentFolder(const QString &given, QString &fault)
{
    // Paths are joined with "/" below, so native separators are turned first.
    const QString folder = ResolveCase(QDir::fromNativeSeparators(given));
    // The folder is returned even when it is unusable, so callers must look at the fault before
    // they use it. The directory is tested first, so that a wrong path is not reported as a
    // missing script.
    if (!QFileInfo(folder).isDir())
        fault = QStringLiteral("папка компонента не найдена");
    else if (!QFileInfo::exists(scriptPath(folder)))
        fault = QStringLiteral("в папке нет файла Tirno.ini");
    return folder;
}

// When the fault is not empty the other fields may be half filled and must not be acted on.
struct Arguments
{
    bool exportTexts = false;
    bool importTexts = false;
    bool dryRun = false;
    bool withRussian = false;
    QString format;
    QString output;
    QStringList paths;
    QString fault;
};

// Works in two stages: the loop collects options and paths in any order, then the chain of checks
// decides whether they fit together. Reading starts at 1 because the program name stands at 0.
Arguments parse(const QStringList &arguments)
{
    Arguments parsed;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Takes the following argument as the value, even one that begins with a dash, and moves
        // the index past it so that the loop does not count it as a path. With "-o" at 3 and
        // "out.csv" at 4, the output becomes "out.csv" and reading goes on at 5.
        auto value = [&](QString &into) {
            if (i + 1 < arguments.size())
                into = arguments.at(++i);
            else
                parsed.fault = QStringLiteral("после %1 нужно значение").arg(argument);
        };
        // A lone "-" is longer than nothing but not than one character, so it falls through to the
        // paths and is not an unknown option.
        if (argument == QLatin1String("--export-texts"))
            parsed.exportTexts = true;
        else if (argument == QLatin1String("--import-texts"))
            parsed.importTexts = true;
        else if (argument == QLatin1String("--dry-run"))
            parsed.dryRun = true;
        else if (argument == QLatin1String("--with-russian"))
            parsed.withRussian = true;
        else if (argument == QLatin1String("--format"))
            value(parsed.format);
        else if (argument == QLatin1String("-o"))
            value(parsed.output);
        else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            parsed.fault = QStringLiteral("неизвестный параметр %1").arg(argument);
        else
            parsed.paths << argument;
    }
    // Returning here keeps the checks below from replacing a more exact message about one
    // argument.
    if (!parsed.fault.isEmpty())
        return parsed;
    // Equality covers both mistakes at once: neither command given, or both.
    if (parsed.exportTexts == parsed.importTexts)
        parsed.fault = QStringLiteral("укажите одно из --export-texts и --import-texts");
    else if (parsed.exportTexts && parsed.paths.size() != 1)
        parsed.fault = QStringLiteral("--export-texts ждёт одну папку компонента");
    else if (parsed.importTexts && parsed.paths.size() != 2)
        parsed.fault = QStringLiteral("--import-texts ждёт папку компонента и файл");
    else if (!parsed.format.isEmpty() && parsed.format != QLatin1String("csv") && parsed.format != QLatin1String("xliff"))
        parsed.fault = QStringLiteral("--format: csv или xliff");
    else if (parsed.importTexts && (!parsed.format.isEmpty() || !parsed.output.isEmpty()))
        parsed.fault = QStringLiteral("--format и -o относятся к --export-texts");
    else if (parsed.exportTexts && (parsed.dryRun || parsed.withRussian))
        parsed.fault = QStringLiteral("--dry-run и --with-russian относятся к --import-texts");
    return parsed;
}

// Takes no hold on the component, as it only reads it. The output is built completely before the
// first byte is written, so a component that cannot be read leaves an existing output file alone.
int exportTexts(const Arguments &arguments, QIODevice &out, QIODevice &err)
{
    QString fault;
    const QString folder = componentFolder(arguments.paths.first(), fault);
    if (!fault.isEmpty()) {
        write(err, QStringLiteral("%1: %2\n").arg(QDir::toNativeSeparators(arguments.paths.first()), fault));
        return 2;
    }
    // An explicit format wins over the file's ending: "--format csv -o a.xlf" writes CSV. The
    // ending counts only when no format is given.
    TextsFormat format = TextsFormat::Csv;
    if (arguments.format == QLatin1String("xliff")
        || (arguments.format.isEmpty()
            && (arguments.output.endsWith(QLatin1String(".xlf"), Qt::CaseInsensitive)
                || arguments.output.endsWith(QLatin1String(".xliff"), Qt::CaseInsensitive))))
        format = TextsFormat::Xliff;
    try {
        const QList<ElementTexts> texts =
            ReadComponentTexts(LoadLines(scriptPath(folder)).lines, LoadAttributeLines(hintsPath(folder)).lines);
        TextsFileHeader header;
        header.folderName = QFileInfo(folder).fileName();
        // The settings file is optional. Without it both names stay empty and the texts are
        // exported all the same.
        const QString info = ResolveCase(InfoIniPath(folder));
        if (QFileInfo::exists(info)) {
            const ComponentSettings settings = ReadInfoIni(info);
            header.nameRus = settings.russianName;
            header.nameEng = settings.englishName;
        }
        const QByteArray bytes = WriteTexts(format, texts, header);
        if (arguments.output.isEmpty())
            out.write(bytes);
        else
            WriteFileAtomic(QDir::fromNativeSeparators(arguments.output), bytes);
    } catch (const StoreError &error) {
        write(err, QString::fromUtf8(error.what()) + QLatin1Char('\n'));
        return 2;
    }
    return 0;
}

// The order matters: check the folder, take the hold, plan, report, and only then write.
int importTexts(const Arguments &arguments, QIODevice &out, QIODevice &err)
{
    QString fault;
    const QString folder = componentFolder(arguments.paths.at(0), fault);
    if (!fault.isEmpty()) {
        write(err, QStringLiteral("%1: %2\n").arg(QDir::toNativeSeparators(arguments.paths.at(0)), fault));
        return 2;
    }
    // Nobody edits the component while the texts go in, and no closed editor's unsaved work waits.
    ComponentLock lock;
    // An empty answer means the component is held. The lock object stands outside the try block,
    // so it lives until the function returns, past the last write.
    const QString refusal = HoldForCommand(lock, folder);
    if (!refusal.isEmpty()) {
        write(err, QStringLiteral("%1: %2\n").arg(QDir::toNativeSeparators(arguments.paths.at(0)), refusal));
        return 2;
    }
    try {
        const QByteArray bytes = ReadWholeFile(QDir::fromNativeSeparators(arguments.paths.at(1)));
        const ComponentTextsImport import = PlanComponentTextsImport(
            folder, bytes, arguments.withRussian ? ImportScope::WithRussian : ImportScope::EnglishOnly);
        // The report comes before any saving, so a dry run and a real one list the same rows.
        for (const TextChange &change : import.plan.changes)
            write(out, DescribeChange(change) + QLatin1Char('\n'));
        for (const OutdatedText &outdated : import.plan.outdated)
            write(out, QStringLiteral("пропущено: ") + DescribeOutdated(outdated) + QLatin1Char('\n'));
        for (const TextRefusal &refusal : import.plan.refusals)
            write(out, QStringLiteral("отклонено: ") + DescribeRefusal(refusal) + QLatin1Char('\n'));
        write(out, QStringLiteral("Изменений: %1, отклонено: %2, пропущено: %3\n")
                       .arg(import.plan.changes.size())
                       .arg(import.plan.refusals.size())
                       .arg(import.plan.outdated.size()));
        // One refused row stops the whole import, while outdated rows do not. This test precedes
        // the dry run's, so a dry run with refusals also ends with 1.
        if (!import.plan.refusals.isEmpty()) {
            write(out, QStringLiteral("Ничего не записано: исправьте отклонённые строки и повторите.\n"));
            return 1;
        }
        if (arguments.dryRun) {
            write(out, QStringLiteral("Ничего не записано (--dry-run).\n"));
            return 0;
        }
        // With an empty plan this writes nothing, and the status is still 0.
        ApplyComponentTextsImport(folder, import);
    } catch (const StoreError &error) {
        write(err, QString::fromUtf8(error.what()) + QLatin1Char('\n'));
        return 2;
    }
    return 0;
}

} // namespace

// Looks at every position, so a line with both flags also counts as a texts command and gets its
// error from the parser.
bool IsTextsCommand(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--export-texts")) || arguments.contains(QStringLiteral("--import-texts"));
}

QString TextsCommandUsage()
{
    return QStringLiteral(
        "  TirnoEditor --export-texts КОМПОНЕНТ [--format csv|xliff] [-o ФАЙЛ]\n"
        "                                       выгрузить тексты компонента для перевода\n"
        "  TirnoEditor --import-texts КОМПОНЕНТ ФАЙЛ [--dry-run] [--with-russian]\n"
        "                                       загрузить английские тексты из CSV или XLIFF; строка,\n"
        "                                       чей русский текст изменён после выгрузки, пропускается;\n"
        "                                       --with-russian: загрузить и русские тексты (столбец\n"
        "                                       Russian таблицы CSV)\n");
}

// The parser has already made sure that exactly one command is set and that it has its number of
// paths, so the two functions may index the paths without checking.
int RunTextsCommand(const QStringList &arguments, QIODevice &out, QIODevice &err)
{
    const Arguments parsed = parse(arguments);
    if (!parsed.fault.isEmpty()) {
        write(err, parsed.fault + QStringLiteral("\n\nИспользование:\n") + TextsCommandUsage());
        return 2;
    }
    return parsed.exportTexts ? exportTexts(parsed, out, err) : importTexts(parsed, out, err);
}

ComponentTextsImport PlanComponentTextsImport(const QString &componentFolder, const QByteArray &fileBytes,
                                               ImportScope scope)
{
    // The loaded lists stay in the result as the state to compare with later. Each file brings its
    // own encoding, so a character may be refused in a hint and accepted in a caption when only
    // the hints are kept in Windows-1251.
    ComponentTextsImport import;
    import.script = LoadLines(scriptPath(componentFolder));
    import.hints = LoadAttributeLines(hintsPath(componentFolder));
    import.plan = PlanTextImport(ReadComponentTexts(import.script.lines, import.hints.lines), ReadTextsFile(fileBytes),
                                 import.script.encoding == TextEncoding::Ansi, import.hints.encoding == TextEncoding::Ansi,
                                 scope);
    return import;
}

void ApplyComponentTextsImport(const QString &componentFolder, const ComponentTextsImport &import)
{
    LineList script = import.script, hints = import.hints;
    ApplyTextChanges(script.lines, hints.lines, import.plan.changes);
    // The lines are compared instead of counting changes, because a change may leave them as they
    // were, for example when its element is not in the script.
    const bool hintsChange = hints.lines != import.hints.lines, scriptChanges = script.lines != import.script.lines;
    const QString hintsFile = hintsPath(componentFolder);
    // Existence is kept apart from the bytes, since an empty file and a missing one both give
    // empty bytes but are restored differently.
    const bool hintsExisted = QFileInfo::exists(hintsFile);
    const QByteArray hintsBefore = hintsExisted ? ReadWholeFile(hintsFile) : QByteArray();
    // The hints go first, so that a failure here leaves the script untouched and needs no undoing.
    if (hintsChange)
        SaveLines(hintsFile, hints);
    if (!scriptChanges)
        return;
    try {
        SaveLines(scriptPath(componentFolder), script);
    } catch (const StoreError &) {
        // Both files or neither.
        if (hintsChange) {
            try {
                if (hintsExisted)
                    WriteFileAtomic(hintsFile, hintsBefore);
                else
                    RemoveFileIfExists(hintsFile);
            } catch (const StoreError &) {
                // The script's failure is the one to report.
            }
        }
        // The inner handler has ended by now, so the bare throw passes on the script's error and
        // not one from the restoring.
        throw;
    }
}
