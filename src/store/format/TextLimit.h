// The length limit of a one-line field: it limits typing, never a value read from a file.
#pragma once

#include <QString>
#include <QStringView>

// A length limit on what the user types into a one-line field. It limits insertions only: a
// field may hold a longer text that the program put there (a value read from a file), which the
// user can shorten but not lengthen; only once the text has room again can more be typed.

// The part of `inserted` that may go into a field holding `length` characters when the insertion
// replaces `replaced` of them and the user may type at most `limit`: all of it when it fits, else
// its head up to the limit (a character made of two UTF-16 units is never split), else nothing.
QString FittingInsertion(qsizetype length, qsizetype replaced, QStringView inserted, qsizetype limit);
