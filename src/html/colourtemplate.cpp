// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "html/colourtemplate.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// A component as written, whatever the caller holds: 0-255.
int component(ColorComponent value)
{
    // Any value outside 0-255 is pinned to the nearer end, so -5 is written as 0 and 300 as 255.
    // Every placeholder then fills to at most its width.
    return std::clamp(int(value), 0, 255);
}

char16_t hexDigit(int value, bool upper)
{
    // Expects 0-15. For example, 11 gives 'B' when upper and 'b' otherwise.
    return char16_t(value < 10 ? u'0' + value : (upper ? u'A' : u'a') + value - 10);
}

// Writes no leading zeros, so 7 takes one unit, 42 two and 255 three. Three is the most, because
// callers pass a value that component has already clamped.
char16_t *writeDecimal(char16_t *out, int value)
{
    if (value >= 100)
        *out++ = char16_t(u'0' + value / 100);
    if (value >= 10)
        *out++ = char16_t(u'0' + value / 10 % 10);
    *out++ = char16_t(u'0' + value % 10);
    return out;
}

// The six hex digits of the colour, rrggbb.
std::array<int, 6> digitsOf(const Rgb &color)
{
    const int red = component(color.red), green = component(color.green), blue = component(color.blue);
    // Splits each component into its high and low nibble. For example, a red of 163 (0xA3) gives
    // 10 and 3.
    return {red >> 4, red & 15, green >> 4, green & 15, blue >> 4, blue & 15};
}

// The characters of a text as a user counts them: a surrogate pair is one.
qsizetype codePointCount(QStringView text)
{
    qsizetype pairs = 0;
    // A pair is skipped as a whole once found, and lone surrogates count one each. For example,
    // "a" followed by an emoji is three units with one pair, so it counts 2.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            ++pairs;
            ++i;
        }
    }
    return text.size() - pairs;
}

} // namespace

std::optional<ColourTemplate> ColourTemplate::Parse(QStringView text, QString &error)
{
    // The placeholders without their braces, and the most units each is
    // filled with. The names are case-sensitive: {hex} and {HEX} differ.
    struct Placeholder
    {
        QLatin1StringView name;
        Piece piece;
        int digit;
        qsizetype width;
    };
    static const Placeholder placeholders[] = {
        {QLatin1StringView("hex"), Piece::Hex, 0, 6},  {QLatin1StringView("HEX"), Piece::UpperHex, 0, 6},
        {QLatin1StringView("r"), Piece::Red, 0, 3},    {QLatin1StringView("g"), Piece::Green, 0, 3},
        {QLatin1StringView("b"), Piece::Blue, 0, 3},   {QLatin1StringView("h1"), Piece::Digit, 0, 1},
        {QLatin1StringView("h2"), Piece::Digit, 1, 1}, {QLatin1StringView("h3"), Piece::Digit, 2, 1},
        {QLatin1StringView("h4"), Piece::Digit, 3, 1}, {QLatin1StringView("h5"), Piece::Digit, 4, 1},
        {QLatin1StringView("h6"), Piece::Digit, 5, 1},
    };

    // The limit is checked in code points before anything is read, so 1000 emoji (2000 units)
    // still pass.
    if (codePointCount(text) > MaxTemplateLength) {
        error = QCoreApplication::translate("ColourTemplate", "the template is longer than %1 characters")
                    .arg(MaxTemplateLength);
        return std::nullopt;
    }
    ColourTemplate parsed;
    // Literal text gathers into one part until a placeholder ends it.
    QString literal;
    const auto endText = [&parsed, &literal] {
        if (literal.isEmpty())
            return;
        // The part records where its literal will start in m_text and how long it is, and then the
        // literal is appended there.
        parsed.m_parts.append(Part{Piece::Text, 0, parsed.m_text.size(), literal.size()});
        parsed.m_text += literal;
        parsed.m_maxLength += literal.size();
        literal.clear();
    };

    // `i` counts UTF-16 units, `character` the code points before it, as
    // the messages count.
    qsizetype i = 0;
    qsizetype character = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        const bool brace = c == u'{' || c == u'}';
        // "{{" adds a single '{' to the literal but moves `i` and `character` on by two.
        const bool doubled = brace && i + 1 < text.size() && text[i + 1] == c;
        if (!brace || doubled) {
            // A surrogate pair is copied whole and counted as one character, matching how the
            // messages number positions.
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            const qsizetype units = doubled || pair ? 2 : 1;
            literal += text.mid(i, pair ? 2 : 1);
            i += units;
            character += doubled ? 2 : 1;
            continue;
        }
        // Any '}' reaching this point is lone, because a placeholder's closing brace is consumed
        // with its name.
        if (c == u'}') {
            error = QCoreApplication::translate("ColourTemplate", "lone '}' at character %1 (write }} for a brace)")
                        .arg(character + 1);
            return std::nullopt;
        }
        // A placeholder ends at the first '}'; another '{' before it means
        // this one was never closed.
        const qsizetype close = text.indexOf(u'}', i + 1);
        const qsizetype nextOpen = text.indexOf(u'{', i + 1);
        // In "{r{g}", the first '}' is at 4 and the next '{' is at 2. The error therefore names
        // the first '{' as unclosed.
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
            error = QCoreApplication::translate("ColourTemplate", "unclosed '{' at character %1 (write {{ for a brace)")
                        .arg(character + 1);
            return std::nullopt;
        }
        const QStringView name = text.mid(i + 1, close - i - 1);
        const auto known = std::find_if(std::begin(placeholders), std::end(placeholders),
                                        [name](const Placeholder &each) { return name == each.name; });
        // The match is exact and case-sensitive, so "{Hex}" or "{ r }" is unknown.
        if (known == std::end(placeholders)) {
            error = QCoreApplication::translate("ColourTemplate", "unknown placeholder '%1'")
                        .arg(text.mid(i, close - i + 1));
            return std::nullopt;
        }
        // The pending literal is flushed first, so parts keep the template's order.
        endText();
        parsed.m_parts.append(Part{known->piece, known->digit});
        // This adds the placeholder's widest filling, for example 6 for {hex} and 3 for {r}.
        parsed.m_maxLength += known->width;
        // `character` advances by the placeholder's code points including its braces, for example
        // 4 for "{h1}".
        character += codePointCount(text.mid(i, close + 1 - i));
        i = close + 1;
    }
    endText();
    error.clear();
    return parsed;
}

// The caller must supply at least MaxLength() units at `out`.
char16_t *ColourTemplate::Write(char16_t *out, const Rgb &color) const
{
    const std::array<int, 6> digits = digitsOf(color);
    for (const Part &part : m_parts) {
        switch (part.piece) {
        case Piece::Text:
            out = std::copy_n(reinterpret_cast<const char16_t *>(m_text.constData()) + part.from, part.length, out);
            break;
        case Piece::Hex:
        case Piece::UpperHex:
            for (int digit : digits)
                *out++ = hexDigit(digit, part.piece == Piece::UpperHex);
            break;
        case Piece::Red: out = writeDecimal(out, component(color.red)); break;
        case Piece::Green: out = writeDecimal(out, component(color.green)); break;
        case Piece::Blue: out = writeDecimal(out, component(color.blue)); break;
        // {h1} to {h6} are always lower-case. For a red of 0xA3, {h1} writes 'a'.
        case Piece::Digit: *out++ = hexDigit(digits[size_t(part.digit)], false); break;
        }
    }
    return out;
}

QString ColourTemplate::Filled(const Rgb &color) const
{
    // Room is reserved for the widest filling and then cut back to what was written. For example,
    // "{r}" with red 7 reserves 3 units and keeps 1.
    QString filled(m_maxLength, Qt::Uninitialized);
    char16_t *start = reinterpret_cast<char16_t *>(filled.data());
    filled.truncate(Write(start, color) - start);
    return filled;
}
