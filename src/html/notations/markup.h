// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The markup notations: HTML with CSS, MiniMessage, Pango.
// Included by conversion.cpp alone, where every format is compiled: the
// names below are its own (internal linkage), as they were when they lived
// in that file.

#include "colour/fixedcolours.h"
#include "html/conversion.h"
#include "html/notations/plain.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

struct CssNotation : PlainNotation
{
    static constexpr char16_t ColorStart[] = u"<span style=\"color:#"; // then RRGGBB
    static constexpr char16_t StartEnd[] = u"\">";
    static constexpr char16_t SpanEnd[] = u"</span>";
    static constexpr char16_t LargerStart[] = u"<span style=\"font-size:larger\">";
    static constexpr char16_t Break[] = u"<br>";
    static constexpr char16_t Ampersand[] = u"&amp;";
    static constexpr char16_t LessThan[] = u"&lt;";
    static constexpr char16_t GreaterThan[] = u"&gt;";

    static constexpr qsizetype MaxOpening = LengthOf(ColorStart) + 6 + LengthOf(StartEnd);
    // The larger letter's end and the colour's, a colour and a larger letter.
    static constexpr qsizetype MaxMarks = LengthOf(SpanEnd) + LengthOf(SpanEnd) + MaxOpening + LengthOf(LargerStart);
    static constexpr qsizetype MaxCharacter =
        std::max({LengthOf(Ampersand), LengthOf(LessThan), LengthOf(GreaterThan), LengthOf(Break), MaxCodePointUnits});
    static constexpr qsizetype MaxLineBreak = LengthOf(Break);
    static constexpr qsizetype MaxAtEnd = LengthOf(SpanEnd) + LengthOf(SpanEnd);
    static constexpr bool EndingLargerEndsColor = false;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, ColorStart);
        out = putHex(out, color);
        return put(out, StartEnd);
    }
    static char16_t *CloseColor(char16_t *out) { return put(out, SpanEnd); }
    static char16_t *OpenLarger(char16_t *out) { return put(out, LargerStart); }
    static char16_t *CloseLarger(char16_t *out) { return put(out, SpanEnd); }
    static char16_t *LineBreak(char16_t *out) { return put(out, Break); }

    // One span around everything; underline and line-through share the one
    // text-decoration.
    static constexpr char16_t StylesStart[] = u"<span style=\"";
    static constexpr char16_t Bold[] = u"font-weight:bold";
    static constexpr char16_t Italic[] = u"font-style:italic";
    static constexpr char16_t Decoration[] = u"text-decoration:";
    static constexpr char16_t Underline[] = u"underline";
    static constexpr char16_t LineThrough[] = u"line-through";
    static constexpr char16_t PropertySeparator = u';';
    static constexpr char16_t LineSeparator = u' ';
    static constexpr qsizetype MaxStyles = LengthOf(StylesStart) + LengthOf(Bold) + 1 + LengthOf(Italic) + 1
        + LengthOf(Decoration) + LengthOf(Underline) + 1 + LengthOf(LineThrough) + LengthOf(StartEnd);
    static_assert(LengthOf(SpanEnd) <= MaxStyles);
    static char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        out = put(out, StylesStart);
        const char16_t *const properties = out;
        const auto next = [&](std::u16string_view property) {
            if (out != properties)
                *out++ = PropertySeparator;
            out = put(out, property);
        };
        if (styles & BoldStyle)
            next(Bold);
        if (styles & ItalicStyle)
            next(Italic);
        if (styles & (UnderlineStyle | StrikeStyle)) {
            next(Decoration);
            if (styles & UnderlineStyle)
                out = put(out, Underline);
            if ((styles & UnderlineStyle) && (styles & StrikeStyle))
                *out++ = LineSeparator;
            if (styles & StrikeStyle)
                out = put(out, LineThrough);
        }
        return put(out, StartEnd);
    }
    static char16_t *CloseStyles(char16_t *out, unsigned) { return put(out, SpanEnd); }
    static char16_t *Character(char16_t *out, char32_t c)
    {
        switch (c) {
        case u'&': return put(out, Ampersand);
        case u'<': return put(out, LessThan);
        case u'>': return put(out, GreaterThan);
        default: return writeCodePoint(out, isUnwritable(c) ? U'\uFFFD' : c);
        }
    }
    static char16_t *End(char16_t *out, bool) { return out; }
};

// How another format's medium shows the text, as HTML with CSS for the
// Preview (ShownAsCss): each colour as the medium has it, the larger letter
// as it shows it, given by the format's row; the styles are the options'.
class ShownCssNotation : public CssNotation
{
public:
    // Qt's rich text reads no relative font sizes: "large" is one step up.
    static constexpr char16_t LargeStart[] = u"<span style=\"font-size:large\">";
    static constexpr char16_t BoldStart[] = u"<span style=\"font-weight:bold\">";
    static constexpr qsizetype MaxMarks =
        LengthOf(SpanEnd) + LengthOf(SpanEnd) + MaxOpening + std::max(LengthOf(LargeStart), LengthOf(BoldStart));

    ShownCssNotation(const ConvertOptions &, const FormatInfo &shown)
        : m_larger(shown.larger)
    {
        if (shown.colours)
            m_nearest.emplace(shown.colours());
    }

    Rgb Shown(const Rgb &color) { return m_nearest ? m_nearest->Nearest(color) : color; }
    // Asked for only where the medium shows a larger letter.
    char16_t *OpenLarger(char16_t *out) const
    {
        return m_larger == LargerLetter::Bold ? put(out, BoldStart) : put(out, LargeStart);
    }

private:
    LargerLetter m_larger;
    std::optional<NearestColour> m_nearest;
};

// Minecraft's MiniMessage: <#rrggbb> where the colour changes (the next one
// replaces it), <b>...</b> for the larger letter, <newline> for a line
// break. A typed "<" or "\" is written after a "\", so that the text can
// open no tag.
struct MiniMessageNotation : PlainNotation
{
    static constexpr char16_t ColorStart[] = u"<#"; // then rrggbb
    static constexpr char16_t ColorEnd[] = u">";
    static constexpr char16_t LargerStart[] = u"<b>";
    static constexpr char16_t LargerEnd[] = u"</b>";
    static constexpr char16_t Break[] = u"<newline>";
    static constexpr char16_t Escape = u'\\';

    static constexpr qsizetype MaxOpening = LengthOf(ColorStart) + 6 + LengthOf(ColorEnd);
    static constexpr qsizetype MaxMarks = LengthOf(LargerEnd) + MaxOpening + LengthOf(LargerStart);
    // An escaped character, or a line break.
    static constexpr qsizetype MaxCharacter = std::max(1 + MaxCodePointUnits, LengthOf(Break));
    static constexpr qsizetype MaxLineBreak = LengthOf(Break);
    static constexpr qsizetype MaxAtEnd = LengthOf(LargerEnd);
    static constexpr bool EndingLargerEndsColor = false;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, ColorStart);
        out = putLowerHex(out, color);
        return put(out, ColorEnd);
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    static char16_t *OpenLarger(char16_t *out) { return put(out, LargerStart); }
    static char16_t *CloseLarger(char16_t *out) { return put(out, LargerEnd); }
    static char16_t *LineBreak(char16_t *out) { return put(out, Break); }
    static char16_t *Character(char16_t *out, char32_t c)
    {
        if (c == u'<' || c == u'\\')
            *out++ = Escape;
        return writeCodePoint(out, c);
    }
    static char16_t *End(char16_t *out, bool) { return out; }

    static constexpr LargerLetter LargerAs = LargerLetter::Bold;
    static constexpr StyleCodes StyleStarts{u"<b>", u"<i>", u"<u>", u"<st>"};
    static constexpr StyleCodes StyleEnds{u"</b>", u"</i>", u"</u>", u"</st>"};
    static constexpr qsizetype MaxStyles = std::max(LengthOfAll(StyleStarts), LengthOfAll(StyleEnds));
    static char16_t *OpenStyles(char16_t *out, unsigned styles) { return putStyles(out, styles, StyleStarts); }
    static char16_t *CloseStyles(char16_t *out, unsigned styles) { return putStyleEnds(out, styles, StyleEnds); }
};

// GTK's Pango markup, which is XML: a run of one colour in
// <span foreground="#RRGGBB">, the larger letter in <big> inside it, the
// markup characters escaped, a line break a newline. Control characters
// other than the tab and noncharacters, which XML forbids, become U+FFFD.
struct PangoNotation : PlainNotation
{
    static constexpr char16_t ColorStart[] = u"<span foreground=\"#"; // then RRGGBB
    static constexpr char16_t StartEnd[] = u"\">";
    static constexpr char16_t SpanEnd[] = u"</span>";
    static constexpr char16_t LargerStart[] = u"<big>";
    static constexpr char16_t LargerEnd[] = u"</big>";
    static constexpr char16_t Break[] = u"\n";

    static constexpr qsizetype MaxOpening = LengthOf(ColorStart) + 6 + LengthOf(StartEnd);
    // The larger letter's end and the colour's, a colour and a larger letter.
    static constexpr qsizetype MaxMarks = LengthOf(LargerEnd) + LengthOf(SpanEnd) + MaxOpening + LengthOf(LargerStart);
    // The same escapes as HTML's.
    static constexpr qsizetype MaxCharacter = CssNotation::MaxCharacter;
    static constexpr qsizetype MaxLineBreak = LengthOf(Break);
    static constexpr qsizetype MaxAtEnd = LengthOf(LargerEnd) + LengthOf(SpanEnd);
    static constexpr bool EndingLargerEndsColor = false;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, ColorStart);
        out = putHex(out, color);
        return put(out, StartEnd);
    }
    static char16_t *CloseColor(char16_t *out) { return put(out, SpanEnd); }
    static char16_t *OpenLarger(char16_t *out) { return put(out, LargerStart); }
    static char16_t *CloseLarger(char16_t *out) { return put(out, LargerEnd); }
    static char16_t *LineBreak(char16_t *out) { return put(out, Break); }
    static char16_t *Character(char16_t *out, char32_t c) { return CssNotation::Character(out, c); }
    static char16_t *End(char16_t *out, bool) { return out; }

    // The styles' attributes on one span around everything.
    static constexpr char16_t StylesStart[] = u"<span";
    static constexpr StyleCodes StyleAttributes{u" weight=\"bold\"", u" style=\"italic\"", u" underline=\"single\"",
                                                u" strikethrough=\"true\""};
    static constexpr char16_t StylesEnd[] = u">";
    static constexpr qsizetype MaxStyles = LengthOf(StylesStart) + LengthOfAll(StyleAttributes) + LengthOf(StylesEnd);
    static_assert(LengthOf(SpanEnd) <= MaxStyles);
    static char16_t *OpenStyles(char16_t *out, unsigned styles)
    {
        out = putStyles(put(out, StylesStart), styles, StyleAttributes);
        return put(out, StylesEnd);
    }
    static char16_t *CloseStyles(char16_t *out, unsigned) { return put(out, SpanEnd); }
};

} // namespace
