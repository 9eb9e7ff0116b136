// Screenshots of the selected element: the picture rules, copying, deleting and the frame switch.
#include "WorkflowFixture.h"

#include "FrameParts.h"
#include "FrameTIRNOPanel.h"
#include "JpegInfo.h"
#include "UnitTIRNOScreenShot.h"

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

struct ScreenshotFixture : WorkflowFixture
{
    QTemporaryDir pictures;
    QString picked;  // what the file dialog answers

    ScreenshotFixture()
    {
        SetOpenFileDialogHandler([this](const QString &, const QString &) { return picked; });
        open(kTanks);
        answers = {AnswerNo};
        window->settingsPage()->Button7->click();
    }
    ~ScreenshotFixture() { SetOpenFileDialogHandler({}); }

    QString element(const QString &id) const { return store() + kTanks + "/ID_" + id; }

    // A picture file made here, in the given format.
    QString picture(const QString &name, int width, int height, const char *format = "JPG")
    {
        const QString path = pictures.filePath(name);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        if (!image.save(path, format))
            qFatal("cannot write a test picture");
        return path;
    }

    // Selects an element through the state and presses a button as the user would.
    void press(const QString &id, QAbstractButton *button)
    {
        window->session().SelectedElementId = id;
        button->setEnabled(true);
        button->click();
    }
};

// The class of an element's frame on the element page.
QString frameClass(TFormKVMain &w, const QString &id)
{
    for (QWidget *frame : w.elementPage()->ElementPreview()->ElementFrames())
        if (PartsOf(frame).id->text() == id)
            return QString::fromLatin1(frame->metaObject()->className());
    return QString();
}

} // namespace

class ScreenshotsTest : public QObject
{
    Q_OBJECT

private slots:
    // Extension and size rules for an added picture; only an accepted one is copied.
    void limits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("message");  // empty: accepted
        const QString large = "Выбрано слишком большое изображение (%1 пикселей)!\r\n\r\nРазмеры изображения не должны "
                              "превышать 1000 пикселей по ширине и 600 по высоте.";
        const QString small = "Выбрано слишком маленькое изображение (%1 пикселей)!\r\n\r\nРазмеры изображения не должны "
                              "быть меньше 180 пикселей по ширине и высоте.";
        QTest::newRow("1000 x 600") << "a.jpg" << 1000 << 600 << QByteArray("JPG") << QString();
        QTest::newRow("180 x 180") << "a.jpg" << 180 << 180 << QByteArray("JPG") << QString();
        QTest::newRow("1001 x 600") << "a.jpg" << 1001 << 600 << QByteArray("JPG") << large.arg("1001 x 600");
        QTest::newRow("1000 x 601") << "a.jpg" << 1000 << 601 << QByteArray("JPG") << large.arg("1000 x 601");
        QTest::newRow("179 x 300") << "a.jpg" << 179 << 300 << QByteArray("JPG") << small.arg("179 x 300");
        QTest::newRow("300 x 179") << "a.jpg" << 300 << 179 << QByteArray("JPG") << small.arg("300 x 179");
        QTest::newRow(".JPEG") << "A.JPEG" << 300 << 300 << QByteArray("JPG") << QString();
        QTest::newRow(".png") << "a.png" << 300 << 300 << QByteArray("PNG") << JpegOnlyWarning;
    }
    void limits()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QByteArray, format);
        QFETCH(QString, message);
        ScreenshotFixture f;
        f.picked = f.picture(name, width, height, format.constData());
        f.press("4", f.window->elementPage()->Button13);
        const QString target = f.element("4") + "/screenshot.jpg";
        if (message.isEmpty()) {
            QVERIFY2(f.messages.size() == 1, qPrintable(f.lastMessage()));  // only the settings page's question
            QCOMPARE(ReadRaw(target), ReadRaw(f.picked));
        } else {
            QCOMPARE(f.lastMessage(), message);
            QCOMPARE(f.messages.last().kind, QStringLiteral("warning"));
            QCOMPARE(f.messages.last().caption, QStringLiteral("Предупреждение..."));
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    // The real file dialog offers the JPEG filters and completes a name typed without its
    // extension with ".jpg" (its default suffix). The dialog is then cancelled: nothing is copied.
    void fileDialogCompletesTheJpgSuffix()
    {
        ScreenshotFixture f;
        SetOpenFileDialogHandler({});
        QStringList filters;
        QString suffix;
        bool seen = false;
        QTimer driver;  // reads the dialog and closes it; closes anything else that comes up
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !seen) {
                seen = true;
                filters = dialog->nameFilters();
                suffix = dialog->defaultSuffix();
            }
            if (modal)
                modal->close();
        });
        driver.start(20);
        f.press("4", f.window->elementPage()->Button13);
        driver.stop();
        QVERIFY(seen);
        QCOMPARE(filters, (QStringList{"Изображения JPEG (*.jpg *.jpeg)", "Все файлы (*.*)"}));
        QCOMPARE(suffix, QStringLiteral("jpg"));
        QVERIFY(!QFileInfo::exists(f.element("4") + "/screenshot.jpg"));
    }

    // A ".jpg" that is no JPEG, or whose picture data is broken: a clear error, nothing copied.
    void undecodablePictures_data()
    {
        QTest::addColumn<bool>("validHeader");
        QTest::newRow("not a JPEG") << false;
        QTest::newRow("broken picture data") << true;
    }
    void undecodablePictures()
    {
        QFETCH(bool, validHeader);
        ScreenshotFixture f;
        f.picked = f.pictures.filePath("shot.jpg");
        if (validHeader) {
            const QByteArray jpeg = ReadRaw(f.picture("good.jpg", 300, 300));
            // The frame header stays readable, but the picture data never starts.
            WriteRaw(f.picked, jpeg.left(jpeg.indexOf("\xFF\xDA")) + QByteArray(64, 'x'));
            QVERIFY(ReadJpegFileHeader(f.picked).size.has_value());
        } else {
            WriteRaw(f.picked, ReadRaw(f.picture("real.png", 300, 300, "PNG")));
        }
        f.press("4", f.window->elementPage()->Button13);
        QCOMPARE(f.messages.last().kind, QStringLiteral("error"));
        QVERIFY2(f.lastMessage().startsWith(QStringLiteral("Скриншот не добавлен.")), qPrintable(f.lastMessage()));
        QVERIFY(f.lastMessage().contains(QStringLiteral("shot.jpg")));
        QVERIFY(!QFileInfo::exists(f.element("4") + "/screenshot.jpg"));
    }

    // A copy that does not arrive is an error, and the element keeps its frame.
    void failedCopyIsAnError()
    {
        ScreenshotFixture f;
        CreateFolderPath(f.element("4") + "/screenshot.jpg");  // a folder in the file's place
        f.picked = f.picture("a.jpg", 300, 300);
        f.press("4", f.window->elementPage()->Button13);
        QCOMPARE(f.messages.last().kind, QStringLiteral("error"));
        QVERIFY(f.lastMessage().contains(QStringLiteral("не удалось скопировать")));
        QCOMPARE(frameClass(*f.window, "4"), QStringLiteral("TFrame6"));
    }

    void cancelledDialogChangesNothing()
    {
        ScreenshotFixture f;
        f.picked.clear();
        f.press("4", f.window->elementPage()->Button13);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(!QFileInfo::exists(f.element("4") + "/screenshot.jpg"));
    }

    // Adding a main screenshot switches a level-2 check box to the frame with a screenshot;
    // deleting it switches back. An English screenshot kept on No comes back into use.
    void mainScreenshotSwitchesTheFrame()
    {
        ScreenshotFixture f;
        TFormKVMain &w = *f.window;
        QCOMPARE(frameClass(w, "4"), QStringLiteral("TFrame6"));
        f.picked = f.picture("a.jpg", 400, 300);
        f.press("4", w.elementPage()->Button13);
        QCOMPARE(frameClass(w, "4"), QStringLiteral("TFrame5"));
        QCOMPARE(w.session().SelectedFrameKind, 0);  // the rebuild cleared the selection

        f.picked = f.picture("b.jpg", 500, 300);
        f.press("4", w.elementPage()->Button38);
        QCOMPARE(ReadRaw(f.element("4") + "/eng_screenshot.jpg"), ReadRaw(f.picked));
        QVERIFY(w.elementPage()->Button38->isHidden() && !w.elementPage()->Button38->isEnabled());
        QVERIFY(!w.elementPage()->Button39->isHidden() && w.elementPage()->Button39->isEnabled());
        QVERIFY(w.elementPage()->BitBtn1->isEnabled());

        f.answers = {AnswerYes, AnswerNo};
        f.press("4", w.elementPage()->Button14);
        QVERIFY(f.messages.at(f.messages.size() - 2).text.startsWith(QStringLiteral("Удалить скриншот у выбранного элемента?")));
        QVERIFY(f.lastMessage().contains(QStringLiteral("Удалить \"английский\" скриншот тоже?")));
        QVERIFY(!QFileInfo::exists(f.element("4") + "/screenshot.jpg"));
        QVERIFY(QFileInfo::exists(f.element("4") + "/eng_screenshot.jpg"));
        QCOMPARE(frameClass(w, "4"), QStringLiteral("TFrame6"));
    }

    void deleteQuestions()
    {
        ScreenshotFixture f;
        TFormKVMain &w = *f.window;
        // No keeps the main screenshot.
        f.answers = {AnswerNo};
        f.press("2", w.elementPage()->Button14);
        QVERIFY(QFileInfo::exists(f.element("2") + "/screenshot.jpg"));
        // Yes twice deletes both.
        f.answers = {AnswerYes, AnswerYes};
        f.press("2", w.elementPage()->Button14);
        QVERIFY(!QFileInfo::exists(f.element("2") + "/screenshot.jpg"));
        QVERIFY(!QFileInfo::exists(f.element("2") + "/eng_screenshot.jpg"));
        QCOMPARE(frameClass(w, "2"), QStringLiteral("TFrame3"));
    }

    void deleteEnglishScreenshot()
    {
        ScreenshotFixture f;
        TFormKVMain &w = *f.window;
        f.answers = {AnswerYes};
        f.press("2", w.elementPage()->Button39);
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Удалить \"английкий\" скриншот у выбранного элемента?")));
        QVERIFY(!QFileInfo::exists(f.element("2") + "/eng_screenshot.jpg"));
        QVERIFY(QFileInfo::exists(f.element("2") + "/screenshot.jpg"));
        QVERIFY(!w.elementPage()->Button38->isHidden() && w.elementPage()->Button38->isEnabled());
        QVERIFY(w.elementPage()->Button39->isHidden() && !w.elementPage()->Button39->isEnabled());
        QVERIFY(!w.elementPage()->BitBtn1->isEnabled());
    }

    // The English screenshot opens in the viewer; the help is an information box.
    void showAndHelp()
    {
        ScreenshotFixture f;
        TFormKVMain &w = *f.window;
        QString shown;
        SetModalWindowHandler([&shown](QDialog *window) {
            if (auto *viewer = qobject_cast<TForm5 *>(window))
                shown = QString::number(viewer->Image1->picture().width());
        });
        f.press("2", w.elementPage()->BitBtn1);
        SetModalWindowHandler({});
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.toInt(), QImage(f.element("2") + "/eng_screenshot.jpg").width());

        w.elementPage()->BitBtn2->click();
        QCOMPARE(f.messages.last().kind, QStringLiteral("info"));
        QCOMPARE(f.messages.last().caption, QStringLiteral("Информация..."));
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Скриншоты для выбранного элемента, все действия выполняются сразу.")));
    }

    // Every button of the element page's tool bar says what it does, the screenshots' help too.
    void toolBarButtonsHaveHints()
    {
        ScreenshotFixture f;
        TFormKVMain &w = *f.window;
        const QList<QToolButton *> buttons =
            w.elementPage()->Button15->parentWidget()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(buttons.contains(w.elementPage()->BitBtn2));
        for (const QToolButton *button : buttons)
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        QCOMPARE(w.elementPage()->BitBtn2->toolTip(), QStringLiteral("Справка о скриншотах..."));
    }
};

QTEST_MAIN(ScreenshotsTest)
#include "tst_screenshots.moc"
