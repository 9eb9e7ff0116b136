// The RTF reader of the manual views, the manual loader and the built-in manual texts.
//
// fixtures/manual_lo.rtf was written once by LibreOffice 7.4 from a small HTML page (a bold
// heading, a paragraph, a bulleted list of three items, an italic word and a red word):
//   libreoffice --headless --infilter="HTML (StarWriter)" --convert-to rtf manual_lo.html
// Only the resulting RTF is kept.
#include "BuiltInManuals.h"
#include "RtfReader.h"
#include "TestSupport.h"

#include <QColor>
#include <QElapsedTimer>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

namespace {

// The document's text with paragraphs as "\n" (line breaks stay U+2028, no-break spaces stay).
QString plainOf(const QTextDocument &document)
{
    // The raw text is used because toPlainText() would turn U+2028 into "\n" and no-break spaces
    // into plain ones, and \line could no longer be told from \par.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// A refused input gives a marker instead of an empty string, so a failed read can't pass for a
// document without text.
QString read(const QByteArray &rtf)
{
    QTextDocument document;
    if (!ReadRtf(rtf, &document))
        return QStringLiteral("<not read>");
    return plainOf(document);
}

// The character format of the first character of the first occurrence of the word.
QTextCharFormat formatOf(const QTextDocument &document, const QString &word)
{
    // A word that isn't found yields a default format, which would satisfy a "not bold" or "not
    // italic" check; formats() therefore verifies first that the word is present.
    const QTextCursor found = document.find(word);
    if (found.isNull())
        return QTextCharFormat();
    // QTextCursor takes a non-const document, hence the cast; the cursor is used here for reading
    // and changes nothing.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // start. In "bold normal" the word "normal" starts at 5, and position 6 reports the format of
    // its "n".
    cursor.setPosition(found.selectionStart() + 1);
    return cursor.charFormat();
}

} // namespace

// Tests with a table come in pairs: the slot ending in _data fills rows, and Qt Test runs the slot
// without the suffix once per row. The column names and types must agree between the two, because
// QFETCH and QTEST look columns up by name.
class RtfReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void plainText_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");

        // Structure and breaks
        QTest::newRow("plain words") << QByteArray("{\\rtf1 Hello world}") << QStringLiteral("Hello world");
        QTest::newRow("paragraphs") << QByteArray("{\\rtf1 one\\par two\\par\r\nthree}")
                                    << QStringLiteral("one\ntwo\nthree");
        QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}")
                                      << QStringLiteral("a\u2028b\tc");
        QTest::newRow("line breaks in the source are not text") << QByteArray("{\\rtf1 ab\r\ncd\nef}")
                                                                << QStringLiteral("abcdef");
        // Two spaces follow \b: the first ends the control word, the second is text, which gives
        // the leading space in " boldx".
        QTest::newRow("one delimiting space belongs to the word") << QByteArray("{\\rtf1 \\b  bold\\b0 x}")
                                                                  << QStringLiteral(" boldx");
        QTest::newRow("backslash-newline is a paragraph") << QByteArray("{\\rtf1 a\\\nb}")
                                                          << QStringLiteral("a\nb");
        // The parameter may be signed, so the whole of "barbaz-3" and the space after it must go,
        // not just the letters.
        QTest::newRow("unknown words are ignored") << QByteArray("{\\rtf1 \\foo12 a\\barbaz-3 b\\qux c}")
                                                   << QStringLiteral("abc");
        QTest::newRow("text after the document is ignored") << QByteArray("{\\rtf1 in} out")
                                                            << QStringLiteral("in");

        // Escapes and named characters
        QTest::newRow("escaped braces and backslash") << QByteArray("{\\rtf1 \\{a\\}\\\\b}")
                                                      << QStringLiteral("{a}\\b");
        QTest::newRow("dashes and quotes")
            << QByteArray("{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}")
            << QStringLiteral("\u2014\u2013\u2018\u2019\u201C\u201D\u2022");
        QTest::newRow("no-break space, optional and no-break hyphen") << QByteArray("{\\rtf1 a\\~b\\-c\\_d}")
                                                                      << QStringLiteral("a\u00A0b\u00ADc\u2011d");

        // Code pages
        QTest::newRow("1251 by default") << QByteArray("{\\rtf1 \\'c0\\'e1\\'e2}") << QStringLiteral("Абв");
        QTest::newRow("1251 named") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
                                    << QStringLiteral("Привет");
        QTest::newRow("1252") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80\\'93}")
                              << QStringLiteral("café €“");
        // Bytes above 0x7F that aren't written as \' escapes go through the same code page: C4 E0
        // is "Да" in 1251.
        QTest::newRow("raw bytes in the code page") << QByteArray("{\\rtf1 \xc4\xe0}") << QStringLiteral("Да");
        QTest::newRow("uppercase hex") << QByteArray("{\\rtf1 \\'C0\\'E9}") << QStringLiteral("Ай");
        // The same byte E9 is read twice. Font 0 names no charset, so the document's 1252 gives
        // "é"; font 1 has charset 204, so inside its group the byte is read as 1251 and gives "й".
        QTest::newRow("Cyrillic font in a 1252 document")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial CYR;}}"
                          "\\f0 \\'e9 {\\f1 \\'e9}}")
            << QStringLiteral("é й");
        // Charset 2 marks a symbol font, where B7 is the list bullet U+2022. Without that font
        // entry the byte would come out as the middle dot of 1251, as the \pntext case below
        // expects.
        QTest::newRow("Symbol font bullet") << QByteArray("{\\rtf1{\\fonttbl{\\f3\\fcharset2 Symbol;}}{\\f3 \\'b7}}")
                                            << QStringLiteral("\u2022");

        // Unicode
        QTest::newRow("u with the default one fallback") << QByteArray("{\\rtf1 \\u1046?\\u1078?}")
                                                         << QStringLiteral("Жж");
        QTest::newRow("uc0 keeps what follows") << QByteArray("{\\rtf1\\uc0 \\u1046 ab}") << QStringLiteral("Жab");
        // The space after 1046 only ends the control word and isn't counted as fallback; "x" and
        // "y" are the two skipped characters.
        QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\uc2 \\u1046 xyz}") << QStringLiteral("Жz");
        // \'c6 is four bytes in the source but one fallback character. Counting bytes would skip
        // just the backslash and leave "'c6" in the text.
        QTest::newRow("fallback as hex counts as one") << QByteArray("{\\rtf1 \\u1046\\'c6\\u1078\\'e6!}")
                                                       << QStringLiteral("Жж!");
        // The parameter is a signed 16-bit number: -3998 + 65536 = 61538, which is U+F062.
        QTest::newRow("negative u") << QByteArray("{\\rtf1 \\u-3998?}") << QStringLiteral("\uF062");
        QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}")
                                        << QString::fromUtf8("\xF0\x9F\x98\x80");
        // Inside the group two characters are skipped, so "ab" disappears. After the brace the
        // count is back to one, so only "c" is skipped and "d" stays.
        QTest::newRow("uc is restored at the group end")
            << QByteArray("{\\rtf1 {\\uc2 \\u1046 ab}\\u1078 cd}") << QStringLiteral("Жжd");
        // Three characters are due to be skipped, but the brace after "a" ends the skipping early;
        // otherwise group nesting or the text "bc" would be lost.
        QTest::newRow("fallback stops at a brace") << QByteArray("{\\rtf1\\uc3 \\u1046 a{b}c}") << QStringLiteral("Жbc");

        // Destinations
        QTest::newRow("font, colour and style tables")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                          "{\\stylesheet{\\s1 Heading;}}text}")
            << QStringLiteral("text");
        QTest::newRow("info") << QByteArray("{\\rtf1{\\info{\\title T}{\\author A}}x}") << QStringLiteral("x");
        // The five bytes after the space are }{\}b, chosen to look like markup. They must be
        // passed over by count: parsed as RTF, they would close the picture group too early.
        QTest::newRow("picture with binary data")
            << QByteArray("{\\rtf1 a{\\pict\\wmetafile8\\bin5 }{\\}b}c}") << QStringLiteral("ac");
        QTest::newRow("picture as hex") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47}b}") << QStringLiteral("ab");
        // Both the object's data and its \result are dropped, unlike a field, whose result is
        // kept.
        QTest::newRow("object") << QByteArray("{\\rtf1 a{\\object{\\objdata 0102}{\\result r}}b}")
                                << QStringLiteral("ab");
        QTest::newRow("header and footer") << QByteArray("{\\rtf1{\\header h}{\\footerl f}body}")
                                           << QStringLiteral("body");
        // The star allows an unknown destination to be skipped whole, including the nested {c};
        // without it an unknown word is ignored and its text stays.
        QTest::newRow("starred destination") << QByteArray("{\\rtf1 a{\\*\\unknowndest b{c}}d}")
                                             << QStringLiteral("ad");
        QTest::newRow("field keeps its result")
            << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt site}}}")
            << QStringLiteral("site");
        // 95 is the bullet in 1251. B7 becomes U+00B7 because \f3 isn't declared in this input, so
        // no symbol charset applies.
        QTest::newRow("list text kept, pn definition skipped")
            << QByteArray("{\\rtf1 {\\listtext\\'95\\tab}one\\par{\\pntext\\f3\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}two}")
            << QStringLiteral("\u2022\tone\n\u00B7\ttwo");
        QTest::newRow("pn without a star") << QByteArray("{\\rtf1 {\\pn\\pnlvlblt{\\pntxtb -}}x}")
                                           << QStringLiteral("x");
        // Hiding ends in two ways here: the closing brace restores visible text before "b", and
        // \v0 does so before "d".
        QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}") << QStringLiteral("abd");
    }

    void plainText()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QCOMPARE(read(rtf), text);
    }

    void otherWindowsCodePage()
    {
#ifndef Q_OS_WIN // Windows decodes every code page itself
        // Whether Qt knows this code page depends on how it was built, so its absence skips the
        // test instead of failing it.
        if (!QStringDecoder("windows-1250").isValid())
            QSKIP("this Qt has no windows-1250 decoder");
#endif
        QCOMPARE(read("{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8}"), QStringLiteral("šč"));
    }

    void formats_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        // An invalid colour in a row means that no foreground may be set at all; likewise 0.0 in
        // the size column means that no size may be set.
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("pointSize");

        // The semicolon right after \colortbl closes an empty entry 0, the default colour. Red is
        // therefore index 1 and blue index 2.
        const QByteArray colors = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
        QTest::newRow("bold") << QByteArray("{\\rtf1 \\b bold\\b0  normal}") << "bold" << true << false << false << QColor() << 0.0;
        QTest::newRow("bold off") << QByteArray("{\\rtf1 \\b bold\\b0  normal}") << "normal" << false << false << false << QColor() << 0.0;
        QTest::newRow("italic") << QByteArray("{\\rtf1 {\\i slanted} x}") << "slanted" << false << true << false << QColor() << 0.0;
        QTest::newRow("group restores") << QByteArray("{\\rtf1 {\\i\\b slanted} upright}") << "upright" << false << false << false << QColor() << 0.0;
        QTest::newRow("underline") << QByteArray("{\\rtf1 \\ul under\\ulnone  over}") << "under" << false << false << true << QColor() << 0.0;
        QTest::newRow("ulnone") << QByteArray("{\\rtf1 \\ul under\\ulnone  over}") << "over" << false << false << false << QColor() << 0.0;
        QTest::newRow("ul0") << QByteArray("{\\rtf1 \\uldb under\\ul0  over}") << "over" << false << false << false << QColor() << 0.0;
        QTest::newRow("colour") << QByteArray("{\\rtf1" + colors + "a \\cf2 blue\\cf0  plain}") << "blue" << false << false << false << QColor(0, 0, 255) << 0.0;
        QTest::newRow("colour 0 is the default") << QByteArray("{\\rtf1" + colors + "\\cf1 red\\cf0  plain}") << "plain" << false << false << false << QColor() << 0.0;
        // The table has entries 0 to 2, so index 9 must fall back to the default colour instead of
        // reading past the end.
        QTest::newRow("colour past the table") << QByteArray("{\\rtf1" + colors + "\\cf9 nine}") << "nine" << false << false << false << QColor() << 0.0;
        QTest::newRow("size in half-points") << QByteArray("{\\rtf1 \\fs32 big}") << "big" << false << false << false << QColor() << 16.0;
        QTest::newRow("plain resets") << QByteArray("{\\rtf1" + colors + "\\b\\i\\ul\\cf1\\fs40 x\\plain  reset}") << "reset" << false << false << false << QColor() << 0.0;
        // The value doesn't fit in 32 bits; it must neither wrap round nor reach the font
        // unchanged, but end at 1000 points.
        QTest::newRow("huge size is bounded") << QByteArray("{\\rtf1 \\fs999999999999 huge}") << "huge" << false << false << false << QColor() << 1000.0;
    }

    void formats()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, word);
        QTextDocument document;
        QVERIFY(ReadRtf(rtf, &document));
        QVERIFY2(!document.find(word).isNull(), qPrintable(plainOf(document)));
        const QTextCharFormat format = formatOf(document, word);
        // QTEST compares with the column of the given name in the current row, so bold, italic and
        // underline need no QFETCH.
        QTEST(format.fontWeight() >= QFont::Bold, "bold");
        QTEST(format.fontItalic(), "italic");
        QTEST(format.fontUnderline(), "underline");
        QFETCH(QColor, color);
        // Without a colour in the row the brush must be absent, not black: an explicit black would
        // override the palette of the view.
        if (color.isValid())
            QCOMPARE(format.foreground().color(), color);
        else
            QCOMPARE(format.foreground().style(), Qt::NoBrush);
        QFETCH(double, pointSize);
        if (pointSize > 0)
            QCOMPARE(format.fontPointSize(), pointSize);
        else
            QVERIFY(!format.hasProperty(QTextFormat::FontPointSize));
    }

    void paragraphFormat()
    {
        QTextDocument document;
        // The \pard between the paragraphs resets the format; without it the second one would
        // inherit the centring of the first.
        QVERIFY(ReadRtf("{\\rtf1\\pard\\qc centred\\par\\pard\\li720\\fi-360\\tx720 -\\tab indented\\par}",
                        &document));
        // The alignment flags can carry vertical bits too, so they are masked to the horizontal
        // ones before comparing.
        QCOMPARE(document.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        const QTextBlockFormat indented = document.findBlockByNumber(1).blockFormat();
        QCOMPARE(indented.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // Lengths are in twips, 1440 to the inch, and become pixels at 96 per inch, so 15 twips
        // make one pixel: 720 / 15 = 48, and -360 / 15 = -24.
        QCOMPARE(indented.leftMargin(), 48.0);
        QCOMPARE(indented.textIndent(), -24.0);
        // The tab stop at the indent, counted from where the hanging first line starts.
        QCOMPARE(indented.tabPositions().size(), 1);
        // \tx720 is 48 pixels from the margin, and the first line starts at 48 - 24 = 24, which
        // leaves 24 between them.
        QCOMPARE(indented.tabPositions().first().position, 24.0);
    }

    void notRtf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("Описание элементов.");
        // An opening brace and a control word aren't enough: the word has to be \rtf.
        QTest::newRow("brace without rtf") << QByteArray("{\\rtx1 a}");
        QTest::newRow("HTML") << QByteArray("<html><body>x</body></html>");
        QTest::newRow("binary without a header") << QByteArray("{\\bin99999999 x");
    }

    void notRtf()
    {
        QFETCH(QByteArray, bytes);
        QTextDocument document;
        // Earlier content shows that a refused input leaves the document alone, which a caller
        // needs in order to keep showing what it had.
        document.setPlainText(QStringLiteral("kept"));
        QString error;
        QVERIFY(!ReadRtf(bytes, &document, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(document.toPlainText(), QStringLiteral("kept"));
    }

    // Broken input is read as far as it goes, without a crash and in time linear in its size.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("truncated in the text") << QByteArray("{\\rtf1 \\b abc") << QStringLiteral("abc");
        // The cut-off \par is just the unknown word "pa", so no paragraph break appears.
        QTest::newRow("truncated in a word") << QByteArray("{\\rtf1 abc\\pa") << QStringLiteral("abc");
        QTest::newRow("truncated in a hex escape") << QByteArray("{\\rtf1 abc\\'c") << QStringLiteral("abc");
        QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 abc\\") << QStringLiteral("abc");
        QTest::newRow("more closing than opening") << QByteArray("{\\rtf1 a}}}b") << QStringLiteral("a");
        QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{\\i b{\\b c") << QStringLiteral("abc");
        // The declared length exceeds what is left, so skipping must stop at the end of the input;
        // the "x" counts as binary data and the document stays empty.
        QTest::newRow("binary past the end") << QByteArray("{\\rtf1 {\\bin99999999 x") << QString();
        // The three braces are the binary data. Were they parsed, the groups would never balance.
        QTest::newRow("binary in the text") << QByteArray("{\\rtf1 a\\bin3 {{{b}") << QStringLiteral("ab");
        // A negative length skips nothing; it must not move the reading position backwards, where
        // the same word would be read again.
        QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
        // A number out of range yields the replacement character, and its one fallback "?" is
        // still skipped, so "x" remains.
        QTest::newRow("huge u") << QByteArray("{\\rtf1 \\u99999999999999?x}") << QStringLiteral("\uFFFDx");
        // The oversized count is limited in effect by the closing brace: "abc" is skipped and the
        // read still ends normally.
        QTest::newRow("huge uc") << QByteArray("{\\rtf1\\uc99999999999 \\u1046 abc}") << QStringLiteral("Ж");
        QTest::newRow("huge colour index") << QByteArray("{\\rtf1\\cf99999999999 x}") << QStringLiteral("x");
        QTest::newRow("very long control word")
            << QByteArray("{\\rtf1 \\" + QByteArray(100000, 'b') + " x}") << QStringLiteral("x");
        QTest::newRow("colour table without closing")
            << QByteArray("{\\rtf1{\\colortbl;\\red300\\green-4") << QString();
        // The explicit size of 16 is needed because QByteArray would otherwise stop at the raw
        // NUL. Both that byte and the one written as \'00 are left out of the text.
        QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b\\'00c}", 16) << QStringLiteral("abc");

        // Text this deep may be dropped, but the braces must still be counted: "b" appears only if
        // the reader finds its way back to the outer group. A reader recursing per group could
        // exhaust the stack here.
        const QByteArray deep = QByteArray("{\\rtf1 a") + QByteArray(100000, '{') + "hidden"
            + QByteArray(100000, '}') + "b}";
        QTest::newRow("100000 nested groups") << deep << QStringLiteral("ab");
        QTest::newRow("100000 opening braces only") << QByteArray("{\\rtf1 a" + QByteArray(100000, '{'))
                                                    << QStringLiteral("a");
        // The counterpart to the case above: with the outer group this is 999 levels, and here the
        // text must survive.
        QTest::newRow("1000 nested groups keep their text")
            << QByteArray("{\\rtf1 " + QByteArray(998, '{') + "x" + QByteArray(998, '}') + "}")
            << QStringLiteral("x");
    }

    void malformed()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        QVERIFY(ReadRtf(rtf, &document));
        QCOMPARE(plainOf(document), text);
        // The bound is generous so that slow machines pass, while work that grows with the square
        // of these 100,000-byte inputs shows up.
        QVERIFY2(timer.elapsed() < 5000, "took too long");
    }

    void largeInputInLinearTime()
    {
        // 200,000 runs that each change the format: a quadratic reader would not finish.
        QByteArray rtf = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}";
        // Each pass adds two characters, a bold "x" and a red "y"; the spaces only end control
        // words.
        for (int i = 0; i < 100000; ++i)
            rtf += "\\b x\\b0\\cf1 y\\cf0 ";
        rtf += "}";
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        QVERIFY(ReadRtf(rtf, &document));
        // 100,000 passes of two characters make 200,000, and characterCount() adds one for the
        // final paragraph separator.
        QCOMPARE(document.characterCount(), 200001);
        QVERIFY2(timer.elapsed() < 10000, "took too long");
    }

    void libreOfficeDocument()
    {
        const QByteArray rtf = ReadRaw(QStringLiteral(TIRNO_TEST_DATA "/manual_lo.rtf"));
        // Checked separately so that a missing fixture isn't mistaken for a reader failure.
        QVERIFY(!rtf.isEmpty());
        QTextDocument document;
        QVERIFY(ReadRtf(rtf, &document));
        const QString text = plainOf(document);

        QVERIFY2(text.startsWith(QStringLiteral("Описание элементов\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Каждый элемент показывает игроку одну настройку компонента.")));
        QVERIFY(!text.contains(QLatin1Char('?'))); // no fallback characters
        QVERIFY(!text.contains(QStringLiteral("Times New Roman"))); // no font table

        // The list items in order, each with its bullet.
        const qsizetype first = text.indexOf(QStringLiteral("\u2022\tНадпись"));
        const qsizetype second = text.indexOf(QStringLiteral("\u2022\tГалочка"));
        const qsizetype third = text.indexOf(QStringLiteral("\u2022\tРедактор значений"));
        // indexOf() gives -1 for a missing item, and this chain then fails as well, so presence
        // and order are checked together.
        QVERIFY2(first > 0 && first < second && second < third, qPrintable(text));

        QVERIFY(formatOf(document, QStringLiteral("Описание")).fontWeight() >= QFont::Bold);
        QCOMPARE(formatOf(document, QStringLiteral("Описание")).fontPointSize(), 24.0);
        QVERIFY(formatOf(document, QStringLiteral("Каждый")).fontWeight() < QFont::Bold);
        QVERIFY(formatOf(document, QStringLiteral("наклонным")).fontItalic());
        // A word outside the italic run shows that the italics end again.
        QVERIFY(!formatOf(document, QStringLiteral("бывает")).fontItalic());
        QCOMPARE(formatOf(document, QStringLiteral("красным")).foreground().color(), QColor(255, 0, 0));
    }

    void loadRtfFile()
    {
        QTemporaryDir dir;
        QTextBrowser view;
        // The view starts with the built-in manual, so the failed loads below can be seen to leave
        // it in place.
        view.setHtml(ElementsManualHtml());
        const QString builtIn = view.toPlainText();

        // The temporary directory is still empty, so this is the case of a file that doesn't
        // exist.
        QVERIFY(!LoadRtfFile(&view, dir.filePath(QStringLiteral("Elements_manual.rtf"))));
        QCOMPARE(view.toPlainText(), builtIn);

        const QString notRtf = dir.filePath(QStringLiteral("Folders_manual.rtf"));
        // Here the file exists and can be read, but has no RTF header.
        WriteRaw(notRtf, "just text");
        QVERIFY(!LoadRtfFile(&view, notRtf));
        QCOMPARE(view.toPlainText(), builtIn);

        const QString manual = dir.filePath(QStringLiteral("XML_manual.rtf"));
        WriteRaw(manual, "{\\rtf1\\ansi\\ansicpg1251 \\'d0\\'f3\\'ea\\'ee\\'e2\\'ee\\'e4\\'f1\\'f2\\'e2\\'ee\\par}");
        QVERIFY(LoadRtfFile(&view, manual));
        // The closing \par starts one more, empty paragraph, hence the newline at the end.
        QCOMPARE(view.toPlainText(), QStringLiteral("Руководство\n"));
        // The cursor must be at the start, so that the manual opens at its top rather than its
        // end.
        QCOMPARE(view.textCursor().position(), 0);
    }

    void builtInManuals_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("required");
        // The first string in each list has a second role: the text must begin with it, while the
        // others may stand anywhere.
        QTest::newRow("folders") << FoldersManualHtml()
                                 << QStringList{QStringLiteral("Руководство по работе с папками для копирования."),
                                                QStringLiteral("Общая папка"), QStringLiteral("\"Eng\""),
                                                QStringLiteral("\"Rus\""), QStringLiteral("Common"),
                                                QStringLiteral("nif"), QStringLiteral("dds")};
        // The strings in angle brackets appear in the plain text only if the HTML escapes them;
        // unescaped, they would be taken for tags and vanish.
        QTest::newRow("XML") << XmlManualHtml()
                             << QStringList{QStringLiteral("Руководство по работе со скриптами для внесения изменений в XML."),
                                            QStringLiteral("CIV4UnitInfos_0.ini"), QStringLiteral("CIV4UnitInfos.xml"),
                                            QStringLiteral("<buildingclass>"), QStringLiteral("<ModelFile>"),
                                            QStringLiteral("Кому, куда и какие изменения вносить"),
                                            QStringLiteral("<Class>UNITCLASS_MISSILE_CRUISER</Class>"),
                                            QStringLiteral("<iCombat>[VALUE]</iCombat>"),
                                            QStringLiteral("[MULTIMODE]"), QStringLiteral("[DELETE_FULLY]")};
    }

    void builtInManuals()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, required);
        QTextDocument document;
        document.setHtml(html);
        const QString text = document.toPlainText();
        QVERIFY(text.startsWith(required.first()));
        for (const QString &part : required)
            QVERIFY2(text.contains(part), qPrintable(part));
    }

    void elementsManualLines()
    {
        QTextDocument document;
        document.setHtml(ElementsManualHtml());
        // Lines are compared exactly, including order, empty lines and the ordinary spaces at the
        // ends of some of them.
        const QStringList expected = {
            QStringLiteral("Описание элементов."),
            QString(),
            QStringLiteral("1. Надпись (Label) - надпись для информации."),
            QString(),
            QStringLiteral("2. Галочка (CheckBox) - элемент для включения/отключения, может быть первого или второго уровня. "),
            QStringLiteral("Имеет настройки для срабатывания только при включении определенного dll-компонента."),
            QStringLiteral("Галочки второго уровня могут быть объеденены в зависимые группы (пример на вкладке добавления "),
            QStringLiteral("элемента)."),
            QString(),
            QStringLiteral("3. Редактор значений (ValueEditor) - элемент для редактирования значения, может быть первого или "),
            QStringLiteral("второго уровня."),
        };
        QStringList lines;
        // Each block is one line. No-break spaces are removed first, so a paragraph holding
        // nothing else counts as empty.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            lines << block.text().replace(QChar(0x00A0), QString());
        QCOMPARE(lines, expected);
    }
};

// With widgets in use the macro creates a QApplication, which QTextBrowser needs. The .moc include
// follows because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(RtfReaderTest)
#include "tst_rtfreader.moc"
