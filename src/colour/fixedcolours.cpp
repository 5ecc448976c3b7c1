// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "colour/fixedcolours.h"

#include <limits>

qsizetype NearestIndexIn(const OkLab &lab, const QList<OkLab> &labs)
{
    qsizetype best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < labs.size(); ++i) {
        const double dL = lab.L - labs[i].L;
        const double da = lab.a - labs[i].a;
        const double db = lab.b - labs[i].b;
        const double distance = dL * dL + da * da + db * db;
        if (distance < bestDistance) { // strictly: the first of equals stays
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// mIRC's sixteen colours, 00 to 15, as mIRC's own colour page gives them.
const ColourSet &IrcColours()
{
    static const ColourSet set(
        QLatin1StringView("mIRC"),
        {Rgb::FromHex(0xFFFFFF), Rgb::FromHex(0x000000), Rgb::FromHex(0x00007F), Rgb::FromHex(0x009300),
         Rgb::FromHex(0xFF0000), Rgb::FromHex(0x7F0000), Rgb::FromHex(0x9C009C), Rgb::FromHex(0xFC7F00),
         Rgb::FromHex(0xFFFF00), Rgb::FromHex(0x00FC00), Rgb::FromHex(0x009393), Rgb::FromHex(0x00FFFF),
         Rgb::FromHex(0x0000FC), Rgb::FromHex(0xFF00FF), Rgb::FromHex(0x7F7F7F), Rgb::FromHex(0xD2D2D2)});
    return set;
}

// The eight foreground colours of Discord's ansi code blocks, 30 to 37.
const ColourSet &DiscordColours()
{
    static const ColourSet set(QLatin1StringView("Discord"),
                               {Rgb::FromHex(0x4F545C), Rgb::FromHex(0xDC322F), Rgb::FromHex(0x859900),
                                Rgb::FromHex(0xB58900), Rgb::FromHex(0x268BD2), Rgb::FromHex(0xD33682),
                                Rgb::FromHex(0x2AA198), Rgb::FromHex(0xFFFFFF)});
    return set;
}

// xterm's colours 16 to 255: the 6x6x6 cube, then the 24 greys. Colours 0
// to 15 are left out, as every terminal's theme sets them its own way.
const ColourSet &XtermColours()
{
    static const ColourSet set(QLatin1StringView("xterm"), [] {
        constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
        QList<Rgb> colours;
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 6; ++g) {
                for (int b = 0; b < 6; ++b)
                    colours.append(
                        Rgb{ColorComponent(levels[r]), ColorComponent(levels[g]), ColorComponent(levels[b])});
            }
        }
        for (int k = 0; k < 24; ++k)
            colours.append(Rgb{ColorComponent(8 + 10 * k), ColorComponent(8 + 10 * k), ColorComponent(8 + 10 * k)});
        return colours;
    }());
    return set;
}

qsizetype NearestColourIndex(const Rgb &color, const QList<Rgb> &colours)
{
    QList<OkLab> labs;
    labs.reserve(colours.size());
    for (const Rgb &c : colours)
        labs.append(OkLabFromRgb(c));
    return NearestIndexIn(OkLabFromRgb(color), labs);
}
