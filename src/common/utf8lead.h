// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// What a byte that starts a UTF-8 sequence of more than one byte asks of the
// rest, as strictly as Unicode reads UTF-8: the second byte's range rules out
// overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4);
// C0, C1 and F5-FF never start a sequence. The text's decoder and the file
// names carried as bytes read UTF-8 by this one rule.
struct Utf8Lead
{
    int length = 0;              // of the whole sequence, 2-4; 0: the byte starts none
    unsigned char lowest = 0x80; // the second byte's range
    unsigned char highest = 0xBF;
    unsigned char payload = 0; // the bits of the lead byte that carry the code point
};

constexpr Utf8Lead Utf8LeadOf(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF, static_cast<unsigned char>(lead & 0x1F)};
    if (lead >= 0xE0 && lead <= 0xEF) {
        return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF), static_cast<unsigned char>(lead & 0x0F)};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF), static_cast<unsigned char>(lead & 0x07)};
    }
    return {};
}
