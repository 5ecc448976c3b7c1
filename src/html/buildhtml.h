// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"

#include <QString>

class PaletteModel;

// Turns the text into a one-line HTML fragment: every character may get its
// own colour tag (stepping from box 0 to the end box and round again), be
// upper-cased, and the first character of each word may be set one size
// larger. Reads its inputs and changes none of them.
QString BuildHtml(const QString &text, const ConvertOptions &options, const PaletteModel &palette);

// The length in UTF-16 units of BuildHtml(text, options, palette). The
// palette plays no part: every colour tag has the same length.
qsizetype FragmentLength(QStringView text, const ConvertOptions &options);
