#include "html/fragmentpreview.h"

#include <QList>
#include <QSet>

#include <algorithm>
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
    if (std::all_of(value.begin(), value.end(), isAsciiAlpha)
        && !std::all_of(value.begin(), value.end(), isHexDigit))
        return asciiLower(value);

    int rgb[3] = {0, 0, 0};
    if (value.size() == 4 && value[0] == u'#'
        && std::all_of(value.begin() + 1, value.end(), isHexDigit)) {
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
    {u"script", RawKind::Hidden},   {u"noscript", RawKind::Hidden}, {u"noembed", RawKind::Hidden},
    {u"noframes", RawKind::Hidden}, {u"iframe", RawKind::Hidden},   {u"title", RawKind::Hidden},
    {u"style", RawKind::Style},     {u"textarea", RawKind::Characters}, {u"xmp", RawKind::Literal},
};

bool isPlainName(const QString &name, bool attribute)
{
    if (name.isEmpty() || !(isAsciiAlpha(name[0]) || (attribute && name[0] == u'_')))
        return false;
    return std::all_of(name.begin(), name.end(), [attribute](QChar c) {
        return isAsciiAlpha(c) || isAsciiDigit(c) || c == u'-'
               || (attribute && (c == u'_' || c == u':' || c == u'.'));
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
        while (pos < n && !isHtmlSpace(m_in[pos]) && m_in[pos] != u'/' && m_in[pos] != u'>'
               && m_in[pos] != u'=')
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
        writeTag(tag);
        return pos;
    }

    qsizetype readRawContent(const Tag &tag, RawKind kind, qsizetype pos)
    {
        const qsizetype end = rawContentEnd(tag.name, pos);
        const QStringView content = m_in.mid(pos, end - pos);
        switch (kind) {
        case RawKind::Hidden:
            break;
        case RawKind::Style:
            // Left to Qt, which reads style sheets too.
            writeTag(tag);
            m_out += content;
            m_out += u"</style>";
            break;
        case RawKind::Characters:
        case RawKind::Literal:
            writeRawText(content, kind == RawKind::Characters);
            break;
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
            if (!stripHtmlSpaces(*face).isEmpty())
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
                appendEscaped(a.value);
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

    const QStringView m_in;
    QString m_out;
    std::vector<FontState> m_fonts;
};

} // namespace

qsizetype PreviewCut(const QString &text, qsizetype limit)
{
    const qsizetype size = text.size();
    qsizetype pos = 0;
    for (qsizetype count = 0; count < limit && pos < size; ++count) {
        const bool pair = text[pos].isHighSurrogate() && pos + 1 < size
                          && text[pos + 1].isLowSurrogate();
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

FragmentPreview MakeFragmentPreview(const QString &text, const ConvertOptions &options,
                                    const PaletteModel &palette, qsizetype limit)
{
    FragmentPreview preview;
    preview.fragmentLength = FragmentLength(text, options);
    const qsizetype cut = PreviewCut(text, limit);
    preview.cut = cut < text.size();
    preview.html = PreviewHtml(BuildHtml(preview.cut ? text.left(cut) : text, options, palette));
    return preview;
}
