#pragma once

class QLineEdit;

// Limits what the user types into a field to `limit` characters. Use it in place of
// QLineEdit::setMaxLength, which also cuts the text that the program sets: here typed keys,
// input-method text, pasting (key, context menu, middle button) and dropping insert only what
// fits (FittingInsertion), while setText keeps every value whole, so a longer value read from a
// file is shown and written back as it was.
void LimitTyping(QLineEdit *field, int limit);
