// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "palette/paletteload.h"

#include <algorithm>

int LoadPaletteColors(PaletteModel &palette, const QList<Rgb> &colors, std::optional<int> endBox)
{
    if (colors.isEmpty() && !endBox)
        return 0;
    const int filled = int(std::min<qsizetype>(colors.size(), PaletteModel::BoxCount));
    for (int box = 0; box < filled; ++box)
        palette.SetColor(box, colors.at(box));
    // The end box cannot be box 0, so a single colour with no end box of
    // its own fills box 1 as well: the cycle is that one colour, not it and
    // whatever box 1 held before.
    if (filled == 1 && !endBox)
        palette.SetColor(1, colors.at(0));
    // A foreign palette ends where its colours end; SetEndBox keeps box 0
    // from being the end.
    palette.SetEndBox(endBox.value_or(filled - 1));
    return filled;
}
