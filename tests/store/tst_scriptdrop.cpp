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
    // moves, in k moves; the plan says so beforehand. The irregular scripts add a block that gives
    // no element, an element that repeats an ID and a value editor away from its owner.
    void dropEqualsMoves_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<unsigned>("seeds");  // the irregular scripts take the moves themselves: fewer
        QTest::newRow("plain tree") << QString() << 60u;
        QTest::newRow("block without an element") << QStringLiteral("{CHECKBOX_2}\n88") << 20u;
        QTest::newRow("repeated ID") << QStringLiteral("{CHECKBOX_1}\n%1\nE\nR") << 20u;
        QTest::newRow("value editor away from its owner") << QStringLiteral("{VALUE_EDITOR_1}\n89\nE\nR\n0\n9\n1") << 20u;
    }

    void dropEqualsMoves()
    {
        QFETCH(QString, change);
        QFETCH(unsigned, seeds);
        for (unsigned seed = 1; seed <= seeds; ++seed) {
            QStringList original = ScriptGenerator(seed).generate();
            if (!change.isEmpty()) {
                // Before the last element's marker, naming the first element's ID where asked.
                const QList<ElementRecord> records = ScanElementScript(original);
                if (records.isEmpty())
                    continue;
                const QStringList added = QString(change).replace(QLatin1String("%1"), records.first().Id).split(QLatin1Char('\n'));
                for (int i = int(added.size()) - 1; i >= 0; --i)
                    original.insert(records.last().FirstLine, added.at(i));
            }
            const DropRecords scan = ScanForDrop(original);
            const QList<ElementRecord> &records = scan.records;
            for (const ElementRecord &r : records) {
                for (auto move : {&MoveElementUp, &MoveElementDown}) {
                    // The script after 0, 1, ... moves; a drop goes no further than one move per
                    // element (in an irregular script the moves may go round in a circle).
                    QList<QStringList> steps = {original};
                    for (QStringList moved = original;
                         steps.size() <= records.size() && move(moved, r.Id) == MoveOutcome::Moved;)
                        steps.append(moved);
                    for (int k = 1; k < int(steps.size()); ++k) {
                        const std::optional<ElementPlace> place = PlaceOfElement(steps.at(k), r.Id);
                        QVERIFY(place);
                        const QString where = QStringLiteral("seed %1, element %2, %3 moves").arg(seed).arg(r.Id).arg(k);
                        const DropPlan plan = PlanDrop(original, scan, r.Id, *place);
                        if (plan.outcome == DropOutcome::AlreadyThere && !change.isEmpty())
                            continue;  // moves that only pass a block without an element
                        QVERIFY2(plan.outcome == DropOutcome::Moved, qPrintable(where));
                        // On a plain tree the plan is these k moves; elsewhere the moves that reach
                        // the place first, trying up before down.
                        if (change.isEmpty()) {
                            QCOMPARE(plan.down, move == &MoveElementDown);
                            QCOMPARE(plan.moves, k);
                        }
                        QStringList expected = original;
                        for (int i = 0; i < plan.moves; ++i)
                            (plan.down ? MoveElementDown : MoveElementUp)(expected, r.Id);
                        QVERIFY2(PlaceOfElement(expected, r.Id) == place, qPrintable(where));
                        QStringList dropped = original;
                        int moves = 0;
                        QVERIFY2(DropElement(dropped, r.Id, *place, &moves) == DropOutcome::Moved, qPrintable(where));
                        QVERIFY2(dropped == expected, qPrintable(where));
                        QCOMPARE(moves, plan.moves);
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
        QCOMPARE(PlanDrop(lines, ScanForDrop(lines), id, {parent, previous}).outcome, outcome);
        QCOMPARE(DropElement(lines, id, {parent, previous}), outcome);
        QCOMPARE(lines, before);
    }
};

QTEST_GUILESS_MAIN(TestScriptDrop)
#include "tst_scriptdrop.moc"
