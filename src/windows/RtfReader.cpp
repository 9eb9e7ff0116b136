/*
 * Walks RTF bytes once, front to back, and writes the text they hold into a QTextDocument. The
 * loop in run() hands braces to a stack of group states, backslashes to the control sequence
 * reader and other bytes to textByte(). Control words change the current state, add characters or
 * break paragraphs. Text gathers in a run with one character format and goes to the cursor when
 * that format changes, a paragraph ends or the input is over. The font and colour tables fill
 * lookups for code pages and colours, so they need to come before the text that uses them.
 */
#include "RtfReader.h"
#include "RtfWords.h"

#include "Cp1251.h"
#include "FileIo.h"
#include "StoreError.h"

#include <QColor>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

using namespace rtf;

// Groups nested deeper than this are read over but their content is dropped.
constexpr int kMaxDepth = 1000;
// Every numeric parameter is clamped to this magnitude.
constexpr qint64 kMaxParameter = 1000000000;
// Control words are at most 32 letters; longer ones are read over and never match a known word.
constexpr int kMaxWordLength = 32;
// Tab stops kept per paragraph; further ones are ignored.
constexpr int kMaxTabStops = 16;

// Where a group's content goes: Text reaches the document, the two tables only feed lookups, and
// Skip drops it. Closing the group brings back the destination outside it.
enum class Destination { Text, Skip, FontTable, ColorTable };

struct CharState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int vertical = 0;   // 1 superscript, -1 subscript
    int halfPoints = 0; // 0: the view's own size
    int color = 0;      // index into the colour table; 0 (\cf0) is the default colour
    int highlight = 0;
    int font = -1;      // -1: the document's default font

    // The font is left out on purpose: it only selects a code page, so a font change alone need
    // not split a run. appendByte() handles the change of code page itself.
    bool operator==(const CharState &o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline
            && strike == o.strike && hidden == o.hidden && vertical == o.vertical
            && halfPoints == o.halfPoints && color == o.color && highlight == o.highlight;
    }
};

// Values stay in twips as read, negative ones included; blockFormat() converts and limits them.
// Only the first tabCount entries of tabTwips have meaning.
struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
    int tabCount = 0;
    std::array<int, kMaxTabStops> tabTwips{};
};

// What an opening brace saves and its closing brace restores. In "{\b one} two" the bold flag ends
// with the group, so "two" is plain.
struct GroupState
{
    CharState chars;
    ParaState para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

// Twips (1/1440 inch) to the document's pixel units at 96 dots per inch, kept within a page.
qreal twipsToPixels(int twips)
{
    // 1440 twips are 96 pixels, hence the divisor 15: an indent of 720 becomes 48. The limit of
    // 30000 twips is 2000 pixels.
    return std::clamp(twips, -30000, 30000) / 15.0;
}

// Serves a single run() and keeps bare pointers into the caller's bytes, which must outlive it
// unchanged.
class RtfParser
{
public:
    RtfParser(const QByteArray &data, QTextDocument *document)
        : pos_(data.constData()), end_(data.constData() + data.size()), cursor_(document)
    {
    }

    void run();

private:
    bool emitting() const
    {
        return overflow_ == 0 && state_.destination == Destination::Text && !state_.chars.hidden;
    }
    // Consumes one character of a \u fallback; true when the character is to be dropped.
    bool dropFallback()
    {
        // A raw byte, a \'hh, a control symbol or a whole control word each count as one
        // character. Callers must ask once per item, since asking uses up the count.
        if (fallbackLeft_ <= 0)
            return false;
        --fallbackLeft_;
        return true;
    }

    void openGroup();
    bool closeGroup(); // false once the outermost group has closed
    void controlSequence();
    void controlWord(const QByteArray &name, bool hasParameter, int parameter);
    void textByte(char byte);
    void appendText(const QString &text);
    void appendByte(char byte);
    void startRun();
    void decodePending();
    void flushRun();
    void paragraphBreak();
    void endColorEntry();
    int codePageNow() const;
    QString decode(const QByteArray &bytes, int codePage);
    QTextCharFormat charFormat(const CharState &chars) const;
    QTextBlockFormat blockFormat(const ParaState &para) const;

    const char *pos_;
    const char *end_;
    QTextCursor cursor_;

    std::vector<GroupState> stack_;
    GroupState state_;
    int overflow_ = 0;     // groups opened past kMaxDepth and not yet closed
    int fallbackLeft_ = 0; // characters of a \u fallback still to drop

    // Used for bytes whose font names no code page, until \ansicpg gives another.
    int documentCodePage_ = 1251;
    int defaultFont_ = 0;
    int definingFont_ = -1;
    QHash<int, int> fontCodePages_;

    std::vector<QColor> colors_; // an invalid colour is the "auto" entry
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;

    // Text waiting to be inserted with one format; raw bytes wait until their code page is known.
    QString runText_;
    QByteArray runBytes_;
    int runCodePage_ = 0;
    CharState runChars_;
    // Paragraph settings of the latest text or break, kept apart from state_ because closing
    // braces undo state_ before the last block is formatted.
    ParaState lastPara_;

    // One decoder per code page, created on first need. Invalid ones are kept too, so a failed
    // lookup is not repeated for each run.
    std::map<int, std::unique_ptr<QStringDecoder>> decoders_;
};

void RtfParser::run()
{
    // One edit block around all insertions lets the document treat them as a single change instead
    // of reacting to each run.
    cursor_.beginEditBlock();
    // Skip to the opening brace (LooksLikeRtf has checked that "{\rtf" comes first).
    while (pos_ < end_ && *pos_ != '{')
        ++pos_;
    bool open = true;
    while (open && pos_ < end_) {
        const char c = *pos_++;
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            // Reading ends with the outermost group; bytes after its closing brace are ignored.
            open = closeGroup();
            break;
        case '\\':
            controlSequence();
            break;
        case '\r':
        case '\n':
            break;
        default:
            textByte(c);
            break;
        }
    }
    // The last paragraph may have no \par after it, so its text is flushed and its block formatted
    // here. state_ cannot supply the format: the final brace has already set it back to the
    // defaults.
    flushRun();
    cursor_.setBlockFormat(blockFormat(lastPara_));
    cursor_.endEditBlock();
}

void RtfParser::openGroup()
{
    // A brace ends any fallback still being dropped, so a short fallback cannot eat text beyond
    // its group.
    fallbackLeft_ = 0;
    // Past the limit only a count is kept, so the matching closing braces still pair up and the
    // saved states stay aligned with their groups.
    if (overflow_ > 0 || int(stack_.size()) >= kMaxDepth) {
        ++overflow_;
        return;
    }
    stack_.push_back(state_);
}

bool RtfParser::closeGroup()
{
    fallbackLeft_ = 0;
    if (overflow_ > 0) {
        --overflow_;
        return true;
    }
    if (stack_.empty())
        return false;
    state_ = stack_.back();
    stack_.pop_back();
    return !stack_.empty();
}

// Entered just after a backslash. A non-letter is a one-character symbol handled here; letters
// form a control word, which goes to controlWord() with its parameter.
void RtfParser::controlSequence()
{
    if (pos_ >= end_)
        return; // a lone backslash at the end
    const char c = *pos_;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
        ++pos_;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            // Takes up to two hex digits: \'cf gives 12 * 16 + 15 = 207. Reading stops at a
            // non-digit and leaves it for the main loop, so \'4g gives byte 4 and then the text
            // "g".
            while (digits < 2 && pos_ < end_) {
                const char h = *pos_;
                const int d = (h >= '0' && h <= '9') ? h - '0'
                    : (h >= 'a' && h <= 'f')         ? h - 'a' + 10
                    : (h >= 'A' && h <= 'F')         ? h - 'A' + 10
                                                     : -1;
                if (d < 0)
                    break;
                value = value * 16 + d;
                ++digits;
                ++pos_;
            }
            // dropFallback() stands before emitting() so that the byte is counted as fallback even
            // where no text is emitted.
            if (digits > 0 && overflow_ == 0 && !dropFallback() && emitting())
                appendByte(char(value));
            return;
        }
        if (overflow_ > 0)
            return;
        // Marks the group as skipped before its control word is read. Table words leave a skipped
        // group alone, so they cannot switch it back on.
        if (c == '*') {
            state_.destination = Destination::Skip;
            return;
        }
        if (dropFallback())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            if (emitting())
                appendByte(c);
            break;
        case '~':
            appendText(QString(QChar(0x00A0)));
            break;
        case '-':
            appendText(QString(QChar(0x00AD)));
            break;
        case '_':
            appendText(QString(QChar(0x2011)));
            break;
        // A backslash before a line end acts as \par. With CR LF the CR makes the break and the
        // main loop passes over the LF.
        case '\r':
        case '\n':
            paragraphBreak();
            break;
        case '\t':
            appendText(QStringLiteral("\t"));
            break;
        default:
            break; // \| \: and anything else
        }
        return;
    }

    const char *start = pos_;
    while (pos_ < end_ && ((*pos_ >= 'a' && *pos_ <= 'z') || (*pos_ >= 'A' && *pos_ <= 'Z')))
        ++pos_;
    // The cut is one letter past the limit, so an overlong word keeps 33 letters and cannot be
    // mistaken for a known word made of its first 32. The name borrows the input bytes without
    // copying them.
    const qsizetype length = std::min<qsizetype>(pos_ - start, kMaxWordLength + 1);
    const QByteArray name = QByteArray::fromRawData(start, length);

    bool hasParameter = false;
    bool negative = false;
    qint64 value = 0;
    // A minus belongs to the parameter only when a digit follows; otherwise it stays in the input
    // as text.
    if (pos_ + 1 < end_ && *pos_ == '-' && pos_[1] >= '0' && pos_[1] <= '9') {
        negative = true;
        ++pos_;
    }
    while (pos_ < end_ && *pos_ >= '0' && *pos_ <= '9') {
        hasParameter = true;
        // Clamping at each digit keeps the product within 64 bits and the result within int,
        // however long the number: 99999999999 becomes 1000000000.
        value = std::min(value * 10 + (*pos_ - '0'), kMaxParameter);
        ++pos_;
    }
    if (pos_ < end_ && *pos_ == ' ')
        ++pos_; // the delimiting space belongs to the control word
    const int parameter = int(negative ? -value : value);

    // A dropped \bin must still jump over its data, or the raw bytes would be read as braces and
    // control words.
    if (dropFallback()) {
        if (name == "bin" && parameter > 0)
            pos_ += std::min<qint64>(parameter, end_ - pos_);
        return;
    }
    controlWord(name, hasParameter, parameter);
}

// Works in stages: words valid anywhere come first, then those of the font and colour tables, and
// last the text formatting, which a skipped group never reaches.
void RtfParser::controlWord(const QByteArray &name, bool hasParameter, int parameter)
{
    const Word word = wordTable().value(name, Word::Unknown);
    // For switches such as bold: \b and \b1 turn it on, \b0 turns it off.
    const bool on = !hasParameter || parameter != 0;
    if (overflow_ > 0 && word != Word::Binary)
        return; // inside groups nested too deep only the length of binary data counts

    // Words that count wherever they stand.
    switch (word) {
    // Binary data may contain braces and backslashes, so it is jumped over by length, even in
    // skipped or too deeply nested groups. A length past the end stops at the end.
    case Word::Binary:
        if (parameter > 0)
            pos_ += std::min<qint64>(parameter, end_ - pos_);
        return;
    case Word::SkipDestination:
        state_.destination = Destination::Skip;
        return;
    case Word::FontTable:
        if (state_.destination != Destination::Skip)
            state_.destination = Destination::FontTable;
        return;
    case Word::ColorTable:
        // A new table replaces the old one, and a half-read colour must not leak into its first
        // entry.
        if (state_.destination != Destination::Skip) {
            state_.destination = Destination::ColorTable;
            colors_.clear();
            red_ = green_ = blue_ = 0;
            colorGiven_ = false;
        }
        return;
    case Word::AnsiCodePage:
        if (hasParameter && parameter > 0)
            documentCodePage_ = parameter;
        return;
    case Word::DefaultFont:
        defaultFont_ = parameter;
        return;
    case Word::UnicodeSkip:
        state_.unicodeSkip = std::clamp(parameter, 0, 1000);
        return;
    default:
        break;
    }

    // Here \f names the font being defined, and the charset or code page after it is stored under
    // that number. If both are given, the later one wins.
    if (state_.destination == Destination::FontTable) {
        if (word == Word::Font)
            definingFont_ = parameter;
        else if (word == Word::FontCharset && codePageOfCharset(parameter) != 0)
            fontCodePages_.insert(definingFont_, codePageOfCharset(parameter));
        else if (word == Word::FontCodePage && parameter > 0)
            fontCodePages_.insert(definingFont_, parameter);
        return;
    }
    if (state_.destination == Destination::ColorTable) {
        const int component = std::clamp(parameter, 0, 255);
        if (word == Word::Red)
            red_ = component;
        else if (word == Word::Green)
            green_ = component;
        else if (word == Word::Blue)
            blue_ = component;
        else
            return;
        // Set by any component, even zero, so that an explicit black differs from an entry without
        // components.
        colorGiven_ = true;
        return;
    }
    if (state_.destination == Destination::Skip)
        return;

    CharState &chars = state_.chars;
    ParaState &para = state_.para;
    switch (word) {
    case Word::Unicode: {
        // The parameter is a signed 16-bit number, so values above 32767 arrive negative: -3913 +
        // 65536 = 61623, which is U+F0B7. Anything still out of range becomes U+FFFD. Characters
        // beyond U+FFFF come as two surrogates in two words and join in the run text.
        int code = parameter < 0 ? parameter + 65536 : parameter;
        if (code < 0 || code > 0xFFFF)
            code = 0xFFFD;
        appendText(QString(QChar(char16_t(code))));
        fallbackLeft_ = state_.unicodeSkip;
        break;
    }
    case Word::Par:
    case Word::Row:
    case Word::Page:
        paragraphBreak();
        break;
    case Word::Line: appendText(QString(QChar::LineSeparator)); break;
    // Each cell ends with a tab and the row ends the paragraph, so a row of two cells reads as
    // "a", tab, "b", tab.
    case Word::Tab:
    case Word::Cell: appendText(QStringLiteral("\t")); break;
    case Word::EmDash: appendText(QString(QChar(0x2014))); break;
    case Word::EnDash: appendText(QString(QChar(0x2013))); break;
    case Word::LeftQuote: appendText(QString(QChar(0x2018))); break;
    case Word::RightQuote: appendText(QString(QChar(0x2019))); break;
    case Word::LeftDoubleQuote: appendText(QString(QChar(0x201C))); break;
    case Word::RightDoubleQuote: appendText(QString(QChar(0x201D))); break;
    case Word::Bullet: appendText(QString(QChar(0x2022))); break;
    case Word::EmSpace: appendText(QString(QChar(0x2003))); break;
    case Word::EnSpace: appendText(QString(QChar(0x2002))); break;
    case Word::QuarterEmSpace: appendText(QString(QChar(0x2005))); break;
    case Word::ZeroWidthJoiner: appendText(QString(QChar(0x200D))); break;
    case Word::ZeroWidthNonJoiner: appendText(QString(QChar(0x200C))); break;
    case Word::LtrMark: appendText(QString(QChar(0x200E))); break;
    case Word::RtlMark: appendText(QString(QChar(0x200F))); break;
    // Resets the font as well, so following bytes use the default font's code page again.
    case Word::Plain: chars = CharState(); break;
    case Word::Bold: chars.bold = on; break;
    case Word::Italic: chars.italic = on; break;
    case Word::Underline: chars.underline = on; break;
    case Word::UnderlineNone: chars.underline = false; break;
    case Word::Strike: chars.strike = on; break;
    case Word::Hidden: chars.hidden = on; break;
    case Word::Super: chars.vertical = 1; break;
    case Word::Sub: chars.vertical = -1; break;
    case Word::NoSuperSub: chars.vertical = 0; break;
    case Word::FontSize:
        // Half-points; a bare \fs is the default 12 points.
        chars.halfPoints = !hasParameter ? 24 : parameter > 0 ? std::min(parameter, 2000) : 0;
        break;
    case Word::ColorIndex: chars.color = std::max(parameter, 0); break;
    case Word::Highlight: chars.highlight = std::max(parameter, 0); break;
    case Word::Font: chars.font = parameter; break;
    case Word::Pard: para = ParaState(); break;
    case Word::AlignLeft: para.alignment = Qt::AlignLeft; break;
    case Word::AlignCenter: para.alignment = Qt::AlignHCenter; break;
    case Word::AlignRight: para.alignment = Qt::AlignRight; break;
    case Word::AlignJustify: para.alignment = Qt::AlignJustify; break;
    case Word::LeftIndent: para.leftTwips = parameter; break;
    case Word::RightIndent: para.rightTwips = parameter; break;
    case Word::FirstIndent: para.firstTwips = parameter; break;
    case Word::SpaceBefore: para.beforeTwips = parameter; break;
    case Word::SpaceAfter: para.afterTwips = parameter; break;
    case Word::TabStop:
        // The count check keeps the write inside the fixed array; stops at zero or below are not
        // stored.
        if (para.tabCount < kMaxTabStops && parameter > 0)
            para.tabTwips[para.tabCount++] = parameter;
        break;
    default:
        break; // unknown words are ignored
    }
}

void RtfParser::textByte(char byte)
{
    // The fallback is tested before the destination, so dropped bytes are counted in every kind of
    // group.
    if (overflow_ > 0 || dropFallback())
        return;
    if (state_.destination == Destination::ColorTable) {
        if (byte == ';')
            endColorEntry();
        return;
    }
    if (emitting())
        appendByte(byte);
}

void RtfParser::endColorEntry()
{
    // Each semicolon closes one entry. In ";\red255\green0\blue0;" entry 0 is the invalid "auto"
    // colour and entry 1 is red, which \cf1 then selects.
    colors_.push_back(colorGiven_ ? QColor(red_, green_, blue_) : QColor());
    red_ = green_ = blue_ = 0;
    colorGiven_ = false;
}

// Must be called before anything is added to the run. A changed format first sends the waiting
// text out under the old one; only then are the new settings taken over.
void RtfParser::startRun()
{
    if ((!runText_.isEmpty() || !runBytes_.isEmpty()) && !(runChars_ == state_.chars))
        flushRun();
    runChars_ = state_.chars;
    lastPara_ = state_.para;
}

void RtfParser::appendText(const QString &text)
{
    if (!emitting())
        return;
    startRun();
    // Bytes read earlier must become text first, or this text would end up ahead of them.
    decodePending();
    runText_ += text;
}

void RtfParser::appendByte(char byte)
{
    startRun();
    const int codePage = codePageNow();
    // Bytes of one code page are collected and decoded together, so a double-byte character
    // written as two \'hh is not torn apart. A new code page closes the batch.
    if (!runBytes_.isEmpty() && codePage != runCodePage_)
        decodePending();
    runCodePage_ = codePage;
    runBytes_ += byte;
}

void RtfParser::decodePending()
{
    if (runBytes_.isEmpty())
        return;
    runText_ += decode(runBytes_, runCodePage_);
    runBytes_.clear();
}

void RtfParser::flushRun()
{
    decodePending();
    if (runText_.isEmpty())
        return;
    // Control characters and breaks that would split the block are not text here.
    QString text;
    text.reserve(runText_.size());
    for (const QChar ch : std::as_const(runText_)) {
        const char16_t u = ch.unicode();
        // insertText() would start a new block at a line feed or paragraph separator. The line
        // separator from \line passes, as it breaks the line within its block.
        if ((u < 0x20 && u != '\t') || u == 0x7F || u == QChar::ParagraphSeparator
            || u == QChar::ObjectReplacementCharacter || u == 0xFEFF)
            continue;
        text += ch;
    }
    runText_.clear();
    if (!text.isEmpty())
        cursor_.insertText(text, charFormat(runChars_));
}

void RtfParser::paragraphBreak()
{
    if (!emitting())
        return;
    flushRun();
    // The settings in force at the break apply to the whole paragraph, so the finished block is
    // formatted now. The new block starts with the same ones, since RTF carries them over until
    // changed.
    cursor_.setBlockFormat(blockFormat(state_.para));
    cursor_.insertBlock(blockFormat(state_.para), charFormat(state_.chars));
    lastPara_ = state_.para;
}

int RtfParser::codePageNow() const
{
    // A font without an entry in the table gives 0 and falls back to the document's code page.
    const int font = state_.chars.font >= 0 ? state_.chars.font : defaultFont_;
    const int codePage = fontCodePages_.value(font, 0);
    return codePage != 0 ? codePage : documentCodePage_;
}

// The common code pages and the symbol one are converted directly; others go through a cached
// QStringDecoder, then the Windows conversion where available, and finally Windows-1251.
QString RtfParser::decode(const QByteArray &bytes, int codePage)
{
    switch (codePage) {
    case 1251:
        return DecodeCp1251(bytes);
    case 1252:
        return decodeCp1252(bytes);
    case 65001:
        return QString::fromUtf8(bytes);
    case kSymbolCodePage: {
        // Symbol and Wingdings bullets as list texts use them; other glyphs stay as Latin-1.
        QString text = QString::fromLatin1(bytes);
        for (QChar &ch : text) {
            if (ch.unicode() == 0xB7)
                ch = QChar(0x2022);
            else if (ch.unicode() == 0xA7)
                ch = QChar(0x25AA);
        }
        return text;
    }
    default:
        break;
    }
    auto found = decoders_.find(codePage);
    if (found == decoders_.end()) {
        // Encodings are registered under differing names, so "windows-1250" is tried first and
        // "cp1250" second.
        auto decoder = std::make_unique<QStringDecoder>(
            QByteArray("windows-" + QByteArray::number(codePage)).constData());
        if (!decoder->isValid())
            decoder = std::make_unique<QStringDecoder>(
                QByteArray("cp" + QByteArray::number(codePage)).constData());
        found = decoders_.emplace(codePage, std::move(decoder)).first;
    }
    QStringDecoder &decoder = *found->second;
    if (!decoder.isValid()) {
#ifdef Q_OS_WIN
        // Qt without ICU knows no other code pages; Windows knows them all.
        const int length = MultiByteToWideChar(UINT(codePage), 0, bytes.constData(), int(bytes.size()), nullptr, 0);
        // The first call only measures; the second fills a string of that length. The cast holds
        // because wchar_t has 16 bits on Windows.
        if (length > 0) {
            QString text(length, Qt::Uninitialized);
            MultiByteToWideChar(UINT(codePage), 0, bytes.constData(), int(bytes.size()),
                                reinterpret_cast<wchar_t *>(text.data()), length);
            return text;
        }
#endif
        return DecodeCp1251(bytes); // a code page this system cannot decode
    }
    // The decoder is shared between runs, so an unfinished multibyte character from an earlier one
    // must not carry over.
    decoder.resetState();
    return decoder.decode(bytes);
}

// Sets only what differs from the defaults and leaves the rest to the view.
QTextCharFormat RtfParser::charFormat(const CharState &chars) const
{
    QTextCharFormat format;
    if (chars.bold)
        format.setFontWeight(QFont::Bold);
    if (chars.italic)
        format.setFontItalic(true);
    if (chars.underline)
        format.setFontUnderline(true);
    if (chars.strike)
        format.setFontStrikeOut(true);
    if (chars.vertical != 0)
        format.setVerticalAlignment(chars.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                       : QTextCharFormat::AlignSubScript);
    // Half-points allow sizes such as 12.5, written as \fs25.
    if (chars.halfPoints > 0)
        format.setFontPointSize(chars.halfPoints / 2.0);
    // Index 0, an index past the table and an "auto" entry all leave the view's own colour.
    if (chars.color > 0 && chars.color < int(colors_.size()) && colors_[chars.color].isValid())
        format.setForeground(colors_[chars.color]);
    if (chars.highlight > 0 && chars.highlight < int(colors_.size())
        && colors_[chars.highlight].isValid())
        format.setBackground(colors_[chars.highlight]);
    return format;
}

QTextBlockFormat RtfParser::blockFormat(const ParaState &para) const
{
    QTextBlockFormat format;
    format.setAlignment(para.alignment);
    format.setLeftMargin(std::max<qreal>(twipsToPixels(para.leftTwips), 0));
    format.setRightMargin(std::max<qreal>(twipsToPixels(para.rightTwips), 0));
    // Unlike the margins, this may be negative: that is how a hanging indent is made.
    format.setTextIndent(twipsToPixels(para.firstTwips));
    format.setTopMargin(std::max<qreal>(twipsToPixels(para.beforeTwips), 0));
    format.setBottomMargin(std::max<qreal>(twipsToPixels(para.afterTwips), 0));
    if (para.tabCount > 0) {
        // RTF measures tab stops from the page margin, the text layout from where the first
        // line starts (left and first-line indent); stops before that start are dropped.
        const qreal lineStart = format.leftMargin() + format.textIndent();
        QList<QTextOption::Tab> tabs;
        for (int i = 0; i < para.tabCount; ++i) {
            // With a left indent of 720 and a first-line indent of -360 the line starts at 48 - 24
            // = 24 pixels, so a stop at 720 twips lands at 48 - 24 = 24.
            const qreal position = twipsToPixels(para.tabTwips[i]) - lineStart;
            if (position > 0)
                tabs.append(QTextOption::Tab(position, QTextOption::LeftTab));
        }
        format.setTabPositions(tabs);
    }
    return format;
}

} // namespace

bool LooksLikeRtf(const QByteArray &rtf)
{
    qsizetype i = 0;
    while (i < rtf.size() && (rtf[i] == ' ' || rtf[i] == '\t' || rtf[i] == '\r' || rtf[i] == '\n'))
        ++i;
    // Fewer than five remaining bytes simply fail the comparison.
    return rtf.mid(i, 5) == "{\\rtf";
}

bool ReadRtf(const QByteArray &rtf, QTextDocument *document, QString *error)
{
    if (!document)
        return false;
    if (!LooksLikeRtf(rtf)) {
        if (error)
            *error = QStringLiteral("Файл не является документом RTF.");
        return false;
    }
    // Recording undo steps for a load would be wasted work, so it is off meanwhile and the
    // previous setting returns afterwards. The document is cleared only once the signature has
    // matched.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    RtfParser(rtf, document).run();
    document->setUndoRedoEnabled(undo);
    return true;
}

bool LoadRtfFile(QTextBrowser *view, const QString &path)
{
    if (!view)
        return false;
    QByteArray bytes;
    try {
        // Only a StoreError counts as an unreadable file; other exceptions pass to the caller.
        bytes = ReadWholeFile(path);
    } catch (const StoreError &) {
        return false;
    }
    if (!ReadRtf(bytes, view->document()))
        return false;
    view->moveCursor(QTextCursor::Start);
    return true;
}
