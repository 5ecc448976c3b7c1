// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "colour/rgb.h"

#include <QLatin1StringView>
#include <QList>
#include <QStringView>

#include <optional>

// The colour space a gradient is mixed in: the boxes between two ends of a
// spread, the stops of a gradient and the characters of a stretched
// sequence.
enum class SpreadSpace {
    Rgb,   // each channel on its own, as the palette editor always spread
    OkLab, // a straight line in OkLab: no muddy middle between two hues
    OkLch, // lightness, chroma and hue, the hue the shorter way round
};

struct SpreadSpaceInfo
{
    SpreadSpace space;
    QLatin1StringView name;     // "oklab": for the command line and the settings
    QLatin1StringView menuText; // "OkLab"
};

// Every space, RGB first.
const QList<SpreadSpaceInfo> &SpreadSpaces();
const SpreadSpaceInfo &InfoOf(SpreadSpace space);
// The space of that name ("rgb", "oklab", "oklch"), exactly as written.
std::optional<SpreadSpace> SpreadSpaceNamed(QStringView name);

// A colour in OkLab: lightness L (0-1) and the two opponent axes.
struct OkLab
{
    double L = 0;
    double a = 0;
    double b = 0;
};

// The same colour as lightness, chroma and hue (degrees, 0-360).
struct OkLch
{
    double L = 0;
    double C = 0;
    double h = 0;
};

// sRGB (the IEC 61966-2-1 transfer function) to and from OkLab, in floating
// point; channels 0-1 and not clipped, so that a colour outside sRGB shows
// as a channel outside 0-1.
struct LinearRgb
{
    double r = 0;
    double g = 0;
    double b = 0;
};
double SrgbToLinear(double encoded);
double LinearToSrgb(double linear);
OkLab OkLabFromLinear(const LinearRgb &rgb);
LinearRgb LinearFromOkLab(const OkLab &lab);
OkLab OkLabFromRgb(const Rgb &color);
OkLch OkLchFromOkLab(const OkLab &lab);
OkLab OkLabFromOkLch(const OkLch &lch);

// An OkLab colour as the nearest 8-bit sRGB colour: each channel rounded to
// the nearest integer and clipped to 0-255.
Rgb RgbFromOkLab(const OkLab &lab);
// An OkLCh colour brought into sRGB as CSS Color 4 maps a gamut: lower
// chroma at the same lightness and hue until the clipped colour is within a
// just noticeable difference (0.02 in OkLab) of it; then rounded.
Rgb RgbFromOkLchMapped(const OkLch &lch);

// The colour at t (0 gives a, 1 gives b, exactly) on the way from a to b
// in the space. RGB: each channel a + (b - a) * t rounded to the nearest
// integer. OkLab: the straight line. OkLCh: the hue the shorter way round;
// an end with chroma below 0.0001 takes the other end's hue.
Rgb MixColours(const Rgb &a, const Rgb &b, double t, SpreadSpace space);

// The colours of boxes low..high of a spread from `from` to `to` over
// `steps` steps (steps + 1 colours, the first `from` and the last `to`).
// RGB is the palette editor's running ramp, each channel on its own and the
// halves going to the even integer; the other spaces put step i at
// t = i / steps.
QList<Rgb> SpreadColours(const Rgb &from, const Rgb &to, int steps, SpreadSpace space);
