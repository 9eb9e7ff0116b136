// Finding elements by ID, caption or hint in either language.
#pragma once

#include <QString>
#include <QStringList>

// Finding elements by what the author remembers of them: the ID, a caption or a hint in either
// language.

// The IDs of the script's elements, in script order, whose ID, Russian or English caption, or
// Russian or English hint (the entries of the "Hints" lines) contains the text, ignoring letter
// case. An empty text finds nothing. One scan of the script and one of the hints.
QStringList FindElementIds(const QStringList &script, const QStringList &hintLines, const QString &text);
