// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "colour/rgb.h"

#include <QLatin1StringView>
#include <QList>
#include <QStringView>

// A palette shipped with the program, loaded as a palette file is: its
// colours fill boxes 0, 1, 2... and the end box is its last colour's box.
struct PalettePreset
{
    QLatin1StringView name;     // "rainbow": for the command line and the menu
    QLatin1StringView menuText; // "Rainbow"
    QList<Rgb> colours;         // 2 to 64
};

// Every preset, in the menu's order.
const QList<PalettePreset> &PalettePresets();
// The preset of that name, exactly as written; nullptr for none.
const PalettePreset *PresetNamed(QStringView name);
