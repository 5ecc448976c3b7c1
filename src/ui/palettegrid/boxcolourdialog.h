// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "palette/palettemodel.h"

#include <optional>

class QWidget;

// Asks for a box's exact colour in Qt's own colour dialog (the same on every
// desktop: it takes a typed hexadecimal value and picks from the screen),
// modal to the parent and starting at the box's colour. Nothing when the
// user cancels.
std::optional<Rgb> AskBoxColour(QWidget *parent, const Rgb &current);
