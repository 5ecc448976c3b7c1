// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Texts and fragments in tests: a text written as code points, a colour as
// the classic fragment writes it, and the colours a classic fragment gives
// its characters. Header-only.

#include "palette/palettemodel.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string_view>

// U"e\u0301\U0001F1EB\U0001F1F7" as a QString.
inline QString FromUcs4(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// The colour of each colour tag of a classic fragment, in order.
inline QStringList ClassicColours(const QString &fragment)
{
    static const QRegularExpression tag(QStringLiteral("<font color=\"([0-9A-F]{6})\">"));
    QStringList colours;
    for (const QRegularExpressionMatch &match : tag.globalMatch(fragment))
        colours << match.captured(1);
    return colours;
}
