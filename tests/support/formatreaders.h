// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Every format read back by a small reader of its medium's own grammar:
// its output turned into characters with their colours, larger letters and
// styles (Seen). What the medium has (its styles, its larger letter, its set
// of colours) comes from the format's row; the grammar and the medium's
// colours are the readers' own. Header-only.

#include "colour/colourspace.h"
#include "colour/fixedcolours.h"
#include "html/conversion.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

inline ConvertOptions WithStyles(ConvertOptions options, unsigned styles)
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

inline QString Describe(const QList<Seen> &seen)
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

inline Rgb HexColor(QStringView digits)
{
    return Rgb{ColorComponent(digits.mid(0, 2).toInt(nullptr, 16)), ColorComponent(digits.mid(2, 2).toInt(nullptr, 16)),
               ColorComponent(digits.mid(4, 2).toInt(nullptr, 16))};
}

// Appends the character at `pos` (a surrogate pair as one) and returns
// where the next one starts.
inline qsizetype TakeCharacter(const QString &out, qsizetype pos, QString &character)
{
    const bool pair = out[pos].isHighSurrogate() && pos + 1 < out.size() && out[pos + 1].isLowSurrogate();
    character = out.mid(pos, pair ? 2 : 1);
    return pos + character.size();
}

// The bit of a style's letter in the classic fragment's tags and BBCode's.
inline unsigned StyleOfLetter(QStringView letter)
{
    return letter == u"b" ? BoldStyle : letter == u"i" ? ItalicStyle : letter == u"u" ? UnderlineStyle : StrikeStyle;
}

// The classic fragment, which has no escape: a typed "<b>" would read as a
// style's tag, so those are read only where asked.
inline QList<Seen> ReadClassic(const QString &out, bool readStyles = false)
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
                color = HexColor(m.capturedView(3));
            else if (m.capturedLength(4))
                larger = m.capturedView(4) == u"+1";
            else
                styles |= StyleOfLetter(m.capturedView(5));
            pos += m.capturedLength();
            continue;
        }
        Seen s{QString(), color, larger, styles};
        pos = TakeCharacter(out, pos, s.character);
        seen.append(s);
    }
    return seen;
}

// A reader's mark for what the medium would not read as the format meant:
// an unknown code, an unescaped tag, a stray block end. It never matches.
inline const QString Broken = QStringLiteral("\u2620broken");

// What an open element sets, inherited by the elements inside it.
struct Look
{
    std::optional<Rgb> color;
    bool larger = false;
    unsigned styles = NoStyle;
};

// A span's style attribute as the CSS format writes it; nothing for any
// other declaration.
inline std::optional<Look> CssLook(Look look, QStringView declarations)
{
    static const QRegularExpression color(QStringLiteral("^#([0-9A-F]{6})$"));
    for (const QStringView declaration : declarations.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        const QStringView property = declaration.first(std::max<qsizetype>(colon, 0));
        const QStringView value = declaration.sliced(colon + 1);
        if (property == u"color" && color.match(value).hasMatch()) {
            look.color = HexColor(value.sliced(1));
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

inline QList<Seen> ReadCss(const QString &out)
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
                const std::optional<Look> look = CssLook(looks.last(), m.capturedView(2));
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
        pos = TakeCharacter(out, pos, s.character);
        seen.append(s);
    }
    if (looks.size() != 1)
        seen.append({Broken + QStringLiteral(" unclosed"), {}, false});
    return seen;
}

inline QList<Seen> ReadBBCode(const QString &out)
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
                colors.append(HexColor(m.capturedView(2)));
            else if (t == u"[/color]")
                colors.removeLast();
            else if (m.capturedLength(4) && m.capturedLength(3)) // a style's end: the innermost one
                styles.removeLast();
            else if (m.capturedLength(4))
                styles.append(styles.last() | StyleOfLetter(m.capturedView(4)));
            else
                larger += t == u"[/size]" ? -1 : 1;
            continue;
        }
        Seen s{QString(), colors.last(), larger > 0, styles.last()};
        pos = TakeCharacter(out, pos, s.character);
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
inline bool EscapesOnly(QStringView line)
{
    static const QRegularExpression codes(QStringLiteral("^(\\x1B\\[[0-9;]*m)+$"));
    return codes.match(line).hasMatch();
}

inline QList<Seen> ReadSgr(const QString &out, unsigned styles, const SgrColor &readColor)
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
        lastBreak >= 0 && lastBreak + 1 < out.size() && EscapesOnly(QStringView(out).sliced(lastBreak + 1)))
        return {Seen{Broken + QStringLiteral(" end marks on a line of their own"), {}, false}};
    for (qsizetype pos = 0; pos < out.size();) {
        if (out[pos] != u'\x1B') {
            QString character;
            pos = TakeCharacter(out, pos, character);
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

inline QList<Seen> ReadAnsi(const QString &out)
{
    return ReadSgr(out, EveryStyle, [](const QList<int> &p, qsizetype &i, std::optional<Rgb> &color) {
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
        pos = TakeCharacter(out, pos, s.character);
        seen.append(s);
        return pos;
    }
};

inline QList<Seen> ReadHex(const QString &out)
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
            marks.ColourCode(HexColor(m.capturedView(2)));
        else
            marks.LetterCode(m.capturedView(1));
    }
    return seen;
}

// Minecraft's MiniMessage: tags in <>, "\\" before a "<" or "\\" that is text.
// A closing tag ends the innermost one of its name.
inline QList<Seen> ReadMiniMessage(const QString &out)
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
                color = HexColor(m.capturedView(2));
            else if (m.capturedView(1) == u"newline")
                seen.append({QStringLiteral("\n"), {}, false});
            else if (m.capturedLength(3) && --open[m.captured(4)] < 0)
                return seen << Seen{Broken, {}, false};
            else if (!m.capturedLength(3))
                ++open[m.captured(4)];
            continue;
        }
        Seen s{QString(), color, open.value("b") > 0, styles()};
        pos = TakeCharacter(out, pos, s.character);
        seen.append(s);
    }
    return seen;
}

// Minecraft's section codes: a colour code ends every style; §r ends everything.
inline QList<Seen> ReadLegacy(const QString &out)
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
            marks.ColourCode(HexColor(digits));
        } else {
            marks.LetterCode(m.capturedView(1));
        }
    }
    return seen;
}

// mIRC's colour page, 00 to 15.
inline const QList<Rgb> &IrcPalette()
{
    static const QList<Rgb> colours = {{255, 255, 255}, {0, 0, 0},     {0, 0, 127},     {0, 147, 0},
                                       {255, 0, 0},     {127, 0, 0},   {156, 0, 156},   {252, 127, 0},
                                       {255, 255, 0},   {0, 252, 0},   {0, 147, 147},   {0, 255, 255},
                                       {0, 0, 252},     {255, 0, 255}, {127, 127, 127}, {210, 210, 210}};
    return colours;
}

// Discord's ansi foreground colours, 30 to 37.
inline const QList<Rgb> &DiscordPalette()
{
    static const QList<Rgb> colours = {{0x4F, 0x54, 0x5C}, {0xDC, 0x32, 0x2F}, {0x85, 0x99, 0x00}, {0xB5, 0x89, 0x00},
                                       {0x26, 0x8B, 0xD2}, {0xD3, 0x36, 0x82}, {0x2A, 0xA1, 0x98}, {0xFF, 0xFF, 0xFF}};
    return colours;
}

// xterm's colours 16 to 255 as xterm's own palette reckons them.
inline Rgb XtermColour(int n)
{
    if (n >= 232) {
        const auto v = ColorComponent(8 + 10 * (n - 232));
        return Rgb{v, v, v};
    }
    const auto level = [](int i) { return ColorComponent(i == 0 ? 0 : 55 + 40 * i); };
    n -= 16;
    return Rgb{level(n / 36), level(n / 6 % 6), level(n % 6)};
}

inline QList<Rgb> XtermPalette()
{
    QList<Rgb> colours;
    for (int n = 16; n < 256; ++n)
        colours.append(XtermColour(n));
    return colours;
}

// The nearest by OkLab distance, the lower of equals: the test's own search.
inline int NearestOf(const Rgb &color, const QList<Rgb> &colours)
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
inline QList<Seen> ReadIrc(const QString &out)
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
            color = IrcPalette()[m.capturedView(1).toInt()];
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
            pos = TakeCharacter(out, pos, s.character);
            seen.append(s);
        }
    }
    return seen;
}

// Discord's ansi code block: SGR codes 0, 1, 4 and 30-37, the block never
// ended early.
inline QList<Seen> ReadDiscord(const QString &out)
{
    const QString open = QStringLiteral("```ansi\n");
    const QString close = QStringLiteral("\n```");
    if (!out.startsWith(open) || !out.endsWith(close) || out.size() < open.size() + close.size())
        return {Seen{Broken, {}, false}};
    const QString inner = out.mid(open.size(), out.size() - open.size() - close.size());
    if (inner.contains(u'`'))
        return {Seen{Broken, {}, false}};
    return ReadSgr(inner, UnderlineStyle, [](const QList<int> &p, qsizetype &i, std::optional<Rgb> &color) {
        if (p[i] < 30 || p[i] > 37)
            return false;
        color = DiscordPalette()[p[i] - 30];
        return true;
    });
}

// Pango markup read as XML inside a root element: any error in the markup
// shows as a broken character.
inline QList<Seen> ReadPango(const QString &out)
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
                        look.color = HexColor(m.capturedView(1));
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
                pos = TakeCharacter(text, pos, s.character);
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

inline QList<Seen> ReadAnsi256(const QString &out)
{
    return ReadSgr(out, EveryStyle, [](const QList<int> &p, qsizetype &i, std::optional<Rgb> &color) {
        if (p[i] != 38 || i + 2 >= p.size() || p[i + 1] != 5 || p[i + 2] < 16 || p[i + 2] > 255)
            return false;
        color = XtermColour(p[i + 2]);
        i += 2;
        return true;
    });
}

// The user's own notation as the tests fill it in: the game chat's colour
// codes, which ReadHex reads where the text has no "&".
inline const QString TestTemplate = QStringLiteral("&#{HEX}");

inline QList<Seen> ReadFormat(OutputFormat format, const QString &out)
{
    switch (format) {
    case OutputFormat::Font: return ReadClassic(out, true);
    case OutputFormat::Css: return ReadCss(out);
    case OutputFormat::BBCode: return ReadBBCode(out);
    case OutputFormat::Ansi: return ReadAnsi(out);
    case OutputFormat::Hex: return ReadHex(out);
    case OutputFormat::MiniMessage: return ReadMiniMessage(out);
    case OutputFormat::Legacy: return ReadLegacy(out);
    case OutputFormat::Irc: return ReadIrc(out);
    case OutputFormat::Discord: return ReadDiscord(out);
    case OutputFormat::Pango: return ReadPango(out);
    case OutputFormat::Ansi256: return ReadAnsi256(out);
    // As the tests' template, TestTemplate, writes it.
    case OutputFormat::Template: return ReadHex(out);
    }
    return {};
}

// A control character other than the tab and the line breaks.
inline bool IsControl(uint c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c < 0xA0);
}

inline bool IsControl(const QString &character)
{
    return character.size() == 1 && IsControl(character.at(0).unicode());
}

// The medium's own colours, as the readers have them, of the set a
// format's row names; none for a medium of every colour.
inline const QList<Rgb> *PaletteOfMedium(OutputFormat format)
{
    static const QList<Rgb> xterm = XtermPalette();
    const auto colours = InfoOf(format).colours;
    if (!colours)
        return nullptr;
    if (colours == &IrcColours)
        return &IrcPalette();
    if (colours == &DiscordColours)
        return &DiscordPalette();
    if (colours == &XtermColours)
        return &xterm;
    qFatal("a set of colours that the readers do not know");
}

// A character of the classic fragment as the format's medium has it: the
// nearest colour of its set, and what the format cannot write replaced.
inline Seen AsTheMediumHasIt(OutputFormat format, Seen s)
{
    if (s.character == u"\n")
        return s;
    if (const QList<Rgb> *colours = PaletteOfMedium(format); colours && s.color)
        s.color = (*colours)[NearestOf(*s.color, *colours)];
    const bool controlsReplaced = format == OutputFormat::Css || format == OutputFormat::Ansi
        || format == OutputFormat::Irc || format == OutputFormat::Discord || format == OutputFormat::Pango
        || format == OutputFormat::Ansi256;
    if (controlsReplaced && IsControl(s.character))
        s.character = QStringLiteral("\uFFFD");
    if (format == OutputFormat::Discord && s.character == u"`")
        s.character = QStringLiteral("\u02CB");
    if (format == OutputFormat::Legacy && s.character == u"\u00A7")
        s.character = QStringLiteral("\uFFFD");
    return s;
}

// The styles that a format's medium has.
inline unsigned StylesOfMedium(OutputFormat format)
{
    return InfoOf(format).styles;
}

// Whether the format's larger letter is its medium's bold.
inline bool LargerIsBold(OutputFormat format)
{
    return InfoOf(format).larger == LargerLetter::Bold;
}
