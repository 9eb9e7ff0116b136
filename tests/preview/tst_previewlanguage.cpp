// The preview in either language: what the controls and their tool tips show, the drop-down
// items, widths and rows from the captions shown, the header, marks on texts missing in the
// language shown, the screenshot the frames open, and the same behaviour in both languages.
#include "PreviewFixture.h"

#include "Desktop.h"
#include "FrameParts.h"
#include "FrameTIRNOCheckBox1wSS.h"
#include "MissingTextMark.h"
#include "ViewerPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using K = ElementKind;
using L = PreviewLanguage;

namespace {

// A preview of captions in both languages; the hints collected go into the working copy before
// each build.
struct LanguageFixture : PreviewFixture
{
    // One flat list with three lines per element: the ID line, the Russian hint and the English
    // hint. add() appends to it, and elements added without hints have no entry.
    QStringList hints;

    // May be called again on the same fixture to rebuild the same elements in the other language.
    // The last value given to run() is the English name; the two empty ones before it leave out
    // e-mail and link.
    bool runIn(L shownLanguage)
    {
        language = shownLanguage;
        // With no hints collected the Hints attribute is not written at all, rather than written
        // empty.
        if (!hints.isEmpty())
            attribute(QStringLiteral("Hints"), hints);
        return run({QStringLiteral("Танки"), QStringLiteral("0.3"), QStringLiteral("Иван"), {}, {},
                    QStringLiteral("Tanks")});
    }
};

// Appends a block with its own Russian and English caption, and its hint entry when given.
void add(LanguageFixture &f, K kind, const QString &id, const QString &rus, const QString &eng,
         const QStringList &hints = {})
{
    // Value editors get the range 0 to 10 and the position 5; other kinds leave these three fields
    // empty.
    const bool editor = IsValueEditor(kind);
    // MakeElementBlock takes the English caption before the Russian one, the reverse of this
    // function's own order. Its text is split at the line ends because the script is kept as a
    // list of lines.
    f.script += MakeElementBlock(kind, id, eng, rus, editor ? QStringLiteral("0") : QString(),
                                 editor ? QStringLiteral("10") : QString(), editor ? QStringLiteral("5") : QString())
                    .split(QStringLiteral("\r\n"));
    if (!hints.isEmpty())
        f.hints += QStringList{QStringLiteral("ID=") + id} + hints;
}

// What an element frame shows: "text | tool tip" of its caption and, for value editors, the
// number field's tool tip, and the items of a shown drop-down list.
QString shown(QWidget *frame)
{
    const FrameParts p = PartsOf(frame);
    // The order of the tests sorts the kinds: a check box first, then a radio button, and what is
    // left is a label or a value editor, which show their text in a caption label.
    if (p.checkBox) {
        QString text = p.checkBox->text() + " | " + p.checkBox->toolTip();
        // The drop-down pointer may be null, and a list that exists may still be hidden; its items
        // are added only when it would show with the frame.
        if (p.dropDown && p.dropDown->isVisibleTo(frame)) {
            for (int i = 0; i < p.dropDown->count(); ++i)
                text += " / " + p.dropDown->itemText(i);
        }
        return text;
    }
    if (p.radio)
        return p.radio->text() + " | " + p.radio->toolTip();
    QString text = p.caption->text() + " | " + p.caption->toolTip();
    // A label has no number field, so its text ends after the caption's tool tip, while a value
    // editor gets a third part.
    if (p.numberField)
        text += " | " + p.numberField->toolTip();
    return text;
}

// Writes a real JPEG and returns the path it was given. It creates the folders on the way, so an
// ID folder need not exist beforehand, and it aborts the whole test program if the picture cannot
// be saved.
QString makeJpeg(const QString &path)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before saving.
    picture.fill(Qt::blue);
    QDir().mkpath(QFileInfo(path).path());
    if (!picture.save(path, "JPEG"))
        qFatal("cannot write test picture %s", qPrintable(path));
    return path;
}

} // namespace

// Builds the same elements in Russian and in English and compares what the frames show, how they
// are placed and how they react. Most tests collect elements with add() in a LanguageFixture, call
// runIn() with a language and read the frames through shown(), PartsOf() or CaptionsOf(). The
// tests of missing texts and of the screenshot choice call TextsShown() and ScreenshotShown()
// directly, without building a preview. Running one fixture twice in different languages also
// checks that nothing of the first build stays behind.
class PreviewLanguageTest : public QObject
{
    Q_OBJECT

private slots:
    // The handler set in englishFrameOpensTheEnglishScreenshot captures a local list by reference,
    // so it is removed after each test, also after one that failed halfway.
    void cleanup() { SetModalWindowHandler({}); }

    // Every kind in both languages: captions, hints, the other caption's tool tip and drop-down
    // items come from the language shown; the carriers hold both captions the same way in either.
    void textsOfEveryKind_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("header");
        // A label and a value editor carry the other language's caption as tool tip, check boxes
        // and radio buttons their hint. The fourth entry ends after the bar: its Russian hint is
        // empty, and the English "Late" does not take its place.
        QTest::newRow("Russian") << int(L::Russian)
                                 << QStringList{"Заголовок | Heading", "Эпоха | Эра / Древность / Новое время",
                                                "Древность | Ранняя", "Новое время | ", "Танк | Машина",
                                                "Броня | Защита", "Цена | Price | Стоимость"}
                                 << "Танки [ версия 0.3, автор: Иван ]";
        // The captions and the words around version and author change, but the author's name stays
        // as it was entered. Armour has no English hint, so nothing follows its bar.
        QTest::newRow("English") << int(L::English)
                                 << QStringList{"Heading | Заголовок", "Era | Era hint / Ancient / Modern",
                                                "Ancient | Early", "Modern | Late", "Tank | Vehicle", "Armour | ",
                                                "Price | Цена | Cost"}
                                 << "Tanks [ version 0.3, author: Иван ]";
    }
    void textsOfEveryKind()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        QFETCH(QString, header);
        LanguageFixture f;
        add(f, K::Label, "1", "Заголовок", "Heading");
        add(f, K::CheckBox1, "2", "Эпоха", "Era", {"Эра", "Era hint"});
        add(f, K::RadioButton, "3", "Древность", "Ancient", {"Ранняя", "Early"});
        // This element lacks the Russian hint and the Armour box below lacks the English one, so
        // each language has one gap that must stay empty.
        add(f, K::RadioButton, "4", "Новое время", "Modern", {"", "Late"});
        add(f, K::CheckBox1, "5", "Танк", "Tank", {"Машина", "Vehicle"});
        add(f, K::CheckBox2, "6", "Броня", "Armour", {"Защита", ""});
        add(f, K::ValueEditor1, "7", "Цена", "Price", {"Стоимость", "Cost"});
        // The drop-down belongs to element 2, so its items are the captions of radio buttons 3 and
        // 4, in the language shown.
        f.attribute("Combobox_list", {"ID=2", "1"});
        QVERIFY(f.runIn(L(language)));
        QStringList actual;
        for (QWidget *frame : f.frames())
            actual << shown(frame);
        QCOMPARE(actual, expected);
        QCOMPARE(f.header->NTCPanelX->text(), header);

        // What the selection reads back does not depend on the language shown.
        const QList<QPair<QString, QString>> captions = {{"Заголовок", "Heading"}, {"Эпоха", "Era"},
                                                         {"Древность", "Ancient"}, {"Новое время", "Modern"},
                                                         {"Танк", "Tank"}, {"Броня", "Armour"}, {"Цена", "Price"}};
        for (int i = 0; i < captions.size(); ++i) {
            const FrameCaptions read = CaptionsOf(f.frame(i));
            QCOMPARE(read.rus, captions[i].first);
            QCOMPARE(read.eng, captions[i].second);
        }
        const FrameParts editor = PartsOf(f.frame(6));
        // The hint carrier holds the Russian hint as text and the English one as tool tip. The
        // expected values are fixed, so they must be the same in both data rows.
        QCOMPARE(editor.translateHint->text(), QStringLiteral("Стоимость"));
        QCOMPARE(editor.translateHint->toolTip(), QStringLiteral("Cost"));
    }

    // Widths and rows follow the caption shown: a long English caption takes a whole row in the
    // English preview as a long Russian one does in the Russian preview.
    void rowsFollowTheCaptionShown_data()
    {
        const QString longRus = QStringLiteral("Очень длинная надпись, которая никак не помещается в половину строки панели");
        const QString longEng = QStringLiteral("A very long English caption that cannot fit into one half of the panel row");
        QTest::addColumn<QString>("rus");
        QTest::addColumn<QString>("eng");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");  // "left top width" of the two frames
        // Two short boxes share a row, at 0 and 400, each 390 wide. When the first is too wide it
        // takes 795, and the second starts the next row at 50 with its usual half width.
        const QStringList shared{"0 20 390", "400 20 390"};
        const QStringList apart{"0 20 795", "0 50 390"};
        QTest::newRow("short in both, Russian") << "Мост" << "Bridge" << int(L::Russian) << shared;
        QTest::newRow("short in both, English") << "Мост" << "Bridge" << int(L::English) << shared;
        QTest::newRow("long Russian, Russian") << longRus << "Bridge" << int(L::Russian) << apart;
        // The long Russian caption is not shown here and does not count: the boxes share a row
        // just as two short ones do.
        QTest::newRow("long Russian, English") << longRus << "Bridge" << int(L::English) << shared;
        QTest::newRow("long English, English") << "Мост" << longEng << int(L::English) << apart;
        // The Russian preview measures the English caption too, as it always has.
        QTest::newRow("long English, Russian") << "Мост" << longEng << int(L::Russian) << apart;
    }
    void rowsFollowTheCaptionShown()
    {
        QFETCH(QString, rus);
        QFETCH(QString, eng);
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        LanguageFixture f;
        // Both hints are filled in, so no text is missing in either language and the captions
        // alone differ between the data rows.
        add(f, K::CheckBox1, "1", rus, eng, {"Подсказка", "Hint"});
        add(f, K::CheckBox1, "2", "Дорога", "Road", {"Подсказка", "Hint"});
        QVERIFY(f.runIn(L(language)));
        QStringList actual;
        for (QWidget *frame : f.frames())
            actual << QStringLiteral("%1 %2 %3").arg(frame->x()).arg(frame->y()).arg(frame->width());
        QCOMPARE(actual, expected);
        const QCheckBox *first = PartsOf(f.frame(0)).checkBox;
        // The English preview measures the English caption for both arguments. The Russian one
        // passes both captions, so with "Мост" and the long English text the English one sets the
        // width, up to the limit of 766.
        QCOMPARE(first->width(), CheckBoxCaptionWidth(L(language) == L::English ? eng : rus, eng, 766));
    }

    void missingTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");  // Russian caption, English caption, Russian hint, English hint
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("note");
        const QStringList full{"Танк", "Tank", "Подсказка", "Hint"};
        // An empty note means that nothing is missing. The note is in Russian in either preview,
        // and it names the language of the texts that are missing.
        QTest::newRow("complete, Russian") << int(K::CheckBox1) << full << int(L::Russian) << "";
        QTest::newRow("complete, English") << int(K::RadioButton) << full << int(L::English) << "";
        QTest::newRow("no English hint, English")
            << int(K::CheckBox2) << QStringList{"Танк", "Tank", "Подсказка", ""} << int(L::English)
            << "Не заполнено на английском языке: подсказка";
        // The same texts as in the row above but shown in Russian: a gap in the language not shown
        // gives no note.
        QTest::newRow("no English hint, Russian")
            << int(K::CheckBox2) << QStringList{"Танк", "Tank", "Подсказка", ""} << int(L::Russian) << "";
        // A caption of two blanks counts as missing, and two gaps are joined into one note.
        QTest::newRow("blank English caption and no hint")
            << int(K::ValueEditor2) << QStringList{"Танк", "  ", "Подсказка", ""} << int(L::English)
            << "Не заполнено на английском языке: надпись и подсказка";
        QTest::newRow("no Russian hint, Russian")
            << int(K::CheckBox1) << QStringList{"Танк", "Tank", "", "Hint"} << int(L::Russian)
            << "Не заполнено на русском языке: подсказка";
        // Both hints are empty and still give no note, because for a label the caption alone is
        // examined.
        QTest::newRow("a label has no hint to miss")
            << int(K::Label) << QStringList{"Танк", "Tank", "", ""} << int(L::English) << "";
        QTest::newRow("a label without its English caption")
            << int(K::Label) << QStringList{"Танк", "", "", ""} << int(L::English)
            << "Не заполнено на английском языке: надпись";
    }
    void missingTexts()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        QFETCH(int, language);
        QFETCH(QString, note);
        // The record is filled by hand, so the rule is tested without a script or a build; texts
        // holds the captions first and then the hints, Russian before English in each pair.
        ElementRecord element;
        element.Kind = K(kind);
        element.CaptionRus = texts[0];
        element.CaptionEng = texts[1];
        element.HintRus = texts[2];
        element.HintEng = texts[3];
        QCOMPARE(TextsShown(element, L(language)).missingNote, note);
    }

    // The mark covers the whole frame, also after the frame grows to a full row, says what is
    // missing, and lets clicks reach the controls below it.
    void missingTextsMarkTheFrame()
    {
        LanguageFixture f;
        // The empty English hint is the only gap; the level-2 box below has both hints and serves
        // as the unmarked counterpart.
        add(f, K::CheckBox1, "1", "Осадные орудия", "Siege weapons", {"Подсказка", ""});
        add(f, K::CheckBox2, "2", "Катапульта", "Catapult", {"Подсказка", "Hint"});
        QVERIFY(f.runIn(L::English));
        QWidget *marked = f.frame(0);
        // The child element makes the box take the whole row, so the frame is 795 wide rather than
        // 390. The mark has to cover that final width, not the half it would have had.
        QCOMPARE(marked->width(), 795);
        const MissingTextMark *mark = MissingTextMarkOf(marked);
        QVERIFY(mark);
        QCOMPARE(mark->geometry(), marked->rect());
        QCOMPARE(marked->toolTip(), QStringLiteral("Не заполнено на английском языке: подсказка"));
        QCheckBox *box = PartsOf(marked).checkBox;
        // childAt() returns the topmost child that takes the mouse at that point. Getting the
        // check box, although the mark covers the whole frame, shows that clicks pass through the
        // mark.
        QCOMPARE(marked->childAt(box->geometry().center()), box);
        QVERIFY(!MissingTextMarkOf(f.frame(1)));
        // In Russian nothing is missing, so the rebuilt frame has no mark. The frame is fetched
        // again because the pointers above belong to the first build.
        QVERIFY(f.runIn(L::Russian));
        QVERIFY(!MissingTextMarkOf(f.frame(0)));
    }

    void screenshotShown_data()
    {
        QTest::addColumn<bool>("main");
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("opened");
        QTest::newRow("both, English") << true << true << int(L::English) << "eng_screenshot.jpg";
        QTest::newRow("both, Russian") << true << true << int(L::Russian) << "screenshot.jpg";
        // Without an English picture the English preview falls back to the main one.
        QTest::newRow("main only, English") << true << false << int(L::English) << "screenshot.jpg";
        // The English picture counts only next to a main one. With the main one absent the result
        // is still the main path, although no such file exists.
        QTest::newRow("English without the main one") << false << true << int(L::English) << "screenshot.jpg";
    }
    void screenshotShown()
    {
        QFETCH(bool, main);
        QFETCH(bool, english);
        QFETCH(int, language);
        QFETCH(QString, opened);
        // Each data row gets a new empty folder, so a picture made for one row cannot affect the
        // next; the folder is removed at the end of the function.
        QTemporaryDir dir;
        const QString mainPath = dir.filePath(QStringLiteral("screenshot.jpg"));
        if (main)
            makeJpeg(mainPath);
        if (english)
            makeJpeg(dir.filePath(QStringLiteral("eng_screenshot.jpg")));
        QCOMPARE(ScreenshotShown(mainPath, L(language)), dir.filePath(opened));
    }

    // A frame built in English opens the English screenshot from its button.
    void englishFrameOpensTheEnglishScreenshot()
    {
        LanguageFixture f;
        add(f, K::CheckBox1, "1", "Танк", "Tank", {"Подсказка", "Hint"});
        // Both pictures exist before the first build, so the path opened depends on the language
        // alone.
        makeJpeg(f.folder() + QStringLiteral("/ID_1/screenshot.jpg"));
        makeJpeg(f.folder() + QStringLiteral("/ID_1/eng_screenshot.jpg"));
        QStringList windows;
        // The handler receives the modal windows and only notes their names, so the test needs
        // nobody to close them.
        SetModalWindowHandler([&windows](QDialog *dialog) { windows << dialog->objectName(); });
        for (L language : {L::Russian, L::English}) {
            QVERIFY(f.runIn(language));
            // The box has a screenshot, so its frame must be a TFrame4, the class with the button
            // clicked below; any other class makes the cast null.
            auto *frame = qobject_cast<TFrame4 *>(f.frame(0));
            QVERIFY(frame);
            frame->BitBtn2->click();
            // ScreenshotPath() is read right after the click in each language, since the next
            // click replaces it.
            QCOMPARE(ScreenshotPath(), f.folder() + (language == L::English ? QStringLiteral("/ID_1/eng_screenshot.jpg")
                                                                            : QStringLiteral("/ID_1/screenshot.jpg")));
        }
        // One window per click: two languages, two windows.
        QCOMPARE(windows.size(), 2);
    }

    // The same clicks in both languages give the same checked and enabled states.
    void behaviourIsTheSameInBothLanguages()
    {
        // Each call builds its own fixture, so the clicks made in one language cannot influence
        // the states recorded in the other.
        auto statesAfterClicks = [](L language) {
            LanguageFixture f;
            add(f, K::CheckBox1, "1", "Осадные орудия", "Siege weapons");
            add(f, K::CheckBox2, "2", "Катапульта", "Catapult");
            add(f, K::CheckBox2, "3", "Требушет", "Trebuchet");
            add(f, K::CheckBox2, "4", "Пушка", "Cannon");
            add(f, K::CheckBox1, "5", "Эпоха", "Era");
            add(f, K::RadioButton, "6", "Древность", "Ancient");
            add(f, K::ValueEditor2, "7", "Золото", "Gold");
            add(f, K::RadioButton, "8", "Новое время", "Modern");
            // Elements 2 to 4 are the level-2 boxes under element 1, which this entry names; the
            // next entry gives element 5 a drop-down for its two radio buttons.
            f.attribute("Depend_groups", {"ID=1", "1"});
            f.attribute("Combobox_list", {"ID=5", "1"});
            f.runIn(language);
            QStringList states;
            // Adds one line of states with two digits per frame, checked and then enabled, so "01"
            // is an enabled control that is not checked. A value editor has nothing to check and
            // always starts with 0.
            auto record = [&] {
                QString row;
                for (QWidget *frame : f.frames()) {
                    const FrameParts p = PartsOf(frame);
                    // The casts give the two branches a common base type, which the conditional
                    // operator needs for unrelated pointer types.
                    QAbstractButton *option = p.checkBox ? static_cast<QAbstractButton *>(p.checkBox) : p.radio;
                    QWidget *control = option ? static_cast<QWidget *>(option) : p.numberField;
                    row += QString::number(option && option->isChecked()) + QString::number(control->isEnabled()) + ' ';
                }
                states << row;
            };
            PartsOf(f.frame(0)).checkBox->click();
            record();
            PartsOf(f.frame(2)).checkBox->click();
            record();
            PartsOf(f.frame(3)).checkBox->click();
            record();
            PartsOf(f.frame(4)).checkBox->click();
            record();
            // Changing a combo box from code does not emit activated(), which stands for a choice
            // by the user, so the signal is sent directly with index 1, the second radio button.
            emit PartsOf(f.frame(4)).dropDown->activated(1);
            record();
            // Goes back to the first radio button by clicking it, after the drop-down chose the
            // second.
            PartsOf(f.frame(5)).radio->click();
            record();
            return states;
        };
        const QStringList russian = statesAfterClicks(L::Russian);
        // Compares all six recorded lines, so a difference at any step fails, even if the final
        // states agree.
        QCOMPARE(statesAfterClicks(L::English), russian);
        // Fixes the final states as well, because two equal lists could both be wrong. Both
        // level-1 boxes and the first radio button are checked, the value editor under that button
        // is enabled, and the three level-2 boxes end enabled but unchecked. Each pair is followed
        // by a blank, hence the one at the end.
        QCOMPARE(russian.last(), QStringLiteral("11 01 01 01 11 11 01 01 "));
    }
};

QTEST_MAIN(PreviewLanguageTest)
#include "tst_previewlanguage.moc"
