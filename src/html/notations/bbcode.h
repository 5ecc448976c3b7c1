// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The forums' notation, BBCode.
// Included by conversion.cpp alone, where every format is compiled: the
// names below are its own (internal linkage), as they were when they lived
// in that file.

#include "html/conversion.h"
#include "html/notations/plain.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

class BBCodeNotation : public PlainNotation
{
public:
    static constexpr char16_t ColorStart[] = u"[color=#"; // then RRGGBB
    static constexpr char16_t TagEnd[] = u"]";
    static constexpr char16_t ColorEnd[] = u"[/color]";
    // The longest of the larger letter's openings in BBCodeSizes().
    static constexpr char16_t LongestLargerStart[] = u"[size=large]";
    static constexpr char16_t LargerEnd[] = u"[/size]";
    static constexpr char16_t Break[] = u"\n";

    static constexpr qsizetype MaxOpening = LengthOf(ColorStart) + 6 + LengthOf(TagEnd);
    // The larger letter's end and the colour's, a colour and a larger letter.
    static constexpr qsizetype MaxMarks =
        LengthOf(LargerEnd) + LengthOf(ColorEnd) + MaxOpening + LengthOf(LongestLargerStart);
    static constexpr qsizetype MaxCharacter = std::max(MaxCodePointUnits, LengthOf(Break));
    static constexpr qsizetype MaxLineBreak = LengthOf(Break);
    static constexpr qsizetype MaxAtEnd = LengthOf(LargerEnd) + LengthOf(ColorEnd);
    static constexpr bool EndingLargerEndsColor = false;

    static char16_t *OpenColor(char16_t *out, const Rgb &color)
    {
        out = put(out, ColorStart);
        out = putHex(out, color);
        return put(out, TagEnd);
    }
    static char16_t *CloseColor(char16_t *out) { return put(out, ColorEnd); }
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
    static char16_t *CloseLarger(char16_t *out) { return put(out, LargerEnd); }
    static char16_t *LineBreak(char16_t *out) { return put(out, Break); }
    static char16_t *Character(char16_t *out, char32_t c) { return writeCodePoint(out, c); }
    static char16_t *End(char16_t *out, bool) { return out; }

    static constexpr StyleCodes StyleStarts{u"[b]", u"[i]", u"[u]", u"[s]"};
    static constexpr StyleCodes StyleEnds{u"[/b]", u"[/i]", u"[/u]", u"[/s]"};
    static constexpr qsizetype MaxStyles = std::max(LengthOfAll(StyleStarts), LengthOfAll(StyleEnds));
    static char16_t *OpenStyles(char16_t *out, unsigned styles) { return putStyles(out, styles, StyleStarts); }
    static char16_t *CloseStyles(char16_t *out, unsigned styles) { return putStyleEnds(out, styles, StyleEnds); }

private:
    std::array<char16_t, LengthOf(LongestLargerStart)> m_opening{};
    qsizetype m_openingLength = 0;
};

} // namespace
