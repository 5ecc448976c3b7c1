// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "colour/rgb.h"

QString HexOf(const Rgb &color)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    const int parts[] = {color.red, color.green, color.blue};
    QString hex(6, Qt::Uninitialized);
    QChar *out = hex.data();
    for (int part : parts) {
        *out++ = QChar(digits[part >> 4 & 0xF]);
        *out++ = QChar(digits[part & 0xF]);
    }
    return hex;
}
