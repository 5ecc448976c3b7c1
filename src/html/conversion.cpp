// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "html/conversion.h"

#include "html/fonttagformat.h"
#include "html/formatrows.h"
#include "html/notations/bbcode.h"
#include "html/notations/chatcodes.h"
#include "html/notations/markup.h"
#include "html/notations/template.h"
#include "html/notations/terminal.h"
#include "html/outputbuffer.h"
#include "html/runformat.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

// ASCII upper-casing as a table rather than comparisons, which the compiler
// turns into branches that ordinary mixed-case text mispredicts.
struct AsciiUpper
{
    char16_t unit[128];
};

constexpr AsciiUpper makeAsciiUpper()
{
    AsciiUpper table{};
    for (int c = 0; c < 128; ++c)
        table.unit[c] = char16_t(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    return table;
}

constexpr AsciiUpper UpperAscii = makeAsciiUpper();

// Where a conversion stands between two pieces of text.
struct ConversionState
{
    int box = 0;
    LetterSizes sizes;
};

// The character rules for text in which every code point is a step of its
// own, with the options fixed at compile time so that the loop carries no
// test for an option that is off: the way nearly all text goes. A high
// surrogate at the very end of the input is taken as a lone one: the caller
// keeps it back when more text may follow. Writes on from `out`, handing
// the buffer on when it fills.
template <class Format, bool Colorize, bool CapsLockOn, bool FirstLetterLarger>
bool convert(const char16_t *in, const char16_t *const inEnd, Format &format, int endBox, ConversionState &state,
             OutputBuffer &buffer, char16_t *&out)
{
    static_assert(Format::MaxPerCharacter < OutputBuffer::Size / 4);
    int box = state.box;
    LetterSizes sizes = state.sizes;
    char16_t *const full = buffer.End() - Format::MaxPerCharacter;

    while (in != inEnd) {
        if (out > full) {
            if (!buffer.Flush(out))
                return false;
            out = buffer.Begin();
        }
        char32_t c = *in++;
        if (c < 0x80) {
            if constexpr (CapsLockOn)
                c = UpperAscii.unit[c];
        } else {
            // A valid surrogate pair is one character; a lone half stands alone.
            if (QChar::isHighSurrogate(c) && in != inEnd && QChar::isLowSurrogate(*in))
                c = QChar::surrogateToUcs4(char16_t(c), *in++);
            if constexpr (CapsLockOn)
                c = QChar::toUpper(c); // simple (one-to-one) mapping; 'ß' stays 'ß'
        }

        if constexpr (Colorize) {
            out = format.Color(out, box);
            box = box == endBox ? 0 : box + 1;
        }
        if constexpr (FirstLetterLarger) {
            // The larger step at a word's first character, the smaller one
            // just after it.
            out = format.Size(out, sizes.Step());
        }
        out = format.Character(out, c);
        sizes.After(c);
    }
    state = ConversionState{box, sizes};
    return true;
}

template <class Format>
using Converter = bool (*)(const char16_t *, const char16_t *, Format &, int, ConversionState &, OutputBuffer &,
                           char16_t *&);

template <class Format>
Converter<Format> pickConverter(const ConvertOptions &options)
{
    static constexpr Converter<Format> converters[8] = {
        convert<Format, false, false, false>, convert<Format, true, false, false>, convert<Format, false, true, false>,
        convert<Format, true, true, false>,   convert<Format, false, false, true>, convert<Format, true, false, true>,
        convert<Format, false, true, true>,   convert<Format, true, true, true>,
    };
    return converters[int(options.colorize) | int(options.capsLockOn) << 1 | int(options.firstLetterLarger) << 2];
}

char32_t firstCodePoint(QStringView units)
{
    if (units.size() > 1 && units[0].isHighSurrogate() && units[1].isLowSurrogate())
        return QChar::surrogateToUcs4(units[0], units[1]);
    return units[0].unicode();
}

char32_t upperCase(char32_t c)
{
    return c < 0x80 ? UpperAscii.unit[c] : QChar::toUpper(c);
}

// The colours of a stretched sequence, step by step: the characters of a
// line (or of the whole text) run from box 0's colour to the end box's
// exactly once. Character j of n sits at p = j * E / (n - 1) boxes and gets
// the colour between boxes floor(p) and floor(p) + 1 at frac(p), mixed in
// the chosen space; a line break takes the colour of the character before
// it in its line (box 0's on an empty line).
class StretchedColours
{
public:
    StretchedColours(const ConvertOptions &options, const PaletteModel &palette, StretchCounts &counts)
        : m_counts(counts)
        , m_space(options.space)
        , m_perLine(options.sequence == ColourSequence::StretchLine)
        , m_endBox(palette.EndBox())
    {
        for (int box = 0; box <= m_endBox; ++box)
            m_colors[size_t(box)] = palette.ColorOf(box);
    }

    // The colour of the step that starts with c.
    Rgb Next(char32_t c)
    {
        // The LF of a CR LF is the same break.
        if (m_lineBreaks.SecondHalf(c))
            return m_breakColor;
        if (!m_inLine)
            startLine();
        if (IsLineBreak(c)) {
            m_inLine = false;
            m_breakColor = m_lastInLine;
            return m_breakColor;
        }
        m_lastInLine = at(m_index++);
        return m_lastInLine;
    }

private:
    void startLine()
    {
        m_inLine = true;
        m_lastInLine = m_colors[0];
        if (m_perLine) {
            m_count = m_counts.NextLineCharacters();
            m_index = 0;
        } else if (!m_counted) {
            m_count = m_counts.TotalCharacters();
            m_counted = true;
        }
    }

    Rgb at(qint64 j) const
    {
        if (m_count <= 1 || m_endBox == 0)
            return m_colors[0];
        // In whole numbers, so that the first and last characters are the
        // two end colours exactly.
        const qint64 span = m_count - 1;
        const qint64 position = std::min(j, span) * m_endBox;
        const qint64 box = position / span;
        const qint64 rest = position % span;
        if (rest == 0)
            return m_colors[size_t(box)];
        return MixColours(m_colors[size_t(box)], m_colors[size_t(box) + 1], double(rest) / double(span), m_space);
    }

    StretchCounts &m_counts;
    SpreadSpace m_space;
    bool m_perLine;
    int m_endBox;
    std::array<Rgb, PaletteModel::BoxCount> m_colors{};
    qint64 m_count = 0;
    qint64 m_index = 0;
    bool m_counted = false;
    bool m_inLine = false;
    LineBreakPairs m_lineBreaks;
    Rgb m_lastInLine;
    Rgb m_breakColor;
};

} // namespace

// The conversion in one format, behind the streaming interface.
class StreamingConverter::Engine
{
public:
    virtual ~Engine() = default;
    virtual bool Feed(QStringView text) = 0;
    virtual bool Finish() = 0;
};

namespace {

// The steps of the text (CharacterSteps) come here. Code points that are
// steps of their own go through the compiled loop of their options when
// the palette cycles; a character of several code points, and every step of
// a stretched sequence, goes through the same rules one step at a time.
template <class Format>
class FormatEngine : public StreamingConverter::Engine, private CharacterSteps::Receiver
{
public:
    // A notation made of more than the options is given the rest.
    template <class... NotationArguments>
    FormatEngine(const ConvertOptions &options, const PaletteModel &palette, FragmentSink &sink, StretchCounts *counts,
                 const NotationArguments &...arguments)
        : m_options(options)
        , m_format(palette, options, arguments...)
        , m_convert(pickConverter<Format>(options))
        , m_endBox(palette.EndBox())
        , m_buffer(sink)
        , m_steps(options.wholeCharacters, *this)
    {
        if (options.colorize && options.sequence != ColourSequence::Cycle && counts)
            m_stretch.emplace(options, palette, *counts);
    }

    bool Feed(QStringView text) override
    {
        m_out = m_buffer.Begin();
        if (!m_started) {
            // The text has something: a character is sure to follow.
            m_started = true;
            m_out = m_format.Start(m_out);
        }
        return m_steps.Feed(text) && m_buffer.Flush(m_out);
    }

    bool Finish() override
    {
        m_out = m_buffer.Begin();
        if (!m_steps.Finish() || !makeRoom(Format::MaxAtEnd))
            return false;
        return m_buffer.Flush(m_format.Finish(m_out));
    }

private:
    bool CodePoints(QStringView units) override
    {
        if (!m_stretch) {
            const char16_t *in = units.utf16();
            return m_convert(in, in + units.size(), m_format, m_endBox, m_state, m_buffer, m_out);
        }
        for (qsizetype i = 0; i < units.size();) {
            const qsizetype length =
                units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate() ? 2 : 1;
            if (!step(units.sliced(i, length)))
                return false;
            i += length;
        }
        return true;
    }

    bool Character(QStringView units) override { return step(units); }

    // One step: a colour, a size step and the step's code points.
    bool step(QStringView units)
    {
        if (!makeRoom(Format::MaxPerCharacter))
            return false;
        const char32_t first = firstCodePoint(units);
        if (m_options.colorize) {
            if (m_stretch) {
                m_out = m_format.Color(m_out, m_stretch->Next(first));
            } else {
                m_out = m_format.Color(m_out, m_state.box);
                m_state.box = m_state.box == m_endBox ? 0 : m_state.box + 1;
            }
        }
        if (m_options.firstLetterLarger) {
            m_out = m_format.Size(m_out, m_state.sizes.Step());
        }
        for (qsizetype i = 0; i < units.size();) {
            char32_t c = firstCodePoint(units.sliced(i));
            i += QChar::requiresSurrogates(c) ? 2 : 1;
            if (m_options.capsLockOn)
                c = upperCase(c);
            if (!makeRoom(Format::MaxPerCharacter))
                return false;
            m_out = m_format.Character(m_out, c);
        }
        m_state.sizes.After(first);
        return true;
    }

    bool makeRoom(qsizetype units)
    {
        if (m_out <= m_buffer.End() - units)
            return true;
        if (!m_buffer.Flush(m_out))
            return false;
        m_out = m_buffer.Begin();
        return true;
    }

    ConvertOptions m_options;
    Format m_format;
    Converter<Format> m_convert;
    int m_endBox;
    ConversionState m_state;
    OutputBuffer m_buffer;
    char16_t *m_out = nullptr;
    std::optional<StretchedColours> m_stretch;
    CharacterSteps m_steps;
    bool m_started = false;
};

// Whether a format's writer (a notation, or the classic format) writes
// what its row says the medium shows, which the Preview, --list-formats
// and the tests read: the styles, the larger letter, the colours.
template <class Writer>
constexpr bool writesItsRow(OutputFormat format)
{
    const FormatInfo &row = FormatRow(format);
    return Writer::StylesWritten == row.styles && Writer::LargerAs == row.larger && Writer::Colours == row.colours;
}

template <OutputFormat Format, class Notation>
std::unique_ptr<StreamingConverter::Engine> runEngine(const ConvertOptions &options, const PaletteModel &palette,
                                                      FragmentSink &sink, StretchCounts *counts)
{
    static_assert(writesItsRow<Notation>(Format), "the notation writes other traits than its format's row says");
    return std::make_unique<FormatEngine<RunFormat<Notation>>>(options, palette, sink, counts);
}

std::unique_ptr<StreamingConverter::Engine> makeEngine(const ConvertOptions &options, const PaletteModel &palette,
                                                       FragmentSink &sink, OutputFormat format, StretchCounts *counts)
{
    using F = OutputFormat;
    switch (format) {
    case F::Css: return runEngine<F::Css, CssNotation>(options, palette, sink, counts);
    case F::BBCode: return runEngine<F::BBCode, BBCodeNotation>(options, palette, sink, counts);
    case F::Ansi: return runEngine<F::Ansi, AnsiNotation>(options, palette, sink, counts);
    case F::Hex: return runEngine<F::Hex, HexNotation>(options, palette, sink, counts);
    case F::MiniMessage: return runEngine<F::MiniMessage, MiniMessageNotation>(options, palette, sink, counts);
    case F::Legacy: return runEngine<F::Legacy, LegacyNotation>(options, palette, sink, counts);
    case F::Irc: return runEngine<F::Irc, IrcNotation>(options, palette, sink, counts);
    case F::Discord: return runEngine<F::Discord, DiscordNotation>(options, palette, sink, counts);
    case F::Pango: return runEngine<F::Pango, PangoNotation>(options, palette, sink, counts);
    case F::Ansi256: return runEngine<F::Ansi256, Ansi256Notation>(options, palette, sink, counts);
    case F::Template: return runEngine<F::Template, TemplateNotation>(options, palette, sink, counts);
    case F::Font: break;
    }
    static_assert(writesItsRow<FontTagFormat>(F::Font), "the classic format writes other traits than its row says");
    return std::make_unique<FormatEngine<FontTagFormat>>(options, palette, sink, counts);
}

// A whole text in memory, with the counts a stretched sequence needs read
// from it.
bool convertWhole(QStringView text, const ConvertOptions &options, const PaletteModel &palette, FragmentSink &sink,
                  OutputFormat format, std::optional<CutCounts> cut = std::nullopt)
{
    TextStretchCounts counts(text, options.wholeCharacters, cut);
    StreamingConverter converter(options, palette, sink, format, &counts);
    return converter.Feed(text) && converter.Finish();
}

} // namespace

StreamingConverter::StreamingConverter(const ConvertOptions &options, const PaletteModel &palette, FragmentSink &sink,
                                       OutputFormat format, StretchCounts *counts)
    : m_engine(makeEngine(options, palette, sink, format, counts))
{ }

StreamingConverter::~StreamingConverter() = default;

bool StreamingConverter::Feed(QStringView text)
{
    if (m_failed || m_finished)
        return false;
    if (!text.isEmpty() && !m_engine->Feed(text))
        m_failed = true;
    return !m_failed;
}

bool StreamingConverter::Finish()
{
    if (m_failed || m_finished)
        return false;
    m_finished = true;
    if (!m_engine->Finish())
        m_failed = true;
    return !m_failed;
}

bool ConvertText(QStringView text, const ConvertOptions &options, const PaletteModel &palette, FragmentSink &sink,
                 OutputFormat format)
{
    return convertWhole(text, options, palette, sink, format);
}

QString ShownAsCss(const FragmentRecipe &recipe)
{
    const FormatInfo &row = FormatRow(recipe.format);
    // Only what the medium has: its styles, a larger letter where it shows one.
    ConvertOptions options = recipe.options;
    options.bold = options.bold && (row.styles & BoldStyle);
    options.italic = options.italic && (row.styles & ItalicStyle);
    options.underline = options.underline && (row.styles & UnderlineStyle);
    options.strikethrough = options.strikethrough && (row.styles & StrikeStyle);
    options.firstLetterLarger = options.firstLetterLarger && row.larger != LargerLetter::None;
    TextStretchCounts counts(recipe.text, options.wholeCharacters, recipe.cutCounts);
    StringSink sink;
    FormatEngine<RunFormat<ShownCssNotation>> engine(options, recipe.palette, sink, &counts, row);
    if (!recipe.text.isEmpty())
        engine.Feed(recipe.text);
    engine.Finish();
    return sink.TakeString();
}

QString FragmentRecipe::Build() const
{
    StringSink sink(Length());
    convertWhole(text, options, palette, sink, format, cutCounts);
    return sink.TakeString();
}

qsizetype FragmentRecipe::Length() const
{
    CountingSink counter;
    convertWhole(text, options, palette, counter, format, cutCounts);
    return counter.Count();
}

bool FragmentRecipe::WriteUtf8(ByteSink &out) const
{
    Utf8Sink sink(out);
    return WriteTo(sink);
}

bool FragmentRecipe::WriteTo(FragmentSink &sink) const
{
    return convertWhole(text, options, palette, sink, format, cutCounts);
}
