#include "html/buildhtml.h"

#include "palette/palettemodel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr char16_t HexDigits[] = u"0123456789ABCDEF";

constexpr char16_t LargerTag[] = u"<font size=+1>";
constexpr char16_t SmallerTag[] = u"<font size=-1>";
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

// Simple (one-to-one) upper-case mapping; 'ß' stays 'ß'.
char32_t upperCased(char32_t c)
{
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
    return QChar::toUpper(c);
}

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

char16_t *writeTag(char16_t *out, const char16_t *tag, qsizetype length)
{
    std::memcpy(out, tag, size_t(length) * sizeof(char16_t));
    return out + length;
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

    const int endBox = palette.EndBox();
    std::array<ColorTag, PaletteModel::BoxCount> colorTags;
    if (options.Colorize) {
        for (int box = 0; box <= endBox; ++box)
            colorTags[box] = makeColorTag(palette.ColorOf(box));
    }

    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const inEnd = in + inputLength;
    char16_t *const outBegin = reinterpret_cast<char16_t *>(result.data());
    char16_t *out = outBegin;

    int palettePos = 0;
    bool wordStart = true;
    bool wasLarge = true;

    while (in != inEnd) {
        // A valid surrogate pair is one character; a lone half stands alone.
        char32_t c = *in++;
        if (QChar::isHighSurrogate(c) && in != inEnd && QChar::isLowSurrogate(*in))
            c = QChar::surrogateToUcs4(char16_t(c), *in++);

        if (options.Colorize) {
            out = writeTag(out, colorTags[palettePos].data(), ColorTagLength);
            if (++palettePos > endBox)
                palettePos = 0;
        }
        if (options.FirstLetterLarger) {
            if (wasLarge && !wordStart) {
                out = writeTag(out, SmallerTag, SizeTagLength);
                wasLarge = false;
            }
            if (wordStart) {
                out = writeTag(out, LargerTag, SizeTagLength);
                wordStart = false;
                wasLarge = true;
            }
        }
        if (options.CapsLockOn)
            c = upperCased(c);
        if (c == U'\r')
            c = U' ';
        if (c != U'\n')
            out = writeCodePoint(out, c);
        if (c == U' ' || c == U'\n')
            wordStart = true;
    }

    result.resize(out - outBegin);
    return result;
}
