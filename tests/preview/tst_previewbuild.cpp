// Building the tree and the preview: frame classes, places, the two-column rule, the drop-down,
// value editors and their steps, the header, the tree, and a build that stops early.
#include "PreviewFixture.h"

#include "ErrorSink.h"
#include "FrameParts.h"
#include "FrameTIRNOCheckBox1wSS.h"
#include "FrameWidgets.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using K = ElementKind;

// Builds previews from short element lists and compares the widgets and the tree with expected
// values. A test fills its own PreviewFixture with elements and, where needed, attributes, files
// and pending steps, and only then calls run(). Afterwards it reads the frames, which stand in the
// order the elements were added, and the header, root item and build results next to them. The
// tests of the two-column rule and of caption widths call the layout functions directly, without a
// build. A slot ending in _data supplies rows to the slot of the same name, which runs once per
// row.
class PreviewBuildTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and data row, also when a check has returned
    // early. The handler set in failureStopsTheBuild captures a local list by reference, so it
    // must not outlive that function.
    void cleanup() { SetErrorSinkHandler({}); }

    // Frame classes and rows: (kind, caption) sequences → class, Left, Top, width per frame.
    void placesAndClasses_data()
    {
        // Kinds travel as plain ints and are cast back to K in the test, so ElementKind needs no
        // meta-type declaration.
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QStringList>("expected");  // "class left top width" per frame
        // Rows are 30 apart and start at 20; the right half begins at 400. The third box finds the
        // first row full and goes to 20 + 30 = 50.
        QTest::newRow("two short level-1 boxes share a row, a third starts the next")
            << QList<int>{int(K::CheckBox1), int(K::CheckBox1), int(K::CheckBox1)}
            << QStringList{"TFrame3 0 20 390", "TFrame3 400 20 390", "TFrame3 0 50 390"};
        // The label ends the first box's row, so the later box cannot move up into the free right
        // half at 400; it starts a row of its own at 80.
        QTest::newRow("a label between short boxes: two rows at the left")
            << QList<int>{int(K::CheckBox1), int(K::Label), int(K::CheckBox1)}
            << QStringList{"TFrame3 0 20 390", "TFrame12 0 50 796", "TFrame3 0 80 390"};
        // The caption is as short as in the rows above, so the width of 795 comes from the child
        // alone.
        QTest::newRow("a box with a child takes the whole row")
            << QList<int>{int(K::CheckBox1), int(K::CheckBox2)}
            << QStringList{"TFrame3 0 20 795", "TFrame6 0 50 387"};
        QTest::newRow("two short level-2 boxes share a row")
            << QList<int>{int(K::CheckBox1), int(K::CheckBox2), int(K::CheckBox2)}
            << QStringList{"TFrame3 0 20 795", "TFrame6 0 50 387", "TFrame6 400 50 387"};
        // The editor belongs to the radio button, not to the level-2 box, yet that box still
        // widens from 387 to 795. Whether a box is full therefore depends on elements further down
        // the list.
        QTest::newRow("a level-2 editor anywhere later makes a level-2 box full")
            << QList<int>{int(K::CheckBox1), int(K::CheckBox2), int(K::RadioButton), int(K::ValueEditor2)}
            << QStringList{"TFrame3 0 20 795", "TFrame6 0 50 795", "TFrame10 0 80 796", "TFrame8 0 110 796"};
        QTest::newRow("level-1 editor below its box")
            << QList<int>{int(K::CheckBox1), int(K::ValueEditor1)}
            << QStringList{"TFrame3 0 20 795", "TFrame7 0 50 796"};
    }
    void placesAndClasses()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(QStringList, expected);
        PreviewFixture f;
        // IDs count from 1 in list order, and the captions are the same short word, so the
        // differences between the data rows come from the kinds.
        for (int i = 0; i < kinds.size(); ++i)
            f.add(K(kinds[i]), QString::number(i + 1), QStringLiteral("Тест"));
        QVERIFY(f.run());
        QStringList actual;
        for (QWidget *frame : f.frames())
            actual << QStringLiteral("%1 %2 %3 %4").arg(QString::fromLatin1(frame->metaObject()->className()))
                          .arg(frame->x()).arg(frame->y()).arg(frame->width());
        QCOMPARE(actual, expected);
        // The last frame stands in the lowest row, so its Top gives the number of rows: 80 gives
        // (80 - 20) / 30 + 1 = 3, and the header must then be 27 + 90 = 117 high.
        const int rows = (f.frames().last()->y() - 20) / 30 + 1;
        QCOMPARE(f.header->height(), 27 + 30 * rows);
    }

    void treeNodesAndLists()
    {
        PreviewFixture f;
        f.add(K::Label, "1", "Заголовок");
        f.add(K::CheckBox1, "2", "Танк");
        f.add(K::ValueEditor1, "3", "Цена");
        f.add(K::RadioButton, "4", "Вариант");
        f.add(K::ValueEditor2, "5", "Число");
        f.add(K::CheckBox2, "6", "Броня");
        QVERIFY(f.run());
        QCOMPARE(f.build.nodeTexts, (QStringList{"1 (LABEL)", "2 (CheckBox 1)", "3 (ValueEditor 1)", "4 (RadioButton)",
                                                 "5 (ValueEditor 2)", "6 (CheckBox 2)"}));
        QCOMPARE(f.build.nodeIds, (QStringList{"1", "2", "3", "4", "5", "6"}));
        // The label and the level-1 box are the two top nodes. The box holds elements 3, 4 and 6,
        // and element 5 hangs one level deeper, under the radio button.
        QCOMPARE(f.root->childCount(), 2);
        QTreeWidgetItem *box = f.root->child(1);
        // The role is read from the check box's own node, which carries the value editor image
        // here; its first child is a value editor.
        QCOMPARE(box->data(0, kNodeImageRole).toInt(), kValueEditorNodeImage);
        QCOMPARE(box->childCount(), 3);
        QCOMPARE(box->child(1)->child(0)->text(0), QStringLiteral("5 (ValueEditor 2)"));
        QVERIFY(box->isExpanded());
        // frame() counts from 0, so frame(1) is the box with ID 2, the number that ends its object
        // name.
        QCOMPARE(f.frame(1)->objectName(), QStringLiteral("TIRNO_1_1_A_B_2"));
    }

    void dropDownHoldsTheRadioCaptions()
    {
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Эпоха");
        f.add(K::RadioButton, "2", "Древность");
        f.add(K::RadioButton, "3", "Средневековье");
        f.add(K::RadioButton, "4", "Новое время");
        // An attribute entry is an ID line followed by its value; this one turns on the drop-down
        // list of element 1.
        f.attribute("Combobox_list", {"ID=1", "1"});
        QVERIFY(f.run());
        const FrameParts box = PartsOf(f.frame(0));
        // The drop-down makes the box two rows high, 60 instead of 30, and moves the frames below
        // it: the radio buttons stand at 80, 110 and 140, and the header counts 2 + 3 = 5 rows.
        QCOMPARE(f.frame(0)->height(), 60);
        // isVisibleTo() asks whether the list would show together with its frame, so the check
        // holds even while the window itself is not shown; isVisible() would be false then.
        QVERIFY(box.dropDown->isVisibleTo(f.frame(0)));
        QCOMPARE(box.dropDown->count(), 3);
        QCOMPARE(box.dropDown->itemText(2), QStringLiteral("Новое время"));
        QCOMPARE(box.dropDown->currentIndex(), 0);
        QCOMPARE(f.frame(1)->y(), 80);
        QCOMPARE(f.frame(3)->y(), 140);
        QCOMPARE(f.header->height(), 27 + 5 * 30);
    }

    void valueEditorRangeAndSteps_data()
    {
        QTest::addColumn<bool>("readStored");
        QTest::addColumn<QByteArray>("incrementFile");
        QTest::addColumn<QStringList>("pendingBefore");
        QTest::addColumn<int>("step");
        QTest::newRow("no step anywhere") << false << QByteArray() << QStringList() << 1;
        QTest::newRow("stored step on the first build") << true << QByteArray("5\r\n") << QStringList() << 5;
        // The pairs are appended as 3, 2, 9, 4 under one ID and the result is 4: neither the
        // largest nor the first wins. The file's 5 plays no part, because reading stored steps is
        // off.
        QTest::newRow("pending steps: the last pair counts") << false << QByteArray("5\r\n")
                                                              << QStringList{"3", "2", "9", "4"} << 4;
        // The file is the same as in the first-build row and only the flag differs, so the step
        // falls back to 1.
        QTest::newRow("stored step ignored after the first build") << false << QByteArray("5\r\n") << QStringList() << 1;
    }
    void valueEditorRangeAndSteps()
    {
        QFETCH(bool, readStored);
        QFETCH(QByteArray, incrementFile);
        QFETCH(QStringList, pendingBefore);
        QFETCH(int, step);
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Танк");
        // The last three arguments are the minimum, the maximum and the starting position, checked
        // below as 0, 10 and 5.
        f.add(K::ValueEditor1, "3", "Цена", 0, 10, 5);
        if (!incrementFile.isEmpty())
            f.file("ID_3/Increment.ini", incrementFile);
        for (const QString &s : pendingBefore)
            f.pending.append(QStringLiteral("3"), s);
        // The flag has to be set before run(), since the build decides from it whether
        // Increment.ini counts.
        f.build.readStoredIncrements = readStored;
        QVERIFY(f.run());
        const FrameParts editor = PartsOf(f.frame(1));
        QCOMPARE(editor.upDown->minimum(), 0);
        QCOMPARE(editor.upDown->maximum(), 10);
        QCOMPARE(editor.upDown->position(), 5);
        QCOMPARE(editor.upDown->increment(), step);
        // A step read from the file also joins the pending ones, without its line end. value_or()
        // turns a missing step into an empty text, which fails the comparison instead of reading
        // an empty optional.
        if (readStored)
            QCOMPARE(f.pending.stepOf(QStringLiteral("3")).value_or(QString()), QStringLiteral("5"));
    }

    void headerTexts()
    {
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Танк");
        QVERIFY(f.run({QStringLiteral("Танки"), QStringLiteral("0.2"), QStringLiteral("Иван"),
                       QStringLiteral("a@b.example"), QStringLiteral("http://kelvorn.example/t")}));
        QCOMPARE(f.header->NTCPanelX->text(), QStringLiteral("Танки [ версия 0.2, автор: Иван ]"));
        // With an e-mail address and a link the header's top part is 42 high instead of 27; the
        // other 30 is the single row of the box.
        QCOMPARE(f.header->height(), 42 + 30);
        QVERIFY(f.header->NTCLabelX1->isVisibleTo(f.header));
        QCOMPARE(f.header->NTCLabelX1->toolTip(), QStringLiteral("http://kelvorn.example/t"));
        // The second run uses the same fixture without e-mail and link, so it also shows that the
        // taller header and the label do not stay behind from the first run.
        QVERIFY(f.run({QStringLiteral("Танки"), QStringLiteral("0.2"), QStringLiteral("Иван"), {}, {}}));
        QCOMPARE(f.header->height(), 27 + 30);
        QVERIFY(!f.header->NTCLabel70->isVisibleTo(f.header));
    }

    // The header fills the scroll box's width, which Windows' wider scroll bar narrows below the
    // header's design width; only a box narrower than a label row scrolls sideways.
    void headerFillsTheScrollBoxWidth_data()
    {
        QTest::addColumn<int>("viewport");
        QTest::addColumn<int>("header");
        QTest::newRow("wider than designed") << 900 << 900;
        QTest::newRow("Windows scroll bar") << 799 << 799;
        // The header takes the larger of the view's width and 796, the width of a label row. At
        // 700 it stays at 796 and 796 - 700 = 96 is left to scroll.
        QTest::newRow("narrower than a label row") << 700 << 796;
    }

    void headerFillsTheScrollBoxWidth()
    {
        QFETCH(int, viewport);
        QFETCH(int, header);
        PreviewFixture f;
        f.add(K::Label, "1", "Заголовок");
        // A hidden widget gets its resize event only when it is shown, so the box is shown first;
        // otherwise the viewport would not yet follow the resize below.
        f.scrollBox.show();
        // The outer width includes the borders and any scroll bar. Adding the present difference
        // between box and viewport makes the viewport itself come out at the wanted width, which
        // the next line confirms before the build.
        f.scrollBox.resize(viewport + f.scrollBox.width() - f.scrollBox.viewport()->width(), 500);
        QCOMPARE(f.scrollBox.viewport()->width(), viewport);
        QVERIFY(f.run());
        QCOMPARE(f.header->width(), header);
        QCOMPARE(f.scrollBox.horizontalScrollBar()->maximum(), header - viewport);
    }

    // Carriers, hints, the screenshot frame and the unit-information button.
    void carriersAndAttachments()
    {
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "R&D");
        // A hint entry has three lines: the ID, the Russian hint and the English hint, which is
        // empty here but still keeps its place.
        f.attribute("Hints", {"ID=1", QStringLiteral("Подсказка"), ""});
        // The file holds one letter and no picture, so its presence is enough to give the box a
        // TFrame4 instead of the TFrame3 it has in placesAndClasses.
        f.file("ID_1/screenshot.jpg", "x");
        f.file("ID_1/InfoBigRus.txt", "1\r\n");
        QVERIFY(f.run());
        auto *frame = qobject_cast<TFrame4 *>(f.frame(0));
        QVERIFY(frame);
        // A single & in a Qt button text marks a shortcut letter and is not drawn, so the caption
        // must reach the control with the sign doubled.
        QCOMPARE(frame->NTCCheckBoxX->text(), QStringLiteral("R&&D"));
        QCOMPARE(frame->NTCTranslate->toolTip(), QStringLiteral("R&&D eng"));
        QCOMPARE(frame->NTCCheckBoxX->toolTip(), QStringLiteral("Подсказка"));
        QCOMPARE(frame->NTC_ID->toolTip(), f.folder() + QStringLiteral("/ID_1"));
        QCOMPARE(frame->NTCButtonX->toolTip(), f.folder() + QStringLiteral("/ID_1/screenshot.jpg"));
        QVERIFY(frame->BitBtn1->isVisibleTo(frame));
    }

    void twoColumnRule_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("pendingBefore");
        QTest::addColumn<bool>("fullRow");
        QTest::addColumn<bool>("rightHalf");
        QTest::addColumn<bool>("pendingAfter");
        // A width above the threshold takes the full row and clears the pending left half. 385
        // against 385 is not above it, so that box takes the left half and leaves the right one
        // pending. With threshold 0, which stands for a box with children, even a width of 30 is
        // too wide.
        QTest::newRow("wide box: full row") << 400 << 385 << true << true << false << false;
        QTest::newRow("at the threshold: half") << 385 << 385 << false << false << false << true;
        QTest::newRow("second short box: right half") << 100 << 385 << true << false << true << false;
        QTest::newRow("children: threshold 0") << 30 << 0 << true << true << false << false;
    }
    void twoColumnRule()
    {
        QFETCH(int, width);
        QFETCH(int, threshold);
        QFETCH(bool, pendingBefore);
        QFETCH(bool, fullRow);
        QFETCH(bool, rightHalf);
        QFETCH(bool, pendingAfter);
        // PlaceCheckBox both reads and changes this flag: it goes in as "a left half waits for a
        // partner" and comes out as the state for the next box.
        bool pending = pendingBefore;
        const RowPlacement place = PlaceCheckBox(width, threshold, pending);
        QCOMPARE(place.fullRow, fullRow);
        QCOMPARE(place.rightHalf, rightHalf);
        QCOMPARE(pending, pendingAfter);
    }

    void captionWidthIsCapped()
    {
        const QString longCaption(300, QLatin1Char('W'));
        // 300 wide letters exceed both limits, so the result is the limit passed as the last
        // argument.
        QCOMPARE(CheckBoxCaptionWidth(longCaption, QString(), 744), 744);
        QCOMPARE(CheckBoxCaptionWidth(longCaption, QString(), 766), 766);
        // The shown caption is the same on both sides; the longer English one alone makes the
        // result wider.
        QVERIFY(CheckBoxCaptionWidth(QStringLiteral("a"), QStringLiteral("a much longer English caption"), 766)
                > CheckBoxCaptionWidth(QStringLiteral("a"), QStringLiteral("b"), 766));
    }

    // Only frames in and near the view are shown; scrolling and a taller view show the others.
    void framesOutOfViewAreHidden()
    {
        PreviewFixture f;
        // 100 labels take 100 rows of 30, so the header is far taller than the view and some
        // frames must lie out of reach.
        for (int i = 1; i <= 100; ++i)
            f.add(K::Label, QString::number(i), QStringLiteral("Строка"));
        // isVisible() is true only when the parents are shown too, so the box has to be on screen
        // before frames are checked.
        f.scrollBox.show();
        QVERIFY(f.run());
        auto check = [&](const char *where) {
            // Scrolling moves the header up, so its negated position is the view's top left corner
            // in the header's own coordinates, the same ones the frames use.
            const QRect view(-f.header->pos(), f.scrollBox.viewport()->size());
            // Frames up to this distance from the view may be shown or hidden, and the checks
            // leave them alone; those inside the view must show and those beyond the distance must
            // be hidden.
            const int reach = qMax(view.height(), int(TFrame2::kViewMargin));
            int shown = 0;
            for (QWidget *frame : f.frames()) {
                if (frame->geometry().intersects(view))
                    QVERIFY2(frame->isVisible(), where);
                if (frame->y() > view.bottom() + reach || frame->geometry().bottom() < view.top() - reach)
                    QVERIFY2(frame->isHidden(), where);
                shown += frame->isVisible() ? 1 : 0;
            }
            // Rules out the two trivial outcomes, a preview with no frame shown and one with all
            // of them shown.
            QVERIFY2(shown > 0 && shown < f.frames().size(), where);
        };
        check("after the build");
        f.scrollBox.verticalScrollBar()->setValue(2000);
        check("scrolled down");
        f.scrollBox.resize(826, 1200);
        check("in a taller view");
        f.scrollBox.verticalScrollBar()->setValue(0);
        check("back at the top");
    }

    // Tab, Shift+Tab and Enter in a number field reach the next control across a run of labels
    // taller than the view, and the view follows the focus there.
    void keysReachControlsOutOfView_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "2" << "63";
        // Qt reports Shift+Tab as Key_Backtab, and the test sends it with the Shift modifier.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << "63" << "2";
        QTest::newRow("Enter in a number field") << int(Qt::Key_Return) << "2" << "63";
    }
    void keysReachControlsOutOfView()
    {
        QFETCH(int, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        PreviewFixture f;
        f.add(K::CheckBox1, "1", "Танк");
        f.add(K::ValueEditor1, "2", "Цена");
        // 60 labels of 30 put 1800 pixels between the two controls, so the target starts out of
        // view.
        for (int i = 3; i <= 62; ++i)
            f.add(K::Label, QString::number(i), QStringLiteral("Строка"));
        f.add(K::CheckBox1, "63", "Пушка");
        f.scrollBox.show();
        // Keyboard focus exists only in the active window; without this and the wait,
        // focusWidget() would not return the field.
        f.scrollBox.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.scrollBox));
        QVERIFY(f.run());
        // IDs run from 1 in the order added, so ID 63 is frame(62). The cast gives both branches
        // of the conditional a common type.
        auto control = [&](const QString &id) -> QWidget * {
            const FrameParts parts = PartsOf(f.frame(id.toInt() - 1));
            return parts.numberField ? static_cast<QWidget *>(parts.numberField) : parts.checkBox;
        };
        PartsOf(f.frame(0)).checkBox->click();  // the value editor follows its box
        // A disabled field does not accept the focus, so the keys would have no starting point.
        QVERIFY(control("2")->isEnabled());
        // Frames far from the view are hidden, and a hidden control cannot take the focus, so the
        // starting frame is scrolled into view first.
        f.scrollBox.ensureWidgetVisible(f.frame(from.toInt() - 1));
        control(from)->setFocus();
        QCOMPARE(QApplication::focusWidget(), control(from));
        QTest::keyClick(control(from), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), control(to));
        QVERIFY(control(to)->isVisible());
        if (key != Qt::Key_Return) {  // Enter moves the focus without scrolling
            const QRect view(-f.header->pos(), f.scrollBox.viewport()->size());
            QVERIFY(f.frame(to.toInt() - 1)->geometry().intersects(view));
        }
    }

    // A failure ends the build where it happened: frames so far stay, nothing is expanded.
    void failureStopsTheBuild_data()
    {
        QTest::addColumn<QString>("broken");
        // The bad input sits at element 2 in this row and at element 3 in the other two, with
        // element 4 always after it.
        QTest::newRow("level-1 ID not a number") << "id";
        QTest::newRow("hint entry cut short") << "hints";
        QTest::newRow("step not a number") << "step";
    }
    void failureStopsTheBuild()
    {
        QFETCH(QString, broken);
        PreviewFixture f;
        f.add(K::Label, "1", "Заголовок");
        f.add(K::CheckBox1, broken == "id" ? "X2" : "2", "Танк");
        f.add(K::ValueEditor1, "3", "Цена");
        f.add(K::CheckBox1, "4", "Другое");
        // A complete entry has two texts after its ID line; this one ends after the first.
        if (broken == "hints")
            f.attribute("Hints", {"ID=3", "only one line"});
        if (broken == "step")
            f.pending.append("3", "abc");
        QStringList codes;
        SetErrorSinkHandler([&](const QString &code) { codes << code; });
        QVERIFY(!f.run());
        // The list must hold exactly one code, so the failure is reported once, and with the same
        // code for all three causes.
        QCOMPARE(codes, QStringList{"12.042-06"});
        QVERIFY(!f.frames().isEmpty());
        // Four elements were added, so fewer than four frames shows that the build did not go on
        // past the bad one; the label before it accounts for the check that some frame exists.
        QVERIFY(f.frames().size() < 4);
        QVERIFY(!f.root->isExpanded());
    }
};

// Supplies main() with a QApplication for the widgets. The .moc include after it is needed because
// a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PreviewBuildTest)
#include "tst_previewbuild.moc"
