// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "palette/palettemodel.h"

#include <QList>

#include <optional>

// What opening a palette file does to the 64 boxes, without any display:
// the file's colours go into boxes 0, 1, 2... (64 at most; the boxes after
// them keep theirs), and the end box becomes the file's own, or, when the
// file names none, the last box filled. A single colour with no end box
// fills box 1 too and ends there, a cycle of that one colour. No colours and
// no end box change nothing. Returns how many of the file's colours went
// into boxes.
//
// The window's Open Palette and the command line both load palettes so,
// and a file gives the same colours in either.
int LoadPaletteColors(PaletteModel &palette, const QList<Rgb> &colors, std::optional<int> endBox);
