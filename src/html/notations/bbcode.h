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

} // namespace
