// The unit-information editor: what it loads, the line limit checked on every close, the standard
// strings page, what Apply writes, and that no other close writes anything.
#include "Desktop.h"
#include "FileIo.h"
#include "Paths.h"
#include "TestSupport.h"
#include "UnitInfo.h"
#include "UnitInfoUnitFormE.h"
#include "ViewerPaths.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QDir>
#include <QtTest>

namespace {

// Marks a file that must not exist. An empty list would not do, because load() would still call
// WriteRaw for it, while this one-item list is compared and skipped.
const QStringList kNoFile{QStringLiteral("<none>")};

// Numbers the lines from 1 and joins them without a final line end, so lines(15) holds 14 line
// ends and counts as exactly 15 lines.
QString lines(int count, const QString &prefix = QStringLiteral("строка"))
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << prefix + QLatin1Char(' ') + QString::number(i);
    return list.join(QLatin1Char('\n'));
}

// A paragraph far wider than one line of the description box in any font.
QString longParagraph()
{
    // Forty five-letter words with 39 single spaces between them make 239 characters without a
    // line end, so several displayed lines can only come from wrapping.
    return QStringList(40, QStringLiteral("броня")).join(QLatin1Char(' '));
}

} // namespace

// Drives TForm2 through its widgets and compares the files byte for byte. A test first puts its
// files in place, then builds the window, because the constructor already loads them, and then
// edits, closes and reads back. Qt Test runs init() and cleanup() around every data row, so dir_
// and shown_ start fresh each time and no row sees another row's files or messages.
class TestUnitInfoEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir *dir_ = nullptr;
    // The messages raised since init(), oldest first. Tests check the count as well as the
    // content, so a second, unwanted message fails them too.
    QList<MessageRequest> shown_;

    // Rebuilt from dir_ on each call, so it may be used only between init() and cleanup().
    QString folder() const { return dir_->filePath(QStringLiteral("ID_3")); }
    QString rusPath() const { return UnitInfoRusPath(folder()); }
    QString engPath() const { return UnitInfoEngPath(folder()); }

private slots:
    void init()
    {
        dir_ = new QTemporaryDir;
        QDir().mkpath(folder());
        // The editor is given the element's folder with a closing slash and works with two files
        // in it. The read-only window in tst_viewers.cpp gets the full path of one file through
        // the same setter.
        SetUnitInfoPath(folder() + QLatin1Char('/'));
        // Keeps the search for the standard strings inside the temporary folder. The program
        // folder is created empty, so that file is absent unless a test writes it.
        SetProgramFolderForTesting(dir_->filePath(QStringLiteral("program")));
        QDir().mkpath(dir_->filePath(QStringLiteral("program")));
        shown_.clear();
        // Answers at once instead of opening a modal box, which would hold up the test until
        // somebody pressed a button. The handler captures this test object and stays installed
        // until cleanup() replaces it.
        SetMessageDialogHandler([this](const MessageRequest &request) {
            shown_ << request;
            return int(AnswerOk);
        });
    }

    // Runs after a failed check as well, since QCOMPARE and QVERIFY merely return from the test
    // function. That matters for the write hook: failedWriteChangesNothing() captures a local by
    // reference, so the hook must be gone before anything is written again.
    void cleanup()
    {
        SetMessageDialogHandler({});
        SetWriteFailureHook({});
        SetProgramFolderForTesting(QString());
        // Deleting the object removes the folder with its contents. The windows are locals of the
        // test functions, so they are already destroyed by now.
        delete dir_;
        dir_ = nullptr;
    }

    // Checks the window as built, before it is shown and with no files present. The list therefore
    // already holds its notice about the absent strings file, although its page is not the current
    // one.
    void layout()
    {
        TForm2 window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Информация о юните..."));
        QVERIFY(window.windowFlags() & Qt::Tool);
        QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(window.size(), QSize(362, 382));
        QCOMPARE(window.PageControl1->tabText(0), QStringLiteral("Русский"));
        QCOMPARE(window.PageControl1->tabText(1), QStringLiteral("English"));
        QCOMPARE(window.Memo1->size(), QSize(345, 201));
        QCOMPARE(window.Memo2->size(), QSize(345, 201));
        // The wrap width decides where a long paragraph breaks, and with it how many lines count
        // towards the limit and which line ends Apply writes. Changing it changes saved files, not
        // just the look.
        QCOMPARE(window.Memo1->lineWrapColumnOrWidth(), 345);
        QCOMPARE(window.Button1->text(), QStringLiteral("Применить"));
        QCOMPARE(window.Button2->text(), QStringLiteral("Отменить"));
        QCOMPARE(window.Button3->text(), QStringLiteral("+ стандартную строку"));
        QCOMPARE(window.ListBox1->item(0)->text(), QStringLiteral("Не найден файл \"Стандартные строки.txt\""));
        QCOMPARE(window.PageControl3->currentIndex(), 0);
    }

    // The first four lines of a file are the values and the rest is the description. The labels
    // and edits show one set of values, while each memo takes the description from its own file.
    void load_data()
    {
        QTest::addColumn<QStringList>("rus");
        QTest::addColumn<QStringList>("eng");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("memo1");
        QTest::addColumn<QString>("memo2");
        // The design captions begin with a space that the filled ones lack. That tells labels left
        // alone (" Сила:") from labels filled with an empty value ("Сила: ").
        const QStringList design{" Сила:", " Движение:", " Груз:", " Цена:"};
        // The two files disagree on purpose, 12 against 99, so the result shows which one supplied
        // the values. The empty sixth line must survive as a blank line inside the description.
        QTest::newRow("both: values from the Russian file")
            << QStringList{"12", "2", "3", "150", "Тяжёлый танк.", "", "Медленный."}
            << QStringList{"99", "9", "9", "999", "Heavy tank."}
            << QStringList{"Сила: 12", "Движение: 2", "Груз: 3", "Цена: 150"}
            << QStringList{"12", "2", "3", "150"} << QStringLiteral("Тяжёлый танк.\n\nМедленный.")
            << QStringLiteral("Heavy tank.");
        // With no Russian file the values come from the English one and the Russian description
        // stays empty. The empty third line must not move 60 up into the third value.
        QTest::newRow("only English") << kNoFile << QStringList{"4", "1", "", "60", "Scout.", "Fast."}
                                      << QStringList{"Сила: 4", "Движение: 1", "Груз: ", "Цена: 60"}
                                      << QStringList{"4", "1", "", "60"} << QString()
                                      << QStringLiteral("Scout.\nFast.");
        // Lines three and four are absent from the file and read as empty values. The labels are
        // still rewritten, unlike in the row where neither file exists.
        QTest::newRow("only Russian, two lines") << QStringList{"5", "2"} << kNoFile
                                                 << QStringList{"Сила: 5", "Движение: 2", "Груз: ", "Цена: "}
                                                 << QStringList{"5", "2", "", ""} << QString() << QString();
        QTest::newRow("neither") << kNoFile << kNoFile << design << QStringList{"", "", "", ""} << QString()
                                 << QString();
        // Seven characters exceed what can be typed into the box, yet a loaded value must not be
        // cut to 12345, or a later Apply would damage the file.
        QTest::newRow("value longer than five kept") << QStringList{"1234567", "2", "3", "4"} << kNoFile
                                                     << QStringList{"Сила: 1234567", "Движение: 2", "Груз: 3", "Цена: 4"}
                                                     << QStringList{"1234567", "2", "3", "4"} << QString() << QString();
    }

    void load()
    {
        QFETCH(QStringList, rus);
        QFETCH(QStringList, eng);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, edits);
        QFETCH(QString, memo1);
        QFETCH(QString, memo2);
        if (rus != kNoFile)
            WriteRaw(rusPath(), AnsiFile(rus));
        if (eng != kNoFile)
            WriteRaw(engPath(), AnsiFile(eng));
        TForm2 window;
        // The window has not been shown, so these checks also prove that loading does not wait for
        // the first showing. The extra parentheses keep the commas inside the braces from
        // splitting the macro's arguments.
        QCOMPARE((QStringList{window.Label2->text(), window.Label3->text(), window.Label4->text(),
                              window.Label5->text()}),
                 labels);
        QCOMPARE((QStringList{window.Edit1->text(), window.Edit2->text(), window.Edit3->text(),
                              window.Edit4->text()}),
                 edits);
        QCOMPARE(window.Memo1->toPlainText(), memo1);
        QCOMPARE(window.Memo2->toPlainText(), memo2);
    }

    // The limit is checked with real key events: the sixth key is dropped and 12345 remains.
    // Values that come from a file are exempt, as the load rows show.
    void valuesTakeAtMostFiveCharacters()
    {
        TForm2 window;
        window.show();
        for (QLineEdit *edit : {window.Edit1, window.Edit2, window.Edit3, window.Edit4}) {
            QTest::keyClicks(edit, QStringLiteral("123456"));
            QCOMPARE(edit->text(), QStringLiteral("12345"));
        }
    }

    // A line end closes a line and does not open another one. So "a\nb\n" gives two lines, a lone
    // "\n" gives one empty line, and only an empty text gives none.
    void displayedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one line") << QStringLiteral("Танк") << QStringList{"Танк"};
        QTest::newRow("final line end opens no line") << QStringLiteral("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("only a line end") << QStringLiteral("\n") << QStringList{""};
        QTest::newRow("blank lines inside kept") << QStringLiteral("a\n\n\nb") << QStringList{"a", "", "", "b"};
    }

    // Works on a window that was not shown, so MemoLines must lay the text out itself and not rely
    // on the box having been painted.
    void displayedLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TForm2 window;
        window.Memo1->setPlainText(text);
        QCOMPARE(window.MemoLines(window.Memo1), expected);
    }

    // A paragraph too long for the box is shown, counted and written as several lines, split at
    // word boundaries, that together give the paragraph back.
    void longParagraphWrapsIntoSeveralLines()
    {
        TForm2 window;
        window.Memo1->setPlainText(longParagraph());
        const QStringList shown = window.MemoLines(window.Memo1);
        QVERIFY2(shown.size() > 1, qPrintable(shown.join(QLatin1Char('|'))));
        // Joining with an empty string gives the paragraph back only if each wrapped line keeps
        // the space at its end. Trimming the pieces would fail here.
        QCOMPARE(shown.join(QString()), longParagraph());
        // A piece that began with a space or with part of a word would mean a break in the wrong
        // place.
        for (const QString &piece : shown)
            QVERIFY2(piece.startsWith(QStringLiteral("броня")), qPrintable(piece));
        // The box itself shows as many lines as are counted.
        int boxLines = 0;
        window.show();
        window.Memo1->document()->size(); // lays the box's own text out completely
        // A text block is one paragraph and its layout knows how many lines it was broken into, so
        // the sum is what the user sees. If the two counts differed, the limit would refuse or
        // accept a text that looks otherwise.
        for (QTextBlock block = window.Memo1->document()->begin(); block.isValid(); block = block.next())
            boxLines += block.layout()->lineCount();
        QCOMPARE(boxLines, shown.size());
    }

    // The apply column picks the button, and refused says whether the window must stay open. The
    // rows sit on both sides of the limit: 15 lines pass and 16 do not.
    void lineLimitOnEveryClose_data()
    {
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("refused");
        QTest::newRow("15 lines applied") << lines(15) << QString() << true << false;
        // The text ends in a line end, which opens no sixteenth line, so this must pass just like
        // the row above.
        QTest::newRow("15 lines and a final line end") << lines(15) + QLatin1Char('\n') << QString() << true << false;
        QTest::newRow("16 lines refused on Apply") << lines(16) << QString() << true << true;
        // Cancel is held to the limit as well, although it would write nothing.
        QTest::newRow("16 lines refused on Cancel") << lines(16) << QString() << false << true;
        // There are only 15 paragraphs here, but the last one wraps into at least two lines, which
        // makes 16 or more. Counting paragraphs instead of displayed lines would let it through.
        QTest::newRow("14 lines and a wrapping one") << lines(14) + QLatin1Char('\n') + longParagraph() << QString()
                                                     << true << true;
        QTest::newRow("English has no limit") << lines(3) << lines(30, QStringLiteral("line")) << true << false;
    }

    void lineLimitOnEveryClose()
    {
        QFETCH(QString, russian);
        QFETCH(QString, english);
        QFETCH(bool, apply);
        QFETCH(bool, refused);
        TForm2 window;
        window.show();
        window.Memo1->setPlainText(russian);
        window.Memo2->setPlainText(english);
        (apply ? window.Button1 : window.Button2)->click();
        // A refused close leaves the window visible, so visibility must equal the refused column
        // in every row.
        QCOMPARE(window.isVisible(), refused);
        if (refused) {
            QCOMPARE(shown_.size(), 1);
            QCOMPARE(shown_[0].text, QStringLiteral("Длина описания превышает 15 строк, удалите часть информации."));
            QCOMPARE(shown_[0].caption, QStringLiteral("Предупреждение..."));
            QCOMPARE(shown_[0].kind, QStringLiteral("warning"));
            // The check has to come before any writing: a refused Apply must not leave even a new
            // file behind.
            QVERIFY(!QFileInfo::exists(rusPath()));
        } else {
            QVERIFY(shown_.isEmpty());
            // The accepted rows all go through Apply, so the Russian file, absent until now, must
            // exist.
            QCOMPARE(QFileInfo::exists(rusPath()), apply);
        }
    }

    // The values and both descriptions refuse a typed or pasted character Windows-1251 cannot
    // hold (the files are kept in it): it never enters, the warning names it, and Apply writes
    // what the boxes show.
    void charactersOutsideTheCodePageAreRefused()
    {
        TForm2 window;
        window.show();
        // Sends hand-made key events because QTest::keyClicks works on single units of text. Key_A
        // is only a carrier; the character that reaches the field is the event's text.
        auto typeInto = [](QWidget *field, const QString &text) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                // A character outside the basic plane takes two UTF-16 units and must travel in
                // one event. For 😀 the length is 2, and i moves on by one more below, so the low
                // half is not sent again by itself.
                const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text.mid(i, length));
                QApplication::sendEvent(field, &press);
                i += length - 1;
            }
        };
        typeInto(window.Edit1, QStringLiteral("5½"));
        // The letters Ё and ж, the quotes and the № sign all exist in Windows-1251 and must enter;
        // only the emoji is turned away.
        typeInto(window.Memo1, QStringLiteral("Танк «Ёж» №5😀"));
        typeInto(window.Memo2, QStringLiteral("Café"));
        // A paste is refused as a whole: the single ï keeps out " na" and "ve" too, so the box
        // still reads "Caf" afterwards.
        QApplication::clipboard()->setText(QStringLiteral(" naïve"));
        window.Memo2->moveCursor(QTextCursor::End);
        QTest::keyClick(window.Memo2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window.Edit1->text(), QStringLiteral("5"));
        QCOMPARE(window.Memo1->toPlainText(), QStringLiteral("Танк «Ёж» №5"));
        QCOMPARE(window.Memo2->toPlainText(), QStringLiteral("Caf"));
        // One message for each refusal, in the order of input: ½, the emoji, é, and then the
        // paste.
        QCOMPARE(shown_.size(), 4);
        QVERIFY2(shown_[0].text.contains(QStringLiteral("\"½\" (U+00BD)")), qPrintable(shown_[0].text));
        QVERIFY(shown_[1].text.contains(QStringLiteral("(U+1F600)")));
        QVERIFY(shown_[2].text.contains(QStringLiteral("\"é\" (U+00E9)")));
        QVERIFY(shown_[3].text.contains(QStringLiteral("\"ï\" (U+00EF)")));
        // Emptied so that the check after Apply speaks only of messages raised by Apply itself.
        shown_.clear();
        window.Button1->click();
        QVERIFY(shown_.isEmpty());
        QCOMPARE(ReadRaw(rusPath()), AnsiFile({"5", "", "", "", "Танк «Ёж» №5"}));
        QCOMPARE(ReadRaw(engPath()), AnsiFile({"5", "", "", "", "Caf"}));
    }

    // Both files exist beforehand with other content, and the old English description is longer
    // than the new one, so leftovers of the old text would show up in the comparison.
    void applyWritesBothFilesByteExact()
    {
        WriteRaw(rusPath(), AnsiFile({"1", "1", "1", "1", "старое"}));
        WriteRaw(engPath(), AnsiFile({"9", "9", "9", "9", "old", "text"}));
        TForm2 window;
        window.show();
        window.Edit1->setText(QStringLiteral("12"));
        window.Edit2->setText(QStringLiteral("2"));
        // An emptied value still takes up its line in the file. Leaving it out would make "15%"
        // the third value at the next load.
        window.Edit3->setText(QString());
        // Values are free text and are not checked to be numbers.
        window.Edit4->setText(QStringLiteral("15%"));
        window.Memo1->setPlainText(QStringLiteral("Тяжёлый танк.\n\nЁж №5\n"));
        window.Memo2->setPlainText(QStringLiteral("Heavy tank."));
        window.Button1->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(shown_.isEmpty());
        // The blank line inside the description is written, while the final line end of the box
        // adds no line of its own.
        QCOMPARE(ReadRaw(rusPath()), AnsiFile({"12", "2", "", "15%", "Тяжёлый танк.", "", "Ёж №5"}));
        QCOMPARE(ReadRaw(engPath()), AnsiFile({"12", "2", "", "15%", "Heavy tank."}));
    }

    // Apply without a change writes both files back as they were read, byte for byte.
    void applyWritesBackWhatWasRead_data()
    {
        QTest::addColumn<QStringList>("rus");
        QTest::addColumn<QStringList>("eng");
        QTest::newRow("values longer than five characters")
            << QStringList{"1234567", "две лошади", "3", "1000000", "Тяжёлый танк."}
            << QStringList{"1234567", "две лошади", "3", "1000000", "Heavy tank."};
        // QTextEdit::toPlainText turns no-break spaces into ordinary ones, so saving that text
        // would change these bytes. The second description line is nothing but such a space and
        // must not be taken for an empty one. The escape ends after four digits, so the text reads
        // 10, the space, 000.
        QTest::newRow("no-break spaces in the descriptions")
            << QStringList{"1", "2", "3", "4", QStringLiteral("Цена 10\u00a0000 золотых"), QStringLiteral("\u00a0")}
            << QStringList{"1", "2", "3", "4", QStringLiteral("Costs 10\u00a0000 gold")};
    }

    // The descriptions are short enough not to wrap. A wrapping line would be written as several
    // and could not match what was read.
    void applyWritesBackWhatWasRead()
    {
        QFETCH(QStringList, rus);
        QFETCH(QStringList, eng);
        WriteRaw(rusPath(), AnsiFile(rus));
        WriteRaw(engPath(), AnsiFile(eng));
        TForm2 window;
        window.show();
        window.Button1->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(ReadRaw(rusPath()), AnsiFile(rus));
        QCOMPARE(ReadRaw(engPath()), AnsiFile(eng));
    }

    void applyWithEmptyDescriptionsWritesFourLines()
    {
        // Only the English file exists, so its values fill the boxes, and Apply then creates the
        // Russian file from them.
        WriteRaw(engPath(), AnsiFile({"4", "1", "0", "60"}));
        TForm2 window;
        window.show();
        window.Button1->click();
        // Spelled out instead of built with AnsiFile, which pins down the CR LF line ends and
        // shows that an empty description adds no fifth line.
        const QByteArray four = QByteArray("4\r\n1\r\n0\r\n60\r\n");
        QCOMPARE(ReadRaw(rusPath()), four);
        QCOMPARE(ReadRaw(engPath()), four);
    }

    // Breaks that exist only on screen become real line ends in the files. Both boxes get the same
    // text and have the same width, so one list of lines serves for both comparisons.
    void wrappedParagraphIsWrittenAsDisplayedLines()
    {
        TForm2 window;
        window.show();
        window.Memo1->setPlainText(longParagraph());
        window.Memo2->setPlainText(longParagraph());
        // The lines keep their trailing spaces, and these go into the file as well.
        const QStringList shown = window.MemoLines(window.Memo1);
        window.Button1->click();
        QStringList expected{"", "", "", ""};
        expected += shown;
        QCOMPARE(ReadRaw(rusPath()), AnsiFile(expected));
        QCOMPARE(ReadRaw(engPath()), AnsiFile(expected));
    }

    // The title-bar button and Escape close through the line check but never save, also after an
    // Apply that was refused.
    void otherClosesNeverSave_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("title-bar button") << false;
        QTest::newRow("Escape") << true;
    }

    void otherClosesNeverSave()
    {
        QFETCH(bool, escape);
        const QByteArray old = AnsiFile({"1", "2", "3", "4", "описание"});
        WriteRaw(rusPath(), old);
        TForm2 window;
        window.show();
        window.Edit1->setText(QStringLiteral("77"));
        // The refused Apply comes first on purpose: if the window remembered the wish to save, the
        // next close would carry it out.
        window.Memo1->setPlainText(lines(16));
        window.Button1->click();
        QVERIFY(window.isVisible());
        QCOMPARE(shown_.size(), 1);

        // Back within the limit, so the next close is let through and only the question of saving
        // remains.
        window.Memo1->setPlainText(lines(15));
        if (escape)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(ReadRaw(rusPath()), old);
        // The English file did not exist before, so even an unwanted write of an empty description
        // would be seen here.
        QVERIFY(!QFileInfo::exists(engPath()));

        // The line check holds for these closes too.
        TForm2 again;
        again.show();
        again.Memo1->setPlainText(lines(16));
        if (escape)
            QTest::keyClick(&again, Qt::Key_Escape);
        else
            again.close();
        QVERIFY(again.isVisible());
        // The list still holds the message from the first window, so two in all means exactly one
        // from this one.
        QCOMPARE(shown_.size(), 2);
    }

    void standardStringInsertion_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("memo1");
        QTest::addColumn<QString>("memo2");
        QTest::newRow("first pair") << 1 << QStringLiteral("Было\nБыстрый.") << QStringLiteral("Was\nFast.");
        // The third file line has no fourth as its partner. The English box still gets a new line,
        // an empty one, so both boxes receive an insertion.
        QTest::newRow("odd last line: empty English") << 2 << QStringLiteral("Было\nДешёвый.")
                                                      << QStringLiteral("Was\n");
        QTest::newRow("Не добавлять") << 0 << QStringLiteral("Было") << QStringLiteral("Was");
        // A value of -1 leaves the list as the window set it up, which must act like choosing not
        // to add.
        QTest::newRow("nothing chosen") << -1 << QStringLiteral("Было") << QStringLiteral("Was");
    }

    void standardStringInsertion()
    {
        QFETCH(int, row);
        QFETCH(QString, memo1);
        QFETCH(QString, memo2);
        WriteRaw(StandardStringsPath(ProgramFolder()), AnsiFile({"Быстрый.", "Fast.", "Дешёвый."}));
        TForm2 window;
        window.Memo1->setPlainText(QStringLiteral("Было"));
        window.Memo2->setPlainText(QStringLiteral("Was"));

        // The same button does two jobs: the first click opens the list page, and the second takes
        // the chosen row and returns. Apply and Cancel are disabled in between.
        window.Button3->click();
        QCOMPARE(window.PageControl3->currentIndex(), 1);
        QCOMPARE(window.Button3->text(), QStringLiteral("Добавить (выберите строку)"));
        QVERIFY(!window.Button1->isEnabled());
        QVERIFY(!window.Button2->isEnabled());
        QVERIFY(window.ListBox1->isEnabled());
        QStringList items;
        for (int i = 0; i < window.ListBox1->count(); ++i)
            items << window.ListBox1->item(i)->text();
        // Only the Russian half of each pair is listed. Three file lines give two pairs, and with
        // the leading choice three rows.
        QCOMPARE(items, (QStringList{"Не добавлять", "Быстрый.", "Дешёвый."}));

        if (row >= 0)
            window.ListBox1->setCurrentRow(row);
        window.Button3->click();
        QCOMPARE(window.PageControl3->currentIndex(), 0);
        QCOMPARE(window.Button3->text(), QStringLiteral("+ стандартную строку"));
        QVERIFY(window.Button1->isEnabled());
        QVERIFY(window.Button2->isEnabled());
        QCOMPARE(window.Memo1->toPlainText(), memo1);
        QCOMPARE(window.Memo2->toPlainText(), memo2);
    }

    // An empty box must receive the text as its first line. A line end put before it would show as
    // an extra empty entry in these lists.
    void insertionIntoEmptyBoxes()
    {
        WriteRaw(StandardStringsPath(ProgramFolder()), AnsiFile({"Быстрый.", "Fast."}));
        TForm2 window;
        window.Button3->click();
        window.ListBox1->setCurrentRow(1);
        window.Button3->click();
        QCOMPARE(window.MemoLines(window.Memo1), QStringList{"Быстрый."});
        QCOMPARE(window.MemoLines(window.Memo2), QStringList{"Fast."});
    }

    // The page still opens so that the notice can be read, but the second click only goes back.
    // The notice itself must not end up in the description, and no message box appears.
    void missingStandardStringsFile()
    {
        TForm2 window;
        window.Memo1->setPlainText(QStringLiteral("Было"));
        window.Button3->click();
        QCOMPARE(window.PageControl3->currentIndex(), 1);
        QCOMPARE(window.Button3->text(), QStringLiteral("Вернуться"));
        QVERIFY(!window.ListBox1->isEnabled());
        QCOMPARE(window.ListBox1->count(), 1);
        QCOMPARE(window.ListBox1->item(0)->text(), QStringLiteral("Не найден файл \"Стандартные строки.txt\""));
        window.Button3->click();
        QCOMPARE(window.PageControl3->currentIndex(), 0);
        QCOMPARE(window.Memo1->toPlainText(), QStringLiteral("Было"));
        QVERIFY(shown_.isEmpty());
    }

    // A write that fails shows an error naming the file, keeps the window open and leaves both
    // files as they were, whichever of the two failed.
    void failedWriteChangesNothing_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("russianExisted");
        QTest::newRow("Russian file fails") << QStringLiteral("InfoBigRus.txt") << true;
        QTest::newRow("English file fails") << QStringLiteral("InfoBigEng.txt") << true;
        QTest::newRow("English fails, Russian was new") << QStringLiteral("InfoBigEng.txt") << false;
    }

    void failedWriteChangesNothing()
    {
        QFETCH(QString, failing);
        QFETCH(bool, russianExisted);
        const QByteArray oldRus = AnsiFile({"1", "2", "3", "4", "старое"});
        const QByteArray oldEng = AnsiFile({"1", "2", "3", "4", "old"});
        if (russianExisted)
            WriteRaw(rusPath(), oldRus);
        WriteRaw(engPath(), oldEng);
        TForm2 window;
        window.show();
        window.Edit1->setText(QStringLiteral("55"));
        window.Memo1->setPlainText(QStringLiteral("новое"));
        // Installed only after the old files are in place. Returning true makes the write of that
        // path fail, and the other file is written normally.
        SetWriteFailureHook([&](const QString &path) { return path.endsWith(failing); });
        window.Button1->click();

        QVERIFY(window.isVisible());
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(shown_[0].kind, QStringLiteral("error"));
        QCOMPARE(shown_[0].caption, QStringLiteral("Ошибка..."));
        QVERIFY2(shown_[0].text.contains(failing), qPrintable(shown_[0].text));
        QCOMPARE(ReadRaw(rusPath()), russianExisted ? oldRus : QByteArray());
        // The contents alone cannot tell a file that is absent from one that is empty, so
        // existence is checked separately.
        QCOMPARE(QFileInfo::exists(rusPath()), russianExisted);
        QCOMPARE(ReadRaw(engPath()), oldEng);

        // Cancel still closes and writes nothing.
        SetWriteFailureHook({});
        window.Button2->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(ReadRaw(engPath()), oldEng);
    }

    // An element added during this visit of the element page has no folder yet: the editor opens
    // empty and Apply fails without creating anything.
    void missingElementFolder()
    {
        // Replaces the folder set by init() with one that was not created. The window must be
        // built after this, as it loads from the path set at that moment.
        SetUnitInfoPath(dir_->filePath(QStringLiteral("ID_9/")));
        TForm2 window;
        window.show();
        QCOMPARE(window.Edit1->text(), QString());
        window.Edit1->setText(QStringLiteral("3"));
        window.Button1->click();
        QVERIFY(window.isVisible());
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(shown_[0].kind, QStringLiteral("error"));
        QVERIFY2(shown_[0].text.contains(QStringLiteral("InfoBigRus.txt")), qPrintable(shown_[0].text));
        // Apply must not create the folder to make its write succeed.
        QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("ID_9"))));
    }

    void filesFoundDespiteLetterCase()
    {
        // The name differs from the usual one in both parts, and only in letter case.
        WriteRaw(folder() + QStringLiteral("/infobigrus.TXT"), AnsiFile({"8", "1", "0", "90", "Пехота."}));
        TForm2 window;
        window.show();
        QCOMPARE(window.Edit1->text(), QStringLiteral("8"));
        QCOMPARE(window.Memo1->toPlainText(), QStringLiteral("Пехота."));
        window.Button1->click();
        // Read under the odd spelling. The listing below compares names without regard to case, so
        // a second file or a renamed one would both fail it.
        QCOMPARE(ReadRaw(folder() + QStringLiteral("/infobigrus.TXT")), AnsiFile({"8", "1", "0", "90", "Пехота."}));
        // Written back under the name it has, not beside it under the usual one.
        QCOMPARE(QDir(folder()).entryList(QDir::Files).filter(QStringLiteral("infobigrus.txt"), Qt::CaseInsensitive),
                 QStringList{QStringLiteral("infobigrus.TXT")});
    }
};

// Creates the QApplication that widgets need and then runs the private slots. The moc output is
// included after the class because Q_OBJECT is used in a .cpp file here.
QTEST_MAIN(TestUnitInfoEditor)
#include "tst_unitinfoeditor.moc"
