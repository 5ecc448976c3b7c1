// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "palette/palettemodel.h"

#include <QList>

// A palette in which every box differs from the defaults and from each
// other, and 0 and 255 both occur.
inline PaletteModel distinctPalette(int endBox)
{
    PaletteModel model;
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        model.SetColor(box,
                       Rgb{ColorComponent(box * 4), ColorComponent(255 - box * 3), ColorComponent((box * 37) % 256)});
    model.SetEndBox(endBox);
    return model;
}

// The colours of the 64 boxes, box 0 first.
inline QList<Rgb> ColorsOf(const PaletteModel &model)
{
    QList<Rgb> colors;
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        colors.append(model.ColorOf(box));
    return colors;
}
