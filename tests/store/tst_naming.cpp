/*
 * Checks how user text becomes folder names and identifiers, and how the store's folders are
 * listed and created. The text rules run from tables of rows: a component's folder name is built
 * from two numbers and two cleaned texts, and its identifier is that name behind a fixed prefix.
 * Not every folder name gives a valid identifier, so the two are checked side by side. The folder
 * tests work on real temporary directories, a new one in each test, so they share no state and can
 * run in any order.
 */
#include "Naming.h"
#include "StoreError.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
// row. The slots without such a partner run once.
class TestNaming : public QObject
{
    Q_OBJECT

private slots:
    void makeFolderName_data();
    void makeFolderName();
    void normalizeNumber_data();
    void normalizeNumber();
    void componentFolderName_data();
    void componentFolderName();
    void validIdentifier_data();
    void validIdentifier();
    void subsectionFromFolderName_data();
    void subsectionFromFolderName();
    void listStore();
    void listMissingStore();
    void elementFolderTree();
    void elementFolderTreeReusesFoldersInOtherCase();
    void elementFolderTreeBlockedByFile();
};

void TestNaming::makeFolderName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("space") << "Ivan Petrov" << "Ivan_Petrov";
    // Each space gives its own underscore: runs are not shortened and the edges are not trimmed,
    // so different texts are less likely to meet in one folder name.
    QTest::newRow("two spaces") << "Ivan  Petrov" << "Ivan__Petrov";
    QTest::newRow("edge spaces kept") << " Tanks " << "_Tanks_";
    QTest::newRow("removed characters") << "a\\b/c:d*e?f\"g<h>i|j" << "abcdefghij";
    QTest::newRow("only removed characters") << "?*|" << "";
    // The comma becomes a point and the space after it an underscore, which gives "._" in the
    // middle.
    QTest::newRow("comma") << "Tanks, heavy" << "Tanks._heavy";
    QTest::newRow("others pass") << "v1.0-beta\t(x)'" << "v1.0-beta\t(x)'";
    QTest::newRow("cyrillic") << QString::fromUtf8("Иван Петров") << QString::fromUtf8("Иван_Петров");
}

void TestNaming::makeFolderName()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(MakeFolderName(text), expected);
}

void TestNaming::normalizeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Here a space is dropped, not replaced, and the comma becomes a point: "1 000,5" gives
    // "1000.5". Characters that a folder name would lose, such as the colon, stay.
    QTest::newRow("spaces and comma") << "1 000,5" << "1000.5";
    QTest::newRow("other characters kept") << "a_b: c?" << "a_b:c?";
    QTest::newRow("empty") << "" << "";
}

void TestNaming::normalizeNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormalizeNumber(text), expected);
}

void TestNaming::componentFolderName_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("subsection");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("englishName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("identifierValid");

    QTest::newRow("example") << 1 << 3 << "Ivan Petrov" << "Heavy Tanks"
                             << "1_3_Ivan_Petrov_Heavy_Tanks" << true;
    QTest::newRow("section 8 subsection 2") << 8 << 2 << "A" << "B" << "8_2_A_B" << true;
    QTest::newRow("nothing chosen") << 0 << 0 << "A" << "B" << "0_0_A_B" << true;
    QTest::newRow("two spaces") << 1 << 1 << "Ivan  Petrov" << "X" << "1_1_Ivan__Petrov_X" << true;
    QTest::newRow("comma") << 1 << 1 << "A" << "Tanks, heavy" << "1_1_A_Tanks._heavy" << false;
    // An English name that is cleaned away completely leaves the underscore before it, so the
    // folder name ends in one and is still a valid identifier.
    QTest::newRow("only removed characters") << 1 << 1 << "A" << "?*" << "1_1_A_" << true;
    QTest::newRow("cyrillic author") << 2 << 1 << QString::fromUtf8("Иван Петров") << "Tanks"
                                     << QString::fromUtf8("2_1_Иван_Петров_Tanks") << true;
    QTest::newRow("hyphen") << 1 << 1 << "A" << "T-34" << "1_1_A_T-34" << false;
    QTest::newRow("apostrophe") << 1 << 1 << "O'Neil" << "B" << "1_1_O'Neil_B" << false;
    QTest::newRow("brackets") << 1 << 1 << "A" << "Tanks (new)" << "1_1_A_Tanks_(new)" << false;
}

void TestNaming::componentFolderName()
{
    QFETCH(int, section);
    QFETCH(int, subsection);
    QFETCH(QString, author);
    QFETCH(QString, englishName);
    QFETCH(QString, folder);
    QFETCH(bool, identifierValid);

    QCOMPARE(ComponentFolderName(section, subsection, author, englishName), folder);
    // The identifier is built from the expected folder name, so a fault in building the folder
    // does not hide one here. The prefix also puts a letter in front of the digit that begins the
    // folder name.
    QCOMPARE(ComponentIdentifier(folder), QStringLiteral("TIRNO_") + folder);
    QCOMPARE(IsValidIdentifier(ComponentIdentifier(folder)), identifierValid);
}

void TestNaming::validIdentifier_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("letters digits underscore") << "TIRNO_1_3_A" << true;
    QTest::newRow("underscore first") << "_1" << true;
    QTest::newRow("digit first") << "1a" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("point") << "a.b" << false;
    QTest::newRow("hyphen") << "a-b" << false;
    QTest::newRow("apostrophe") << "a'b" << false;
    QTest::newRow("bracket") << "a(b" << false;
    QTest::newRow("space") << "a b" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("cyrillic") << QString::fromUtf8("Ёжик_Танк") << true;
    // Digits of other scripts count as digits too: allowed after the first character, refused as
    // the first one in the next row.
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("a\u0663") << true;
    QTest::newRow("arabic-indic digit first") << QString::fromUtf8("\u0663a") << false;
    // This letter takes two UTF-16 units in a QString, so a check of single units would see
    // surrogates and refuse it.
    QTest::newRow("letter beyond the basic plane") << QString::fromUtf8("\U0001D400b") << true;
}

void TestNaming::validIdentifier()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidIdentifier(text), valid);
}

void TestNaming::subsectionFromFolderName_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("subsection");
    // The digit is the third character of the name. Zero is a real answer, so a name with no digit
    // there, or one too short to have it, gives -1.
    QTest::newRow("regular") << "1_3_Ivan_Tanks" << 3;
    QTest::newRow("zero") << "8_0_A_B" << 0;
    QTest::newRow("not a digit") << "Test" << -1;
    QTest::newRow("too short") << "1_" << -1;
}

void TestNaming::subsectionFromFolderName()
{
    QFETCH(QString, folder);
    QFETCH(int, subsection);
    QCOMPARE(SubsectionFromFolderName(folder), subsection);
}

void TestNaming::listStore()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString store = dir.path() + QStringLiteral("/DATA/TIRNO/");
    // The lower-case spelling is made first. Where letter case does not matter, the last entry
    // finds that same folder; where it does, a second folder appears and must be left out. The
    // expected list fits both.
    for (const char *folder : {"1_1_A_B", ".hidden", "common xml source", "Common XML source"})
        QVERIFY(QDir().mkpath(store + QString::fromUtf8(folder)));
    WriteRaw(store + QStringLiteral("2_2_Plain_File"), "x");

    // Sorted because the order of the listing is not part of the check. The hidden folder belongs
    // in it, while the plain file written above does not.
    QStringList listed = ListStore(store);
    listed.sort();
    QCOMPARE(listed, (QStringList{".hidden", "1_1_A_B", "common xml source"}));
    // The store path may also come without its final separator.
    QCOMPARE(ListStore(dir.path() + QStringLiteral("/DATA/TIRNO")).size(), 3);
}

void TestNaming::listMissingStore()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(ListStore(dir.path() + QStringLiteral("/missing/")).isEmpty());
}

void TestNaming::elementFolderTree()
{
    const QStringList &subpaths = ElementFolderSubpaths();
    // Callers may rely on positions, so a few are fixed: the twelve paths for copied files come
    // first, and the four for XML scripts start at 12.
    QCOMPARE(subpaths.size(), 16);
    QCOMPARE(subpaths.first(), QStringLiteral("Files for copy/Beyond the Sword/Assets"));
    QCOMPARE(subpaths.at(3), QStringLiteral("Files for copy/Req_dll/Standart dll/Common/Assets"));
    QCOMPARE(subpaths.at(12), QStringLiteral("XML"));
    QCOMPARE(subpaths.last(), QStringLiteral("XML Req_dll/Grm"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString element = dir.path() + QStringLiteral("/1_1_A_B/ID_5");
    // This file is there before the tree is created, so the check below shows that an existing
    // folder is filled up and its content kept.
    WriteRaw(element + QStringLiteral("/XML/change.xml"), "kept");
    CreateElementFolderTree(element);
    for (const QString &subpath : subpaths)
        QVERIFY2(QFileInfo(element + QLatin1Char('/') + subpath).isDir(), qPrintable(subpath));
    QCOMPARE(ReadRaw(element + QStringLiteral("/XML/change.xml")), QByteArray("kept"));
    CreateElementFolderTree(element + QLatin1Char('/')); // again, and with a final separator
}

void TestNaming::elementFolderTreeReusesFoldersInOtherCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString element = dir.path() + QStringLiteral("/ID_1");
    // Where letter case matters, creating the standard spelling would put a second folder beside
    // this one. The listing below must therefore show three top folders, with "files for copy" as
    // it was first spelled.
    QVERIFY(QDir().mkpath(element + QStringLiteral("/files for copy/rus")));
    CreateElementFolderTree(element);
    QVERIFY(QFileInfo(element + QStringLiteral("/files for copy/rus/Assets")).isDir());
    QStringList top = QDir(element).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    top.sort();
    QCOMPARE(top, (QStringList{"XML", "XML Req_dll", "files for copy"}));
}

void TestNaming::elementFolderTreeBlockedByFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString element = dir.path() + QStringLiteral("/ID_1");
    // A file has the name that the tree needs for a folder. The call must report this with a
    // StoreError and not return as if the tree were complete.
    WriteRaw(element + QStringLiteral("/XML"), "a file where a folder belongs");
    QVERIFY_THROWS_EXCEPTION(StoreError, CreateElementFolderTree(element));
}

// These tests need no window system, so the program runs with a core application only.
QTEST_GUILESS_MAIN(TestNaming)
#include "tst_naming.moc"
