/*
 * Runs the export and import of a component's texts through RunCommandLine, inside the test
 * process, and checks the exit status, the printed messages and the bytes left on disk. Before
 * each test init() lays down a fresh copy of three demo files. Most tests then export to CSV, edit
 * that text, import it and compare both files with bytes read beforehand. Status 0 is success, 1
 * means that a row was refused, and 2 covers wrong arguments, a component that is in use or has
 * unsaved work, and failed reads or writes.
 */
#include "CommandLine.h"
#include "ComponentLock.h"
#include "CrashJournal.h"
#include "TextFiles.h"
#include "FileIo.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// TIRNO_DEMO_FOLDER has to be defined as a string literal by the build, since it is joined to the
// next literal at compile time.
const QString kDemoComponent = QStringLiteral(TIRNO_DEMO_FOLDER "/DATA/TIRNO/7_4_Demo_Author_Game_Options");

// The status starts at -1, a value no test expects. Output stays as bytes, because exported text
// is edited and written to a file as it came; errors are decoded, being only searched for words.
struct Run
{
    int status = -1;
    QByteArray out;
    QString err;
};

// Puts the program name in front, as a real argument list has it, so callers pass just the
// options. Both buffers must be open before the command can write into them.
Run run(const QStringList &arguments)
{
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    Run result;
    result.status = RunCommandLine(QStringList{"TirnoEditor"} + arguments, out, err, "0");
    result.out = out.data();
    result.err = QString::fromUtf8(err.data());
    return result;
}

} // namespace

class TestTextsCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString component;

    // Raw bytes, not decoded lines, so that a changed line end or encoding counts as a difference
    // too.
    QByteArray script() const { return ReadRaw(component + "/Tirno.ini"); }
    QByteArray hints() const { return ReadRaw(component + "/Hints.ini"); }

private slots:
    // QtTest calls this once, before the first init(), so the variable is set before a command or
    // JournalPath can look for the data folder.
    void initTestCase()
    {
#ifndef Q_OS_WIN
        // Journals in a data folder of the test's own.
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit() + "/data");
#endif
    }

    // Runs before every test and every table row. The old copy has to go first because QFile::copy
    // does not overwrite; without that the second test would already fail here. The text files lie
    // beside the component folder and survive, but each test writes its own again before
    // importing.
    void init()
    {
        component = dir.path() + "/7_4_Demo_Author_Game_Options";
        // The files the texts live in and the names; the element folders play no part.
        QDir(component).removeRecursively();
        QVERIFY(QDir().mkpath(component));
        for (const QString name : {"Tirno.ini", "Hints.ini", "info.ini"})
            QVERIFY(QFile::copy(kDemoComponent + "/" + name, component + "/" + name));
    }

    // Only the recognition of the mode is tested; the paths need not exist.
    void isCommandLineMode()
    {
        QVERIFY(IsCommandLineMode({"TirnoEditor", "--export-texts", "x"}));
        QVERIFY(IsCommandLineMode({"TirnoEditor", "--import-texts", "x", "y"}));
    }

    // Export then import of the unchanged file writes nothing, in either format.
    void exportThenImportChangesNothing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("csv by default") << "texts.csv" << QStringList();
        QTest::newRow("xliff by the file's extension") << "texts.xlf" << QStringList();
        // The extension says nothing of the format here. The import below is given no --format
        // either, so it has to recognise XLIFF on its own.
        QTest::newRow("xliff by --format") << "texts.txt" << QStringList{"--format", "xliff"};
    }
    void exportThenImportChangesNothing()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, options);
        const QString file = dir.path() + "/" + fileName;
        const Run exported = run(QStringList{"--export-texts", component, "-o", file} + options);
        QCOMPARE(exported.status, 0);
        // The CSV file begins with a UTF-8 mark and then its header row; the XLIFF file begins
        // with the XML declaration.
        QVERIFY(ReadRaw(file).startsWith(fileName == "texts.csv" ? "\xEF\xBB\xBFID,field" : "<?xml"));
        const QByteArray scriptBefore = script(), hintsBefore = hints();
        // Rewriting the same bytes would pass the comparison of contents, so the file's time is
        // compared as well to show that it was not written.
        const QDateTime modified = QFileInfo(component + "/Hints.ini").lastModified();
        const Run imported = run({"--import-texts", component, file});
        QCOMPARE(imported.status, 0);
        QVERIFY(imported.out.contains("Изменений: 0, отклонено: 0"));
        QCOMPARE(script(), scriptBefore);
        QCOMPARE(hints(), hintsBefore);
        QCOMPARE(QFileInfo(component + "/Hints.ini").lastModified(), modified);
    }

    void exportToStandardOutput()
    {
        const Run exported = run({"--export-texts", component});
        QCOMPARE(exported.status, 0);
        const QString text = QString::fromUtf8(exported.out);
        // The columns are ID, field, Russian and English.
        QVERIFY(text.contains("2,caption,Начальная эпоха,Starting era\r\n"));
        // Quotes appear only where a field needs them: the Russian hint contains a comma, the
        // English one does not.
        QVERIFY(text.contains("2,hint,\"Эпоха, с которой начинается игра.\",The era the game starts in.\r\n"));
    }

    // A changed English hint goes into Hints.ini, and with --with-russian a changed Russian
    // caption into Tirno.ini, each as one line in place; --dry-run only shows them. Without
    // --with-russian the caption's row is passed over: its Russian is not the component's.
    void importWritesOnlyTheChangedLines()
    {
        const QString file = dir.path() + "/texts.csv";
        QByteArray csv = run({"--export-texts", component}).out;
        // A quote inside a quoted CSV field is doubled, so this field reads back as: The era,
        // "new".
        csv.replace("The era the game starts in.", "\"The era, \"\"new\"\".\"");
        // The commas on both sides confine the replacement to a whole field, so the same words
        // inside a longer text are left alone.
        csv.replace(",Начальная эпоха,", ",Эпоха начала,");
        WriteRaw(file, csv);
        const QByteArray scriptBefore = script(), hintsBefore = hints();

        const Run dry = run({"--import-texts", component, file, "--dry-run", "--with-russian"});
        const QString printed = QString::fromUtf8(dry.out);
        QVERIFY2(dry.status == 0, qPrintable(printed));
        QVERIFY2(printed.contains("ID 2, Подсказка (англ.): \"The era the game starts in.\" -> \"The era, \"new\".\""),
                 qPrintable(printed));
        QVERIFY(printed.contains("ID 2, Название (рус.): \"Начальная эпоха\" -> \"Эпоха начала\""));
        QVERIFY(printed.contains("Изменений: 2, отклонено: 0, пропущено: 0"));
        QCOMPARE(script(), scriptBefore);
        QCOMPARE(hints(), hintsBefore);

        // The same file without --with-russian: the hint is the one change left, and the caption's
        // row moves to the skipped count. It is not a refusal, so the status stays 0.
        const Run englishOnly = run({"--import-texts", component, file, "--dry-run"});
        QCOMPARE(englishOnly.status, 0);
        QVERIFY2(QString::fromUtf8(englishOnly.out).contains("Изменений: 1, отклонено: 0, пропущено: 1"),
                 englishOnly.out.constData());

        // Neither dry run wrote anything, so this import starts from the same files and has both
        // changes still to make.
        QCOMPARE(run({"--import-texts", component, file, "--with-russian"}).status, 0);
        // The expected files are the old bytes with one replacement each, so everything around the
        // changed lines has to survive unaltered.
        QByteArray scriptAfter = scriptBefore, hintsAfter = hintsBefore;
        scriptAfter.replace(AnsiFile({"Начальная эпоха"}), AnsiFile({"Эпоха начала"}));
        hintsAfter.replace("The era the game starts in.", "The era, \"new\".");
        QCOMPARE(script(), scriptAfter);
        QCOMPARE(hints(), hintsAfter);
    }

    // A translation returned after the author changed a Russian caption: the newer Russian stays,
    // the translation of the older one is listed and not applied, the rest of the file goes in.
    void lateTranslationKeepsNewerRussian()
    {
        const QString file = dir.path() + "/texts.csv";
        // Exported before the script is changed below, so the file still carries the old Russian.
        // In the other order the row would match the component and the test would prove nothing.
        QByteArray csv = run({"--export-texts", component}).out;
        csv.replace(",Starting era\r\n", ",First era\r\n");
        csv.replace("The era the game starts in.", "The era of the start.");
        WriteRaw(file, csv);
        WriteRaw(component + "/Tirno.ini", script().replace(AnsiFile({"Начальная эпоха"}), AnsiFile({"Первая эпоха"})));
        // Read after the author's change: the newer Russian caption is what must still be there at
        // the end.
        const QByteArray scriptBefore = script(), hintsBefore = hints();

        const Run imported = run({"--import-texts", component, file});
        const QString printed = QString::fromUtf8(imported.out);
        // A passed-over row is no refusal: the status stays 0 and the hint, whose Russian has not
        // changed, is still applied.
        QVERIFY2(imported.status == 0, qPrintable(printed + imported.err));
        QVERIFY2(printed.contains("пропущено: строка 3, ID 2, Название (англ.): русский текст изменён после выгрузки "
                                  "(\"Начальная эпоха\" -> \"Первая эпоха\")"),
                 qPrintable(printed));
        QVERIFY(printed.contains("ID 2, Подсказка (англ.): \"The era the game starts in.\" -> \"The era of the start.\""));
        QCOMPARE(script(), scriptBefore);
        QCOMPARE(hints(), QByteArray(hintsBefore).replace("The era the game starts in.", "The era of the start."));
    }

    // An editor that was closed without saving left its work in the component's journal: an
    // import would change the files that work starts from, so it is refused and the journal kept.
    void waitingJournalIsRefused()
    {
        const QString file = dir.path() + "/texts.csv";
        QByteArray csv = run({"--export-texts", component}).out;
        // The file holds a real change, so without the refusal the import would have something to
        // write.
        WriteRaw(file, csv.replace("The era the game starts in.", "Changed"));
        const QString journal = JournalPath(component);
        CrashJournal work;
        // The journal records a digest of the files its work started from. It is compared again at
        // the end, since a changed file would part the journal from its base.
        work.base = CommittedFilesDigest(component);
        work.script = LoadLines(component + "/Tirno.ini").lines;
        WriteJournal(journal, work);
        const QByteArray journalBytes = ReadRaw(journal), scriptBefore = script(), hintsBefore = hints();

        const Run imported = run({"--import-texts", component, file});
        const QByteArray journalAfter = ReadRaw(journal);
        // Removed before the checks, as a failing one returns at once. Later tests use the same
        // component path, and a journal left there would make their imports fail.
        QFile::remove(journal);
        QCOMPARE(imported.status, 2);
        QVERIFY2(imported.err.contains("не сохранив изменения этого компонента"), qPrintable(imported.err));
        QVERIFY(imported.err.contains("Откройте компонент в редакторе"));
        QCOMPARE(journalAfter, journalBytes);
        QCOMPARE(script(), scriptBefore);
        QCOMPARE(hints(), hintsBefore);
        QCOMPARE(CommittedFilesDigest(component), work.base);
    }

    // Any refused row stops the import: nothing at all is written, and the status is 1.
    void refusedRowWritesNothing()
    {
        const QString file = dir.path() + "/texts.csv";
        QByteArray csv = run({"--export-texts", component}).out;
        // A valid change goes along with the bad row, to show that it is held back too and not
        // applied up to the point of refusal.
        csv.replace("The era the game starts in.", "Changed");
        // The component has no element 99. The text is appended as a row of its own, since
        // exported rows end in CR LF.
        csv += "99,caption,Нет,None\r\n";
        WriteRaw(file, csv);
        const QByteArray scriptBefore = script(), hintsBefore = hints();
        const Run imported = run({"--import-texts", component, file});
        QCOMPARE(imported.status, 1);
        QVERIFY(QString::fromUtf8(imported.out).contains("отклонено: строка "));
        QVERIFY(QString::fromUtf8(imported.out).contains("ID 99: в компоненте нет элемента"));
        QCOMPARE(script(), scriptBefore);
        QCOMPARE(hints(), hintsBefore);
    }

    void heldComponentIsRefused()
    {
        const QString file = dir.path() + "/texts.csv";
        QByteArray csv = run({"--export-texts", component}).out;
        WriteRaw(file, csv.replace("The era the game starts in.", "Changed"));
        const QByteArray hintsBefore = hints();
        {
            // The lock lives in the inner block, and its destructor must let the component go at
            // the closing brace; otherwise the second import would be refused like the first.
            ComponentLock editor;
            QVERIFY(editor.acquire(component));
            // The import runs in the process that already holds the lock, so a hold has to count
            // even against its own process.
            const Run imported = run({"--import-texts", component, file});
            QCOMPARE(imported.status, 2);
            QVERIFY(imported.err.contains("открыт в редакторе"));
            QCOMPARE(hints(), hintsBefore);
        }
        // The import lets its own hold go again.
        QCOMPARE(run({"--import-texts", component, file}).status, 0);
        // Taking the lock once more succeeds only if the finished import has given up its own.
        ComponentLock editor;
        QVERIFY(editor.acquire(component));
    }

    void unreadablePathsAndWrongArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no component folder") << QStringList{"--export-texts", "no-such-folder"};
        // Relies on the working directory of the test having no Tirno.ini.
        QTest::newRow("folder without Tirno.ini") << QStringList{"--export-texts", "."};
        QTest::newRow("missing import file") << QStringList{"--import-texts", "COMPONENT", "no-such-file.csv"};
        QTest::newRow("unknown format") << QStringList{"--export-texts", "COMPONENT", "--format", "xls"};
        QTest::newRow("import without a file") << QStringList{"--import-texts", "COMPONENT"};
        QTest::newRow("both commands") << QStringList{"--export-texts", "COMPONENT", "--import-texts"};
        QTest::newRow("--with-russian of an export") << QStringList{"--export-texts", "COMPONENT", "--with-russian"};
    }
    void unreadablePathsAndWrongArguments()
    {
        QFETCH(QStringList, arguments);
        // QtTest fills the table before it calls init(), when the path may not be set yet, so the
        // rows carry a word that is replaced here.
        arguments.replaceInStrings("COMPONENT", component);
        const Run result = run(arguments);
        QCOMPARE(result.status, 2);
        QVERIFY(!result.err.isEmpty());
    }

    void failedWriteLeavesBothFiles()
    {
        const QString file = dir.path() + "/texts.csv";
        QByteArray csv = run({"--export-texts", component}).out;
        csv.replace("The era the game starts in.", "Changed");
        // With the hint and the Russian caption both changed, both files have to be written, and a
        // failure at one must not leave the other changed.
        csv.replace(",Начальная эпоха,", ",Эпоха начала,");
        WriteRaw(file, csv);
        const QByteArray scriptBefore = script(), hintsBefore = hints();
        // Every write to Tirno.ini fails, not just the first, so trying again does not help.
        // Writes to Hints.ini are let through, which makes a half-finished import possible and its
        // absence worth checking.
        SetWriteFailureHook([](const QString &path) { return path.endsWith("Tirno.ini"); });
        const Run imported = run({"--import-texts", component, file, "--with-russian"});
        // Cleared before the first comparison can return early, or later writes in this process
        // would fail too.
        SetWriteFailureHook({});
        QCOMPARE(imported.status, 2);
        QVERIFY(imported.err.contains("Tirno.ini"));
        QCOMPARE(script(), scriptBefore);
        QCOMPARE(hints(), hintsBefore);
    }
};

QTEST_GUILESS_MAIN(TestTextsCommand)
#include "tst_textscommand.moc"
