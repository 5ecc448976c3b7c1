// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "palette/palettemodel.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A notation of the user's own: a template written before each run of one
// colour, with placeholders filled in for the colour:
//   {hex} rrggbb, {HEX} RRGGBB, {r} {g} {b} 0-255 in decimal,
//   {h1} ... {h6} each hex digit, lower-case;
//   {{ and }} a brace. Anything else in braces is an error.
// Example: "&x&{h1}&{h2}&{h3}&{h4}&{h5}&{h6}" for plug-ins that read
// ampersand codes.
class ColourTemplate
{
public:
    // The longest template, in characters (code points: an emoji is one,
    // as a user counts it), and the most UTF-16 units a template that long
    // fills: a character of the text takes at most two units, and a
    // placeholder is never filled with more units than it has characters
    // but for {hex} and {HEX}, six for five.
    static constexpr qsizetype MaxTemplateLength = 1000;
    static constexpr qsizetype MaxWrittenUnits = MaxTemplateLength * 2;

    // The template read; nothing, and `error` saying what is wrong (naming
    // an unknown placeholder as written, "{hue}"; a brace alone, at its
    // character counted from 1 in code points; a template longer than
    // MaxTemplateLength characters), when it cannot be.
    static std::optional<ColourTemplate> Parse(QStringView text, QString &error);

    // The most units Write writes for any colour.
    qsizetype MaxLength() const { return m_maxLength; }
    // Writes the template filled in for the colour; returns the end.
    char16_t *Write(char16_t *out, const Rgb &color) const;
    QString Filled(const Rgb &color) const;

private:
    enum class Piece : quint8 { Text, Hex, UpperHex, Red, Green, Blue, Digit };
    struct Part
    {
        Piece piece;
        int digit = 0;        // for Digit: 0-5
        qsizetype from = 0;   // for Text: in m_text
        qsizetype length = 0; // for Text
    };

    QString m_text; // the literal text of all Text parts, one after another
    QList<Part> m_parts;
    qsizetype m_maxLength = 0;
};
