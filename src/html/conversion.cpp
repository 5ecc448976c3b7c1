#include "html/conversion.h"

#include <array>
#include <cstring>

namespace {

constexpr char16_t HexDigits[] = u"0123456789ABCDEF";

// What the size option asks for before a character.
enum SizeStep : unsigned { NoStep = 0, Larger = 1, Smaller = 2 };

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

char16_t *writeCodePoint(char16_t *out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        *out++ = QChar::highSurrogate(c);
        *out++ = QChar::lowSurrogate(c);
    } else {
        *out++ = char16_t(c);
    }
    return out;
}

// A piece of the output being filled; handed to the sink when full.
class OutputBuffer
{
public:
    static constexpr qsizetype Size = 16 * 1024; // UTF-16 units: 32 KiB, stays in cache

    explicit OutputBuffer(FragmentSink &sink)
        : m_sink(sink)
    {
    }

    char16_t *Begin() { return m_units.data(); }
    char16_t *End() { return m_units.data() + Size; }
    bool Flush(const char16_t *end)
    {
        const qsizetype used = end - m_units.data();
        return used == 0 || m_sink.Take(QStringView(m_units.data(), used));
    }

private:
    FragmentSink &m_sink;
    std::array<char16_t, Size> m_units;
};

// The classic fragment: <font color="RRGGBB"> before every character,
// <font size=+1> / <font size=-1> for the size steps, a CR written as a space
// and a LF not at all, and no element ever closed.
class FontTagFormat
{
public:
    static constexpr qsizetype ColorTagLength = 21;
    static constexpr qsizetype SizeTagLength = 14;
    // A colour tag, a size tag and two units of the character.
    static constexpr qsizetype MaxPerCharacter = ColorTagLength + SizeTagLength + 2;
    static constexpr qsizetype MaxAtEnd = 0;

    FontTagFormat(const PaletteModel &palette, bool colorize)
    {
        if (!colorize)
            return;
        for (int box = 0; box <= palette.EndBox(); ++box)
            m_colorTags[box] = makeColorTag(palette.ColorOf(box));
    }

    char16_t *Color(char16_t *out, int box) const
    {
        std::memcpy(out, m_colorTags[box].data(), ColorTagLength * sizeof(char16_t));
        return out + ColorTagLength;
    }

    static char16_t *Size(char16_t *out, unsigned step)
    {
        // Always copied, kept only when there is a step: no branch on the
        // step, which follows the words of the text.
        std::memcpy(out, SizeTags + 16 * (step & 1u), SizeTagLength * sizeof(char16_t));
        return out + SizeTagLength * unsigned(step != NoStep);
    }

    static char16_t *Character(char16_t *out, char32_t c)
    {
        if (c < 0x80) {
            *out = c == u'\r' ? u' ' : char16_t(c); // a LF is written, then overwritten
            return out + unsigned(c != u'\n');
        }
        return writeCodePoint(out, c);
    }

    static char16_t *Finish(char16_t *out) { return out; }

private:
    using ColorTag = std::array<char16_t, ColorTagLength>;

    // "-1" at index 0, "+1" at index 16, so that step & 1 picks the tag.
    static constexpr char16_t SizeTags[] = u"<font size=-1>\0\0<font size=+1>";

    static ColorTag makeColorTag(const Rgb &color)
    {
        ColorTag tag{};
        const char16_t prefix[] = u"<font color=\"";
        std::copy(prefix, prefix + 13, tag.begin());
        const int components[3] = {color.red, color.green, color.blue};
        for (int c = 0; c < 3; ++c) {
            tag[13 + 2 * c] = HexDigits[components[c] / 16];
            tag[14 + 2 * c] = HexDigits[components[c] % 16];
        }
        tag[19] = u'"';
        tag[20] = u'>';
        return tag;
    }

    std::array<ColorTag, PaletteModel::BoxCount> m_colorTags{};
};

// The character rules, with the options fixed at compile time so that the
// loop carries no test for an option that is off.
template <class Format, bool Colorize, bool CapsLockOn, bool FirstLetterLarger>
bool convert(const char16_t *in, const char16_t *const inEnd, Format &format, int endBox,
             OutputBuffer &buffer)
{
    static_assert(Format::MaxPerCharacter < OutputBuffer::Size / 4);
    int box = 0;
    unsigned wordStart = 1;
    unsigned wasLarge = 1;
    char16_t *out = buffer.Begin();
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
            const unsigned step = wordStart ? Larger : (wasLarge ? Smaller : NoStep);
            wasLarge = wordStart;
            out = format.Size(out, step);
        }
        out = format.Character(out, c);
        // Only a space, CR or LF starts a word.
        wordStart = unsigned(c == u' ') | unsigned(c == u'\r') | unsigned(c == u'\n');
    }
    if (out + Format::MaxAtEnd > buffer.End()) {
        if (!buffer.Flush(out))
            return false;
        out = buffer.Begin();
    }
    out = format.Finish(out);
    return buffer.Flush(out);
}

template <class Format>
bool convertAs(QStringView text, const ConvertOptions &options, Format &format, int endBox,
               FragmentSink &sink)
{
    using Converter = bool (*)(const char16_t *, const char16_t *, Format &, int, OutputBuffer &);
    static constexpr Converter converters[8] = {
        convert<Format, false, false, false>, convert<Format, true, false, false>,
        convert<Format, false, true, false>,  convert<Format, true, true, false>,
        convert<Format, false, false, true>,  convert<Format, true, false, true>,
        convert<Format, false, true, true>,   convert<Format, true, true, true>,
    };
    const int which = int(options.Colorize) | int(options.CapsLockOn) << 1
                      | int(options.FirstLetterLarger) << 2;
    OutputBuffer buffer(sink);
    const char16_t *in = text.utf16();
    return converters[which](in, in + text.size(), format, endBox, buffer);
}

} // namespace

bool ConvertText(QStringView text, const ConvertOptions &options, const PaletteModel &palette,
                 FragmentSink &sink, OutputFormat format)
{
    switch (format) {
    case OutputFormat::Font:
        break;
    }
    FontTagFormat font(palette, options.Colorize);
    return convertAs(text, options, font, palette.EndBox(), sink);
}

QString FragmentRecipe::Build() const
{
    StringSink sink(Length());
    ConvertText(text, options, palette, sink, format);
    return sink.TakeString();
}

qsizetype FragmentRecipe::Length() const
{
    CountingSink counter;
    ConvertText(text, options, palette, counter, format);
    return counter.Count();
}

bool FragmentRecipe::WriteUtf8(ByteSink &out) const
{
    Utf8Sink sink(out);
    return ConvertText(text, options, palette, sink, format);
}
