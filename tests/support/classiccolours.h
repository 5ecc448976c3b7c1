// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The colours a classic fragment gives its characters. Header-only.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The colour of each colour tag of a classic fragment, in order.
inline QStringList ClassicColours(const QString &fragment)
{
    static const QRegularExpression tag(QStringLiteral("<font color=\"([0-9A-F]{6})\">"));
    QStringList colours;
    for (const QRegularExpressionMatch &match : tag.globalMatch(fragment))
        colours << match.captured(1);
    return colours;
}
