// The preview's frame classes: their controls as designed, the header's links, the value
// editors' number fields and up-downs, and the viewer buttons.
#include "Desktop.h"
#include "ErrorSink.h"
#include "FrameActions.h"
#include "FrameCommon.h"
#include "FrameTIRNOCheckBox1wSS.h"
#include "FrameTIRNOCheckBox1woSS.h"
#include "FrameTIRNOCheckBox2wSS.h"
#include "FrameTIRNOCheckBox2woSS.h"
#include "FrameTIRNOLabel.h"
#include "FrameTIRNOPanel.h"
#include "FrameTIRNORadioButtonwSS.h"
#include "FrameTIRNORadioButtonwoSS.h"
#include "FrameTIRNOUpDown1.h"
#include "FrameTIRNOUpDown2.h"
#include "FrameWidgets.h"
#include "TestSupport.h"
#include "UnitInfoUnitForm.h"
#include "UnitTIRNOScreenShot.h"
#include "UpDown.h"
#include "ViewerPaths.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Turns the class name from a data row into a new frame, so one test body can serve several
// classes. The frame has no parent and belongs to the caller, which puts it into a unique_ptr. An
// unknown name ends the program, so a mistyped row cannot go unnoticed.
QWidget *makeFrame(const QString &name)
{
    if (name == QLatin1String("TFrame2")) return new TFrame2;
    if (name == QLatin1String("TFrame3")) return new TFrame3;
    if (name == QLatin1String("TFrame4")) return new TFrame4;
    if (name == QLatin1String("TFrame5")) return new TFrame5;
    if (name == QLatin1String("TFrame6")) return new TFrame6;
    if (name == QLatin1String("TFrame7")) return new TFrame7;
    if (name == QLatin1String("TFrame8")) return new TFrame8;
    if (name == QLatin1String("TFrame10")) return new TFrame10;
    if (name == QLatin1String("TFrame11")) return new TFrame11;
    if (name == QLatin1String("TFrame12")) return new TFrame12;
    qFatal("unknown frame %s", qPrintable(name));
}

// Bits for the state column of controlsAsDesigned(). A row takes one from each pair, for example
// Shown | Disabled = 1 + 8 = 9. The test reads only Hidden and Enabled; the other two make the
// opposite case readable in the table.
enum State { Shown = 1, Hidden = 2, Enabled = 4, Disabled = 8 };

// Sends the move straight to the widget, so the result depends neither on where the real pointer
// is nor on mouse tracking, without which Qt delivers no moves while no button is held.
void mouseMove(QWidget *widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Returns the path it was given, so a caller can create the picture and name it in one statement.
// A failed save, for example where Qt lacks its JPEG plugin, ends the program, since a test
// without its picture would prove nothing.
QString makeJpeg(const QString &path, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    if (!picture.save(path, "JPEG"))
        qFatal("cannot write test picture %s", qPrintable(path));
    return path;
}

} // namespace

// init() routes message boxes, modal windows, error codes, opened targets and beeps into the
// fields below, and the tests compare these records with what they expect. A test thus needs no
// user to close a dialog and starts no mail program or browser.
class FramesTest : public QObject
{
    Q_OBJECT

    QList<MessageRequest> messages;
    // Object names of the dialogs handed to the modal window handler, in order, such as "TForm5".
    QStringList windows;
    // Codes passed to the error sink. Several tests require this to stay empty, which shows that
    // an input was handled as an ordinary case and not as an error.
    QStringList codes;
    QStringList opened;
    int beeps = 0;

private slots:
    // Qt Test calls this before each test function and, for tests with data, before each row, so
    // records from one row never reach the next.
    void init()
    {
        messages.clear();
        windows.clear();
        codes.clear();
        opened.clear();
        beeps = 0;
        // Answers OK at once, so the code that asked goes on as if the user had closed the box.
        SetMessageDialogHandler([this](const MessageRequest &request) {
            messages << request;
            return int(AnswerOk);
        });
        // Only notes the dialog's name and returns without running it, so the click that opened it
        // comes back to the test.
        SetModalWindowHandler([this](QDialog *dialog) { windows << dialog->objectName(); });
        SetErrorSinkHandler([this](const QString &code) { codes << code; });
        SetShellOpenHandler([this](const QString &target) { opened << target; });
        SetBeepHandler([this] { ++beeps; });
    }

    void cleanup()
    {
        // The handlers capture this object. Taking them out after each test keeps a later call
        // from reaching it through them.
        SetMessageDialogHandler({});
        SetModalWindowHandler({});
        SetErrorSinkHandler({});
        SetShellOpenHandler({});
        SetBeepHandler({});
    }

    void frameSizes_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QSize>("size");
        QTest::newRow("TFrame2") << "TFrame2" << QSize(806, 42);
        QTest::newRow("TFrame3") << "TFrame3" << QSize(390, 30);
        QTest::newRow("TFrame4") << "TFrame4" << QSize(390, 30);
        QTest::newRow("TFrame5") << "TFrame5" << QSize(385, 30);
        QTest::newRow("TFrame6") << "TFrame6" << QSize(387, 30);
        QTest::newRow("TFrame7") << "TFrame7" << QSize(796, 30);
        QTest::newRow("TFrame8") << "TFrame8" << QSize(796, 30);
        QTest::newRow("TFrame10") << "TFrame10" << QSize(796, 30);
        QTest::newRow("TFrame11") << "TFrame11" << QSize(796, 30);
        QTest::newRow("TFrame12") << "TFrame12" << QSize(796, 30);
    }

    void frameSizes()
    {
        QFETCH(QString, frame);
        QFETCH(QSize, size);
        std::unique_ptr<QWidget> widget(makeFrame(frame));
        // Proves that the class has its own Q_OBJECT; without it the meta object would give the
        // name of the base class.
        QCOMPARE(widget->metaObject()->className(), frame.toLatin1());
        QCOMPARE(widget->size(), size);
        // The header is left out of the colour checks. An element frame must fill its own
        // background, since a child widget otherwise shows its parent's, and its Window colour
        // must equal Light.
        if (frame != QLatin1String("TFrame2")) {
            QVERIFY(widget->autoFillBackground());
            QCOMPARE(widget->palette().color(QPalette::Window), widget->palette().color(QPalette::Light));
        }
    }

    void controlsAsDesigned_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("state");
        // Builds the row name from frame and control, so a failure names both, and control names
        // that occur in several frames, such as BitBtn1, still give distinct rows.
        auto row = [](const char *frame, const char *control, QRect geometry, int state) {
            QTest::addRow("%s %s", frame, control) << frame << control << geometry << state;
        };
        row("TFrame2", "Panel146", QRect(0, 0, 806, 42), Shown | Enabled);
        row("TFrame2", "NTCPanelX", QRect(0, 0, 806, 19), Shown | Enabled);
        row("TFrame2", "NTCLabel70", QRect(6, 23, 45, 13), Shown | Enabled);
        row("TFrame3", "NTCCheckBoxX1", QRect(6, 1, 375, 28), Shown | Enabled);
        // The drop-down list starts at y 33, below the bottom of the 30 pixel high frame, so the
        // frame has to grow before the list can be seen.
        row("TFrame3", "NTCComboBox1", QRect(20, 33, 756, 21), Hidden | Disabled);
        row("TFrame3", "BitBtn1", QRect(364, 3, 21, 22), Hidden | Enabled);
        row("TFrame4", "NTCCheckBoxX", QRect(6, 1, 355, 28), Shown | Enabled);
        row("TFrame4", "NTCComboBox5", QRect(20, 33, 756, 21), Hidden | Disabled);
        row("TFrame4", "BitBtn1", QRect(342, 3, 21, 22), Hidden | Enabled);
        row("TFrame4", "BitBtn2", QRect(364, 3, 21, 22), Shown | Enabled);
        // Lies beyond the right edge of the 390 pixel wide frame and is hidden. It matters for its
        // tooltip, which holds the path of the screenshot that BitBtn2 opens.
        row("TFrame4", "NTCButtonX", QRect(776, 3, 21, 22), Hidden | Enabled);
        row("TFrame5", "NTCCheckBoxX2", QRect(20, 1, 341, 28), Shown | Disabled);
        row("TFrame5", "BitBtn1", QRect(342, 3, 21, 22), Hidden | Enabled);
        row("TFrame5", "BitBtn2", QRect(364, 3, 21, 22), Shown | Enabled);
        row("TFrame5", "NTCButtonX1", QRect(640, 3, 155, 22), Hidden | Enabled);
        row("TFrame6", "NTCCheckBoxX3", QRect(20, 1, 361, 28), Shown | Disabled);
        row("TFrame6", "BitBtn1", QRect(364, 3, 21, 22), Hidden | Enabled);
        // The up-down begins where the field ends: 20 + 49 = 69. In TFrame8 the pair stands 14
        // pixels further right, with 34 + 49 = 83.
        row("TFrame7", "NTCEditX", QRect(20, 5, 49, 21), Shown | Disabled);
        row("TFrame7", "NTCUpDownX", QRect(69, 5, 16, 21), Shown | Disabled);
        row("TFrame7", "NTCLabelX2", QRect(90, 8, 690, 17), Shown | Disabled);
        row("TFrame8", "NTCEditX1", QRect(34, 5, 49, 21), Shown | Disabled);
        row("TFrame8", "NTCUpDownX1", QRect(83, 5, 16, 21), Shown | Disabled);
        row("TFrame8", "NTCLabelX21", QRect(104, 8, 690, 17), Shown | Disabled);
        row("TFrame10", "NTCRadioButtonX1", QRect(20, 1, 751, 28), Shown | Disabled);
        row("TFrame10", "BitBtn1", QRect(770, 3, 21, 22), Hidden | Enabled);
        row("TFrame11", "NTCRadioButtonX", QRect(20, 1, 591, 28), Shown | Disabled);
        row("TFrame11", "NTCButtonX1", QRect(640, 3, 155, 22), Shown | Enabled);
        row("TFrame11", "BitBtn1", QRect(616, 3, 21, 22), Hidden | Enabled);
        row("TFrame12", "NTCLabelX25", QRect(8, 8, 780, 16), Shown | Enabled);
    }

    void controlsAsDesigned()
    {
        QFETCH(QString, frame);
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        QFETCH(int, state);
        std::unique_ptr<QWidget> widget(makeFrame(frame));
        auto *child = widget->findChild<QWidget *>(control);
        QVERIFY(child);
        QCOMPARE(child->geometry(), geometry);
        // isHidden() tells whether the control itself was hidden. isVisible() would be false for
        // all of them, because the frame is never shown in this test.
        QCOMPARE(child->isHidden(), bool(state & Hidden));
        QCOMPARE(child->isEnabled(), bool(state & Enabled));
    }

    // Every element frame carries its element data in hidden labels.
    void carriersAreHiddenLabels_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QStringList>("carriers");
        // A row lists the labels that must exist; further labels in a frame do not make the test
        // fail.
        const QStringList all{"NTCTranslate", "NTC_ID", "NTCTranslateHint"};
        QTest::newRow("TFrame3") << "TFrame3" << (all + QStringList{"Label1"});
        QTest::newRow("TFrame4") << "TFrame4" << (all + QStringList{"Label1"});
        QTest::newRow("TFrame5") << "TFrame5" << (all + QStringList{"Label1"});
        QTest::newRow("TFrame6") << "TFrame6" << (all + QStringList{"Label1"});
        QTest::newRow("TFrame7") << "TFrame7" << QStringList{"NTC_ID", "NTCTranslateHint"};
        QTest::newRow("TFrame8") << "TFrame8" << QStringList{"NTC_ID", "NTCTranslateHint"};
        QTest::newRow("TFrame10") << "TFrame10" << all;
        QTest::newRow("TFrame11") << "TFrame11" << all;
        QTest::newRow("TFrame12") << "TFrame12" << QStringList{"NTC_ID"};
    }

    void carriersAreHiddenLabels()
    {
        QFETCH(QString, frame);
        QFETCH(QStringList, carriers);
        std::unique_ptr<QWidget> widget(makeFrame(frame));
        // The frame must be shown first. In a frame that is not shown no label is visible, and the
        // check below would pass without proving anything.
        widget->show();
        for (const QString &name : carriers) {
            auto *label = widget->findChild<QLabel *>(name);
            QVERIFY2(label, qPrintable(name));
            QVERIFY(!label->isVisible());
        }
        // In the level-2 value editor the element ID label starts disabled: its state memory.
        if (auto *editor = qobject_cast<TFrame8 *>(widget.get()))
            QVERIFY(!editor->NTC_ID->isEnabled());
    }

    void radioButtonsDoNotExcludeEachOther()
    {
        // Two radio button frames on one panel can be checked at the same time, so exclusion
        // within a group is left to the code that drives the preview. That code must be able to
        // clear a button, which the later checks cover.
        QWidget panel;
        auto *first = new TFrame10(&panel);
        auto *second = new TFrame11(&panel);
        first->NTCRadioButtonX1->setChecked(true);
        second->NTCRadioButtonX->setChecked(true);
        QVERIFY(first->NTCRadioButtonX1->isChecked());
        first->NTCRadioButtonX1->setChecked(false); // code can clear a radio button
        QVERIFY(!first->NTCRadioButtonX1->isChecked());
        QVERIFY(second->NTCRadioButtonX->isChecked());
    }

    void tagsDefaultToZero()
    {
        TFrame5 frame;
        // A tag that was never set reads as 0, so it cannot be told from one set to 0. The frame
        // and the check box inside it hold separate tags.
        QCOMPARE(Tag(&frame), 0);
        SetTag(&frame, 7);
        SetTag(frame.NTCCheckBoxX2, 7);
        QCOMPARE(Tag(&frame), 7);
        QCOMPARE(Tag(frame.NTCCheckBoxX2), 7);
    }

    void clamp_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cleared shows the minimum") << 2 << 10 << "" << "2";
        QTest::newRow("above the maximum") << 0 << 5 << "9" << "5";
        QTest::newRow("below the minimum") << 3 << 10 << "1" << "3";
        QTest::newRow("in range unchanged") << 3 << 10 << "7" << "7";
        // The text "07" counts as 7, which lies within 0 to 10, so it is left as typed. Only a
        // text that is empty or out of range is replaced.
        QTest::newRow("leading zero kept in range") << 0 << 10 << "07" << "07";
        // With crossed limits 4 is both above the maximum 3 and below the minimum 5. The
        // correction has to come to rest, and it does so at the minimum, instead of switching
        // between the two limits.
        QTest::newRow("minimum above maximum settles") << 5 << 3 << "4" << "5";
    }

    void clamp()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TFrame7 frame;
        // The limits go in before the text, because the text is checked against them as soon as it
        // changes.
        frame.NTCUpDownX->setMinimum(minimum);
        frame.NTCUpDownX->setMaximum(maximum);
        frame.NTCEditX->setText(typed);
        QCOMPARE(frame.NTCEditX->text(), shown);
        // An emptied field is no number either, yet it is corrected to the minimum without an
        // error code, unlike the text "1x" in notANumberEndsWithTheFrameCode().
        QVERIFY(codes.isEmpty());
    }

    void typingIntoTheEmptiedFieldClamps()
    {
        TFrame8 frame;
        frame.NTCEditX1->setEnabled(true);
        frame.NTCUpDownX1->setMinimum(3);
        frame.NTCUpDownX1->setMaximum(10);
        frame.NTCUpDownX1->setPosition(5);
        QCOMPARE(frame.NTCEditX1->text(), QStringLiteral("5"));
        frame.NTCEditX1->clear();
        QCOMPARE(frame.NTCEditX1->text(), QStringLiteral("3"));
        // The selection makes the key replace the "3" instead of adding to it. The field then
        // holds "1", which is below the minimum, and is put back to "3"; the up-down has to end at
        // the same number.
        frame.NTCEditX1->selectAll();
        QTest::keyClick(frame.NTCEditX1, Qt::Key_1);
        QCOMPARE(frame.NTCEditX1->text(), QStringLiteral("3"));
        QCOMPARE(frame.NTCUpDownX1->position(), 3);
    }

    void notANumberEndsWithTheFrameCode_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("code");
        QTest::newRow("level 1") << "TFrame7" << "14.002-01";
        QTest::newRow("level 2") << "TFrame8" << "15.002-01";
    }

    void notANumberEndsWithTheFrameCode()
    {
        QFETCH(QString, frame);
        QFETCH(QString, code);
        std::unique_ptr<QWidget> widget(makeFrame(frame));
        // Searched by type, since the two frames name their field differently: NTCEditX and
        // NTCEditX1.
        auto *field = widget->findChild<QLineEdit *>();
        field->setText(QStringLiteral("1x")); // pasted text bypasses the key filter
        // The text is left as it is; unlike a number out of range, it is not replaced by a limit.
        // The code must be reported exactly once.
        QCOMPARE(field->text(), QStringLiteral("1x"));
        QCOMPARE(codes, QStringList{code});
    }

    void keyFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digit passes") << int(Qt::Key_4) << "4" << 0 << "124" << 0;
        QTest::newRow("letter dropped") << int(Qt::Key_A) << "a" << 0 << "12" << 1;
        QTest::newRow("Cyrillic letter dropped") << 0x0410 << "а" << 0 << "12" << 1;
        QTest::newRow("minus dropped") << int(Qt::Key_Minus) << "-" << 0 << "12" << 1;
        QTest::newRow("blank dropped") << int(Qt::Key_Space) << " " << 0 << "12" << 1;
        // Ctrl+V arrives as a control character and is dropped with a beep like a letter.
        // Backspace is a control character too, but it has to pass, or nothing could be deleted.
        QTest::newRow("paste key dropped") << int(Qt::Key_V) << "\x16" << int(Qt::ControlModifier) << "12" << 1;
        QTest::newRow("backspace passes") << int(Qt::Key_Backspace) << "\b" << 0 << "1" << 0;
        // An arrow key carries no text, so there is no character to refuse and no reason to beep.
        QTest::newRow("arrow passes quietly") << int(Qt::Key_Left) << "" << 0 << "12" << 0;
    }

    void keyFilter()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        TFrame7 frame;
        frame.NTCEditX->setEnabled(true);
        // Leaves room for 124, the result of the digit row. With a lower maximum the number would
        // be clamped, and the test could not see what the key filter did.
        frame.NTCUpDownX->setMaximum(999);
        frame.NTCEditX->setText(QStringLiteral("12"));
        // With the cursor at the end, a digit is appended to "12" and backspace removes the 2, as
        // the rows expect.
        frame.NTCEditX->setCursorPosition(2);
        // Built by hand because the row fixes the key, its text and the modifiers separately, for
        // instance the Cyrillic letter with its own key code.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(frame.NTCEditX, &press);
        QCOMPARE(frame.NTCEditX->text(), result);
        // The fetched value has the same name as the member and hides it, so the counter must be
        // reached through this.
        QCOMPARE(this->beeps, beeps);
    }

    void enterMovesFocusThenBeeps()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *frame = new TFrame8;
        auto *next = new QLineEdit;
        next->setObjectName(QStringLiteral("next"));
        layout->addWidget(frame);
        layout->addWidget(next);
        frame->NTCEditX1->setEnabled(true);
        // The up-down is enabled as well, so the test would notice if Enter moved the focus to it
        // and not to the next field.
        frame->NTCUpDownX1->setEnabled(true);
        window.show();
        frame->NTCEditX1->setFocus();
        // Asks the window for its focus child, which is known even when the window is not the
        // active one, as can happen in an unattended run.
        QCOMPARE(window.focusWidget(), frame->NTCEditX1);
        QTest::keyClick(frame->NTCEditX1, Qt::Key_Return);
        QCOMPARE(window.focusWidget(), next);
        QCOMPARE(beeps, 1);
        // Enter must move on without changing the number, which is still the initial 0.
        QCOMPARE(frame->NTCEditX1->text(), QStringLiteral("0"));
    }

    void upDownWraps_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("increment");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("position");
        QTest::newRow("up inside the range") << 0 << 10 << 1 << 5 << true << 6;
        QTest::newRow("up at the maximum wraps to the minimum") << 0 << 10 << 1 << 10 << true << 0;
        QTest::newRow("down at the minimum wraps to the maximum") << 2 << 10 << 1 << 2 << false << 10;
        // 9 + 3 = 12 is past the maximum 10, so the position becomes the minimum 0. The amount
        // beyond the limit is not carried over.
        QTest::newRow("step past the maximum wraps") << 0 << 10 << 3 << 9 << true << 0;
        // 4 - 4 = 0 is below the minimum 1, so the position becomes the maximum 10.
        QTest::newRow("step past the minimum wraps") << 1 << 10 << 4 << 4 << false << 10;
        QTest::newRow("larger step inside the range") << 0 << 100 << 5 << 20 << false << 15;
    }

    void upDownWraps()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, increment);
        QFETCH(int, start);
        QFETCH(bool, up);
        QFETCH(int, position);
        TFrame7 frame;
        UpDown *upDown = frame.NTCUpDownX;
        upDown->setEnabled(true);
        // The range is set before the start position, so the start already lies inside it when it
        // is set.
        upDown->setMinimum(minimum);
        upDown->setMaximum(maximum);
        upDown->setPosition(start);
        upDown->setIncrement(increment);
        (up ? upDown->upButton() : upDown->downButton())->click();
        QCOMPARE(upDown->position(), position);
        // The field has to show the new position after a wrap as well as after a plain step.
        QCOMPARE(frame.NTCEditX->text(), QString::number(position));
    }

    // Three characters is what may be typed; a number set by the program or reached with the
    // up-down is shown whole, and the up-down keeps it.
    void numbersLongerThanThreeCharacters_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("step");  // up-down clicks: 1 up, -1 down, 0 none
        QTest::addColumn<QString>("shown");
        QTest::newRow("level 1: default 1500") << "TFrame7" << 0 << 5000 << 1500 << 0 << "1500";
        QTest::newRow("level 2: default 1500") << "TFrame8" << 0 << 5000 << 1500 << 0 << "1500";
        // 999 + 1 gives four characters. The field must show "1000" and not cut it to "100", which
        // would also pull the up-down back to 100.
        QTest::newRow("level 1: up past 999") << "TFrame7" << 0 << 5000 << 999 << 1 << "1000";
        QTest::newRow("level 2: up past 999") << "TFrame8" << 0 << 5000 << 999 << 1 << "1000";
        // The minus sign counts as a character, so "-99" already fills the three that may be typed
        // and the step to -100 passes that length.
        QTest::newRow("level 1: down below -99") << "TFrame7" << -500 << 0 << -99 << -1 << "-100";
        QTest::newRow("level 2: down below -99") << "TFrame8" << -500 << 0 << -99 << -1 << "-100";
        // Covers the exact limit: with three characters in the field, a fourth is already refused.
        QTest::newRow("level 1: three digits") << "TFrame7" << 0 << 5000 << 999 << 0 << "999";
    }

    void numbersLongerThanThreeCharacters()
    {
        QFETCH(QString, frame);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, start);
        QFETCH(int, step);
        QFETCH(QString, shown);
        std::unique_ptr<QWidget> widget(makeFrame(frame));
        // One field and one up-down are found by type, so the same body works for both levels
        // although their object names differ.
        auto *field = widget->findChild<QLineEdit *>();
        auto *upDown = widget->findChild<UpDown *>();
        field->setEnabled(true);
        upDown->setEnabled(true);
        upDown->setMinimum(minimum);
        upDown->setMaximum(maximum);
        upDown->setPosition(start);
        if (step)
            (step > 0 ? upDown->upButton() : upDown->downButton())->click();
        QCOMPARE(field->text(), shown);
        QCOMPARE(upDown->position(), shown.toInt());
        // No fourth character can be typed.
        field->end(false);
        QTest::keyClick(field, Qt::Key_0);
        // An accepted zero would show here even after clamping: 999 would become 9990 and then the
        // maximum 5000, and -100 would become -1000 and then the minimum -500.
        QCOMPARE(field->text(), shown);
        QVERIFY(codes.isEmpty());
    }

    void upDownFollowsTheTypedNumber()
    {
        TFrame7 frame;
        frame.NTCUpDownX->setMaximum(20);
        frame.NTCEditX->setText(QStringLiteral("12"));
        QCOMPARE(frame.NTCUpDownX->position(), 12);
        // The step must start from the typed 12 and give 13. An up-down that had kept its old
        // position would count on from there.
        frame.NTCUpDownX->stepUp();
        QCOMPARE(frame.NTCEditX->text(), QStringLiteral("13"));
    }

    void headerLinkColours()
    {
        // A link is blue at rest and red under the mouse. The moves go to the neighbouring parts,
        // NTCPanelX, NTCLabel70 and Panel146 in turn, because a move over any of these must turn
        // the link blue again.
        TFrame2 header;
        header.show();
        header.NTCLabelX->setText(QStringLiteral("author@example.org"));
        QCOMPARE(header.NTCLabelX->linkColor(), QColor(Qt::blue));
        QCOMPARE(header.NTCLabelX1->linkColor(), QColor(Qt::blue));

        mouseMove(header.NTCLabelX);
        QCOMPARE(header.NTCLabelX->linkColor(), QColor(Qt::red));
        mouseMove(header.NTCPanelX);
        QCOMPARE(header.NTCLabelX->linkColor(), QColor(Qt::blue));

        mouseMove(header.NTCLabelX1);
        QCOMPARE(header.NTCLabelX1->linkColor(), QColor(Qt::red));
        mouseMove(header.NTCLabel70);
        QCOMPARE(header.NTCLabelX1->linkColor(), QColor(Qt::blue));

        // Goes from one link straight to the other and then to the panel. Whatever colours hold in
        // between, both links must be blue at the end.
        mouseMove(header.NTCLabelX);
        mouseMove(header.NTCLabelX1);
        mouseMove(header.Panel146);
        QCOMPARE(header.NTCLabelX->linkColor(), QColor(Qt::blue));
        QCOMPARE(header.NTCLabelX1->linkColor(), QColor(Qt::blue));
        QVERIFY(codes.isEmpty());
    }

    void headerLinksOpen()
    {
        TFrame2 header;
        header.show();
        header.NTCLabelX->setText(QStringLiteral("author@example.org"));
        // The forum link shows a fixed caption, so its target is taken from the tooltip. The mail
        // link takes its target from the address in its text, with "mailto:" put in front.
        header.NTCLabelX1->setToolTip(QStringLiteral("https://forum.example.org/topic/12"));
        QTest::mouseClick(header.NTCLabelX, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseClick(header.NTCLabelX1, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(opened, (QStringList{"mailto:author@example.org", "https://forum.example.org/topic/12"}));
    }

    void linksAreSizedToTheirText()
    {
        TFrame2 header;
        const QString forum = header.NTCLabelX1->text();
        QCOMPARE(forum, QStringLiteral("Обсуждение на форуме >>>"));
        // The forum link is anchored at its right end: x + width = 789, which is 17 pixels from
        // the edge of the 806 pixel wide header, whatever width the font gives the text.
        QCOMPARE(header.NTCLabelX1->x() + header.NTCLabelX1->width(), 789);
        header.NTCLabelX->setText(QStringLiteral("a@b.c"));
        // Widths are compared with each other and not with fixed numbers, since they depend on the
        // font of the system.
        const int shortWidth = header.NTCLabelX->width();
        header.NTCLabelX->setText(QStringLiteral("a.much.longer.address@example.org"));
        QCOMPARE(header.NTCLabelX->x(), 54);
        QVERIFY(header.NTCLabelX->width() > shortWidth);
    }

    // However long the e-mail address, its link ends before the forum link: a long one is shown
    // shortened, with the whole address as its hint, and a click still writes to the whole address.
    void longEmailEndsBeforeTheForumLink_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("short") << 20;
        QTest::newRow("79") << 79;
        QTest::newRow("80") << 80;
        QTest::newRow("200") << 200;
    }

    void longEmailEndsBeforeTheForumLink()
    {
        QFETCH(int, length);
        TFrame2 header;
        header.show();
        // "@example.org" has 12 characters, so a length of 20 gives eight letters w plus these 12.
        // The wide letter makes the address need much room for its length.
        const QString address = QString(length - 12, QLatin1Char('w')) + QStringLiteral("@example.org");
        header.NTCLabelX->setText(address);
        header.NTCLabelX1->setToolTip(QStringLiteral("https://forum.example.org/topic/12"));
        const QRect email = header.NTCLabelX->geometry(), forum = header.NTCLabelX1->geometry();
        // QRect::right() is the last pixel inside the rectangle, so the strict comparison means
        // that the two links share no pixel.
        QVERIFY2(email.right() < forum.left(), qPrintable(QStringLiteral("%1 %2").arg(email.right()).arg(forum.left())));
        // The shown text must fit into the link's width; otherwise the label would cut it off
        // without any sign that something is missing.
        QVERIFY(header.NTCLabelX->fontMetrics().horizontalAdvance(header.NTCLabelX->text()) <= email.width());
        const bool shortened = header.NTCLabelX->text() != address;
        // Only the two extremes are certain. Whether 79 or 80 characters fit depends on the font,
        // so for these the test accepts either result and checks that the tooltip agrees with it.
        if (length == 20 || length == 200)
            QCOMPARE(shortened, length == 200);
        QCOMPARE(header.NTCLabelX->toolTip(), shortened ? address : QString());
        // caption() returns the whole address even when text() holds the shortened one, so code
        // that needs the address must not read text().
        QCOMPARE(header.NTCLabelX->caption(), address);
        QTest::mouseClick(header.NTCLabelX, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(opened, QStringList{"mailto:" + address});
    }

    void headerBottomLabelsFollowItsHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("labelsTop");
        // The labels keep their distance from the bottom edge: 42 - 23, 102 - 83 and 27 - 8 all
        // give 19. The second row is 60 pixels higher than the design, which is two element frames
        // of 30.
        QTest::newRow("design") << 42 << 23;
        QTest::newRow("two rows more") << 102 << 83;
        QTest::newRow("without links") << 27 << 8;
    }

    void headerBottomLabelsFollowItsHeight()
    {
        QFETCH(int, height);
        QFETCH(int, labelsTop);
        TFrame2 header;
        header.show();
        // Passes through another height first, so the design row also goes through a real change;
        // resizing from 42 to 42 would do nothing.
        header.resize(806, 82);
        header.resize(806, height);
        QCOMPARE(header.Panel146->geometry(), QRect(0, 0, 806, height));
        // Only the lower labels move with the height; the panel at the top keeps its 19 pixels.
        QCOMPARE(header.NTCPanelX->height(), 19);
        QCOMPARE(header.NTCLabel70->pos(), QPoint(6, labelsTop));
        QCOMPARE(header.NTCLabelX->pos(), QPoint(54, labelsTop));
        QCOMPARE(header.NTCLabelX1->y(), labelsTop);
        QCOMPARE(header.NTCLabelX1->x() + header.NTCLabelX1->width(), 789);
    }

    void elementFramesInCreationOrder()
    {
        // raise() moves a widget to the end of its parent's list of children, so that list alone
        // does not give the creation order. The order matters because the behaviour tests address
        // elements by their index in ElementFrames(). A deleted frame must drop out without
        // leaving a dangling pointer.
        TFrame2 header;
        auto *first = new TFrame3(header.Panel146);
        auto *second = new TFrame7(header.Panel146);
        auto *third = new TFrame12(header.Panel146);
        second->raise(); // stacking must not change the order
        QCOMPARE(header.ElementFrames(), (QList<QWidget *>{first, second, third}));
        delete second;
        QCOMPARE(header.ElementFrames(), (QList<QWidget *>{first, third}));
    }

    void screenshotButtonsOpenTheViewer_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("pathButton");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("code");
        QTest::newRow("TFrame4") << "TFrame4" << "NTCButtonX" << "BitBtn2" << "11.001-01";
        QTest::newRow("TFrame5") << "TFrame5" << "NTCButtonX1" << "BitBtn2" << "12.001-01";
        // Here the button that carries the path is also the one to click. In the two rows above, a
        // hidden button carries it and BitBtn2 is clicked.
        QTest::newRow("TFrame11") << "TFrame11" << "NTCButtonX1" << "NTCButtonX1" << "12.001-01";
    }

    void screenshotButtonsOpenTheViewer()
    {
        QFETCH(QString, frame);
        QFETCH(QString, pathButton);
        QFETCH(QString, clicked);
        QTemporaryDir dir;
        const QString path = makeJpeg(dir.filePath(QStringLiteral("screenshot.jpg")), 300, 200);
        std::unique_ptr<QWidget> widget(makeFrame(frame));
        // The tooltip is how the frame learns its screenshot, so it has to be set before the
        // click.
        widget->findChild<QWidget *>(pathButton)->setToolTip(path);
        widget->findChild<QAbstractButton *>(clicked)->click();
        // The modal window handler recorded exactly one dialog, so the click got as far as opening
        // the viewer.
        QCOMPARE(windows, QStringList{"TForm5"});
        QCOMPARE(ScreenshotPath(), path);
        QVERIFY(messages.isEmpty());
    }

    // A picture that cannot be shown is reported in an error box naming it, never silently.
    void undecodableScreenshotShowsAnErrorBox_data() { screenshotButtonsOpenTheViewer_data(); }

    void undecodableScreenshotShowsAnErrorBox()
    {
        QFETCH(QString, frame);
        QFETCH(QString, pathButton);
        QFETCH(QString, clicked);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("screenshot.jpg"));
        // The file exists but is no complete JPEG, so the failure comes from decoding and not from
        // a missing file. The length is two bytes plus seven characters, 9 in all. The blank also
        // ends the hex escape, which would otherwise take in the b.
        WriteRaw(path, QByteArray("\xFF\xD8 broken", 9));
        std::unique_ptr<QWidget> widget(makeFrame(frame));
        widget->findChild<QWidget *>(pathButton)->setToolTip(path);
        widget->findChild<QAbstractButton *>(clicked)->click();
        // The picture must be tried before the window opens, so that the user gets the error box
        // and no empty viewer.
        QVERIFY(windows.isEmpty());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].kind, QStringLiteral("error"));
        QCOMPARE(messages[0].caption, QStringLiteral("Ошибка..."));
        // The message shows the path in the platform's own form, with backslashes on Windows, so
        // the expected path is converted before the search.
        QVERIFY2(messages[0].text.contains(QDir::toNativeSeparators(path)), qPrintable(messages[0].text));
        QVERIFY(codes.isEmpty());
    }

    void unitInformationButtonOpensTheViewer_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::newRow("TFrame3") << "TFrame3";
        QTest::newRow("TFrame4") << "TFrame4";
        QTest::newRow("TFrame5") << "TFrame5";
        QTest::newRow("TFrame6") << "TFrame6";
        QTest::newRow("TFrame10") << "TFrame10";
        QTest::newRow("TFrame11") << "TFrame11";
    }

    void unitInformationButtonOpensTheViewer()
    {
        QFETCH(QString, frame);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("ID_5"));
        WriteRaw(folder + QStringLiteral("/InfoBigRus.txt"), AnsiFile({"3", "1", "0", "40", "Лучник."}));
        std::unique_ptr<QWidget> widget(makeFrame(frame));
        // The element's folder is carried in the tooltip of the hidden NTC_ID label. The button
        // works out the file inside it, which the check on UnitInfoPath() confirms.
        widget->findChild<QLabel *>(QStringLiteral("NTC_ID"))->setToolTip(folder);
        widget->findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click();
        QCOMPARE(windows, QStringList{"TForm20"});
        QCOMPARE(UnitInfoPath(), folder + QStringLiteral("/InfoBigRus.txt"));
        QVERIFY(messages.isEmpty());

        // The description vanished since the preview was built: an error box names the file.
        QFile::remove(folder + QStringLiteral("/InfoBigRus.txt"));
        widget->findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click();
        // Still the one window from the first click: the second click opened none and gave a
        // message instead.
        QCOMPARE(windows.size(), 1);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].caption, QStringLiteral("Ошибка..."));
        QVERIFY(messages[0].text.contains(QStringLiteral("InfoBigRus.txt")));
    }
};

QTEST_MAIN(FramesTest)
#include "tst_frames.moc"
