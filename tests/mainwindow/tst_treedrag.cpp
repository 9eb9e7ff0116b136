// Dragging element nodes: each drop is what the same moves by the buttons give, as one step of
// the history with the element still selected; drops no move sequence reaches change nothing.
#include "EditingFixture.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUndoStack>

Q_DECLARE_METATYPE(TreeDrag::DropAt)

namespace {

const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");

} // namespace

class TreeDragTest : public QObject
{
    Q_OBJECT

private slots:
    // Game options: 1 label; 2 check box with radio buttons 3, 4, 5 (5 with value editor 6);
    // 7 check box with check boxes 8, 9, 10; 11 label.
    void drops_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<TreeDrag::DropAt>("at");
        QTest::addColumn<QStringList>("moves");  // the buttons that give the same; empty: refused
        using At = TreeDrag::DropAt;
        QTest::newRow("level 1 below the next") << "2" << "7" << At::Below << QStringList{"down"};
        QTest::newRow("level 1 above the first") << "7" << "1" << At::Above << QStringList{"up", "up"};
        QTest::newRow("level 1 below the last") << "1" << "11" << At::Below << QStringList{"down", "down", "down"};
        QTest::newRow("level 2 below the last sibling") << "8" << "10" << At::Below << QStringList{"down", "down"};
        QTest::newRow("level 2 above a sibling") << "10" << "9" << At::Above << QStringList{"up"};
        QTest::newRow("level 2 after another's value editor") << "8" << "6" << At::Below << QStringList{"up"};
        QTest::newRow("level 2 on a check box") << "3" << "7" << At::On << QStringList{"down", "down", "down"};
        QTest::newRow("level 2 onto its own parent") << "5" << "2" << At::On << QStringList{"up", "up"};
        QTest::newRow("level 2 next to a label") << "3" << "1" << At::Below << QStringList{};
        QTest::newRow("level 2 past the last label") << "10" << "11" << At::Below << QStringList{};
        QTest::newRow("level 2 at the top level") << "8" << "1" << At::Above << QStringList{};
        QTest::newRow("level 1 onto a node") << "2" << "7" << At::On << QStringList{};
        QTest::newRow("level 1 among children") << "7" << "4" << At::Below << QStringList{};
        QTest::newRow("a value editor") << "6" << "3" << At::Below << QStringList{};
        QTest::newRow("where it stands") << "4" << "3" << At::Below << QStringList{};
    }

    void drops()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(TreeDrag::DropAt, at);
        QFETCH(QStringList, moves);
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        const QStringList original = w.session().WorkingScript;
        f.select(dragged);
        const std::optional<ElementPlace> place = w.elementPage()->Drag->DropPlace(f.node(target), at);
        if (moves.isEmpty()) {
            QVERIFY(!place || !w.elementPage()->Drag->CanDropSelectedElement(*place));
            return;
        }
        QVERIFY(place);
        QVERIFY(w.elementPage()->Drag->CanDropSelectedElement(*place));
        w.elementPage()->Drag->DropSelectedElement(*place);
        const QStringList dropped = w.session().WorkingScript;
        QVERIFY(dropped != original);

        // One step, with the element still selected both ways.
        QCOMPARE(w.elementPage()->History->ElementHistory->count(), 1);
        QCOMPARE(w.session().SelectedElementId, dragged);
        QCOMPARE(w.elementPage()->TreeView1->currentItem(), f.node(dragged));
        w.elementPage()->History->UndoButton->click();
        QCOMPARE(w.session().WorkingScript, original);
        QCOMPARE(w.elementPage()->TreeView1->currentItem(), f.node(dragged));

        // The same moves by the buttons give the same script.
        for (const QString &move : moves) {
            QToolButton *button = move == "up" ? w.elementPage()->Button16 : w.elementPage()->Button20;
            QVERIFY(button->isEnabled());
            button->click();
        }
        QCOMPARE(w.session().WorkingScript, dropped);
    }

    // The pointer over the tree: near a node's lower edge a drop goes below the node; over a place
    // that is refused the tree shows no indicator (not even the one of the place before) and a drop
    // changes nothing; the tree never moves nodes itself.
    void dropEvents()
    {
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        w.show();
        const QStringList original = w.session().WorkingScript;
        QObject *filter = w.findChild<QObject *>("TreeDropFilter");
        QWidget *viewport = w.elementPage()->TreeView1->viewport();
        QMimeData data;
        auto pointAt = [&](const QString &target, bool lowerEdge) {
            const QRect rect = w.elementPage()->TreeView1->visualItemRect(f.node(target));
            return QPoint(rect.center().x(), lowerEdge ? rect.bottom() - 1 : rect.center().y());
        };
        // True when the tree may show its indicator there.
        auto hoverAt = [&](const QString &target, bool lowerEdge) {
            QDragMoveEvent event(pointAt(target, lowerEdge), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            event.accept();
            return !filter->eventFilter(viewport, &event) && event.isAccepted();
        };
        // What a drop did: true when it became a step of the history.
        bool treeMovedNothing = true;
        auto dropAt = [&](const QString &target, bool lowerEdge) {
            const int steps = w.elementPage()->History->ElementHistory->count();
            QDropEvent event(QPointF(pointAt(target, lowerEdge)), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Drop events reach a widget only from a drag in progress: the tree's filter gets it here.
            filter->eventFilter(viewport, &event);
            treeMovedNothing = treeMovedNothing && event.isAccepted() && event.dropAction() == Qt::IgnoreAction;
            return w.elementPage()->History->ElementHistory->count() > steps;
        };
        f.select("8");
        QVERIFY(hoverAt("10", true));
        QVERIFY(w.elementPage()->TreeView1->showDropIndicator());
        QVERIFY(!hoverAt("1", false));
        QVERIFY(!w.elementPage()->TreeView1->showDropIndicator());
        QVERIFY(!dropAt("1", false));  // onto the label: refused
        QCOMPARE(w.session().WorkingScript, original);
        QVERIFY(hoverAt("10", true));
        QVERIFY(dropAt("10", true));
        QCOMPARE(f.scriptIds(), QStringList({"1", "2", "3", "4", "5", "6", "7", "9", "10", "8", "11"}));
        QCOMPARE(w.session().SelectedElementId, QStringLiteral("8"));
        QVERIFY(treeMovedNothing);
    }
};

QTEST_MAIN(TreeDragTest)
#include "tst_treedrag.moc"
