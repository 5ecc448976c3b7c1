// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The choices' tables: the formats, the notations of BBCode's larger letter
// and the colour sequences, with their names and menu texts.

#include "html/conversion.h"

#include "common/namedchoices.h"
#include "html/formatrows.h"

#include <iterator>

// Copies the compile-time FormatRows into a list built once, on the first call, so every caller
// gets a reference to the same list. It keeps OutputFormat's order, which the static_assert in
// formatrows.h enforces.
const QList<FormatInfo> &OutputFormats()
{
    static const QList<FormatInfo> formats(std::begin(FormatRows), std::end(FormatRows));
    return formats;
}

// Holds four notations, each with its name, its menu text and an example tag. Only the menu text
// is marked for translation, so the example stays as the forum would read it.
const QList<BBCodeSizeInfo> &BBCodeSizes()
{
    // The menu texts are translated where they are shown, in this context.
    static const QList<BBCodeSizeInfo> notations = {
        {BBCodeSize::Scale, QLatin1StringView("scale"),
         QLatin1StringView(QT_TRANSLATE_NOOP("BBCodeSize", "Scale of 1 to 7, [size=4] (vBulletin, XenForo, SMF)")),
         QLatin1StringView("[size=4]")},
        {BBCodeSize::Percent, QLatin1StringView("percent"),
         QLatin1StringView(QT_TRANSLATE_NOOP("BBCodeSize", "Percent, [size=150] (phpBB)")),
         QLatin1StringView("[size=150]")},
        {BBCodeSize::Named, QLatin1StringView("named"),
         QLatin1StringView(QT_TRANSLATE_NOOP("BBCodeSize", "Size name, [size=large] (MyBB)")),
         QLatin1StringView("[size=large]")},
        {BBCodeSize::Tenths, QLatin1StringView("tenths"),
         QLatin1StringView(QT_TRANSLATE_NOOP("BBCodeSize", "Tenths of an em, [size=12] (@bbob)")),
         QLatin1StringView("[size=12]")},
    };
    return notations;
}

const BBCodeSizeInfo &InfoOf(BBCodeSize notation)
{
    // Picks the row whose notation member equals the given value. The reference stays valid
    // because the list is a function-local static.
    return RowOfChoice(BBCodeSizes(), &BBCodeSizeInfo::notation, notation);
}

std::optional<BBCodeSize> BBCodeSizeNamed(QStringView name)
{
    // Matches a name such as "percent" against the rows' names through ChoiceNamed.
    return ChoiceNamed(BBCodeSizes(), &BBCodeSizeInfo::notation, name);
}

const QList<ColourSequenceInfo> &ColourSequences()
{
    // Names the sequences "cycle", "line" and "text"; their menu texts are translated in the
    // context "ColourSequence".
    static const QList<ColourSequenceInfo> sequences = {
        {ColourSequence::Cycle, QLatin1StringView("cycle"),
         QLatin1StringView(QT_TRANSLATE_NOOP("ColourSequence", "Cycle Through The Boxes"))},
        {ColourSequence::StretchLine, QLatin1StringView("line"),
         QLatin1StringView(QT_TRANSLATE_NOOP("ColourSequence", "Stretch Over Each Line"))},
        {ColourSequence::StretchText, QLatin1StringView("text"),
         QLatin1StringView(QT_TRANSLATE_NOOP("ColourSequence", "Stretch Over The Whole Text"))},
    };
    return sequences;
}

const ColourSequenceInfo &InfoOf(ColourSequence sequence)
{
    return RowOfChoice(ColourSequences(), &ColourSequenceInfo::sequence, sequence);
}

std::optional<ColourSequence> ColourSequenceNamed(QStringView name)
{
    return ChoiceNamed(ColourSequences(), &ColourSequenceInfo::sequence, name);
}

const FormatInfo &InfoOf(OutputFormat format)
{
    // Searches the list by its format member, while FormatRow indexes FormatRows directly. Both
    // return the same row because the rows stand in format order.
    return RowOfChoice(OutputFormats(), &FormatInfo::format, format);
}

std::optional<OutputFormat> FormatNamed(QStringView name)
{
    // Looks up a format by a row name such as "css" or "ansi256".
    return ChoiceNamed(OutputFormats(), &FormatInfo::format, name);
}
