// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"
#include "palette/palettemodel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the arguments ask for.
struct CommandLine
{
    enum class Action { Convert, Help, Version, ListFormats, ListPresets };

    Action action = Action::Convert;
    ConvertOptions options; // with the space and the colour sequence
    OutputFormat format = OutputFormat::Font;
    // At most one of the three palettes; none of them: the default palette.
    QString paletteFile;       // a GIMP palette file
    QString preset;            // a preset's name, as PresetNamed knows it
    QList<Rgb> gradient;       // two or more stops laid over boxes 0 to the end box
    std::optional<int> endBox; // 1-63, after the palette file's or the preset's
    QString outputFile;        // empty: standard output
    QStringList inputs;        // in order, "-" for standard input; never empty
};

// The name the program goes by in its messages and texts.
QString ProgramName();

// Parses the arguments (the program's name first). On a mistake returns
// nothing and sets `error` to one line saying what is wrong.
std::optional<CommandLine> ParseCommandLine(const QStringList &arguments, QString &error);

// The --help text: usage, options, exit statuses.
QString HelpText();
// The --version line.
QString VersionText();
// The --list-formats text: a name, a description and what the medium shows
// (its styles, its larger letter, its colours) a line.
QString FormatListText();
// The --list-presets text: a preset's name a line.
QString PresetListText();
