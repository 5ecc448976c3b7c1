// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Every format against the classic fragment: a small reader per format
// turns its output back into characters with their colours, larger letters
// and styles, which must be those of the classic fragment for the same
// text, options and palette, with the styles chosen for the whole text.
#include "colour/fixedcolours.h"
#include "html/buildhtml.h"
#include "html/colourtemplate.h"
#include "html/conversion.h"
#include "palette/palettemodel.h"
#include "support/optionbits.h"

#include <QLibrary>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <limits>
#include <optional>

namespace {

// The styles for the whole text, as bits.
enum StyleBit : unsigned {
    NoStyle = 0,
    BoldStyle = 1,
    ItalicStyle = 2,
    UnderlineStyle = 4,
    StrikeStyle = 8,
    EveryStyle = 15
};

ConvertOptions withStyles(ConvertOptions options, unsigned styles)
{
    options.bold = styles & BoldStyle;
    options.italic = styles & ItalicStyle;
    options.underline = styles & UnderlineStyle;
    options.strikethrough = styles & StrikeStyle;
    return options;
}

// One visible character as a reader of the output sees it. A line break
// is "\n", whatever marks surround it. Where the medium's bold is its larger
// letter (terminals, chat and game notations), its reader sees bold as
// larger and never as a style.
struct Seen
{
    QString character;
    std::optional<Rgb> color;
    bool larger = false;
    unsigned styles = NoStyle;

    bool operator==(const Seen &other) const
    {
        if (character != other.character)
            return false;
        if (character == u"\n")
            return true;
        return color == other.color && larger == other.larger && styles == other.styles;
    }
};

QString describe(const QList<Seen> &seen)
{
    QStringList items;
    for (const Seen &s : seen) {
        QString item = s.character == u"\n" ? QStringLiteral("\\n") : s.character;
        if (s.color)
            item += QString::asprintf("#%02X%02X%02X", s.color->red, s.color->green, s.color->blue);
        if (s.larger)
            item += u'+';
        for (const auto &[bit, letter] : {std::pair{BoldStyle, u'b'}, std::pair{ItalicStyle, u'i'},
                                          std::pair{UnderlineStyle, u'u'}, std::pair{StrikeStyle, u's'}}) {
            if (s.styles & bit)
                item += letter;
        }
        items.append(item);
    }
    return items.join(u' ');
}

Rgb hexColor(QStringView digits)
{
    return Rgb{ColorComponent(digits.mid(0, 2).toInt(nullptr, 16)), ColorComponent(digits.mid(2, 2).toInt(nullptr, 16)),
               ColorComponent(digits.mid(4, 2).toInt(nullptr, 16))};
}

// Appends the character at `pos` (a surrogate pair as one) and returns
// where the next one starts.
qsizetype takeCharacter(const QString &out, qsizetype pos, QString &character)
{
    const bool pair = out[pos].isHighSurrogate() && pos + 1 < out.size() && out[pos + 1].isLowSurrogate();
    character = out.mid(pos, pair ? 2 : 1);
    return pos + character.size();
}

// The bit of a style's letter in the classic fragment's tags and BBCode's.
unsigned styleOfLetter(QStringView letter)
{
    return letter == u"b" ? BoldStyle : letter == u"i" ? ItalicStyle : letter == u"u" ? UnderlineStyle : StrikeStyle;
}

// The classic fragment, which has no escape: a typed "<b>" would read as a
// style's tag, so those are read only where asked.
QList<Seen> readClassic(const QString &out, bool readStyles = false)
{
    static const QRegularExpression tag(QStringLiteral("^(<font (color=\"([0-9A-F]{6})\"|size=([+-]1))>|<([bius])>)"));
    QList<Seen> seen;
    std::optional<Rgb> color;
    bool larger = false;
    unsigned styles = NoStyle;
    for (qsizetype pos = 0; pos < out.size();) {
        const QRegularExpressionMatch m = tag.match(QStringView(out).sliced(pos));
        if (m.hasMatch() && (readStyles || !m.capturedLength(5))) {
            if (m.capturedLength(3))
                color = hexColor(m.capturedView(3));
            else if (m.capturedLength(4))
                larger = m.capturedView(4) == u"+1";
            else
                styles |= styleOfLetter(m.capturedView(5));
            pos += m.capturedLength();
            continue;
        }
        Seen s{QString(), color, larger, styles};
        pos = takeCharacter(out, pos, s.character);
        seen.append(s);
    }
    return seen;
}

// A reader's mark for what the medium would not read as the format meant:
// an unknown code, an unescaped tag, a stray block end. It never matches.
const QString Broken = QStringLiteral("\u2620broken");

// What an open element sets, inherited by the elements inside it.
struct Look
{
    std::optional<Rgb> color;
    bool larger = false;
    unsigned styles = NoStyle;
};

// A span's style attribute as the CSS format writes it; nothing for any
// other declaration.
std::optional<Look> cssLook(Look look, QStringView declarations)
{
    static const QRegularExpression color(QStringLiteral("^#([0-9A-F]{6})$"));
    for (const QStringView declaration : declarations.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        const QStringView property = declaration.first(std::max<qsizetype>(colon, 0));
        const QStringView value = declaration.sliced(colon + 1);
        if (property == u"color" && color.match(value).hasMatch()) {
            look.color = hexColor(value.sliced(1));
        } else if (property == u"font-size" && value == u"larger") {
            look.larger = true;
        } else if (property == u"font-weight" && value == u"bold") {
            look.styles |= BoldStyle;
        } else if (property == u"font-style" && value == u"italic") {
            look.styles |= ItalicStyle;
        } else if (property == u"text-decoration") {
            for (const QStringView line : value.split(u' ')) {
                if (line == u"underline")
                    look.styles |= UnderlineStyle;
                else if (line == u"line-through")
                    look.styles |= StrikeStyle;
                else
                    return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return look;
}

QList<Seen> readCss(const QString &out)
{
    static const QRegularExpression tag(QStringLiteral("^(<span style=\"([^\"<>]*)\">|</span>|<br>|&amp;|&lt;|&gt;)"));
    QList<Seen> seen;
    QList<Look> looks{Look()};
    for (qsizetype pos = 0; pos < out.size();) {
        const QRegularExpressionMatch m = tag.match(QStringView(out).sliced(pos));
        if (m.hasMatch()) {
            const QStringView t = m.capturedView(1);
            pos += m.capturedLength();
            if (t.startsWith(u"<span")) {
                const std::optional<Look> look = cssLook(looks.last(), m.capturedView(2));
                if (!look)
                    return seen << Seen{Broken, {}, false};
                looks.append(*look);
            } else if (t == u"</span>") {
                if (looks.size() == 1)
                    return seen << Seen{Broken, {}, false};
                looks.removeLast();
            } else if (t == u"<br>") {
                seen.append({QStringLiteral("\n"), {}, false});
            } else {
                seen.append({t == u"&amp;"      ? QStringLiteral("&")
                                 : t == u"&lt;" ? QStringLiteral("<")
                                                : QStringLiteral(">"),
                             looks.last().color, looks.last().larger, looks.last().styles});
            }
            continue;
        }
        Seen s{QString(), looks.last().color, looks.last().larger, looks.last().styles};
        pos = takeCharacter(out, pos, s.character);
        seen.append(s);
    }
    if (looks.size() != 1)
        seen.append({Broken + QStringLiteral(" unclosed"), {}, false});
    return seen;
}

QList<Seen> readBBCode(const QString &out)
{
    static const QRegularExpression tag(
        QStringLiteral("^(\\[color=#([0-9A-F]{6})\\]|\\[/color\\]|\\[size=(?:4|150|large|12)\\]|\\[/size\\]|"
                       "\\[(/?)([bius])\\])"));
    QList<Seen> seen;
    QList<std::optional<Rgb>> colors{std::nullopt};
    int larger = 0;
    QList<unsigned> styles{NoStyle};
    for (qsizetype pos = 0; pos < out.size();) {
        const QRegularExpressionMatch m = tag.match(QStringView(out).sliced(pos));
        if (m.hasMatch()) {
            const QStringView t = m.capturedView(1);
            pos += m.capturedLength();
            if (m.capturedLength(2))
                colors.append(hexColor(m.capturedView(2)));
            else if (t == u"[/color]")
                colors.removeLast();
            else if (m.capturedLength(4) && m.capturedLength(3)) // a style's end: the innermost one
                styles.removeLast();
            else if (m.capturedLength(4))
                styles.append(styles.last() | styleOfLetter(m.capturedView(4)));
            else
                larger += t == u"[/size]" ? -1 : 1;
            continue;
        }
        Seen s{QString(), colors.last(), larger > 0, styles.last()};
        pos = takeCharacter(out, pos, s.character);
        seen.append(s);
    }
    if (colors.size() != 1 || styles.size() != 1 || larger != 0)
        seen.append({Broken + QStringLiteral(" unclosed"), {}, false});
    return seen;
}

// The SGR codes of the terminal formats: 0 resets, 1 and 22 start and end
// bold (the larger letter), 3, 4 and 9 are italic, underline and
// strikethrough; `color` reads a colour from the parameters at `i` on (and
// steps past them), or says that they are not the format's.
using SgrColor = std::function<bool(const QList<int> &parameters, qsizetype &i, std::optional<Rgb> &color)>;

// Whether the line holds SGR codes and nothing else.
bool escapesOnly(QStringView line)
{
    static const QRegularExpression codes(QStringLiteral("^(\\x1B\\[[0-9;]*m)+$"));
    return codes.match(line).hasMatch();
}

QList<Seen> readSgr(const QString &out, unsigned styles, const SgrColor &readColor)
{
    static const QRegularExpression escape(QStringLiteral("^\\x1B\\[([0-9;]*)m"));
    QList<Seen> seen;
    std::optional<Rgb> color;
    bool bold = false;
    unsigned shown = NoStyle;
    // Codes after the last line break with no character after them: a line
    // of their own, which a reader of lines (head, a pager, a chat) takes
    // for an empty line or loses.
    if (const qsizetype lastBreak = out.lastIndexOf(u'\n');
        lastBreak >= 0 && lastBreak + 1 < out.size() && escapesOnly(QStringView(out).sliced(lastBreak + 1)))
        return {Seen{Broken + QStringLiteral(" end marks on a line of their own"), {}, false}};
    for (qsizetype pos = 0; pos < out.size();) {
        if (out[pos] != u'\x1B') {
            QString character;
            pos = takeCharacter(out, pos, character);
            seen.append({character, color, bold, shown});
            continue;
        }
        const QRegularExpressionMatch m = escape.match(QStringView(out).sliced(pos));
        if (!m.hasMatch())
            return seen << Seen{Broken, {}, false};
        pos += m.capturedLength();
        QList<int> parameters;
        for (const QStringView p : m.capturedView(1).split(u';'))
            parameters.append(p.toInt());
        for (qsizetype i = 0; i < parameters.size(); ++i) {
            const int n = parameters[i];
            const unsigned style = n == 3 ? ItalicStyle : n == 4 ? UnderlineStyle : n == 9 ? StrikeStyle : NoStyle;
            if (n == 0)
                color.reset(), bold = false, shown = NoStyle;
            else if (n == 1 || n == 22)
                bold = n == 1;
            else if (style & styles)
                shown |= style;
            else if (!readColor(parameters, i, color))
                return seen << Seen{Broken, {}, false};
        }
    }
    return seen;
}

QList<Seen> readAnsi(const QString &out)
{
    return readSgr(out, EveryStyle, [](const QList<int> &p, qsizetype &i, std::optional<Rgb> &color) {
        if (p[i] != 38 || i + 4 >= p.size() || p[i + 1] != 2)
            return false;
        for (int k = 2; k <= 4; ++k) {
            if (p[i + k] > 255)
                return false;
        }
        color = Rgb{ColorComponent(p[i + 2]), ColorComponent(p[i + 3]), ColorComponent(p[i + 4])};
        i += 4;
        return true;
    });
}

// The marks in force in chat and game codes (hex and section codes): a
// colour code ends every style, r ends everything, l is bold (the larger
// letter), o, n and m the other styles.
struct ChatMarks
{
    std::optional<Rgb> color;
    bool bold = false;
    unsigned styles = NoStyle;

    void ColourCode(const Rgb &rgb)
    {
        color = rgb;
        bold = false;
        styles = NoStyle;
    }

    void LetterCode(QStringView letter)
    {
        if (letter == u"l") {
            bold = true;
        } else if (letter == u"r") {
            color.reset();
            bold = false;
            styles = NoStyle;
        } else {
            styles |= letter == u"o" ? ItalicStyle : letter == u"n" ? UnderlineStyle : StrikeStyle;
        }
    }

    // The next character of the output, with these marks.
    qsizetype Take(const QString &out, qsizetype pos, QList<Seen> &seen) const
    {
        Seen s{QString(), color, bold, styles};
        pos = takeCharacter(out, pos, s.character);
        seen.append(s);
        return pos;
    }
};

QList<Seen> readHex(const QString &out)
{
    static const QRegularExpression code(QStringLiteral("^&(#([0-9A-F]{6})|l|o|n|m|r)"));
    QList<Seen> seen;
    ChatMarks marks;
    for (qsizetype pos = 0; pos < out.size();) {
        const QRegularExpressionMatch m = code.match(QStringView(out).sliced(pos));
        if (!m.hasMatch()) {
            pos = marks.Take(out, pos, seen);
            continue;
        }
        pos += m.capturedLength();
        if (m.capturedLength(2))
            marks.ColourCode(hexColor(m.capturedView(2)));
        else
            marks.LetterCode(m.capturedView(1));
    }
    return seen;
}

// Minecraft's MiniMessage: tags in <>, "\\" before a "<" or "\\" that is text.
// A closing tag ends the innermost one of its name.
QList<Seen> readMiniMessage(const QString &out)
{
    static const QRegularExpression tag(QStringLiteral("^<(#([0-9a-f]{6})|(/?)(b|i|u|st)|newline)>"));
    QList<Seen> seen;
    std::optional<Rgb> color;
    // How many of each are open: bold (the larger letter), italic, underline, strikethrough.
    QMap<QString, int> open;
    const auto styles = [&] {
        return (open.value("i") > 0 ? ItalicStyle : NoStyle) | (open.value("u") > 0 ? UnderlineStyle : NoStyle)
            | (open.value("st") > 0 ? StrikeStyle : NoStyle);
    };
    for (qsizetype pos = 0; pos < out.size();) {
        if (out[pos] == u'\\' && pos + 1 < out.size() && (out[pos + 1] == u'<' || out[pos + 1] == u'\\')) {
            seen.append({out.mid(pos + 1, 1), color, open.value("b") > 0, styles()});
            pos += 2;
            continue;
        }
        if (out[pos] == u'<') {
            const QRegularExpressionMatch m = tag.match(QStringView(out).sliced(pos));
            if (!m.hasMatch())
                return seen << Seen{Broken, {}, false};
            pos += m.capturedLength();
            if (m.capturedLength(2))
                color = hexColor(m.capturedView(2));
            else if (m.capturedView(1) == u"newline")
                seen.append({QStringLiteral("\n"), {}, false});
            else if (m.capturedLength(3) && --open[m.captured(4)] < 0)
                return seen << Seen{Broken, {}, false};
            else if (!m.capturedLength(3))
                ++open[m.captured(4)];
            continue;
        }
        Seen s{QString(), color, open.value("b") > 0, styles()};
        pos = takeCharacter(out, pos, s.character);
        seen.append(s);
    }
    return seen;
}

// Minecraft's section codes: a colour code ends every style; §r ends everything.
QList<Seen> readLegacy(const QString &out)
{
    static const QRegularExpression code(
        QStringLiteral("^\u00A7(x\u00A7([0-9a-f])\u00A7([0-9a-f])\u00A7([0-9a-f])\u00A7([0-9a-f])\u00A7([0-9a-f])"
                       "\u00A7([0-9a-f])|l|o|n|m|r)"));
    QList<Seen> seen;
    ChatMarks marks;
    for (qsizetype pos = 0; pos < out.size();) {
        if (out[pos] != u'\u00A7') {
            pos = marks.Take(out, pos, seen);
            continue;
        }
        const QRegularExpressionMatch m = code.match(QStringView(out).sliced(pos));
        if (!m.hasMatch())
            return seen << Seen{Broken, {}, false};
        pos += m.capturedLength();
        if (m.capturedLength(2)) {
            QString digits;
            for (int i = 2; i <= 7; ++i)
                digits += m.capturedView(i);
            marks.ColourCode(hexColor(digits));
        } else {
            marks.LetterCode(m.capturedView(1));
        }
    }
    return seen;
}

// mIRC's colour page, 00 to 15.
const QList<Rgb> &ircPalette()
{
    static const QList<Rgb> colours = {{255, 255, 255}, {0, 0, 0},     {0, 0, 127},     {0, 147, 0},
                                       {255, 0, 0},     {127, 0, 0},   {156, 0, 156},   {252, 127, 0},
                                       {255, 255, 0},   {0, 252, 0},   {0, 147, 147},   {0, 255, 255},
                                       {0, 0, 252},     {255, 0, 255}, {127, 127, 127}, {210, 210, 210}};
    return colours;
}

// Discord's ansi foreground colours, 30 to 37.
const QList<Rgb> &discordPalette()
{
    static const QList<Rgb> colours = {{0x4F, 0x54, 0x5C}, {0xDC, 0x32, 0x2F}, {0x85, 0x99, 0x00}, {0xB5, 0x89, 0x00},
                                       {0x26, 0x8B, 0xD2}, {0xD3, 0x36, 0x82}, {0x2A, 0xA1, 0x98}, {0xFF, 0xFF, 0xFF}};
    return colours;
}

// xterm's colours 16 to 255 as xterm's own palette reckons them.
Rgb xtermColour(int n)
{
    if (n >= 232) {
        const auto v = ColorComponent(8 + 10 * (n - 232));
        return Rgb{v, v, v};
    }
    const auto level = [](int i) { return ColorComponent(i == 0 ? 0 : 55 + 40 * i); };
    n -= 16;
    return Rgb{level(n / 36), level(n / 6 % 6), level(n % 6)};
}

QList<Rgb> xtermPalette()
{
    QList<Rgb> colours;
    for (int n = 16; n < 256; ++n)
        colours.append(xtermColour(n));
    return colours;
}

// The nearest by OkLab distance, the lower of equals: the test's own search.
int nearestOf(const Rgb &color, const QList<Rgb> &colours)
{
    const OkLab lab = OkLabFromRgb(color);
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < colours.size(); ++i) {
        const OkLab other = OkLabFromRgb(colours[i]);
        const double d = std::pow(lab.L - other.L, 2) + std::pow(lab.a - other.a, 2) + std::pow(lab.b - other.b, 2);
        if (d < bestDistance)
            best = i, bestDistance = d;
    }
    return best;
}

// IRC as mIRC reads it: ^C with up to two digits, then a comma with up to
// two more for the background; ^B toggles bold, ^] italic, ^_ underline and
// ^^ strikethrough; ^O ends everything; every line is a message of its own,
// starting plain.
QList<Seen> readIrc(const QString &out)
{
    static const QRegularExpression code(QStringLiteral("^\\x03(\\d{1,2})?(,\\d{1,2})?"));
    QList<Seen> seen;
    std::optional<Rgb> color;
    bool bold = false;
    unsigned styles = NoStyle;
    // Whether the line so far holds codes, and characters.
    bool codes = false;
    bool characters = false;
    for (qsizetype pos = 0; pos <= out.size();) {
        if (pos == out.size() || out[pos] == u'\n') {
            // A client sends every line; one of codes alone looks empty.
            if (codes && !characters)
                return seen << Seen{Broken + QStringLiteral(" a message of codes alone"), {}, false};
            codes = characters = false;
            if (pos == out.size())
                break;
        }
        const QChar c = out[pos];
        codes = codes || (c.unicode() < 0x20 && c != u'\t' && c != u'\n');
        characters = characters || c.unicode() >= 0x20 || c == u'\t';
        const unsigned style = c == u'\x1D' ? ItalicStyle
            : c == u'\x1F'                  ? UnderlineStyle
            : c == u'\x1E'                  ? StrikeStyle
                                            : NoStyle;
        if (style) {
            styles ^= style;
            ++pos;
        } else if (c == u'\x03') {
            const QRegularExpressionMatch m = code.match(QStringView(out).sliced(pos));
            pos += m.capturedLength();
            if (m.capturedLength(2) || !m.capturedLength(1) || m.capturedView(1).toInt() > 15)
                return seen << Seen{Broken, {}, false}; // a background or no colour: not written
            color = ircPalette()[m.capturedView(1).toInt()];
        } else if (c == u'\x02') {
            bold = !bold;
            ++pos;
        } else if (c == u'\x0F' || c == u'\n') {
            color.reset();
            bold = false;
            styles = NoStyle;
            if (c == u'\n')
                seen.append({QStringLiteral("\n"), {}, false});
            ++pos;
        } else if (c.unicode() < 0x20 && c != u'\t') {
            return seen << Seen{Broken, {}, false}; // another of IRC's codes
        } else {
            Seen s{QString(), color, bold, styles};
            pos = takeCharacter(out, pos, s.character);
            seen.append(s);
        }
    }
    return seen;
}

// Discord's ansi code block: SGR codes 0, 1, 4 and 30-37, the block never
// ended early.
QList<Seen> readDiscord(const QString &out)
{
    const QString open = QStringLiteral("```ansi\n");
    const QString close = QStringLiteral("\n```");
    if (!out.startsWith(open) || !out.endsWith(close) || out.size() < open.size() + close.size())
        return {Seen{Broken, {}, false}};
    const QString inner = out.mid(open.size(), out.size() - open.size() - close.size());
    if (inner.contains(u'`'))
        return {Seen{Broken, {}, false}};
    return readSgr(inner, UnderlineStyle, [](const QList<int> &p, qsizetype &i, std::optional<Rgb> &color) {
        if (p[i] < 30 || p[i] > 37)
            return false;
        color = discordPalette()[p[i] - 30];
        return true;
    });
}

// Pango markup read as XML inside a root element: any error in the markup
// shows as a broken character.
QList<Seen> readPango(const QString &out)
{
    QXmlStreamReader xml(QStringLiteral("<markup>") + out + QStringLiteral("</markup>"));
    QList<Seen> seen;
    QList<Look> looks{Look()};
    static const QRegularExpression foreground(QStringLiteral("^#([0-9A-F]{6})$"));
    // The span attributes of the styles, with the one value written.
    const QList<std::tuple<QString, QString, unsigned>> styleAttributes = {{"weight", "bold", BoldStyle},
                                                                           {"style", "italic", ItalicStyle},
                                                                           {"underline", "single", UnderlineStyle},
                                                                           {"strikethrough", "true", StrikeStyle}};
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"span") {
                Look look = looks.last();
                for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                    const QRegularExpressionMatch m = foreground.match(attribute.value());
                    bool known = attribute.name() == u"foreground" && m.hasMatch();
                    if (known)
                        look.color = hexColor(m.capturedView(1));
                    for (const auto &[name, value, style] : styleAttributes) {
                        if (attribute.name() == name && attribute.value() == value) {
                            look.styles |= style;
                            known = true;
                        }
                    }
                    if (!known)
                        return seen << Seen{Broken, {}, false};
                }
                if (xml.attributes().isEmpty())
                    return seen << Seen{Broken, {}, false};
                looks.append(look);
            } else if (xml.name() == u"big") {
                looks.append(looks.last());
                looks.last().larger = true;
            } else if (xml.name() != u"markup") {
                return seen << Seen{Broken, {}, false};
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() != u"markup")
                looks.removeLast();
            break;
        case QXmlStreamReader::Characters: {
            const QString text = xml.text().toString();
            for (qsizetype pos = 0; pos < text.size();) {
                Seen s{QString(), looks.last().color, looks.last().larger, looks.last().styles};
                pos = takeCharacter(text, pos, s.character);
                seen.append(s);
            }
            break;
        }
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument: break;
        default: return seen << Seen{Broken, {}, false};
        }
    }
    if (xml.hasError())
        seen.append({Broken + xml.errorString(), {}, false});
    return seen;
}

QList<Seen> readAnsi256(const QString &out)
{
    return readSgr(out, EveryStyle, [](const QList<int> &p, qsizetype &i, std::optional<Rgb> &color) {
        if (p[i] != 38 || i + 2 >= p.size() || p[i + 1] != 5 || p[i + 2] < 16 || p[i + 2] > 255)
            return false;
        color = xtermColour(p[i + 2]);
        i += 2;
        return true;
    });
}

QList<Seen> readFormat(OutputFormat format, const QString &out)
{
    switch (format) {
    case OutputFormat::Font: return readClassic(out, true);
    case OutputFormat::Css: return readCss(out);
    case OutputFormat::BBCode: return readBBCode(out);
    case OutputFormat::Ansi: return readAnsi(out);
    case OutputFormat::Hex: return readHex(out);
    case OutputFormat::MiniMessage: return readMiniMessage(out);
    case OutputFormat::Legacy: return readLegacy(out);
    case OutputFormat::Irc: return readIrc(out);
    case OutputFormat::Discord: return readDiscord(out);
    case OutputFormat::Pango: return readPango(out);
    case OutputFormat::Ansi256: return readAnsi256(out);
    case OutputFormat::Template: break;
    }
    return {};
}

// A control character other than the tab and the line breaks.
bool isControl(uint c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c < 0xA0);
}

bool isControl(const QString &character)
{
    return character.size() == 1 && isControl(character.at(0).unicode());
}

// A character of the classic fragment as the format's medium has it: the
// nearest colour of a fixed set, and what the format cannot write replaced.
Seen asTheMediumHasIt(OutputFormat format, Seen s)
{
    if (s.character == u"\n")
        return s;
    const auto nearestIn = [&](const QList<Rgb> &colours) {
        if (s.color)
            s.color = colours[nearestOf(*s.color, colours)];
    };
    const bool controlsReplaced = format == OutputFormat::Irc || format == OutputFormat::Discord
        || format == OutputFormat::Pango || format == OutputFormat::Ansi256;
    if (controlsReplaced && isControl(s.character))
        s.character = QStringLiteral("\uFFFD");
    switch (format) {
    case OutputFormat::Irc: nearestIn(ircPalette()); break;
    case OutputFormat::Discord:
        nearestIn(discordPalette());
        if (s.character == u"`")
            s.character = QStringLiteral("\u02CB");
        break;
    case OutputFormat::Ansi256: nearestIn(xtermPalette()); break;
    case OutputFormat::Legacy:
        if (s.character == u"\u00A7")
            s.character = QStringLiteral("\uFFFD");
        break;
    default: break;
    }
    return s;
}

// The styles that a format's medium has.
unsigned stylesOfMedium(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Discord: return BoldStyle | UnderlineStyle;
    case OutputFormat::Template: return NoStyle;
    default: return EveryStyle;
    }
}

// Whether the format's larger letter is its medium's bold.
bool largerIsBold(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Ansi:
    case OutputFormat::Ansi256:
    case OutputFormat::Hex:
    case OutputFormat::Legacy:
    case OutputFormat::Irc:
    case OutputFormat::Discord:
    case OutputFormat::MiniMessage: return true;
    default: return false;
    }
}

// What a reader must see of a styled output: the unstyled output's
// characters, colours and larger letters, every character with the chosen
// styles that the medium has. Where bold is the larger letter, every
// character is bold: none ends early.
QList<Seen> withStylesSeen(OutputFormat format, QList<Seen> seen, unsigned chosen)
{
    const unsigned shown = chosen & stylesOfMedium(format);
    for (Seen &s : seen) {
        if (s.character == u"\n")
            continue;
        s.styles = shown;
        if (largerIsBold(format) && (shown & BoldStyle)) {
            s.larger = true;
            s.styles &= ~BoldStyle;
        }
    }
    return seen;
}

bool isNewFormat(OutputFormat format)
{
    return int(format) > int(OutputFormat::Hex);
}

// What a reader of a new format must see: the classic fragment's characters
// with their colours and larger letters, and a line break where the text
// has one (the classic fragment shows a CR as a space and drops the LF).
QList<Seen> expectedFromClassic(const QString &text, const QList<Seen> &classic)
{
    QList<Seen> expected;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
            continue;
        if (c == u'\n') {
            if (i == 0 || text[i - 1] != u'\r')
                expected.append({QStringLiteral("\n"), {}, false});
            continue;
        }
        Seen s = classic.value(next++);
        if (c == u'\r')
            s = {QStringLiteral("\n"), {}, false};
        expected.append(s);
    }
    return expected;
}

PaletteModel unevenPalette()
{
    PaletteModel palette;
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        palette.SetColor(box,
                         Rgb{ColorComponent(255 - box * 3), ColorComponent(box * 2), ColorComponent(box % 5 * 60)});
    // Two neighbours alike: one run of two characters.
    palette.SetColor(3, palette.ColorOf(2));
    palette.SetEndBox(9);
    return palette;
}

} // namespace

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void sameColoursAndLargerLettersAsClassic_data();
    void sameColoursAndLargerLettersAsClassic();
    void oneColourChangePerRun_data();
    void oneColourChangePerRun();
    void withoutColorizeNoColourIsWritten_data();
    void withoutColorizeNoColourIsWritten();
    void unwritableCharactersAreReplaced();
    void ansiResetsWheneverAnythingWasMarked_data();
    void ansiResetsWheneverAnythingWasMarked();
    void endMarksBeforeTheLastLineBreaks_data();
    void endMarksBeforeTheLastLineBreaks();
    void namesAndMenuTexts();
    void bbcodeSizeNotations_data();
    void bbcodeSizeNotations();
    void cssIsValidHtml5();
    void examplesOfTheNewFormats_data();
    void examplesOfTheNewFormats();
    void nearestColours_data();
    void nearestColours();
    void nearestColourTiesGoToTheLower();
    void neighboursOfOneNearestColourAreOneRun_data();
    void neighboursOfOneNearestColourAreOneRun();
    void ircKeepsDigitsAndCommasApartFromTheCode_data();
    void ircKeepsDigitsAndCommasApartFromTheCode();
    void pangoAcceptsTheMarkup();
    void templateWritesTheUsersNotation_data();
    void templateWritesTheUsersNotation();
    void stylesOnEveryCharacter_data();
    void stylesOnEveryCharacter();
    void stylesAsEachFormatWritesThem_data();
    void stylesAsEachFormatWritesThem();
};

void TestFormats::sameColoursAndLargerLettersAsClassic_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    const QList<QPair<const char *, QString>> texts = {
        {"Hi", QStringLiteral("Hi")},
        {"words", QStringLiteral("Colour every letter, then the next word.")},
        {"spaces and tabs", QStringLiteral("a  b\tc   d ")},
        {"line breaks", QStringLiteral("one\r\ntwo\r\n\r\nthree\r\n")},
        {"lone CR and LF", QStringLiteral("a\rb\nc")},
        {"markup characters", QStringLiteral("a < b > c \"q\" 'x'")},
        {"ampersand", QStringLiteral("fish & chips")},
        {"non-ASCII", QString::fromUtf8("Gr\u00FC\u00DFe \u65E5\u672C \u00DF\u0131 caf\u00E9")},
        {"emoji", QString::fromUcs4(U"\U0001F3A8 ok \U0001F44D\U0001F3FD!")},
        {"long", QString(150, u'x') + QStringLiteral(" y")},
        {"empty lines last", QStringLiteral("one I\n\n\n")},
        {"many empty lines", QStringLiteral("a b") + QString(40, u'\n') + QStringLiteral("c d") + QString(35, u'\n')},
    };
    // Texts that would steer a medium if a typed character kept its meaning.
    const QList<QPair<const char *, QString>> typed = {
        {"digits and commas", QStringLiteral("1,2 3,45 ,6 7, 8,,9 0")},
        {"tags and escapes", QStringLiteral("<b>x</b> <#ff0000>red \\<newline> \\ </span> <big>")},
        {"backticks", QStringLiteral("```\nend ``` `x` ``")},
        {"section signs", QString::fromUtf8("\u00A7x\u00A7l\u00A7r \u00A7\u00A7a bold")},
        {"entities", QStringLiteral("&amp; & &lt; <&> &#x41; ]]>")},
        {"control characters",
         QStringLiteral("a\x03"
                        "04b \x02"
                        "c\x02 \x0F"
                        "d \x1B[1me \x1D\x1F\x16\x01\x7F\t x")},
    };
    for (const FormatInfo &info : OutputFormats()) {
        // The user's own notation has no escape: typed text may read as
        // its codes. It has a table of its own.
        if (info.format == OutputFormat::Font || info.format == OutputFormat::Template)
            continue;
        for (const auto &[name, text] : isNewFormat(info.format) ? texts + typed : texts) {
            if (info.format == OutputFormat::Hex && text.contains(u'&'))
                continue; // the text's own '&' reads as a code in chat
            for (int bits = 0; bits < 8; ++bits)
                QTest::addRow("%s, %s, options %d", info.name.data(), name, bits) << int(info.format) << text << bits;
        }
    }
}

void TestFormats::sameColoursAndLargerLettersAsClassic()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(int, options);
    const ConvertOptions o = OptionsFrom(options);
    const PaletteModel palette = unevenPalette();
    const QString classic = BuildHtml(text, o, palette);
    const QString out = FragmentRecipe{text, o, palette, OutputFormat(format)}.Build();

    const QList<Seen> seen = readFormat(OutputFormat(format), out);
    QList<Seen> expected;
    for (const Seen &s : expectedFromClassic(text, readClassic(classic)))
        expected.append(asTheMediumHasIt(OutputFormat(format), s));
    QVERIFY2(
        seen == expected,
        qPrintable(
            QStringLiteral("\nseen:     %1\nexpected: %2\noutput: %3").arg(describe(seen), describe(expected), out)));
}

void TestFormats::oneColourChangePerRun_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("colourMark");
    QTest::newRow("css") << int(OutputFormat::Css) << QStringLiteral("<span style=\"color:");
    QTest::newRow("bbcode") << int(OutputFormat::BBCode) << QStringLiteral("[color=");
    QTest::newRow("ansi") << int(OutputFormat::Ansi) << QStringLiteral("\x1B[38;2;");
    QTest::newRow("hex") << int(OutputFormat::Hex) << QStringLiteral("&#");
    QTest::newRow("minimessage") << int(OutputFormat::MiniMessage) << QStringLiteral("<#");
    QTest::newRow("legacy") << int(OutputFormat::Legacy) << QStringLiteral("\u00A7x");
    QTest::newRow("irc") << int(OutputFormat::Irc) << QStringLiteral("\x03");
    QTest::newRow("discord") << int(OutputFormat::Discord) << QStringLiteral("\x1B[0;3");
    QTest::newRow("pango") << int(OutputFormat::Pango) << QStringLiteral("<span foreground=");
    QTest::newRow("ansi256") << int(OutputFormat::Ansi256) << QStringLiteral("\x1B[38;5;");
}

void TestFormats::oneColourChangePerRun()
{
    QFETCH(int, format);
    QFETCH(QString, colourMark);
    // Boxes 0-3 red, 4-7 blue, the end box 7: "abcdefgh ij" is red, blue,
    // then red for the last three.
    PaletteModel palette;
    for (int box = 0; box < 8; ++box)
        palette.SetColor(box, box < 4 ? Rgb{255, 0, 0} : Rgb{0, 0, 255});
    palette.SetEndBox(7);
    const QString out =
        FragmentRecipe{QStringLiteral("abcdefgh ij"), ConvertOptions{true, false, false}, palette, OutputFormat(format)}
            .Build();
    QCOMPARE(out.count(colourMark), 3);
}

void TestFormats::withoutColorizeNoColourIsWritten_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("css") << int(OutputFormat::Css) << QStringLiteral("AB &amp; C<br>D");
    QTest::newRow("bbcode") << int(OutputFormat::BBCode) << QStringLiteral("AB & C\nD");
    QTest::newRow("ansi") << int(OutputFormat::Ansi) << QStringLiteral("AB & C\nD");
    QTest::newRow("hex") << int(OutputFormat::Hex) << QStringLiteral("AB & C\nD");
    QTest::newRow("minimessage") << int(OutputFormat::MiniMessage) << QStringLiteral("AB & C<newline>D");
    QTest::newRow("legacy") << int(OutputFormat::Legacy) << QStringLiteral("AB & C\nD");
    QTest::newRow("irc") << int(OutputFormat::Irc) << QStringLiteral("AB & C\nD");
    QTest::newRow("discord, still a code block")
        << int(OutputFormat::Discord) << QStringLiteral("```ansi\nAB & C\nD\n```");
    QTest::newRow("pango") << int(OutputFormat::Pango) << QStringLiteral("AB &amp; C\nD");
    QTest::newRow("ansi256") << int(OutputFormat::Ansi256) << QStringLiteral("AB & C\nD");
}

void TestFormats::withoutColorizeNoColourIsWritten()
{
    QFETCH(int, format);
    QFETCH(QString, expected);
    // Caps Lock on, as ever; nothing else.
    const QString out = FragmentRecipe{QStringLiteral("ab & c\r\nd"), ConvertOptions{false, true, false},
                                       unevenPalette(), OutputFormat(format)}
                            .Build();
    QCOMPARE(out, expected);
}

void TestFormats::unwritableCharactersAreReplaced()
{
    // An escape character must not reach a terminal, nor a control
    // character an HTML5 page.
    const QString text = QStringLiteral("a\x1B[2Jb\x01") + QChar(0xFFFF) + QChar(0xD800);
    for (const OutputFormat format : {OutputFormat::Css, OutputFormat::Ansi}) {
        const QString out = FragmentRecipe{text, ConvertOptions(), PaletteModel(), format}.Build();
        QCOMPARE(out, QStringLiteral("a\uFFFD[2Jb\uFFFD\uFFFD\uFFFD"));
    }
}

void TestFormats::ansiResetsWheneverAnythingWasMarked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("expected");

    // The default palette: box 0 is black, box 1 #080000.
    QTest::newRow("larger letters only") << "Hi" << 4 << QStringLiteral("\x1B[1mH\x1B[22mi\x1B[0m");
    QTest::newRow("larger letters, the last one still bold")
        << "a b" << 4 << QStringLiteral("\x1B[1ma\x1B[22m \x1B[1mb\x1B[22m\x1B[0m");
    QTest::newRow("larger letters, a line break last") << "Hi\r\n" << 4 << QStringLiteral("\x1B[1mH\x1B[22mi\x1B[0m\n");
    QTest::newRow("colours only") << "Hi" << 1 << QStringLiteral("\x1B[38;2;0;0;0mH\x1B[38;2;8;0;0mi\x1B[0m");
    QTest::newRow("nothing marked") << "Hi" << 2 << QStringLiteral("HI");
    QTest::newRow("line breaks only, nothing marked") << "\r\n\r\n" << 7 << QStringLiteral("\n\n");
    QTest::newRow("empty text") << "" << 7 << QString();
}

void TestFormats::ansiResetsWheneverAnythingWasMarked()
{
    // A terminal is left as it was: a reset at the end when anything,
    // colour or bold, was marked, and none when nothing was.
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(QString, expected);
    const ConvertOptions o = OptionsFrom(options);
    const FragmentRecipe recipe{text, o, PaletteModel(), OutputFormat::Ansi};
    QCOMPARE(recipe.Build(), expected);
}

void TestFormats::endMarksBeforeTheLastLineBreaks_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("expected");

    // The default palette: box 0 black, box 1 #080000, box 2 #100000.
    QTest::newRow("irc, a line break last") << int(OutputFormat::Irc) << "Hi\n"
                                            << 5
                                            << QStringLiteral("\x03"
                                                              "01\x02H\x02i\x0F\n");
    QTest::newRow("irc, CR LF and an empty line last") << int(OutputFormat::Irc) << "Hi\r\n\r\n"
                                                       << 5
                                                       << QStringLiteral("\x03"
                                                                         "01\x02H\x02i\x0F\n\n");
    QTest::newRow("irc, a comma held over a line break") << int(OutputFormat::Irc) << "a,\n5" << 1
                                                         << QStringLiteral("\x03"
                                                                           "01a,\n\x03"
                                                                           "01\x02\x02"
                                                                           "5\x0F");
    QTest::newRow("ansi, a line break last") << int(OutputFormat::Ansi) << "Hi\n"
                                             << 1 << QStringLiteral("\x1B[38;2;0;0;0mH\x1B[38;2;8;0;0mi\x1B[0m\n");
    QTest::newRow("ansi, line breaks inside stay")
        << int(OutputFormat::Ansi) << "a\nb\n"
        << 1 << QStringLiteral("\x1B[38;2;0;0;0ma\n\x1B[38;2;16;0;0mb\x1B[0m\n");
    QTest::newRow("ansi256, a line break last") << int(OutputFormat::Ansi256) << "Hi\r\n"
                                                << 1 << QStringLiteral("\x1B[38;5;16mH\x1B[38;5;232mi\x1B[0m\n");
    QTest::newRow("discord, a line break last") << int(OutputFormat::Discord) << "Hi\n"
                                                << 5 << QStringLiteral("```ansi\n\x1B[1;30mH\x1B[0;30mi\x1B[0m\n\n```");
    QTest::newRow("discord, nothing marked") << int(OutputFormat::Discord) << "\n"
                                             << 5 << QStringLiteral("```ansi\n\n\n```");
    // A long run of empty lines ends the marks before it.
    QTest::newRow("ansi, many empty lines inside")
        << int(OutputFormat::Ansi) << QStringLiteral("a") + QString(40, u'\n') + QStringLiteral("b") << 1
        << QStringLiteral("\x1B[38;2;0;0;0ma\x1B[0m") + QString(40, u'\n')
            + QStringLiteral("\x1B[38;2;176;0;0mb\x1B[0m");
    QTest::newRow("irc, many empty lines last")
        << int(OutputFormat::Irc) << QStringLiteral("a") + QString(40, u'\n') << 1
        << QStringLiteral("\x03"
                          "01a\x0F")
            + QString(40, u'\n');
    // The formats whose end marks are not a line's: as they were.
    QTest::newRow("bbcode, a line break last")
        << int(OutputFormat::BBCode) << "Hi\n"
        << 1 << QStringLiteral("[color=#000000]H[/color][color=#080000]i\n[/color]");
    QTest::newRow("css, a line break last") << int(OutputFormat::Css) << "a\n"
                                            << 1 << QStringLiteral("<span style=\"color:#000000\">a<br></span>");
}

// A medium read line by line gets the text's end marks with its last
// line, not on a line of their own, which an IRC client would send as a
// message that looks empty.
void TestFormats::endMarksBeforeTheLastLineBreaks()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(QString, expected);
    QCOMPARE(FragmentRecipe({text, OptionsFrom(options), PaletteModel(), OutputFormat(format)}).Build(), expected);
}

void TestFormats::bbcodeSizeNotations_data()
{
    QTest::addColumn<int>("notation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("scale, the default") << int(
        BBCodeSize::Scale) << QStringLiteral("[color=#000000][size=4]H[/size][/color][color=#080000]i[/color]");
    QTest::newRow("percent") << int(BBCodeSize::Percent)
                             << QStringLiteral("[color=#000000][size=150]H[/size][/color][color=#080000]i[/color]");
    QTest::newRow("named") << int(BBCodeSize::Named)
                           << QStringLiteral("[color=#000000][size=large]H[/size][/color][color=#080000]i[/color]");
    QTest::newRow("tenths") << int(BBCodeSize::Tenths)
                            << QStringLiteral("[color=#000000][size=12]H[/size][/color][color=#080000]i[/color]");
}

// The larger letter as each forum engine reads [size]; the reader sees the
// same characters, colours and larger letters in every notation.
void TestFormats::bbcodeSizeNotations()
{
    QFETCH(int, notation);
    QFETCH(QString, expected);
    ConvertOptions options = OptionsFrom(5);
    options.bbcodeLarger = BBCodeSize(notation);
    QCOMPARE(FragmentRecipe({QStringLiteral("Hi"), options, PaletteModel(), OutputFormat::BBCode}).Build(), expected);

    const QString text = QStringLiteral("Colour every letter, then\r\nthe next word.");
    const PaletteModel palette = unevenPalette();
    options.bbcodeLarger = BBCodeSize::Scale;
    const QList<Seen> scale = readBBCode(FragmentRecipe{text, options, palette, OutputFormat::BBCode}.Build());
    options.bbcodeLarger = BBCodeSize(notation);
    QCOMPARE(describe(readBBCode(FragmentRecipe{text, options, palette, OutputFormat::BBCode}.Build())),
             describe(scale));
    // Every other format writes the same whatever the notation.
    for (const FormatInfo &info : OutputFormats()) {
        if (info.format == OutputFormat::BBCode)
            continue;
        options.bbcodeLarger = BBCodeSize::Scale;
        const QString before = FragmentRecipe{text, options, palette, info.format}.Build();
        options.bbcodeLarger = BBCodeSize(notation);
        QCOMPARE(FragmentRecipe({text, options, palette, info.format}).Build(), before);
    }
    // Names for the command line and the settings.
    QCOMPARE(BBCodeSizeNamed(QString(InfoOf(BBCodeSize(notation)).name)), std::optional(BBCodeSize(notation)));
}

void TestFormats::namesAndMenuTexts()
{
    QStringList names;
    QStringList texts;
    for (const FormatInfo &info : OutputFormats()) {
        names.append(info.name);
        texts.append(QString::fromUtf8(info.menuText.data()));
        QCOMPARE(FormatNamed(QString(info.name)), std::optional<OutputFormat>(info.format));
        QCOMPARE(InfoOf(info.format).name, info.name);
    }
    QCOMPARE(names,
             QStringList({"font", "css", "bbcode", "ansi", "hex", "minimessage", "legacy", "irc", "discord", "pango",
                          "ansi256", "template"}));
    QCOMPARE(texts,
             QStringList({"Classic HTML (font tags)", "HTML with CSS", "Forum (BBCode)", "Terminal (ANSI colours)",
                          "Game chat (&#RRGGBB)", "Minecraft (MiniMessage)", "Minecraft (section codes)",
                          "IRC (mIRC colours)", "Discord (ANSI block)", "GTK (Pango markup)", "Terminal (256 colours)",
                          QString::fromUtf8("Custom\u2026")}));
    QVERIFY(!FormatNamed(u"CSS"));
    QVERIFY(!FormatNamed(u""));
}

void TestFormats::cssIsValidHtml5()
{
    // html5lib, a parser that follows the HTML5 parsing rules, in strict
    // mode: any parse error fails.
    // Debian's own Python, which the package installs html5lib for.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty() || QProcess::execute(python, {"-c", "import html5lib"}) != 0)
        QSKIP("python3-html5lib is not installed (scripts/test installs it)");
    const QStringList texts = {
        QStringLiteral("Hi"),
        QStringLiteral("a < b > c & d \"e\" 'f' </span> <script>x</script>"),
        QStringLiteral("one\r\ntwo\r\n\r\n"),
        QStringLiteral("ctrl \x01\x1B\x7F end") + QChar(0xFFFE) + QChar(0xDC00),
        QString::fromUcs4(U"\U0001F3A8 caf\u00E9 \u00DF"),
    };
    QTemporaryDir dir;
    QStringList files;
    int n = 0;
    for (const QString &text : texts) {
        for (int bits = 0; bits < 8; ++bits) {
            for (const unsigned styles : {unsigned(NoStyle), unsigned(UnderlineStyle), unsigned(EveryStyle)}) {
                const ConvertOptions o = withStyles(OptionsFrom(bits), styles);
                const QString path = dir.filePath(QStringLiteral("%1.html").arg(n++));
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(FragmentRecipe{text, o, unevenPalette(), OutputFormat::Css}.Build().toUtf8());
                files.append(path);
            }
        }
    }
    const char *check = R"(
import sys, html5lib
parser = html5lib.HTMLParser(strict=True)
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        fragment = f.read()
    try:
        parser.parseFragment(fragment, container="div")
    except Exception as e:
        print(path, repr(fragment[:200]), e)
        sys.exit(1)
)";
    QProcess process;
    process.start(python, QStringList{"-c", QString::fromLatin1(check)} + files);
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardOutput().constData());
}

void TestFormats::examplesOfTheNewFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("expected");

    // The default palette: box 0 black, box 1 #080000, box 2 #100000.
    QTest::newRow("minimessage, Hi") << int(OutputFormat::MiniMessage) << "Hi" << 5
                                     << QStringLiteral("<#000000><b>H</b><#080000>i");
    QTest::newRow("minimessage, escapes, no colour")
        << int(OutputFormat::MiniMessage) << "<b>\\" << 0 << QStringLiteral("\\<b>\\\\");
    QTest::newRow("legacy, Hi") << int(OutputFormat::Legacy) << "Hi" << 5
                                << QStringLiteral("\u00A7x\u00A70\u00A70\u00A70\u00A70\u00A70\u00A70\u00A7lH"
                                                  "\u00A7x\u00A70\u00A78\u00A70\u00A70\u00A70\u00A70i");
    QTest::newRow("legacy, the colour again after bold")
        << int(OutputFormat::Legacy) << "a b" << 5
        << QStringLiteral("\u00A7x\u00A70\u00A70\u00A70\u00A70\u00A70\u00A70\u00A7la"
                          "\u00A7x\u00A70\u00A78\u00A70\u00A70\u00A70\u00A70 "
                          "\u00A7x\u00A71\u00A70\u00A70\u00A70\u00A70\u00A70\u00A7lb");
    QTest::newRow("legacy, bold without colour")
        << int(OutputFormat::Legacy) << "Hi \u00A7" << 4 << QStringLiteral("\u00A7lH\u00A7ri \u00A7l\uFFFD\u00A7r");
    QTest::newRow("irc, Hi") << int(OutputFormat::Irc) << "Hi" << 5
                             << QStringLiteral("\x03"
                                               "01\x02H\x02i\x0F");
    QTest::newRow("irc, nothing marked") << int(OutputFormat::Irc)
                                         << "a\x03"
                                            "4"
                                         << 0 << QStringLiteral("a\uFFFD4");
    QTest::newRow("irc, bold again on the next line") << int(OutputFormat::Irc) << "a\r\nb" << 4
                                                      << QStringLiteral("\x02"
                                                                        "a\n\x02"
                                                                        "b\x02\x0F");
    QTest::newRow("discord, Hi") << int(OutputFormat::Discord) << "Hi" << 5
                                 << QStringLiteral("```ansi\n\x1B[1;30mH\x1B[0;30mi\x1B[0m\n```");
    QTest::newRow("discord, bold without colour") << int(OutputFormat::Discord) << "Hi `x`" << 4
                                                  << QStringLiteral("```ansi\n\x1B[1mH\x1B[0mi \x1B[1m\u02CB\x1B[0m"
                                                                    "x\u02CB\x1B[0m\n```");
    QTest::newRow("discord, empty") << int(OutputFormat::Discord) << "" << 7 << QStringLiteral("```ansi\n\n```");
    QTest::newRow("pango, Hi")
        << int(OutputFormat::Pango) << "Hi" << 5
        << QStringLiteral("<span foreground=\"#000000\"><big>H</big></span><span foreground=\"#080000\">i</span>");
    QTest::newRow("pango, escapes") << int(OutputFormat::Pango) << "<&>\x01\t" << 0
                                    << QStringLiteral("&lt;&amp;&gt;\uFFFD\t");
    QTest::newRow("ansi256, Hi") << int(OutputFormat::Ansi256) << "Hi" << 5
                                 << QStringLiteral("\x1B[38;5;16m\x1B[1mH\x1B[22m\x1B[38;5;232mi\x1B[0m");
}

// Each new format's own example, as the manual gives it, and the corners
// of its notation.
void TestFormats::examplesOfTheNewFormats()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(QString, expected);
    QCOMPARE(FragmentRecipe({text, OptionsFrom(options), PaletteModel(), OutputFormat(format)}).Build(), expected);
}

void TestFormats::nearestColours_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("code");
    const auto irc = int(OutputFormat::Irc);
    const auto discord = int(OutputFormat::Discord);
    const auto xterm = int(OutputFormat::Ansi256);
    QTest::newRow("red, irc") << irc << "FF0000"
                              << QStringLiteral("\x03"
                                                "04");
    QTest::newRow("red, discord") << discord << "FF0000" << QStringLiteral("\x1B[0;31m");
    QTest::newRow("red, ansi256") << xterm << "FF0000" << QStringLiteral("\x1B[38;5;196m");
    QTest::newRow("white, irc") << irc << "FFFFFF"
                                << QStringLiteral("\x03"
                                                  "00");
    QTest::newRow("black, irc") << irc << "000000"
                                << QStringLiteral("\x03"
                                                  "01");
    QTest::newRow("grey, irc") << irc << "808080"
                               << QStringLiteral("\x03"
                                                 "14");
    QTest::newRow("black, discord") << discord << "000000" << QStringLiteral("\x1B[0;30m");
    QTest::newRow("white, discord") << discord << "FFFFFF" << QStringLiteral("\x1B[0;37m");
    QTest::newRow("blue, discord") << discord << "0000FF" << QStringLiteral("\x1B[0;34m");
    QTest::newRow("white, ansi256") << xterm << "FFFFFF" << QStringLiteral("\x1B[38;5;231m");
    QTest::newRow("black, ansi256") << xterm << "000000" << QStringLiteral("\x1B[38;5;16m");
    QTest::newRow("a grey of the ramp, ansi256") << xterm << "808080" << QStringLiteral("\x1B[38;5;244m");
    QTest::newRow("a cube colour, ansi256") << xterm << "5FAFD7" << QStringLiteral("\x1B[38;5;74m");
}

// Exact rows, and the formats' choice against the test's own search for
// colours all over the cube.
void TestFormats::nearestColours()
{
    QFETCH(int, format);
    QFETCH(QString, colour);
    QFETCH(QString, code);
    PaletteModel palette;
    palette.SetColor(0, hexColor(colour));
    palette.SetEndBox(1);
    const QString out =
        FragmentRecipe{QStringLiteral("x"), OptionsFrom(ColorizeBit), palette, OutputFormat(format)}.Build();
    QVERIFY2(out.contains(code), qPrintable(out));

    for (int r = 0; r < 256; r += 51) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 85) {
                palette.SetColor(0, Rgb{ColorComponent(r), ColorComponent(g), ColorComponent(b)});
                const QString out =
                    FragmentRecipe{QStringLiteral("x"), OptionsFrom(ColorizeBit), palette, OutputFormat(format)}
                        .Build();
                const QList<Seen> seen = readFormat(OutputFormat(format), out);
                QCOMPARE(seen.size(), 1);
                QCOMPARE(seen[0].color, asTheMediumHasIt(OutputFormat(format), {"x", palette.ColorOf(0)}).color);
            }
        }
    }
}

void TestFormats::nearestColourTiesGoToTheLower()
{
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    QCOMPARE(NearestColourIndex(red, {blue, red, red}), 1);
    QCOMPARE(NearestColourIndex(Rgb{200, 10, 10}, {blue, red, red, blue}), 1);
    // One colour twice: the first, whatever is asked.
    QCOMPARE(NearestColourIndex(Rgb{128, 128, 128}, {blue, blue}), 0);
    QCOMPARE(NearestColourIndex(blue, {red, blue, blue}), 1);
}

void TestFormats::neighboursOfOneNearestColourAreOneRun_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("colourMark");
    QTest::newRow("irc") << int(OutputFormat::Irc) << QStringLiteral("\x03");
    QTest::newRow("discord") << int(OutputFormat::Discord) << QStringLiteral("\x1B[0;3");
    QTest::newRow("ansi256") << int(OutputFormat::Ansi256) << QStringLiteral("\x1B[38;5;");
}

// Colours that the medium shows as one are one run, in the cycle and in
// a stretched sequence alike.
void TestFormats::neighboursOfOneNearestColourAreOneRun()
{
    QFETCH(int, format);
    QFETCH(QString, colourMark);
    PaletteModel palette;
    palette.SetColor(0, Rgb{255, 0, 0});
    palette.SetColor(1, Rgb{250, 2, 1});
    palette.SetEndBox(1);
    const QString text = QStringLiteral("abcdefgh");
    for (const ColourSequenceInfo &info : ColourSequences()) {
        ConvertOptions options = OptionsFrom(ColorizeBit);
        options.sequence = info.sequence;
        const QString out = FragmentRecipe{text, options, palette, OutputFormat(format)}.Build();
        QCOMPARE(out.count(colourMark), 1);
    }
}

void TestFormats::ircKeepsDigitsAndCommasApartFromTheCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // One colour for every character: red, 04.
    QTest::newRow("a digit") << "1,2"
                             << QStringLiteral("\x03"
                                               "04\x02\x02"
                                               "1,2\x0F");
    QTest::newRow("a comma and a digit") << ",5"
                                         << QStringLiteral("\x03"
                                                           "04\x02\x02,5\x0F");
    QTest::newRow("a comma alone") << ",a"
                                   << QStringLiteral("\x03"
                                                     "04,a\x0F");
    QTest::newRow("a comma last") << ","
                                  << QStringLiteral("\x03"
                                                    "04,\x0F");
    QTest::newRow("a comma before a line break") << ",\n5"
                                                 << QStringLiteral("\x03"
                                                                   "04,\n\x03"
                                                                   "04\x02\x02"
                                                                   "5\x0F");
    QTest::newRow("a letter") << "a1"
                              << QStringLiteral("\x03"
                                                "04a1\x0F");
}

void TestFormats::ircKeepsDigitsAndCommasApartFromTheCode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    PaletteModel palette;
    palette.SetColor(0, Rgb{255, 0, 0});
    palette.SetEndBox(1);
    palette.SetColor(1, Rgb{255, 0, 0});
    const QString out = FragmentRecipe{text, OptionsFrom(ColorizeBit), palette, OutputFormat::Irc}.Build();
    QCOMPARE(out, expected);
}

// Pango itself, where Debian's library is there (GTK's desktops have it):
// every fragment is markup that it takes, and its text is the typed one.
void TestFormats::pangoAcceptsTheMarkup()
{
    QLibrary pango(QStringLiteral("pango-1.0"), 0);
    QLibrary glib(QStringLiteral("glib-2.0"), 0);
    using ParseMarkup = int (*)(const char *, int, uint, void **, char **, uint *, void **);
    using Free = void (*)(void *);
    const auto parse = reinterpret_cast<ParseMarkup>(pango.resolve("pango_parse_markup"));
    const auto freeMemory = reinterpret_cast<Free>(glib.resolve("g_free"));
    const auto freeError = reinterpret_cast<Free>(glib.resolve("g_error_free"));
    if (!parse || !freeMemory || !freeError)
        QSKIP("libpango-1.0 is not installed: the markup is read as XML only");
    const QStringList texts = {
        QStringLiteral("Hi there"),
        QStringLiteral("a < b > c & d \"e\" 'f' </span> <big> &amp;"),
        QStringLiteral("one\r\ntwo\r\n\r\n"),
        QStringLiteral("ctrl \x01\x1B\x7F\t end"),
        QString::fromUcs4(U"\U0001F3A8 caf\u00E9 \u00DF"),
    };
    // Every set of the check boxes, with every style and without.
    QList<int> optionSets;
    for (int checks = NoBits; checks <= CheckBoxBits; ++checks)
        optionSets << checks << (checks | StyleBits);
    for (const QString &text : texts) {
        for (const int bits : optionSets) {
            const QByteArray markup =
                FragmentRecipe{text, OptionsFrom(bits), unevenPalette(), OutputFormat::Pango}.Build().toUtf8();
            char *plain = nullptr;
            void *error = nullptr;
            const bool parsed = parse(markup.constData(), int(markup.size()), 0, nullptr, &plain, nullptr, &error);
            if (error)
                freeError(error);
            QVERIFY2(parsed, markup.constData());
            QString shown = QString::fromUtf8(plain);
            freeMemory(plain);
            // Upper-cased one code point at a time, as the converter does.
            QList<uint> codePoints = text.toUcs4();
            for (uint &c : codePoints) {
                if (bits & CapsBit)
                    c = QChar::toUpper(c);
                if (isControl(c))
                    c = 0xFFFD;
            }
            QString expected =
                QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), codePoints.size());
            expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            expected.replace(u'\r', u'\n');
            QCOMPARE(shown, expected);
        }
    }
}

void TestFormats::templateWritesTheUsersNotation_data()
{
    QTest::addColumn<QString>("colourTemplate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("fragment");
    // The default palette: box 0 black, box 1 #080000, box 2 #100000.
    QTest::newRow("hex before each run") << QStringLiteral("&#{hex}") << QStringLiteral("Hi") << int(ColorizeBit)
                                         << QStringLiteral("&#000000H&#080000i");
    QTest::newRow("ampersand codes") << QStringLiteral("&x&{h1}&{h2}&{h3}&{h4}&{h5}&{h6}") << QStringLiteral("ab")
                                     << int(ColorizeBit) << QStringLiteral("&x&0&0&0&0&0&0a&x&0&8&0&0&0&0b");
    QTest::newRow("decimal and braces") << QStringLiteral("{{{r},{g},{b}}}") << QStringLiteral("a b")
                                        << int(ColorizeBit) << QStringLiteral("{0,0,0}a{8,0,0} {16,0,0}b");
    QTest::newRow("line breaks and caps") << QStringLiteral("[{HEX}]") << QStringLiteral("a\r\nb") << int(CheckBoxBits)
                                          << QStringLiteral("[000000]A\n[180000]B");
    QTest::newRow("no colour without Colorize")
        << QStringLiteral("&#{hex}") << QStringLiteral("Hi there") << int(LargerBit) << QStringLiteral("Hi there");
    {
        // The longest template, written in full for every change of colour
        // in two turns round the palette: more output than one piece holds.
        const QString longest = QStringLiteral("{hex}").repeated(ColourTemplate::MaxTemplateLength / 5);
        QString fragment;
        QString before;
        for (int i = 0; i < 2 * PaletteModel::BoxCount; ++i) {
            const QString hex = HexOf(PaletteModel().ColorOf(i % PaletteModel::BoxCount)).toLower();
            if (hex != before)
                fragment += hex.repeated(200);
            fragment += u'x';
            before = hex;
        }
        QTest::newRow("the longest template")
            << longest << QString(2 * PaletteModel::BoxCount, u'x') << int(ColorizeBit) << fragment;
    }
    QTest::newRow("typed text as it is") << QStringLiteral("<{hex}>") << QStringLiteral("<&>") << int(NoBits)
                                         << QStringLiteral("<&>");
    QTest::newRow("empty template") << QString() << QStringLiteral("Hi") << int(ColorizeBit) << QStringLiteral("Hi");
}

// The template goes before each run of one colour, filled in; nothing
// marks the larger letter, and the text is written as typed.
void TestFormats::templateWritesTheUsersNotation()
{
    QFETCH(QString, colourTemplate);
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(QString, fragment);
    ConvertOptions o = OptionsFrom(options);
    o.colourTemplate = colourTemplate;
    QCOMPARE((FragmentRecipe{text, o, PaletteModel(), OutputFormat::Template}.Build()), fragment);
}

void TestFormats::stylesOnEveryCharacter_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("options");
    QTest::addColumn<unsigned>("styles");
    const QList<QPair<const char *, unsigned>> styleSets = {{"bold", BoldStyle},
                                                            {"italic", ItalicStyle},
                                                            {"underline", UnderlineStyle},
                                                            {"strikethrough", StrikeStyle},
                                                            {"all four", EveryStyle}};
    const QList<QPair<const char *, int>> optionSets = {
        {"plain", NoBits}, {"-c", ColorizeBit}, {"-l", LargerBit}, {"-cl", ColorizeBit | LargerBit}};
    for (const FormatInfo &info : OutputFormats()) {
        for (const auto &[styleName, styles] : styleSets) {
            for (const auto &[optionName, bits] : optionSets) {
                QTest::addRow("%s, %s, %s", info.name.data(), styleName, optionName)
                    << int(info.format) << bits << styles;
            }
        }
    }
}

// Every character carries the chosen styles that the medium has, the
// larger letters and the ones after them too, and the characters, colours
// and larger letters are those of the unstyled output.
void TestFormats::stylesOnEveryCharacter()
{
    QFETCH(int, format);
    QFETCH(int, options);
    QFETCH(unsigned, styles);
    const QStringList texts = {
        QStringLiteral("Hi there, 12 a,5 x"),
        QStringLiteral("one\r\ntwo\r\n\r\nthree\r\n"),
        QStringLiteral("\r\na b\rc\nd "),
        QString::fromUcs4(U"\U0001F3A8 ok \U0001F44D\U0001F3FD!"),
        QString(),
    };
    QList<ColourSequence> sequences{ColourSequence::Cycle};
    if (options & ColorizeBit)
        sequences.append(ColourSequence::StretchLine);
    for (const QString &text : texts) {
        for (const ColourSequence sequence : sequences) {
            ConvertOptions plain = OptionsFrom(options);
            plain.sequence = sequence;
            plain.colourTemplate = QStringLiteral("&#{hex}");
            const QString unstyled = FragmentRecipe{text, plain, unevenPalette(), OutputFormat(format)}.Build();
            const QString out =
                FragmentRecipe{text, withStyles(plain, styles), unevenPalette(), OutputFormat(format)}.Build();
            if (OutputFormat(format) == OutputFormat::Template) {
                QCOMPARE(out, unstyled); // the user's notation has no styles
                continue;
            }
            const QList<Seen> before = readFormat(OutputFormat(format), unstyled);
            const QList<Seen> seen = readFormat(OutputFormat(format), out);
            const QList<Seen> expected = withStylesSeen(OutputFormat(format), before, styles);
            QVERIFY2(seen == expected,
                     qPrintable(QStringLiteral("\nseen:     %1\nexpected: %2\noutput: %3")
                                    .arg(describe(seen), describe(expected), out)));
            QVERIFY(std::none_of(before.begin(), before.end(), [](const Seen &s) { return s.styles != NoStyle; }));
        }
    }
}

void TestFormats::stylesAsEachFormatWritesThem_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<unsigned>("styles");
    QTest::addColumn<QString>("expected");

    // The default palette: box 0 black, box 1 #080000, box 2 #100000.
    const int cl = ColorizeBit | LargerBit;
    QTest::newRow("font, all four") << int(OutputFormat::Font) << "Hi" << int(ColorizeBit) << unsigned(EveryStyle)
                                    << QStringLiteral("<b><i><u><s><font color=\"000000\">H<font color=\"080000\">i");
    QTest::newRow("font, bold, larger letters")
        << int(OutputFormat::Font) << "Hi" << cl << unsigned(BoldStyle)
        << QStringLiteral("<b><font color=\"000000\"><font size=+1>H<font color=\"080000\"><font size=-1>i");
    QTest::newRow("font, empty") << int(OutputFormat::Font) << "" << cl << unsigned(EveryStyle) << QString();
    QTest::newRow("css, all four")
        << int(OutputFormat::Css) << "Hi" << cl << unsigned(EveryStyle)
        << QStringLiteral("<span style=\"font-weight:bold;font-style:italic;text-decoration:underline line-through\">"
                          "<span style=\"color:#000000\"><span style=\"font-size:larger\">H</span></span>"
                          "<span style=\"color:#080000\">i</span></span>");
    QTest::newRow("css, underline") << int(OutputFormat::Css) << "a\r\nb" << int(NoBits) << unsigned(UnderlineStyle)
                                    << QStringLiteral("<span style=\"text-decoration:underline\">a<br>b</span>");
    QTest::newRow("css, italic and strikethrough")
        << int(OutputFormat::Css) << "Hi" << int(NoBits) << unsigned(ItalicStyle | StrikeStyle)
        << QStringLiteral("<span style=\"font-style:italic;text-decoration:line-through\">Hi</span>");
    QTest::newRow("css, empty") << int(OutputFormat::Css) << "" << cl << unsigned(EveryStyle) << QString();
    QTest::newRow("bbcode, all four")
        << int(OutputFormat::BBCode) << "Hi" << int(ColorizeBit) << unsigned(EveryStyle)
        << QStringLiteral("[b][i][u][s][color=#000000]H[/color][color=#080000]i[/color][/s][/u][/i][/b]");
    QTest::newRow("bbcode, italic, larger letters")
        << int(OutputFormat::BBCode) << "Hi" << int(LargerBit) << unsigned(ItalicStyle)
        << QStringLiteral("[i][size=4]H[/size]i[/i]");
    QTest::newRow("ansi, all four, no bold for the larger letter")
        << int(OutputFormat::Ansi) << "Hi" << cl << unsigned(EveryStyle)
        << QStringLiteral("\x1B[1;3;4;9m\x1B[38;2;0;0;0mH\x1B[38;2;8;0;0mi\x1B[0m");
    QTest::newRow("ansi, italic, larger letters")
        << int(OutputFormat::Ansi) << "Hi" << int(LargerBit) << unsigned(ItalicStyle)
        << QStringLiteral("\x1B[3m\x1B[1mH\x1B[22mi\x1B[0m");
    QTest::newRow("ansi, bold alone, reset")
        << int(OutputFormat::Ansi) << "Hi" << int(NoBits) << unsigned(BoldStyle) << QStringLiteral("\x1B[1mHi\x1B[0m");
    QTest::newRow("ansi, line breaks only")
        << int(OutputFormat::Ansi) << "\r\n"
        << int(NoBits) << unsigned(StrikeStyle) << QStringLiteral("\x1B[9m\x1B[0m\n");
    QTest::newRow("ansi, empty") << int(OutputFormat::Ansi) << "" << cl << unsigned(EveryStyle) << QString();
    QTest::newRow("ansi256, underline and strikethrough")
        << int(OutputFormat::Ansi256) << "Hi" << int(ColorizeBit) << unsigned(UnderlineStyle | StrikeStyle)
        << QStringLiteral("\x1B[4;9m\x1B[38;5;16mH\x1B[38;5;232mi\x1B[0m");
    QTest::newRow("hex, all four after every colour") << int(OutputFormat::Hex) << "Hi" << cl << unsigned(EveryStyle)
                                                      << QStringLiteral("&#000000&l&o&n&mH&#080000&l&o&n&mi");
    QTest::newRow("hex, italic again after &r") << int(OutputFormat::Hex) << "Hi" << cl << unsigned(ItalicStyle)
                                                << QStringLiteral("&#000000&o&lH&r&#080000&oi");
    QTest::newRow("hex, italic, no colour")
        << int(OutputFormat::Hex) << "Hi" << int(LargerBit) << unsigned(ItalicStyle) << QStringLiteral("&o&lH&r&oi");
    QTest::newRow("hex, bold, no colour")
        << int(OutputFormat::Hex) << "a b" << int(LargerBit) << unsigned(BoldStyle) << QStringLiteral("&la b");
    QTest::newRow("minimessage, all four") << int(OutputFormat::MiniMessage) << "Hi" << cl << unsigned(EveryStyle)
                                           << QStringLiteral("<b><i><u><st><#000000>H<#080000>i</st></u></i></b>");
    QTest::newRow("minimessage, italic, larger letters")
        << int(OutputFormat::MiniMessage) << "Hi" << cl << unsigned(ItalicStyle)
        << QStringLiteral("<i><#000000><b>H</b><#080000>i</i>");
    QTest::newRow("legacy, all four after every colour")
        << int(OutputFormat::Legacy) << "Hi" << cl << unsigned(EveryStyle)
        << QStringLiteral("\u00A7x\u00A70\u00A70\u00A70\u00A70\u00A70\u00A70\u00A7l\u00A7o\u00A7n\u00A7mH"
                          "\u00A7x\u00A70\u00A78\u00A70\u00A70\u00A70\u00A70\u00A7l\u00A7o\u00A7n\u00A7mi");
    QTest::newRow("legacy, underline again after the reset")
        << int(OutputFormat::Legacy) << "Hi" << int(LargerBit) << unsigned(UnderlineStyle)
        << QStringLiteral("\u00A7n\u00A7lH\u00A7r\u00A7ni");
    QTest::newRow("irc, all four") << int(OutputFormat::Irc) << "Hi" << cl << unsigned(EveryStyle)
                                   << QStringLiteral("\x02\x1D\x1F\x1E\x03"
                                                     "01Hi\x0F");
    QTest::newRow("irc, italic again on the next line")
        << int(OutputFormat::Irc) << "a\r\nb" << int(LargerBit) << unsigned(ItalicStyle)
        << QStringLiteral("\x1D\x02"
                          "a\n\x1D\x02"
                          "b\x02\x0F");
    QTest::newRow("irc, bold, no toggle for the larger letter")
        << int(OutputFormat::Irc) << "Hi" << int(LargerBit) << unsigned(BoldStyle)
        << QStringLiteral("\x02"
                          "Hi\x0F");
    QTest::newRow("discord, all four: bold and underline")
        << int(OutputFormat::Discord) << "Hi" << cl << unsigned(EveryStyle)
        << QStringLiteral("```ansi\n\x1B[0;1;4;30mHi\x1B[0m\n```");
    QTest::newRow("discord, underline, larger letters")
        << int(OutputFormat::Discord) << "Hi" << cl << unsigned(UnderlineStyle)
        << QStringLiteral("```ansi\n\x1B[1;4;30mH\x1B[0;4;30mi\x1B[0m\n```");
    QTest::newRow("discord, underline, no colour")
        << int(OutputFormat::Discord) << "Hi" << int(LargerBit) << unsigned(UnderlineStyle)
        << QStringLiteral("```ansi\n\x1B[4m\x1B[1mH\x1B[0m\x1B[4mi\x1B[0m\n```");
    QTest::newRow("discord, italic and strikethrough: none")
        << int(OutputFormat::Discord) << "Hi" << int(NoBits) << unsigned(ItalicStyle | StrikeStyle)
        << QStringLiteral("```ansi\nHi\n```");
    QTest::newRow("pango, all four")
        << int(OutputFormat::Pango) << "Hi" << cl << unsigned(EveryStyle)
        << QStringLiteral("<span weight=\"bold\" style=\"italic\" underline=\"single\" strikethrough=\"true\">"
                          "<span foreground=\"#000000\"><big>H</big></span><span foreground=\"#080000\">i</span>"
                          "</span>");
    QTest::newRow("pango, strikethrough") << int(OutputFormat::Pango) << "Hi" << int(NoBits) << unsigned(StrikeStyle)
                                          << QStringLiteral("<span strikethrough=\"true\">Hi</span>");
    QTest::newRow("template, none") << int(OutputFormat::Template) << "Hi" << cl << unsigned(EveryStyle)
                                    << QStringLiteral("&#000000H&#080000i");
}

// A short text in each format, with the choices each notation makes.
void TestFormats::stylesAsEachFormatWritesThem()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(unsigned, styles);
    QFETCH(QString, expected);
    ConvertOptions o = withStyles(OptionsFrom(options), styles);
    o.colourTemplate = QStringLiteral("&#{hex}");
    QCOMPARE((FragmentRecipe{text, o, PaletteModel(), OutputFormat(format)}.Build()), expected);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
