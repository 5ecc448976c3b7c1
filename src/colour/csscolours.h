// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "colour/rgb.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A colour as a user writes one: "#RRGGBB", "#RGB" (either case) or a CSS
// colour name ("red", "rebeccapurple"; any case). Nothing for anything else,
// spaces around it included.
std::optional<Rgb> ParseCssColour(QStringView text);

// Every colour name that ParseCssColour knows, in lower case and
// alphabetical order ("aliceblue" to "yellowgreen").
QList<QLatin1StringView> CssColourNames();

// A comma-separated list of such colours ("#f00,orange,#0000ff"); spaces
// around a colour are allowed. On a bad colour returns nothing and sets
// `badWord` to it as written (an empty string for an empty item).
std::optional<QList<Rgb>> ParseColourList(QStringView text, QString &badWord);
