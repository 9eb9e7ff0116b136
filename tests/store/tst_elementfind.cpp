/*
 * Runs FindElementIds over one fixed script and one fixed set of hints, with each table row giving
 * a search text and the IDs it must return. Rows cover a match on part of an ID, on either
 * caption, on either hint, and the cases that find nothing.
 */
#include "ElementFind.h"

#include <QtTest>

class TestElementFind : public QObject
{
    Q_OBJECT

private slots:
    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("ID part") << "1" << QStringList{"1", "12"};
        QTest::newRow("Russian caption, any letter case") << "ЭПОХА" << QStringList{"1"};
        QTest::newRow("English caption") << "speed" << QStringList{"12"};
        QTest::newRow("Russian hint") << "быстр" << QStringList{"12"};
        QTest::newRow("English hint") << "era the game" << QStringList{"1"};
        QTest::newRow("a label's entry in the hints is no hint of it") << "ignored" << QStringList{};
        QTest::newRow("nothing") << "xyz" << QStringList{};
        QTest::newRow("empty text finds nothing") << "" << QStringList{};
    }

    void find()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        const QStringList script = {"{CHECKBOX_1}", "1",  "Era",   "Эпоха", "{LABEL}", "7", "Note", "Заметка",
                                    "{CHECKBOX_2}", "12", "Speed", "Темп",  "{END_SCRIPT}"};
        // Hints come in threes: ID line, Russian text, English text. The script has its captions
        // the other way round, English before Russian.
        const QStringList hints = {"ID=1", "Начало", "The era the game starts in.", "ID=12", "Быстрее", "Faster",
                                   "ID=7", "ignored", "ignored"};
        QCOMPARE(FindElementIds(script, hints, text), ids);
    }
};

QTEST_GUILESS_MAIN(TestElementFind)
#include "tst_elementfind.moc"
