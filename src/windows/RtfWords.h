// The RTF reader's vocabulary: the control words it knows, and the code pages of fonts' charsets.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace rtf {

// Code pages that are not Windows code pages: the Symbol fonts' glyph positions.
constexpr int kSymbolCodePage = -2;

// Windows-1252 text (the code page of documents that name none).
QString decodeCp1252(const QByteArray &bytes);

// The Windows code page of a font's \fcharset, or 0 when the document's code page applies.
int codePageOfCharset(int charset);

enum class Word {
    Unknown,
    // Destinations
    SkipDestination, FontTable, ColorTable,
    // Document and font table
    AnsiCodePage, DefaultFont, Font, FontCharset, FontCodePage, Red, Green, Blue,
    // Unicode
    Unicode, UnicodeSkip, Binary,
    // Characters and breaks
    Par, Line, Tab, Cell, Row, Page,
    EmDash, EnDash, LeftQuote, RightQuote, LeftDoubleQuote, RightDoubleQuote, Bullet,
    EmSpace, EnSpace, QuarterEmSpace, ZeroWidthJoiner, ZeroWidthNonJoiner, LtrMark, RtlMark,
    // Character formatting
    Plain, Bold, Italic, Underline, UnderlineNone, Strike, Hidden, Super, Sub, NoSuperSub,
    FontSize, ColorIndex, Highlight,
    // Paragraph formatting
    Pard, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, TabStop,
};

// The known control words by name.
const QHash<QByteArray, Word> &wordTable();

} // namespace rtf
