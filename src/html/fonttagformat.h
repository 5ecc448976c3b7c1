// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The classic fragment's format, which writes before every character.
// Included by conversion.cpp alone, where every format is compiled: the
// names below are its own (internal linkage), as they were when they lived
// in that file.

#include "html/conversion.h"
#include "html/fonttags.h"
#include "html/outputbuffer.h"
#include "palette/palettemodel.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// The classic fragment: <font color="RRGGBB"> before every character,
// <font size=+1> / <font size=-1> for the size steps, a CR written as a space
// and a LF not at all, and no element ever closed. The styles' tags (<b>,
// <i>, <u>, <s>) open a text that has anything, never closed either.
class FontTagFormat
{
public:
    static constexpr qsizetype ColorTagLength = FontColorTagLength;
    static constexpr qsizetype SizeTagLength = FontSizeTagLength;
    // A colour tag, a size tag and the character's units.
    static constexpr qsizetype MaxPerCharacter = ColorTagLength + SizeTagLength + MaxCodePointUnits;
    static constexpr qsizetype MaxAtEnd = 0;
    // What a browser shows of it: every style, the larger letter a size up,
    // every colour as it is.
    static constexpr unsigned StylesWritten = EveryStyle;
    static constexpr LargerLetter LargerAs = LargerLetter::OneSizeUp;
    static constexpr const ColourSet &(*Colours)() = nullptr;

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
    char16_t *Start(char16_t *out) const { return putStyles(out, m_styles, FontStyleTags); }

    static char16_t *Finish(char16_t *out) { return out; }

private:
    using ColorTag = std::array<char16_t, ColorTagLength>;

    // "-1" at index 0, "+1" at index 16, so that step & 1 picks the tag.
    static constexpr char16_t SizeTags[] = u"<font size=-1>\0\0<font size=+1>";
    static_assert(SizeTagLength <= 16 && std::size(SizeTags) > 16 + SizeTagLength);
    static_assert(std::u16string_view(SizeTags, SizeTagLength).substr(0, FontSizeTagStartLength) == FontSizeTagStart
                  && std::u16string_view(SizeTags + 16, SizeTagLength).substr(0, FontSizeTagStartLength)
                      == FontSizeTagStart
                  && SizeTags[SizeTagLength - 1] == FontSizeTagEnd[0]
                  && SizeTags[16 + SizeTagLength - 1] == FontSizeTagEnd[0]);

    static ColorTag makeColorTag(const Rgb &color)
    {
        ColorTag tag{};
        put(putHex(put(tag.data(), FontColorTagStart), color), FontColorTagEnd);
        return tag;
    }

    std::array<ColorTag, PaletteModel::BoxCount> m_colorTags{};
    unsigned m_styles;
};

} // namespace
