// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "html/fragmentpreview.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool isAsciiAlpha(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Browsers lower-case ASCII letters only in tag and attribute names.
QString asciiLower(QStringView name)
{
    QString lower = name.toString();
    for (QChar &c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 0x20);
    }
    return lower;
}

QStringView stripHtmlSpaces(QStringView value)
{
    while (!value.isEmpty() && isHtmlSpace(value.front()))
        value = value.mid(1);
    while (!value.isEmpty() && isHtmlSpace(value.back()))
        value.chop(1);
    return value;
}

// How a browser reads a <font color> value: a name, "#rgb", or anything
// else as hex digits split into three parts ("F80000" without '#'
// included). Returns "#RRGGBB", a lower-case name for Qt to look up, or
// nothing when the value sets no colour.
QString legacyColor(QStringView value)
{
    value = stripHtmlSpaces(value);
    if (value.isEmpty() || value.compare(u"transparent", Qt::CaseInsensitive) == 0)
        return QString();
    // Every colour name has a letter beyond 'f'; a word of letters that
    // are all hex digits ("fade") reads as digits, as in a browser.
    const auto isHexDigit = [](QChar c) { return hexValue(c) >= 0; };
    if (std::all_of(value.begin(), value.end(), isAsciiAlpha) && !std::all_of(value.begin(), value.end(), isHexDigit))
        return asciiLower(value);

    int rgb[3] = {0, 0, 0};
    if (value.size() == 4 && value[0] == u'#' && std::all_of(value.begin() + 1, value.end(), isHexDigit)) {
        for (int i = 0; i < 3; ++i)
            rgb[i] = hexValue(value[i + 1]) * 17;
    } else {
        QString digits = value.left(128).toString();
        if (digits.startsWith(u'#'))
            digits.remove(0, 1);
        for (QChar &c : digits) {
            if (hexValue(c) < 0)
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
    while (i < value.size() && isHtmlSpace(value[i]))
        ++i;
    int sign = 0;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-'))
        sign = value[i++] == u'+' ? 1 : -1;
    if (i == value.size() || !isAsciiDigit(value[i]))
        return 0;
    int number = 0;
    for (; i < value.size() && isAsciiDigit(value[i]); ++i)
        number = std::min(number * 10 + (value[i].unicode() - u'0'), 1000);
    if (sign != 0)
        number = 3 + sign * number;
    return std::clamp(number, 1, 7);
}

// The legacy sizes 1-7 in points, as a browser draws them with its usual
// 16-pixel (12-point) base size; Qt's own reading of <font size> scales
// by other factors.
constexpr const char16_t *SizePoints[8] = {u"", u"7.5", u"9.75", u"12", u"13.5", u"18", u"24", u"36"};

bool isIdentChar(QChar c)
{
    return isAsciiAlpha(c) || isAsciiDigit(c) || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

// Pixels per unit, taking an em as the page's 16 pixels; units Qt does not
// know count as pixels.
double pixelsPer(QStringView unit)
{
    struct Unit
    {
        const char16_t *name;
        double pixels;
    };
    static constexpr Unit Units[] = {
        {u"px", 1},         {u"pt", 4.0 / 3}, {u"pc", 16},  {u"in", 96}, {u"cm", 96 / 2.54}, {u"mm", 96 / 25.4},
        {u"q", 96 / 101.6}, {u"em", 16},      {u"rem", 16}, {u"ex", 8},  {u"ch", 8},
    };
    for (const Unit &u : Units) {
        if (unit.compare(QStringView(u.name), Qt::CaseInsensitive) == 0)
            return u.pixels;
    }
    return 1;
}

// The limit in pixels for lengths of a CSS property, and for plain numbers
// and percentages (of the font size or the width).
struct CssLimit
{
    double pixels = PreviewLimits::Length;
    double number = PreviewLimits::Length;
    double percent = 1000;
};

CssLimit cssLimit(QStringView property)
{
    using namespace PreviewLimits;
    if (property == u"font-size" || property == u"font")
        return {double(FontPixels), double(FontPixels), 100.0 * FontPixels / 16};
    if (property == u"letter-spacing" || property == u"word-spacing")
        return {double(Spacing), double(Spacing), 100};
    if (property == u"line-height")
        return {double(FontPixels * LineHeightFactor), double(LineHeightFactor), 100.0 * LineHeightFactor};
    return {};
}

// Holds every number in a CSS value to the property's limit; hex colours
// and numbers inside names are not numbers.
QString clampCssNumbers(QStringView value, const CssLimit &limit)
{
    QString out;
    out.reserve(value.size());
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n) {
        const auto numberAt = [&](qsizetype at) {
            return at < n
                && (isAsciiDigit(value[at]) || (value[at] == u'.' && at + 1 < n && isAsciiDigit(value[at + 1])));
        };
        const bool boundary = i == 0 || (!isIdentChar(value[i - 1]) && value[i - 1] != u'#' && value[i - 1] != u'.');
        if (boundary && (value[i] == u'-' || value[i] == u'+') && numberAt(i + 1)) {
            out += value[i++]; // the limit holds for the size, either way
        } else if (!boundary || !numberAt(i)) {
            out += value[i++];
            continue;
        }
        qsizetype end = i;
        while (end < n && (isAsciiDigit(value[end]) || value[end] == u'.'))
            ++end;
        if (end + 1 < n && (value[end] == u'e' || value[end] == u'E')
            && (isAsciiDigit(value[end + 1])
                || ((value[end + 1] == u'+' || value[end + 1] == u'-') && end + 2 < n
                    && isAsciiDigit(value[end + 2])))) {
            end += 2;
            while (end < n && isAsciiDigit(value[end]))
                ++end;
        }
        qsizetype unitEnd = end;
        while (unitEnd < n && (isAsciiAlpha(value[unitEnd]) || value[unitEnd] == u'%'))
            ++unitEnd;
        const QStringView unit = value.mid(end, unitEnd - end);
        const double number = value.mid(i, end - i).toDouble();
        double most = limit.number;
        if (unit == u"%")
            most = limit.percent;
        else if (!unit.isEmpty())
            most = limit.pixels / pixelsPer(unit);
        if (number > most)
            out += QString::number(most, 'g', 6);
        else
            out += value.mid(i, end - i);
        out += unit;
        i = unitEnd;
    }
    return out;
}

// Whether a font face may be used: one already met, or a new one while
// there is room for it (see PreviewLimits::Faces); a new one is noted.
bool admitFace(QSet<QString> &faces, QStringView value)
{
    const QString face = stripHtmlSpaces(value).toString().toLower();
    if (!faces.contains(face) && faces.size() >= PreviewLimits::Faces)
        return false;
    faces.insert(face);
    return true;
}

QString withoutCssComments(QStringView css)
{
    QString out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = css.indexOf(u"/*", pos);
        out += css.mid(pos, open < 0 ? -1 : open - pos);
        if (open < 0)
            return out;
        const qsizetype close = css.indexOf(u"*/", open + 2);
        if (close < 0)
            return out;
        out += u' ';
        pos = close + 2;
    }
}

// Holds lengths in a style attribute or a style sheet within
// PreviewLimits, leaves out properties only Qt reads (a browser ignores
// them, and "-qt-block-indent" is a length in 40-pixel steps), and keeps
// to a few font faces. Selectors and declarations are told apart only by
// the ':', which is enough for holding numbers.
QString sanitizeCss(QStringView css, QSet<QString> &faces)
{
    const QString plain = withoutCssComments(css);
    QString out;
    out.reserve(plain.size());
    qsizetype start = 0;
    while (start <= plain.size()) {
        qsizetype end = start;
        while (end < plain.size() && plain[end] != u';' && plain[end] != u'{' && plain[end] != u'}')
            ++end;
        const QStringView part = QStringView(plain).mid(start, end - start);
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0) {
            out += part;
        } else {
            const QString property = asciiLower(stripHtmlSpaces(part.left(colon)));
            const QStringView value = part.mid(colon + 1);
            bool keep = !property.startsWith(u"-qt-");
            if (keep && (property == u"font-family" || property == u"font"))
                keep = admitFace(faces, value);
            if (keep) {
                out += part.left(colon + 1);
                out += clampCssNumbers(value, cssLimit(property));
            }
        }
        if (end < plain.size())
            out += plain[end];
        start = end + 1;
    }
    return out;
}

// A length attribute ("width", "cellpadding", ...) as a browser reads it:
// digits first, perhaps a '%'. A larger number is held to the limit; the
// rest of the value stays as typed.
QString clampAttributeNumber(const QString &value, int most)
{
    qsizetype i = 0;
    while (i < value.size() && isHtmlSpace(value[i]))
        ++i;
    if (i < value.size() && value[i] == u'+')
        ++i;
    qsizetype end = i;
    while (end < value.size() && isAsciiDigit(value[end]))
        ++end;
    if (end == i)
        return value;
    if (end < value.size() && value[end] == u'%')
        most = std::min(most, 1000); // ten widths of the page at most
    bool fits = end - i < 10;
    if (fits)
        fits = QStringView(value).mid(i, end - i).toLongLong() <= most;
    if (fits)
        return value;
    return QString::number(most) + value.mid(end);
}

int attributeLimit(QStringView name)
{
    static constexpr const char16_t *Lengths[] = {
        u"width",  u"height", u"hspace",      u"vspace",       u"cellpadding", u"cellspacing",
        u"border", u"size",   u"marginwidth", u"marginheight", u"leftmargin",  u"topmargin",
    };
    if (name == u"colspan" || name == u"rowspan")
        return PreviewLimits::Span;
    for (const char16_t *length : Lengths) {
        if (name == QStringView(length))
            return PreviewLimits::Length;
    }
    return -1;
}

bool isOneOf(QStringView name, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *n : names) {
        if (name == QStringView(n))
            return true;
    }
    return false;
}

bool isVoidElement(QStringView name)
{
    return isOneOf(name,
                   {u"br", u"hr", u"img", u"wbr", u"col", u"input", u"area", u"embed", u"meta", u"link", u"base",
                    u"param", u"source", u"track", u"keygen", u"basefont", u"bgsound", u"frame", u"image"});
}

bool isTablePart(QStringView name)
{
    return isOneOf(name, {u"tr", u"td", u"th", u"thead", u"tbody", u"tfoot", u"caption", u"colgroup", u"col"});
}

// Start tags that end an open <p> (in a page without a doctype, where a
// table may sit inside a paragraph).
bool closesParagraph(QStringView name)
{
    return isOneOf(name, {u"address", u"article", u"aside",    u"blockquote", u"center", u"details", u"dialog",  u"dir",
                          u"div",     u"dl",      u"fieldset", u"figcaption", u"figure", u"footer",  u"form",    u"h1",
                          u"h2",      u"h3",      u"h4",       u"h5",         u"h6",     u"header",  u"hgroup",  u"hr",
                          u"main",    u"menu",    u"nav",      u"ol",         u"p",      u"pre",     u"section", u"ul",
                          u"li",      u"dd",      u"dt",       u"listing"});
}

bool isHeading(QStringView name)
{
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

// Elements whose start tag, left out, would join words a browser shows apart.
bool separatesWords(QStringView name)
{
    return closesParagraph(name) || isTablePart(name) || name == u"table" || name == u"br";
}

struct Attribute
{
    QString name;
    QString value;
};

struct Tag
{
    QString name;
    QList<Attribute> attributes;
    bool isEnd = false;

    // Of repeated attributes, the first counts.
    const QString *value(QStringView attributeName) const
    {
        for (const Attribute &a : attributes) {
            if (a.name == attributeName)
                return &a.value;
        }
        return nullptr;
    }
};

// What the open <font> elements set; the innermost one that sets a
// property decides it.
struct FontState
{
    QString color;
    int size = 0;
    QString face;

    bool isPlain() const { return color.isEmpty() && size == 0 && face.isEmpty(); }
};

// Elements whose content is not markup. Their content ends only at their
// own end tag; what a browser does with it decides the kind.
enum class RawKind { Hidden, Style, Characters, Literal };

struct RawElement
{
    QStringView name;
    RawKind kind;
};

constexpr RawElement RawElements[] = {
    {u"script", RawKind::Hidden},   {u"noscript", RawKind::Hidden},     {u"noembed", RawKind::Hidden},
    {u"noframes", RawKind::Hidden}, {u"iframe", RawKind::Hidden},       {u"title", RawKind::Hidden},
    {u"style", RawKind::Style},     {u"textarea", RawKind::Characters}, {u"xmp", RawKind::Literal},
};

bool isPlainName(const QString &name, bool attribute)
{
    if (name.isEmpty() || !(isAsciiAlpha(name[0]) || (attribute && name[0] == u'_')))
        return false;
    return std::all_of(name.begin(), name.end(), [attribute](QChar c) {
        return isAsciiAlpha(c) || isAsciiDigit(c) || c == u'-' || (attribute && (c == u'_' || c == u':' || c == u'.'));
    });
}

// Reads the fragment as a browser's tokenizer does and writes the flat copy:
// text runs with the state of the open <font> elements as one closed
// element each, other tags re-written cleanly, comments and doctypes left
// out.
class PreviewWriter
{
public:
    explicit PreviewWriter(QStringView fragment)
        : m_in(fragment)
    {
        m_fonts.emplace_back();
    }

    QString Write()
    {
        m_out.reserve(m_in.size() + m_in.size() / 2 + 200);
        m_out += u"<html><body bgcolor=\"#FFFFFF\" style=\"color:#000000; font-size:12pt\">";
        qsizetype textStart = 0;
        qsizetype pos = 0;
        while ((pos = m_in.indexOf(u'<', pos)) >= 0) {
            Tag tag;
            const qsizetype end = readMarkup(pos, tag);
            if (end < 0) {
                ++pos; // a '<' that starts no markup is text
                continue;
            }
            writeText(m_in.mid(textStart, pos - textStart));
            pos = tag.name.isEmpty() ? end : handleTag(tag, end);
            textStart = pos;
        }
        writeText(m_in.mid(textStart));
        m_out += u"</body></html>";
        return m_out;
    }

private:
    // Reads the markup that starts with the '<' at pos. Returns the position
    // after it, with the tag in `tag` (no name for comments and the like,
    // which show nothing), or -1 when this '<' is plain text.
    qsizetype readMarkup(qsizetype pos, Tag &tag) const
    {
        const qsizetype n = m_in.size();
        if (pos + 1 >= n)
            return -1;
        const QChar next = m_in[pos + 1];
        if (isAsciiAlpha(next))
            return readTag(pos + 1, tag);
        if (next == u'/') {
            if (pos + 2 >= n)
                return -1;
            if (m_in[pos + 2] == u'>')
                return pos + 3;
            if (!isAsciiAlpha(m_in[pos + 2]))
                return skipPast(u">", pos + 2);
            tag.isEnd = true;
            return readTag(pos + 2, tag);
        }
        if (next == u'!')
            return readDeclaration(pos + 2);
        if (next == u'?')
            return skipPast(u">", pos + 2);
        return -1;
    }

    // Comments, doctypes and other "<!" markup; all show nothing.
    qsizetype readDeclaration(qsizetype pos) const
    {
        const QStringView rest = m_in.mid(pos);
        if (!rest.startsWith(u"--"))
            return skipPast(u">", pos);
        if (rest.mid(2).startsWith(u">"))
            return pos + 3;
        if (rest.mid(2).startsWith(u"->"))
            return pos + 4;
        return skipPast(u"-->", pos + 2);
    }

    qsizetype skipPast(QStringView what, qsizetype pos) const
    {
        const qsizetype at = m_in.indexOf(what, pos);
        return at < 0 ? m_in.size() : at + what.size();
    }

    // From a tag's name to its '>'. A tag cut off by the end of the
    // fragment is dropped, with everything after its '<', as a browser does.
    qsizetype readTag(qsizetype pos, Tag &tag) const
    {
        const qsizetype n = m_in.size();
        const qsizetype start = pos;
        while (pos < n && !isHtmlSpace(m_in[pos]) && m_in[pos] != u'/' && m_in[pos] != u'>')
            ++pos;
        tag.name = asciiLower(m_in.mid(start, pos - start));
        while (pos < n) {
            const QChar c = m_in[pos];
            if (c == u'>')
                return pos + 1;
            if (isHtmlSpace(c) || c == u'/')
                ++pos;
            else
                pos = readAttribute(pos, tag);
        }
        tag.name.clear();
        return n;
    }

    qsizetype readAttribute(qsizetype pos, Tag &tag) const
    {
        const qsizetype n = m_in.size();
        const qsizetype start = pos++; // a leading '=' belongs to the name
        while (pos < n && !isHtmlSpace(m_in[pos]) && m_in[pos] != u'/' && m_in[pos] != u'>' && m_in[pos] != u'=')
            ++pos;
        Attribute attribute{asciiLower(m_in.mid(start, pos - start)), QString()};

        qsizetype after = pos;
        while (after < n && isHtmlSpace(m_in[after]))
            ++after;
        if (after < n && m_in[after] == u'=')
            pos = readValue(after + 1, attribute.value);
        tag.attributes.append(attribute);
        return pos;
    }

    qsizetype readValue(qsizetype pos, QString &value) const
    {
        const qsizetype n = m_in.size();
        while (pos < n && isHtmlSpace(m_in[pos]))
            ++pos;
        if (pos < n && (m_in[pos] == u'"' || m_in[pos] == u'\'')) {
            const qsizetype close = m_in.indexOf(m_in[pos], pos + 1);
            if (close < 0)
                return n;
            value = m_in.mid(pos + 1, close - pos - 1).toString();
            return close + 1;
        }
        const qsizetype start = pos;
        while (pos < n && !isHtmlSpace(m_in[pos]) && m_in[pos] != u'>')
            ++pos;
        value = m_in.mid(start, pos - start).toString();
        return pos;
    }

    // Returns where reading goes on.
    qsizetype handleTag(const Tag &tag, qsizetype pos)
    {
        if (tag.name == u"font") {
            if (!tag.isEnd)
                openFont(tag);
            else if (m_fonts.size() > 1)
                m_fonts.pop_back();
            return pos;
        }
        if (!tag.isEnd) {
            if (tag.name == u"plaintext") {
                writeRawText(m_in.mid(pos), false);
                return m_in.size();
            }
            for (const RawElement &raw : RawElements) {
                if (tag.name == raw.name)
                    return readRawContent(tag, raw.kind, pos);
            }
        }
        placeTag(tag);
        return pos;
    }

    qsizetype readRawContent(const Tag &tag, RawKind kind, qsizetype pos)
    {
        const qsizetype end = rawContentEnd(tag.name, pos);
        const QStringView content = m_in.mid(pos, end - pos);
        switch (kind) {
        case RawKind::Hidden: break;
        case RawKind::Style:
            // Left to Qt, which reads style sheets too.
            writeTag(tag);
            m_out += sanitizeCss(content, m_faces);
            m_out += u"</style>";
            break;
        case RawKind::Characters:
        case RawKind::Literal: writeRawText(content, kind == RawKind::Characters); break;
        }
        if (end == m_in.size())
            return end;
        Tag endTag;
        return readMarkup(end, endTag);
    }

    // Where "</name" followed by a space, '/' or '>' starts, or the end.
    qsizetype rawContentEnd(const QString &name, qsizetype pos) const
    {
        const qsizetype n = m_in.size();
        while ((pos = m_in.indexOf(u"</", pos)) >= 0) {
            const qsizetype after = pos + 2 + name.size();
            if (after < n && m_in.mid(pos + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0
                && (isHtmlSpace(m_in[after]) || m_in[after] == u'/' || m_in[after] == u'>'))
                return pos;
            pos += 2;
        }
        return n;
    }

    void openFont(const Tag &tag)
    {
        FontState state = m_fonts.back();
        if (const QString *color = tag.value(u"color")) {
            const QString parsed = legacyColor(*color);
            if (!parsed.isEmpty())
                state.color = parsed;
        }
        if (const QString *size = tag.value(u"size")) {
            if (const int parsed = legacyFontSize(*size))
                state.size = parsed;
        }
        if (const QString *face = tag.value(u"face")) {
            if (!stripHtmlSpaces(*face).isEmpty() && admitFace(m_faces, *face))
                state.face = *face;
        }
        m_fonts.push_back(state);
    }

    void writeTag(const Tag &tag)
    {
        // A browser makes an element of any name, but one with an odd name
        // ("b<font", say) has no look of its own; Qt might misread it.
        if (!isPlainName(tag.name, false))
            return;
        m_out += tag.isEnd ? u"</" : u"<";
        m_out += tag.name;
        if (!tag.isEnd) {
            QSet<QString> written;
            for (const Attribute &a : tag.attributes) {
                if (!isPlainName(a.name, true) || written.contains(a.name))
                    continue;
                written.insert(a.name);
                m_out += u' ';
                m_out += a.name;
                m_out += u"=\"";
                if (a.name == u"style") {
                    appendEscaped(sanitizeCss(a.value, m_faces));
                } else {
                    const int most = attributeLimit(a.name);
                    appendEscaped(most < 0 ? a.value : clampAttributeNumber(a.value, most));
                }
                m_out += u'"';
            }
        }
        m_out += u'>';
    }

    void writeText(QStringView text)
    {
        if (text.isEmpty())
            return;
        const FontState &state = m_fonts.back();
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

    // The elements open at this point as a browser's tree builder would
    // have them, roughly: enough to count nesting and to pair the end tag
    // of an element left out.
    struct OpenElement
    {
        QString name;
        bool written = false;
        int table = -1; // the grid of a table written, in m_tables
    };

    // Rows times columns so far, each cell weighing `weight`.
    struct TableGrid
    {
        qint64 weight = 1;
        qint64 rows = 0;
        qint64 columns = 0; // in the last row
        qint64 widest = 0;

        qint64 area() const { return std::max<qint64>(rows, 1) * widest; }
    };

    void placeTag(const Tag &tag)
    {
        if (!isPlainName(tag.name, false))
            return;
        if (tag.isEnd) {
            placeEndTag(tag);
            return;
        }
        const bool isVoid = isVoidElement(tag.name);
        // A browser ignores rows and cells outside a table.
        if (isTablePart(tag.name) && innermost(u"table", {}) < 0)
            return;
        // A cell past the limit leaves the one before open, to show its
        // content.
        Tag fitted = tag;
        const bool fits = !isTablePart(tag.name) || fitInTable(fitted);
        if (fits)
            closeImplied(tag.name);
        // The rows and cells of a table written are written (tables are
        // few), so that no content is left outside a cell.
        bool write = fits && (isVoid || isTablePart(tag.name) || m_depth < PreviewLimits::Depth);
        int table = -1;
        if (write && tag.name == u"table") {
            const qint64 weight = qint64(1) << m_tableDepth;
            write = m_tableDepth < PreviewLimits::TableDepth && m_tableWork + weight <= PreviewLimits::TableCells;
            if (write) {
                m_tableWork += weight;
                table = int(m_tables.size());
                m_tables.push_back(TableGrid{weight});
            }
        }
        if (write)
            writeTag(fitted);
        else if (separatesWords(tag.name))
            m_out += u' ';
        // Past this many open elements (as deep as a browser nests) the
        // ones left out are no longer followed either.
        if (isVoid || (!write && m_open.size() >= OpenElementsFollowed))
            return;
        m_open.push_back(OpenElement{tag.name, write, table});
        ++m_openCount[tag.name];
        if (write) {
            ++m_depth;
            if (table >= 0)
                ++m_tableDepth;
        }
    }

    // Whether a row or cell still fits the cells allowed; counts it if so.
    // A row keeps room for its first cell, and a cell spans only the
    // columns that fit (at least one), so that a row written always has a
    // cell for its content.
    bool fitInTable(Tag &tag)
    {
        const qsizetype at = innermost(u"table", {});
        if (!m_open[at].written)
            return false;
        TableGrid &grid = m_tables[m_open[at].table];
        const qint64 room = PreviewLimits::TableCells - m_tableWork;
        TableGrid next = grid;
        if (tag.name == u"tr") {
            ++next.rows;
            next.columns = 0;
            next.widest = std::max<qint64>(next.widest, 1);
        } else if (tag.name == u"td" || tag.name == u"th") {
            next.rows = std::max<qint64>(next.rows, 1);
            const qint64 wider = room / (next.rows * grid.weight); // columns beyond the widest
            const qint64 most = grid.widest - grid.columns + wider;
            const QString *colspan = tag.value(u"colspan");
            qint64 span = colspan
                ? std::clamp(clampAttributeNumber(*colspan, PreviewLimits::Span).toInt(), 1, PreviewLimits::Span)
                : 1;
            if (span > most && most >= 1) {
                span = most;
                for (Attribute &a : tag.attributes) {
                    if (a.name == u"colspan") {
                        a.value = QString::number(span);
                        break;
                    }
                }
            }
            next.columns += span;
            next.widest = std::max(next.widest, next.columns);
        } else {
            return true;
        }
        const qint64 added = (next.area() - grid.area()) * grid.weight;
        if (added > room)
            return false;
        m_tableWork += added;
        grid = next;
        return true;
    }

    // Where the innermost open element of the name is, looking no further
    // than the first of `bounds`; -1 if none.
    qsizetype innermost(QStringView name, std::initializer_list<const char16_t *> bounds) const
    {
        if (m_openCount.value(name.toString()) == 0)
            return -1;
        for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i) {
            if (m_open[i].name == name)
                return i;
            if (isOneOf(m_open[i].name, bounds))
                return -1;
        }
        return -1;
    }

    // Closes the elements from `at` on, with end tags for those written:
    // Qt's parser does not imply all that a browser's does (one <h1> after
    // another, say, it nests).
    void popTo(qsizetype at)
    {
        while (qsizetype(m_open.size()) > at) {
            const OpenElement &top = m_open.back();
            if (top.written) {
                --m_depth;
                if (top.table >= 0)
                    --m_tableDepth;
                m_out += u"</";
                m_out += top.name;
                m_out += u'>';
            }
            --m_openCount[top.name];
            m_open.pop_back();
        }
    }

    // The end tags a browser implies before some start tags.
    void closeImplied(const QString &name)
    {
        if (name == u"td" || name == u"th") {
            for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i) {
                if (m_open[i].name == u"tr" || m_open[i].name == u"table") {
                    popTo(i + 1);
                    break;
                }
            }
        } else if (isTablePart(name) && name != u"col") {
            const qsizetype table = innermost(u"table", {});
            if (table >= 0)
                popTo(table + 1);
        } else if (name == u"li") {
            const qsizetype li = innermost(u"li", {u"ul", u"ol", u"menu", u"table", u"td", u"th"});
            if (li >= 0)
                popTo(li);
        } else if (name == u"dt" || name == u"dd") {
            for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i) {
                const QString &open = m_open[i].name;
                if (open == u"dt" || open == u"dd")
                    popTo(i);
                if (isOneOf(open, {u"dt", u"dd", u"dl", u"table", u"td", u"th"}))
                    break;
            }
        }
        if (closesParagraph(name)) {
            const qsizetype p = innermost(u"p", {u"table", u"td", u"th", u"caption", u"button"});
            if (p >= 0)
                popTo(p);
        }
        if (isHeading(name) && !m_open.empty() && isHeading(m_open.back().name))
            popTo(qsizetype(m_open.size()) - 1);
    }

    void placeEndTag(const Tag &tag)
    {
        qsizetype at = -1;
        if (tag.name == u"table")
            at = innermost(tag.name, {});
        else if (isTablePart(tag.name))
            at = innermost(tag.name, {u"table"});
        else
            at = innermost(tag.name, {u"table", u"td", u"th", u"caption"});
        if (at < 0) {
            if (!isTablePart(tag.name) && tag.name != u"table")
                writeTag(tag); // left to Qt, as before
            return;
        }
        popTo(at);
    }

    const QStringView m_in;
    QString m_out;
    std::vector<FontState> m_fonts;
    static constexpr size_t OpenElementsFollowed = 512;
    std::vector<OpenElement> m_open;
    QHash<QString, int> m_openCount; // of each name in m_open
    std::vector<TableGrid> m_tables;
    int m_depth = 0;      // elements written and open
    int m_tableDepth = 0; // of them tables
    qint64 m_tableWork = 0;
    QSet<QString> m_faces;
};

} // namespace

qsizetype PreviewCut(const QString &text, qsizetype limit)
{
    const qsizetype size = text.size();
    qsizetype pos = 0;
    for (qsizetype count = 0; count < limit && pos < size; ++count) {
        const bool pair = text[pos].isHighSurrogate() && pos + 1 < size && text[pos + 1].isLowSurrogate();
        pos += pair ? 2 : 1;
    }
    if (pos < size && pos > 0 && text[pos - 1] == u'\r' && text[pos] == u'\n')
        --pos;
    return pos;
}

QString PreviewHtml(const QString &fragment)
{
    return PreviewWriter(fragment).Write();
}

namespace {

// The HTML with CSS of a format's fragment, with the larger letter as its
// medium shows it. Qt's rich text reads no relative font sizes, so the
// CSS format's "larger" becomes the "large" that it reads as one step up.
QString cssForPreview(const QString &text, const ConvertOptions &options, const PaletteModel &palette,
                      OutputFormat format)
{
    QString css = FragmentRecipe{text, options, palette, OutputFormat::Css}.Build();
    const bool bold = format == OutputFormat::Ansi || format == OutputFormat::Hex;
    // The whole mark, which typed text cannot make (the format writes a
    // typed "<" as "&lt;"): a typed "font-size:larger" stays as typed.
    css.replace(QLatin1String("<span style=\"font-size:larger\">"),
                bold ? QLatin1String("<span style=\"font-weight:bold\">")
                     : QLatin1String("<span style=\"font-size:large\">"));
    return css;
}

} // namespace

FragmentPreview MakeFragmentPreview(const QString &text, const ConvertOptions &options, const PaletteModel &palette,
                                    OutputFormat format, qsizetype limit)
{
    FragmentPreview preview;
    const qsizetype cut = PreviewCut(text, limit);
    preview.cut = cut < text.size();
    const QString shown = preview.cut ? text.left(cut) : text;
    if (format == OutputFormat::Font) {
        preview.fragmentLength = FragmentLength(text, options);
        preview.html = PreviewHtml(BuildHtml(shown, options, palette));
    } else {
        preview.fragmentLength = FragmentRecipe{shown, options, palette, format}.Length();
        preview.lengthOfShownPart = preview.cut;
        preview.html = PreviewHtml(cssForPreview(shown, options, palette, format));
    }
    return preview;
}
