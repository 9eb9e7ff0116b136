/*
 * Supplies the fixed lookups of the RTF parser: control word to Word, font charset to code page,
 * and Windows-1252 bytes to text. The parser looks up each control word in wordTable() and acts on
 * the value, so several spellings can share one behaviour. Nothing here depends on the document
 * being read.
 */
#include "RtfWords.h"

namespace rtf {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the rest of its upper half is Latin-1.
constexpr char16_t kCp1252Controls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

// Each byte gives exactly one character, so the result is sized in advance. For example, 0x93
// takes entry 0x93 - 0x80 = 19, the opening double quote U+201C.
QString decodeCp1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and miss both the range test
        // and the table index.
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252Controls[b - 0x80] : char16_t(b));
    }
    return text;
}

// The parser stores a nonzero result for the font being defined and ignores 0. Charset 204 gives
// 1251, for example, while charset 0 has no case and ends in the default.
int codePageOfCharset(int charset)
{
    switch (charset) {
    // Symbol fonts get a marker value instead of a real code page; decode() tests for it before it
    // looks for a decoder.
    case 2: return kSymbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}



// Built on the first call and only read afterwards, so the returned reference stays valid. Lookup
// is case-sensitive, and names must be ASCII letters, at most 32, because the parser forms no
// others.
const QHash<QByteArray, Word> &wordTable()
{
    static const QHash<QByteArray, Word> table = [] {
        QHash<QByteArray, Word> t;
        // Each of these drops the rest of its group. Words left out of the list keep their text:
        // \fldrslt is absent, so a field's shown result is read while its instructions in \fldinst
        // are not, and \pntext is absent, so written list bullets survive.
        for (const char *name :
             {"stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
              "footer", "footerl", "footerr", "footerf", "footnote", "fldinst", "pn",
              "listtable", "listoverridetable", "rsidtbl", "revtbl", "filetbl", "themedata",
              "colorschememapping", "datastore", "latentstyles", "xmlnstbl", "generator",
              "pgdsctbl", "shp", "shpinst", "nonshppict", "shppict", "do", "xe", "tc", "txe",
              "bkmkstart", "bkmkend", "annotation", "atnid", "atnauthor", "atrfstart",
              "atrfend", "private", "userprops", "docvar", "ftnsep", "ftnsepc", "ftncn",
              "aftnsep", "aftnsepc", "aftncn", "template", "mmathPr", "fchars", "lchars"})
            t.insert(name, Word::SkipDestination);
        t.insert("fonttbl", Word::FontTable);
        t.insert("colortbl", Word::ColorTable);
        t.insert("ansicpg", Word::AnsiCodePage);
        t.insert("deff", Word::DefaultFont);
        // One word with two uses: inside the font table it names the font being defined, in text
        // it selects a font.
        t.insert("f", Word::Font);
        t.insert("fcharset", Word::FontCharset);
        t.insert("cpg", Word::FontCodePage);
        t.insert("red", Word::Red);
        t.insert("green", Word::Green);
        t.insert("blue", Word::Blue);
        t.insert("u", Word::Unicode);
        t.insert("uc", Word::UnicodeSkip);
        t.insert("bin", Word::Binary);
        t.insert("par", Word::Par);
        t.insert("line", Word::Line);
        t.insert("tab", Word::Tab);
        t.insert("cell", Word::Cell);
        // Nested tables are flattened: their cells and rows act like those of an outer table.
        t.insert("nestcell", Word::Cell);
        t.insert("row", Word::Row);
        t.insert("nestrow", Word::Row);
        t.insert("page", Word::Page);
        t.insert("emdash", Word::EmDash);
        t.insert("endash", Word::EnDash);
        t.insert("lquote", Word::LeftQuote);
        t.insert("rquote", Word::RightQuote);
        t.insert("ldblquote", Word::LeftDoubleQuote);
        t.insert("rdblquote", Word::RightDoubleQuote);
        t.insert("bullet", Word::Bullet);
        t.insert("emspace", Word::EmSpace);
        t.insert("enspace", Word::EnSpace);
        t.insert("qmspace", Word::QuarterEmSpace);
        t.insert("zwj", Word::ZeroWidthJoiner);
        t.insert("zwnj", Word::ZeroWidthNonJoiner);
        t.insert("ltrmark", Word::LtrMark);
        t.insert("rtlmark", Word::RtlMark);
        t.insert("plain", Word::Plain);
        t.insert("b", Word::Bold);
        t.insert("i", Word::Italic);
        for (const char *name : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                 "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd",
                                 "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.insert(name, Word::Underline);
        t.insert("ulnone", Word::UnderlineNone);
        t.insert("strike", Word::Strike);
        t.insert("striked", Word::Strike);
        t.insert("v", Word::Hidden);
        t.insert("super", Word::Super);
        t.insert("sub", Word::Sub);
        t.insert("nosupersub", Word::NoSuperSub);
        t.insert("fs", Word::FontSize);
        t.insert("cf", Word::ColorIndex);
        t.insert("highlight", Word::Highlight);
        // Background colour and highlight share one setting, so whichever comes later wins.
        t.insert("cb", Word::Highlight);
        t.insert("pard", Word::Pard);
        t.insert("ql", Word::AlignLeft);
        t.insert("qc", Word::AlignCenter);
        t.insert("qr", Word::AlignRight);
        t.insert("qj", Word::AlignJustify);
        // These measures are in twips and reach the document through blockFormat().
        t.insert("li", Word::LeftIndent);
        t.insert("ri", Word::RightIndent);
        t.insert("fi", Word::FirstIndent);
        t.insert("sb", Word::SpaceBefore);
        t.insert("sa", Word::SpaceAfter);
        t.insert("tx", Word::TabStop);
        return t;
    }();
    return table;
}

} // namespace rtf
