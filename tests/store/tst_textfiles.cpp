// Text files: the Windows-1251 code page, line lists in every encoding, sequential files,
// atomic writes, letter-case lookups and the start-up location rule.
#include "Captions.h"
#include "Cp1251.h"
#include "FileIo.h"
#include "Paths.h"
#include "StoreError.h"
#include "TestSupport.h"
#include "TextFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Checks the text file layer by comparing exact bytes: raw helpers put bytes on disk or read them
// back, and the calls under test run in between. Slots ending in _data fill the table for the slot
// of the same name, which runs once per row. Tests that touch the disk make their own temporary
// folder, so they share no files and need no order. The one state that outlives a test is the
// write failure hook, which must be cleared before its test ends.
class TextFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips()
    {
        QByteArray all;
        // The counter is an int because a char cannot reach 256 and the loop would not end. The
        // range takes in 0x98, which Windows-1251 leaves unassigned: decoding must still give it a
        // character that encodes back to 0x98.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(EncodeCp1251(DecodeCp1251(all)), all);
    }

    void knownCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // The corners of the two unbroken alphabet runs: capitals fill 0xC0 to 0xDF, small letters
        // 0xE0 to 0xFF. The letters in the rows below lie outside these runs, so an offset from
        // the Unicode value would not find them.
        QTest::newRow("cyrillic range") << QStringLiteral("АЯая") << QByteArray("\xC0\xDF\xE0\xFF");
        QTest::newRow("yo and numero") << QStringLiteral("Ёё№") << QByteArray("\xA8\xB8\xB9");
        QTest::newRow("quotes, dashes, euro") << QStringLiteral("«»–—€") << QByteArray("\xAB\xBB\x96\x97\x88");
        QTest::newRow("ukrainian letters") << QStringLiteral("ЇїІіЄєҐґ") << QByteArray("\xAF\xBF\xB2\xB3\xAA\xBA\xA5\xB4");
    }
    void knownCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(EncodeCp1251(text), bytes);
        QCOMPARE(DecodeCp1251(bytes), text);
    }

    void unmappableBecomesQuestionMark()
    {
        // Each character without a code gives one question mark, so four characters stay four
        // bytes.
        QCOMPARE(EncodeCp1251(QStringLiteral("aß漢b")), QByteArray("a??b"));
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        // A line break ends a line rather than separating two, so the last CR LF adds no empty
        // third line.
        QTest::newRow("crlf") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("no final break") << QStringLiteral("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("lf and lone cr") << QStringLiteral("a\nb\rc") << QStringList{"a", "b", "c"};
        QTest::newRow("blank lines kept") << QStringLiteral("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
        // The first CR stands alone and ends "a"; the CR LF after it is one break and ends an
        // empty line.
        QTest::newRow("cr cr lf is two ends") << QStringLiteral("a\r\r\nb") << QStringList{"a", "", "b"};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitLines(text), lines);
    }

    // A file read as a line list and saved again is the same file, byte for byte, in every encoding.
    void lineListsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QStringList>("lines");
        const QStringList lines{QStringLiteral("ID=7"), QStringLiteral("Подсказка"), QString(), QStringLiteral("Hint")};
        QByteArray body;
        for (const QString &line : lines)
            body += line.toUtf8() + "\r\n";
        QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
        for (const QString &line : lines) {
            // Every character here fits one 16-bit unit, so splitting it into two bytes is enough.
            // For example П, U+041F, becomes 1F 04 in little endian and 04 1F in big endian.
            for (const QChar c : line + QStringLiteral("\r\n")) {
                utf16le += char(c.unicode() & 0xFF);
                utf16le += char(c.unicode() >> 8);
                utf16be += char(c.unicode() >> 8);
                utf16be += char(c.unicode() & 0xFF);
            }
        }
        // No mark stands in front of these bytes, and that is what makes the expected encoding
        // Ansi.
        QTest::newRow("ansi") << AnsiFile(lines) << int(TextEncoding::Ansi) << lines;
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + body << int(TextEncoding::Utf8) << lines;
        QTest::newRow("utf-16 le") << utf16le << int(TextEncoding::Utf16LE) << lines;
        QTest::newRow("utf-16 be") << utf16be << int(TextEncoding::Utf16BE) << lines;
        // With no mark and no lines, saving must write zero bytes, not a lone line break.
        QTest::newRow("empty file") << QByteArray() << int(TextEncoding::Ansi) << QStringList();
    }
    void lineListsRoundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, encoding);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Hints.ini"));
        WriteRaw(path, file);
        const LineList list = LoadLines(path);
        QCOMPARE(int(list.encoding), encoding);
        QCOMPARE(list.lines, lines);
        // The list carries its encoding from the load, so the save has to put back the mark as
        // well as the text.
        SaveLines(path, list);
        QCOMPARE(ReadRaw(path), file);
    }

    void savedListsEndEveryLineWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tirno.ini"));
        // Four lines with four different endings: LF, lone CR, CR LF and none. After the save each
        // one ends with CR LF, the last included.
        WriteRaw(path, EncodeCp1251(QStringLiteral("{LABEL}\n1\rtext\r\nнадпись")));
        SaveLines(path, LoadLines(path));
        QCOMPARE(ReadRaw(path), AnsiFile({"{LABEL}", "1", "text", QStringLiteral("надпись")}));
    }

    // Large files read again answer from what was decoded before: a change of one byte (the size
    // and the file's time unchanged), another encoding mark, or a caller changing the lines it got
    // must all show in the next read.
    void largeFilesReadAgainShowEveryChange()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Hints.ini"));
        QStringList lines;
        // Each pass adds two lines, so header number i stands at index 2 * i.
        for (int i = 0; i < 5000; ++i)
            lines << QStringLiteral("[%1]").arg(i) << QStringLiteral("Подсказка %1").arg(i);
        const QByteArray ansi = AnsiFile(lines);
        // Guards the premise of the test: if the loop is shortened and the file gets too small, it
        // fails here instead of passing without testing a large file.
        QVERIFY(ansi.size() > 64 * 1024);

        WriteRaw(path, ansi);
        LineList first = LoadLines(path);
        QCOMPARE(first.lines, lines);
        first.lines[1] = QStringLiteral("changed by the caller");
        QCOMPARE(LoadLines(path).lines, lines);

        QByteArray oneByte = ansi;
        // The closing bracket makes the search hit the header [4999] and not the caption ending in
        // 4999. Overwriting its first digit gives [5999] with the file size unchanged.
        oneByte[ansi.indexOf("4999]")] = '5';
        // Taken before the rewrite and set again after it, so neither size nor time gives the
        // change away; only the content differs.
        const QDateTime time = QFileInfo(path).lastModified();
        WriteRaw(path, oneByte);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        file.close();
        QStringList changed = lines;
        changed[2 * 4999] = QStringLiteral("[5999]");
        QCOMPARE(LoadLines(path).lines, changed);

        // The Windows-1251 bytes after the mark are not valid UTF-8, so only the encoding is
        // compared here, not the lines.
        WriteRaw(path, QByteArray("\xEF\xBB\xBF") + ansi);
        const LineList marked = LoadLines(path);
        QCOMPARE(int(marked.encoding), int(TextEncoding::Utf8));
        WriteRaw(path, ansi);
        QCOMPARE(int(LoadLines(path).encoding), int(TextEncoding::Ansi));
        QCOMPARE(LoadLines(path).lines, lines);
    }

    void sequentialFilesIgnoreByteOrderMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("info.ini"));
        WriteRaw(path, QByteArray("\xEF\xBB\xBF{LABEL}\r\n"));
        // Unlike LoadLines, this reader takes the three mark bytes as ordinary characters at the
        // start of the first line.
        QCOMPARE(ReadAnsiLines(path), QStringList{DecodeCp1251(QByteArray("\xEF\xBB\xBF{LABEL}"))});
        WriteAnsiLines(path, {QStringLiteral("Тест"), QString()});
        QCOMPARE(ReadRaw(path), QByteArray("\xD2\xE5\xF1\xF2\r\n\r\n"));
    }

    void missingFileIsAReadableError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("absent.ini"));
        try {
            LoadLines(path);
            // Reached only when LoadLines returns normally; it records the failure and leaves the
            // test.
            QFAIL("no error for a missing file");
        } catch (const StoreError &error) {
            QVERIFY(error.text().contains(QStringLiteral("absent.ini")));
        }
    }

    // A write that fails leaves the old file exactly as it was and says which file failed.
    void failedWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tirno.ini"));
        WriteRaw(path, QByteArray("old\r\n"));
        int writes = 0;
        // Returns true for the first write only, which makes that write fail. The lambda refers to
        // the local counter, so it must not stay installed after this function.
        SetWriteFailureHook([&](const QString &) { return ++writes == 1; });
        bool failed = false;
        try {
            SaveLines(path, LineList{{QStringLiteral("new")}, TextEncoding::Ansi});
        } catch (const StoreError &error) {
            failed = error.text().contains(QStringLiteral("Tirno.ini"));
        }
        // Cleared before the checks, because a failed QVERIFY returns at once and would leave the
        // hook active for later tests.
        SetWriteFailureHook({});
        QVERIFY(failed);
        QCOMPARE(ReadRaw(path), QByteArray("old\r\n"));
        // Hidden files are listed too, so a temporary file left by the failed write would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tirno.ini"});
    }

    void writeIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(StoreError, WriteAnsiLines(dir.filePath(QStringLiteral("no/such/info.ini")), {"x"}));
    }

    // A file whose name differs only in letter case is found and written over, never doubled.
    void lettersCaseIsIgnoredWhenOneEntryMatches()
    {
        QTemporaryDir dir;
        WriteRaw(dir.filePath(QStringLiteral("Store/COMP/TIRNO.INI")), QByteArray("{END_SCRIPT}\r\n"));
        const QString asked = dir.filePath(QStringLiteral("store/comp/Tirno.ini"));
        // Folder names are matched as well as the file name: store/comp is answered with
        // Store/COMP.
        QCOMPARE(ResolveCase(asked), dir.filePath(QStringLiteral("Store/COMP/TIRNO.INI")));
        QCOMPARE(LoadLines(asked).lines, QStringList{"{END_SCRIPT}"});
        SaveLines(asked, LineList{{QStringLiteral("{LABEL}")}, TextEncoding::Ansi});
        QCOMPARE(QDir(dir.filePath(QStringLiteral("Store/COMP"))).entryList(QDir::Files), QStringList{"TIRNO.INI"});
        QCOMPARE(ReadRaw(dir.filePath(QStringLiteral("Store/COMP/TIRNO.INI"))), QByteArray("{LABEL}\r\n"));
    }

    void newFileKeepsItsNameAndAmbiguityIsNotGuessed()
    {
        QTemporaryDir dir;
        QCOMPARE(ResolveCase(dir.filePath(QStringLiteral("Hints.temp"))), dir.filePath(QStringLiteral("Hints.temp")));
        // A name read from a file that a look-up could take for a pattern names only itself.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ID_12")));
        // As patterns, ID_1* and ID_1? would match the folder ID_12; the path must come back
        // exactly as asked.
        for (const char *name : {"ID_1*", "id_1?", "ID_1<", "ID_12\""})
            QCOMPARE(ResolveCase(dir.filePath(QString::fromLatin1(name))), dir.filePath(QString::fromLatin1(name)));
#ifndef Q_OS_WIN // names differing only in letter case are one file on Windows
        WriteRaw(dir.filePath(QStringLiteral("a.ini")), "1");
        WriteRaw(dir.filePath(QStringLiteral("A.INI")), "2");
        // Two entries match and neither is spelled as asked, so the path is returned unchanged.
        QCOMPARE(ResolveCase(dir.filePath(QStringLiteral("A.ini"))), dir.filePath(QStringLiteral("A.ini")));
#endif
    }

    void safePathParts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("number") << "12" << true;
        QTest::newRow("leading zero") << "07" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("backslash path") << "..\\..\\x" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("drive") << "C:x" << false;
        // Built from a QChar because a plain literal would end at the zero character and test the
        // empty name again.
        QTest::newRow("nul") << QString(QChar(0)) + "1" << false;
    }
    void safePathParts()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(IsSafePathPart(name), safe);
    }

    void storeLocation_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("parent");
        QTest::addColumn<QString>("store");
        // The TIRNO folder is never created here: DataVersion.ini alone decides, and the result
        // ends with a slash.
        QTest::newRow("beside the editor") << true << false << "Gen/Editor/DATA/TIRNO/";
        QTest::newRow("in the parent") << false << true << "Gen/DATA/TIRNO/";
        QTest::newRow("both: parent wins") << true << true << "Gen/DATA/TIRNO/";
        QTest::newRow("neither") << false << false << "";
    }
    void storeLocation()
    {
        QFETCH(bool, own);
        QFETCH(bool, parent);
        QFETCH(QString, store);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Gen/Editor"));
        if (own)
            WriteRaw(dir.filePath(QStringLiteral("Gen/Editor/DATA/DataVersion.ini")), "1");
        if (parent)
            WriteRaw(dir.filePath(QStringLiteral("Gen/DATA/DataVersion.ini")), "1");
        const QString found = FindStorePath(dir.filePath(QStringLiteral("Gen/Editor")));
        // An empty expectation is handled apart, since filePath of an empty name would give the
        // temporary folder itself.
        QCOMPARE(found, store.isEmpty() ? QString() : dir.filePath(store));
    }

    void escapeAmpersands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << "Tanks" << "Tanks";
        QTest::newRow("single") << "R&D" << "R&&D";
        QTest::newRow("double stays") << "R&&D" << "R&&D";
        QTest::newRow("run of three") << "a&&&b" << "a&&b";
        // Runs of one, two and four ampersands each come out as exactly two, so escaping text that
        // is already escaped changes nothing.
        QTest::newRow("several runs") << "&a&&b&&&&" << "&&a&&b&&";
        // The sequence *>*<* counts as an ampersand and is doubled like one.
        QTest::newRow("marker text") << "x*>*<*y" << "x&&y";
        QTest::newRow("empty") << "" << "";
    }
    void escapeAmpersands()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(EscapeAmpersands(text), shown);
    }
};

// Supplies a main without a GUI application. The moc include below it is needed because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TextFilesTest)
#include "tst_textfiles.moc"
