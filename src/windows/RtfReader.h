#pragma once

#include <QByteArray>
#include <QString>

class QTextBrowser;
class QTextDocument;

// The editor's own small RTF reader, used for the manual files. It keeps the text, paragraphs,
// line breaks, tabs, bold, italic, underline, strike-through, super- and subscript, font size,
// text and highlight colour, paragraph alignment, indents and tab stops, and list bullets as
// written; table rows become paragraphs with their cells separated by tabs. Font families are
// not applied: the view's own font stays. Pictures, objects, headers, footers, footnotes, hidden
// text and every "{\*\...}" destination are left out. Unknown control words are
// ignored. Broken input (truncated, unbalanced braces, huge numbers, deep nesting, "\bin" with
// a length past the end) is read as far as it goes, in time linear in its size.

// Whether the bytes begin as an RTF document does: "{\rtf", after optional white space.
bool LooksLikeRtf(const QByteArray &rtf);

// Replaces the document's content with the RTF text. When the bytes are not RTF, returns false,
// puts a short Russian reason into *error (when given) and leaves the document as it was.
bool ReadRtf(const QByteArray &rtf, QTextDocument *document, QString *error = nullptr);

// Replaces a manual view's text with an RTF file (read through ReadWholeFile) and scrolls to the
// top. Returns false and changes nothing when the file cannot be read or is not RTF.
bool LoadRtfFile(QTextBrowser *view, const QString &path);
