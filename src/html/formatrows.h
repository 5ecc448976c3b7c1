// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Every format's row, known when compiling: OutputFormats() lists them, and
// conversion.cpp, which compiles every format, holds each format's writer
// to what its row says the medium shows.

#include "colour/fixedcolours.h"
#include "html/conversion.h"

#include <QLatin1StringView>

#include <iterator>

// In OutputFormat's order, the classic one first. The menu texts are
// translated where they are shown, in the context "OutputFormat".
inline constexpr FormatInfo FormatRows[] = {
    {OutputFormat::Font, QLatin1StringView("font"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Classic HTML (font tags)")), EveryStyle,
     LargerLetter::OneSizeUp, nullptr},
    {OutputFormat::Css, QLatin1StringView("css"), QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "HTML with CSS")),
     EveryStyle, LargerLetter::OneSizeUp, nullptr},
    {OutputFormat::BBCode, QLatin1StringView("bbcode"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Forum (BBCode)")), EveryStyle, LargerLetter::OneSizeUp,
     nullptr},
    {OutputFormat::Ansi, QLatin1StringView("ansi"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Terminal (ANSI colours)")), EveryStyle, LargerLetter::Bold,
     nullptr},
    {OutputFormat::Hex, QLatin1StringView("hex"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Game chat (&#RRGGBB)")), EveryStyle, LargerLetter::Bold,
     nullptr},
    {OutputFormat::MiniMessage, QLatin1StringView("minimessage"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Minecraft (MiniMessage)")), EveryStyle, LargerLetter::Bold,
     nullptr},
    {OutputFormat::Legacy, QLatin1StringView("legacy"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Minecraft (section codes)")), EveryStyle, LargerLetter::Bold,
     nullptr},
    {OutputFormat::Irc, QLatin1StringView("irc"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "IRC (mIRC colours)")), EveryStyle, LargerLetter::Bold,
     &IrcColours},
    {OutputFormat::Discord, QLatin1StringView("discord"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Discord (ANSI block)")), BoldStyle | UnderlineStyle,
     LargerLetter::Bold, &DiscordColours},
    {OutputFormat::Pango, QLatin1StringView("pango"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "GTK (Pango markup)")), EveryStyle, LargerLetter::OneSizeUp,
     nullptr},
    {OutputFormat::Ansi256, QLatin1StringView("ansi256"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Terminal (256 colours)")), EveryStyle, LargerLetter::Bold,
     &XtermColours},
    // UTF-8, as the translation reads it.
    {OutputFormat::Template, QLatin1StringView("template"),
     QLatin1StringView(QT_TRANSLATE_NOOP("OutputFormat", "Custom…")), NoStyle, LargerLetter::None, nullptr},
};

// A format's row, when compiling too.
constexpr const FormatInfo &FormatRow(OutputFormat format)
{
    return FormatRows[int(format)];
}

// Whether every row stands at its format's place (FormatRow reads it so).
constexpr bool RowsInFormatOrder()
{
    for (int i = 0; i < int(std::size(FormatRows)); ++i) {
        if (int(FormatRows[i].format) != i)
            return false;
    }
    return true;
}
static_assert(RowsInFormatOrder() && std::size(FormatRows) == int(OutputFormat::Template) + 1,
              "one row for every format, in OutputFormat's order");
