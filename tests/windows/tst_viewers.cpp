// The two read-only viewers: the screenshot window's sizing rule and loading, and the
// unit-information window.
#include "StoreError.h"
#include "TestSupport.h"
#include "UnitInfoUnitForm.h"
#include "UnitTIRNOScreenShot.h"
#include "ViewerPaths.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the path so the call can stand inside SetScreenshotPath. A failed save ends the whole
// run with qFatal, because QVERIFY cannot be used in a function that returns a value.
QString makeJpeg(const QString &path, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    if (!picture.save(path, "JPEG"))
        qFatal("cannot write test picture %s", qPrintable(path));
    return path;
}

} // namespace

// Every window test sets its path first and then builds the window, whose constructor reads the
// file and throws StoreError if it cannot. There is no init() or cleanup() here: a path outlives
// its test, so a new test must set its own.
class ViewersTest : public QObject
{
    Q_OBJECT

private slots:
    // The area stays between 180 x 180 and 1000 x 600. The client size is the area plus 12 in
    // width and 46 in height: a margin of 6 on each side, and below the picture a panel of 34.
    void screenshotLayout_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("client");
        QTest::newRow("ordinary picture at its own size") << QSize(400, 300) << QSize(400, 300) << QSize(412, 346);
        QTest::newRow("small picture keeps the design") << QSize(100, 100) << QSize(180, 180) << QSize(192, 226);
        QTest::newRow("exactly 180 is its own size") << QSize(180, 180) << QSize(180, 180) << QSize(192, 226);
        QTest::newRow("largest ordinary picture") << QSize(1000, 600) << QSize(1000, 600) << QSize(1012, 646);
        // The numbers fit a width factor taken over 800, not over the 1000 of the limit: 2000 /
        // 800 = 2.5, and 600 / 2.5 = 240.
        QTest::newRow("too wide: width decides") << QSize(2000, 600) << QSize(1000, 240) << QSize(1012, 286);
        // 1200 / 800 and 900 / 600 are both 1.5. Neither side decides, and the area takes both
        // limits although the picture is not of that shape.
        QTest::newRow("equal factors: both limits") << QSize(1200, 900) << QSize(1000, 600) << QSize(1012, 646);
        QTest::newRow("too high: height decides") << QSize(800, 1200) << QSize(400, 600) << QSize(412, 646);
        // One pixel over the limit is enough to leave the picture's own size: 1001 / 800 is about
        // 1.25, and 601 / 1.25 = 480.8 becomes 480.
        QTest::newRow("width decides, fraction dropped") << QSize(1001, 601) << QSize(1000, 480) << QSize(1012, 526);
        // The width of 324 fits a factor cut to two decimals: 1300 / 600 gives 2.16, and 700 /
        // 2.16 = 324.07. The uncut factor would give 323.
        QTest::newRow("height decides, fraction dropped") << QSize(700, 1300) << QSize(324, 600) << QSize(336, 646);
        // Scaling gives 100 / 2 = 50 for the height, which is then raised to the smallest area of
        // 180.
        QTest::newRow("too wide and low: height keeps design") << QSize(1600, 100) << QSize(1000, 180) << QSize(1012, 226);
        QTest::newRow("narrow and too high") << QSize(150, 1800) << QSize(180, 600) << QSize(192, 646);
    }

    // The sizing rule is a plain function of two numbers, so it is tested without a picture or a
    // window.
    void screenshotLayout()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(QSize, client);
        const ScreenshotLayout layout = ScreenshotViewerLayout(picture.width(), picture.height());
        QCOMPARE(layout.area, area);
        QCOMPARE(layout.client, client);
    }

    void screenshotWindowIsSizedToThePicture()
    {
        QTemporaryDir dir;
        SetScreenshotPath(makeJpeg(dir.filePath(QStringLiteral("screenshot.jpg")), 400, 300));
        TForm5 window;
        QCOMPARE(window.objectName(), QStringLiteral("TForm5"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Скриншот компонента..."));
        QVERIFY(window.windowFlags() & Qt::Tool);
        // There is no close button in the title bar, so the button on the panel is the way out.
        QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(window.size(), QSize(412, 346));
        QCOMPARE(window.Image1->geometry(), QRect(6, 6, 400, 300));
        // The drawn rectangle is measured within the image widget, which is why it starts at 0, 0
        // while the widget itself sits at 6, 6.
        QCOMPARE(window.Image1->drawnRect(), QRect(0, 0, 400, 300));
        // The panel begins at 6 + 300 + 6 = 312 and its 34 pixels end at the window's height of
        // 346.
        QCOMPARE(window.Panel1->geometry(), QRect(0, 312, 412, 34));
        QCOMPARE(window.Button1->text(), QStringLiteral("Закрыть"));
    }

    // The picture grows by the smaller of the two factors, so nothing is cut off. For 120 x 60
    // these are 1.5 and 3, which gives 180 x 90 and leaves the lower half of the area uncovered.
    void smallPictureIsDrawnEnlargedAtTheTopLeft_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("square fills the area") << QSize(100, 100) << QRect(0, 0, 180, 180);
        QTest::newRow("wide keeps its aspect") << QSize(120, 60) << QRect(0, 0, 180, 90);
    }

    void smallPictureIsDrawnEnlargedAtTheTopLeft()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        QTemporaryDir dir;
        SetScreenshotPath(makeJpeg(dir.filePath(QStringLiteral("screenshot.jpg")), picture.width(), picture.height()));
        TForm5 window;
        QCOMPARE(window.size(), QSize(192, 226));
        QCOMPARE(window.Image1->geometry(), QRect(6, 6, 180, 180));
        QCOMPARE(window.Image1->drawnRect(), drawn);
    }

    // The file on disk and the path asked for differ only in letter case, so the window must find
    // the real name even where the file system tells them apart.
    void screenshotFoundDespiteLetterCase()
    {
        QTemporaryDir dir;
        makeJpeg(dir.filePath(QStringLiteral("Screenshot.JPG")), 200, 200);
        SetScreenshotPath(dir.filePath(QStringLiteral("screenshot.jpg")));
        TForm5 window;
        QCOMPARE(window.Image1->picture().size(), QSize(200, 200));
    }

    // Empty bytes mean that no file is written at all, which is how the second row gets its absent
    // picture.
    void unreadablePictureThrowsANamedError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a picture") << QByteArray("this is no JPEG at all") << QStringLiteral("формат рисунка");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("файл не найден");
    }

    void unreadablePictureThrowsANamedError()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("screenshot.jpg"));
        if (!bytes.isEmpty())
            WriteRaw(path, bytes);
        SetScreenshotPath(path);
        // The error must come out of the constructor. If none is thrown, QFAIL reports it and
        // leaves the test.
        try {
            TForm5 window;
            QFAIL("the window was made");
        } catch (const StoreError &error) {
            // The message shows the path with the platform's own separators, so the expected path
            // is converted before the search.
            QVERIFY2(error.text().contains(QDir::toNativeSeparators(path)), qPrintable(error.text()));
            QVERIFY2(error.text().contains(reason), qPrintable(error.text()));
        }
    }

    void closeButtonClosesTheScreenshotWindow()
    {
        QTemporaryDir dir;
        SetScreenshotPath(makeJpeg(dir.filePath(QStringLiteral("screenshot.jpg")), 300, 200));
        TForm5 window;
        window.show();
        QVERIFY(window.isVisible());
        window.Button1->click();
        QVERIFY(!window.isVisible());
    }

    // These captions keep their leading space when filled, unlike the editor's. A description is
    // shown with a line end after each line, the last one included, and an empty one stays
    // entirely empty.
    void unitInformationShowsValuesAndDescription_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("memo");
        QTest::newRow("two lines") << QStringList{QStringLiteral("5"), QStringLiteral("2")}
                                   << QStringList{QStringLiteral(" Сила: 5"), QStringLiteral(" Движение: 2"),
                                                  QStringLiteral(" Груз: "), QStringLiteral(" Цена: ")}
                                   << QString();
        QTest::newRow("values and description")
            << QStringList{QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("80"),
                           QStringLiteral("Тяжёлый танк."), QString(), QStringLiteral("Медленный.")}
            << QStringList{QStringLiteral(" Сила: 12"), QStringLiteral(" Движение: 1"), QStringLiteral(" Груз: 0"),
                           QStringLiteral(" Цена: 80")}
            << QStringLiteral("Тяжёлый танк.\n\nМедленный.\n");
    }

    void unitInformationShowsValuesAndDescription()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, labels);
        QFETCH(QString, memo);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("InfoBigRus.txt"));
        WriteRaw(path, AnsiFile(lines));
        // This window takes the full path of the file, not the folder.
        SetUnitInfoPath(path);

        TForm20 window;
        QCOMPARE(window.objectName(), QStringLiteral("TForm20"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Информация о юните..."));
        QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(window.size(), QSize(362, 338));
        // Before the first showing the label is still the bare caption, although the file was
        // already there when the window was built.
        QCOMPARE(window.Label2->text(), QStringLiteral(" Сила:"));
        QCOMPARE(window.Memo1->size(), QSize(345, 201));
        QVERIFY(window.Memo1->isReadOnly());
        QVERIFY(!window.Memo1->isEnabled());

        // Shown twice on purpose: appending again would turn " Сила: 5" into " Сила: 55".
        window.show();
        window.hide();
        window.show(); // the values are appended on the first showing only
        const QStringList shown{window.Label2->text(), window.Label3->text(), window.Label4->text(),
                                window.Label5->text()};
        QCOMPARE(shown, labels);
        QCOMPARE(window.Memo1->toPlainText(), memo);
        window.Button1->click();
        QVERIFY(!window.isVisible());
    }

    // The values appear only on showing, but an absent file must be reported while the window is
    // being built. Here even the folder ID_4 does not exist.
    void missingUnitInformationThrowsANamedError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ID_4/InfoBigRus.txt"));
        SetUnitInfoPath(path);
        try {
            TForm20 window;
            QFAIL("the window was made");
        } catch (const StoreError &error) {
            QVERIFY2(error.text().contains(QDir::toNativeSeparators(path)), qPrintable(error.text()));
        }
    }
};

// Defines a main() of its own, as the editor's test does, so the two must be built as separate
// programs.
QTEST_MAIN(ViewersTest)
#include "tst_viewers.moc"
