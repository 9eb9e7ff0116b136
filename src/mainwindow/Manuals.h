#pragma once

#include <QString>

class QTextBrowser;

// Replaces a manual view's built-in text with a manual file when the file exists and can be
// read: as rich text when it is RTF, otherwise as plain text (a byte-order mark selects UTF-8 or
// UTF-16, else Windows-1251); returns whether it did. A missing or unreadable file changes nothing.
bool LoadManual(QTextBrowser *view, const QString &path);
