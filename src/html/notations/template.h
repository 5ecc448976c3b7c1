// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The user's own notation, a template filled in.
// Included by conversion.cpp alone, where every format is compiled: the
// names below are its own (internal linkage), as they were when they lived
// in that file.

#include "html/colourtemplate.h"
#include "html/conversion.h"
#include "html/notations/plain.h"

#include <algorithm>
#include <optional>

namespace {

// The user's own notation: their template, filled in, before each run of
// one colour; nothing else is marked (it has no larger letter and no
// styles) and the text is written as typed. A template that does not read
// writes nothing.
class TemplateNotation : public PlainNotation
{
public:
    static constexpr qsizetype MaxOpening = ColourTemplate::MaxWrittenUnits;
    static constexpr unsigned StylesWritten = NoStyle;
    static constexpr LargerLetter LargerAs = LargerLetter::None;
    static constexpr qsizetype MaxMarks = ColourTemplate::MaxWrittenUnits;
    static constexpr char16_t Break[] = u"\n";
    static constexpr qsizetype MaxCharacter = std::max(MaxCodePointUnits, LengthOf(Break));
    static constexpr qsizetype MaxLineBreak = LengthOf(Break);
    static constexpr qsizetype MaxAtEnd = 0;
    static constexpr bool EndingLargerEndsColor = false;

    explicit TemplateNotation(const ConvertOptions &options)
    {
        QString error;
        m_template = ColourTemplate::Parse(options.colourTemplate, error);
    }

    char16_t *OpenColor(char16_t *out, const Rgb &color) const
    {
        return m_template ? m_template->Write(out, color) : out;
    }
    static char16_t *CloseColor(char16_t *out) { return out; }
    // Never asked for: it has no larger letter.
    static char16_t *OpenLarger(char16_t *out) { return out; }
    static char16_t *CloseLarger(char16_t *out) { return out; }
    static char16_t *LineBreak(char16_t *out) { return put(out, Break); }
    static char16_t *Character(char16_t *out, char32_t c) { return writeCodePoint(out, c); }
    static char16_t *End(char16_t *out, bool) { return out; }

private:
    std::optional<ColourTemplate> m_template;
};

} // namespace
