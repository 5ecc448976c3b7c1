// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/utf8decoder.h"

#include "common/utf8lead.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t HighBits = 0x8080808080808080ull;

char16_t *writeCode(char16_t *out, char32_t code)
{
    if (code < 0x10000) {
        *out++ = char16_t(code);
    } else {
        code -= 0x10000;
        *out++ = char16_t(0xD800 + (code >> 10));
        *out++ = char16_t(0xDC00 + (code & 0x3FF));
    }
    return out;
}

} // namespace

char16_t *Utf8Decoder::Decode(const char *bytes, qsizetype size, char16_t *out)
{
    if (m_failed)
        return out;
    const auto *const begin = reinterpret_cast<const unsigned char *>(bytes);
    const unsigned char *in = begin;
    const unsigned char *const end = begin + size;

    while (in != end) {
        if (m_needed == 0) {
            // Plain ASCII eight bytes at a time: most text is mostly that.
            while (end - in >= 8) {
                std::uint64_t word;
                std::memcpy(&word, in, sizeof word);
                if (word & HighBits)
                    break;
                for (int i = 0; i < 8; ++i)
                    out[i] = in[i];
                out += 8;
                in += 8;
            }
            if (in == end)
                break;
            const unsigned char lead = *in;
            if (lead < 0x80) {
                *out++ = lead;
                ++in;
                continue;
            }
            m_sequenceStart = m_consumed + (in - begin);
            const Utf8Lead sequence = Utf8LeadOf(lead);
            if (sequence.length == 0)
                return fail(m_sequenceStart, out);
            m_needed = sequence.length - 1;
            m_code = sequence.payload;
            m_lowest = sequence.lowest;
            m_highest = sequence.highest;
            ++in;
            continue;
        }
        const unsigned char next = *in;
        if (next < m_lowest || next > m_highest)
            return fail(m_sequenceStart, out);
        m_lowest = 0x80;
        m_highest = 0xBF;
        m_code = (m_code << 6) | (next & 0x3F);
        ++in;
        if (--m_needed == 0)
            out = writeCode(out, m_code);
    }
    m_consumed += size;
    return out;
}

bool Utf8Decoder::Finish()
{
    if (!m_failed && m_needed != 0) {
        fail(m_sequenceStart, nullptr);
        m_failedAtEnd = true;
    }
    return !m_failed;
}

char16_t *Utf8Decoder::fail(qint64 offset, char16_t *out)
{
    m_failed = true;
    m_errorOffset = offset;
    return out;
}
