/*
 * Tests how the captions and hints of a component leave as a CSV or XLIFF table and come back. A
 * small script and hints list is read into a table of texts, a file is exported from such a table
 * or composed by hand, PlanTextImport compares the file with the table, and ApplyTextChanges puts
 * the planned changes into the two lists. Planning works on a copy of the texts, so the lists stay
 * as they were until the changes are applied. A plan keeps changes, refusals and outdated rows
 * apart, and the tests look at these three lists or at the lines left after applying. The tests
 * share no state: they build their own components and can run alone or in any order.
 */
#include "AttributeFiles.h"
#include "ComponentTexts.h"
#include "ScriptEdit.h"
#include "TextsExchange.h"

#include <QtTest>

// Lets these enums be columns of test data: addColumn stores the cells by meta type and QFETCH
// reads them back as the same type. The macro has to stand outside any namespace, so these lines
// cannot move into the one below.
Q_DECLARE_METATYPE(RefusalReason)
Q_DECLARE_METATYPE(TextsFormat)
Q_DECLARE_METATYPE(ImportScope)

namespace {

// A component of four elements: label 1, check box 2 with radio button 3 and value editor 4.
// Elements 2 and 4 have hints, 3 has none; the captions are "E<id>" and "R<id>" unless given.
struct Component
{
    // Lines of the element script: a marker, the ID, the English caption, then the Russian one,
    // and for a value editor three numbers.
    QStringList script;
    // Entries of three lines: "ID=<id>", the Russian hint, the English hint. The order of
    // languages is the reverse of the script's.
    QStringList hints;
};

// The arguments come Russian first, though the script holds the English caption first. Many tests
// below rely on the default texts: a row must repeat "R2" or "подсказка 2" exactly to count as
// translated from the current Russian.
Component component(const QString &caption2Rus = "R2", const QString &caption2Eng = "E2")
{
    Component c;
    // The comment lines and the blank line are there on purpose: the reader must step over them to
    // find the ID and both captions. Element 4 stands before 3, so script order and numeric order
    // differ.
    c.script << "{LABEL}" << "// ID" << "1" << "E1" << "R1"
             << "{CHECKBOX_1}" << "2" << "// text" << caption2Eng << "" << caption2Rus
             << "{VALUE_EDITOR_1}" << "4" << "E4" << "R4" << "0" << "9" << "1"
             << "{RADIO_BUTTON}" << "3" << "E3" << "R3"
             << "{END_SCRIPT}";
    // Element 4 has an entry with an empty English line, while element 3 has no entry at all. The
    // tests of export and of apply need both cases.
    c.hints << "ID=2" << "подсказка 2" << "hint 2" << "ID=4" << "подсказка 4" << "";
    return c;
}

QList<ElementTexts> textsOf(const Component &c)
{
    return ReadComponentTexts(c.script, c.hints);
}

// Builds a comma-separated file in UTF-8 without a byte order mark. The rows go in as given, so a
// caller has to quote a field that holds a comma, quote or line break.
QByteArray csv(const QStringList &rows)
{
    return ("ID,field,Russian,English\r\n" + rows.join("\r\n") + "\r\n").toUtf8();
}

// The texts that trip up quoting and escaping, and the longest hint.
QStringList awkwardTexts()
{
    // The no-break space is added as a QChar to keep it visible in the source. The last text is
    // exactly as long as a hint may be, so it must pass, and it is Cyrillic, so a limit counted in
    // UTF-8 bytes would refuse it.
    return {"с \"кавычками\"", "a, b", "a; b", "  blanks around  ", "<b>&amp; & < >", "Ёжик в тумане",
            QString("no") + QChar(0x00A0) + "break", "", "'apostrophe'", "tab\there", "\"", ",",
            QString(kHintMaxLength, QChar(0x0436))};
}

} // namespace

class TestComponentTexts : public QObject
{
    Q_OBJECT

private slots:
    void readsTheTableInScriptOrder()
    {
        const QList<ElementTexts> texts = textsOf(component());
        QCOMPARE(texts.size(), 4);
        QStringList ids;
        for (const ElementTexts &element : texts)
            ids << element.id;
        // The table follows the script, not the IDs: 4 comes before 3.
        QCOMPARE(ids, (QStringList{"1", "2", "4", "3"}));
        QCOMPARE(texts.at(1).captionEng, QString("E2"));
        QCOMPARE(texts.at(1).hintRus, QString("подсказка 2"));
        // Element 4 has an entry with an empty second line. QString compares null and empty as
        // equal, so this does not tell the two apart.
        QCOMPARE(texts.at(2).hintEng, QString());
        QVERIFY(!texts.at(0).hasHint());
        QCOMPARE(ElementDepth(texts.at(2).kind), 1);
    }

    // Writing a table of awkward texts and reading it into a component of plain texts brings
    // every text over unchanged; the component then exports to the same bytes.
    void roundTrip_data()
    {
        // QtTest calls the function with the "_data" suffix first, then runs the test once for
        // each row, so both formats go through the same checks.
        QTest::addColumn<TextsFormat>("format");
        QTest::newRow("csv") << TextsFormat::Csv;
        QTest::newRow("xliff") << TextsFormat::Xliff;
    }
    void roundTrip()
    {
        QFETCH(TextsFormat, format);
        const QStringList awkward = awkwardTexts();
        // The plain component, one value editor per awkward text (captions must not be empty).
        Component plain, wanted;
        // Each text serves as a Russian hint and, counted from the other end, as an English one.
        // With 13 texts, element 1 pairs the first with the longest, and element 6 gets the empty
        // text at index 7 as its English hint.
        for (int i = 0; i < awkward.size(); ++i) {
            const QString id = QString::number(i + 1);
            const QString text = awkward.at(i);
            // A caption may not be empty, and the longest text is meant for hints only, so those
            // two become "x7" and "x12".
            const QString caption = text.isEmpty() || text.size() > 100 ? "x" + QString::number(i) : text;
            const QString english = awkward.at(awkward.size() - 1 - i);
            // The Russian texts are the keys of the translations: the plain component has them.
            // An empty English text in the file changes nothing, so the plain one is empty too.
            plain.script << "{CHECKBOX_1}" << id << "E" << caption;
            // Where the wanted English hint is empty, the plain one has to be empty too: an import
            // never clears an English text, so an "E" here would stay and the final comparison
            // would fail.
            plain.hints << "ID=" + id << text << (english.isEmpty() ? QString() : QStringLiteral("E"));
            // The added "!" makes each English caption differ from both its Russian caption and
            // the plain "E", so swapped columns or a caption left unapplied would show.
            wanted.script << "{CHECKBOX_1}" << id << caption + "!" << caption;
            wanted.hints << "ID=" + id << text << english;
        }
        plain.script << "{END_SCRIPT}";
        wanted.script << "{END_SCRIPT}";
        // The names hold angle brackets, an ampersand and quotes, which XML has to escape.
        const TextsFileHeader header{"7_4_Demo", "Имя <&>", "Name \"x\""};
        const QByteArray file = WriteTexts(format, textsOf(wanted), header);

        // Unchanged, the file changes nothing.
        const TextImportPlan same = PlanTextImport(textsOf(wanted), ReadTextsFile(file), true, true);
        // value(0) gives a default refusal when the list is empty. The message may be built even
        // when the check passes, and first() would then fail on the empty list.
        QVERIFY2(same.refusals.isEmpty(), qPrintable(DescribeRefusal(same.refusals.value(0))));
        QVERIFY(same.changes.isEmpty());

        const TextImportPlan plan = PlanTextImport(textsOf(plain), ReadTextsFile(file), true, true);
        QVERIFY2(plan.refusals.isEmpty(), qPrintable(DescribeRefusal(plan.refusals.value(0))));
        QVERIFY2(plan.outdated.isEmpty(), qPrintable(DescribeOutdated(plan.outdated.value(0))));
        // Changes both lists in place. The texts have to be read from them again afterwards, as
        // the table made for planning is a separate copy.
        ApplyTextChanges(plain.script, plain.hints, plan.changes);
        const QList<ElementTexts> got = textsOf(plain), expected = textsOf(wanted);
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(got.at(i).captionRus, expected.at(i).captionRus);
            QCOMPARE(got.at(i).captionEng, expected.at(i).captionEng);
            QCOMPARE(got.at(i).hintRus, expected.at(i).hintRus);
            QCOMPARE(got.at(i).hintEng, expected.at(i).hintEng);
        }
        // Equal bytes also show that the export depends on the texts alone: the two scripts were
        // filled along different paths.
        QCOMPARE(WriteTexts(format, got, header), file);
    }

    void csvForm()
    {
        Component c = component("Скорость, \"быстро\"");
        const QByteArray file = WriteTextsCsv(textsOf(c));
        // The file opens with the UTF-8 byte order mark, lines end in CR LF, and Russian comes
        // before English, the reverse of the script.
        QVERIFY(file.startsWith("\xEF\xBB\xBF" "ID,field,Russian,English\r\n1,caption,R1,E1\r\n"));
        // A field with a comma or a quote is put in quotes and its inner quotes are doubled; the
        // plain "E2" beside it stays bare.
        QVERIFY(file.contains("2,caption,\"Скорость, \"\"быстро\"\"\",E2\r\n"));
        QVERIFY(file.contains("4,hint,подсказка 4,\r\n"));
        QVERIFY(!file.contains("1,hint"));  // labels have no hint
    }

    void xliffForm()
    {
        const QByteArray file = WriteTextsXliff(textsOf(component()), {"7_4_Demo", "Настройки", "Options"});
        QXmlStreamReader xml(file);
        QStringList units;
        // Reads on to the end of the document, since hasError tells only about what has been
        // parsed so far.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("trans-unit"))
                units << xml.attributes().value("id").toString();
        }
        QVERIFY(!xml.hasError());
        // Units follow the script, caption before hint. Element 3 gets a hint unit though it has
        // no entry, so that a translator can add one; label 1 gets none.
        QCOMPARE(units, (QStringList{"1.caption", "2.caption", "2.hint", "4.caption", "4.hint", "3.caption", "3.hint"}));
        QVERIFY(file.contains("urn:oasis:names:tc:xliff:document:1.2"));
        QVERIFY(file.contains("original=\"7_4_Demo\""));
        QVERIFY(file.contains("Настройки"));
        QVERIFY(file.contains("<source>подсказка 4</source>"));
        QVERIFY(file.contains("state=\"needs-translation\""));  // the empty English hint of 4
    }

    // One row per reason; the good row beside it still goes in.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<RefusalReason>("reason");
        // A part of the message that must appear. An empty string is contained in any text, so
        // rows that give "" check the reason only.
        QTest::addColumn<QString>("described");

        QTest::newRow("unknown ID") << csv({"99,caption,Р,E"}) << RefusalReason::UnknownElement << "ID 99";
        QTest::newRow("unknown field") << csv({"2,title,Р,E"}) << RefusalReason::UnknownField << "\"title\"";
        QTest::newRow("hint of a label") << csv({"1,hint,Р,E"}) << RefusalReason::LabelHint << "Label";
        // One character over the limit of 255; the number in brackets is the length found.
        QTest::newRow("hint over 255")
            << csv({"2,hint," + QString(256, 'x') + ",E"}) << RefusalReason::HintTooLong << "(256)";
        // "€" is in the code page and passes, so the message has to name "≈", the first character
        // that is not.
        QTest::newRow("character outside Windows-1251")
            << csv({"2,caption,Р,Price €5 ≈ 6"}) << RefusalReason::NotInCodePage << "\"≈\" (U+2248)";
        // The character takes two UTF-16 units; it has to be reported as one code point, not as
        // two surrogate halves.
        QTest::newRow("character outside the basic plane")
            << csv({"2,hint,Р,smile 😀"}) << RefusalReason::NotInCodePage << "(U+1F600)";
        // The quotes keep the line break inside the field, so the row is read whole and the text
        // itself is refused, not the number of fields.
        QTest::newRow("line break") << csv({"2,hint,\"две\nстроки\",E"}) << RefusalReason::LineBreak << "перевод строки";
        // Hints are stored as bare lines, so this one would look like the start of the entry of
        // element 3.
        QTest::newRow("hint that reads as a key line") << csv({"2,hint,ID=3,E"}) << RefusalReason::KeyLineHint << "\"ID=\"";
        // The zero character is added as a QChar because a C string literal would end at it.
        QTest::newRow("control character") << csv({QString("2,hint,a") + QChar(0) + "b,E"}) << RefusalReason::ControlCharacter
                                           << "U+0000";
        QTest::newRow("empty caption") << csv({"2,caption,,E"}) << RefusalReason::NotScriptCaption << "пустым";
        // The script reader skips lines that start with "//", so such a caption would vanish and
        // the next line would be taken in its place. A caption in braces would likewise pass for a
        // marker, in small letters too.
        QTest::newRow("caption that is a comment") << csv({"2,caption,// x,E"}) << RefusalReason::NotScriptCaption << "";
        QTest::newRow("caption that is a marker") << csv({"2,caption,{label},E"}) << RefusalReason::NotScriptCaption << "";
        // The first row repeats the texts the component already has, so it adds no change and only
        // the second row is refused.
        QTest::newRow("same text twice") << csv({"3,caption,R3,E3", "3,caption,Р,E"}) << RefusalReason::Duplicate
                                         << "строка 2";
        QTest::newRow("three fields") << csv({"2,caption,Р"}) << RefusalReason::RowForm << "полей 3";
        QTest::newRow("unclosed quote") << csv({"2,caption,\"Р,E"}) << RefusalReason::RowForm << "кавычка";
        QTest::newRow("not a texts file") << QByteArray("name;value\r\na;b\r\n") << RefusalReason::NotTextsFile
                                          << "ID,field,Russian,English";
        QTest::newRow("empty file") << QByteArray() << RefusalReason::NotTextsFile << "";
        QTest::newRow("XML that is not XLIFF") << QByteArray("<html><body/></html>") << RefusalReason::NotTextsFile
                                               << "XLIFF 1.2";
        QTest::newRow("broken XML") << QByteArray("<xliff version=\"1.2\"><file>") << RefusalReason::NotTextsFile
                                    << "XML";
        // The document type turns away the whole file: the reason is NotTextsFile, not one that
        // belongs to the unit "2.hint".
        QTest::newRow("entities through a document type")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE xliff [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<xliff version=\"1.2\"><file><body><trans-unit id=\"2.hint\"><source>&x;</source>"
                          "</trans-unit></body></file></xliff>")
            << RefusalReason::NotTextsFile << "DOCTYPE";
        QTest::newRow("unit id without a field")
            << QByteArray("<xliff version=\"1.2\"><file><body><trans-unit id=\"2\"><source>R</source></trans-unit>"
                          "</body></file></xliff>")
            << RefusalReason::RowForm << "ID.поле";
        QTest::newRow("markup inside a text")
            << QByteArray("<xliff version=\"1.2\"><file><body><trans-unit id=\"2.hint\"><source>a<g id=\"1\">b</g>"
                          "</source></trans-unit></body></file></xliff>")
            << RefusalReason::RowForm << "разметка";
    }
    void refusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(RefusalReason, reason);
        QFETCH(QString, described);
        // Russian texts are in scope here. In the default scope a row whose Russian differs, such
        // as "Р" against "R2", would be listed as outdated.
        const TextImportPlan plan =
            PlanTextImport(textsOf(component()), ReadTextsFile(file), true, true, ImportScope::WithRussian);
        QCOMPARE(plan.refusals.size(), 1);
        QCOMPARE(plan.refusals.first().reason, reason);
        QVERIFY2(DescribeRefusal(plan.refusals.first()).contains(described), qPrintable(DescribeRefusal(plan.refusals.first())));
        // A refused row brings in neither of its texts: in the row with the hint of 256 characters
        // the English "E" is fine, yet it gives no change.
        QVERIFY(plan.changes.isEmpty());
    }

    // What a field kept in Windows-1251 refuses as it is typed: the first character the code page
    // cannot hold, named as the import names it.
    void codePageRefusal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");  // empty: no refusal
        QTest::newRow("Latin") << "Cafe" << "";
        QTest::newRow("Cyrillic and signs the code page has") << "Ёж № €5 «да» — ™" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("accented Latin") << "Café" << "\"é\" (U+00E9)";
        // Both "ë" and "Æ" are outside the code page; the earlier one has to be named.
        QTest::newRow("first of several") << "Zoë Æsir" << "\"ë\" (U+00EB)";
        QTest::newRow("outside the basic plane") << "ok 😀" << "\"😀\" (U+1F600)";
    }
    void codePageRefusal()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        const std::optional<TextRefusal> refusal = CheckCodePage(text);
        QCOMPARE(bool(refusal), !named.isEmpty());
        if (refusal) {
            QCOMPARE(refusal->reason, RefusalReason::NotInCodePage);
            QVERIFY2(DescribeRefusal(*refusal).contains(named), qPrintable(DescribeRefusal(*refusal)));
        }
    }

    // A text the component holds already is not checked again: a long hint from the file, or one
    // that reads as a key line, exported and imported unchanged is no refusal.
    void unchangedTextsPass()
    {
        Component c = component();
        // After "ID=2" the 300 characters stand in the place of the Russian hint and "ID=4" in
        // that of the English one. As new texts they would be refused as too long and as a key
        // line.
        c.hints = QStringList{"ID=2", QString(300, 'x'), "ID=4"};
        const TextImportPlan plan = PlanTextImport(textsOf(c), ReadTextsFile(WriteTextsCsv(textsOf(c))), true, true);
        QVERIFY2(plan.refusals.isEmpty(), qPrintable(DescribeRefusal(plan.refusals.value(0))));
        QVERIFY(plan.changes.isEmpty());
    }

    // The check of the code page applies only to a file kept in Windows-1251.
    void codePageFollowsTheFile()
    {
        const IncomingFile file = ReadTextsFile(csv({"2,caption,Р,Price €5 ≈ 6", "2,hint,≈,≈"}));
        // Both rows hold "≈", but only one of the two flags is set, so one row is refused. With
        // both clear the two rows give four changes: caption and hint, each in two languages.
        QCOMPARE(PlanTextImport(textsOf(component()), file, true, false, ImportScope::WithRussian).refusals.size(), 1);
        QCOMPARE(PlanTextImport(textsOf(component()), file, false, false, ImportScope::WithRussian).changes.size(), 4);
        // "€" itself is in the code page.
        QVERIFY(!FirstNonCp1251Character("€ № Ё ё"));
    }

    // Files as spreadsheets save them.
    void readsSpreadsheetVariants_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The separator is a semicolon, so "a; b" needs quotes here and none in the
        // comma-separated row below. The blank line and the row of empty cells must be passed over
        // without a refusal.
        QTest::newRow("semicolons, no mark, LF")
            << QString("ID;field;Russian;English\n2;hint;\"a; b\";new\n\n;;;\n").toUtf8();
        QTest::newRow("header in other letter case, blanks around the ID")
            << QString("id,Field,russian,ENGLISH\r\n 2 ,hint,a; b,new").toUtf8();
    }
    void readsSpreadsheetVariants()
    {
        QFETCH(QByteArray, file);
        const TextImportPlan plan =
            PlanTextImport(textsOf(component()), ReadTextsFile(file), true, true, ImportScope::WithRussian);
        QVERIFY2(plan.refusals.isEmpty(), qPrintable(DescribeRefusal(plan.refusals.value(0))));
        QCOMPARE(plan.changes.size(), 2);
        // Within a row the Russian change comes before the English one.
        QCOMPARE(plan.changes.at(0).newText, QString("a; b"));
        QCOMPARE(plan.changes.at(1).oldText, QString("hint 2"));
        QCOMPARE(plan.changes.at(1).newText, QString("new"));
    }

    void readsWindows1251Csv()
    {
        QByteArray file("ID,field,Russian,English\r\n2,hint,");
        // These bytes are not valid UTF-8, which is how the file can be told from a UTF-8 one
        // without a mark. The English cell repeats "hint 2", so the Russian text is the only
        // change.
        file += QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2", 6);  // "Привет" in Windows-1251
        file += ",hint 2\r\n";
        const TextImportPlan plan =
            PlanTextImport(textsOf(component()), ReadTextsFile(file), true, true, ImportScope::WithRussian);
        QCOMPARE(plan.changes.size(), 1);
        QCOMPARE(plan.changes.first().newText, QString("Привет"));
    }

    // By default an import changes English texts only, and only those translated from the
    // component's Russian text as it is now: a row whose Russian has changed since is listed as
    // outdated and nothing of it applies; an empty English text changes nothing. Asked to, a CSV
    // file's Russian column applies too; an XLIFF source never does.
    void importScope_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<ImportScope>("scope");
        QTest::addColumn<QStringList>("expected");  // "ID.field.lang=text" changes, "ID.field outdated"

        auto xliff = [](const QString &units) {
            return ("<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\"><file original=\"x\" "
                    "source-language=\"ru\" target-language=\"en\" datatype=\"plaintext\"><body>"
                    + units + "</body></file></xliff>").toUtf8();
        };
        const ImportScope english = ImportScope::EnglishOnly, russian = ImportScope::WithRussian;
        QTest::newRow("csv: English of the current Russian applies")
            << csv({"2,caption,R2,Fleet", "4,hint,подсказка 4,Hint"}) << english
            << QStringList{"2.caption.eng=Fleet", "4.hint.eng=Hint"};
        QTest::newRow("csv: Russian changed since the export")
            << csv({"2,caption,Флот,Fleet", "2,hint,подсказка 2,new"}) << english
            << QStringList{"2.caption outdated", "2.hint.eng=new"};
        // "E2" equals the English text held now, yet the row is still listed, as the Russian it
        // was exported with has changed.
        QTest::newRow("csv: an untouched row of a changed Russian text reverts nothing")
            << csv({"2,caption,Флот,E2"}) << english << QStringList{"2.caption outdated"};
        QTest::newRow("csv: an empty English cell keeps the English")
            << csv({"2,hint,подсказка 2,", "2,caption,R2,"}) << english << QStringList();
        // An empty Russian cell clears the text, hence "4.hint.rus=" with nothing after it. An
        // empty English cell, in the next row, never does.
        QTest::newRow("csv with Russian: the Russian column applies")
            << csv({"2,caption,Флот,Fleet", "4,hint,,x"}) << russian
            << QStringList{"2.caption.rus=Флот", "2.caption.eng=Fleet", "4.hint.rus=", "4.hint.eng=x"};
        QTest::newRow("csv with Russian: an empty English cell still keeps the English")
            << csv({"2,hint,новая,"}) << russian << QStringList{"2.hint.rus=новая"};
        QTest::newRow("xliff: target of the current source applies")
            << xliff("<trans-unit id=\"2.hint\"><source>подсказка 2</source><target>new</target></trans-unit>")
            << english << QStringList{"2.hint.eng=new"};
        QTest::newRow("xliff: source changed since the export")
            << xliff("<trans-unit id=\"2.hint\"><source>старая</source><target>new</target></trans-unit>") << english
            << QStringList{"2.hint outdated"};
        QTest::newRow("xliff: an empty or missing target keeps the English")
            << xliff("<trans-unit id=\"2.hint\"><source>подсказка 2</source><target state=\"needs-translation\"/>"
                     "</trans-unit><trans-unit id=\"2.caption\"><source>R2</source><note>n</note></trans-unit>")
            << english << QStringList();
        // Even with Russian in scope the source serves only to tell whether the translation is
        // current; the unit that still matches goes in beside the outdated one.
        QTest::newRow("xliff with Russian: the source is never applied")
            << xliff("<trans-unit id=\"2.hint\"><source>старая</source><target>new</target></trans-unit>"
                     "<trans-unit id=\"4.caption\"><source>R4</source><target>Step</target></trans-unit>")
            << russian << QStringList{"2.hint outdated", "4.caption.eng=Step"};
    }
    void importScope()
    {
        QFETCH(QByteArray, file);
        QFETCH(ImportScope, scope);
        QFETCH(QStringList, expected);
        const TextImportPlan plan = PlanTextImport(textsOf(component()), ReadTextsFile(file), true, true, scope);
        QVERIFY2(plan.refusals.isEmpty(), qPrintable(DescribeRefusal(plan.refusals.value(0))));
        QStringList got;
        for (const TextChange &change : plan.changes)
            got << change.id + '.' + TextFieldKey(change.field) + (change.language == TextLanguage::Russian ? ".rus=" : ".eng=")
                       + change.newText;
        for (const OutdatedText &outdated : plan.outdated) {
            got << outdated.id + '.' + TextFieldKey(outdated.field) + " outdated";
            QVERIFY2(DescribeOutdated(outdated).contains("русский текст изменён после выгрузки"),
                     qPrintable(DescribeOutdated(outdated)));
        }
        // The changes are gathered before the outdated rows, while the expected lists follow the
        // rows of the file, so both are sorted before they are compared.
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }

    // A change applied here gives the lines the edit page's apply gives for the same texts.
    void applyWritesAsTheEditPage_data()
    {
        QTest::addColumn<QString>("id");
        // Field and language are kept as numbers and cast to the enums below: field 0 is the
        // caption and 1 the hint, language 0 is Russian and 1 English. Reordering either enum
        // would change what these rows test.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("Russian caption, comment and empty line inside the block") << "2" << 0 << 0 << "Новое";
        QTest::newRow("English caption") << "2" << 0 << 1 << "New";
        QTest::newRow("English caption of a value editor") << "4" << 0 << 1 << "Step";
        QTest::newRow("English hint, entry exists") << "4" << 1 << 1 << "Hint";
        QTest::newRow("Russian hint, no entry yet") << "3" << 1 << 0 << "Подсказка";
        QTest::newRow("English hint, no entry yet") << "3" << 1 << 1 << "Hint";
    }
    void applyWritesAsTheEditPage()
    {
        QFETCH(QString, id);
        QFETCH(int, field);
        QFETCH(int, language);
        QFETCH(QString, text);
        // The old text is left empty, so the change has to be applied without being matched
        // against what the component holds.
        const TextChange change{id, TextField(field), TextLanguage(language), QString(), text};
        Component table = component();
        ApplyTextChanges(table.script, table.hints, {change});

        // The edit page: the whole block rewritten with both captions and the numbers, the
        // hint entry with both hints.
        Component page = component();
        ElementTexts element;
        for (const ElementTexts &e : textsOf(page))
            if (e.id == id)
                element = e;
        if (change.field == TextField::Caption) {
            // The numbers are those element 4 already has, so rewriting its block changes the
            // caption line alone.
            ElementValueTexts values{element.captionEng, element.captionRus, "0", "9", "1"};
            (change.language == TextLanguage::Russian ? values.captionRus : values.captionEng) = text;
            RewriteElementBlock(page.script, id, values);
        } else {
            // An entry is written with both hints together. For element 3, which has none, the
            // other language is empty: a Russian hint gives "ID=3", "Подсказка" and an empty line.
            QStringList hints{element.hintRus, element.hintEng};
            hints[change.language == TextLanguage::Russian ? 0 : 1] = text;
            ReplaceOrAppendEntry(page.hints, id, hints);
        }
        QCOMPARE(table.script, page.script);
        QCOMPARE(table.hints, page.hints);
        // Without this, two functions that both did nothing would pass as equal.
        QVERIFY(table.script != component().script || table.hints != component().hints);
    }

    // A "Hints" entry cut short by the end of the file is completed, not grown past it, and never
    // takes a new entry's lines as its own.
    void applyCompletesTruncatedEntry()
    {
        Component c = component();
        // The entry ends after the Russian line, so the English one has no line to replace and has
        // to be added.
        c.hints = QStringList{"ID=3", "только русская"};
        ApplyTextChanges(c.script, c.hints, {{"3", TextField::Hint, TextLanguage::English, "", "english"}});
        QCOMPARE(c.hints, (QStringList{"ID=3", "только русская", "english"}));

        // An entry appended after it leaves it whole and stays its own.
        c.hints = QStringList{"ID=3"};
        // The order of the changes matters. Entry 3 must first be filled up to its two hint lines;
        // otherwise "ID=2", appended right after "ID=3", would sit where the Russian hint of 3
        // belongs, and the second change would overwrite it with "r".
        ApplyTextChanges(c.script, c.hints, {{"2", TextField::Hint, TextLanguage::English, "", "x"},
                                             {"3", TextField::Hint, TextLanguage::Russian, "", "r"}});
        QCOMPARE(c.hints, (QStringList{"ID=3", "r", "", "ID=2", "", "x"}));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// declared in a source file, which is why the generated moc file has to be included after it.
QTEST_GUILESS_MAIN(TestComponentTexts)
#include "tst_componenttexts.moc"
