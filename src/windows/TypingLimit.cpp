#include "TypingLimit.h"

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

// Watches one field: every insertion by the user is cut to what fits.
class TypingLimiter : public QObject
{
public:
    TypingLimiter(QLineEdit *field, int limit) : QObject(field), field_(field), limit_(limit) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (field_->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Paste))
                return insertFitting(QGuiApplication::clipboard()->text(), field_->selectedText().size());
            return typesText(key) && insertFitting(key->text(), field_->selectedText().size());
        }
        case QEvent::InputMethod: {
            auto *input = static_cast<QInputMethodEvent *>(event);
            const QString commit = input->commitString();
            const QString part = FittingInsertion(field_->text().size(),
                                                  field_->selectedText().size() + input->replacementLength(),
                                                  commit, limit_);
            if (part.size() != commit.size())
                input->setCommitString(part, input->replacementStart(), input->replacementLength());
            return false;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            // Moving text within the field never lengthens it.
            if (drop->source() == field_ || !drop->mimeData()->hasText())
                return false;
            const QString text = drop->mimeData()->text();
            if (FittingInsertion(field_->text().size(), 0, text, limit_).size() == text.size())
                return false;
            field_->setCursorPosition(field_->cursorPositionAt(drop->position().toPoint()));
            insertFitting(text, 0);
            drop->acceptProposedAction();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // Where the desktop has a selection clipboard, the middle button pastes from it.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
            if (FittingInsertion(field_->text().size(), 0, text, limit_).size() == text.size())
                return false;
            field_->deselect();
            insertFitting(text, 0);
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
    // Puts what fits of text in place of `replaced` selected characters. False, doing nothing,
    // when all of it fits (the field then inserts it as usual); true when it was cut.
    bool insertFitting(const QString &text, qsizetype replaced)
    {
        const QString part = FittingInsertion(field_->text().size(), replaced, text, limit_);
        if (part.size() == text.size())
            return false;
        if (!part.isEmpty())
            field_->insert(part);
        return true;
    }

    // The field's own context menu, its Paste cut to what fits.
    void showContextMenu(const QPoint &at)
    {
        QMenu *menu = field_->createStandardContextMenu();
        if (!menu)
            return;
        if (QAction *paste = pasteAction(menu)) {
            QObject::disconnect(paste, nullptr, field_, nullptr);
            connect(paste, &QAction::triggered, this, [this] {
                if (!insertFitting(QGuiApplication::clipboard()->text(), field_->selectedText().size()))
                    field_->paste();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    }

    QLineEdit *field_;
    int limit_;
};

} // namespace

void LimitTyping(QLineEdit *field, int limit)
{
    field->installEventFilter(new TypingLimiter(field, limit));
}
