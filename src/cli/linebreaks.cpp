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
        if (u != u'\r' && u != u'\n' && (u < FirstOtherBreak || !isOtherBreak(u))) {
            *out++ = u;
            m_afterCr = false;
            m_lineAfterCr = false;
            continue;
        }
        if (u == u'\n') {
            if (!m_lineAfterCr)
                ++m_line;
            m_lineAfterCr = false;
            if (m_afterCr) {
                // The LF of a CR LF whose CR has been written out already.
                m_afterCr = false;
                continue;
            }
        } else if (u == u'\r') {
            ++m_line;
            m_afterCr = true;
            m_lineAfterCr = true;
        } else {
            m_afterCr = false;
            m_lineAfterCr = false;
        }
        *out++ = u'\r';
        *out++ = u'\n';
    }
    return out;
}

void LineBreaks::StartFile()
{
    m_line = 1;
    m_lineAfterCr = false;
}
