// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/linebreaks.h"

namespace {

// Below the lowest unit that needs a look, apart from CR and LF.
constexpr char16_t FirstOtherBreak = 0x2028;

bool isOtherBreak(char16_t u)
{
    return u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

} // namespace

char16_t *LineBreaks::Normalise(const char16_t *in, qsizetype size, char16_t *out)
{
    const char16_t *const end = in + size;
    while (in != end) {
        const char16_t u = *in++;
        if (!IsLineBreak(u) && (u < FirstOtherBreak || !isOtherBreak(u))) {
            // No break: a LF after it is one of its own.
            m_breaks.SecondHalf(u);
            m_fileBreaks.SecondHalf(u);
            *out++ = u;
            continue;
        }
        const bool secondHalf = m_breaks.SecondHalf(u);
        const bool secondHalfInFile = m_fileBreaks.SecondHalf(u);
        if (IsLineBreak(u) && !secondHalfInFile)
            ++m_line;
        // The LF of a CR LF whose CR has been written out already.
        if (secondHalf)
            continue;
        *out++ = u'\r';
        *out++ = u'\n';
    }
    return out;
}

void LineBreaks::StartFile()
{
    m_line = 1;
    m_fileBreaks = LineBreakPairs();
}
