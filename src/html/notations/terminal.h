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

#include <array>
#include <string_view>

namespace {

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
    NearestColour m_nearest{XtermColours()};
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

    NearestColour m_nearest{DiscordColours()};
    bool m_colorize;
    bool m_colorWaits = false;
    char16_t m_digit = u'7';
    std::array<char16_t, 4> m_styleCodes{};
    qsizetype m_styleCodesLength = 0;
};

} // namespace
