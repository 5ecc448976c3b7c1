// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The three options as bits, so that a table can name any set of them and a
// loop can run through all eight. Header-only.

#include "html/conversion.h"

enum OptionBit { NoBits = 0, ColorizeBit = 1, CapsBit = 2, LargerBit = 4, AllBits = ColorizeBit | CapsBit | LargerBit };

// The options whose bits are set: Colorize, CAPS LOCK ON, First Letter
// Larger.
inline ConvertOptions OptionsFrom(int bits)
{
    return ConvertOptions{bool(bits & ColorizeBit), bool(bits & CapsBit), bool(bits & LargerBit)};
}

inline ConvertOptions AllOptions()
{
    return OptionsFrom(AllBits);
}
