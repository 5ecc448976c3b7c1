// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "palette/palettemodel.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Palettes as GIMP palette files (.gpl), the plain-text format that GIMP,
// Inkscape, Krita and many others read and write:
//
//   GIMP Palette
//   Name: Sunset
//   Columns: 8
//   # Huewhirler end box: 63
//   #
//     0   0   0	Box 0
//     8   0   0	Box 1
//   ...
//
// One colour a line, "R G B", then a tab and a name. Lines starting with "#"
// are comments, which other programs skip; the end box travels in one of our
// own. Pure functions: the reading and writing of files is done elsewhere.

// The largest file taken for a palette. 64 boxes take about 1 KiB; anything
// near this size is no palette.
constexpr qint64 MaxPaletteFileBytes = 1024 * 1024;

// What a palette file holds, or what is wrong with it.
struct PaletteFileContent
{
    QList<Rgb> colors;         // every colour, in file order (may be more than 64)
    std::optional<int> endBox; // from our own comment; nothing in others' files

    QString error;     // empty for a good file: "the blue value 300 is outside 0-255."
    int errorLine = 0; // 1 for the first line; 0 when no one line is at fault

    bool IsValid() const { return error.isEmpty(); }
    // The error with its place: "line 7: the blue value 300 is outside 0-255."
    QString ErrorText() const;
};

// The 64 boxes and the end box as a palette file named `name` (one line;
// line breaks in it become spaces). UTF-8 without a byte-order mark, LF line
// ends, as GIMP writes them.
QByteArray FormatPaletteFile(const PaletteModel &palette, const QString &name);

// Reads a palette file written by this program or any other. Tolerates CR LF
// and lone CR line ends, a UTF-8 byte-order mark, blank lines, leading
// spaces, right-aligned numbers, missing "Name:" and "Columns:" lines, and
// names with spaces or none. A file larger than MaxPaletteFileBytes, one
// with a NUL byte, a wrong first line, a missing or bad colour value, a bad
// end box comment, or no colour at all gives an error and no colours.
PaletteFileContent ParsePaletteFile(const QByteArray &bytes);
