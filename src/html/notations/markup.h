// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The markup notations: HTML with CSS, MiniMessage, Pango.
// Included by conversion.cpp alone, where every format is compiled: the
// names below are its own (internal linkage), as they were when they lived
// in that file.

#include "html/notations/plain.h"

#include <string_view>

namespace {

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

} // namespace
