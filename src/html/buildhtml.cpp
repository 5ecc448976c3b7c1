#include "html/buildhtml.h"

#include "html/hugepages.h"
#include "palette/palettemodel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr char16_t HexDigits[] = u"0123456789ABCDEF";

// Both size tags, 16 units apart, so that SizeTags + 16 * wordStart is the
// one to use: "+1" at a word's first character, "-1" at the next.
constexpr char16_t SizeTags[] = u"<font size=-1>\0\0<font size=+1>";
constexpr qsizetype SizeTagLength = 14;
constexpr qsizetype ColorTagLength = 21;

using ColorTag = std::array<char16_t, ColorTagLength>;

// <font color="RRGGBB">, with upper-case digits and no '#'.
ColorTag makeColorTag(const Rgb &color)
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

// What an ASCII character becomes: CR a space and, with Caps Lock on, a-z
// A-Z. A table rather than comparisons, which the compiler turns into
// branches that ordinary text (mixed case, spaces, line breaks) mispredicts.
struct AsciiTable
{
    char16_t unit[128];
};

constexpr AsciiTable makeAsciiTable(bool capsLockOn)
{
    AsciiTable table{};
    for (int c = 0; c < 128; ++c) {
        int mapped = c;
        if (capsLockOn && c >= 'a' && c <= 'z')
            mapped = c - 0x20;
        if (c == '\r')
            mapped = ' ';
        table.unit[c] = char16_t(mapped);
    }
    return table;
}

constexpr AsciiTable AsIsAscii = makeAsciiTable(false);
constexpr AsciiTable UpperAscii = makeAsciiTable(true);

// Appends the code point as one or two UTF-16 units.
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

// The conversion with the options fixed at compile time. ASCII characters
// take a branch-free path; others and surrogate pairs the general one.
// Writes from out and returns the end of what it wrote.
template <bool Colorize, bool CapsLockOn, bool FirstLetterLarger>
char16_t *convert(const char16_t *in, const char16_t *const inEnd, char16_t *out,
                  const ColorTag *colorTags, int endBox)
{
    int palettePos = 0;
    unsigned wordStart = 1;
    unsigned wasLarge = 1;

    while (in != inEnd) {
        char32_t c = *in++;

        if constexpr (Colorize) {
            std::memcpy(out, colorTags[palettePos].data(), ColorTagLength * sizeof(char16_t));
            out += ColorTagLength;
            palettePos = palettePos == endBox ? 0 : palettePos + 1;
        }
        if constexpr (FirstLetterLarger) {
            // One of the two tags is always copied; the end moves past it
            // only at a word's start or just after a larger first letter.
            // This stays within the result's size, which has room for a
            // size tag after every character's colour tag.
            const unsigned smaller = wasLarge & (wordStart ^ 1u);
            std::memcpy(out, SizeTags + 16 * wordStart, SizeTagLength * sizeof(char16_t));
            out += SizeTagLength * (wordStart | smaller);
            wasLarge = wordStart;
        }
        if (c < 0x80) {
            c = (CapsLockOn ? UpperAscii : AsIsAscii).unit[c];
            *out = char16_t(c); // a line feed is written, then overwritten
            out += unsigned(c != U'\n');
            wordStart = unsigned(c == U' ') | unsigned(c == U'\n');
        } else {
            // A valid surrogate pair is one character; a lone half stands alone.
            if (QChar::isHighSurrogate(c) && in != inEnd && QChar::isLowSurrogate(*in))
                c = QChar::surrogateToUcs4(char16_t(c), *in++);
            if constexpr (CapsLockOn)
                c = QChar::toUpper(c); // simple (one-to-one) mapping; 'ß' stays 'ß'
            out = writeCodePoint(out, c);
            wordStart = 0;
        }
    }
    return out;
}

using Converter = char16_t *(*)(const char16_t *, const char16_t *, char16_t *,
                                const ColorTag *, int);

template <bool Colorize, bool CapsLockOn>
Converter pickConverter(bool firstLetterLarger)
{
    return firstLetterLarger ? convert<Colorize, CapsLockOn, true>
                             : convert<Colorize, CapsLockOn, false>;
}

Converter pickConverter(const ConvertOptions &options)
{
    if (options.Colorize) {
        return options.CapsLockOn ? pickConverter<true, true>(options.FirstLetterLarger)
                                  : pickConverter<true, false>(options.FirstLetterLarger);
    }
    return options.CapsLockOn ? pickConverter<false, true>(options.FirstLetterLarger)
                              : pickConverter<false, false>(options.FirstLetterLarger);
}

} // namespace

QString BuildHtml(const QString &text, const ConvertOptions &options, const PaletteModel &palette)
{
    const qsizetype inputLength = text.size();
    if (inputLength == 0)
        return QString();

    // One character costs at most a colour tag, one size tag and itself; a
    // surrogate pair is two input units and so has room for its two halves.
    const qsizetype perUnit = 1 + (options.Colorize ? ColorTagLength : 0)
                              + (options.FirstLetterLarger ? SizeTagLength : 0);
    QString result;
    result.resize(inputLength * perUnit);
    // Written once, start to end: see AdviseHugePages.
    AdviseHugePages(result.data(), result.size() * qsizetype(sizeof(char16_t)));

    const int endBox = palette.EndBox();
    std::array<ColorTag, PaletteModel::BoxCount> colorTags;
    if (options.Colorize) {
        for (int box = 0; box <= endBox; ++box)
            colorTags[box] = makeColorTag(palette.ColorOf(box));
    }

    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    char16_t *const outBegin = reinterpret_cast<char16_t *>(result.data());
    char16_t *const outEnd =
            pickConverter(options)(in, in + inputLength, outBegin, colorTags.data(), endBox);

    result.resize(outEnd - outBegin);
    return result;
}

qsizetype FragmentLength(const QString &text, const ConvertOptions &options)
{
    // The conversion's rules, adding up lengths instead of writing.
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = in + text.size();
    qsizetype length = 0;
    bool wordStart = true;
    bool wasLarge = true;
    while (in != end) {
        char32_t c = *in++;
        if (QChar::isHighSurrogate(c) && in != end && QChar::isLowSurrogate(*in))
            c = QChar::surrogateToUcs4(char16_t(c), *in++);

        if (options.Colorize)
            length += ColorTagLength;
        if (options.FirstLetterLarger) {
            if (wordStart || wasLarge)
                length += SizeTagLength;
            wasLarge = wordStart;
        }
        if (c < 0x80) {
            // ASCII keeps its length when upper-cased; a CR counts as a space.
            c = AsIsAscii.unit[c];
            length += c != U'\n';
            wordStart = c == U' ' || c == U'\n';
        } else {
            if (options.CapsLockOn)
                c = QChar::toUpper(c);
            length += QChar::requiresSurrogates(c) ? 2 : 1;
            wordStart = false;
        }
    }
    return length;
}
