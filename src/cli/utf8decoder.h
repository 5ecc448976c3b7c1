// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QtGlobal>

// UTF-8 to UTF-16, fed in chunks of any size: a sequence may be cut
// anywhere between two chunks. Strict, as iconv is: an overlong form, a
// surrogate (U+D800-U+DFFF), a value above U+10FFFF, a stray continuation
// byte or a sequence cut short stops the decoding at the first byte of the
// bad sequence, and nothing after it is decoded.
class Utf8Decoder
{
public:
    // Each byte gives at most one unit, and a sequence begun in an earlier
    // chunk at most one more: `out` needs room for size + 1 units.
    static constexpr qsizetype RoomNeeded(qsizetype size) { return size + 1; }

    // Decodes the next chunk onto `out` and returns the end of what was
    // written: everything up to a bad sequence, nothing once one was met.
    char16_t *Decode(const char *bytes, qsizetype size, char16_t *out);
    // After the last chunk: false when the text ends inside a sequence.
    bool Finish();

    bool Failed() const { return m_failed; }
    // Whether the fault is a sequence that the end of the text cut short.
    bool FailedAtEnd() const { return m_failedAtEnd; }
    // The byte offset, counted from 0, of the first byte of the bad sequence.
    qint64 ErrorOffset() const { return m_errorOffset; }

private:
    char16_t *fail(qint64 offset, char16_t *out);

    qint64 m_consumed = 0; // bytes of the earlier chunks
    qint64 m_sequenceStart = 0;
    char32_t m_code = 0;
    int m_needed = 0; // continuation bytes still to come
    unsigned char m_lowest = 0x80;
    unsigned char m_highest = 0xBF;
    bool m_failed = false;
    bool m_failedAtEnd = false;
    qint64 m_errorOffset = -1;
};
