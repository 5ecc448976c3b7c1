// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "colour/colourspace.h"
#include "html/characters.h"
#include "html/convertoptions.h"
#include "html/fragmentsink.h"
#include "palette/palettemodel.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

// How colours, size steps and characters are written.
enum class OutputFormat {
    Font,        // <font color="RRGGBB"> before every character: the classic fragment
    Css,         // HTML5: <span style="color:#RRGGBB">, every element closed
    BBCode,      // forum posts: [color=#RRGGBB]...[/color], [size=4]...[/size]
    Ansi,        // terminals: 24-bit colour escapes, bold for the larger letter
    Hex,         // game chat: &#RRGGBB before a colour change, &l for the larger letter
    MiniMessage, // Minecraft's MiniMessage: <#rrggbb> before a colour change, <b>...</b>
    Legacy,      // Minecraft's section codes: §x§r§r§g§g§b§b, §l for the larger letter
    Irc,         // IRC: the nearest of mIRC's 16 colours, bold for the larger letter
    Discord,     // Discord: an ansi code block, the nearest of its 8 colours, bold
    Pango,       // GTK's Pango markup: <span foreground="#RRGGBB">, <big> for the larger letter
    Ansi256,     // terminals: the nearest of xterm's 256 colours, bold for the larger letter
    Template,    // the user's own: ConvertOptions::colourTemplate before each run of one colour
};

// The styles chosen for the whole text, as bits in the order that every
// notation writes them.
constexpr unsigned NoStyle = 0;
constexpr unsigned BoldStyle = 1;
constexpr unsigned ItalicStyle = 2;
constexpr unsigned UnderlineStyle = 4;
constexpr unsigned StrikeStyle = 8;
constexpr unsigned EveryStyle = 15;

// How a format's medium shows the larger first letter of a word.
enum class LargerLetter {
    OneSizeUp, // a size larger: a page, a forum, GTK
    Bold,      // in the medium's bold: terminals, game and chat codes; with Bold chosen, as every other letter
    None,      // not at all: the user's own notation
};

struct ColourSet;
// A medium's fixed set of colours: IrcColours...
using FixedColours = const ColourSet &();

struct FormatInfo
{
    OutputFormat format;
    QLatin1StringView name;     // "css": for the command line and the settings
    QLatin1StringView menuText; // "HTML with CSS"; UTF-8, as QCoreApplication::translate reads it
    // What the medium shows, which the Preview, --list-formats and the
    // tests read; conversion.cpp holds each format's writer to it
    // when compiling.
    unsigned styles;     // the styles it has (BoldStyle...)
    LargerLetter larger; // how it shows the larger letter
    // The medium's fixed set of colours, of which it shows the nearest to
    // each colour (fixedcolours.h), or none: every colour as it is.
    FixedColours *colours;
};

// Every format, the classic one first (FormatRows, formatrows.h).
const QList<FormatInfo> &OutputFormats();
const FormatInfo &InfoOf(OutputFormat format);
// The format of that name ("font", "css", "bbcode", "ansi", "hex",
// "minimessage", ...), exactly as written; nothing for any other name.
std::optional<OutputFormat> FormatNamed(QStringView name);

// The conversion: one pass over the text in which every character (a
// user-perceived one, or a code point: CharacterSteps) may get a colour (by
// the sequence: stepping from box 0 to the end box and round again, or
// stretched over a line or the text), be upper-cased, and the first
// character of each word may be set one size larger. The rules of which
// character gets what live here alone; what is written for them is the
// format's business. The output goes to the sink in pieces. Returns false
// when the sink stopped it.
bool ConvertText(QStringView text, const ConvertOptions &options, const PaletteModel &palette, FragmentSink &sink,
                 OutputFormat format = OutputFormat::Font);

// The same conversion fed with the text in pieces, for a text that is
// never whole in memory (a file, a pipe). Any cut is allowed, even inside
// a character or between the two halves of a surrogate pair.
class StreamingConverter
{
public:
    // A stretched sequence asks `counts` for the characters it spreads over
    // (which must then be given and outlive the converter).
    StreamingConverter(const ConvertOptions &options, const PaletteModel &palette, FragmentSink &sink,
                       OutputFormat format = OutputFormat::Font, StretchCounts *counts = nullptr);
    ~StreamingConverter();
    StreamingConverter(const StreamingConverter &) = delete;
    StreamingConverter &operator=(const StreamingConverter &) = delete;

    // The next piece of the text; false once the sink has stopped it.
    bool Feed(QStringView text);
    // After the last piece: writes what is held back (a character whose end
    // has not come, a lone first half of a surrogate pair) and what the
    // format writes at the end. False when the sink stopped it.
    bool Finish();

    class Engine;

private:
    std::unique_ptr<Engine> m_engine;
    bool m_failed = false;
    bool m_finished = false;
};

struct FragmentRecipe;

// The recipe's text as HTML with CSS that shows what its format's medium
// shows (its row, FormatInfo): the colours as the medium has them, only the
// styles it has, the larger letter a size up (as "font-size:large", which
// Qt's rich text reads where it reads no relative size), in bold or not at
// all. The Preview shows every format but the classic one so.
QString ShownAsCss(const FragmentRecipe &recipe);

// What makes a fragment: the text, options, palette and format at one
// moment. Kept instead of the fragment itself, which can be many times the
// text's size and is made again, the same, whenever it is needed.
struct FragmentRecipe
{
    QString text;
    ConvertOptions options;
    PaletteModel palette;
    OutputFormat format = OutputFormat::Font;
    // For the start of a longer text converted alone: the whole text's
    // counts, which a stretched sequence spreads over.
    std::optional<CutCounts> cutCounts;

    friend bool operator==(const FragmentRecipe &a, const FragmentRecipe &b)
    {
        return a.format == b.format && a.options == b.options && a.palette == b.palette && a.text == b.text
            && a.cutCounts.has_value() == b.cutCounts.has_value()
            && (!a.cutCounts
                || (a.cutCounts->totalCharacters == b.cutCounts->totalCharacters
                    && a.cutCounts->lastLineCharacters == b.cutCounts->lastLineCharacters));
    }
    friend bool operator!=(const FragmentRecipe &a, const FragmentRecipe &b) { return !(a == b); }

    QString Build() const;
    qsizetype Length() const;
    // The fragment as UTF-8; false when the sink refused a piece.
    bool WriteUtf8(ByteSink &out) const;
    // The fragment in pieces; false when the sink refused one.
    bool WriteTo(FragmentSink &sink) const;
};
