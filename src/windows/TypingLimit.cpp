#include "TypingLimit.h"

#include "ComponentTexts.h"
#include "Desktop.h"
#include "TextLimit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace {

// Whether a key press would type its text into a line edit (as the line edit itself decides).
bool typesText(const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse
        || (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// The Paste entry of a line edit's standard context menu, found by its object name or its text.
QAction *pasteAction(const QMenu *menu)
{
    if (auto *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste")))
        return paste;
    const QString text = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == text)
            return action;
    return nullptr;
}

// The refusal of an insertion into a field kept in Windows-1251, or nothing when it may go in.
std::optional<TextRefusal> codePageRefusal(const QString &inserted, const CodePageTest &keptInCodePage)
{
    std::optional<TextRefusal> refusal = CheckCodePage(inserted);
    if (refusal && keptInCodePage && !keptInCodePage())
        refusal.reset();
    return refusal;
}

// Tells the user that an insertion was refused and why; `later` waits until the event that
// carried it has been handled (an input method's text must not open a window while it arrives).
void tell(QWidget *field, const TextRefusal &refusal, bool later = false)
{
    const QString text = QStringLiteral("Текст не введён.\r\n\r\n") + DescribeRefusal(refusal);
    auto show = [field = QPointer<QWidget>(field), text] {
        if (field)
            MessageDialog(field->window(), text, QStringLiteral("Предупреждение..."), ButtonsOk,
                          QStringLiteral("warning"));
    };
    if (later)
        QTimer::singleShot(0, field, show);
    else
        show();
}

const QString kFilterName = QStringLiteral("tirnoTypingFilter");

// Watches one field: every insertion by the user is refused when the code page cannot hold it,
// and otherwise cut to what fits the length limit.
class TypingFilter : public QObject
{
public:
    // The field's filter, made and installed on first use.
    static TypingFilter *of(QLineEdit *field)
    {
        if (auto *filter = field->findChild<QObject *>(kFilterName, Qt::FindDirectChildrenOnly))
            return static_cast<TypingFilter *>(filter);
        auto *filter = new TypingFilter(field);
        field->installEventFilter(filter);
        return filter;
    }

    void setLimit(int limit) { limit_ = limit; }
    void refuseOutsideCodePage(CodePageTest keptInCodePage)
    {
        codePage_ = true;
        keptInCodePage_ = std::move(keptInCodePage);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (field_->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Paste))
                return insertAdmitted(QGuiApplication::clipboard()->text(), field_->selectedText().size());
            return typesText(key) && insertAdmitted(key->text(), field_->selectedText().size());
        }
        case QEvent::InputMethod: {
            auto *input = static_cast<QInputMethodEvent *>(event);
            const QString commit = input->commitString();
            if (const std::optional<TextRefusal> refusal = refusalOf(commit)) {
                input->setCommitString(QString(), input->replacementStart(), input->replacementLength());
                tell(field_, *refusal, true);
                return false;
            }
            const QString part = fitting(commit, field_->selectedText().size() + input->replacementLength());
            if (part.size() != commit.size())
                input->setCommitString(part, input->replacementStart(), input->replacementLength());
            return false;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            // Moving text within the field never lengthens it, nor brings a new character.
            if (drop->source() == field_ || !drop->mimeData()->hasText())
                return false;
            const QString text = drop->mimeData()->text();
            if (const std::optional<TextRefusal> refusal = refusalOf(text)) {
                drop->ignore();
                tell(field_, *refusal);
                return true;
            }
            if (fitting(text, 0).size() == text.size())
                return false;
            field_->setCursorPosition(field_->cursorPositionAt(drop->position().toPoint()));
            insertAdmitted(text, 0);
            drop->acceptProposedAction();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // Where the desktop has a selection clipboard, the middle button pastes from it.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
            if (const std::optional<TextRefusal> refusal = refusalOf(text)) {
                tell(field_, *refusal);
                return true;
            }
            if (fitting(text, 0).size() == text.size())
                return false;
            field_->deselect();
            insertAdmitted(text, 0);
            return true;
        }
        case QEvent::ContextMenu:
            if (field_->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            showContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    explicit TypingFilter(QLineEdit *field) : QObject(field), field_(field) { setObjectName(kFilterName); }

    std::optional<TextRefusal> refusalOf(const QString &text) const
    {
        return codePage_ ? codePageRefusal(text, keptInCodePage_) : std::nullopt;
    }

    // What of text fits in place of `replaced` selected characters.
    QString fitting(const QString &text, qsizetype replaced) const
    {
        return limit_ < 0 ? text : FittingInsertion(field_->text().size(), replaced, text, limit_);
    }

    // Puts what may go in of text in place of `replaced` selected characters. False, doing
    // nothing, when all of it may (the field then inserts it as usual); true when it was refused
    // (the user is told) or cut.
    bool insertAdmitted(const QString &text, qsizetype replaced)
    {
        if (const std::optional<TextRefusal> refusal = refusalOf(text)) {
            tell(field_, *refusal);
            return true;
        }
        const QString part = fitting(text, replaced);
        if (part.size() == text.size())
            return false;
        if (!part.isEmpty())
            field_->insert(part);
        return true;
    }

    // The field's own context menu, its Paste refused or cut as typing is.
    void showContextMenu(const QPoint &at)
    {
        QMenu *menu = field_->createStandardContextMenu();
        if (!menu)
            return;
        if (QAction *paste = pasteAction(menu)) {
            QObject::disconnect(paste, nullptr, field_, nullptr);
            connect(paste, &QAction::triggered, this, [this] {
                if (!insertAdmitted(QGuiApplication::clipboard()->text(), field_->selectedText().size()))
                    field_->paste();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    }

    QLineEdit *field_;
    int limit_ = -1;  // no limit
    bool codePage_ = false;
    CodePageTest keptInCodePage_;
};

} // namespace

void LimitTyping(QLineEdit *field, int limit)
{
    TypingFilter::of(field)->setLimit(limit);
}

void RefuseCharactersOutsideCodePage(QLineEdit *field, CodePageTest keptInCodePage)
{
    TypingFilter::of(field)->refuseOutsideCodePage(std::move(keptInCodePage));
}

bool CodePageTextEdit::refuses(const QString &text)
{
    const std::optional<TextRefusal> refusal = codePageRefusal(text, {});
    if (refusal)
        tell(this, *refusal);
    return bool(refusal);
}

void CodePageTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && typesText(event) && refuses(event->text())) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CodePageTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!isReadOnly()) {
        if (const std::optional<TextRefusal> refusal = codePageRefusal(event->commitString(), {})) {
            event->setCommitString(QString(), event->replacementStart(), event->replacementLength());
            tell(this, *refusal, true);
        }
    }
    QTextEdit::inputMethodEvent(event);
}

void CodePageTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText() && refuses(source->text()))
        return;
    QTextEdit::insertFromMimeData(source);
}
