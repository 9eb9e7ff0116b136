// Dropping an element at another place: always what the same single moves give, refused where no
// sequence of moves goes.
#include "ScriptDrop.h"
#include "ScriptGenerator.h"
#include "ScriptSpan.h"

#include <QtTest>

Q_DECLARE_METATYPE(DropOutcome)

class TestScriptDrop : public QObject
{
    Q_OBJECT

private slots:
    // Every place that k moves up or down reach, dropped at directly, gives the script of those k
    // moves, in k moves.
    void dropEqualsMoves()
    {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            const QStringList original = ScriptGenerator(seed).generate();
            for (const ElementRecord &r : ScanElementScript(original)) {
                for (auto move : {&MoveElementUp, &MoveElementDown}) {
                    QStringList moved = original;
                    for (int k = 1; move(moved, r.Id) == MoveOutcome::Moved; ++k) {
                        const std::optional<ElementPlace> place = PlaceOfElement(moved, r.Id);
                        QVERIFY(place);
                        QStringList dropped = original;
                        int moves = 0;
                        const QString where = QStringLiteral("seed %1, element %2, %3 moves").arg(seed).arg(r.Id).arg(k);
                        QVERIFY2(DropElement(dropped, r.Id, *place, &moves) == DropOutcome::Moved, qPrintable(where));
                        QVERIFY2(dropped == moved, qPrintable(where));
                        QCOMPARE(moves, k);
                    }
                }
            }
        }
    }

    // Places no move reaches, value editors and unknown elements change nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<DropOutcome>("outcome");
        // 1 Label; 2 CheckBox1 with value editor 3 and children 4, 6 (6 has value editor 7);
        // 8 Label; 9 CheckBox1 with child 10.
        QTest::newRow("level 2 under a label") << "4" << "1" << "" << DropOutcome::Unreachable;
        QTest::newRow("level 2 past a label") << "10" << "2" << "6" << DropOutcome::Unreachable;
        QTest::newRow("level 2 to the top level") << "4" << "" << "1" << DropOutcome::Unreachable;
        QTest::newRow("level 1 as a child") << "9" << "2" << "6" << DropOutcome::Unreachable;
        QTest::newRow("after itself") << "6" << "2" << "6" << DropOutcome::Unreachable;
        QTest::newRow("where it stands") << "6" << "2" << "4" << DropOutcome::AlreadyThere;
        QTest::newRow("value editor") << "7" << "2" << "" << DropOutcome::ValueEditor;
        QTest::newRow("unknown element") << "99" << "" << "" << DropOutcome::MissingElement;
    }

    void refusals()
    {
        QFETCH(QString, id);
        QFETCH(QString, parent);
        QFETCH(QString, previous);
        QFETCH(DropOutcome, outcome);
        QStringList lines;
        auto block = [&lines](ElementKind kind, const QString &blockId) {
            lines += MakeElementBlock(kind, blockId, "E" + blockId, "R" + blockId, "0", "9", "1").split("\r\n");
        };
        block(ElementKind::Label, "1");
        block(ElementKind::CheckBox1, "2");
        block(ElementKind::ValueEditor1, "3");
        block(ElementKind::CheckBox2, "4");
        block(ElementKind::RadioButton, "6");
        block(ElementKind::ValueEditor2, "7");
        block(ElementKind::Label, "8");
        block(ElementKind::CheckBox1, "9");
        block(ElementKind::CheckBox2, "10");
        lines << "{END_SCRIPT}";
        const QStringList before = lines;
        QCOMPARE(DropElement(lines, id, {parent, previous}), outcome);
        QCOMPARE(lines, before);
    }
};

QTEST_GUILESS_MAIN(TestScriptDrop)
#include "tst_scriptdrop.moc"
