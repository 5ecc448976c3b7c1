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

namespace {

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

    NearestColour m_nearest{IrcColours()};
    bool m_afterCode = false;
    bool m_heldComma = false;
};

} // namespace
