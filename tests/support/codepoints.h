// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Texts in tests written as code points or as UTF-16 units, so that a
// character beyond the keyboard reads as its number. Header-only.

#include <QChar>
#include <QString>

#include <string_view>

// U"e\u0301\U0001F1EB\U0001F1F7" as a QString.
inline QString FromUcs4(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// One code point: a surrogate pair beyond U+FFFF.
inline QString CodePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// One UTF-16 unit, a lone surrogate too.
inline QString Unit(char16_t u)
{
    return QString(QChar(u));
}
