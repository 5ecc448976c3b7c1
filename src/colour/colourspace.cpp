// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "colour/colourspace.h"

#include "common/namedchoices.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Below this chroma a colour is taken as grey: its hue means nothing.
constexpr double AchromaticChroma = 0.0001;
// CSS Color 4's gamut mapping: a just noticeable difference in OkLab and
// how close the search of chroma gets.
constexpr double Jnd = 0.02;
constexpr double ChromaEpsilon = 0.0001;

constexpr double DegreesPerRadian = 180.0 / 3.14159265358979323846;

const Rgb White{255, 255, 255};
const Rgb Black{0, 0, 0};

// The 256 values of an 8-bit channel decoded once: exactly what
// SrgbToLinear gives for them, without a power per channel on every mix.
const std::array<double, 256> &linearOfComponent()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = SrgbToLinear(double(i) / 255.0);
        return values;
    }();
    return table;
}

double linearOf(ColorComponent component)
{
    return linearOfComponent()[size_t(ClampComponent(component))];
}

// An encoded channel (0-1) as the nearest 8-bit value, clipped.
ColorComponent componentOf(double encoded)
{
    const double scaled = encoded * 255.0;
    if (!(scaled > 0.0)) // also NaN
        return 0;
    if (scaled >= 255.0)
        return 255;
    return ColorComponent(std::lround(scaled));
}

// A linear channel as the nearest 8-bit value. Outside 0-1 the clip decides
// alone, which saves the power and gives what rounding it would.
ColorComponent componentOfLinear(double linear)
{
    if (!(linear > 0.0))
        return 0;
    if (linear >= 1.0)
        return 255;
    return componentOf(LinearToSrgb(linear));
}

Rgb rgbFromLinear(const LinearRgb &rgb)
{
    return Rgb{componentOfLinear(rgb.r), componentOfLinear(rgb.g), componentOfLinear(rgb.b)};
}

bool inGamut(const LinearRgb &rgb)
{
    return rgb.r >= 0.0 && rgb.r <= 1.0 && rgb.g >= 0.0 && rgb.g <= 1.0 && rgb.b >= 0.0 && rgb.b <= 1.0;
}

double clip01(double value)
{
    return value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
}

// Clipping the linear channels clips the encoded ones alike: the transfer
// function keeps 0 and 1 and keeps the order.
LinearRgb clip(const LinearRgb &rgb)
{
    return LinearRgb{clip01(rgb.r), clip01(rgb.g), clip01(rgb.b)};
}

double deltaEOk(const OkLab &one, const OkLab &two)
{
    const double dL = one.L - two.L;
    const double da = one.a - two.a;
    const double db = one.b - two.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

double mix(double from, double to, double t)
{
    return from + (to - from) * t;
}

ColorComponent mixComponent(ColorComponent from, ColorComponent to, double t)
{
    return ClampComponent(int(std::lround(mix(from, to, t))));
}

Rgb mixRgb(const Rgb &a, const Rgb &b, double t)
{
    return Rgb{mixComponent(a.red, b.red, t), mixComponent(a.green, b.green, t), mixComponent(a.blue, b.blue, t)};
}

// A stretched gradient mixes the same two boxes for many characters in a
// row: their OkLab and OkLCh values are kept for the next call on this
// thread.
struct Ends
{
    bool known = false;
    Rgb a;
    Rgb b;
    OkLab fromLab;
    OkLab toLab;
    OkLch fromLch;
    OkLch toLch;
};

const Ends &endsOf(const Rgb &a, const Rgb &b)
{
    thread_local Ends ends;
    if (!ends.known || a != ends.a || b != ends.b) {
        const OkLab fromLab = OkLabFromRgb(a);
        const OkLab toLab = OkLabFromRgb(b);
        ends = Ends{true, a, b, fromLab, toLab, OkLchFromOkLab(fromLab), OkLchFromOkLab(toLab)};
    }
    return ends;
}

Rgb mixOkLab(const OkLab &from, const OkLab &to, double t)
{
    return RgbFromOkLab(OkLab{mix(from.L, to.L, t), mix(from.a, to.a, t), mix(from.b, to.b, t)});
}

Rgb mixOkLch(OkLch from, OkLch to, double t)
{
    // A grey has no hue of its own: it takes the other end's, so that the
    // way from grey to a colour keeps that colour's hue throughout.
    if (from.C < AchromaticChroma)
        from.h = to.h;
    else if (to.C < AchromaticChroma)
        to.h = from.h;

    double hueStep = to.h - from.h;
    if (hueStep > 180.0)
        hueStep -= 360.0;
    else if (hueStep < -180.0)
        hueStep += 360.0;
    double hue = from.h + hueStep * t;
    if (hue < 0.0)
        hue += 360.0;
    else if (hue >= 360.0)
        hue -= 360.0;
    return RgbFromOkLchMapped(OkLch{mix(from.L, to.L, t), mix(from.C, to.C, t), hue});
}

// The running ramp of the palette editor's spread, for one channel: the
// value goes by equal steps from one end towards the other, held within
// 0-255, and each box takes it rounded with halves to the even integer.
void spreadChannel(ColorComponent Rgb::*channel, const Rgb &from, const Rgb &to, int steps, QList<Rgb> &colours)
{
    const int low = from.*channel;
    const int high = to.*channel;
    const double step = std::abs(high - low) / double(steps);
    const bool rising = low < high;
    double value = low;
    for (Rgb &colour : colours) {
        colour.*channel = ClampComponent(int(std::nearbyint(value)));
        // Accumulated rather than computed afresh, as the editor always has:
        // a value meant to sit on a half may land a hair either side of it.
        value = rising ? std::min(value + step, 255.0) : std::max(value - step, 0.0);
    }
}

} // namespace

const QList<SpreadSpaceInfo> &SpreadSpaces()
{
    // The menu texts are translated where they are shown, in this context.
    static const QList<SpreadSpaceInfo> spaces = {
        {SpreadSpace::Rgb, QLatin1StringView("rgb"), QLatin1StringView(QT_TRANSLATE_NOOP("SpreadSpace", "RGB"))},
        {SpreadSpace::OkLab, QLatin1StringView("oklab"), QLatin1StringView(QT_TRANSLATE_NOOP("SpreadSpace", "OkLab"))},
        {SpreadSpace::OkLch, QLatin1StringView("oklch"), QLatin1StringView(QT_TRANSLATE_NOOP("SpreadSpace", "OkLCh"))},
    };
    return spaces;
}

const SpreadSpaceInfo &InfoOf(SpreadSpace space)
{
    return RowOfChoice(SpreadSpaces(), &SpreadSpaceInfo::space, space);
}

std::optional<SpreadSpace> SpreadSpaceNamed(QStringView name)
{
    return ChoiceNamed(SpreadSpaces(), &SpreadSpaceInfo::space, name);
}

// Both directions are extended to negative values as mirror images, so that
// a colour outside sRGB goes there and back unchanged.
double SrgbToLinear(double encoded)
{
    const double magnitude = std::abs(encoded);
    const double linear = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
    return std::copysign(linear, encoded);
}

double LinearToSrgb(double linear)
{
    const double magnitude = std::abs(linear);
    const double encoded = magnitude <= 0.0031308 ? magnitude * 12.92 : 1.055 * std::pow(magnitude, 1.0 / 2.4) - 0.055;
    return std::copysign(encoded, linear);
}

// The matrices are those OkLab was published with, for linear sRGB: to the
// cone responses (LMS), their cube roots, then to L, a and b.
OkLab OkLabFromLinear(const LinearRgb &rgb)
{
    const double l = 0.4122214708 * rgb.r + 0.5363325363 * rgb.g + 0.0514459929 * rgb.b;
    const double m = 0.2119034982 * rgb.r + 0.6806995451 * rgb.g + 0.1073969566 * rgb.b;
    const double s = 0.0883024619 * rgb.r + 0.2817188376 * rgb.g + 0.6299787005 * rgb.b;
    const double lRoot = std::cbrt(l);
    const double mRoot = std::cbrt(m);
    const double sRoot = std::cbrt(s);
    return OkLab{0.2104542553 * lRoot + 0.7936177850 * mRoot - 0.0040720468 * sRoot,
                 1.9779984951 * lRoot - 2.4285922050 * mRoot + 0.4505937099 * sRoot,
                 0.0259040371 * lRoot + 0.7827717662 * mRoot - 0.8086757660 * sRoot};
}

LinearRgb LinearFromOkLab(const OkLab &lab)
{
    const double lRoot = lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
    const double mRoot = lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
    const double sRoot = lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
    const double l = lRoot * lRoot * lRoot;
    const double m = mRoot * mRoot * mRoot;
    const double s = sRoot * sRoot * sRoot;
    return LinearRgb{+4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
                     -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
                     -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

OkLab OkLabFromRgb(const Rgb &color)
{
    return OkLabFromLinear(LinearRgb{linearOf(color.red), linearOf(color.green), linearOf(color.blue)});
}

OkLch OkLchFromOkLab(const OkLab &lab)
{
    double hue = std::atan2(lab.b, lab.a) * DegreesPerRadian;
    if (hue < 0.0)
        hue += 360.0;
    return OkLch{lab.L, std::hypot(lab.a, lab.b), hue};
}

OkLab OkLabFromOkLch(const OkLch &lch)
{
    const double radians = lch.h / DegreesPerRadian;
    return OkLab{lch.L, lch.C * std::cos(radians), lch.C * std::sin(radians)};
}

Rgb RgbFromOkLab(const OkLab &lab)
{
    return rgbFromLinear(LinearFromOkLab(lab));
}

Rgb RgbFromOkLchMapped(const OkLch &lch)
{
    // Lightness beyond the ends of sRGB maps to its white or black.
    if (lch.L >= 1.0)
        return White;
    if (lch.L <= 0.0)
        return Black;

    const double radians = lch.h / DegreesPerRadian;
    const double cosHue = std::cos(radians);
    const double sinHue = std::sin(radians);
    const auto atChroma = [&](double chroma) { return OkLab{lch.L, chroma * cosHue, chroma * sinHue}; };

    const OkLab origin = atChroma(lch.C);
    const LinearRgb originRgb = LinearFromOkLab(origin);
    if (inGamut(originRgb))
        return rgbFromLinear(originRgb);

    // A clip that stays within a just noticeable difference keeps the most
    // chroma; otherwise chroma is searched for, at the same lightness and
    // hue, until the clipped colour is just that close to it.
    LinearRgb clipped = clip(originRgb);
    if (deltaEOk(OkLabFromLinear(clipped), origin) < Jnd)
        return rgbFromLinear(clipped);

    double minChroma = 0.0;
    double maxChroma = lch.C;
    bool minInGamut = true;
    while (maxChroma - minChroma > ChromaEpsilon) {
        const double chroma = (minChroma + maxChroma) / 2.0;
        const OkLab current = atChroma(chroma);
        const LinearRgb currentRgb = LinearFromOkLab(current);
        if (minInGamut && inGamut(currentRgb)) {
            minChroma = chroma;
            continue;
        }
        clipped = clip(currentRgb);
        const double error = deltaEOk(OkLabFromLinear(clipped), current);
        if (error < Jnd) {
            if (Jnd - error < ChromaEpsilon)
                return rgbFromLinear(clipped);
            minInGamut = false;
            minChroma = chroma;
        } else {
            maxChroma = chroma;
        }
    }
    return rgbFromLinear(clipped);
}

Rgb MixColours(const Rgb &a, const Rgb &b, double t, SpreadSpace space)
{
    // The ends themselves, whatever a round trip through a space would make
    // of them.
    if (t <= 0.0)
        return a;
    if (t >= 1.0)
        return b;
    switch (space) {
    case SpreadSpace::Rgb: return mixRgb(a, b, t);
    case SpreadSpace::OkLab: {
        const Ends &ends = endsOf(a, b);
        return mixOkLab(ends.fromLab, ends.toLab, t);
    }
    case SpreadSpace::OkLch: {
        const Ends &ends = endsOf(a, b);
        return mixOkLch(ends.fromLch, ends.toLch, t);
    }
    }
    return mixRgb(a, b, t);
}

QList<Rgb> SpreadColours(const Rgb &from, const Rgb &to, int steps, SpreadSpace space)
{
    if (steps <= 0)
        return QList<Rgb>{from};
    QList<Rgb> colours(qsizetype(steps) + 1);
    if (space == SpreadSpace::Rgb) {
        spreadChannel(&Rgb::red, from, to, steps, colours);
        spreadChannel(&Rgb::green, from, to, steps, colours);
        spreadChannel(&Rgb::blue, from, to, steps, colours);
        return colours;
    }
    for (int i = 0; i <= steps; ++i)
        colours[i] = MixColours(from, to, double(i) / steps, space);
    return colours;
}
