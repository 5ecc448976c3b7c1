// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "html/conversion.h"

#include "common/namedchoices.h"
#include "html/colourtemplate.h"
#include "html/textrules.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

constexpr char16_t HexDigits[] = u"0123456789ABCDEF";
constexpr char16_t LowerHexDigits[] = u"0123456789abcdef";

// The two hex digits of every byte, upper- or lower-case.
using HexPairs = std::array<std::array<char16_t, 2>, 256>;

constexpr HexPairs makeHexPairs(const char16_t *digits)
{
    HexPairs pairs{};
    for (int v = 0; v < 256; ++v)
        pairs[v] = {digits[v / 16], digits[v % 16]};
    return pairs;
}

constexpr HexPairs UpperHexPairs = makeHexPairs(HexDigits);
constexpr HexPairs LowerHexPairs = makeHexPairs(LowerHexDigits);

char16_t *putHexWith(char16_t *out, const Rgb &color, const HexPairs &pairs)
{
    std::memcpy(out, pairs[color.red & 0xFF].data(), 2 * sizeof(char16_t));
    std::memcpy(out + 2, pairs[color.green & 0xFF].data(), 2 * sizeof(char16_t));
    std::memcpy(out + 4, pairs[color.blue & 0xFF].data(), 2 * sizeof(char16_t));
    return out + 6;
}

char16_t *putHex(char16_t *out, const Rgb &color)
{
    return putHexWith(out, color, UpperHexPairs);
}
char16_t *putLowerHex(char16_t *out, const Rgb &color)
{
    return putHexWith(out, color, LowerHexPairs);
}

// ASCII upper-casing as a table rather than comparisons, which the compiler
// turns into branches that ordinary mixed-case text mispredicts.
struct AsciiUpper
{
    char16_t unit[128];
};

constexpr AsciiUpper makeAsciiUpper()
{
    AsciiUpper table{};
    for (int c = 0; c < 128; ++c)
        table.unit[c] = char16_t(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    return table;
}

constexpr AsciiUpper UpperAscii = makeAsciiUpper();

char16_t *writeCodePoint(char16_t *out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        *out++ = QChar::highSurrogate(c);
        *out++ = QChar::lowSurrogate(c);
    } else {
        *out++ = char16_t(c);
    }
    return out;
}

// The styles chosen for the whole text, as bits in the order that every
// notation writes them.
enum StyleBit : unsigned { BoldStyle = 1, ItalicStyle = 2, UnderlineStyle = 4, StrikeStyle = 8, EveryStyle = 15 };

unsigned stylesOf(const ConvertOptions &options)
{
    return (options.bold ? BoldStyle : 0u) | (options.italic ? ItalicStyle : 0u)
        | (options.underline ? UnderlineStyle : 0u) | (options.strikethrough ? StrikeStyle : 0u);
}

char16_t *put(char16_t *out, std::u16string_view text)
{
    std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    return out + text.size();
}

// A literal's units: its length is known when compiling, so the copy is a
// few moves, where a view would measure the literal on every call.
template <std::size_t N>
char16_t *put(char16_t *out, const char16_t (&literal)[N])
{
    std::memcpy(out, literal, (N - 1) * sizeof(char16_t));
    return out + (N - 1);
}

// A notation's code for each style: bold, italic, underline, strikethrough.
// Each table is a static constexpr, so that the codes' lengths are found
// when compiling rather than measured at every colour.
using StyleCodes = std::array<std::u16string_view, 4>;

// The codes of the chosen styles, in order.
char16_t *putStyles(char16_t *out, unsigned styles, const StyleCodes &codes)
{
    for (unsigned s = 0; s < codes.size(); ++s) {
        if (styles & (1u << s))
            out = put(out, codes[s]);
    }
    return out;
}

// The ends of the chosen styles, the last opened first.
char16_t *putStyleEnds(char16_t *out, unsigned styles, const StyleCodes &ends)
{
    for (unsigned s = ends.size(); s-- > 0;) {
        if (styles & (1u << s))
            out = put(out, ends[s]);
    }
    return out;
}

// A piece of the output being filled; handed to the sink when full.
class OutputBuffer
{
public:
    static constexpr qsizetype Size = 16 * 1024; // UTF-16 units: 32 KiB, stays in cache

    explicit OutputBuffer(FragmentSink &sink)
        : m_sink(sink)
    { }

    char16_t *Begin() { return m_units.data(); }
    char16_t *End() { return m_units.data() + Size; }
    bool Flush(const char16_t *end)
    {
        const qsizetype used = end - m_units.data();
        return used == 0 || m_sink.Take(QStringView(m_units.data(), used));
    }

private:
    FragmentSink &m_sink;
    std::array<char16_t, Size> m_units;
};

// The classic fragment: <font color="RRGGBB"> before every character,
// <font size=+1> / <font size=-1> for the size steps, a CR written as a space
// and a LF not at all, and no element ever closed. The styles' tags (<b>,
// <i>, <u>, <s>) open a text that has anything, never closed either.
class FontTagFormat
{
public:
    static constexpr qsizetype ColorTagLength = 21;
    static constexpr qsizetype SizeTagLength = 14;
    // A colour tag, a size tag and two units of the character.
    static constexpr qsizetype MaxPerCharacter = ColorTagLength + SizeTagLength + 2;
    static constexpr qsizetype MaxAtEnd = 0;

    FontTagFormat(const PaletteModel &palette, const ConvertOptions &options)
        : m_styles(stylesOf(options))
    {
        if (!options.colorize)
            return;
        for (int box = 0; box <= palette.EndBox(); ++box)
            m_colorTags[box] = makeColorTag(palette.ColorOf(box));
    }

    char16_t *Color(char16_t *out, int box) const
    {
        std::memcpy(out, m_colorTags[box].data(), ColorTagLength * sizeof(char16_t));
        return out + ColorTagLength;
    }

    // A colour between the boxes, for a stretched sequence.
    static char16_t *Color(char16_t *out, const Rgb &color)
    {
        const ColorTag tag = makeColorTag(color);
        std::memcpy(out, tag.data(), ColorTagLength * sizeof(char16_t));
        return out + ColorTagLength;
    }

    static char16_t *Size(char16_t *out, unsigned step)
    {
        // Always copied, kept only when there is a step: no branch on the
        // step, which follows the words of the text.
        std::memcpy(out, SizeTags + 16 * (step & 1u), SizeTagLength * sizeof(char16_t));
        return out + SizeTagLength * unsigned(step != NoStep);
    }

    static char16_t *Character(char16_t *out, char32_t c)
    {
        if (c < 0x80) {
            *out = c == u'\r' ? u' ' : char16_t(c); // a LF is written, then overwritten
            return out + unsigned(c != u'\n');
        }
        return writeCodePoint(out, c);
    }

    // Before the first piece of a text.
    char16_t *Start(char16_t *out) const
    {
        static constexpr StyleCodes codes{u"<b>", u"<i>", u"<u>", u"<s>"};
        return putStyles(out, m_styles, codes);
    }

    static char16_t *Finish(char16_t *out) { return out; }

private:
    using ColorTag = std::array<char16_t, ColorTagLength>;

    // "-1" at index 0, "+1" at index 16, so that step & 1 picks the tag.
    static constexpr char16_t SizeTags[] = u"<font size=-1>\0\0<font size=+1>";

    static ColorTag makeColorTag(const Rgb &color)
    {
        ColorTag tag{};
        const char16_t prefix[] = u"<font color=\"";
        std::copy(prefix, prefix + 13, tag.begin());
        putHex(tag.data() + 13, color);
        tag[19] = u'"';
        tag[20] = u'>';
        return tag;
    }

    std::array<ColorTag, PaletteModel::BoxCount> m_colorTags{};
    unsigned m_styles;
};

// Each box's colour opening as a notation writes it, made once and then
// copied: with colours on, a run format opens a colour for nearly every
// character. An opening of up to BlockLength units is copied as a block of
// that fixed size, a few moves where a copy of its own length is a call; the
// units past its end are written over by what follows.
template <qsizetype MaxLength>
class BoxOpenings
{
public:
    static constexpr qsizetype BlockLength = 32;
    static constexpr bool CopiedAsBlock = MaxLength <= BlockLength;
    // Units written at most by Copy, the block included.
    static constexpr qsizetype MaxCopied = CopiedAsBlock ? BlockLength : MaxLength;

    // write(out, box) writes box's opening from out and returns the end.
    template <class Write>
    void Make(int boxes, Write write)
    {
        m_units.clear();
        std::array<char16_t, MaxLength> opening;
        for (int box = 0; box < boxes; ++box) {
            m_starts[box] = quint32(m_units.size());
            m_units.insert(m_units.end(), opening.data(), write(opening.data(), box));
        }
        m_starts[boxes] = quint32(m_units.size());
        m_units.resize(m_units.size() + BlockLength); // what the last block reads past its opening
    }

    char16_t *Copy(char16_t *out, int box) const
    {
        const char16_t *const units = m_units.data() + m_starts[box];
        const qsizetype length = m_starts[box + 1] - m_starts[box];
        if constexpr (CopiedAsBlock)
            std::memcpy(out, units, BlockLength * sizeof(char16_t));
        else
            std::memcpy(out, units, size_t(length) * sizeof(char16_t));
        return out + length;
    }

private:
    std::vector<char16_t> m_units;
    std::array<quint32, PaletteModel::BoxCount + 1> m_starts{};
};

// The formats that mark runs: a colour is written where it changes, not
// before every character, and every mark is ended (where the medium ends
// marks) before the next one or at the end. The styles chosen for the whole
// text are the outermost mark, the colour the next, the larger letter the
// inner one. Line breaks are kept as the medium's own and write no mark: a
// CR LF is one line break, a lone CR or LF too.
//
// A Notation says how marks and characters are written:
//   MaxMarks                  units of the most marks written before one character
//   MaxAtEnd                  units written at the end at most
//   EndingLargerEndsColor     whether ending the larger mark ends the colour too
//   OpenColor(out, rgb), CloseColor(out), OpenLarger(out), CloseLarger(out)
//   LineBreak(out), Character(out, c), End(out, anythingMarked)
// and, with PlainNotation's defaults:
//   MaxAtStart, Begin(out)    what comes before everything, once
//   LineBreakEndsMarks        whether the medium forgets every mark at a line break
//   Shown(rgb)                the colour as the medium has it
//   StylesWritten             the styles the medium has (StyleBit)
//   MaxStyles                 units of the styles' start, or of their end, at most
//   OpenStyles(out, styles), CloseStyles(out, styles)
//   ColorEndsStyles           whether a colour code ends the styles: they follow every one
//   EndingLargerEndsStyles    whether ending the larger mark ends the styles: they follow it
//   LargerIsBold              whether the larger mark is the medium's bold: with Bold
//                             chosen no larger mark is written, which would end it
//   OpeningIsFixed            whether OpenColor writes the same for the same colour
//                             whatever came before: then each box's is made once
//   MaxOpening                units of one OpenColor at most
//   HoldsLineBreaks           for a medium read line by line: line breaks in a row are
//                             held back (up to MaxHeldLineBreaks), so that a text that
//                             ends with line breaks gets its end marks before them, not
//                             on a line of their own
//   MaxLineBreak              units of one LineBreak at most
//   AfterAll(out)             what comes after everything, the end marks and the
//                             line breaks held back included, once
// A notation that writes differently without colours is made with Colorize,
// one that needs the styles in its colours with the options.
template <class Notation>
class RunFormat
{
public:
    // A longer run of line breaks has the marks ended before it and opened
    // again after it.
    static constexpr int MaxHeldLineBreaks = Notation::HoldsLineBreaks ? 32 : 0;
    static constexpr qsizetype MaxAtEnd =
        Notation::MaxAtStart + Notation::MaxStyles + Notation::MaxAtEnd + MaxHeldLineBreaks * Notation::MaxLineBreak;
    static constexpr qsizetype MaxPerCharacter = Notation::MaxAtStart + 2 * Notation::MaxStyles + Notation::MaxMarks
        + Notation::MaxCharacter
        + BoxOpenings<Notation::MaxOpening>::MaxCopied
        // The line breaks held back, and the end marks before them when too many are held.
        + (Notation::HoldsLineBreaks ? MaxAtEnd + Notation::MaxLineBreak : 0);

    RunFormat(const PaletteModel &palette, const ConvertOptions &options)
        : m_notation(makeNotation(options))
        , m_styles(stylesOf(options) & Notation::StylesWritten)
        , m_largerShown(!(Notation::LargerIsBold && (m_styles & BoldStyle)))
        , m_stylesWait(m_styles != 0)
    {
        if constexpr (StylesComeAgain) {
            const char16_t *const end = m_notation.OpenStyles(m_stylesAgain.data(), m_styles);
            m_stylesAgainLength = end - m_stylesAgain.data();
        }
        if (!options.colorize)
            return;
        for (int box = 0; box <= palette.EndBox(); ++box)
            m_colors[box] = m_notation.Shown(palette.ColorOf(box));
        if constexpr (Notation::OpeningIsFixed) {
            m_openings.Make(palette.EndBox() + 1,
                            [this](char16_t *out, int box) { return m_notation.OpenColor(out, m_colors[box]); });
        }
    }

    char16_t *Color(char16_t *out, int box)
    {
        m_nextColor = m_colors[box];
        m_nextBox = box;
        m_colorize = true;
        return out;
    }

    char16_t *Color(char16_t *out, const Rgb &color)
    {
        m_nextColor = m_notation.Shown(color);
        m_nextBox = NoBox;
        m_colorize = true;
        return out;
    }

    char16_t *Size(char16_t *out, unsigned step)
    {
        m_nextLarger = step == Larger && m_largerShown;
        return out;
    }

    char16_t *Character(char16_t *out, char32_t c)
    {
        if constexpr (Notation::MaxAtStart > 0)
            out = begin(out);
        if (IsLineBreak(c)) {
            if (m_lineBreaks.SecondHalf(c))
                return out;
            if constexpr (Notation::HoldsLineBreaks) {
                if (m_heldBreaks == MaxHeldLineBreaks) {
                    // A long run of empty lines: the marks end before it and
                    // are written again after it.
                    out = endMarks(out);
                    out = releaseLineBreaks(out);
                }
            }
            if constexpr (Notation::LineBreakEndsMarks) {
                // Written again before the next line's first character.
                m_colorOpen = m_largerOpen = m_stylesOpen = false;
                m_stylesWait = m_styles != 0;
            } else {
                out = openStyles(out);
            }
            if constexpr (Notation::HoldsLineBreaks) {
                // Written before the next character, or after the end marks.
                ++m_heldBreaks;
                return out;
            }
            return m_notation.LineBreak(out);
        }
        m_lineBreaks.SecondHalf(c); // no break: a LF after it is one of its own
        if constexpr (Notation::HoldsLineBreaks)
            out = releaseLineBreaks(out);
        out = openStyles(out);
        const bool colorChanges = m_colorize && (!m_colorOpen || m_nextColor != m_openColor);
        if (colorChanges || m_nextLarger != m_largerOpen) {
            bool stylesEnded = false;
            if (m_largerOpen) {
                out = m_notation.CloseLarger(out);
                m_largerOpen = false;
                if (Notation::EndingLargerEndsColor)
                    m_colorOpen = false;
                stylesEnded = Notation::EndingLargerEndsStyles;
            }
            if (m_colorize && (colorChanges || !m_colorOpen)) {
                if (m_colorOpen)
                    out = m_notation.CloseColor(out);
                out = openColor(out);
                m_colorOpen = true;
                m_openColor = m_nextColor;
                m_marked = true;
                stylesEnded = stylesEnded || Notation::ColorEndsStyles;
            }
            if (stylesEnded && m_stylesOpen)
                out = stylesAgain(out);
            if (m_nextLarger) {
                out = m_notation.OpenLarger(out);
                m_largerOpen = true;
                m_marked = true;
            }
        }
        return m_notation.Character(out, c);
    }

    char16_t *Finish(char16_t *out)
    {
        if constexpr (Notation::MaxAtStart > 0)
            out = begin(out); // an empty text is still wrapped
        out = endMarks(out);
        if constexpr (Notation::HoldsLineBreaks)
            out = releaseLineBreaks(out);
        return m_notation.AfterAll(out);
    }

    static char16_t *Start(char16_t *out) { return out; }

private:
    using Openings = BoxOpenings<Notation::MaxOpening>;
    static constexpr bool StylesComeAgain = Notation::ColorEndsStyles || Notation::EndingLargerEndsStyles;
    static constexpr int NoBox = -1;

    static Notation makeNotation(const ConvertOptions &options)
    {
        if constexpr (std::is_constructible_v<Notation, const ConvertOptions &>)
            return Notation(options);
        else if constexpr (std::is_constructible_v<Notation, bool>)
            return Notation(options.colorize);
        else
            return Notation();
    }

    // Every mark ended, and the format's end marks; what follows marks
    // afresh.
    char16_t *endMarks(char16_t *out)
    {
        if (m_largerOpen)
            out = m_notation.CloseLarger(out);
        if (m_colorOpen && !(m_largerOpen && Notation::EndingLargerEndsColor))
            out = m_notation.CloseColor(out);
        if (m_stylesOpen)
            out = m_notation.CloseStyles(out, m_styles);
        m_colorOpen = m_largerOpen = m_stylesOpen = false;
        m_stylesWait = m_styles != 0;
        // Whether anything was marked at all, not only whether a mark is
        // still open: a larger letter ended before the end was a mark too.
        out = m_notation.End(out, m_marked);
        m_marked = false;
        return out;
    }

    char16_t *releaseLineBreaks(char16_t *out)
    {
        for (; m_heldBreaks > 0; --m_heldBreaks)
            out = m_notation.LineBreak(out);
        return out;
    }

    char16_t *begin(char16_t *out)
    {
        if (m_begun)
            return out;
        m_begun = true;
        return m_notation.Begin(out);
    }

    char16_t *openColor(char16_t *out)
    {
        if constexpr (Notation::OpeningIsFixed) {
            if (m_nextBox != NoBox)
                return m_openings.Copy(out, m_nextBox);
        }
        return m_notation.OpenColor(out, m_nextColor);
    }

    // The styles once more after a mark that ended them, copied whole: the
    // unused rest is written over by what follows.
    char16_t *stylesAgain(char16_t *out) const
    {
        std::memcpy(out, m_stylesAgain.data(), Notation::MaxStyles * sizeof(char16_t));
        return out + m_stylesAgainLength;
    }

    // The styles before the first character (of each line, where a line
    // break ends them).
    char16_t *openStyles(char16_t *out)
    {
        if (!m_stylesWait)
            return out;
        m_stylesWait = false;
        m_stylesOpen = true;
        // Where a colour code ends them, they follow the first colour.
        if (Notation::ColorEndsStyles && m_colorize)
            return out;
        m_marked = true;
        return m_notation.OpenStyles(out, m_styles);
    }

    Notation m_notation;
    // The chosen styles that the medium has.
    const unsigned m_styles;
    const bool m_largerShown;
    // The palette's colours as the notation shows them.
    std::array<Rgb, PaletteModel::BoxCount> m_colors{};
    Openings m_openings;
    // The styles as written after a mark that ended them, where one does.
    std::array<char16_t, Notation::MaxStyles + 1> m_stylesAgain{};
    qsizetype m_stylesAgainLength = 0;
    // The box of the next colour, or NoBox for a colour between boxes.
    int m_nextBox = NoBox;
    Rgb m_nextColor;
    Rgb m_openColor;
    bool m_colorize = false;
    bool m_nextLarger = false;
    bool m_colorOpen = false;
    bool m_largerOpen = false;
    bool m_stylesWait;
    bool m_stylesOpen = false;
    bool m_marked = false;
    LineBreakPairs m_lineBreaks;
    bool m_begun = false;
    int m_heldBreaks = 0;
};

char16_t *putDecimal(char16_t *out, int v)
{
    if (v >= 100)
        *out++ = char16_t(u'0' + v / 100);
    if (v >= 10)
        *out++ = char16_t(u'0' + v / 10 % 10);
    *out++ = char16_t(u'0' + v % 10);
    return out;
}

// Characters that have no place in the output: controls other than the tab
// (a terminal would obey an escape character; HTML5 forbids them), lone
// surrogates and noncharacters. They become U+FFFD.
bool isUnwritable(char32_t c)
{
    return (c < 0x20 && c != u'\t') || (c >= 0x7F && c < 0xA0) || QChar::isSurrogate(c) || (c >= 0xFDD0 && c <= 0xFDEF)
        || (c & 0xFFFE) == 0xFFFE;
}

// What most notations share: any 24-bit colour is written as it is,
// nothing comes before the text, the marks outlast a line break, and no
// style is written until a notation says how.
struct PlainNotation
{
    static constexpr qsizetype MaxAtStart = 0;
    static constexpr bool LineBreakEndsMarks = false;
    static constexpr unsigned StylesWritten = EveryStyle;
    static constexpr qsizetype MaxStyles = 0;
    static constexpr bool ColorEndsStyles = false;
    static constexpr bool EndingLargerEndsStyles = false;
    static constexpr bool LargerIsBold = false;
    static constexpr bool OpeningIsFixed = true;
    static constexpr bool HoldsLineBreaks = false;
    static constexpr qsizetype MaxLineBreak = 1;

    static Rgb Shown(const Rgb &color) { return color; }
    static char16_t *Begin(char16_t *out) { return out; }
    static char16_t *AfterAll(char16_t *out) { return out; }
    static char16_t *OpenStyles(char16_t *out, unsigned) { return out; }
    static char16_t *CloseStyles(char16_t *out, unsigned) { return out; }
};

struct CssNotation : PlainNotation
{
    static constexpr qsizetype MaxOpening = 20 + 6 + 2;
    static constexpr qsizetype MaxMarks = 7 + 7 + 28 + 31; // two ends, two starts
    static constexpr qsizetype MaxCharacter = 5;           // "&amp;"
    static constexpr qsizetype MaxAtEnd = 14;
    static constexpr bool EndingLargerEndsColor = false;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, u"<span style=\"color:#");
        out = putHex(out, color);
        return put(out, u"\">");
    }
    static char16_t *CloseColor(char16_t *out) { return put(out, u"</span>"); }
    static char16_t *OpenLarger(char16_t *out) { return put(out, u"<span style=\"font-size:larger\">"); }
    static char16_t *CloseLarger(char16_t *out) { return put(out, u"</span>"); }
    static char16_t *LineBreak(char16_t *out) { return put(out, u"<br>"); }

    // One span around everything; underline and line-through share the one
    // text-decoration.
    static constexpr qsizetype MaxStyles =
        std::u16string_view(
            u"<span style=\"font-weight:bold;font-style:italic;text-decoration:underline line-through\">")
            .size();
    static char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        out = put(out, u"<span style=\"");
        const char16_t *const properties = out;
        const auto next = [&](std::u16string_view property) {
            if (out != properties)
                *out++ = u';';
            out = put(out, property);
        };
        if (styles & BoldStyle)
            next(u"font-weight:bold");
        if (styles & ItalicStyle)
            next(u"font-style:italic");
        if (styles & (UnderlineStyle | StrikeStyle)) {
            next(u"text-decoration:");
            if (styles & UnderlineStyle)
                out = put(out, u"underline");
            if ((styles & UnderlineStyle) && (styles & StrikeStyle))
                *out++ = u' ';
            if (styles & StrikeStyle)
                out = put(out, u"line-through");
        }
        return put(out, u"\">");
    }
    static char16_t *CloseStyles(char16_t *out, unsigned) { return put(out, u"</span>"); }
    static char16_t *Character(char16_t *out, char32_t c)
    {
        switch (c) {
        case u'&': return put(out, u"&amp;");
        case u'<': return put(out, u"&lt;");
        case u'>': return put(out, u"&gt;");
        default: return writeCodePoint(out, isUnwritable(c) ? U'\uFFFD' : c);
        }
    }
    static char16_t *End(char16_t *out, bool) { return out; }
};

class BBCodeNotation : public PlainNotation
{
public:
    static constexpr qsizetype MaxOpening = 8 + 6 + 1;
    static constexpr qsizetype MaxMarks = 7 + 8 + 15 + 12; // [size=large]
    static constexpr qsizetype MaxCharacter = 2;
    static constexpr qsizetype MaxAtEnd = 15;
    static constexpr bool EndingLargerEndsColor = false;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, u"[color=#");
        out = putHex(out, color);
        return put(out, u"]");
    }
    static char16_t *CloseColor(char16_t *out) { return put(out, u"[/color]"); }
    explicit BBCodeNotation(const ConvertOptions &options)
    {
        // The chosen notation's opening, as UTF-16 (it is ASCII).
        const QLatin1StringView opening = InfoOf(options.bbcodeLarger).opening;
        Q_ASSERT(opening.size() <= qsizetype(m_opening.size()));
        std::copy(opening.begin(), opening.end(), m_opening.begin());
        m_openingLength = opening.size();
    }

    // By default the legacy scale of 1 to 7 around 3, as many forums read
    // it: one step larger, as the classic fragment's letter.
    char16_t *OpenLarger(char16_t *out) const
    {
        std::memcpy(out, m_opening.data(), size_t(m_openingLength) * sizeof(char16_t));
        return out + m_openingLength;
    }
    static char16_t *CloseLarger(char16_t *out) { return put(out, u"[/size]"); }
    static char16_t *LineBreak(char16_t *out) { return put(out, u"\n"); }
    static char16_t *Character(char16_t *out, char32_t c) { return writeCodePoint(out, c); }
    static char16_t *End(char16_t *out, bool) { return out; }

    static constexpr qsizetype MaxStyles = std::u16string_view(u"[/s][/u][/i][/b]").size();
    static char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        static constexpr StyleCodes codes{u"[b]", u"[i]", u"[u]", u"[s]"};
        return putStyles(out, styles, codes);
    }
    static char16_t *CloseStyles(char16_t *out, unsigned styles)
    {
        static constexpr StyleCodes codes{u"[/b]", u"[/i]", u"[/u]", u"[/s]"};
        return putStyleEnds(out, styles, codes);
    }

private:
    std::array<char16_t, 12> m_opening{};
    qsizetype m_openingLength = 0;
};

struct AnsiNotation : PlainNotation
{
    static constexpr qsizetype MaxOpening = 7 + 3 * 3 + 2 + 1;
    static constexpr qsizetype MaxMarks = 5 + 19 + 4;
    static constexpr qsizetype MaxCharacter = 2;
    static constexpr qsizetype MaxAtEnd = 5 + 4;
    static constexpr bool EndingLargerEndsColor = false;
    // The reset before the text's last line breaks: a line-wise reader
    // (head, grep, a pager) keeps it with the last line.
    static constexpr bool HoldsLineBreaks = true;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, u"\x1B[38;2;");
        out = putDecimal(out, color.red);
        *out++ = u';';
        out = putDecimal(out, color.green);
        *out++ = u';';
        out = putDecimal(out, color.blue);
        return put(out, u"m");
    }
    // The next colour replaces it; the reset at the end ends the last.
    static char16_t *CloseColor(char16_t *out) { return out; }
    static char16_t *OpenLarger(char16_t *out) { return put(out, u"\x1B[1m"); }
    static char16_t *CloseLarger(char16_t *out) { return put(out, u"\x1B[22m"); }
    static char16_t *LineBreak(char16_t *out) { return put(out, u"\n"); }
    static char16_t *Character(char16_t *out, char32_t c)
    {
        return writeCodePoint(out, isUnwritable(c) ? U'\uFFFD' : c);
    }
    // A reset whenever anything was marked, so that no terminal is left
    // bold or coloured, whatever a mark's end left out.
    static char16_t *End(char16_t *out, bool anythingMarked) { return anythingMarked ? put(out, u"\x1B[0m") : out; }

    // The styles once at the start, in one code; the reset at the end ends
    // them. With Bold chosen the larger letter writes nothing, as its
    // ESC[22m would end the bold.
    static constexpr bool LargerIsBold = true;
    static constexpr qsizetype MaxStyles = std::u16string_view(u"\x1B[1;3;4;9m").size();
    static char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        static constexpr StyleCodes codes{u"1;", u"3;", u"4;", u"9;"};
        out = putStyles(put(out, u"\x1B["), styles, codes);
        out[-1] = u'm'; // in place of the last parameter's separator
        return out;
    }
};

struct HexNotation : PlainNotation
{
    static constexpr qsizetype MaxOpening = 2 + 6;
    static constexpr qsizetype MaxMarks = 2 + 8 + 2;
    static constexpr qsizetype MaxCharacter = 2;
    static constexpr qsizetype MaxAtEnd = 2;
    // "&r" resets everything: the colour is written again after it.
    static constexpr bool EndingLargerEndsColor = true;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, u"&#");
        return putHex(out, color);
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    static char16_t *OpenLarger(char16_t *out) { return put(out, u"&l"); }
    static char16_t *CloseLarger(char16_t *out) { return put(out, u"&r"); }
    static char16_t *LineBreak(char16_t *out) { return put(out, u"\n"); }
    static char16_t *Character(char16_t *out, char32_t c) { return writeCodePoint(out, c); }
    static char16_t *End(char16_t *out, bool) { return out; }

    // A colour code ends every style, as "&r" does: the styles follow each.
    static constexpr bool ColorEndsStyles = true;
    static constexpr bool EndingLargerEndsStyles = true;
    static constexpr bool LargerIsBold = true;
    static constexpr qsizetype MaxStyles = 4 * 2;
    static char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        static constexpr StyleCodes codes{u"&l", u"&o", u"&n", u"&m"};
        return putStyles(out, styles, codes);
    }
};

// A medium's own fixed set of colours, in the medium's order, with each
// one in OkLab for the nearest search.
struct ColourSet
{
    QList<Rgb> colours;
    QList<OkLab> labs;

    explicit ColourSet(QList<Rgb> rgb)
        : colours(std::move(rgb))
    {
        for (const Rgb &color : colours)
            labs.append(OkLabFromRgb(color));
    }
};

qsizetype nearestIn(const OkLab &lab, const QList<OkLab> &labs)
{
    qsizetype best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < labs.size(); ++i) {
        const double dL = lab.L - labs[i].L;
        const double da = lab.a - labs[i].a;
        const double db = lab.b - labs[i].b;
        const double distance = dL * dL + da * da + db * db;
        if (distance < bestDistance) { // strictly: the first of equals stays
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The nearest colour of a set, with the colours already matched kept: a
// stretched sequence asks for the same few neighbours again and again, and
// a run's colour is asked again for its number when it is written.
class NearestColour
{
public:
    explicit NearestColour(const ColourSet &set)
        : m_set(set)
    {
        m_cache.fill(Entry{NoKey, 0});
    }

    // The colour's place in the set.
    int IndexOf(const Rgb &color)
    {
        const quint32 key = quint32(color.red & 0xFF) << 16 | quint32(color.green & 0xFF) << 8 | (color.blue & 0xFF);
        Entry &entry = m_cache[(key * 0x9E3779B1u) >> (32 - CacheBits)];
        if (entry.key != key)
            entry = Entry{key, int(nearestIn(OkLabFromRgb(color), m_set.labs))};
        return entry.index;
    }

    Rgb Nearest(const Rgb &color) { return m_set.colours[IndexOf(color)]; }

private:
    static constexpr int CacheBits = 8;
    static constexpr quint32 NoKey = 0xFFFFFFFF;
    struct Entry
    {
        quint32 key;
        int index;
    };

    const ColourSet &m_set;
    std::array<Entry, 1 << CacheBits> m_cache;
};

// mIRC's sixteen colours, 00 to 15, as mIRC's own colour page gives them.
const ColourSet &ircColours()
{
    static const ColourSet set(
        {Rgb::FromHex(0xFFFFFF), Rgb::FromHex(0x000000), Rgb::FromHex(0x00007F), Rgb::FromHex(0x009300),
         Rgb::FromHex(0xFF0000), Rgb::FromHex(0x7F0000), Rgb::FromHex(0x9C009C), Rgb::FromHex(0xFC7F00),
         Rgb::FromHex(0xFFFF00), Rgb::FromHex(0x00FC00), Rgb::FromHex(0x009393), Rgb::FromHex(0x00FFFF),
         Rgb::FromHex(0x0000FC), Rgb::FromHex(0xFF00FF), Rgb::FromHex(0x7F7F7F), Rgb::FromHex(0xD2D2D2)});
    return set;
}

// The eight foreground colours of Discord's ansi code blocks, 30 to 37.
const ColourSet &discordColours()
{
    static const ColourSet set({Rgb::FromHex(0x4F545C), Rgb::FromHex(0xDC322F), Rgb::FromHex(0x859900),
                                Rgb::FromHex(0xB58900), Rgb::FromHex(0x268BD2), Rgb::FromHex(0xD33682),
                                Rgb::FromHex(0x2AA198), Rgb::FromHex(0xFFFFFF)});
    return set;
}

// xterm's colours 16 to 255: the 6x6x6 cube, then the 24 greys. Colours 0
// to 15 are left out, as every terminal's theme sets them its own way.
const ColourSet &xtermColours()
{
    static const ColourSet set([] {
        constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
        QList<Rgb> colours;
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 6; ++g) {
                for (int b = 0; b < 6; ++b)
                    colours.append(
                        Rgb{ColorComponent(levels[r]), ColorComponent(levels[g]), ColorComponent(levels[b])});
            }
        }
        for (int k = 0; k < 24; ++k)
            colours.append(Rgb{ColorComponent(8 + 10 * k), ColorComponent(8 + 10 * k), ColorComponent(8 + 10 * k)});
        return colours;
    }());
    return set;
}

// Minecraft's MiniMessage: <#rrggbb> where the colour changes (the next one
// replaces it), <b>...</b> for the larger letter, <newline> for a line
// break. A typed "<" or "\" is written after a "\", so that the text can
// open no tag.
struct MiniMessageNotation : PlainNotation
{
    static constexpr qsizetype MaxOpening = 2 + 6 + 1;
    static constexpr qsizetype MaxMarks = 4 + 9 + 3;
    static constexpr qsizetype MaxCharacter = 9; // "<newline>"
    static constexpr qsizetype MaxAtEnd = 4;
    static constexpr bool EndingLargerEndsColor = false;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, u"<#");
        out = putLowerHex(out, color);
        return put(out, u">");
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    static char16_t *OpenLarger(char16_t *out) { return put(out, u"<b>"); }
    static char16_t *CloseLarger(char16_t *out) { return put(out, u"</b>"); }
    static char16_t *LineBreak(char16_t *out) { return put(out, u"<newline>"); }
    static char16_t *Character(char16_t *out, char32_t c)
    {
        if (c == u'<' || c == u'\\')
            *out++ = u'\\';
        return writeCodePoint(out, c);
    }
    static char16_t *End(char16_t *out, bool) { return out; }

    static constexpr bool LargerIsBold = true;
    static constexpr qsizetype MaxStyles = std::u16string_view(u"</st></u></i></b>").size();
    static char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        static constexpr StyleCodes codes{u"<b>", u"<i>", u"<u>", u"<st>"};
        return putStyles(out, styles, codes);
    }
    static char16_t *CloseStyles(char16_t *out, unsigned styles)
    {
        static constexpr StyleCodes codes{u"</b>", u"</i>", u"</u>", u"</st>"};
        return putStyleEnds(out, styles, codes);
    }
};

// Minecraft's section codes: §x and the six digits, each after a §, where
// the colour changes; §l after it for the larger letter. A colour code ends
// every style, so the colour after a bold letter is written again even when
// it stays, and ends the bold: there is no reset then. Without colours, §r
// ends the bold. The notation has no escape: a typed § becomes U+FFFD.
class LegacyNotation : public PlainNotation
{
public:
    static constexpr qsizetype MaxOpening = 2 + 6 * 2;
    static constexpr qsizetype MaxMarks = 2 + 14 + 2;
    static constexpr qsizetype MaxCharacter = 2;
    static constexpr qsizetype MaxAtEnd = 2;
    static constexpr bool EndingLargerEndsColor = true;

    explicit LegacyNotation(bool colorize)
        : m_colorize(colorize)
    { }

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        char16_t digits[6];
        putLowerHex(digits, color);
        out = put(out, u"\u00A7x");
        for (const char16_t digit : digits) {
            *out++ = u'\u00A7';
            *out++ = digit;
        }
        return out;
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    static char16_t *OpenLarger(char16_t *out) { return put(out, u"\u00A7l"); }
    char16_t *CloseLarger(char16_t *out) const { return m_colorize ? out : put(out, u"\u00A7r"); }
    static char16_t *LineBreak(char16_t *out) { return put(out, u"\n"); }
    static char16_t *Character(char16_t *out, char32_t c)
    {
        return writeCodePoint(out, c == u'\u00A7' ? U'\uFFFD' : c);
    }
    static char16_t *End(char16_t *out, bool) { return out; }

    // The styles follow every colour code, and a bold letter's end.
    static constexpr bool ColorEndsStyles = true;
    static constexpr bool EndingLargerEndsStyles = true;
    static constexpr bool LargerIsBold = true;
    static constexpr qsizetype MaxStyles = 4 * 2;
    static char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        static constexpr StyleCodes codes{u"\u00A7l", u"\u00A7o", u"\u00A7n", u"\u00A7m"};
        return putStyles(out, styles, codes);
    }

private:
    bool m_colorize;
};

// IRC as mIRC colours it: ^C and two digits, the nearest of its sixteen
// colours, where the colour changes; bold (^B) on and off for the larger
// letter; ^O at the end when anything was marked. A client reads up to two
// digits after ^C, and a comma with more digits as the background, so a
// digit right after the code, or a comma with a digit after it, is kept
// apart by an empty bold pair. A client sends each line as a message of
// its own, which starts with no marks.
class IrcNotation : public PlainNotation
{
public:
    // A held comma goes before it, and what follows it depends on it.
    static constexpr bool OpeningIsFixed = false;
    static constexpr qsizetype MaxOpening = 1 + 3;
    // A held comma with its separator, a bold end, a colour code, a bold start.
    static constexpr qsizetype MaxMarks = 3 + 1 + 3 + 1;
    static constexpr qsizetype MaxCharacter = 3 + 2;
    static constexpr qsizetype MaxAtEnd = 1 + 1 + 1;
    static constexpr bool EndingLargerEndsColor = false;
    static constexpr bool LineBreakEndsMarks = true;
    // ^O before the text's last line breaks: alone on a line, it would be
    // sent as a message that looks empty.
    static constexpr bool HoldsLineBreaks = true;
    static constexpr qsizetype MaxLineBreak = 1 + 1; // a held comma

    Rgb Shown(const Rgb &color) { return m_nearest.Nearest(color); }

    char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = release(out);
        const int number = m_nearest.IndexOf(color);
        *out++ = u'\x03';
        *out++ = char16_t(u'0' + number / 10);
        *out++ = char16_t(u'0' + number % 10);
        m_afterCode = true;
        return out;
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    char16_t *OpenLarger(char16_t *out) { return put(release(out), u"\x02"); }
    char16_t *CloseLarger(char16_t *out) { return put(release(out), u"\x02"); }
    char16_t *LineBreak(char16_t *out) { return put(release(out), u"\n"); }

    // Control characters become U+FFFD: a typed ^C, ^B or ^O cannot mark.
    char16_t *Character(char16_t *out, char32_t c)
    {
        const bool digit = c >= u'0' && c <= u'9';
        if (m_heldComma) {
            m_heldComma = false;
            out = put(out, digit ? u"\x02\x02," : u",");
        } else if (m_afterCode) {
            m_afterCode = false;
            // Whether a comma needs keeping apart shows only with the next
            // character.
            if (c == u',') {
                m_heldComma = true;
                return out;
            }
            if (digit)
                out = put(out, u"\x02\x02");
        }
        return writeCodePoint(out, isUnwritable(c) ? U'\uFFFD' : c);
    }

    char16_t *End(char16_t *out, bool anythingMarked)
    {
        out = release(out);
        return anythingMarked ? put(out, u"\x0F") : out;
    }

    // Toggles at the start of each line, ended by the line or by ^O. With
    // Bold chosen the larger letter toggles nothing.
    static constexpr bool LargerIsBold = true;
    static constexpr qsizetype MaxStyles = 1 + 4;
    char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        static constexpr StyleCodes codes{u"\x02", u"\x1D", u"\x1F", u"\x1E"};
        return putStyles(release(out), styles, codes);
    }

private:
    // Before anything but a character: a held comma is followed by no digit.
    char16_t *release(char16_t *out)
    {
        m_afterCode = false;
        if (!m_heldComma)
            return out;
        m_heldComma = false;
        *out++ = u',';
        return out;
    }

    NearestColour m_nearest{ircColours()};
    bool m_afterCode = false;
    bool m_heldComma = false;
};

// Discord's ansi code block: the whole text between ```ansi and ```, always.
// ESC[0;3Nm where the colour changes, N the nearest of Discord's eight; the
// larger letter bold with its colour, ESC[1;3Nm, after which the colour is
// written again without bold. Without colours, ESC[1m and ESC[0m. A typed
// backtick becomes U+02CB, so that the text cannot end the block, and
// control characters U+FFFD; ESC[0m ends the text when anything was marked.
// Of the styles it has bold and underline, in every colour code after its
// 0, or in a code of their own without colours.
class DiscordNotation : public PlainNotation
{
public:
    // The colour waits for the character or the larger letter.
    static constexpr bool OpeningIsFixed = false;
    static constexpr qsizetype MaxOpening = 0;
    static constexpr qsizetype MaxAtStart = 8;
    static constexpr qsizetype MaxMarks = 4 + 7 + 4;
    static constexpr qsizetype MaxCharacter = 7 + 4 + 2;
    static constexpr qsizetype MaxAtEnd = 4 + 4 + 4;
    static constexpr bool EndingLargerEndsColor = true;
    static constexpr unsigned StylesWritten = BoldStyle | UnderlineStyle;
    static constexpr qsizetype MaxStyles = std::u16string_view(u"\x1B[1;4m").size();
    static constexpr bool ColorEndsStyles = true;
    static constexpr bool EndingLargerEndsStyles = true;
    static constexpr bool LargerIsBold = true;
    // The reset before the text's last line breaks, not on a line of its
    // own in the block.
    static constexpr bool HoldsLineBreaks = true;

    explicit DiscordNotation(const ConvertOptions &options)
        : m_colorize(options.colorize)
    {
        static constexpr StyleCodes codes{u"1;", u"", u"4;", u""};
        const char16_t *end = putStyles(m_styleCodes.data(), stylesOf(options) & StylesWritten, codes);
        m_styleCodesLength = end - m_styleCodes.data();
    }

    Rgb Shown(const Rgb &color) { return m_nearest.Nearest(color); }
    static char16_t *Begin(char16_t *out) { return put(out, u"```ansi\n"); }

    // Written with the character, or with the bold of a larger letter.
    char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        m_digit = char16_t(u'0' + m_nearest.IndexOf(color));
        m_colorWaits = true;
        return out;
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    char16_t *OpenLarger(char16_t *out)
    {
        if (!m_colorize)
            return put(out, u"\x1B[1m");
        m_colorWaits = false;
        return colorCode(put(out, u"\x1B[1;"));
    }
    char16_t *CloseLarger(char16_t *out) const { return m_colorize ? out : put(out, u"\x1B[0m"); }
    static char16_t *LineBreak(char16_t *out) { return put(out, u"\n"); }
    char16_t *Character(char16_t *out, char32_t c)
    {
        if (m_colorWaits) {
            m_colorWaits = false;
            out = colorCode(put(out, u"\x1B[0;"));
        }
        return writeCodePoint(out, c == u'`' ? U'\u02CB' : isUnwritable(c) ? U'\uFFFD' : c);
    }
    static char16_t *End(char16_t *out, bool anythingMarked) { return anythingMarked ? put(out, u"\x1B[0m") : out; }
    static char16_t *AfterAll(char16_t *out) { return put(out, u"\n```"); }

    // The colour codes carry the styles; only without colours do they need
    // a code of their own.
    char16_t *OpenStyles(char16_t *out, unsigned) const
    {
        if (m_colorize)
            return out;
        out = put(put(out, u"\x1B["), styleCodes());
        out[-1] = u'm'; // in place of the last parameter's separator
        return out;
    }

private:
    std::u16string_view styleCodes() const { return {m_styleCodes.data(), size_t(m_styleCodesLength)}; }

    // The styles and the colour, after the code's start: "1;4;31m".
    char16_t *colorCode(char16_t *out) const
    {
        out = put(out, styleCodes());
        *out++ = u'3';
        *out++ = m_digit;
        return put(out, u"m");
    }

    NearestColour m_nearest{discordColours()};
    bool m_colorize;
    bool m_colorWaits = false;
    char16_t m_digit = u'7';
    std::array<char16_t, 4> m_styleCodes{};
    qsizetype m_styleCodesLength = 0;
};

// GTK's Pango markup, which is XML: a run of one colour in
// <span foreground="#RRGGBB">, the larger letter in <big> inside it, the
// markup characters escaped, a line break a newline. Control characters
// other than the tab and noncharacters, which XML forbids, become U+FFFD.
struct PangoNotation : PlainNotation
{
    static constexpr qsizetype MaxOpening = 19 + 6 + 2;
    static constexpr qsizetype MaxMarks = 6 + 7 + 26 + 5; // two ends, two starts
    static constexpr qsizetype MaxCharacter = 5;          // "&amp;"
    static constexpr qsizetype MaxAtEnd = 6 + 7;
    static constexpr bool EndingLargerEndsColor = false;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, u"<span foreground=\"#");
        out = putHex(out, color);
        return put(out, u"\">");
    }
    static char16_t *CloseColor(char16_t *out) { return put(out, u"</span>"); }
    static char16_t *OpenLarger(char16_t *out) { return put(out, u"<big>"); }
    static char16_t *CloseLarger(char16_t *out) { return put(out, u"</big>"); }
    static char16_t *LineBreak(char16_t *out) { return put(out, u"\n"); }
    static char16_t *Character(char16_t *out, char32_t c) { return CssNotation::Character(out, c); }
    static char16_t *End(char16_t *out, bool) { return out; }

    // The styles' attributes on one span around everything.
    static constexpr qsizetype MaxStyles =
        std::u16string_view(u"<span weight=\"bold\" style=\"italic\" underline=\"single\" strikethrough=\"true\">")
            .size();
    static char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        static constexpr StyleCodes codes{u" weight=\"bold\"", u" style=\"italic\"", u" underline=\"single\"",
                                          u" strikethrough=\"true\""};
        out = putStyles(put(out, u"<span"), styles, codes);
        return put(out, u">");
    }
    static char16_t *CloseStyles(char16_t *out, unsigned) { return put(out, u"</span>"); }
};

// Terminals with xterm's 256 colours: ESC[38;5;Nm, N the nearest of colours
// 16 to 255; everything else as the 24-bit ansi format.
class Ansi256Notation : public AnsiNotation
{
public:
    Rgb Shown(const Rgb &color) { return m_nearest.Nearest(color); }

    char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, u"\x1B[38;5;");
        out = putDecimal(out, 16 + m_nearest.IndexOf(color));
        return put(out, u"m");
    }

private:
    NearestColour m_nearest{xtermColours()};
};

// The user's own notation: their template, filled in, before each run of
// one colour; nothing else is marked (it has no larger letter) and the text
// is written as typed. A template that does not read writes nothing.
class TemplateNotation : public PlainNotation
{
public:
    static constexpr qsizetype MaxOpening = ColourTemplate::MaxWrittenUnits;
    static constexpr unsigned StylesWritten = 0;
    static constexpr qsizetype MaxMarks = ColourTemplate::MaxWrittenUnits;
    static constexpr qsizetype MaxCharacter = 2;
    static constexpr qsizetype MaxAtEnd = 0;
    static constexpr bool EndingLargerEndsColor = false;

    explicit TemplateNotation(const ConvertOptions &options)
    {
        QString error;
        m_template = ColourTemplate::Parse(options.colourTemplate, error);
    }

    char16_t *OpenColor(char16_t *out, const Rgb &color) const
    {
        return m_template ? m_template->Write(out, color) : out;
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    static char16_t *OpenLarger(char16_t *out) { return out; }
    static char16_t *CloseLarger(char16_t *out) { return out; }
    static char16_t *LineBreak(char16_t *out) { return put(out, u"\n"); }
    static char16_t *Character(char16_t *out, char32_t c) { return writeCodePoint(out, c); }
    static char16_t *End(char16_t *out, bool) { return out; }

private:
    std::optional<ColourTemplate> m_template;
};

// Where a conversion stands between two pieces of text.
struct ConversionState
{
    int box = 0;
    LetterSizes sizes;
};

// The character rules for text in which every code point is a step of its
// own, with the options fixed at compile time so that the loop carries no
// test for an option that is off: the way nearly all text goes. A high
// surrogate at the very end of the input is taken as a lone one: the caller
// keeps it back when more text may follow. Writes on from `out`, handing
// the buffer on when it fills.
template <class Format, bool Colorize, bool CapsLockOn, bool FirstLetterLarger>
bool convert(const char16_t *in, const char16_t *const inEnd, Format &format, int endBox, ConversionState &state,
             OutputBuffer &buffer, char16_t *&out)
{
    static_assert(Format::MaxPerCharacter < OutputBuffer::Size / 4);
    int box = state.box;
    LetterSizes sizes = state.sizes;
    char16_t *const full = buffer.End() - Format::MaxPerCharacter;

    while (in != inEnd) {
        if (out > full) {
            if (!buffer.Flush(out))
                return false;
            out = buffer.Begin();
        }
        char32_t c = *in++;
        if (c < 0x80) {
            if constexpr (CapsLockOn)
                c = UpperAscii.unit[c];
        } else {
            // A valid surrogate pair is one character; a lone half stands alone.
            if (QChar::isHighSurrogate(c) && in != inEnd && QChar::isLowSurrogate(*in))
                c = QChar::surrogateToUcs4(char16_t(c), *in++);
            if constexpr (CapsLockOn)
                c = QChar::toUpper(c); // simple (one-to-one) mapping; 'ß' stays 'ß'
        }

        if constexpr (Colorize) {
            out = format.Color(out, box);
            box = box == endBox ? 0 : box + 1;
        }
        if constexpr (FirstLetterLarger) {
            // The larger step at a word's first character, the smaller one
            // just after it.
            out = format.Size(out, sizes.Step());
        }
        out = format.Character(out, c);
        sizes.After(c);
    }
    state = ConversionState{box, sizes};
    return true;
}

template <class Format>
using Converter = bool (*)(const char16_t *, const char16_t *, Format &, int, ConversionState &, OutputBuffer &,
                           char16_t *&);

template <class Format>
Converter<Format> pickConverter(const ConvertOptions &options)
{
    static constexpr Converter<Format> converters[8] = {
        convert<Format, false, false, false>, convert<Format, true, false, false>, convert<Format, false, true, false>,
        convert<Format, true, true, false>,   convert<Format, false, false, true>, convert<Format, true, false, true>,
        convert<Format, false, true, true>,   convert<Format, true, true, true>,
    };
    return converters[int(options.colorize) | int(options.capsLockOn) << 1 | int(options.firstLetterLarger) << 2];
}

char32_t firstCodePoint(QStringView units)
{
    if (units.size() > 1 && units[0].isHighSurrogate() && units[1].isLowSurrogate())
        return QChar::surrogateToUcs4(units[0], units[1]);
    return units[0].unicode();
}

char32_t upperCase(char32_t c)
{
    return c < 0x80 ? UpperAscii.unit[c] : QChar::toUpper(c);
}

// The colours of a stretched sequence, step by step: the characters of a
// line (or of the whole text) run from box 0's colour to the end box's
// exactly once. Character j of n sits at p = j * E / (n - 1) boxes and gets
// the colour between boxes floor(p) and floor(p) + 1 at frac(p), mixed in
// the chosen space; a line break takes the colour of the character before
// it in its line (box 0's on an empty line).
class StretchedColours
{
public:
    StretchedColours(const ConvertOptions &options, const PaletteModel &palette, StretchCounts &counts)
        : m_counts(counts)
        , m_space(options.space)
        , m_perLine(options.sequence == ColourSequence::StretchLine)
        , m_endBox(palette.EndBox())
    {
        for (int box = 0; box <= m_endBox; ++box)
            m_colors[size_t(box)] = palette.ColorOf(box);
    }

    // The colour of the step that starts with c.
    Rgb Next(char32_t c)
    {
        // The LF of a CR LF is the same break.
        if (m_lineBreaks.SecondHalf(c))
            return m_breakColor;
        if (!m_inLine)
            startLine();
        if (IsLineBreak(c)) {
            m_inLine = false;
            m_breakColor = m_lastInLine;
            return m_breakColor;
        }
        m_lastInLine = at(m_index++);
        return m_lastInLine;
    }

private:
    void startLine()
    {
        m_inLine = true;
        m_lastInLine = m_colors[0];
        if (m_perLine) {
            m_count = m_counts.NextLineCharacters();
            m_index = 0;
        } else if (!m_counted) {
            m_count = m_counts.TotalCharacters();
            m_counted = true;
        }
    }

    Rgb at(qint64 j) const
    {
        if (m_count <= 1 || m_endBox == 0)
            return m_colors[0];
        // In whole numbers, so that the first and last characters are the
        // two end colours exactly.
        const qint64 span = m_count - 1;
        const qint64 position = std::min(j, span) * m_endBox;
        const qint64 box = position / span;
        const qint64 rest = position % span;
        if (rest == 0)
            return m_colors[size_t(box)];
        return MixColours(m_colors[size_t(box)], m_colors[size_t(box) + 1], double(rest) / double(span), m_space);
    }

    StretchCounts &m_counts;
    SpreadSpace m_space;
    bool m_perLine;
    int m_endBox;
    std::array<Rgb, PaletteModel::BoxCount> m_colors{};
    qint64 m_count = 0;
    qint64 m_index = 0;
    bool m_counted = false;
    bool m_inLine = false;
    LineBreakPairs m_lineBreaks;
    Rgb m_lastInLine;
    Rgb m_breakColor;
};

} // namespace

// The conversion in one format, behind the streaming interface.
class StreamingConverter::Engine
{
public:
    virtual ~Engine() = default;
    virtual bool Feed(QStringView text) = 0;
    virtual bool Finish() = 0;
};

namespace {

// The steps of the text (CharacterSteps) come here. Code points that are
// steps of their own go through the compiled loop of their options when
// the palette cycles; a character of several code points, and every step of
// a stretched sequence, goes through the same rules one step at a time.
template <class Format>
class FormatEngine : public StreamingConverter::Engine, private CharacterSteps::Receiver
{
public:
    FormatEngine(const ConvertOptions &options, const PaletteModel &palette, FragmentSink &sink, StretchCounts *counts)
        : m_options(options)
        , m_format(palette, options)
        , m_convert(pickConverter<Format>(options))
        , m_endBox(palette.EndBox())
        , m_buffer(sink)
        , m_steps(options.wholeCharacters, *this)
    {
        if (options.colorize && options.sequence != ColourSequence::Cycle && counts)
            m_stretch.emplace(options, palette, *counts);
    }

    bool Feed(QStringView text) override
    {
        m_out = m_buffer.Begin();
        if (!m_started) {
            // The text has something: a character is sure to follow.
            m_started = true;
            m_out = m_format.Start(m_out);
        }
        return m_steps.Feed(text) && m_buffer.Flush(m_out);
    }

    bool Finish() override
    {
        m_out = m_buffer.Begin();
        if (!m_steps.Finish() || !makeRoom(Format::MaxAtEnd))
            return false;
        return m_buffer.Flush(m_format.Finish(m_out));
    }

private:
    bool CodePoints(QStringView units) override
    {
        if (!m_stretch) {
            const char16_t *in = units.utf16();
            return m_convert(in, in + units.size(), m_format, m_endBox, m_state, m_buffer, m_out);
        }
        for (qsizetype i = 0; i < units.size();) {
            const qsizetype length =
                units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate() ? 2 : 1;
            if (!step(units.sliced(i, length)))
                return false;
            i += length;
        }
        return true;
    }

    bool Character(QStringView units) override { return step(units); }

    // One step: a colour, a size step and the step's code points.
    bool step(QStringView units)
    {
        if (!makeRoom(Format::MaxPerCharacter))
            return false;
        const char32_t first = firstCodePoint(units);
        if (m_options.colorize) {
            if (m_stretch) {
                m_out = m_format.Color(m_out, m_stretch->Next(first));
            } else {
                m_out = m_format.Color(m_out, m_state.box);
                m_state.box = m_state.box == m_endBox ? 0 : m_state.box + 1;
            }
        }
        if (m_options.firstLetterLarger) {
            m_out = m_format.Size(m_out, m_state.sizes.Step());
        }
        for (qsizetype i = 0; i < units.size();) {
            char32_t c = firstCodePoint(units.sliced(i));
            i += QChar::requiresSurrogates(c) ? 2 : 1;
            if (m_options.capsLockOn)
                c = upperCase(c);
            if (!makeRoom(Format::MaxPerCharacter))
                return false;
            m_out = m_format.Character(m_out, c);
        }
        m_state.sizes.After(first);
        return true;
    }

    bool makeRoom(qsizetype units)
    {
        if (m_out <= m_buffer.End() - units)
            return true;
        if (!m_buffer.Flush(m_out))
            return false;
        m_out = m_buffer.Begin();
        return true;
    }

    ConvertOptions m_options;
    Format m_format;
    Converter<Format> m_convert;
    int m_endBox;
    ConversionState m_state;
    OutputBuffer m_buffer;
    char16_t *m_out = nullptr;
    std::optional<StretchedColours> m_stretch;
    CharacterSteps m_steps;
    bool m_started = false;
};

std::unique_ptr<StreamingConverter::Engine> makeEngine(const ConvertOptions &options, const PaletteModel &palette,
                                                       FragmentSink &sink, OutputFormat format, StretchCounts *counts)
{
    switch (format) {
    case OutputFormat::Css:
        return std::make_unique<FormatEngine<RunFormat<CssNotation>>>(options, palette, sink, counts);
    case OutputFormat::BBCode:
        return std::make_unique<FormatEngine<RunFormat<BBCodeNotation>>>(options, palette, sink, counts);
    case OutputFormat::Ansi:
        return std::make_unique<FormatEngine<RunFormat<AnsiNotation>>>(options, palette, sink, counts);
    case OutputFormat::Hex:
        return std::make_unique<FormatEngine<RunFormat<HexNotation>>>(options, palette, sink, counts);
    case OutputFormat::MiniMessage:
        return std::make_unique<FormatEngine<RunFormat<MiniMessageNotation>>>(options, palette, sink, counts);
    case OutputFormat::Legacy:
        return std::make_unique<FormatEngine<RunFormat<LegacyNotation>>>(options, palette, sink, counts);
    case OutputFormat::Irc:
        return std::make_unique<FormatEngine<RunFormat<IrcNotation>>>(options, palette, sink, counts);
    case OutputFormat::Discord:
        return std::make_unique<FormatEngine<RunFormat<DiscordNotation>>>(options, palette, sink, counts);
    case OutputFormat::Pango:
        return std::make_unique<FormatEngine<RunFormat<PangoNotation>>>(options, palette, sink, counts);
    case OutputFormat::Ansi256:
        return std::make_unique<FormatEngine<RunFormat<Ansi256Notation>>>(options, palette, sink, counts);
    case OutputFormat::Template:
        return std::make_unique<FormatEngine<RunFormat<TemplateNotation>>>(options, palette, sink, counts);
    case OutputFormat::Font: break;
    }
    return std::make_unique<FormatEngine<FontTagFormat>>(options, palette, sink, counts);
}

// A whole text in memory, with the counts a stretched sequence needs read
// from it.
bool convertWhole(QStringView text, const ConvertOptions &options, const PaletteModel &palette, FragmentSink &sink,
                  OutputFormat format, std::optional<CutCounts> cut = std::nullopt)
{
    TextStretchCounts counts(text, options.wholeCharacters, cut);
    StreamingConverter converter(options, palette, sink, format, &counts);
    return converter.Feed(text) && converter.Finish();
}

} // namespace

StreamingConverter::StreamingConverter(const ConvertOptions &options, const PaletteModel &palette, FragmentSink &sink,
                                       OutputFormat format, StretchCounts *counts)
    : m_engine(makeEngine(options, palette, sink, format, counts))
{ }

StreamingConverter::~StreamingConverter() = default;

bool StreamingConverter::Feed(QStringView text)
{
    if (m_failed || m_finished)
        return false;
    if (!text.isEmpty() && !m_engine->Feed(text))
        m_failed = true;
    return !m_failed;
}

bool StreamingConverter::Finish()
{
    if (m_failed || m_finished)
        return false;
    m_finished = true;
    if (!m_engine->Finish())
        m_failed = true;
    return !m_failed;
}

const QList<FormatInfo> &OutputFormats()
{
    // The menu texts are translated where they are shown, in this context.
    static const QList<FormatInfo> formats = {
        {OutputFormat::Font, QLatin1StringView("font"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Classic HTML (font tags)"))},
        {OutputFormat::Css, QLatin1StringView("css"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "HTML with CSS"))},
        {OutputFormat::BBCode, QLatin1StringView("bbcode"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Forum (BBCode)"))},
        {OutputFormat::Ansi, QLatin1StringView("ansi"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Terminal (ANSI colours)"))},
        {OutputFormat::Hex, QLatin1StringView("hex"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Game chat (&#RRGGBB)"))},
        {OutputFormat::MiniMessage, QLatin1StringView("minimessage"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Minecraft (MiniMessage)"))},
        {OutputFormat::Legacy, QLatin1StringView("legacy"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Minecraft (section codes)"))},
        {OutputFormat::Irc, QLatin1StringView("irc"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "IRC (mIRC colours)"))},
        {OutputFormat::Discord, QLatin1StringView("discord"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Discord (ANSI block)"))},
        {OutputFormat::Pango, QLatin1StringView("pango"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "GTK (Pango markup)"))},
        {OutputFormat::Ansi256, QLatin1StringView("ansi256"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Terminal (256 colours)"))},
        // UTF-8, as the translation reads it.
        {OutputFormat::Template, QLatin1StringView("template"),
         QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Custom…"))},
    };
    return formats;
}

const QList<BBCodeSizeInfo> &BBCodeSizes()
{
    // The menu texts are translated where they are shown, in this context.
    static const QList<BBCodeSizeInfo> notations = {
        {BBCodeSize::Scale, QLatin1StringView("scale"),
         QLatin1StringView(QT_TRANSLATE_NOOP("BBCodeSize", "Scale of 1 to 7, [size=4] (vBulletin, XenForo, SMF)")),
         QLatin1StringView("[size=4]")},
        {BBCodeSize::Percent, QLatin1StringView("percent"),
         QLatin1StringView(QT_TRANSLATE_NOOP("BBCodeSize", "Percent, [size=150] (phpBB)")),
         QLatin1StringView("[size=150]")},
        {BBCodeSize::Named, QLatin1StringView("named"),
         QLatin1StringView(QT_TRANSLATE_NOOP("BBCodeSize", "Size name, [size=large] (MyBB)")),
         QLatin1StringView("[size=large]")},
        {BBCodeSize::Tenths, QLatin1StringView("tenths"),
         QLatin1StringView(QT_TRANSLATE_NOOP("BBCodeSize", "Tenths of an em, [size=12] (@bbob)")),
         QLatin1StringView("[size=12]")},
    };
    return notations;
}

const BBCodeSizeInfo &InfoOf(BBCodeSize notation)
{
    return RowOfChoice(BBCodeSizes(), &BBCodeSizeInfo::notation, notation);
}

std::optional<BBCodeSize> BBCodeSizeNamed(QStringView name)
{
    return ChoiceNamed(BBCodeSizes(), &BBCodeSizeInfo::notation, name);
}

const QList<ColourSequenceInfo> &ColourSequences()
{
    static const QList<ColourSequenceInfo> sequences = {
        {ColourSequence::Cycle, QLatin1StringView("cycle"),
         QLatin1StringView(QT_TRANSLATE_NOOP("ColourSequence", "Cycle Through The Boxes"))},
        {ColourSequence::StretchLine, QLatin1StringView("line"),
         QLatin1StringView(QT_TRANSLATE_NOOP("ColourSequence", "Stretch Over Each Line"))},
        {ColourSequence::StretchText, QLatin1StringView("text"),
         QLatin1StringView(QT_TRANSLATE_NOOP("ColourSequence", "Stretch Over The Whole Text"))},
    };
    return sequences;
}

const ColourSequenceInfo &InfoOf(ColourSequence sequence)
{
    return RowOfChoice(ColourSequences(), &ColourSequenceInfo::sequence, sequence);
}

std::optional<ColourSequence> ColourSequenceNamed(QStringView name)
{
    return ChoiceNamed(ColourSequences(), &ColourSequenceInfo::sequence, name);
}

const FormatInfo &InfoOf(OutputFormat format)
{
    return RowOfChoice(OutputFormats(), &FormatInfo::format, format);
}

std::optional<OutputFormat> FormatNamed(QStringView name)
{
    return ChoiceNamed(OutputFormats(), &FormatInfo::format, name);
}

Rgb ColourAsWritten(OutputFormat format, const Rgb &color)
{
    const ColourSet *set = format == OutputFormat::Irc ? &ircColours()
        : format == OutputFormat::Discord              ? &discordColours()
        : format == OutputFormat::Ansi256              ? &xtermColours()
                                                       : nullptr;
    return set ? set->colours[nearestIn(OkLabFromRgb(color), set->labs)] : color;
}

qsizetype NearestColourIndex(const Rgb &color, const QList<Rgb> &colours)
{
    QList<OkLab> labs;
    labs.reserve(colours.size());
    for (const Rgb &c : colours)
        labs.append(OkLabFromRgb(c));
    return nearestIn(OkLabFromRgb(color), labs);
}

bool ConvertText(QStringView text, const ConvertOptions &options, const PaletteModel &palette, FragmentSink &sink,
                 OutputFormat format)
{
    return convertWhole(text, options, palette, sink, format);
}

QString FragmentRecipe::Build() const
{
    StringSink sink(Length());
    convertWhole(text, options, palette, sink, format, cutCounts);
    return sink.TakeString();
}

qsizetype FragmentRecipe::Length() const
{
    CountingSink counter;
    convertWhole(text, options, palette, counter, format, cutCounts);
    return counter.Count();
}

bool FragmentRecipe::WriteUtf8(ByteSink &out) const
{
    Utf8Sink sink(out);
    return WriteTo(sink);
}

bool FragmentRecipe::WriteTo(FragmentSink &sink) const
{
    return convertWhole(text, options, palette, sink, format, cutCounts);
}
