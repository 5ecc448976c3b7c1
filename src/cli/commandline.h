// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the arguments ask for.
struct CommandLine
{
    enum class Action { Convert, Help, Version, ListFormats };

    Action action = Action::Convert;
    ConvertOptions options;
    OutputFormat format = OutputFormat::Font;
    QString paletteFile;       // empty: the default palette
    std::optional<int> endBox; // 1-63, after the palette file's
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
// The --list-formats text: a name and a description a line.
QString FormatListText();
