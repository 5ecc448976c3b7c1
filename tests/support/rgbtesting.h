// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// A colour in Qt Test: a column type of data tables, written "(r,g,b)" when
// a comparison fails. Header-only.

#include "palette/palettemodel.h"

#include <QMetaType>
#include <QString>
#include <QTest>

Q_DECLARE_METATYPE(Rgb)

// "(10,0,255)"
inline QString RgbText(const Rgb &c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red).arg(c.green).arg(c.blue);
}

// Found by QCOMPARE through argument-dependent lookup.
inline char *toString(const Rgb &c)
{
    return QTest::toString(RgbText(c));
}
