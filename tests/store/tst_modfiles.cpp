// What the mod gets: where each file of an element folder goes, what the demo's components bring
// for each choice, language and DLL variant, and the files saved as UTF-8 without a mark with
// their all-or-nothing conversion.
#include "AttributeFiles.h"
#include "Cp1251.h"
#include "CrashJournal.h"
#include "ElementScript.h"
#include "FileIo.h"
#include "ModFiles.h"
#include "StoreError.h"
#include "TestSupport.h"
#include "TextFiles.h"
#include "Utf8Files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The demo component's elements as the folders page sees them (committed attribute files).
QList<ModElement> loadComponent(const QString &component)
{
    // Each record starts from the script, and the DLL needs are then filled in by ID from
    // Requires_dll.ini. A component without that file gets an empty list, so ReadRequiresDll is
    // still called the same way for each element.
    QList<ElementRecord> records = ScanElementScript(LoadLines(component + "/Tirno.ini").lines);
    const QStringList requires = QFileInfo::exists(component + "/Requires_dll.ini")
        ? LoadLines(component + "/Requires_dll.ini").lines
        : QStringList();
    for (ElementRecord &record : records) {
        const DllRequirements dll = ReadRequiresDll(requires, record.Id);
        record.RequiresTolmar = dll.tolmar;
        record.RequiresGrenmoor = dll.grenmoor;
    }
    // The needs must be set on the records before this call, because the elements are built from
    // them and the tests see just the elements.
    return ModElementsOf(records, component, true);
}

// WhatTheModGets takes positions in the element list, while the test rows name IDs. The first
// element with the ID wins. An absent ID gives -1, so a row must name IDs that its component
// really has.
int indexOf(const QList<ModElement> &elements, const QString &id)
{
    for (int i = 0; i < elements.size(); ++i)
        if (elements.at(i).id == id)
            return i;
    return -1;
}

} // namespace

// The slots share one temporary folder, removed with the test object. Each fixture works under its
// own name in it ("waiting", "links", "many" and the two component folders), so a new test needs a
// name of its own to stay independent of the rest.
class TestModFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this first and skips the other slots if it fails, so they can use m_dir without
    // checking it again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void placeOfElementFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // kind, language, variant, target; "-" for nothing

        // The leading "Files for copy/Beyond the Sword" falls away and the rest of the path is the
        // target, so Assets itself stays in it. The two stars mean that the file goes in for any
        // language and any variant.
        QTest::newRow("common") << "Files for copy/Beyond the Sword/Assets/Art/a.dds" << "copy * * Assets/Art/a.dds";
        QTest::newRow("beside Assets") << "Files for copy/Beyond the Sword/readme.txt" << "copy * * readme.txt";
        QTest::newRow("Russian") << "Files for copy/Rus/Assets/XML/t.xml" << "copy Русский * Assets/XML/t.xml";
        // The folder names are matched without regard to letter case, but the target keeps the
        // path's own spelling.
        QTest::newRow("English, other letter case") << "files FOR copy/eng/Assets/t.xml" << "copy English * Assets/t.xml";
        // Under Req_dll the next folder gives the variant (Tlmr is Tolmar) and the one after it
        // the language. Common there leaves the language open, hence the star.
        QTest::newRow("variant, any language")
            << "Files for copy/Req_dll/Tlmr/Common/Assets/x.xml" << "copy * Tolmar Assets/x.xml";
        QTest::newRow("variant and language")
            << "Files for copy/Req_dll/Standart dll/Eng/Assets/x.xml" << "copy English Стандартная Assets/x.xml";
        // A script's target keeps the subfolders below XML. For a variant's script the variant
        // folder is dropped too, so "XML Req_dll/Grm/change.xml" leaves just "change.xml".
        QTest::newRow("common XML script") << "XML/Sub/change.xml" << "script * * Sub/change.xml";
        QTest::newRow("variant's XML script") << "XML Req_dll/Grm/change.xml" << "script * Grenmoor change.xml";
        // From here on the rows cover paths that must bring nothing. An unrecognised folder is not
        // taken as "any variant" or "any language", since that would put a misplaced file into
        // every mod.
        QTest::newRow("unknown variant") << "Files for copy/Req_dll/Other/Common/Assets/x.xml" << "-";
        QTest::newRow("unknown language") << "Files for copy/Req_dll/Grm/Fra/Assets/x.xml" << "-";
        // Common has a meaning only below a variant folder; directly in "Files for copy" it is as
        // unknown as any other name.
        QTest::newRow("Common without a variant") << "Files for copy/Common/Assets/x.xml" << "-";
        QTest::newRow("directly in Files for copy") << "Files for copy/stray.txt" << "-";
        QTest::newRow("directly in XML Req_dll") << "XML Req_dll/stray.xml" << "-";
        QTest::newRow("screenshot") << "screenshot.jpg" << "-";
    }

    void placeOfElementFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const FilePlace place = PlaceOfElementFile(path);
        QString found = "-";
        // The place is turned into one line so that a failed row shows all its parts together.
        // Language and variant are optional and are dereferenced only when set. For Nothing the
        // other fields are not read at all, and "-" stays.
        if (place.kind != FilePlace::Kind::Nothing)
            found = QStringList{place.kind == FilePlace::Kind::Copied ? "copy" : "script",
                                place.language ? LanguageName(*place.language) : "*",
                                place.variant ? VariantName(*place.variant) : "*", place.target}
                        .join(' ');
        QCOMPARE(found, expected);
    }

    void variantAllows_data()
    {
        QTest::addColumn<bool>("tolmar");
        QTest::addColumn<bool>("grenmoor");
        QTest::addColumn<QString>("allowed");
        // An element that needs neither DLL goes with all three variants. As soon as one is
        // needed, the standard variant drops out.
        QTest::newRow("none") << false << false << "Стандартная Tolmar Grenmoor";
        QTest::newRow("Tolmar") << true << false << "Tolmar";
        QTest::newRow("Grenmoor") << false << true << "Grenmoor";
        // The generator's rule is not known; either variant counts, so clashes are not missed.
        QTest::newRow("both") << true << true << "Tolmar Grenmoor";
    }

    void variantAllows()
    {
        QFETCH(bool, tolmar);
        QFETCH(bool, grenmoor);
        QFETCH(QString, allowed);
        QStringList found;
        // The expected text lists the names in this order, so changing the order here breaks the
        // rows even when the rule itself still holds.
        for (DllVariant variant : {DllVariant::Standard, DllVariant::Tolmar, DllVariant::Grenmoor})
            if (VariantAllows(DllRequirements{tolmar, grenmoor}, variant))
                found << VariantName(variant);
        QCOMPARE(found.join(' '), allowed);
    }

    void describeSettings_data()
    {
        QTest::addColumn<QString>("settings"); // "RS RT EG": language and variant letters
        QTest::addColumn<QString>("expected");
        // The six pairs are all combinations of two languages and three variants, and they shrink
        // to one phrase. The next two rows cover a full set in one direction only: RT and ET share
        // a variant, so the language is called any.
        QTest::newRow("all") << "RS RT RG ES ET EG" << "при любом языке и любой DLL";
        QTest::newRow("one variant") << "RT ET" << "любой язык, Tolmar";
        QTest::newRow("one language") << "ES ET EG" << "English, любая DLL";
        // This set cannot be told as one language part and one variant part, because Russian has T
        // while English has T and G. The text therefore groups by language, with a semicolon
        // between the groups.
        QTest::newRow("mixed") << "RT ET EG" << "Русский, Tolmar; English, Tolmar или Grenmoor";
        QTest::newRow("one") << "RS" << "Русский, Стандартная";
    }

    void describeSettings()
    {
        QFETCH(QString, settings);
        QFETCH(QString, expected);
        QList<ModSetting> list;
        // The first letter gives the language and the second the variant. Letters other than R, S
        // and T fall through to English and Grenmoor without a complaint, so a mistyped row would
        // test another setting.
        for (const QString &pair : settings.split(' '))
            list << ModSetting{pair[0] == 'R' ? GameLanguage::Russian : GameLanguage::English,
                               pair[1] == 'S' ? DllVariant::Standard : pair[1] == 'T' ? DllVariant::Tolmar : DllVariant::Grenmoor};
        QCOMPARE(DescribeSettings(list), expected);
    }

    // The demo's files, as a player's choices bring them: "target <- ID" in the result's order,
    // then the scripts and the elements the variant does not allow.
    void demoResult_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("expected");

        const QString tanks = "1_7_Demo_Author_Heavy_Tanks", resources = "4_1_Demo_Author_New_Resources",
                      options = "7_4_Demo_Author_Game_Options";
        // No choice gives no files, no scripts and nothing unavailable: the component brings
        // nothing of its own accord.
        QTest::newRow("nothing chosen") << tanks << QStringList{} << "Русский" << "Стандартная" << QStringList{};
        QTest::newRow("tank, Russian")
            << tanks << QStringList{"2"} << "Русский" << "Стандартная"
            << QStringList{"Assets/XML/Text/HeavyTank_Text.xml <- 2 Files for copy/Rus/Assets/XML/Text/HeavyTank_Text.xml",
                           "Assets/XML/Units/HeavyTank_UnitInfos.xml <- 2 Files for copy/Beyond the Sword/Assets/XML/Units/HeavyTank_UnitInfos.xml"};
        // Files are ordered by target, not by the order of choice: the Armour file of element 4
        // comes before the UnitInfos file of element 2. The scripts of 3 and 5 follow after all
        // the files.
        QTest::newRow("tank with its editors, English")
            << tanks << QStringList{"2", "3", "4", "5"} << "English" << "Стандартная"
            << QStringList{"Assets/XML/Text/HeavyTank_Text.xml <- 2 Files for copy/Eng/Assets/XML/Text/HeavyTank_Text.xml",
                           "Assets/XML/Units/HeavyTank_Armour.xml <- 4 Files for copy/Beyond the Sword/Assets/XML/Units/HeavyTank_Armour.xml",
                           "Assets/XML/Units/HeavyTank_UnitInfos.xml <- 2 Files for copy/Beyond the Sword/Assets/XML/Units/HeavyTank_UnitInfos.xml",
                           "script 3 XML/ProductionCost.xml", "script 5 XML/ArmourBonus.xml"};
        // An element that the variant does not allow is reported by ID, and its script is not
        // listed. The same element under Tolmar, in the next row, gives the script and no such
        // report.
        QTest::newRow("Tolmar's gun without Tolmar")
            << tanks << QStringList{"6"} << "Русский" << "Grenmoor" << QStringList{"unavailable 6"};
        QTest::newRow("Tolmar's gun with Tolmar")
            << tanks << QStringList{"6"} << "English" << "Tolmar" << QStringList{"script 6 XML Req_dll/Tlmr/LongGun.xml"};
        QTest::newRow("resources without Grenmoor")
            << resources << QStringList{"1", "2", "4"} << "Русский" << "Tolmar"
            << QStringList{"unavailable 1", "unavailable 2", "unavailable 4"};
        // Element 1 is allowed here but has nothing to bring, so it appears neither among the
        // files nor as unavailable. The same three IDs without Grenmoor are all listed as
        // unavailable.
        QTest::newRow("resources with Grenmoor")
            << resources << QStringList{"1", "2", "4"} << "English" << "Grenmoor"
            << QStringList{"Assets/XML/Terrain/Silk_BonusInfos.xml <- 2 Files for copy/Req_dll/Grm/Common/Assets/XML/Terrain/Silk_BonusInfos.xml",
                           "Assets/XML/Terrain/Tea_BonusInfos.xml <- 4 Files for copy/Req_dll/Grm/Common/Assets/XML/Terrain/Tea_BonusInfos.xml"};
        QTest::newRow("one era with its gold")
            << options << QStringList{"2", "5", "6"} << "Русский" << "Стандартная"
            << QStringList{"Assets/XML/GameInfo/StartingEra.xml <- 5 Files for copy/Beyond the Sword/Assets/XML/GameInfo/StartingEra.xml",
                           "script 6 XML/StartingGold.xml"};
        // Two radio buttons are never chosen together by a player; chosen by hand they are marked.
        QTest::newRow("two eras at once")
            << options << QStringList{"3", "4"} << "English" << "Tolmar"
            << QStringList{"Assets/XML/GameInfo/StartingEra.xml <- 3 Files for copy/Beyond the Sword/Assets/XML/GameInfo/StartingEra.xml clashes 4",
                           "Assets/XML/GameInfo/StartingEra.xml <- 4 Files for copy/Beyond the Sword/Assets/XML/GameInfo/StartingEra.xml clashes 3"};
    }

    void demoResult()
    {
        QFETCH(QString, component);
        QFETCH(QStringList, chosen);
        QFETCH(QString, language);
        QFETCH(QString, variant);
        QFETCH(QStringList, expected);

        const QList<ModElement> elements = loadComponent(TIRNO_DEMO_FOLDER "/DATA/TIRNO/" + component);
        QList<int> indices;
        for (const QString &id : chosen)
            indices << indexOf(elements, id);
        // The variant is found by comparing the names that VariantName gives, so the rows must
        // spell them exactly. For the language, any text but "English" means Russian.
        ModSetting setting;
        setting.language = language == "English" ? GameLanguage::English : GameLanguage::Russian;
        for (DllVariant v : {DllVariant::Standard, DllVariant::Tolmar, DllVariant::Grenmoor})
            if (VariantName(v) == variant)
                setting.variant = v;

        const ModResult result = WhatTheModGets(elements, indices, setting);
        QStringList found;
        for (const ModResultFile &file : result.files) {
            // The size is checked apart from the text, so a demo file that is empty fails here and
            // not in a later comparison.
            QVERIFY(file.size > 0);
            // The element and clashesWith fields hold positions in the element list, not IDs, so
            // they are looked up before printing. In the row with two eras, both files stay in the
            // result and each names the other.
            QString line = file.target + " <- " + elements.at(file.element).id + ' ' + file.source;
            for (int other : file.clashesWith)
                line += " clashes " + elements.at(other).id;
            found << line;
        }
        for (const ModResultScript &script : result.scripts)
            found << "script " + elements.at(script.element).id + ' ' + script.source;
        for (int e : result.unavailable)
            found << "unavailable " + elements.at(e).id;
        QCOMPARE(found, expected);
    }

    // The demo passes the check, so none of its options clash for a player.
    void demoHasNoClashes()
    {
        // The pattern takes folders with one character for the section and one for the subsection,
        // which leaves out other folders beside the components. No choice is passed on:
        // FindFileClashes gets the whole component.
        for (const QString &component : QDir(TIRNO_DEMO_FOLDER "/DATA/TIRNO").entryList({"?_?_*"}, QDir::Dirs))
            QVERIFY2(FindFileClashes(loadComponent(TIRNO_DEMO_FOLDER "/DATA/TIRNO/" + component)).isEmpty(),
                     qPrintable(component));
    }

    // Files that wait for the commit join the elements they are meant for, as the commit will
    // leave the folders: "1:path" waits for element 1; the rows show each element's files after.
    void waitingFiles_data()
    {
        // An item may end in "=" and the file's content; without it the file holds the five bytes
        // of "bytes", which is why the expected sizes are 5.
        QTest::addColumn<QStringList>("waiting");
        QTest::addColumn<QStringList>("expected"); // "ID path size" of the files added, in order

        const QString art = "Files for copy/Beyond the Sword/Assets/Art/";
        QTest::newRow("a new element's files")
            << QStringList{"3:" + art + "a.dds", "3:XML/b.xml"}
            << QStringList{"3 " + art + "a.dds 5", "3 XML/b.xml 5"};
        // The waiting path differs from the stored old.dds only in letter case and counts as the
        // same file, so it is not added a second time. The new file of the same element still is.
        QTest::newRow("a file the folder holds stays the folder's")
            << QStringList{"1:" + art.toUpper() + "OLD.DDS", "1:" + art + "new.dds"}
            << QStringList{"1 " + art + "new.dds 5"};
        // Each of the four items is dropped for its own reason: element 2 is a label, there is no
        // element 9, one path climbs out of the folder with "..", and one has an empty part
        // between two slashes.
        QTest::newRow("a label, an element not there, an unsafe path")
            << QStringList{"2:" + art + "a.dds", "9:" + art + "a.dds", "3:../ID_1/a.dds", "3:XML//c.xml"}
            << QStringList{};
        // The name alone does not exclude a placeholder: ".keep=" has no content and is left out,
        // while ".gitkeep=x" holds one byte and is added with size 1.
        QTest::newRow("an empty placeholder brings nothing")
            << QStringList{"3:XML/.keep=", "3:XML/.gitkeep=x"} << QStringList{"3 XML/.gitkeep 1"};
    }

    void waitingFiles()
    {
        QFETCH(QStringList, waiting);
        QFETCH(QStringList, expected);
        // Check box 1 with a file already in its folder, label 2, check box 3 without a folder yet.
        QList<ModElement> elements(3);
        elements[0].id = "1";
        // This file is only an entry in the list and is not on the disk. Its size of 3 differs
        // from the 5 of a waiting file, so the two cannot be mistaken for each other.
        elements[0].files = {{"Files for copy/Beyond the Sword/Assets/Art/old.dds", 3,
                              PlaceOfElementFile("Files for copy/Beyond the Sword/Assets/Art/old.dds")}};
        elements[1].id = "2";
        elements[1].kind = ElementKind::Label;
        elements[2].id = "3";
        QList<PendingFileCopy> copies;
        const QString sources = m_dir.filePath("waiting");
        QDir().mkpath(sources);
        for (const QString &item : waiting) {
            // The item is cut at the first colon and then at the first "=". From
            // "3:XML/.gitkeep=x" come the ID 3, the path XML/.gitkeep and the content x.
            const QString path = item.section(':', 1).section('=', 0, 0);
            // The number of copies so far names the source file, so names do not repeat within a
            // row. Later rows write over the files of earlier ones.
            const QString source = sources + '/' + QString::number(copies.size());
            WriteRaw(source, item.contains('=') ? item.section('=', 1).toUtf8() : QByteArray("bytes"));
            copies.append({item.section(':', 0, 0), path, source});
        }
        AddWaitingFiles(elements, copies, true);
        QStringList added;
        // Element 1 starts with the file put there above, so its first entry is skipped. This
        // holds as long as waiting files are added after those already in the list.
        for (const ModElement &element : elements)
            for (const ElementFile &file : element.files.mid(element.id == "1" ? 1 : 0))
                added << element.id + ' ' + file.path + ' ' + QString::number(file.size);
        QCOMPARE(added, expected);
        // An added file has its place in the mod, as one read from the folder would.
        for (const ModElement &element : elements)
            for (const ElementFile &file : element.files)
                QCOMPARE(file.place.target, PlaceOfElementFile(file.path).target);
    }

    // The walk stays inside the element folder: a link to a folder elsewhere brings nothing of it.
    void linksAreNotFollowed()
    {
#ifdef Q_OS_WIN
        QSKIP("an ordinary Windows user cannot make the symbolic link this fixture needs");
#else
        // The outside folder lies beside the element folder, so its file can be reached from
        // inside only through the link.
        const QString element = m_dir.filePath("links/ID_1"), outside = m_dir.filePath("links/outside");
        QDir().mkpath(element + "/Files for copy/Beyond the Sword/Assets");
        QDir().mkpath(outside);
        WriteRaw(outside + "/a.xml", "<a/>");
        WriteRaw(element + "/Files for copy/Beyond the Sword/Assets/b.xml", "<b/>");
        // QFile::link takes the existing folder first and the name of the link second. Had the
        // walk gone through the link, a.xml would be a second file and the count of 1 below would
        // fail.
        QVERIFY(QFile::link(outside, element + "/Files for copy/Beyond the Sword/Assets/Linked"));
        const ElementFolderContent content = ReadElementFolder(element, true);
        QCOMPARE(content.files.size(), 1);
        QCOMPARE(content.files.first().place.target, QString("Assets/b.xml"));
        QCOMPARE(content.files.first().size, 4);
#endif
    }

    // Many folders are read on several threads; each content still belongs to its own folder,
    // in the order asked, and a folder that is not there (or no path) gives nothing.
    void manyFoldersKeepTheirOrder()
    {
        QStringList folders;
        // File i has i in its name and is i bytes long, so both path and size tell which folder a
        // content came from. The file of folder 0 is empty and must still be listed.
        for (int i = 0; i < 150; ++i) {
            const QString element = m_dir.filePath(QString("many/ID_%1").arg(i));
            QDir().mkpath(element + "/Files for copy/Rus");
            WriteRaw(element + QString("/Files for copy/Rus/text%1.xml").arg(i), QByteArray(i, 'x'));
            folders << element;
        }
        // The insertions run from the lower position to the higher, so both end up exactly at 7
        // and 70. They shift the rest: position 8 holds ID_7 and position 71 holds ID_69.
        folders.insert(7, QString());
        folders.insert(70, m_dir.filePath("many/ID_missing"));
        const QList<ElementFolderContent> contents = ReadElementFolders(folders, true);
        QCOMPARE(contents.size(), folders.size());
        for (int i = 0; i < folders.size(); ++i) {
            if (i == 7 || i == 70) {
                QVERIFY(!contents.at(i).exists);
                QVERIFY(contents.at(i).files.isEmpty());
                continue;
            }
            // Because of that shift the number is taken from the folder's path and not from i.
            const int n = folders.at(i).section("ID_", 1).toInt();
            QCOMPARE(contents.at(i).files.size(), 1);
            QCOMPARE(contents.at(i).files.first().path, QString("Files for copy/Rus/text%1.xml").arg(n));
            QCOMPARE(contents.at(i).files.first().size, n);
        }
    }

    void utf8WithoutMark_data()
    {
        // The expected number is the line, counted from 1, of the first character outside ASCII
        // when the bytes are valid UTF-8 without a mark. Zero means that there is nothing to
        // convert.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::newRow("ASCII only") << QByteArray("ID=1\r\nHint\r\n") << 0;
        // In Windows-1251 the word begins with the bytes D2 E0. D2 would open a two-byte UTF-8
        // sequence, but E0 cannot continue one, so the text is not UTF-8.
        QTest::newRow("Windows-1251") << EncodeCp1251("ID=1\r\nТанки\r\n") << 0;
        QTest::newRow("UTF-8, second line") << QString("ID=1\r\nТанки\r\n").toUtf8() << 2;
        QTest::newRow("UTF-8 after lone CRs") << QString("a\rb\rc\rТ").toUtf8() << 4;
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + QString("Танки").toUtf8() << 0;
        // A sequence that is only formally close to UTF-8 does not count: one cut off at the end
        // of the data, an overlong form of the slash, and an encoded surrogate are all refused.
        // The last row is a correct four-byte character.
        QTest::newRow("cut-off sequence") << QByteArray("ok\n\xD0") << 0;
        QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << 0;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 0;
        QTest::newRow("four bytes") << QByteArray("a\n\xF0\x9F\x98\x80") << 2;
    }

    void utf8WithoutMark()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QCOMPARE(Utf8WithoutMarkLine(bytes), line);
    }

    // Four files, the third refused when it is put in place: none stays converted. Then a
    // character without a Windows-1251 form: nothing is written, and it is named. Then all.
    void conversionIsAllOrNothing()
    {
        const QString component = m_dir.filePath("1_1_Author_Utf8");
        QDir().mkpath(component + "/ID_1");
        const QStringList names = {"Tirno.ini", "Hints.ini", "info.ini", "ID_1/InfoBigRus.txt"};
        QStringList paths;
        QList<QByteArray> before;
        for (const QString &name : names) {
            paths << component + '/' + name;
            // The first line is ASCII, so the expected line is 2 in all four files. The mixed line
            // ends, CR LF and a lone LF, must come through the conversion unchanged.
            before << QString("// " + name + "\r\nТанки\nи пушки\r\n").toUtf8();
            WriteRaw(paths.last(), before.last());
        }
        WriteRaw(component + "/Alignment.ini", EncodeCp1251("ID=1\r\n1\r\n")); // not UTF-8: left alone
        QList<Utf8File> found = FindUtf8FilesWithoutMark(component);
        QStringList foundPaths;
        for (const Utf8File &file : found) {
            QCOMPARE(file.line, 2);
            foundPaths << file.path;
        }
        // Both lists are sorted because the order of the search is not what is tested. One of the
        // paths lies in ID_1, so the search must also go into element folders.
        std::sort(foundPaths.begin(), foundPaths.end());
        QStringList sorted = paths;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(foundPaths, sorted);

        // The hook makes writing fail for this one name. It stays set until it is cleared, so it
        // has to be removed before the later conversions in this test, which must be able to write
        // info.ini.
        SetWriteFailureHook([&](const QString &path) { return path.endsWith("info.ini"); });
        try {
            ConvertFilesToCp1251(paths);
            QFAIL("the refused file did not stop the conversion");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().contains("info.ini") && error.text().contains("Ни один файл не изменён"),
                     qPrintable(error.text()));
        }
        SetWriteFailureHook({});
        for (int i = 0; i < paths.size(); ++i)
            QCOMPARE(ReadRaw(paths.at(i)), before.at(i));
        // The four are Tirno.ini, Hints.ini, info.ini and Alignment.ini; the file in ID_1 is not
        // counted by this listing.
        QCOMPARE(QDir(component).entryList(QDir::Files).size(), 4); // no temporary file left

        WriteRaw(paths.at(1), QString("ID=1\r\nТанк €\r\nФлаг ✓\r\n").toUtf8());
        const Cp1251Conversion refused = ConvertFilesToCp1251(paths);
        QVERIFY(!refused.converted);
        QCOMPARE(refused.file, paths.at(1));
        QCOMPARE(refused.line, 3);
        QCOMPARE(refused.character, QString("✓"));
        // Tirno.ini could have been converted by itself and comes before the refused file, so its
        // unchanged bytes show that all files are checked before any is written.
        QCOMPARE(ReadRaw(paths.at(0)), before.at(0));

        WriteRaw(paths.at(1), before.at(1));
        QVERIFY(ConvertFilesToCp1251(paths).converted);
        for (int i = 0; i < paths.size(); ++i)
            QCOMPARE(ReadRaw(paths.at(i)), EncodeCp1251(QString::fromUtf8(before.at(i))));
        QVERIFY(FindUtf8FilesWithoutMark(component).isEmpty());
    }

    // The work of a closed editor, converted with its files: the working copy of a converted file
    // has its UTF-8 lines converted and keeps the lines the editor wrote in Windows-1251; the
    // working script likewise; a working copy of a file not converted is left alone; a character
    // without a Windows-1251 form leaves the whole journal as it was.
    void journalConvertedWithItsFiles()
    {
        const QString component = m_dir.filePath("1_1_Author_Journal");
        const QString hints = AttributeFilePath(component, AttributeFile::Hints, AttributeForm::Committed);
        const QString script = component + "/Tirno.ini";
        const QByteArray original = QString("ID=1\r\nТанк\r\nTank\r\n").toUtf8();
        // These lines are already Windows-1251 and follow the UTF-8 ones in the same working copy.
        // Converting the copy as a whole would spoil them, so each line has to be judged by
        // itself.
        const QByteArray typed = EncodeCp1251("ID=2\r\nПушка\r\nGun\r\n");
        CrashJournal journal;
        // The label at index 3 holds UTF-8 bytes read as Windows-1251, as a script in the wrong
        // encoding looks once loaded. The text at index 7 is already right and must stay so.
        journal.script = QStringList{"{LABEL}", "1", "Label", DecodeCp1251(QString("Надпись").toUtf8()), "{LABEL}",
                                     "2", "Label", "Новая", "{END_SCRIPT}"};
        // Working copies go by position: the copy at i belongs to AllAttributeFiles().at(i). Only
        // Hints gets the added lines, and the checks below rely on the same order.
        for (const AttributeFile file : AllAttributeFiles())
            journal.workingCopies << JournalWorkingCopy{true, file == AttributeFile::Hints ? original + typed : original};
        const CrashJournal before = journal;

        // Among the attribute files only Hints is passed as converted, so the other working copies
        // must keep their UTF-8 bytes.
        QVERIFY(ConvertJournalToCp1251(journal, component, {hints, script}).converted);
        QCOMPARE(journal.script.at(3), QString("Надпись"));
        QCOMPARE(journal.script.at(7), QString("Новая"));
        for (int i = 0; i < AllAttributeFiles().size(); ++i)
            QCOMPARE(journal.workingCopies.at(i).bytes,
                     AllAttributeFiles().at(i) == AttributeFile::Hints ? EncodeCp1251("ID=1\r\nТанк\r\nTank\r\n") + typed
                                                                        : original);

        // This starts again from the journal saved before the first conversion, since the one
        // above no longer has UTF-8 lines to convert.
        CrashJournal refused = before;
        refused.workingCopies[0].bytes += QString("ID=3\r\nФлаг ✓\r\n").toUtf8();
        const Cp1251Conversion result = ConvertJournalToCp1251(
            refused, component, {AttributeFilePath(component, AllAttributeFiles().at(0), AttributeForm::Committed), script});
        QVERIFY(!result.converted);
        QCOMPARE(result.line, 8);  // after the six lines of Hints.temp the test made
        QCOMPARE(result.character, QString("✓"));
        // The character is in the working copy, so the error names the .temp file and not the
        // committed path that was passed in.
        QVERIFY(result.file.endsWith(".temp"));
        // The script was in the list too and had a line to convert. It must still be unchanged,
        // since a refusal in one part holds back the whole journal.
        QCOMPARE(refused.script, before.script);
        QCOMPARE(refused.workingCopies.at(0).bytes, before.workingCopies.at(0).bytes + QString("ID=3\r\nФлаг ✓\r\n").toUtf8());
    }
};

// The class is declared in this source file, so the .moc include below is needed to bring in its
// generated meta-object code.
QTEST_MAIN(TestModFiles)
#include "tst_modfiles.moc"
