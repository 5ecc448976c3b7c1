// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The engine of the formats that mark runs, over a notation.
// Included by conversion.cpp alone, where every format is compiled: the
// names below are its own (internal linkage), as they were when they lived
// in that file.

#include "html/conversion.h"
#include "html/outputbuffer.h"
#include "palette/palettemodel.h"

#include <QtGlobal>

#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// Each box's colour opening as a notation writes it, made once and then
// copied: with colours on, a run format opens a colour for nearly every
// character. An opening of up to BlockLength units is copied as a block of
// that fixed size, a few moves where a copy of its own length is a call; the
// units past its end are written over by what follows.
template <qsizetype MaxLength>
class BoxOpenings
{
public:
    static constexpr qsizetype BlockLength = 32;
    static constexpr bool CopiedAsBlock = MaxLength <= BlockLength;
    // Units written at most by Copy, the block included.
    static constexpr qsizetype MaxCopied = CopiedAsBlock ? BlockLength : MaxLength;

    // write(out, box) writes box's opening from out and returns the end.
    template <class Write>
    void Make(int boxes, Write write)
    {
        m_units.clear();
        std::array<char16_t, MaxLength> opening;
        for (int box = 0; box < boxes; ++box) {
            m_starts[box] = quint32(m_units.size());
            m_units.insert(m_units.end(), opening.data(), write(opening.data(), box));
        }
        m_starts[boxes] = quint32(m_units.size());
        m_units.resize(m_units.size() + BlockLength); // what the last block reads past its opening
    }

    char16_t *Copy(char16_t *out, int box) const
    {
        const char16_t *const units = m_units.data() + m_starts[box];
        const qsizetype length = m_starts[box + 1] - m_starts[box];
        if constexpr (CopiedAsBlock)
            std::memcpy(out, units, BlockLength * sizeof(char16_t));
        else
            std::memcpy(out, units, size_t(length) * sizeof(char16_t));
        return out + length;
    }

private:
    std::vector<char16_t> m_units;
    std::array<quint32, PaletteModel::BoxCount + 1> m_starts{};
};

// The formats that mark runs: a colour is written where it changes, not
// before every character, and every mark is ended (where the medium ends
// marks) before the next one or at the end. The styles chosen for the whole
// text are the outermost mark, the colour the next, the larger letter the
// inner one. Line breaks are kept as the medium's own and write no mark: a
// CR LF is one line break, a lone CR or LF too.
//
// A Notation says how marks and characters are written; every length is
// counted from the literals it writes (LengthOf):
//   MaxOpening                units of one OpenColor at most
//   MaxMarks                  units of the most marks written before one character
//   MaxCharacter              units of one Character at most, and of one LineBreak
//                             where line breaks are not held
//   MaxAtEnd                  units written at the end at most: the marks' ends,
//                             End and AfterAll
//   EndingLargerEndsColor     whether ending the larger mark ends the colour too
//   OpenColor(out, rgb), CloseColor(out), OpenLarger(out), CloseLarger(out)
//   LineBreak(out), Character(out, c), End(out, anythingMarked)
// and, with PlainNotation's defaults:
//   MaxAtStart, Begin(out)    what comes before everything, once (none)
//   LineBreakEndsMarks        whether the medium forgets every mark at a line break
//   Shown(rgb)                the colour as the medium has it (the colour itself)
//   StylesWritten             the styles the medium has (BoldStyle...; all four)
//   MaxStyles                 units of the styles' start, or of their end, at most
//   OpenStyles(out, styles), CloseStyles(out, styles) (nothing written)
//   ColorEndsStyles           whether a colour code ends the styles: they follow every one
//   EndingLargerEndsStyles    whether ending the larger mark ends the styles: they follow it
//   LargerAs                  how the medium shows the larger letter (a size up): in
//                             its bold (with Bold chosen no larger mark is written,
//                             which would end it) or not at all (no mark is written)
//   Colours                   the medium's fixed set of colours, of which Shown gives
//                             the nearest (none: every colour as it is)
//   OpeningIsFixed            whether OpenColor writes the same for the same colour
//                             whatever came before: then each box's is made once (yes)
//   HoldsLineBreaks           for a medium read line by line: line breaks in a row are
//                             held back (up to MaxHeldLineBreaks), so that a text that
//                             ends with line breaks gets its end marks before them, not
//                             on a line of their own
//   MaxLineBreak              units of one LineBreak at most (a newline's)
//   AfterAll(out)             what comes after everything, the end marks and the
//                             line breaks held back included, once (nothing)
// A notation that writes differently without colours is made with Colorize,
// one that needs the styles in its colours with the options.
template <class Notation>
class RunFormat
{
public:
    // A longer run of line breaks has the marks ended before it and opened
    // again after it.
    static constexpr int MaxHeldLineBreaks = Notation::HoldsLineBreaks ? 32 : 0;
    static constexpr qsizetype MaxAtEnd =
        Notation::MaxAtStart + Notation::MaxStyles + Notation::MaxAtEnd + MaxHeldLineBreaks * Notation::MaxLineBreak;
    static constexpr qsizetype MaxPerCharacter = Notation::MaxAtStart + 2 * Notation::MaxStyles + Notation::MaxMarks
        + Notation::MaxCharacter
        + BoxOpenings<Notation::MaxOpening>::MaxCopied
        // The line breaks held back, and the end marks before them when too many are held.
        + (Notation::HoldsLineBreaks ? MaxAtEnd + Notation::MaxLineBreak : 0);
    // A line break written at once is one character's writing.
    static_assert(Notation::HoldsLineBreaks || Notation::MaxLineBreak <= Notation::MaxCharacter);

    // A notation made of more than the options is given the rest.
    template <class... NotationArguments>
    RunFormat(const PaletteModel &palette, const ConvertOptions &options, const NotationArguments &...arguments)
        : m_notation(makeNotation(options, arguments...))
        , m_styles(stylesOf(options) & Notation::StylesWritten)
        , m_largerShown(Notation::LargerAs != LargerLetter::None
                        && !(Notation::LargerAs == LargerLetter::Bold && (m_styles & BoldStyle)))
        , m_stylesWait(m_styles != 0)
    {
        if constexpr (StylesComeAgain) {
            const char16_t *const end = m_notation.OpenStyles(m_stylesAgain.data(), m_styles);
            m_stylesAgainLength = end - m_stylesAgain.data();
        }
        if (!options.colorize)
            return;
        for (int box = 0; box <= palette.EndBox(); ++box)
            m_colors[box] = m_notation.Shown(palette.ColorOf(box));
        if constexpr (Notation::OpeningIsFixed) {
            m_openings.Make(palette.EndBox() + 1,
                            [this](char16_t *out, int box) { return m_notation.OpenColor(out, m_colors[box]); });
        }
    }

    char16_t *Color(char16_t *out, int box)
    {
        m_nextColor = m_colors[box];
        m_nextBox = box;
        m_colorize = true;
        return out;
    }

    char16_t *Color(char16_t *out, const Rgb &color)
    {
        m_nextColor = m_notation.Shown(color);
        m_nextBox = NoBox;
        m_colorize = true;
        return out;
    }

    char16_t *Size(char16_t *out, unsigned step)
    {
        m_nextLarger = step == Larger && m_largerShown;
        return out;
    }

    // Always within the compiled loop: left to the compiler's budget, the
    // last formats compiled would call it, a call for every character.
    Q_ALWAYS_INLINE char16_t *Character(char16_t *out, char32_t c)
    {
        if constexpr (Notation::MaxAtStart > 0)
            out = begin(out);
        if (IsLineBreak(c)) {
            if (m_lineBreaks.SecondHalf(c))
                return out;
            if constexpr (Notation::HoldsLineBreaks) {
                if (m_heldBreaks == MaxHeldLineBreaks) {
                    // A long run of empty lines: the marks end before it and
                    // are written again after it.
                    out = endMarks(out);
                    out = releaseLineBreaks(out);
                }
            }
            if constexpr (Notation::LineBreakEndsMarks) {
                // Written again before the next line's first character.
                m_colorOpen = m_largerOpen = m_stylesOpen = false;
                m_stylesWait = m_styles != 0;
            } else {
                out = openStyles(out);
            }
            if constexpr (Notation::HoldsLineBreaks) {
                // Written before the next character, or after the end marks.
                ++m_heldBreaks;
                return out;
            }
            return m_notation.LineBreak(out);
        }
        m_lineBreaks.SecondHalf(c); // no break: a LF after it is one of its own
        if constexpr (Notation::HoldsLineBreaks)
            out = releaseLineBreaks(out);
        out = openStyles(out);
        const bool colorChanges = m_colorize && (!m_colorOpen || m_nextColor != m_openColor);
        if (colorChanges || m_nextLarger != m_largerOpen) {
            bool stylesEnded = false;
            if (m_largerOpen) {
                out = m_notation.CloseLarger(out);
                m_largerOpen = false;
                if (Notation::EndingLargerEndsColor)
                    m_colorOpen = false;
                stylesEnded = Notation::EndingLargerEndsStyles;
            }
            if (m_colorize && (colorChanges || !m_colorOpen)) {
                if (m_colorOpen)
                    out = m_notation.CloseColor(out);
                out = openColor(out);
                m_colorOpen = true;
                m_openColor = m_nextColor;
                m_marked = true;
                stylesEnded = stylesEnded || Notation::ColorEndsStyles;
            }
            if (stylesEnded && m_stylesOpen)
                out = stylesAgain(out);
            if (m_nextLarger) {
                out = m_notation.OpenLarger(out);
                m_largerOpen = true;
                m_marked = true;
            }
        }
        return m_notation.Character(out, c);
    }

    char16_t *Finish(char16_t *out)
    {
        if constexpr (Notation::MaxAtStart > 0)
            out = begin(out); // an empty text is still wrapped
        out = endMarks(out);
        if constexpr (Notation::HoldsLineBreaks)
            out = releaseLineBreaks(out);
        return m_notation.AfterAll(out);
    }

    static char16_t *Start(char16_t *out) { return out; }

private:
    using Openings = BoxOpenings<Notation::MaxOpening>;
    static constexpr bool StylesComeAgain = Notation::ColorEndsStyles || Notation::EndingLargerEndsStyles;
    static constexpr int NoBox = -1;

    template <class... NotationArguments>
    static Notation makeNotation(const ConvertOptions &options, const NotationArguments &...arguments)
    {
        if constexpr (sizeof...(NotationArguments) > 0)
            return Notation(options, arguments...);
        else if constexpr (std::is_constructible_v<Notation, const ConvertOptions &>)
            return Notation(options);
        else if constexpr (std::is_constructible_v<Notation, bool>)
            return Notation(options.colorize);
        else
            return Notation();
    }

    // Every mark ended, and the format's end marks; what follows marks
    // afresh.
    char16_t *endMarks(char16_t *out)
    {
        if (m_largerOpen)
            out = m_notation.CloseLarger(out);
        if (m_colorOpen && !(m_largerOpen && Notation::EndingLargerEndsColor))
            out = m_notation.CloseColor(out);
        if (m_stylesOpen)
            out = m_notation.CloseStyles(out, m_styles);
        m_colorOpen = m_largerOpen = m_stylesOpen = false;
        m_stylesWait = m_styles != 0;
        // Whether anything was marked at all, not only whether a mark is
        // still open: a larger letter ended before the end was a mark too.
        out = m_notation.End(out, m_marked);
        m_marked = false;
        return out;
    }

    char16_t *releaseLineBreaks(char16_t *out)
    {
        for (; m_heldBreaks > 0; --m_heldBreaks)
            out = m_notation.LineBreak(out);
        return out;
    }

    char16_t *begin(char16_t *out)
    {
        if (m_begun)
            return out;
        m_begun = true;
        return m_notation.Begin(out);
    }

    char16_t *openColor(char16_t *out)
    {
        if constexpr (Notation::OpeningIsFixed) {
            if (m_nextBox != NoBox)
                return m_openings.Copy(out, m_nextBox);
        }
        return m_notation.OpenColor(out, m_nextColor);
    }

    // The styles once more after a mark that ended them, copied whole: the
    // unused rest is written over by what follows.
    char16_t *stylesAgain(char16_t *out) const
    {
        std::memcpy(out, m_stylesAgain.data(), Notation::MaxStyles * sizeof(char16_t));
        return out + m_stylesAgainLength;
    }

    // The styles before the first character (of each line, where a line
    // break ends them).
    char16_t *openStyles(char16_t *out)
    {
        if (!m_stylesWait)
            return out;
        m_stylesWait = false;
        m_stylesOpen = true;
        // Where a colour code ends them, they follow the first colour.
        if (Notation::ColorEndsStyles && m_colorize)
            return out;
        m_marked = true;
        return m_notation.OpenStyles(out, m_styles);
    }

    Notation m_notation;
    // The chosen styles that the medium has.
    const unsigned m_styles;
    const bool m_largerShown;
    // The palette's colours as the notation shows them.
    std::array<Rgb, PaletteModel::BoxCount> m_colors{};
    Openings m_openings;
    // The styles as written after a mark that ended them, where one does.
    std::array<char16_t, Notation::MaxStyles + 1> m_stylesAgain{};
    qsizetype m_stylesAgainLength = 0;
    // The box of the next colour, or NoBox for a colour between boxes.
    int m_nextBox = NoBox;
    Rgb m_nextColor;
    Rgb m_openColor;
    bool m_colorize = false;
    bool m_nextLarger = false;
    bool m_colorOpen = false;
    bool m_largerOpen = false;
    bool m_stylesWait;
    bool m_stylesOpen = false;
    bool m_marked = false;
    LineBreakPairs m_lineBreaks;
    bool m_begun = false;
    int m_heldBreaks = 0;
};

} // namespace
