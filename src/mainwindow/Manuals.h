#pragma once

#include <QString>

class QTextBrowser;

// Replaces a manual view's built-in text with a rich-text manual file when the file exists and
// can be read as rich text; returns whether it did. A missing or unreadable file changes nothing.
bool LoadManual(QTextBrowser *view, const QString &path);
