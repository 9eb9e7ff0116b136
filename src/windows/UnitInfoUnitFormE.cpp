/*
 * Edits a unit's four values and its Russian and English descriptions, and saves them from inside
 * the close check. The constructor fills the fields through Loaddata; the buttons, Escape and the
 * title-bar button then all end in closeEvent, which asks FormCloseQuery whether the window may
 * go. The cancelled_ flag tells that check whether to call SaveChange, so it has to be set before
 * close() is called. Line counting and saving share DisplayedLines, which lays the text out as the
 * boxes do and turns each wrapped row into a line of the file.
 */
#include "UnitInfoUnitFormE.h"

#include "Desktop.h"
#include "FileIo.h"
#include "Paths.h"
#include "StoreError.h"
#include "TypingLimit.h"
#include "UnitInfo.h"
#include "ViewerPaths.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {

// Limits typing only: a value of 7 characters read from a file stays whole in its field and is
// saved whole.
constexpr int kValueLength = 5;
const QString kAddCaption = QStringLiteral("+ стандартную строку");
const QString kChooseCaption = QStringLiteral("Добавить (выберите строку)");
const QString kBackCaption = QStringLiteral("Вернуться");
const QString kMissingStringsItem = QStringLiteral("Не найден файл \"Стандартные строки.txt\"");

// A folder with this name counts as missing, since isFile() is true only for files.
bool fileExists(const QString &path)
{
    return QFileInfo(ResolveCase(path)).isFile();
}

// The description boxes are drawn in Tahoma 8 points, taken as 11 pixels so that their wrapping
// (and so the line limit) does not change with the screen's resolution.
QFont descriptionFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

QLabel *makeValueLabel(QWidget *parent, const char *name, const QString &caption, int top)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(4, top, 170, 18);
    return label;
}

QLineEdit *makeValueEdit(QWidget *parent, const char *name, int top)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    LimitTyping(edit, kValueLength);
    RefuseCharactersOutsideCodePage(edit);  // the description files are kept in Windows-1251
    edit->setGeometry(198, top, 60, 21);
    return edit;
}

// Font, wrap mode and width must agree with what DisplayedLines is given. If one of them changes
// here alone, the rows saved and counted stop matching the rows on screen.
QTextEdit *makeDescriptionBox(QWidget *parent, const char *name)
{
    auto *memo = new CodePageTextEdit(parent);  // the description files are kept in Windows-1251
    memo->setObjectName(QLatin1String(name));
    memo->setGeometry(0, 0, DescriptionWrapWidth, 201);
    memo->setFont(descriptionFont());
    // Pasted formatting could bring in other fonts, and with them other line breaks than the plain
    // layout in DisplayedLines gives.
    memo->setAcceptRichText(false);
    memo->setTabChangesFocus(true);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wrap at a fixed width, the one DisplayedLines lays the text out at, so that the lines
    // counted and saved are exactly the lines shown.
    memo->setLineWrapMode(QTextEdit::FixedPixelWidth);
    memo->setLineWrapColumnOrWidth(DescriptionWrapWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return memo;
}

// A description box's text as it shows it, paragraphs joined with line ends. Unlike
// QTextDocument::toPlainText it keeps the no-break space, which that turns into a plain space.
QString shownText(const QTextDocument *document)
{
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a value field
    // would then click one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Lays the text out in a document of its own and cuts each paragraph where the layout broke it.
// With room for about ten letters, "one two three" gives "one two " and "three"; the space at the
// break stays with the first piece.
QStringList DisplayedLines(const QString &text, const QFont &font, int wrapWidth)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;

    QTextDocument document;
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setTextWidth(wrapWidth);
    document.size(); // lays out the whole document

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString blockText = block.text();
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0) {
            // A paragraph without layout lines still counts as one line, so no text is lost.
            lines << blockText;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString piece = blockText.mid(line.textStart(), line.textLength());
            piece.remove(QChar::LineSeparator); // a soft line break ends its line; it is no text
            lines << piece;
        }
    }
    // A final '\n' opens an empty last block, which is dropped once: "a\n\nb\n" gives the blocks
    // "a", "", "b" and "", and so three lines. The empty line in the middle stays.
    if (text.endsWith(QLatin1Char('\n')) && !lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Measures with the box's own font and the default wrap width, so the result agrees with what
// FormCloseQuery counts after Loaddata has put the same joined text into Memo1.
int DisplayedDescriptionLineCount(const QStringList &fileLines)
{
    // The editor joins the file lines with line ends to fill its box.
    return int(DisplayedLines(fileLines.join(QLatin1Char('\n')), descriptionFont()).size());
}

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Информация о юните..."));
    // A tool window with a close button in its title bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(362, 382);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(8, 8, 180, 94);
    Label2 = makeValueLabel(Panel1, "Label2", QStringLiteral(" Сила:"), 4);
    Label3 = makeValueLabel(Panel1, "Label3", QStringLiteral(" Движение:"), 26);
    Label4 = makeValueLabel(Panel1, "Label4", QStringLiteral(" Груз:"), 48);
    Label5 = makeValueLabel(Panel1, "Label5", QStringLiteral(" Цена:"), 70);
    // The fields belong to the dialog, while the labels are placed inside Panel1, which starts at
    // 8. The first label's top of 4 is therefore 12 in the window, beside this field at 10; both
    // columns then go down in steps of 22.
    Edit1 = makeValueEdit(this, "Edit1", 10);
    Edit2 = makeValueEdit(this, "Edit2", 32);
    Edit3 = makeValueEdit(this, "Edit3", 54);
    Edit4 = makeValueEdit(this, "Edit4", 76);

    PageControl3 = new QStackedWidget(this);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    PageControl3->setGeometry(4, 108, 354, 236);

    // The pages start without a parent; addTab and addWidget below hand them to their containers,
    // which then own them.
    auto *descriptionPage = new QWidget;
    descriptionPage->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1 = new QTabWidget(descriptionPage);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 354, 236);
    auto *russianTab = new QWidget;
    russianTab->setObjectName(QStringLiteral("TabSheet1"));
    Memo1 = makeDescriptionBox(russianTab, "Memo1");
    auto *englishTab = new QWidget;
    englishTab->setObjectName(QStringLiteral("TabSheet2"));
    Memo2 = makeDescriptionBox(englishTab, "Memo2");
    PageControl1->addTab(russianTab, QStringLiteral("Русский"));
    PageControl1->addTab(englishTab, QStringLiteral("English"));

    auto *stringsPage = new QWidget;
    stringsPage->setObjectName(QStringLiteral("TabSheet4"));
    ListBox1 = new QListWidget(stringsPage);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(0, 0, 354, 236);
    // Stays in the list until Button3Click finds the strings file and replaces the items.
    ListBox1->addItem(kMissingStringsItem);

    PageControl3->addWidget(descriptionPage);
    PageControl3->addWidget(stringsPage);
    PageControl3->setCurrentIndex(0);

    Button3 = makeButton(this, "Button3", kAddCaption, QRect(4, 350, 170, 25));
    Button2 = makeButton(this, "Button2", QStringLiteral("Отменить"), QRect(200, 350, 75, 25));
    Button1 = makeButton(this, "Button1", QStringLiteral("Применить"), QRect(281, 350, 75, 25));
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    // Opening the strings page reads a file and may throw, and an exception must not escape from a
    // slot into Qt's event loop. The other two buttons only close, and FormCloseQuery guards the
    // saving itself.
    connect(Button3, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button3Click(); }); });

    // Runs after all widgets have owners, so a StoreError from here leaves none of them behind.
    Loaddata();
}

// Takes off one trailing separator of either kind: "units/tank/" becomes "units/tank". A path
// without one is returned unchanged.
QString TForm2::elementFolder() const
{
    QString folder = UnitInfoPath();
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return folder;
}

// Either file may be missing. With neither present the boxes stay empty and the labels keep the
// captions given by the constructor.
void TForm2::Loaddata()
{
    Memo1->clear();
    Memo2->clear();
    const QString rusPath = UnitInfoRusPath(elementFolder());
    const QString engPath = UnitInfoEngPath(elementFolder());
    const bool hasRus = fileExists(rusPath);

    auto showValues = [this](const UnitDescription &d) {
        // Replaces the whole caption instead of appending to it, so the constructor's text does
        // not matter here.
        Label2->setText(QStringLiteral("Сила: ") + d.strength);
        Label3->setText(QStringLiteral("Движение: ") + d.movement);
        Label4->setText(QStringLiteral("Груз: ") + d.cargo);
        Label5->setText(QStringLiteral("Цена: ") + d.cost);
        Edit1->setText(d.strength);
        Edit2->setText(d.movement);
        Edit3->setText(d.cargo);
        Edit4->setText(d.cost);
    };

    if (hasRus) {
        const UnitDescription russian = ReadUnitDescription(rusPath);
        showValues(russian);
        Memo1->setPlainText(russian.lines.join(QLatin1Char('\n')));
    }
    if (fileExists(engPath)) {
        const UnitDescription english = ReadUnitDescription(engPath);
        // The values always come from the Russian file when there is one.
        if (!hasRus)
            showValues(english);
        Memo2->setPlainText(english.lines.join(QLatin1Char('\n')));
    }
}

QStringList TForm2::MemoLines(const QTextEdit *memo) const
{
    return DisplayedLines(shownText(memo->document()), memo->document()->defaultFont(), DescriptionWrapWidth);
}

// Both files get the same four values, so differing values in the English file are replaced by
// those on screen. The line limit is not checked here; FormCloseQuery does that before calling.
void TForm2::SaveChange()
{
    const QString folder = elementFolder();
    const QString rusPath = UnitInfoRusPath(folder);
    const QString engPath = UnitInfoEngPath(folder);

    UnitDescription russian{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), MemoLines(Memo1)};
    UnitDescription english = russian;
    english.lines = MemoLines(Memo2);

    // Each write is atomic; keep the Russian file's old bytes so that a failed English write can
    // put them back and leave the pair as it was.
    const bool hadRussian = fileExists(rusPath);
    // Reading comes before the first write, so a failure here leaves both files untouched.
    const QByteArray oldRussian = hadRussian ? ReadWholeFile(rusPath) : QByteArray();
    // If this write throws, the English file has not been touched yet and there is nothing to put
    // back.
    WriteUnitDescription(rusPath, russian);
    try {
        WriteUnitDescription(engPath, english);
    } catch (const StoreError &error) {
        // Undoing means restoring the old bytes, or removing the file when there was none before.
        // If that fails too, the caller gets both messages, one under the other.
        try {
            if (hadRussian)
                WriteFileAtomic(rusPath, oldRussian);
            else
                RemoveFileIfExists(rusPath);
        } catch (const StoreError &restoreError) {
            throw StoreError(error.text() + QLatin1Char('\n') + restoreError.text());
        }
        // Rethrows the English write's error after a successful undo, so the caller still learns
        // that nothing was saved.
        throw;
    }
}

// Starts a new line only when needed: "abc" and "abc\n" both become "abc\n" plus the line, and an
// empty box gets the line alone. Inserting through a cursor keeps the undo history, which
// setPlainText would clear.
void TForm2::appendLine(QTextEdit *memo, const QString &line)
{
    const QString text = memo->toPlainText();
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(line);
}

// The flag goes first because close() runs closeEvent, and with it the saving, before it returns.
void TForm2::Button1Click()
{
    cancelled_ = false;
    close();
}

void TForm2::Button2Click()
{
    cancelled_ = true;
    close();
}

// One button serves both directions, and the current page decides which: on page 0 a click opens
// the strings, on page 1 it inserts the choice and goes back.
void TForm2::Button3Click()
{
    if (PageControl3->currentIndex() == 0) {
        if (fileExists(StandardStringsPath(ProgramFolder()))) {
            // Read first: a file that cannot be read leaves the page as it was.
            const StandardStrings strings = ReadStandardStrings(ProgramFolder());
            Button3->setText(kChooseCaption);
            // While a string is being chosen, only Button3 leads back. Escape and the title-bar
            // button still close the window, without saving because cancelled_ is true then.
            Button1->setEnabled(false);
            Button2->setEnabled(false);
            ListBox1->clear();
            ListBox1->addItems(strings.russian);
            ListBox1->setEnabled(true);
            // Filled together with the list, since a row number is later used as the index into
            // both.
            StandardEnglish = strings.english;
        } else {
            Button3->setText(kBackCaption);
            ListBox1->setEnabled(false);
        }
        PageControl3->setCurrentIndex(1);
        return;
    }

    // With row 3 current and selected, item 3 goes to the Russian box and StandardEnglish.at(3) to
    // the English one. No current item gives row -1, and a row beyond the English list is skipped,
    // so a line never enters just one box.
    const int row = ListBox1->currentRow();
    const QListWidgetItem *item = ListBox1->currentItem();
    // The first item ("Не добавлять") inserts nothing.
    if (row > 0 && item && item->isSelected() && row < StandardEnglish.size()) {
        appendLine(Memo1, item->text());
        appendLine(Memo2, StandardEnglish.at(row));
    }
    // Reached with or without an insertion, so the captions and buttons return to their first
    // state either way.
    Button3->setText(kAddCaption);
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    PageControl3->setCurrentIndex(0);
}

// The line count comes before the look at cancelled_, so Cancel is held back too: 15 lines pass,
// 16 keep the window open. canClose is expected to arrive true and is only ever cleared here.
void TForm2::FormCloseQuery(bool &canClose)
{
    if (MemoLines(Memo1).size() > DescriptionMaxLines) {
        MessageDialog(this, DescriptionTooLongWarning, QStringLiteral("Предупреждение..."), ButtonsOk,
                      QStringLiteral("warning"));
        canClose = false;
        return;
    }
    // Also the path for Escape and the title-bar button, because cancelled_ is true unless Apply
    // has just cleared it.
    if (cancelled_) {
        setResult(QDialog::Rejected);
        return;
    }
    // Becomes true only if SaveChange returns normally. After a failed save the window stays open
    // with the user's text still in it.
    bool saved = false;
    RunGuarded(this, [this, &saved] {
        SaveChange();
        saved = true;
    });
    if (!saved) {
        canClose = false;
        return;
    }
    setResult(QDialog::Accepted);
}

// Does not call QDialog::closeEvent, which would call reject() on a visible dialog, and reject()
// here calls close() again.
void TForm2::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    // Whatever came of it, a later close that Apply does not start never saves.
    cancelled_ = true;
    if (canClose)
        event->accept();
    else
        event->ignore();
}

// The base version hides the dialog without a close event, and FormCloseQuery would be skipped.
void TForm2::reject()
{
    close();
}
