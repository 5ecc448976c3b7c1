// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/textrules.h"

#include <QtGlobal>

// Line breaks as the window's text box holds them once a text is pasted
// into it: every break is CR LF. A LF, a CR LF and a lone CR are one break
// each, and so are the line and paragraph separators (U+2028, U+2029) and
// the two characters the text box takes for frame boundaries (U+FDD0,
// U+FDD1). Everything else passes unchanged.
//
// Fed in pieces: a CR at the end of one piece and a LF at the start of the
// next are one break, even across two input files, which are read as one
// text. Line numbers, for messages, count per file as an editor does: LF,
// CR LF and a lone CR end a line.
class LineBreaks
{
public:
    // Each unit gives at most two: `out` needs room for 2 * size units.
    static constexpr qsizetype RoomNeeded(qsizetype size) { return 2 * size; }

    char16_t *Normalise(const char16_t *in, qsizetype size, char16_t *out);

    // A new input file: its lines count from 1.
    void StartFile();
    // The line the text of the present file has reached, from 1.
    qint64 Line() const { return m_line; }

private:
    LineBreakPairs m_breaks;     // across the files, read as one text
    LineBreakPairs m_fileBreaks; // within the present file, for its lines
    qint64 m_line = 1;
};
