// What of an insertion the user may type into a field with a length limit.
#include "TextLimit.h"

#include <QtTest>

// Checks how much of an insertion fits: the room is the limit less what stays of the old text,
// never below zero, and the start of the insertion fills it without splitting a character.
class TestTextLimit : public QObject
{
    Q_OBJECT

private slots:
    void fittingInsertion_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("replaced");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("fitting");
        // The limit is 5 throughout.
        QTest::newRow("fits") << 2 << 0 << "abc" << "abc";
        QTest::newRow("fills the field exactly") << 4 << 0 << "a" << "a";
        // Three units are kept, which leaves room for two: "ab".
        QTest::newRow("head up to the limit") << 3 << 0 << "abcdef" << "ab";
        QTest::newRow("full field takes nothing") << 5 << 0 << "a" << "";
        QTest::newRow("replacing a selection in a full field") << 5 << 1 << "a" << "a";
        QTest::newRow("longer text from a file takes nothing") << 7 << 0 << "a" << "";
        // Five of the seven units remain, so there is still no room. Replacing four, as in the
        // next row, leaves three and makes room for two.
        QTest::newRow("replacing part of a longer text stays over") << 7 << 2 << "a" << "";
        QTest::newRow("replacing enough of a longer text") << 7 << 4 << "abcd" << "ab";
        QTest::newRow("nothing inserted") << 7 << 3 << "" << "";
        // The emoji is a surrogate pair of two UTF-16 units and only one is free. Half a pair is
        // not a character, so nothing goes in.
        QTest::newRow("a character of two units is not split") << 4 << 0 << QStringLiteral("\U0001F600") << "";
        QTest::newRow("two-unit character that fits") << 3 << 0 << QStringLiteral("\U0001F600x") << QStringLiteral("\U0001F600");
    }

    void fittingInsertion()
    {
        QFETCH(int, length);
        QFETCH(int, replaced);
        QFETCH(QString, inserted);
        QFETCH(QString, fitting);
        QCOMPARE(FittingInsertion(length, replaced, inserted, 5), fitting);
    }
};

QTEST_GUILESS_MAIN(TestTextLimit)
#include "tst_textlimit.moc"
