// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The low-level writers every format writes with, and the buffer they
// fill: hex pairs, literals, decimals, code points, the styles' codes.
// Included by conversion.cpp alone, where every format is compiled: the
// names below are its own (internal linkage), as they were when they lived
// in that file.

#include "colour/rgb.h"
#include "html/conversion.h"
#include "html/fragmentsink.h"
#include "html/textrules.h"

#include <QChar>

#include <array>
#include <cstring>
#include <string_view>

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

// The units writeCodePoint writes at most: a surrogate pair.
constexpr qsizetype MaxCodePointUnits = 2;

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

// The styles chosen for the whole text, as bits (BoldStyle...).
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

// The units `put` writes for a literal: its length without the closing
// zero. The notations' longest writes are counted with it from the very
// literals they write.
template <std::size_t N>
constexpr qsizetype LengthOf(const char16_t (&)[N])
{
    return qsizetype(N - 1);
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

// The units of all of a table's codes: the most that putStyles or
// putStyleEnds writes with it.
constexpr qsizetype LengthOfAll(const StyleCodes &codes)
{
    qsizetype length = 0;
    for (const std::u16string_view code : codes)
        length += qsizetype(code.size());
    return length;
}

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

// The digits putDecimal writes at most: it is given 0 to 999 (a colour's
// component, a colour's number).
constexpr qsizetype MaxDecimalUnits = 3;

char16_t *putDecimal(char16_t *out, int v)
{
    if (v >= 100)
        *out++ = char16_t(u'0' + v / 100);
    if (v >= 10)
        *out++ = char16_t(u'0' + v / 10 % 10);
    *out++ = char16_t(u'0' + v % 10);
    return out;
}

} // namespace
