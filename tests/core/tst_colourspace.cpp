// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "colour/colourspace.h"

#include "support/rgbtesting.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// Registers SpreadSpace with Qt's meta-type system, so the data functions can add it as a QTest
// column and the tests can QFETCH it.
Q_DECLARE_METATYPE(SpreadSpace)

namespace {

// π to full double precision, for the conversions between degrees and radians of hue.
const double Pi = std::acos(-1.0);

using Vec3 = std::array<double, 3>;
using Matrix3 = std::array<Vec3, 3>;

// A second, plain computation of the same colour science to hold the code
// to: the formulas as published, with std::pow and matrices of arrays, the
// gamut mapped in encoded sRGB as CSS Color 4 describes it.
namespace reference {

// Linear sRGB to cone responses, their cube roots to OkLab, and back.
const Matrix3 RgbToLms{{{0.4122214708, 0.5363325363, 0.0514459929},
                        {0.2119034982, 0.6806995451, 0.1073969566},
                        {0.0883024619, 0.2817188376, 0.6299787005}}};
// Applied to the signed cube roots of the cone responses. The rows of RgbToLms each sum to about
// 1, so a grey gives three equal responses. This matrix's first row then sums to about 1 and the
// other two to about 0, which puts every grey on the lightness axis.
const Matrix3 LmsToLab{{{0.2104542553, 0.7936177850, -0.0040720468},
                        {1.9779984951, -2.4285922050, 0.4505937099},
                        {0.0259040371, 0.7827717662, -0.8086757660}}};
// Undoes LmsToLab. Its first column of ones means that a and b of 0 give three equal responses,
// each equal to L.
const Matrix3 LabToLms{
    {{1.0, 0.3963377774, 0.2158037573}, {1.0, -0.1055613458, -0.0638541728}, {1.0, -0.0894841775, -1.2914855480}}};
// Undoes RgbToLms, taking cubed cone responses back to linear sRGB; for colours outside sRGB the
// results fall below 0 or above 1.
const Matrix3 LmsToRgb{{{4.0767416621, -3.3077115913, 0.2309699292},
                        {-1.2684380046, 2.6097574011, -0.3413193965},
                        {-0.0041960863, -0.7034186147, 1.7076147010}}};

// Matrix times a column vector: each output row is the dot product of that matrix row with v.
Vec3 times(const Matrix3 &m, const Vec3 &v)
{
    Vec3 out{};
    for (size_t row = 0; row < 3; ++row)
        out[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
    return out;
}

// Straight below the 0.04045 knee and the 2.4 power above it, so 0.04 gives 0.04 / 12.92, about
// 0.0031. A negative input takes the straight part; the callers here pass values within 0-1, from
// 8-bit channels or from clipped.
double decode(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Mirrored about zero, so a negative linear channel of an out-of-gamut colour stays negative once
// encoded and inGamut still sees it. The knee 0.0031308 times 12.92 is about 0.04045, decode's
// knee.
double encode(double l)
{
    if (l < 0)
        return -encode(-l);
    return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
}

// std::pow of a negative base with a fractional exponent yields NaN, so the root is taken of the
// magnitude and the sign put back.
Vec3 labOfLinear(const Vec3 &rgb)
{
    Vec3 lms = times(RgbToLms, rgb);
    for (double &v : lms)
        v = v < 0 ? -std::pow(-v, 1.0 / 3.0) : std::pow(v, 1.0 / 3.0);
    return times(LmsToLab, lms);
}

// Each 8-bit channel is scaled to 0-1 and decoded first, because the matrices work on linear
// light.
Vec3 labOf(const Rgb &c)
{
    return labOfLinear(Vec3{decode(c.red / 255.0), decode(c.green / 255.0), decode(c.blue / 255.0)});
}

// Encoded sRGB, not clipped.
Vec3 encodedOf(const Vec3 &lab)
{
    // Cubing undoes labOfLinear's roots; an exponent of 3.0 is a whole number, so std::pow keeps
    // the sign of a negative response.
    Vec3 lms = times(LabToLms, lab);
    for (double &v : lms)
        v = std::pow(v, 3.0);
    Vec3 rgb = times(LmsToRgb, lms);
    for (double &v : rgb)
        v = encode(v);
    return rgb;
}

// Called here only on clipped colours, to measure how far clipping moved a colour.
Vec3 labOfEncoded(const Vec3 &encoded)
{
    return labOfLinear(Vec3{decode(encoded[0]), decode(encoded[1]), decode(encoded[2])});
}

// Rounds half away from zero and then clamps, so 0.5 becomes round(127.5) = 128 and 1.1 becomes
// 255.
Rgb rgbOfEncoded(const Vec3 &e)
{
    const auto channel = [](double v) { return ColorComponent(std::clamp(std::round(v * 255.0), 0.0, 255.0)); };
    return Rgb{channel(e[0]), channel(e[1]), channel(e[2])};
}

// Lab to 8-bit sRGB by plain clamping with no gamut mapping, as mix's OkLab branch uses it.
Rgb rgbOf(const Vec3 &lab)
{
    return rgbOfEncoded(encodedOf(lab));
}

// atan2 gives -180 to 180 degrees, and adding 360 to a negative hue moves it into 0-360. Magenta,
// whose b is below 0, comes out near 328 rather than -32.
Vec3 lchOf(const Vec3 &lab)
{
    const double hue = std::atan2(lab[2], lab[1]) * 180.0 / Pi;
    return Vec3{lab[0], std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]), hue < 0 ? hue + 360.0 : hue};
}

// Polar back to Cartesian, with a = C cos h and b = C sin h and h in degrees.
Vec3 labOfLch(const Vec3 &lch)
{
    const double radians = lch[2] * Pi / 180.0;
    return Vec3{lch[0], lch[1] * std::cos(radians), lch[1] * std::sin(radians)};
}

// Euclidean distance in OkLab, the measure that jnd is compared with.
double deltaE(const Vec3 &one, const Vec3 &two)
{
    return std::sqrt(std::pow(one[0] - two[0], 2) + std::pow(one[1] - two[1], 2) + std::pow(one[2] - two[2], 2));
}

// The bounds are inclusive, so encoded 0 and 1 count as inside.
bool inGamut(const Vec3 &e)
{
    return std::all_of(e.begin(), e.end(), [](double v) { return v >= 0.0 && v <= 1.0; });
}

// Each encoded channel is clamped on its own, which moves lightness and hue as well as chroma;
// mapped measures that move with deltaE.
Vec3 clipped(const Vec3 &e)
{
    return Vec3{std::clamp(e[0], 0.0, 1.0), std::clamp(e[1], 0.0, 1.0), std::clamp(e[2], 0.0, 1.0)};
}

// CSS Color 4's binary search of chroma, step by step.
Rgb mapped(const Vec3 &lch)
{
    // The lightness ends give white and black whatever the chroma and hue, before any search.
    if (lch[0] >= 1.0)
        return Rgb{255, 255, 255};
    if (lch[0] <= 0.0)
        return Rgb{0, 0, 0};
    // A colour that sRGB already holds is converted as it stands, with no chroma lost.
    if (inGamut(encodedOf(labOfLch(lch))))
        return rgbOf(labOfLch(lch));
    // jnd is the largest deltaE between a colour and its clip that passes as unnoticed. epsilon is
    // the interval width at which the chroma search stops, and also how near to jnd a clip's
    // distance must come to end the search at once.
    const double jnd = 0.02;
    const double epsilon = 0.0001;
    Vec3 current = lch;
    // If clipping the wanted colour outright lands within jnd, that clip is the answer and no
    // search runs.
    Vec3 clip = clipped(encodedOf(labOfLch(current)));
    if (deltaE(labOfEncoded(clip), labOfLch(current)) < jnd)
        return rgbOfEncoded(clip);
    double min = 0.0;
    double max = lch[1];
    // minInGamut stays true while min is a truly in-gamut chroma. Once a clip has been accepted it
    // turns false, and every later midpoint is judged by its clip's distance instead of the gamut
    // test.
    bool minInGamut = true;
    while (max - min > epsilon) {
        const double chroma = (min + max) / 2.0;
        current[1] = chroma;
        const Vec3 encoded = encodedOf(labOfLch(current));
        // An in-gamut midpoint only raises min, since more chroma may still fit.
        if (minInGamut && inGamut(encoded)) {
            min = chroma;
            continue;
        }
        // An out-of-gamut midpoint: its clip is measured against the unclipped midpoint.
        clip = clipped(encoded);
        const double e = deltaE(labOfEncoded(clip), labOfLch(current));
        if (e < jnd) {
            // A distance within epsilon below jnd is as far as may be, so that clip is taken at
            // once.
            if (jnd - e < epsilon)
                return rgbOfEncoded(clip);
            minInGamut = false;
            min = chroma;
        } else {
            // The clip moved too far, so the chroma must come down.
            max = chroma;
        }
    }
    // When the interval has closed, the most recent clip is returned.
    return rgbOfEncoded(clip);
}

// Goes from a at t 0 to b at t 1 in the chosen space. RGB works on the 8-bit channels directly, so
// 255 to 0 at 0.5 gives round(127.5) = 128.
Rgb mix(const Rgb &a, const Rgb &b, double t, SpreadSpace space)
{
    if (space == SpreadSpace::Rgb) {
        const auto channel = [t](int x, int y) { return ColorComponent(std::round(x + (y - x) * t)); };
        return Rgb{channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue)};
    }
    const Vec3 labA = labOf(a);
    const Vec3 labB = labOf(b);
    // OkLab mixes the three coordinates straight and clamps the result to sRGB, with no gamut
    // mapping.
    if (space == SpreadSpace::OkLab) {
        Vec3 lab{};
        for (size_t i = 0; i < 3; ++i)
            lab[i] = labA[i] + (labB[i] - labA[i]) * t;
        return rgbOf(lab);
    }
    Vec3 lchA = lchOf(labA);
    Vec3 lchB = lchOf(labB);
    // A chroma below 0.0001 is a grey whose hue means nothing, so it takes the other end's hue.
    // Otherwise the mix would turn through whatever hue the grey happened to get.
    if (lchA[1] < 0.0001)
        lchA[2] = lchB[2];
    if (lchB[1] < 0.0001)
        lchB[2] = lchA[2];
    // The short way round: the lower hue gains 360 when the two lie more than 180 apart. So 350
    // and 10 become 350 and 370, and t 0.5 gives 360, which fmod turns into 0.
    if (lchB[2] - lchA[2] > 180.0)
        lchA[2] += 360.0;
    else if (lchB[2] - lchA[2] < -180.0)
        lchB[2] += 360.0;
    Vec3 lch{};
    for (size_t i = 0; i < 3; ++i)
        lch[i] = lchA[i] + (lchB[i] - lchA[i]) * t;
    lch[2] = std::fmod(lch[2], 360.0);
    // An interpolated LCh colour can lie outside sRGB even when both ends lie inside, so it goes
    // through the chroma search rather than plain clamping.
    return mapped(lch);
}

// The palette editor's spread: one running value per channel, a fixed step
// added (or taken) each box and held within 0-255, halves to the even
// integer.
QList<Rgb> ramp(const Rgb &from, const Rgb &to, int steps)
{
    // steps + 1 boxes, both ends included; each channel pass fills its own field of every box.
    QList<Rgb> colours(steps + 1);
    // A pointer-to-member loop, so one running-value walk serves red, green and blue in turn.
    for (ColorComponent Rgb::*channel : {&Rgb::red, &Rgb::green, &Rgb::blue}) {
        double value = from.*channel;
        // Only the size of the step; the next line picks its sign from the channel's direction.
        // From 0 to 255 in 3 steps it is exactly 85.
        const double step = std::abs(to.*channel - from.*channel) / double(steps);
        for (Rgb &colour : colours) {
            // The value is rounded only when stored and runs on unrounded. From 0 to 20 in three
            // steps it stores 0, nearbyint(6.67) = 7, nearbyint(13.33) = 13 and 20; from 10 to 11
            // in two, nearbyint(10.5) = 10.
            colour.*channel = ColorComponent(std::nearbyint(value));
            // A channel whose ends are equal takes the max branch with a step of 0 and stays put.
            value = from.*channel < to.*channel ? std::min(value + step, 255.0) : std::max(value - step, 0.0);
        }
    }
    return colours;
}

// RGB takes the ramp. The other spaces set the first and last box to the exact ends and mix the
// rest at i / steps, so 0 steps gives from alone and 1 step gives from and to.
QList<Rgb> spread(const Rgb &from, const Rgb &to, int steps, SpreadSpace space)
{
    if (space == SpreadSpace::Rgb)
        return ramp(from, to, steps);
    QList<Rgb> colours;
    for (int i = 0; i <= steps; ++i)
        colours.append(i == 0 ? from : i == steps ? to : mix(from, to, double(i) / steps, space));
    return colours;
}

} // namespace reference

// The way round the hue circle from one hue to another, -180 to 180.
double hueDifference(double from, double to)
{
    // std::remainder rounds the quotient to the nearest integer, which keeps the result within
    // -180 to 180. From 350 to 10 gives remainder(-340, 360) = 20.
    return std::remainder(to - from, 360.0);
}

} // namespace

// Holds the program's colour functions against published OkLab values and against the reference
// namespace, coordinate by coordinate and box by box.
class TestColourSpace : public QObject
{
    Q_OBJECT

private slots:
    void okLabOfPublishedColours_data();
    void okLabOfPublishedColours();
    void okLabOfPublishedXyz_data();
    void okLabOfPublishedXyz();
    void transferFunction_data();
    void transferFunction();
    void transferFunctionRoundTrip();
    void everyGreyRoundTrips();
    void gridRoundTrips();
    void okLch_data();
    void okLch();

    void mappingLeavesInGamutColours();
    void mappingLightnessEnds_data();
    void mappingLightnessEnds();
    void mappingOutOfGamut_data();
    void mappingOutOfGamut();

    void mixEndsAreExact_data();
    void mixEndsAreExact();
    void mixRgbRoundsHalvesUp();
    void spreads_data();
    void spreads();
    void greyTakesTheColoursHue();
    void rgbSpreadIsTheEditorsRamp_data();
    void rgbSpreadIsTheEditorsRamp();
    void spreadOfNoSteps();

    void spaceNames();
};

void TestColourSpace::okLabOfPublishedColours_data()
{
    QTest::addColumn<Rgb>("colour");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");

    QTest::newRow("white") << Rgb::FromHex(0xFFFFFF) << 1.0 << 0.0 << 0.0;
    QTest::newRow("black") << Rgb::FromHex(0x000000) << 0.0 << 0.0 << 0.0;
    QTest::newRow("red") << Rgb::FromHex(0xFF0000) << 0.627955 << 0.224863 << 0.125846;
    QTest::newRow("green") << Rgb::FromHex(0x00FF00) << 0.866440 << -0.233888 << 0.179498;
    QTest::newRow("blue") << Rgb::FromHex(0x0000FF) << 0.452014 << -0.032457 << -0.311528;
}

void TestColourSpace::okLabOfPublishedColours()
{
    QFETCH(Rgb, colour);
    QFETCH(double, L);
    QFETCH(double, a);
    QFETCH(double, b);

    // Each coordinate must lie within 1e-5 of the published six-decimal value.
    const OkLab lab = OkLabFromRgb(colour);
    QVERIFY2(std::abs(lab.L - L) < 1e-5, qPrintable(QString::number(lab.L, 'f', 7)));
    QVERIFY2(std::abs(lab.a - a) < 1e-5, qPrintable(QString::number(lab.a, 'f', 7)));
    QVERIFY2(std::abs(lab.b - b) < 1e-5, qPrintable(QString::number(lab.b, 'f', 7)));
}

void TestColourSpace::okLabOfPublishedXyz_data()
{
    QTest::addColumn<double>("X");
    QTest::addColumn<double>("Y");
    QTest::addColumn<double>("Z");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");

    // OkLab's own table of CIE XYZ (D65) values, given to three decimals.
    QTest::newRow("D65 white") << 0.950 << 1.000 << 1.089 << 1.000 << 0.000 << 0.000;
    QTest::newRow("X") << 1.000 << 0.000 << 0.000 << 0.450 << 1.236 << -0.019;
    QTest::newRow("Y") << 0.000 << 1.000 << 0.000 << 0.922 << -0.671 << 0.263;
    QTest::newRow("Z") << 0.000 << 0.000 << 1.000 << 0.153 << -1.415 << -0.449;
}

// Far outside sRGB: the linear channels go well beyond 0-1 and below 0.
void TestColourSpace::okLabOfPublishedXyz()
{
    QFETCH(double, X);
    QFETCH(double, Y);
    QFETCH(double, Z);
    QFETCH(double, L);
    QFETCH(double, a);
    QFETCH(double, b);

    // XYZ to linear sRGB, from the sRGB primaries and D65.
    const LinearRgb rgb{3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z, -0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z,
                        0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z};
    // These linear channels lie outside 0-1 and go straight to the matrix step, with no transfer
    // curve.
    const OkLab lab = OkLabFromLinear(rgb);
    QVERIFY2(std::abs(lab.L - L) < 1e-3, qPrintable(QString::number(lab.L, 'f', 4)));
    QVERIFY2(std::abs(lab.a - a) < 1e-3, qPrintable(QString::number(lab.a, 'f', 4)));
    QVERIFY2(std::abs(lab.b - b) < 1e-3, qPrintable(QString::number(lab.b, 'f', 4)));

    // The published matrix to OkLab and its inverse undo each other to
    // about 1e-7 (they were made in single precision); these channels go to
    // 3 and the cube makes it some more.
    const LinearRgb back = LinearFromOkLab(lab);
    QVERIFY(std::abs(back.r - rgb.r) < 1e-5 && std::abs(back.g - rgb.g) < 1e-5 && std::abs(back.b - rgb.b) < 1e-5);
}

void TestColourSpace::transferFunction_data()
{
    QTest::addColumn<double>("encoded");
    QTest::addColumn<double>("linear");

    QTest::newRow("0") << 0.0 << 0.0;
    QTest::newRow("1") << 1.0 << 1.0;
    // 0.04 lies just under the 0.04045 knee, so the straight 12.92 part applies; 0.05 lies just
    // above it, on the power curve.
    QTest::newRow("below the knee, on the straight part") << 0.04 << 0.04 / 12.92;
    QTest::newRow("just above the knee") << 0.05 << std::pow(0.105 / 1.055, 2.4);
    QTest::newRow("8-bit 128") << 128 / 255.0 << 0.2158605001;
    QTest::newRow("8-bit 1") << 1 / 255.0 << 1 / 255.0 / 12.92;
    // The expected value is the power curve of 0.5 with its sign flipped, so SrgbToLinear is held
    // to mirroring negatives.
    QTest::newRow("below 0, mirrored") << -0.5 << -0.2140411405;
    // Above 1 the power curve goes on unclamped: (1.1 + 0.055) / 1.055 raised to 2.4.
    QTest::newRow("above 1") << 1.1 << std::pow(1.155 / 1.055, 2.4);
}

void TestColourSpace::transferFunction()
{
    QFETCH(double, encoded);
    QFETCH(double, linear);

    QVERIFY2(std::abs(SrgbToLinear(encoded) - linear) < 1e-9,
             qPrintable(QString::number(SrgbToLinear(encoded), 'g', 12)));
    // The same pair checks the inverse, so each row tests both directions to 1e-9.
    QVERIFY2(std::abs(LinearToSrgb(linear) - encoded) < 1e-9,
             qPrintable(QString::number(LinearToSrgb(linear), 'g', 12)));
}

void TestColourSpace::transferFunctionRoundTrip()
{
    // i / 255 runs from -1 to 2 in 8-bit steps, crossing the negative side, the knee and the range
    // above 1.
    for (int i = -255; i <= 510; ++i) {
        const double encoded = i / 255.0;
        QVERIFY2(std::abs(LinearToSrgb(SrgbToLinear(encoded)) - encoded) < 1e-12, qPrintable(QString::number(i)));
    }
}

void TestColourSpace::everyGreyRoundTrips()
{
    // Each of the 256 greys must come back exactly, lie on the lightness axis, match the reference
    // lightness to 1e-12 and be lighter than the grey one below it.
    for (int v = 0; v <= 255; ++v) {
        const Rgb grey{ColorComponent(v), ColorComponent(v), ColorComponent(v)};
        const OkLab lab = OkLabFromRgb(grey);
        QCOMPARE(RgbFromOkLab(lab), grey);
        // Greys lie on the lightness axis, as near as the published
        // matrices put them.
        QVERIFY2(std::abs(lab.a) < 1e-6 && std::abs(lab.b) < 1e-6, qPrintable(QString::number(v)));
        QVERIFY2(std::abs(lab.L - reference::labOf(grey)[0]) < 1e-12, qPrintable(QString::number(v)));
        if (v > 0)
            QVERIFY(lab.L > OkLabFromRgb(Rgb{ColorComponent(v - 1), ColorComponent(v - 1), ColorComponent(v - 1)}).L);
    }
}

void TestColourSpace::gridRoundTrips()
{
    // 0 to 255 in steps of 15 is 18 values a channel, 5832 colours. Each must match the reference
    // to 1e-12 and come back to the same 8-bit colour through OkLab and through OkLCh.
    for (int r = 0; r <= 255; r += 15) {
        for (int g = 0; g <= 255; g += 15) {
            for (int b = 0; b <= 255; b += 15) {
                const Rgb colour{ColorComponent(r), ColorComponent(g), ColorComponent(b)};
                const OkLab lab = OkLabFromRgb(colour);
                const Vec3 expected = reference::labOf(colour);
                QVERIFY(std::abs(lab.L - expected[0]) < 1e-12 && std::abs(lab.a - expected[1]) < 1e-12
                        && std::abs(lab.b - expected[2]) < 1e-12);
                QCOMPARE(RgbFromOkLab(lab), colour);
                QCOMPARE(RgbFromOkLab(OkLabFromOkLch(OkLchFromOkLab(lab))), colour);
            }
        }
    }
}

void TestColourSpace::okLch_data()
{
    QTest::addColumn<Rgb>("colour");
    QTest::addColumn<double>("C");
    QTest::addColumn<double>("h");

    QTest::newRow("red") << Rgb::FromHex(0xFF0000) << 0.257683 << 29.2339;
    QTest::newRow("green") << Rgb::FromHex(0x00FF00) << 0.294827 << 142.4953;
    QTest::newRow("blue") << Rgb::FromHex(0x0000FF) << 0.313214 << 264.0520;
    QTest::newRow("magenta, b below 0") << Rgb::FromHex(0xFF00FF) << 0.322491 << 328.3634;
}

void TestColourSpace::okLch()
{
    QFETCH(Rgb, colour);
    QFETCH(double, C);
    QFETCH(double, h);

    const OkLab lab = OkLabFromRgb(colour);
    const OkLch lch = OkLchFromOkLab(lab);
    QCOMPARE(lch.L, lab.L);
    QVERIFY2(std::abs(lch.C - C) < 1e-5, qPrintable(QString::number(lch.C, 'f', 7)));
    QVERIFY2(std::abs(lch.h - h) < 1e-3, qPrintable(QString::number(lch.h, 'f', 5)));
    // Hues must lie from 0 up to but not including 360.
    QVERIFY(lch.h >= 0 && lch.h < 360);

    const OkLab back = OkLabFromOkLch(lch);
    QVERIFY(std::abs(back.L - lab.L) < 1e-12 && std::abs(back.a - lab.a) < 1e-12 && std::abs(back.b - lab.b) < 1e-12);
}

// What sRGB holds already comes out of the mapping as it went in.
void TestColourSpace::mappingLeavesInGamutColours()
{
    // Steps of 17 give 16 values a channel, 4096 colours, each channel's 0 and 255 among them.
    for (int r = 0; r <= 255; r += 17) {
        for (int g = 0; g <= 255; g += 17) {
            for (int b = 0; b <= 255; b += 17) {
                const Rgb colour{ColorComponent(r), ColorComponent(g), ColorComponent(b)};
                QCOMPARE(RgbFromOkLchMapped(OkLchFromOkLab(OkLabFromRgb(colour))), colour);
            }
        }
    }
}

void TestColourSpace::mappingLightnessEnds_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("C");
    QTest::addColumn<Rgb>("expected");

    QTest::newRow("lightness 1, vivid") << 1.0 << 0.3 << Rgb::FromHex(0xFFFFFF);
    QTest::newRow("lightness above 1") << 1.2 << 0.1 << Rgb::FromHex(0xFFFFFF);
    QTest::newRow("lightness 0, vivid") << 0.0 << 0.3 << Rgb::FromHex(0x000000);
    QTest::newRow("lightness below 0") << -0.1 << 0.0 << Rgb::FromHex(0x000000);
}

void TestColourSpace::mappingLightnessEnds()
{
    QFETCH(double, L);
    QFETCH(double, C);
    QFETCH(Rgb, expected);

    // The same answer at four hues shows that hue plays no part at the lightness ends.
    for (double h : {0.0, 90.0, 200.0, 300.0})
        QCOMPARE(RgbFromOkLchMapped(OkLch{L, C, h}), expected);
}

void TestColourSpace::mappingOutOfGamut_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("C");
    QTest::addColumn<double>("h");

    QTest::newRow("vivid green") << 0.7 << 0.35 << 150.0;
    QTest::newRow("deep blue") << 0.4 << 0.4 << 264.0;
    QTest::newRow("light cyan") << 0.9 << 0.3 << 200.0;
    QTest::newRow("dark magenta") << 0.3 << 0.25 << 330.0;
    QTest::newRow("orange, hue near 0 from below") << 0.65 << 0.3 << 359.0;
    QTest::newRow("light red") << 0.8 << 0.25 << 25.0;
}

// Chroma goes, lightness and hue stay: the clipped colour is within a just
// noticeable difference (0.02) of one of the same lightness and hue, and
// rounding to 8 bits moves it by 0.005 at most.
void TestColourSpace::mappingOutOfGamut()
{
    QFETCH(double, L);
    QFETCH(double, C);
    QFETCH(double, h);

    const OkLch wanted{L, C, h};
    const LinearRgb unmapped = LinearFromOkLab(OkLabFromOkLch(wanted));
    const auto outside = [](double v) { return v < 0 || v > 1; };
    // Converted without mapping, the wanted colour must fall outside sRGB, so the search really
    // runs.
    QVERIFY(outside(unmapped.r) || outside(unmapped.g) || outside(unmapped.b));

    const Rgb mapped = RgbFromOkLchMapped(wanted);
    // The program's mapping must match the reference search channel for channel.
    QCOMPARE(mapped, reference::mapped(Vec3{L, C, h}));
    const OkLab got = OkLabFromRgb(mapped);
    // The distance from the half plane of lightness L and hue h.
    const double radians = h * Pi / 180.0;
    const double offLightness = got.L - L;
    // Rotating a and b by the hue angle splits the result into a part across the hue direction and
    // a part along it. The bound of 0.025 is the 0.02 jnd plus 0.005 for rounding to 8 bits.
    const double offHue = -got.a * std::sin(radians) + got.b * std::cos(radians);
    const double along = got.a * std::cos(radians) + got.b * std::sin(radians);
    QVERIFY2(std::hypot(offLightness, offHue) < 0.025, qPrintable(RgbText(mapped)));
    // along between 0 and C: the result points the same way round the circle, and chroma only
    // shrank.
    QVERIFY2(along > 0 && along < C, qPrintable(RgbText(mapped)));
}

void TestColourSpace::mixEndsAreExact_data()
{
    QTest::addColumn<SpreadSpace>("space");

    QTest::newRow("RGB") << SpreadSpace::Rgb;
    QTest::newRow("OkLab") << SpreadSpace::OkLab;
    QTest::newRow("OkLCh") << SpreadSpace::OkLch;
}

void TestColourSpace::mixEndsAreExact()
{
    QFETCH(SpreadSpace, space);

    // The ends include near-black, near-white and near-primary colours, each mixed with every
    // other and with itself.
    const QList<Rgb> colours{Rgb::FromHex(0x123456), Rgb::FromHex(0xFF0000), Rgb::FromHex(0x00FF01),
                             Rgb::FromHex(0x010101), Rgb::FromHex(0xFEFFFF)};
    for (const Rgb &a : colours) {
        for (const Rgb &b : colours) {
            QCOMPARE(MixColours(a, b, 0.0, space), a);
            QCOMPARE(MixColours(a, b, 1.0, space), b);
            // A t outside 0-1 must give the nearer end exactly, not a colour beyond it.
            QCOMPARE(MixColours(a, b, -0.5, space), a);
            QCOMPARE(MixColours(a, b, 7.0, space), b);
        }
    }
}

void TestColourSpace::mixRgbRoundsHalvesUp()
{
    // Halves round up: 10.5 gives 11, 1.5 gives 2 and 127.5 gives 128. At 0.25, 63.75 gives 64 and
    // 0.75 gives 1.
    QCOMPARE(MixColours(Rgb{10, 0, 255}, Rgb{11, 3, 0}, 0.5, SpreadSpace::Rgb), (Rgb{11, 2, 128}));
    QCOMPARE(MixColours(Rgb{0, 0, 0}, Rgb{255, 100, 3}, 0.25, SpreadSpace::Rgb), (Rgb{64, 25, 1}));
    QCOMPARE(MixColours(Rgb{200, 0, 0}, Rgb{0, 0, 0}, 0.1, SpreadSpace::Rgb), (Rgb{180, 0, 0}));
}

void TestColourSpace::spreads_data()
{
    QTest::addColumn<SpreadSpace>("space");
    QTest::addColumn<Rgb>("from");
    QTest::addColumn<Rgb>("to");
    QTest::addColumn<int>("steps");

    const struct
    {
        const char *name;
        Rgb from;
        Rgb to;
        int steps;
    } pairs[] = {
        {"black to white", Rgb::FromHex(0x000000), Rgb::FromHex(0xFFFFFF), 63},
        {"red to blue", Rgb::FromHex(0xFF0000), Rgb::FromHex(0x0000FF), 10},
        {"red to green", Rgb::FromHex(0xFF0000), Rgb::FromHex(0x00FF00), 12},
        {"blue to yellow", Rgb::FromHex(0x0000FF), Rgb::FromHex(0xFFFF00), 9},
        {"grey to a colour", Rgb::FromHex(0x808080), Rgb::FromHex(0x00C8FF), 8},
        {"a colour to white", Rgb::FromHex(0xE4307A), Rgb::FromHex(0xFFFFFF), 7},
        {"equal ends", Rgb::FromHex(0x3366CC), Rgb::FromHex(0x3366CC), 5},
        {"one step", Rgb::FromHex(0x102030), Rgb::FromHex(0xA0B0C0), 1},
    };
    const struct
    {
        const char *name;
        SpreadSpace space;
    } spaces[] = {{"RGB", SpreadSpace::Rgb}, {"OkLab", SpreadSpace::OkLab}, {"OkLCh", SpreadSpace::OkLch}};
    // Eight pairs of ends crossed with the three spaces make 24 rows.
    for (const auto &space : spaces) {
        for (const auto &pair : pairs) {
            QTest::addRow("%s, %s", space.name, pair.name) << space.space << pair.from << pair.to << pair.steps;
        }
    }
}

void TestColourSpace::spreads()
{
    QFETCH(SpreadSpace, space);
    QFETCH(Rgb, from);
    QFETCH(Rgb, to);
    QFETCH(int, steps);

    const QList<Rgb> colours = SpreadColours(from, to, steps, space);
    // Every box must equal the reference exactly, the ends included.
    QCOMPARE(colours, reference::spread(from, to, steps, space));
    // RGB runs the editor's ramp; the others are the mix at i / steps.
    for (int i = 0; space != SpreadSpace::Rgb && i <= steps; ++i)
        QCOMPARE(MixColours(from, to, double(i) / steps, space), colours[i]);
}

// Grey has no hue: the way from grey to a colour in OkLCh keeps the
// colour's hue all along instead of turning from red (hue 0).
void TestColourSpace::greyTakesTheColoursHue()
{
    const Rgb grey = Rgb::FromHex(0x808080);
    const Rgb colour = Rgb::FromHex(0x00C8FF);
    const double hue = OkLchFromOkLab(OkLabFromRgb(colour)).h;
    // Both directions are run, with the grey first and then last.
    for (const auto &[from, to] : {std::pair{grey, colour}, std::pair{colour, grey}}) {
        const QList<Rgb> colours = SpreadColours(from, to, 8, SpreadSpace::OkLch);
        for (const Rgb &c : colours) {
            const OkLch lch = OkLchFromOkLab(OkLabFromRgb(c));
            // Boxes of chroma 0.02 or less are near grey and their hue unsteady, so only the
            // others are held within 3 degrees.
            if (lch.C > 0.02)
                QVERIFY2(std::abs(hueDifference(lch.h, hue)) < 3.0, qPrintable(RgbText(c)));
        }
    }
}

void TestColourSpace::rgbSpreadIsTheEditorsRamp_data()
{
    QTest::addColumn<Rgb>("from");
    QTest::addColumn<Rgb>("to");
    QTest::addColumn<QList<Rgb>>("expected");

    QTest::newRow("10.5 rounds to the even 10")
        << Rgb{10, 0, 0} << Rgb{11, 0, 0} << QList<Rgb>{{10, 0, 0}, {10, 0, 0}, {11, 0, 0}};
    QTest::newRow("11.5 rounds to the even 12")
        << Rgb{11, 0, 0} << Rgb{12, 0, 0} << QList<Rgb>{{11, 0, 0}, {12, 0, 0}, {12, 0, 0}};
    // A falling channel takes the step away: 40 over four steps is 10 a box.
    QTest::newRow("falling") << Rgb{100, 0, 0} << Rgb{60, 0, 0}
                             << QList<Rgb>{{100, 0, 0}, {90, 0, 0}, {80, 0, 0}, {70, 0, 0}, {60, 0, 0}};
    // Green's 20 / 3 runs through 6.67 and 13.33, stored as 7 and 13, while blue's 255 / 3 is
    // exactly 85.
    QTest::newRow("thirds") << Rgb{0, 0, 0} << Rgb{10, 20, 255}
                            << QList<Rgb>{{0, 0, 0}, {3, 7, 85}, {7, 13, 170}, {10, 20, 255}};
    QTest::newRow("rising, falling and flat")
        << Rgb{0, 255, 30} << Rgb{200, 55, 30}
        << QList<Rgb>{{0, 255, 30}, {50, 205, 30}, {100, 155, 30}, {150, 105, 30}, {200, 55, 30}};
}

void TestColourSpace::rgbSpreadIsTheEditorsRamp()
{
    QFETCH(Rgb, from);
    QFETCH(Rgb, to);
    QFETCH(QList<Rgb>, expected);

    QCOMPARE(SpreadColours(from, to, int(expected.size()) - 1, SpreadSpace::Rgb), expected);
}

void TestColourSpace::spreadOfNoSteps()
{
    for (SpreadSpace space : {SpreadSpace::Rgb, SpreadSpace::OkLab, SpreadSpace::OkLch}) {
        QCOMPARE(SpreadColours(Rgb::FromHex(0x123456), Rgb::FromHex(0xABCDEF), 0, space),
                 QList<Rgb>{Rgb::FromHex(0x123456)});
        QCOMPARE(SpreadColours(Rgb::FromHex(0x123456), Rgb::FromHex(0xABCDEF), 1, space),
                 (QList<Rgb>{Rgb::FromHex(0x123456), Rgb::FromHex(0xABCDEF)}));
    }
}

void TestColourSpace::spaceNames()
{
    const QList<SpreadSpaceInfo> &spaces = SpreadSpaces();
    QCOMPARE(spaces.size(), 3);
    const QStringList names{"rgb", "oklab", "oklch"};
    const QStringList menuTexts{"RGB", "OkLab", "OkLCh"};
    const QList<SpreadSpace> order{SpreadSpace::Rgb, SpreadSpace::OkLab, SpreadSpace::OkLch};
    // Each entry must sit in menu order with its name and menu text, be the entry InfoOf returns
    // and be found again by its name.
    for (int i = 0; i < spaces.size(); ++i) {
        QCOMPARE(spaces[i].space, order[i]);
        QCOMPARE(QString(spaces[i].name), names[i]);
        QCOMPARE(QString(spaces[i].menuText), menuTexts[i]);
        QCOMPARE(InfoOf(order[i]).name, spaces[i].name);
        QCOMPARE(SpreadSpaceNamed(names[i]), std::optional<SpreadSpace>(order[i]));
    }
    // Names are matched exactly, as written.
    for (const char *other : {"OkLab", "RGB", " rgb", "lab", ""})
        QCOMPARE(SpreadSpaceNamed(QString::fromLatin1(other)), std::nullopt);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestColourSpace)
#include "tst_colourspace.moc"
