// Captions shown on controls with their ampersands literal.
#pragma once

#include <QString>

// Returns the text with every run of "&" shown literally on a control: each run of one or more
// ampersands becomes "&&" (and so does the marker text "*>*<*").
QString EscapeAmpersands(const QString &text);
