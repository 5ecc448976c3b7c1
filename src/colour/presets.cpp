// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "colour/presets.h"

#include "colour/colourspace.h"
#include "colour/gradientstops.h"
#include "common/namedchoices.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

QList<Rgb> colours(std::initializer_list<quint32> rgbs)
{
    QList<Rgb> list;
    list.reserve(qsizetype(rgbs.size()));
    for (quint32 rgb : rgbs)
        list.append(Rgb::FromHex(rgb));
    return list;
}

// A smooth palette of `count` boxes through a few stops of our own.
QList<Rgb> gradient(int count, SpreadSpace space, std::initializer_list<quint32> stops)
{
    return GradientColours(colours(stops), count - 1, space);
}

PalettePreset preset(const char *name, const char *menuText, QList<Rgb> presetColours)
{
    return PalettePreset{QLatin1StringView(name), QLatin1StringView(menuText), std::move(presetColours)};
}

QList<PalettePreset> makePresets()
{
    // The menu texts are translated where they are shown, in this context.
    // The gradients go round the hues in OkLCh and through light and dark
    // in OkLab; the flags have one box per stripe.
    return {
        preset(
            "rainbow", QT_TRANSLATE_NOOP("PalettePreset", "Rainbow"),
            gradient(32, SpreadSpace::OkLch, {0xFF1E1E, 0xFF8C00, 0xFFE600, 0x3CD23C, 0x00B4D8, 0x1E64FF, 0x8A3FE4})),
        preset("sunset", QT_TRANSLATE_NOOP("PalettePreset", "Sunset"),
               gradient(24, SpreadSpace::OkLab, {0x1B1039, 0x5B1F63, 0xB2325E, 0xEE5A3A, 0xFF9A3C, 0xFFD56B})),
        preset("ocean", QT_TRANSLATE_NOOP("PalettePreset", "Ocean"),
               gradient(24, SpreadSpace::OkLab, {0x021B3A, 0x04497A, 0x0A7FB5, 0x2EB8D6, 0x8FE3EC, 0xE6FBFF})),
        preset(
            "fire", QT_TRANSLATE_NOOP("PalettePreset", "Fire"),
            gradient(24, SpreadSpace::OkLab, {0x1A0000, 0x6E0A00, 0xC22200, 0xF25C05, 0xFFA31A, 0xFFE37A, 0xFFFBE0})),
        // Round the hues and back to the first, so the cycle has no seam.
        preset(
            "pastel", QT_TRANSLATE_NOOP("PalettePreset", "Pastel"),
            gradient(24, SpreadSpace::OkLch, {0xFFB3BA, 0xFFD8B1, 0xFFF5BA, 0xC1F0C1, 0xB5DEFF, 0xD4BFFF, 0xFFB3BA})),
        // Even steps of lightness as the eye sees them.
        preset("grayscale", QT_TRANSLATE_NOOP("PalettePreset", "Grayscale"),
               gradient(16, SpreadSpace::OkLab, {0x000000, 0xFFFFFF})),
        preset("pride", QT_TRANSLATE_NOOP("PalettePreset", "Pride Flag"),
               colours({0xE40303, 0xFF8C00, 0xFFED00, 0x008026, 0x24408E, 0x732982})),
        preset("trans", QT_TRANSLATE_NOOP("PalettePreset", "Transgender Flag"),
               colours({0x5BCEFA, 0xF5A9B8, 0xFFFFFF, 0xF5A9B8, 0x5BCEFA})),
        // The middle stripe is half as wide as the others: 2:1:2.
        preset("bi", QT_TRANSLATE_NOOP("PalettePreset", "Bisexual Flag"),
               colours({0xD60270, 0xD60270, 0x9B4F96, 0x0038A8, 0x0038A8})),
        preset("pan", QT_TRANSLATE_NOOP("PalettePreset", "Pansexual Flag"), colours({0xFF218C, 0xFFD800, 0x21B1FF})),
        preset("nonbinary", QT_TRANSLATE_NOOP("PalettePreset", "Nonbinary Flag"),
               colours({0xFCF434, 0xFFFFFF, 0x9C59D1, 0x2C2C2C})),
        preset("lesbian", QT_TRANSLATE_NOOP("PalettePreset", "Lesbian Flag"),
               colours({0xD52D00, 0xFF9A56, 0xFFFFFF, 0xD362A4, 0xA30262})),
    };
}

} // namespace

const QList<PalettePreset> &PalettePresets()
{
    static const QList<PalettePreset> presets = makePresets();
    return presets;
}

const PalettePreset *PresetNamed(QStringView name)
{
    return RowNamed(PalettePresets(), name);
}
