// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// What every notation of a run format has, unless it says otherwise.
// Included by conversion.cpp alone, where every format is compiled: the
// names below are its own (internal linkage), as they were when they lived
// in that file.

#include "html/outputbuffer.h"

#include <QChar>

namespace {

// Characters that have no place in the output: controls other than the tab
// (a terminal would obey an escape character; HTML5 forbids them), lone
// surrogates and noncharacters. They become U+FFFD.
bool isUnwritable(char32_t c)
{
    return (c < 0x20 && c != u'\t') || (c >= 0x7F && c < 0xA0) || QChar::isSurrogate(c) || (c >= 0xFDD0 && c <= 0xFDEF)
        || (c & 0xFFFE) == 0xFFFE;
}

// What most notations share: any 24-bit colour is written as it is,
// nothing comes before the text, the marks outlast a line break, and no
// style is written until a notation says how.
struct PlainNotation
{
    static constexpr qsizetype MaxAtStart = 0;
    static constexpr bool LineBreakEndsMarks = false;
    static constexpr unsigned StylesWritten = EveryStyle;
    static constexpr qsizetype MaxStyles = 0;
    static constexpr bool ColorEndsStyles = false;
    static constexpr bool EndingLargerEndsStyles = false;
    static constexpr LargerLetter LargerAs = LargerLetter::OneSizeUp;
    static constexpr bool OpeningIsFixed = true;
    static constexpr bool HoldsLineBreaks = false;
    static constexpr qsizetype MaxLineBreak = LengthOf(u"\n");
    // Every colour as it is: no fixed set.
    static constexpr const ColourSet &(*Colours)() = nullptr;

    static Rgb Shown(const Rgb &color) { return color; }
    static char16_t *Begin(char16_t *out) { return out; }
    static char16_t *AfterAll(char16_t *out) { return out; }
    static char16_t *OpenStyles(char16_t *out, unsigned) { return out; }
    static char16_t *CloseStyles(char16_t *out, unsigned) { return out; }
};

} // namespace
