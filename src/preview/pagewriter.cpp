// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "preview/pagewriter.h"

#include "html/fonttags.h"
#include "preview/browsernesting.h"
#include "preview/htmlchars.h"
#include "preview/markupreader.h"
#include "preview/openelements.h"
#include "preview/previewlimits.h"

#include <QSet>

#include <cstring>

#include <algorithm>
#include <utility>
#include <vector>

using namespace HtmlChars;

namespace {

// How a browser reads a <font color> value: a name, "#rgb", or anything
// else as hex digits split into three parts ("F80000" without '#'
// included). Returns "#RRGGBB", a lower-case name for Qt to look up, or
// nothing when the value sets no colour.
QString legacyColor(QStringView value)
{
    value = StripSpaces(value);
    if (value.isEmpty() || value.compare(u"transparent", Qt::CaseInsensitive) == 0)
        return QString();
    // Every colour name has a letter beyond 'f'; a word of letters that
    // are all hex digits ("fade") reads as digits, as in a browser.
    const auto isHexDigit = [](QChar c) { return HexValue(c) >= 0; };
    if (std::all_of(value.begin(), value.end(), IsAsciiAlpha) && !std::all_of(value.begin(), value.end(), isHexDigit))
        return AsciiLower(value);

    int rgb[3] = {0, 0, 0};
    if (value.size() == 4 && value[0] == u'#' && std::all_of(value.begin() + 1, value.end(), isHexDigit)) {
        for (int i = 0; i < 3; ++i)
            rgb[i] = HexValue(value[i + 1]) * 17;
    } else {
        QString digits = value.left(128).toString();
        if (digits.startsWith(u'#'))
            digits.remove(0, 1);
        for (QChar &c : digits) {
            if (HexValue(c) < 0)
                c = u'0';
        }
        while (digits.isEmpty() || digits.size() % 3 != 0)
            digits += u'0';
        qsizetype part = digits.size() / 3;
        QString parts[3];
        for (int i = 0; i < 3; ++i)
            parts[i] = digits.mid(i * part, part).right(8);
        part = std::min<qsizetype>(part, 8);
        while (part > 2 && parts[0][0] == u'0' && parts[1][0] == u'0' && parts[2][0] == u'0') {
            for (QString &p : parts)
                p.remove(0, 1);
            --part;
        }
        for (int i = 0; i < 3; ++i)
            rgb[i] = parts[i].left(2).toInt(nullptr, 16);
    }
    return QString::asprintf("#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
}

// How a browser reads a <font size> value: "+n" and "-n" count from the
// base size 3 (not from the enclosing element's size), and the result is
// held to 1-7. Returns 0 when the value sets no size.
int legacyFontSize(QStringView value)
{
    qsizetype i = 0;
    while (i < value.size() && IsSpace(value[i]))
        ++i;
    int sign = 0;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-'))
        sign = value[i++] == u'+' ? 1 : -1;
    if (i == value.size() || !IsAsciiDigit(value[i]))
        return 0;
    int number = 0;
    for (; i < value.size() && IsAsciiDigit(value[i]); ++i)
        number = std::min(number * 10 + (value[i].unicode() - u'0'), 1000);
    if (sign != 0)
        number = 3 + sign * number;
    return std::clamp(number, 1, 7);
}

// The legacy sizes 1-7 in points, as a browser draws them with its usual
// 16-pixel (12-point) base size; Qt's own reading of <font size> scales
// by other factors.
constexpr const char16_t *SizePoints[8] = {u"", u"7.5", u"9.75", u"12", u"13.5", u"18", u"24", u"36"};

bool isPlainName(const QString &name, bool attribute)
{
    if (name.isEmpty() || !(IsAsciiAlpha(name[0]) || (attribute && name[0] == u'_')))
        return false;
    return std::all_of(name.begin(), name.end(), [attribute](QChar c) {
        return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == u'-' || (attribute && (c == u'_' || c == u':' || c == u'.'));
    });
}

} // namespace

// Writes the flat copy from the fragment's tokens: text runs with the look
// a browser shows them in (NestedLooks) as one closed element each, other
// tags re-written cleanly and placed as a browser's tree builder places
// them, within the page's limits. Read in pieces, it is the check of a
// fragment streamed to a file (BrowserColourCheck), which keeps no page.
class PageWriter
{
public:
    // Reads the fragment, or a piece of it after the pieces before.
    void Read(QStringView fragment)
    {
        MarkupReader reader(fragment);
        MarkupToken token;
        while (reader.Next(token)) {
            switch (token.kind) {
            case MarkupToken::Text: writeText(token.text); break;
            case MarkupToken::RawElement: writeRawElement(token); break;
            case MarkupToken::StartTag:
            case MarkupToken::EndTag:
                if (token.name == u"font")
                    followFont(token);
                else
                    placeTag(token);
                break;
            }
        }
    }

    QString Write(QStringView fragment)
    {
        m_out.reserve(fragment.size() + fragment.size() / 2 + 200);
        m_out += u"<html><body bgcolor=\"#FFFFFF\" style=\"color:#000000; font-size:12pt\">";
        Read(fragment);
        m_out += u"</body></html>";
        return m_out;
    }

    // Forgets the page written so far; the reading goes on where it was.
    void DropPage() { m_out.clear(); }

    // For a reading that skips the page: a <font> start tag that sets
    // `set`, text in the current element, and characters of text that
    // shows as its tags say.
    void OpenFont(const FontState &set) { m_looks.OpenFont(set); }
    void ReadText(QStringView text) { countCharacters(text); }
    void SkipCharacters(qint64 count) { m_characters += count; }
    bool PastTheDepth() const { return m_looks.PastTheDepth(); }
    const FontState &Meant() const { return m_looks.Meant(); }
    const FontState &BesideLook() const { return m_looks.BesideLook(); }

    // The first character (from 1, as the page's text counts them) that a
    // browser shows in another colour than its tags say; 0 if none yet.
    qint64 FirstWrongCharacter() const { return m_firstWrong; }

private:
    void followFont(const MarkupToken &tag)
    {
        if (tag.kind == MarkupToken::StartTag)
            openFont(tag);
        else
            m_looks.CloseFont();
    }

    void openFont(const MarkupToken &tag)
    {
        FontState state;
        if (const QString *color = tag.Value(u"color")) {
            const QString parsed = legacyColor(*color);
            if (!parsed.isEmpty())
                state.color = parsed;
        }
        if (const QString *size = tag.Value(u"size")) {
            if (const int parsed = legacyFontSize(*size))
                state.size = parsed;
        }
        if (const QString *face = tag.Value(u"face")) {
            if (!StripSpaces(*face).isEmpty() && m_limits.AdmitFace(*face))
                state.face = *face;
        }
        m_looks.OpenFont(state);
    }

    // What a browser shows of an element whose content is not markup: the
    // text of <textarea>, <xmp> and <plaintext>, a style sheet's look, and
    // nothing of the others (scripts, a title).
    void writeRawElement(const MarkupToken &element)
    {
        if (element.name == u"style") {
            // Left to Qt, which reads style sheets too.
            writeTag(element);
            m_out += m_limits.HeldCss(element.text);
            m_out += u"</style>";
        } else if (element.name == u"textarea" || element.name == u"xmp" || element.name == u"plaintext") {
            writeRawText(element.text, element.readsReferences);
        }
    }

    void writeTag(const MarkupToken &tag)
    {
        // A browser makes an element of any name, but one with an odd name
        // ("b<font", say) has no look of its own; Qt might misread it.
        if (!isPlainName(tag.name, false))
            return;
        const bool isEnd = tag.kind == MarkupToken::EndTag;
        m_out += isEnd ? u"</" : u"<";
        m_out += tag.name;
        if (!isEnd) {
            QSet<QString> written;
            for (const MarkupAttribute &a : tag.attributes) {
                if (!isPlainName(a.name, true) || written.contains(a.name))
                    continue;
                written.insert(a.name);
                m_out += u' ';
                m_out += a.name;
                m_out += u"=\"";
                appendEscaped(m_limits.HeldAttribute(a.name, a.value));
                m_out += u'"';
            }
        }
        m_out += u'>';
    }

    // Counts the text's characters, and finds the first one that shows
    // another colour than its tags say (a space shows none).
    void countCharacters(QStringView text)
    {
        const bool wrong = m_firstWrong == 0 && m_looks.ShowsWrongColour();
        for (const QChar c : text) {
            if (c.isLowSurrogate())
                continue;
            ++m_characters;
            if (wrong && m_firstWrong == 0 && !IsSpace(c))
                m_firstWrong = m_characters;
        }
    }

    void writeText(QStringView text)
    {
        if (text.isEmpty())
            return;
        countCharacters(text);
        const FontState &state = m_looks.Shown();
        if (state.isPlain()) {
            appendEscaped(text);
            return;
        }
        m_out += u"<font";
        if (!state.color.isEmpty()) {
            m_out += u" color=\"";
            m_out += state.color;
            m_out += u'"';
        }
        if (!state.face.isEmpty()) {
            m_out += u" face=\"";
            appendEscaped(state.face);
            m_out += u'"';
        }
        if (state.size != 0) {
            m_out += u" style=\"font-size:";
            m_out += QStringView(SizePoints[state.size]);
            m_out += u"pt\"";
        }
        m_out += u'>';
        appendEscaped(text);
        m_out += u"</font>";
    }

    // The content of an element that holds no markup; in some of them
    // ("xmp", "plaintext") not even character references.
    void writeRawText(QStringView text, bool readsReferences)
    {
        if (readsReferences) {
            writeText(text);
            return;
        }
        QString escaped = text.toString();
        escaped.replace(u'&', QStringLiteral("&amp;"));
        writeText(escaped);
    }

    // Character references are left for Qt to read, as a browser would.
    void appendEscaped(QStringView text)
    {
        for (const QChar c : text) {
            switch (c.unicode()) {
            case u'<': m_out += u"&lt;"; break;
            case u'>': m_out += u"&gt;"; break;
            case u'"': m_out += u"&quot;"; break;
            case 0: break; // a browser drops NUL characters
            default: m_out += c; break;
            }
        }
    }

    void placeTag(MarkupToken &tag)
    {
        using namespace HtmlElements;
        if (!isPlainName(tag.name, false))
            return;
        if (tag.kind == MarkupToken::EndTag) {
            placeEndTag(tag);
            return;
        }
        const bool isVoid = IsVoid(tag.name);
        const bool isTablePart = IsTablePart(tag.name);
        // A browser ignores rows and cells outside a table.
        if (isTablePart && m_open.Innermost(u"table") < 0)
            return;
        // A cell past the limit leaves the one before open, to show its
        // content.
        const bool fits = !isTablePart || fitInTable(tag);
        if (fits)
            closeFrom(m_open.ImpliedEnd(tag.name));
        // The rows and cells of a table written are written (tables are
        // few), so that no content is left outside a cell.
        bool write = fits && (isVoid || isTablePart || PageLimits::Nests(m_open.Written()));
        int table = -1;
        if (write && tag.name == u"table") {
            table = m_limits.OpenTable(m_open.WrittenTables());
            write = table >= 0;
        }
        if (write)
            writeTag(tag);
        else if (SeparatesWords(tag.name))
            m_out += u' ';
        // Past so many open elements the ones left out are no longer
        // followed either.
        if (isVoid || (!write && m_open.Size() >= OpenElements::Followed))
            return;
        m_open.Push(OpenElements::Element{tag.name, write, table});
        m_looks.OpenElement();
    }

    // Whether a row or cell fits its table's cells; counts it if so.
    bool fitInTable(MarkupToken &tag)
    {
        const OpenElements::Element &table = m_open.At(m_open.Innermost(u"table"));
        return table.written && m_limits.FitsInTable(table.table, tag);
    }

    void placeEndTag(const MarkupToken &tag)
    {
        const qsizetype at = m_open.EndTagTarget(tag.name);
        if (at < 0) {
            if (!HtmlElements::IsTablePart(tag.name) && tag.name != u"table")
                writeTag(tag); // left to Qt, as before
            return;
        }
        closeFrom(at);
    }

    // Closes the elements from `at` on, with end tags for those written.
    void closeFrom(qsizetype at)
    {
        while (m_open.Size() > at) {
            const OpenElements::Element closed = m_open.Pop();
            m_looks.CloseElement();
            if (closed.written) {
                m_out += u"</";
                m_out += closed.name;
                m_out += u'>';
            }
        }
    }

    QString m_out;
    NestedLooks m_looks;
    OpenElements m_open;
    PageLimits m_limits;
    qint64 m_characters = 0;
    qint64 m_firstWrong = 0;
};

QString PreviewHtml(const QString &fragment, qint64 *firstWrongCharacter)
{
    PageWriter writer;
    QString page = writer.Write(fragment);
    if (firstWrongCharacter)
        *firstWrongCharacter = writer.FirstWrongCharacter();
    return page;
}

BrowserColourCheck::BrowserColourCheck()
    : m_reader(std::make_unique<PageWriter>())
{ }

BrowserColourCheck::~BrowserColourCheck() = default;

bool BrowserColourCheck::Take(QStringView piece)
{
    if (m_reader->FirstWrongCharacter() != 0)
        return true; // found: the rest is not read
    if (!m_pending.isEmpty()) {
        m_pending += piece;
        const QString pending = std::exchange(m_pending, QString());
        readUpToTheLastWholeTag(pending);
    } else {
        readUpToTheLastWholeTag(piece);
    }
    return true;
}

void BrowserColourCheck::Finish()
{
    if (m_reader->FirstWrongCharacter() == 0)
        read(m_pending);
    m_pending.clear();
}

// Reads up to the last tag that is whole: one cut by the piece's end waits
// for the rest (a '<' that starts none, a while only).
void BrowserColourCheck::readUpToTheLastWholeTag(QStringView text)
{
    const qsizetype lastOpen = text.lastIndexOf(u'<');
    qsizetype cut = text.size();
    if (lastOpen >= 0 && text.indexOf(u'>', lastOpen) < 0 && cut - lastOpen < MaxHeld)
        cut = lastOpen;
    read(text.first(cut));
    m_pending = text.sliced(cut).toString();
}

void BrowserColourCheck::read(QStringView text)
{
    if (text.isEmpty())
        return;
    if (m_reader->PastTheDepth()) {
        readPastTheDepth(text);
    } else if (!text.contains(u'<')) {
        m_reader->ReadText(text); // text alone: no element opens or closes
    } else {
        m_reader->Read(text);
        m_reader->DropPage();
    }
}

namespace {

// The value of six hex digits, or -1.
int hexColour(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits) {
        const int digit = HexValue(c);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// A colour as the page writes it, "#RRGGBB", as a number; -1 for none and
// -2 for another (a name).
int colourNumber(const QString &color)
{
    if (color.isEmpty())
        return -1;
    const int value = color.size() == 7 && color[0] == u'#' ? hexColour(QStringView(color).sliced(1)) : -1;
    return value >= 0 ? value : -2;
}

} // namespace

// Past the depth the same reading, quicker for the converter's own tags. A
// browser puts every element beside the last one there, so each character's
// colour and size tags matter only to the text right after them: a colour
// tag's own text shows as meant, and a size tag's shows the colour of the
// elements' parent. They are handed on to the reading only where that
// colour is not the one meant, and before anything else.
void BrowserColourCheck::readPastTheDepth(QStringView piece)
{
    static constexpr qsizetype colorTagLength = FontColorTagLength;
    static constexpr qsizetype colorPrefix = FontColorTagStartLength;
    static constexpr qsizetype sizeTagLength = FontSizeTagLength;
    static constexpr qsizetype sizePrefix = FontSizeTagStartLength;
    const QChar *heldColour = nullptr; // tags not yet handed on
    int heldSize = 0;
    int meant = colourNumber(m_reader->Meant().color);
    const int parent = colourNumber(m_reader->BesideLook().color);
    const auto handOn = [&] {
        if (heldColour) {
            const int colour = hexColour(QStringView(heldColour + colorPrefix, 6));
            if (colour >= 0) {
                FontState set;
                set.color = QString::asprintf("#%06X", colour);
                m_reader->OpenFont(set);
            } else { // typed, not the converter's: as the Preview reads it
                m_reader->Read(QStringView(heldColour, colorTagLength));
                m_reader->DropPage();
            }
            meant = colourNumber(m_reader->Meant().color);
            heldColour = nullptr;
        }
        if (heldSize) {
            FontState set;
            set.size = heldSize;
            m_reader->OpenFont(set);
            heldSize = 0;
        }
    };
    const QChar *const begin = piece.data();
    const QChar *const end = begin + piece.size();
    for (const QChar *p = begin; p != end && !m_reader->FirstWrongCharacter();) {
        if (*p != u'<') {
            const QChar *text = p;
            if (p + 1 == end || p[1] == u'<') { // most often one character
                ++p;
            } else {
                const qsizetype tag = piece.indexOf(u'<', p - begin);
                p = tag < 0 ? end : begin + tag;
            }
            qint64 lowSurrogates = 0;
            if (p - text > 1 && !QtPrivate::isLatin1(QStringView(text, p))) {
                for (const QChar *c = text; c != p; ++c)
                    lowSurrogates += c->isLowSurrogate();
            }
            // A size tag's text shows the parent's colour; a colour tag's, its own.
            const bool shownAsMeant = heldSize
                ? (heldColour ? hexColour(QStringView(heldColour + colorPrefix, 6)) : meant) == parent && parent != -2
                : heldColour != nullptr;
            if (shownAsMeant) {
                m_reader->SkipCharacters((p - text) - lowSurrogates);
            } else {
                handOn();
                m_reader->ReadText(QStringView(text, p));
            }
            continue;
        }
        const qsizetype left = end - p;
        if (left >= colorTagLength && std::memcmp(p, FontColorTagStart, colorPrefix * sizeof(char16_t)) == 0
            && std::memcmp(p + colorPrefix + 6, FontColorTagEnd, (colorTagLength - colorPrefix - 6) * sizeof(char16_t))
                == 0) {
            // The tags before are done with: their elements, beside this
            // one, hold no more text.
            heldColour = p;
            heldSize = 0;
            p += colorTagLength;
            continue;
        }
        if (left >= sizeTagLength && std::memcmp(p, FontSizeTagStart, sizePrefix * sizeof(char16_t)) == 0
            && (p[sizePrefix] == u'+' || p[sizePrefix] == u'-') && p[sizePrefix + 1] == u'1'
            && p[sizePrefix + 2] == FontSizeTagEnd[0]) {
            heldSize = p[sizePrefix] == u'+' ? 4 : 2;
            p += sizeTagLength;
            continue;
        }
        handOn();
        // Markup of the text's own, read as the Preview reads it, up to the
        // converter's next tag.
        const qsizetype at = p - begin;
        qsizetype next = piece.indexOf(u"<font ", at + 1);
        if (next < 0)
            next = piece.size();
        m_reader->Read(piece.sliced(at, next - at));
        m_reader->DropPage();
        meant = colourNumber(m_reader->Meant().color);
        p = begin + next;
    }
    handOn();
}

qint64 BrowserColourCheck::FirstWrongCharacter() const
{
    return m_reader->FirstWrongCharacter();
}
