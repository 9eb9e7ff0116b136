// The full check of a component and a store: a valid component broken one way per row, each row
// listing every finding it must give; the element page's working state; store-level findings; and
// the property that the script's first error is the line CheckElementScript returns.
#include "ComponentCheck.h"
#include "ComponentLock.h"
#include "Cp1251.h"
#include "ElementScript.h"
#include "InfoIni.h"
#include "Naming.h"
#include "ScriptCheck.h"
#include "TestSupport.h"
#include "TextFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <random>

namespace {

const QString kFolder = QStringLiteral("1_1_Author_Tanks");

// Check box 1 (ID 1) with its value editor (2, range 0 to 10), check box 2 (3) with its value
// editor (4), radio button (5), label (6).
const QStringList kScript = {
    "{CHECKBOX_1}", "// ID", "1", "Tanks", "Танки",                            // lines 1-5
    "{VALUE_EDITOR_1}", "2", "Count", "Число", "0", "10", "5",               // lines 6-12
    "{CHECKBOX_2}", "3", "Heavy", "Тяжёлые",                                 // lines 13-16
    "{VALUE_EDITOR_2}", "4", "Armour", "Броня", "-5", "5", "0",              // lines 17-23
    "{RADIO_BUTTON}", "5", "Light", "Лёгкие",                                // lines 24-27
    "{LABEL}", "6", "Note", "Заметка",                                       // lines 28-31
    "{END_SCRIPT}",                                                           // line 32
};

ComponentSettings validSettings()
{
    ComponentSettings s;
    s.englishName = "Tanks";
    s.russianName = "Танки";
    s.author = "Author";
    s.url = DefaultForumBaseUrl + "topic/1";
    return s;
}

// A JPEG header of the given size, as the size reader needs it.
QByteArray jpeg(int width, int height)
{
    QByteArray bytes = QByteArray::fromHex("FFD8FFC0001108");
    for (int value : {height, width})
        bytes += char(value >> 8), bytes += char(value & 0xFF);
    return bytes + QByteArray::fromHex("03011100021101031101");
}

QByteArray lines(const QString &text)
{
    return AnsiFile(text.split('|'));
}

// A component folder that passes the whole check.
void makeValidComponent(const QString &path)
{
    QDir().mkpath(path);
    WriteRaw(path + "/info.ini", AnsiFile(InfoIniLines(validSettings(), "kelvorn.example")));
    WriteRaw(path + "/Version_requires.ini", lines("155"));
    WriteRaw(path + "/Tirno.ini", AnsiFile(kScript));
    WriteRaw(path + "/Hints.ini", lines("ID=1|Подсказка|Hint|ID=3||"));
    WriteRaw(path + "/Alignment.ini", lines("ID=6|1"));
    WriteRaw(path + "/Requires_dll.ini", lines("ID=3|0|1"));
    WriteRaw(path + "/Depend_groups.ini", lines("ID=1|1"));
    WriteRaw(path + "/Combobox_list.ini", lines("ID=1|0"));
    for (const char *id : {"1", "2", "3", "4", "5"})
        CreateElementFolderTree(path + "/ID_" + id);
    WriteRaw(path + "/ID_2/Increment.ini", lines("2"));
    WriteRaw(path + "/ID_1/screenshot.jpg", jpeg(1000, 600));
    WriteRaw(path + "/ID_1/eng_screenshot.jpg", jpeg(180, 180));
    WriteRaw(path + "/ID_3/InfoBigRus.txt", lines("1|2|3|4|" + QStringList(15, "строка").join('|')));
    // Every option without children changes something in the mod.
    WriteRaw(path + "/ID_2/XML/count.xml", lines("<count/>"));
    WriteRaw(path + "/ID_4/XML Req_dll/Grm/armour.xml", lines("<armour/>"));
    QDir().mkpath(path + "/ID_5/Files for copy/Beyond the Sword/Assets/Art");
    WriteRaw(path + "/ID_5/Files for copy/Beyond the Sword/Assets/Art/light.dds", "dds");
}

// Applies edits to a component: "path=a|b" writes the lines, "path=@jpeg:WxH" a picture,
// "path=@bytes:TEXT" raw bytes, "-path" deletes a file or folder, "+path" makes a folder.
void applyEdits(const QString &component, const QStringList &edits)
{
    for (const QString &edit : edits) {
        if (edit.startsWith('-')) {
            const QString path = component + '/' + edit.mid(1);
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        } else if (edit.startsWith('+')) {
            QDir().mkpath(component + '/' + edit.mid(1));
        } else {
            const qsizetype eq = edit.indexOf('=');
            const QString path = component + '/' + edit.left(eq), content = edit.mid(eq + 1);
            if (content.startsWith("@jpeg:")) {
                const QStringList size = content.mid(6).split('x');
                WriteRaw(path, jpeg(size[0].toInt(), size[1].toInt()));
            } else if (content.startsWith("@bytes:")) {
                WriteRaw(path, content.mid(7).toUtf8());
            } else {
                WriteRaw(path, lines(content));
            }
        }
    }
}

// A script with lines replaced ("N=text"), removed ("N=") or inserted before ("N<text"), each
// numbered as in the unchanged script.
QString scriptWith(const QStringList &changes)
{
    QList<QPair<int, QString>> edits;
    for (const QString &change : changes) {
        const qsizetype at = change.indexOf(QRegularExpression("[=<]"));
        edits.append({change.left(at).toInt() - 1, change.mid(at)});
    }
    // From the last line up, so that every number still names the line it was written for.
    std::sort(edits.begin(), edits.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList script = kScript;
    for (const auto &[line, edit] : edits) {
        const QString text = edit.mid(1);
        if (edit.startsWith('<'))
            script.insert(line, text);
        else if (text.isEmpty())
            script.removeAt(line);
        else
            script[line] = text;
    }
    return "Tirno.ini=" + script.join('|');
}

// "E Tirno.ini:14 #3": severity, file relative to the component, line, element.
QStringList brief(const QList<CheckFinding> &findings, const QString &base)
{
    QStringList out;
    for (const CheckFinding &f : findings) {
        QString text = (f.severity == FindingSeverity::Error ? "E " : "W ")
            + QDir::fromNativeSeparators(FindingFileRelativeTo(f, base));
        if (f.line > 0)
            text += ':' + QString::number(f.line);
        if (!f.elementId.isEmpty())
            text += " #" + f.elementId;
        out << text;
    }
    return out;
}

} // namespace

class TestComponentCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_serial = 0;

    QString freshComponent(const QString &name = kFolder)
    {
        const QString path = m_dir.filePath(QString::number(++m_serial)) + '/' + name;
        makeValidComponent(path);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void component_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("valid") << QStringList{} << QStringList{};

        // info.ini and Version_requires.ini.
        QTest::newRow("no info.ini") << QStringList{"-info.ini"} << QStringList{"E info.ini"};
        QTest::newRow("empty mandatory fields")
            << QStringList{"info.ini=//|Tanks|//||//||//|1|//|Author|//||//||//|0|//|0|//|0|//|0|//"}
            << QStringList{"E info.ini:4", "E info.ini:6"};
        QTest::newRow("blank line shifts the fields")
            << QStringList{"info.ini=//|Tanks||//|Танки|//|0.1|//|1|//|Author|//||//||//|0|//|0|//|0|//|0|//"}
            // A blank line after the English name: the Russian name reads empty, the version as the
            // section, the section as the author (so the folder disagrees), a count as empty; 12 values.
            << QStringList{"W info.ini", "E info.ini:3", "W info.ini:7", "W info.ini:15", "W info.ini:23"};
        QTest::newRow("URL of another site")
            << QStringList{"info.ini=//|Tanks|//|Танки|//|0.1|//|1|//|Author|//||//|http://other.example/|//|0|//|0|//|0|//|0|//"}
            << QStringList{"E info.ini:14"};
        QTest::newRow("section and count out of rule")
            << QStringList{"info.ini=//|Tanks|//|Танки|//|0.1|//|9|//|Author|//||//||//|12a|//|0|//|0|//|0|//"}
            << QStringList{"W info.ini" /* section 0 in the folder name */, "W info.ini:8", "W info.ini:16"};
        QTest::newRow("folder disagrees with the settings")
            << QStringList{"info.ini=//|Tanks|//|Танки|//|0.1|//|1|//|Other|//||//||//|0|//|0|//|0|//|0|//"}
            << QStringList{"W info.ini"};
        QTest::newRow("newer editor") << QStringList{"Version_requires.ini=156"} << QStringList{"E Version_requires.ini:1"};
        QTest::newRow("version not a number") << QStringList{"Version_requires.ini=abc"} << QStringList{"E Version_requires.ini:1"};

        // Tirno.ini: every objection, not only the first, and the rest of the script still read.
        QTest::newRow("two objections")
            << QStringList{scriptWith({"11=1x", "25=1"})}
            << QStringList{"W ID_5" /* its element is now a second 1 */, "E Tirno.ini:11 #2", "E Tirno.ini:25 #1"};
        QTest::newRow("marker order and a short block")
            << QStringList{scriptWith({"15=", "16=", "17={VALUE_EDITOR_1}"})}
            << QStringList{"E Tirno.ini:15", "E Tirno.ini:15 #3"};
        QTest::newRow("value editor without its folder")
            << QStringList{"-ID_4"} << QStringList{"W ID_3 #3" /* its value editor is not read */, "E Tirno.ini:18 #4"};
        QTest::newRow("first element") << QStringList{scriptWith({"1={CHECKBOX_2}"})}
                                       << QStringList{"W ID_1 #1", "E Tirno.ini:1", "E Tirno.ini:6" /* a value editor after it */};
        QTest::newRow("numbers out of order")
            << QStringList{scriptWith({"10=20"})} << QStringList{"W Tirno.ini:7 #2"};
        QTest::newRow("no END_SCRIPT, last block whole")
            << QStringList{scriptWith({"32="})} << QStringList{"W Tirno.ini"};
        // A script cut off inside a block (another program died while writing it) is an error at
        // the block's marker line: its element and whatever followed it are lost to the reader.
        QTest::newRow("no END_SCRIPT, last block cut short")
            << QStringList{scriptWith({"32=", "31="})} << QStringList{"W Tirno.ini", "E Tirno.ini:29 #6"};
        QTest::newRow("cut right after a marker")
            << QStringList{scriptWith({"32=", "31=", "30=", "29="})}
            << QStringList{"W Alignment.ini:1 #6", "W Tirno.ini", "E Tirno.ini:28"};
        QTest::newRow("no Tirno.ini") << QStringList{"-Tirno.ini"}
                                      << QStringList{"W Alignment.ini:1 #6", "W Combobox_list.ini:1 #1",
                                                     "W Depend_groups.ini:1 #1", "W Hints.ini:1 #1", "W Hints.ini:4 #3",
                                                     "W ID_1", "W ID_2", "W ID_3", "W ID_4", "W ID_5",
                                                     "W Requires_dll.ini:1 #3", "W Tirno.ini"};

        // Attribute files.
        QTest::newRow("entry without element, duplicate, stray line")
            << QStringList{"Hints.ini=stray|ID=1|a|b|ID=9|c|d|ID=1|e|f"}
            << QStringList{"W Hints.ini:1", "W Hints.ini:5 #9", "W Hints.ini:8 #1"};
        QTest::newRow("entry with a line too many, one cut short")
            << QStringList{"Alignment.ini=ID=6|1|2", "Hints.ini=ID=1|only"}
            << QStringList{"W Alignment.ini:1 #6", "E Hints.ini:1 #1"};
        QTest::newRow("values outside their rule")
            << QStringList{"Alignment.ini=ID=6|4", "Requires_dll.ini=ID=3|0|2", "Depend_groups.ini=ID=1|yes"}
            << QStringList{"W Alignment.ini:2 #6", "W Depend_groups.ini:2 #1", "W Requires_dll.ini:3 #3"};
        QTest::newRow("step not a number") << QStringList{"ID_2/Increment.ini=x"} << QStringList{"E ID_2/Increment.ini:1 #2"};
        QTest::newRow("step larger than the range") << QStringList{"ID_2/Increment.ini=11"}
                                                    << QStringList{"W ID_2/Increment.ini:1 #2"};

        // Element folders.
        QTest::newRow("folder without element, folder of a label")
            << QStringList{"+ID_9", "+ID_6"} << QStringList{"W ID_6 #6", "W ID_9"};
        QTest::newRow("element without folder") << QStringList{"-ID_5"} << QStringList{"W ID_5 #5", "W ID_5 #5"};
        QTest::newRow("missing subfolders") << QStringList{"-ID_1/XML", "-ID_3/Files for copy/Req_dll"}
                                            << QStringList{"W ID_1 #1", "W ID_3 #3"};
        QTest::newRow("screenshots the editor refuses")
            << QStringList{"ID_1/screenshot.jpg=@jpeg:1001x600", "ID_1/eng_screenshot.jpg=@jpeg:300x179",
                           "ID_3/screenshot.jpg=@bytes:GIF89a"}
            << QStringList{"E ID_1/eng_screenshot.jpg #1", "E ID_1/screenshot.jpg #1", "E ID_3/screenshot.jpg #3"};
        QTest::newRow("English screenshot alone") << QStringList{"-ID_1/screenshot.jpg"}
                                                  << QStringList{"W ID_1/eng_screenshot.jpg #1"};
        QTest::newRow("description of 16 lines")
            << QStringList{"ID_5/InfoBigRus.txt=1|2|3|4|" + QStringList(16, "строка").join('|')}
            << QStringList{"W ID_5/InfoBigRus.txt #5"};
        // What the options put into the mod. Elements 2 (value editor of 1) and 5 (radio button of 1)
        // can be chosen together; 3 needs the Grenmoor DLL.
        const QString common = "/Files for copy/Beyond the Sword/Assets/";
        QTest::newRow("two options bring one file")
            << QStringList{"ID_2" + common + "XML/a.xml=<a/>", "ID_5/Files for copy/Rus/Assets/XML/a.xml=<b/>"}
            << QStringList{"W ID_2/Files for copy/Beyond the Sword/Assets/XML/a.xml #2"};
        QTest::newRow("one file in other letter case")
            << QStringList{"ID_2/Files for copy/Eng/Assets/Art/A.dds=a", "ID_5" + common + "art/a.dds=b"}
            << QStringList{"W ID_2/Files for copy/Eng/Assets/Art/A.dds #2"};
#ifndef Q_OS_WIN
        // Two names of one folder that differ only in letter case are one file on Windows.
        QTest::newRow("one element, two letter cases")
            << QStringList{"ID_5" + common + "Art/LIGHT.dds=a"}
            << QStringList{"W ID_5/Files for copy/Beyond the Sword/Assets/Art/light.dds #5"};
#endif
        QTest::newRow("radio buttons of one check box share a file")
            << QStringList{scriptWith({"28<{RADIO_BUTTON}|7|Medium|Средние"}), "ID_7" + common + "Art/light.dds=b",
                           "ID_5/XML/radio.xml=<a/>", "ID_7/XML/radio.xml=<b/>"}
            << QStringList{"W ID_7 #7" /* its folder has no tree */};
        QTest::newRow("an element the variant does not allow")
            << QStringList{"ID_3/Files for copy/Req_dll/Standart dll/Common/Assets/b.xml=a", "ID_2" + common + "b.xml=b"}
            << QStringList{};
        QTest::newRow("a clash with the variant's element")
            << QStringList{"ID_3" + common + "c.xml=a", "ID_2" + common + "c.xml=b"}
            << QStringList{"W ID_2/Files for copy/Beyond the Sword/Assets/c.xml #2"};
        QTest::newRow("one language and the other")
            << QStringList{"ID_2/Files for copy/Rus/Assets/d.xml=a", "ID_5/Files for copy/Eng/Assets/d.xml=b",
                           "ID_5/Files for copy/Req_dll/Tlmr/Common/Assets/d.xml=c"}
            << QStringList{"W ID_2/Files for copy/Rus/Assets/d.xml #2"};
        QTest::newRow("an option that changes nothing")
            << QStringList{"-ID_5" + common + "Art/light.dds", "ID_5" + common + "Art/.keep=@bytes:",
                           "ID_5/Files for copy/stray.txt=x", "ID_5/screenshot.jpg=@jpeg:400x300"}
            << QStringList{"W ID_5 #5"};
        QTest::newRow("block with an ID and one caption")
            << QStringList{scriptWith({"27="})} << QStringList{"E Tirno.ini:24 #5"};
        QTest::newRow("UTF-8 without a byte-order mark")
            << QStringList{"Hints.ini=@bytes:ID=1\r\nPodskazka\r\nПодсказка\r\nID=3\r\n\r\n\r\n",
                           "ID_1/InfoBigEng.txt=@bytes:Tanks\nТанки", "ID_5/InfoBigRus.txt=@bytes:" + QString(QChar(0xFEFF)) + "Танки"}
            << QStringList{"W Hints.ini:3", "W ID_1/InfoBigEng.txt:2"};

        QTest::newRow("leftover working copy") << QStringList{"Hints.temp=ID=1|a|b"} << QStringList{"W Hints.temp"};
    }

    void component()
    {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, expected);
        const QString path = freshComponent();
        applyEdits(path, edits);
        QList<CheckFinding> findings = CheckComponent(path);
        SortFindings(findings);
        for (const CheckFinding &f : findings) {
            QVERIFY2(!f.message.isEmpty() && !f.message.contains('\n'), qPrintable(f.message));
            if (!f.elementId.isEmpty())
                QVERIFY2(f.message.contains("ID = " + f.elementId) || f.message.contains("ID_" + f.elementId),
                         qPrintable(f.message));
        }
        const QStringList found = brief(findings, path);
        if (found != expected)
            for (const CheckFinding &f : findings)
                std::fprintf(stderr, "  %s:%d %s\n", qPrintable(f.file), f.line, f.message.toUtf8().constData());
        QCOMPARE(found, expected);
    }

    void messagesNameWhatIsWrong()
    {
        const QString path = freshComponent();
        applyEdits(path, {scriptWith({"11=1x", "25=1"}), "ID_1/screenshot.jpg=@jpeg:1001x600"});
        QList<CheckFinding> findings = CheckComponent(path);
        SortFindings(findings);
        QStringList messages;
        for (const CheckFinding &f : findings)
            messages << f.message;
        QCOMPARE(messages, (QStringList{
            "Элемент с ID = 1: скриншот screenshot.jpg слишком большой (1001 x 600 пикселей): не больше 1000 пикселей "
            "по ширине и 600 по высоте.",
            "Папка ID_5 не принадлежит ни одному элементу сценария.",
            "Элемент с ID = 2: минимум, максимум и значение по умолчанию должны быть целыми числами, а не \"1X\".",
            "Элемент с ID = 1: ID повторяется, он уже есть в строке 3.",
        }));
    }

    // The new findings name both elements, the path of the mod, and the languages and variants.
    void modFileMessages()
    {
        const QString path = freshComponent();
        const QString common = "/Files for copy/Beyond the Sword/Assets/";
        applyEdits(path, {"ID_3" + common + "c.xml=a", "ID_2" + common + "c.xml=b",
                          "ID_2/Files for copy/Req_dll/Tlmr/Eng/Assets/Art/A.dds=a", "ID_5" + common + "Art/a.dds=b",
                          "-ID_5" + common + "Art/light.dds", scriptWith({"31="})});
        QList<CheckFinding> findings = CheckComponent(path);
        SortFindings(findings);
        QStringList messages;
        for (const CheckFinding &f : findings)
            messages << f.message;
        QCOMPARE(messages, (QStringList{
            "Элемент с ID = 2: файл Assets/c.xml приносит в мод и элемент с ID = 3 (любой язык, Grenmoor): игрок может "
            "выбрать оба, и один файл заменит другой.",
            "Элемент с ID = 2: файл Assets/Art/A.dds и файл Assets/Art/a.dds элемента с ID = 5 различаются только "
            "регистром букв (English, Tolmar): в Windows это один файл, один заменит другой.",
            "Элемент с ID = 6: в блоке со строки 28 только ID и текст, надписи нет: проверка сценария его пропускает, "
            "но элемента не будет ни в дереве, ни в предпросмотре, ни у игрока.",
        }));
    }

    // The editor checks the component as its Next would leave it.
    void workingState()
    {
        const QString path = freshComponent();
        ElementPageState state;
        // Element 3 and its value editor 4 deleted, 7 (with a value editor 8) added in this visit.
        state.script = kScript.mid(0, 12) + kScript.mid(23, 8)
            + QStringList{"{CHECKBOX_1}", "7", "New", "Новый", "{VALUE_EDITOR_1}", "8", "N", "Н", "0", "5", "0", "{END_SCRIPT}"};
        state.pendingDeletions = {"3", "4"};
        state.increments.append("8", "9");
        WriteRaw(path + "/Hints.temp", lines("ID=1|a|b|ID=99|c|d"));
        WriteRaw(path + "/Requires_dll.temp", lines(""));

        ComponentCheckOptions options;
        options.working = &state;
        QList<CheckFinding> findings = CheckComponent(path, options);
        SortFindings(findings);
        // Hints.temp replaces Hints.ini (whose entry for 3 would be stale), the empty
        // Requires_dll.temp its .ini; ID_3 and ID_4 go with the commit; 7 and 8 get their folders
        // then; the pending step of 8 is checked against its range.
        QCOMPARE(brief(findings, path),
                 (QStringList{"W Hints.temp:4 #99", "W ID_8 #8" /* new, nothing in it yet */, "W ID_8/Increment.ini #8",
                              "W Requires_dll.temp:1"}));
    }

    // A copy waits for the commit to copy its files: it changes the mod and clashes
    // with the original's radio button (a player can tick both); a waiting file that the folder
    // already holds is no second file; the folder of a deleted element goes, so its file that the
    // copy brings as well is no clash.
    void waitingFilesOfADuplicate()
    {
        const QString path = freshComponent();
        const QString light = "Files for copy/Beyond the Sword/Assets/Art/light.dds";
        applyEdits(path, {"ID_2/Files for copy/Rus/Assets/a.xml=<a/>"});
        ElementPageState state;
        state.script = kScript.mid(0, 31) + QStringList{"{CHECKBOX_1}", "7", "Copy", "Копия", "{END_SCRIPT}"};
        state.fileCopies = {{"7", light, path + "/ID_5/" + light},
                            {"5", light.toUpper(), path + "/ID_5/" + light},
                            {"7", "Files for copy/Rus/Assets/a.xml", path + "/ID_2/Files for copy/Rus/Assets/a.xml"}};
        state.pendingDeletions = {"2"};
        state.script.erase(state.script.begin() + 5, state.script.begin() + 12); // element 2 deleted

        ComponentCheckOptions options;
        options.working = &state;
        QList<CheckFinding> findings = CheckComponent(path, options);
        SortFindings(findings);
        QCOMPARE(brief(findings, path), (QStringList{"W ID_5/" + light + " #5"}));
        QVERIFY2(findings.first().message.contains("элемент с ID = 7"), qPrintable(findings.first().message));
    }

    // The working copies of a component that an editor holds are that editor's unsaved work: the
    // check says so and never that they can go; once the editor lets go they are leftovers.
    void workingCopiesOfAHeldComponent()
    {
        const QString path = freshComponent();
        applyEdits(path, {"Hints.temp=ID=1|a|b", "Alignment.temp=ID=6|1"});
        auto messages = [&path] {
            QStringList out;
            for (const CheckFinding &f : CheckComponent(path))
                out << QFileInfo(f.file).fileName() + ": " + f.message;
            out.sort();
            return out;
        };
        {
            ComponentLock lock;
            QVERIFY(lock.acquire(path));
            const QStringList held = messages();
            QCOMPARE(held.size(), 2);
            for (const QString &message : held) {
                QVERIFY2(message.contains("компонент сейчас открыт") && message.contains("не удаляйте"),
                         qPrintable(message));
                QVERIFY2(!message.contains("можно удалить") && !message.contains("остановленного"), qPrintable(message));
            }
            QVERIFY2(held.first().startsWith("Alignment.temp: "), qPrintable(held.first()));
        }
        const QStringList left = messages();
        QCOMPARE(left.size(), 2);
        for (const QString &message : left)
            QVERIFY2(message.contains("остановленного редактора") && message.contains("можно удалить"), qPrintable(message));
    }

    // Findings of element folders come in the order of their IDs as numbers.
    void findingsSortIdsAsNumbers()
    {
        const QString c = QFileInfo("/s/c").absoluteFilePath();
        QList<CheckFinding> findings;
        for (const QString &file : QStringList{"ID_10", "ID_8/a.xml", "Tirno.ini", "ID_8", "id_9", "ID_100", "Hints.ini", "ID_08b"})
            findings.append({FindingSeverity::Warning, c + '/' + file, 0, {}, file});
        findings.append({FindingSeverity::Warning, c + "/Tirno.ini", 2, {}, "Tirno.ini:2"});
        findings.append({FindingSeverity::Warning, c + "/Tirno.ini", 1, {}, "Tirno.ini:1"});
        SortFindings(findings);
        QStringList order;
        for (const CheckFinding &f : findings)
            order << f.message;
        QCOMPARE(order, (QStringList{"Hints.ini", "ID_8", "ID_8/a.xml", "ID_08b", "id_9", "ID_10", "ID_100", "Tirno.ini",
                                     "Tirno.ini:1", "Tirno.ini:2"}));
    }

    // A working script read from a UTF-8 file is written back with its mark, which the script
    // check refuses on the first line, as it will after the commit.
    void workingScriptInItsEncoding()
    {
        const QString path = freshComponent();
        ElementPageState state;
        state.script = kScript;
        state.scriptEncoding = TextEncoding::Utf8;
        ComponentCheckOptions options;
        options.working = &state;
        const QStringList found = brief(CheckComponent(path, options), path);
        // The marker of element 1 is hidden behind the mark, so the rest follows from its loss.
        QCOMPARE(found.mid(0, 2), (QStringList{"E Tirno.ini:1", "E Tirno.ini:6"}));
    }

    void descriptionLinesAsDisplayed()
    {
        const QString path = freshComponent();
        ComponentCheckOptions options;
        QStringList counted;
        options.displayedLineCount = [&counted](const QStringList &description) {
            counted = description;
            return 2 * int(description.size()); // every line wraps once
        };
        const QList<CheckFinding> findings = CheckComponent(path, options);
        QCOMPARE(counted, QStringList(15, "строка"));
        QCOMPARE(brief(findings, path), QStringList{"W ID_3/InfoBigRus.txt #3"});
        QVERIFY(findings.first().message.contains("30 строк"));
    }

    void store()
    {
        const QString store = m_dir.filePath("store");
        for (const QString &name : {kFolder, QString("1_1_author_tanks"), QString("1_1_Author_B C"), QString("1_1_Author_BC")})
            makeValidComponent(store + '/' + name);
        QDir().mkpath(store + "/Common XML source");
        QList<CheckFinding> findings = CheckStore(store);
        QStringList storeLevel;
        for (const CheckFinding &f : findings)
            if (f.severity == FindingSeverity::Error && f.message.contains("Папки компонентов") != f.message.contains("совпадает"))
                storeLevel << QFileInfo(f.file).fileName();
        storeLevel.sort();
        // One of each pair is named, whichever the listing gives second. Windows folders ignore
        // letter case, so there the pair differing only in case is one folder.
#ifdef Q_OS_WIN
        QCOMPARE(storeLevel.size(), 1);
#else
        QCOMPARE(storeLevel.size(), 2);
        QVERIFY(storeLevel.contains(kFolder) || storeLevel.contains("1_1_author_tanks"));
#endif
        QVERIFY(storeLevel.contains("1_1_Author_BC") || storeLevel.contains("1_1_Author_B C"));
        for (const CheckFinding &f : findings)
            QVERIFY(!f.file.contains("Common XML source"));
    }

    void unreadableComponent()
    {
        const QList<CheckFinding> findings = CheckComponent(m_dir.filePath("missing"));
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings.first().severity, FindingSeverity::Error);
    }

    void summaryAndPaths()
    {
        // Findings name absolute paths, which on Windows begin with a drive.
        const QString s = QFileInfo("/s").absoluteFilePath(), other = QFileInfo("/other").absoluteFilePath();
        QList<CheckFinding> findings{{FindingSeverity::Error, s + "/c/Tirno.ini", 3, {}, "a"},
                                     {FindingSeverity::Warning, s + "/c/ID_1", 0, "1", "b"},
                                     {FindingSeverity::Error, other + "/x", 0, {}, "c"}};
        QCOMPARE(FindingsSummary(findings), QString("Ошибок: 2, предупреждений: 1"));
        QCOMPARE(QDir::fromNativeSeparators(FindingFileRelativeTo(findings[0], s + "/")), QString("c/Tirno.ini"));
        QCOMPARE(QDir::fromNativeSeparators(FindingFileRelativeTo(findings[2], s)), other + "/x");
        QCOMPARE(QDir::fromNativeSeparators(FindingFileRelativeTo(findings[0], s + "/c/Tir")), s + "/c/Tirno.ini");
    }

    // Over the kept fuzz inputs and mutated scripts: the first error in Tirno.ini is the line
    // CheckElementScript returns, and there is none when it accepts the script.
    void firstErrorIsTheScriptCheck()
    {
        const QString component = freshComponent();
        for (int id = 1; id <= 40; ++id)
            QDir().mkpath(component + "/ID_" + QString::number(id));
        QList<QByteArray> scripts;
        QDirIterator corpus(TIRNO_SOURCE_DIR "/fuzz/corpus/scriptcheck", QDir::Files);
        while (corpus.hasNext())
            scripts << ReadRaw(corpus.next());

        std::mt19937 rng(13);
        auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
        const QStringList pieces = {"{CHECKBOX_1}", "{checkbox_2}", "{VALUE_EDITOR_1}", "{VALUE_EDITOR_2}", "{LABEL}",
                                    "{RADIO_BUTTON}", "{END_SCRIPT}", "", "// c", "7", "41", "x", "-3", "1 ", "a/b"};
        for (int n = 0; n < 400; ++n) {
            QStringList script;
            for (int i = 0, count = 5 + pick(40); i < count; ++i)
                script << (pick(3) == 0 ? pieces.at(pick(int(pieces.size()))) : QString::number(1 + pick(45)));
            if (pick(2))
                script.prepend("{CHECKBOX_1}");
            QByteArray bytes = script.join(pick(2) ? "\r\n" : "\n").toLatin1();
            scripts << bytes;
        }

        for (const QByteArray &bytes : scripts) {
            WriteRaw(component + "/Tirno.ini", bytes);
            const QString expected = CheckElementScript(component + "/Tirno.ini");
            QString first;
            for (const CheckFinding &f : CheckComponent(component)) {
                // A block too short for an element but long enough for the plain check is the one
                // error of the script that the plain check does not make.
                if (f.severity == FindingSeverity::Error && QFileInfo(f.file).fileName() == "Tirno.ini"
                    && !f.message.contains("только ID и текст")) {
                    QVERIFY(f.line >= 1);
                    first = SplitLines(DecodeCp1251(bytes)).value(f.line - 1).toUpper();
                    QVERIFY2(!first.isEmpty(), bytes.constData());
                    break;
                }
            }
            QVERIFY2(first == expected, qPrintable(QString::fromLatin1(bytes) + "\n-> " + first + " / " + expected));
        }
    }
};

QTEST_MAIN(TestComponentCheck)
#include "tst_componentcheck.moc"
