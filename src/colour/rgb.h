// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QString>
#include <QtGlobal>

// One colour component, 0-255.
using ColorComponent = qint16;

// A component held to 0-255, as a scroll bar or a mix may go past either end.
constexpr ColorComponent ClampComponent(int value)
{
    return ColorComponent(value < 0 ? 0 : value > 255 ? 255 : value);
}

// A red, green and blue triple; what boxes and labels are painted with.
struct Rgb
{
    ColorComponent red = 0;
    ColorComponent green = 0;
    ColorComponent blue = 0;

    // 0xRRGGBB, as colour tables and users write a colour.
    static constexpr Rgb FromHex(quint32 rrggbb)
    {
        return Rgb{ColorComponent(rrggbb >> 16 & 0xFF), ColorComponent(rrggbb >> 8 & 0xFF),
                   ColorComponent(rrggbb & 0xFF)};
    }

    friend constexpr bool operator==(const Rgb &a, const Rgb &b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    friend constexpr bool operator!=(const Rgb &a, const Rgb &b) { return !(a == b); }
};

// "FF0080": six upper-case hex digits, red first.
QString HexOf(const Rgb &color);
