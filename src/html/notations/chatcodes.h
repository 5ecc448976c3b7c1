// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The chat codes: a game chat's &#RRGGBB, Minecraft's section codes, mIRC's
// colours.
// Included by conversion.cpp alone, where every format is compiled: the
// names below are its own (internal linkage), as they were when they lived
// in that file.

#include "colour/fixedcolours.h"
#include "html/notations/plain.h"

#include <algorithm>

namespace {

struct HexNotation : PlainNotation
{
    static constexpr char16_t ColorStart[] = u"&#"; // then RRGGBB
    static constexpr char16_t LargerStart[] = u"&l";
    static constexpr char16_t Reset[] = u"&r";
    static constexpr char16_t Break[] = u"\n";

    static constexpr qsizetype MaxOpening = LengthOf(ColorStart) + 6;
    static constexpr qsizetype MaxMarks = LengthOf(Reset) + MaxOpening + LengthOf(LargerStart);
    static constexpr qsizetype MaxCharacter = std::max(MaxCodePointUnits, LengthOf(Break));
    static constexpr qsizetype MaxLineBreak = LengthOf(Break);
    static constexpr qsizetype MaxAtEnd = LengthOf(Reset);
    // "&r" resets everything: the colour is written again after it.
    static constexpr bool EndingLargerEndsColor = true;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, ColorStart);
        return putHex(out, color);
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    static char16_t *OpenLarger(char16_t *out) { return put(out, LargerStart); }
    static char16_t *CloseLarger(char16_t *out) { return put(out, Reset); }
    static char16_t *LineBreak(char16_t *out) { return put(out, Break); }
    static char16_t *Character(char16_t *out, char32_t c) { return writeCodePoint(out, c); }
    static char16_t *End(char16_t *out, bool) { return out; }

    // A colour code ends every style, as "&r" does: the styles follow each.
    static constexpr bool ColorEndsStyles = true;
    static constexpr bool EndingLargerEndsStyles = true;
    static constexpr LargerLetter LargerAs = LargerLetter::Bold;
    static constexpr StyleCodes StyleStarts{u"&l", u"&o", u"&n", u"&m"};
    static constexpr qsizetype MaxStyles = LengthOfAll(StyleStarts);
    static char16_t *OpenStyles(char16_t *out, unsigned styles) { return putStyles(out, styles, StyleStarts); }
};

// Minecraft's section codes: §x and the six digits, each after a §, where
// the colour changes; §l after it for the larger letter. A colour code ends
// every style, so the colour after a bold letter is written again even when
// it stays, and ends the bold: there is no reset then. Without colours, §r
// ends the bold. The notation has no escape: a typed § becomes U+FFFD.
class LegacyNotation : public PlainNotation
{
public:
    static constexpr char16_t ColorStart[] = u"\u00A7x"; // then each digit after a §
    static constexpr char16_t Section = u'\u00A7';
    static constexpr char16_t LargerStart[] = u"\u00A7l";
    static constexpr char16_t Reset[] = u"\u00A7r";
    static constexpr char16_t Break[] = u"\n";

    // Each of the six digits after a §.
    static constexpr qsizetype MaxOpening = LengthOf(ColorStart) + 6 * (1 + 1);
    static constexpr qsizetype MaxMarks = LengthOf(Reset) + MaxOpening + LengthOf(LargerStart);
    static constexpr qsizetype MaxCharacter = std::max(MaxCodePointUnits, LengthOf(Break));
    static constexpr qsizetype MaxLineBreak = LengthOf(Break);
    static constexpr qsizetype MaxAtEnd = LengthOf(Reset);
    static constexpr bool EndingLargerEndsColor = true;

    explicit LegacyNotation(bool colorize)
        : m_colorize(colorize)
    { }

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        char16_t digits[6];
        putLowerHex(digits, color);
        out = put(out, ColorStart);
        for (const char16_t digit : digits) {
            *out++ = Section;
            *out++ = digit;
        }
        return out;
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    static char16_t *OpenLarger(char16_t *out) { return put(out, LargerStart); }
    char16_t *CloseLarger(char16_t *out) const { return m_colorize ? out : put(out, Reset); }
    static char16_t *LineBreak(char16_t *out) { return put(out, Break); }
    static char16_t *Character(char16_t *out, char32_t c)
    {
        return writeCodePoint(out, c == u'\u00A7' ? U'\uFFFD' : c);
    }
    static char16_t *End(char16_t *out, bool) { return out; }

    // The styles follow every colour code, and a bold letter's end.
    static constexpr bool ColorEndsStyles = true;
    static constexpr bool EndingLargerEndsStyles = true;
    static constexpr LargerLetter LargerAs = LargerLetter::Bold;
    static constexpr StyleCodes StyleStarts{u"\u00A7l", u"\u00A7o", u"\u00A7n", u"\u00A7m"};
    static constexpr qsizetype MaxStyles = LengthOfAll(StyleStarts);
    static char16_t *OpenStyles(char16_t *out, unsigned styles) { return putStyles(out, styles, StyleStarts); }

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
    static constexpr char16_t Comma[] = u",";
    static constexpr char16_t ColorStart[] = u"\x03"; // then two digits
    static constexpr char16_t Bold[] = u"\x02";
    // Keeps a digit or a comma apart from the colour code before it.
    static constexpr char16_t Apart[] = u"\x02\x02";
    static constexpr char16_t CommaApart[] = u"\x02\x02,";
    static constexpr char16_t Reset[] = u"\x0F";
    static constexpr char16_t Break[] = u"\n";

    // A held comma, the code and its two digits.
    static constexpr qsizetype MaxOpening = LengthOf(Comma) + LengthOf(ColorStart) + 2;
    // A held comma with its separator, a bold end, a colour code, a bold start.
    static constexpr qsizetype MaxMarks =
        LengthOf(CommaApart) + LengthOf(Bold) + LengthOf(ColorStart) + 2 + LengthOf(Bold);
    static constexpr qsizetype MaxCharacter = std::max(LengthOf(CommaApart), LengthOf(Apart)) + MaxCodePointUnits;
    // A held comma, a bold end, the reset.
    static constexpr qsizetype MaxAtEnd = LengthOf(Comma) + LengthOf(Bold) + LengthOf(Reset);
    static constexpr bool EndingLargerEndsColor = false;
    static constexpr bool LineBreakEndsMarks = true;
    // ^O before the text's last line breaks: alone on a line, it would be
    // sent as a message that looks empty.
    static constexpr bool HoldsLineBreaks = true;
    static constexpr qsizetype MaxLineBreak = LengthOf(Comma) + LengthOf(Break);

    static constexpr const ColourSet &(*Colours)() = &IrcColours;
    Rgb Shown(const Rgb &color) { return m_nearest.Nearest(color); }

    char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = release(out);
        const int number = m_nearest.IndexOf(color);
        out = put(out, ColorStart);
        *out++ = char16_t(u'0' + number / 10);
        *out++ = char16_t(u'0' + number % 10);
        m_afterCode = true;
        return out;
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    char16_t *OpenLarger(char16_t *out) { return put(release(out), Bold); }
    char16_t *CloseLarger(char16_t *out) { return put(release(out), Bold); }
    char16_t *LineBreak(char16_t *out) { return put(release(out), Break); }

    // Control characters become U+FFFD: a typed ^C, ^B or ^O cannot mark.
    char16_t *Character(char16_t *out, char32_t c)
    {
        const bool digit = c >= u'0' && c <= u'9';
        if (m_heldComma) {
            m_heldComma = false;
            out = digit ? put(out, CommaApart) : put(out, Comma);
        } else if (m_afterCode) {
            m_afterCode = false;
            // Whether a comma needs keeping apart shows only with the next
            // character.
            if (c == u',') {
                m_heldComma = true;
                return out;
            }
            if (digit)
                out = put(out, Apart);
        }
        return writeCodePoint(out, isUnwritable(c) ? U'\uFFFD' : c);
    }

    char16_t *End(char16_t *out, bool anythingMarked)
    {
        out = release(out);
        return anythingMarked ? put(out, Reset) : out;
    }

    // Toggles at the start of each line, ended by the line or by ^O. With
    // Bold chosen the larger letter toggles nothing.
    static constexpr LargerLetter LargerAs = LargerLetter::Bold;
    static constexpr StyleCodes StyleStarts{u"\x02", u"\x1D", u"\x1F", u"\x1E"};
    // A held comma, then the toggles.
    static constexpr qsizetype MaxStyles = LengthOf(Comma) + LengthOfAll(StyleStarts);
    char16_t *OpenStyles(char16_t *out, unsigned styles) { return putStyles(release(out), styles, StyleStarts); }

private:
    // Before anything but a character: a held comma is followed by no digit.
    char16_t *release(char16_t *out)
    {
        m_afterCode = false;
        if (!m_heldComma)
            return out;
        m_heldComma = false;
        return put(out, Comma);
    }

    NearestColour m_nearest{Colours()};
    bool m_afterCode = false;
    bool m_heldComma = false;
};

} // namespace
