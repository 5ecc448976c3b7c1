// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The characters HTML itself tells apart, as a browser reads them: only
// ASCII letters and digits count, and only five kinds of white space.
namespace HtmlChars {

inline bool IsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

inline bool IsAsciiAlpha(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A hex digit's value, or -1.
inline int HexValue(QChar c)
{
    if (IsAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Browsers lower-case ASCII letters only in tag and attribute names.
inline QString AsciiLower(QStringView name)
{
    QString lower = name.toString();
    for (QChar &c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 0x20);
    }
    return lower;
}

inline QStringView StripSpaces(QStringView value)
{
    while (!value.isEmpty() && IsSpace(value.front()))
        value = value.mid(1);
    while (!value.isEmpty() && IsSpace(value.back()))
        value.chop(1);
    return value;
}

} // namespace HtmlChars
