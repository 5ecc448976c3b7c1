// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The terminals' notations: 24-bit ansi, xterm's 256 colours, Discord's
// ansi block.
// Included by conversion.cpp alone, where every format is compiled: the
// names below are its own (internal linkage), as they were when they lived
// in that file.

#include "colour/fixedcolours.h"
#include "html/conversion.h"
#include "html/notations/plain.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct AnsiNotation : PlainNotation
{
    static constexpr char16_t ColorStart[] = u"\x1B[38;2;"; // then R;G;B
    static constexpr char16_t Separator = u';';
    static constexpr char16_t CodeEnd[] = u"m";
    static constexpr char16_t LargerStart[] = u"\x1B[1m";
    static constexpr char16_t LargerEnd[] = u"\x1B[22m";
    static constexpr char16_t Reset[] = u"\x1B[0m";
    static constexpr char16_t Break[] = u"\n";

    // Three decimals and the separators between them.
    static constexpr qsizetype MaxOpening = LengthOf(ColorStart) + 3 * MaxDecimalUnits + 2 + LengthOf(CodeEnd);
    static constexpr qsizetype MaxMarks = LengthOf(LargerEnd) + MaxOpening + LengthOf(LargerStart);
    static constexpr qsizetype MaxCharacter = MaxCodePointUnits;
    static constexpr qsizetype MaxLineBreak = LengthOf(Break);
    static constexpr qsizetype MaxAtEnd = LengthOf(LargerEnd) + LengthOf(Reset);
    static constexpr bool EndingLargerEndsColor = false;
    // The reset before the text's last line breaks: a line-wise reader
    // (head, grep, a pager) keeps it with the last line.
    static constexpr bool HoldsLineBreaks = true;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, ColorStart);
        out = putDecimal(out, color.red);
        *out++ = Separator;
        out = putDecimal(out, color.green);
        *out++ = Separator;
        out = putDecimal(out, color.blue);
        return put(out, CodeEnd);
    }
    // The next colour replaces it; the reset at the end ends the last.
    static char16_t *CloseColor(char16_t *out) { return out; }
    static char16_t *OpenLarger(char16_t *out) { return put(out, LargerStart); }
    static char16_t *CloseLarger(char16_t *out) { return put(out, LargerEnd); }
    static char16_t *LineBreak(char16_t *out) { return put(out, Break); }
    static char16_t *Character(char16_t *out, char32_t c)
    {
        return writeCodePoint(out, isUnwritable(c) ? U'\uFFFD' : c);
    }
    // A reset whenever anything was marked, so that no terminal is left
    // bold or coloured, whatever a mark's end left out.
    static char16_t *End(char16_t *out, bool anythingMarked) { return anythingMarked ? put(out, Reset) : out; }

    // The styles once at the start, in one code; the reset at the end ends
    // them. With Bold chosen the larger letter writes nothing, as its
    // ESC[22m would end the bold.
    static constexpr LargerLetter LargerAs = LargerLetter::Bold;
    static constexpr char16_t CodeStart[] = u"\x1B[";
    static constexpr StyleCodes StyleParameters{u"1;", u"3;", u"4;", u"9;"};
    // The last parameter's separator becomes the code's end.
    static constexpr qsizetype MaxStyles = LengthOf(CodeStart) + LengthOfAll(StyleParameters);
    static char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        out = putStyles(put(out, CodeStart), styles, StyleParameters);
        out[-1] = CodeEnd[0]; // in place of the last parameter's separator
        return out;
    }
};

// Terminals with xterm's 256 colours: ESC[38;5;Nm, N the nearest of colours
// 16 to 255; everything else as the 24-bit ansi format.
class Ansi256Notation : public AnsiNotation
{
public:
    static constexpr const ColourSet &(*Colours)() = &XtermColours;
    Rgb Shown(const Rgb &color) { return m_nearest.Nearest(color); }

    static constexpr char16_t ColorStart[] = u"\x1B[38;5;"; // then the colour's number
    // Within the 24-bit format's opening, whose bounds it keeps.
    static_assert(LengthOf(ColorStart) + MaxDecimalUnits + LengthOf(CodeEnd) <= MaxOpening);

    char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, ColorStart);
        out = putDecimal(out, 16 + m_nearest.IndexOf(color));
        return put(out, CodeEnd);
    }

private:
    NearestColour m_nearest{Colours()};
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
    static constexpr char16_t BlockStart[] = u"```ansi\n";
    static constexpr char16_t BlockEnd[] = u"\n```";
    static constexpr char16_t CodeStart[] = u"\x1B[";
    static constexpr char16_t ColorStart[] = u"\x1B[0;"; // then the styles and the colour
    static constexpr char16_t LargerColorStart[] = u"\x1B[1;";
    static constexpr char16_t LargerStart[] = u"\x1B[1m";
    static constexpr char16_t Reset[] = u"\x1B[0m";
    static constexpr char16_t ColorDigitStart = u'3';
    static constexpr char16_t CodeEnd[] = u"m";
    static constexpr char16_t Break[] = u"\n";
    static constexpr unsigned StylesWritten = BoldStyle | UnderlineStyle;
    // The styles' parameters in a colour code, in the order of the style bits (BoldStyle...).
    static constexpr StyleCodes StyleParameters{u"1;", u"", u"4;", u""};
    // After the code's start: the styles, 3 and the colour's digit, the end.
    static constexpr qsizetype MaxColorCode = LengthOfAll(StyleParameters) + 1 + 1 + LengthOf(CodeEnd);

    static constexpr qsizetype MaxOpening = 0;
    static constexpr qsizetype MaxAtStart = LengthOf(BlockStart);
    // Without colours a bold end and a bold start; with them a bold start
    // with its colour.
    static constexpr qsizetype MaxMarks =
        LengthOf(Reset) + std::max(LengthOf(LargerStart), LengthOf(LargerColorStart) + MaxColorCode);
    // The colour that waits, then the character.
    static constexpr qsizetype MaxCharacter = LengthOf(ColorStart) + MaxColorCode + MaxCodePointUnits;
    static constexpr qsizetype MaxLineBreak = LengthOf(Break);
    // A bold end, the reset, the block's end.
    static constexpr qsizetype MaxAtEnd = LengthOf(Reset) + LengthOf(Reset) + LengthOf(BlockEnd);
    static constexpr bool EndingLargerEndsColor = true;
    // The last parameter's separator becomes the code's end.
    static constexpr qsizetype MaxStyles = LengthOf(CodeStart) + LengthOfAll(StyleParameters);
    static constexpr bool ColorEndsStyles = true;
    static constexpr bool EndingLargerEndsStyles = true;
    static constexpr LargerLetter LargerAs = LargerLetter::Bold;
    // The reset before the text's last line breaks, not on a line of its
    // own in the block.
    static constexpr bool HoldsLineBreaks = true;

    explicit DiscordNotation(const ConvertOptions &options)
        : m_colorize(options.colorize)
    {
        const char16_t *end = putStyles(m_styleCodes.data(), stylesOf(options) & StylesWritten, StyleParameters);
        m_styleCodesLength = end - m_styleCodes.data();
    }

    static constexpr const ColourSet &(*Colours)() = &DiscordColours;
    Rgb Shown(const Rgb &color) { return m_nearest.Nearest(color); }
    static char16_t *Begin(char16_t *out) { return put(out, BlockStart); }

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
            return put(out, LargerStart);
        m_colorWaits = false;
        return colorCode(put(out, LargerColorStart));
    }
    char16_t *CloseLarger(char16_t *out) const { return m_colorize ? out : put(out, Reset); }
    static char16_t *LineBreak(char16_t *out) { return put(out, Break); }
    char16_t *Character(char16_t *out, char32_t c)
    {
        if (m_colorWaits) {
            m_colorWaits = false;
            out = colorCode(put(out, ColorStart));
        }
        return writeCodePoint(out, c == u'`' ? U'\u02CB' : isUnwritable(c) ? U'\uFFFD' : c);
    }
    static char16_t *End(char16_t *out, bool anythingMarked) { return anythingMarked ? put(out, Reset) : out; }
    static char16_t *AfterAll(char16_t *out) { return put(out, BlockEnd); }

    // The colour codes carry the styles; only without colours do they need
    // a code of their own.
    char16_t *OpenStyles(char16_t *out, unsigned) const
    {
        if (m_colorize)
            return out;
        out = put(put(out, CodeStart), styleCodes());
        out[-1] = CodeEnd[0]; // in place of the last parameter's separator
        return out;
    }

private:
    std::u16string_view styleCodes() const { return {m_styleCodes.data(), size_t(m_styleCodesLength)}; }

    // The styles and the colour, after the code's start: "1;4;31m".
    char16_t *colorCode(char16_t *out) const
    {
        out = put(out, styleCodes());
        *out++ = ColorDigitStart;
        *out++ = m_digit;
        return put(out, CodeEnd);
    }

    NearestColour m_nearest{Colours()};
    bool m_colorize;
    bool m_colorWaits = false;
    char16_t m_digit = u'7';
    std::array<char16_t, LengthOfAll(StyleParameters)> m_styleCodes{};
    qsizetype m_styleCodesLength = 0;
};

} // namespace
