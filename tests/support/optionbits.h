// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The options as bits, so that a table can name any set of them and a loop
// can run through them: one meaning for each bit in every test. A clear bit
// leaves its option as ConvertOptions has it, so that OptionsFrom(NoBits) is
// ConvertOptions(). Header-only.

#include "html/conversion.h"

enum OptionBit {
    NoBits = 0,
    // The main window's three check boxes.
    ColorizeBit = 1,
    CapsBit = 2,   // CAPS LOCK ON
    LargerBit = 4, // First Letter Larger
    CheckBoxBits = ColorizeBit | CapsBit | LargerBit,
    // A colour step for each code point rather than each whole character.
    CodePointsBit = 8,
    // The styles for the whole text.
    BoldBit = 16,
    ItalicBit = 32,
    UnderlineBit = 64,
    StrikeBit = 128,
    StyleBits = BoldBit | ItalicBit | UnderlineBit | StrikeBit,
};

// The options whose bits are set.
inline ConvertOptions OptionsFrom(int bits)
{
    ConvertOptions options;
    options.colorize = bits & ColorizeBit;
    options.capsLockOn = bits & CapsBit;
    options.firstLetterLarger = bits & LargerBit;
    options.wholeCharacters = !(bits & CodePointsBit);
    options.bold = bits & BoldBit;
    options.italic = bits & ItalicBit;
    options.underline = bits & UnderlineBit;
    options.strikethrough = bits & StrikeBit;
    return options;
}

// The three check boxes on, nothing else.
inline ConvertOptions AllCheckBoxes()
{
    return OptionsFrom(CheckBoxBits);
}
