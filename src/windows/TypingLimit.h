#pragma once

#include <QTextEdit>

#include <functional>

class QLineEdit;

// Limits on what the user types into a field. They look at insertions only (typed keys,
// input-method text, pasting by key, context menu or middle button, and dropping): text that the
// program sets is never cut or refused, so a value read from a file is shown and written back as
// it was.

// Limits what the user types into a field to `limit` characters. Use it in place of
// QLineEdit::setMaxLength, which also cuts the text that the program sets: here every insertion
// puts in only what fits (FittingInsertion).
void LimitTyping(QLineEdit *field, int limit);

// Whether the file a field's text goes to is kept in Windows-1251 at the moment; asked only
// when an insertion holds a character that code page cannot hold.
using CodePageTest = std::function<bool()>;

// Refuses an insertion that holds a character Windows-1251 cannot hold while `keptInCodePage`
// says yes (always when it is empty): none of it enters the field, and a warning names the first
// such character (CheckCodePage). Combines with LimitTyping on the same field.
void RefuseCharactersOutsideCodePage(QLineEdit *field, CodePageTest keptInCodePage = {});

// A plain-text box whose text is written to a Windows-1251 file: typed, pasted and dropped text
// holding a character the code page cannot hold is refused as RefuseCharactersOutsideCodePage
// refuses it in a one-line field.
class CodePageTextEdit : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // True, after telling the user, when the text may not go in.
    bool refuses(const QString &text);
};
