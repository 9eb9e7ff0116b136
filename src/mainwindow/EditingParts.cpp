/*
 * Makes the named, fixed-place widgets of the edit and add pages and holds the rules their fields
 * share. Two event filters sit on the fields: one makes a caption follow its field's show and
 * hide, the other hands key presses to the edit page. A field's validity lives in a dynamic
 * property and is mirrored in its background colour, so SetFieldInvalid() sets both together and
 * IsFieldInvalid() reads the property. NumberOf() relies on IsNumberText() for what counts as a
 * number. The character tests for captions and hints look up the file's encoding when they are
 * called, not when the fields are made.
 */
#include "EditingParts.h"

#include "AttributeFiles.h"
#include "ComponentTexts.h"
#include "StoreError.h"
#include "TFormKVMain.h"
#include "TypingLimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// Keeps a caption label shown exactly while its field is not hidden.
class CaptionFollower : public QObject
{
public:
    // The field is the filter's parent, so the filter is deleted with it; the label is merely
    // borrowed.
    CaptionFollower(QLineEdit *field, QLabel *caption) : QObject(field), caption_(caption) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // These two events come when the field itself is shown or hidden, even while its page is
        // off the screen. isHidden() then gives the field's own state, where isVisible() would be
        // false on a page not shown.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            caption_->setVisible(!static_cast<QWidget *>(watched)->isHidden());
        return false;
    }

private:
    QLabel *caption_;
};

// Passes a number field's key presses to the edit page's key filter.
class NumberKeyFilter : public QObject
{
public:
    NumberKeyFilter(EditElementPage &page, QLineEdit *field) : QObject(field), page_(page) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // The page's answer is the filter's answer: true drops the key before the field sees it,
        // false lets the field handle it. The cast holds because InstallNumberKeyFilter() puts
        // this filter on line edits only.
        return page_.LabeledEdit15KeyPress(static_cast<QLineEdit *>(watched), static_cast<QKeyEvent *>(event));
    }

private:
    EditElementPage &page_;
};

const char kInvalidProperty[] = "tirnoInvalid";

} // namespace

QLineEdit *MakeLabeledEdit(QWidget *parent, const char *name, const QString &caption, int x, int y, int width)
{
    auto *label = new QLabel(caption, parent);
    label->setGeometry(x, y, width, 16);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y + 17, width, 21);
    label->setBuddy(edit);
    edit->installEventFilter(new CaptionFollower(edit, label));
    return edit;
}

QLabel *MakeText(QWidget *parent, const char *name, const QString &text, int x, int y, int width, int height)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(x, y, width, height);
    // A height of 20 or less counts as one line: MakeTitle() passes 20 and so stays unwrapped.
    label->setWordWrap(height > 20);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QCheckBox *MakeCheckBox(QWidget *parent, const char *name, const QString &caption, int x, int y, int width)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, y, width, 20);
    return box;
}

QRadioButton *MakeRadioButton(QWidget *parent, const char *name, const QString &caption, int x, int y, int width)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, width, 20);
    return button;
}

QWidget *MakePanel(QWidget *parent, const char *name, int x, int y, int width, int height)
{
    auto *group = new QWidget(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(x, y, width, height);
    return group;
}

QLabel *MakeTitle(QWidget *page, const char *name, const QString &text, int x, int y, int width)
{
    QLabel *label = MakeText(page, name, text, x, y, width, 20);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    label->setFont(bold);
    return label;
}

void SetFieldInvalid(QLineEdit *field, bool invalid)
{
    field->setProperty(kInvalidProperty, invalid);
    // Through the palette, not a style sheet, so the field keeps the page's font.
    QPalette palette = field->palette();
    // The normal colour is taken from the application's palette for this kind of widget, since the
    // field's own palette may still hold the red of an earlier call.
    palette.setColor(QPalette::Base, invalid ? QColor(Qt::red) : QApplication::palette(field).color(QPalette::Base));
    field->setPalette(palette);
}

bool IsFieldInvalid(const QLineEdit *field)
{
    return field->property(kInvalidProperty).toBool();
}

bool IsNumberText(const QString &text)
{
    // Both tests are needed: toInt() ignores blanks around the digits, so " 12" would pass without
    // the pattern, while 2147483648 fits the pattern and fails toInt(). "-7" and "+7" pass both;
    // an empty text fails.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+$"));
    bool ok = false;
    text.toInt(&ok);
    return ok && number.match(text).hasMatch();
}

int NumberOf(const QString &text)
{
    // 0 is the answer for "0" and for an unusable text alike; a caller that must tell them apart
    // asks IsNumberText() first.
    return IsNumberText(text) ? text.toInt() : 0;
}

DllNotes DllNotesFor(bool tolmar, bool grenmoor)
{
    // Both flags are tested first, or the Tolmar branch below would catch this case too. Every
    // branch fills both languages, because DllNotes::isEmpty() looks at the Russian note alone.
    if (tolmar && grenmoor)
        return {QStringLiteral("(требует \"Tolmar\" или \"Grenmoor\")"),
                QStringLiteral("(requires \"Tolmar\" or \"Grenmoor\")")};
    if (tolmar)
        return {QStringLiteral("(требует \"Tolmar\")"), QStringLiteral("(requires \"Tolmar\")")};
    if (grenmoor)
        return {QStringLiteral("(требует \"Grenmoor\")"), QStringLiteral("(requires \"Grenmoor\")")};
    return {};
}

QString DllNotesQuestion(const DllNotes &notes)
{
    // Meant for notes that are not empty; empty ones would leave a question about a pair of bare
    // quotes.
    return QStringLiteral("Добавить к надписи элемента \"") + notes.rus + QStringLiteral("\"?")
        + QStringLiteral("\r\n\r\nК надписи по английски будет добавлено \"") + notes.eng + QLatin1Char('"');
}

void InstallNumberKeyFilter(EditElementPage &page, QLineEdit *field)
{
    field->installEventFilter(new NumberKeyFilter(page, field));
}

bool IsHintText(const QString &text)
{
    const std::optional<RefusalReason> fault = TextFault(TextField::Hint, text, false);
    return !fault || *fault == RefusalReason::HintTooLong;
}

void RefuseCharactersOutsideScriptAndHints(TFormKVMain &window, QLineEdit *captionRus, QLineEdit *captionEng,
                                           QLineEdit *hintRus, QLineEdit *hintEng)
{
    // The session is read at each call, so after another component is opened its own encoding
    // decides.
    const CodePageTest script = [&window] { return window.session().WorkingScriptEncoding == TextEncoding::Ansi; };
    const CodePageTest hints = [&window] {
        try {
            const QString path = AttributeFilePath(window.session().ComponentPath, AttributeFile::Hints, AttributeForm::Working);
            return LoadAttributeLines(path).encoding == TextEncoding::Ansi;
        } catch (const StoreError &) {
            return true;  // unreadable now: the apply will say so; the character is refused meanwhile
        }
    };
    RefuseCharactersOutsideCodePage(captionRus, script);
    RefuseCharactersOutsideCodePage(captionEng, script);
    RefuseCharactersOutsideCodePage(hintRus, hints);
    RefuseCharactersOutsideCodePage(hintEng, hints);
}
