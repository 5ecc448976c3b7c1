// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Lookups in a table of choices (the formats, the spread spaces, the
// colour sequences, the presets): rows of a struct with the choice and its
// `name` for the command line and the settings. Header-only.

#include <QList>
#include <QStringView>

#include <optional>

// The row of a choice; the first row for a choice the table lacks.
template <class Info, class Choice>
const Info &RowOfChoice(const QList<Info> &table, Choice Info::*field, Choice choice)
{
    for (const Info &info : table) {
        if (info.*field == choice)
            return info;
    }
    return table.first();
}

// The row of that name, exactly as written; nullptr for any other name.
template <class Info>
const Info *RowNamed(const QList<Info> &table, QStringView name)
{
    for (const Info &info : table) {
        if (name == info.name)
            return &info;
    }
    return nullptr;
}

// The choice of that name, exactly as written; nothing for any other name.
template <class Info, class Choice>
std::optional<Choice> ChoiceNamed(const QList<Info> &table, Choice Info::*field, QStringView name)
{
    if (const Info *info = RowNamed(table, name))
        return info->*field;
    return std::nullopt;
}
