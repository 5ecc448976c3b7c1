// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "colour/colourspace.h"
#include "colour/rgb.h"

#include <QList>

// A gradient of two or more stops laid over boxes 0 to `endBox`: stop k of
// m sits on box round(k * endBox / (m - 1)), halves rounded up, and the
// boxes between two neighbouring stops are spread in the space. Stops that
// fall on one box leave it the later stop's colour. Returns the colours of
// boxes 0 to endBox; nothing useful for fewer than two stops (empty list).
QList<Rgb> GradientColours(const QList<Rgb> &stops, int endBox, SpreadSpace space);
