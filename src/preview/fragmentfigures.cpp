// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "preview/fragmentfigures.h"

#include <QChar>

namespace {

// The lengths of BuildHtml's tags: <font color="RRGGBB"> and <font size=+1>
// (or -1).
constexpr qsizetype ColorTagLength = 21;
constexpr qsizetype SizeTagLength = 14;

// FragmentLength's walk, keeping the figures apart instead of one sum.
class Counter
{
public:
    void Add(char32_t c)
    {
        ++m_figures.characters;
        if (m_wordStart || m_wasLarge)
            ++m_figures.sizeTags;
        m_wasLarge = m_wordStart;
        if (c < 0x80) {
            // A CR is written as a space and a LF not at all.
            const qsizetype length = c == U'\n' ? 0 : 1;
            m_figures.units += length;
            m_figures.upperUnits += length;
            m_wordStart = c == U'\r' || c == U' ' || c == U'\n';
        } else {
            m_figures.units += QChar::requiresSurrogates(c) ? 2 : 1;
            m_figures.upperUnits += QChar::requiresSurrogates(QChar::toUpper(c)) ? 2 : 1;
            m_wordStart = false;
        }
    }

    bool LargeNext() const { return m_wordStart || m_wasLarge; }
    const FragmentFigures &Figures() const { return m_figures; }

private:
    FragmentFigures m_figures;
    bool m_wordStart = true;
    bool m_wasLarge = true;
};

} // namespace

qsizetype FragmentFigures::Length(const ConvertOptions &options) const
{
    return (options.CapsLockOn ? upperUnits : units) + (options.Colorize ? ColorTagLength * characters : 0)
        + (options.FirstLetterLarger ? SizeTagLength * sizeTags : 0);
}

FragmentFigures &FragmentFigures::operator+=(const FragmentFigures &other)
{
    characters += other.characters;
    sizeTags += other.sizeTags;
    units += other.units;
    upperUnits += other.upperUnits;
    return *this;
}

FragmentFigures &FragmentFigures::operator-=(const FragmentFigures &other)
{
    characters -= other.characters;
    sizeTags -= other.sizeTags;
    units -= other.units;
    upperUnits -= other.upperUnits;
    return *this;
}

LineFigures CountLine(QStringView line)
{
    Counter counter;
    const char16_t *in = line.utf16();
    const char16_t *const end = in + line.size();
    while (in != end) {
        char32_t c = *in++;
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            counter.Add(U'\r');
            counter.Add(U'\n');
            continue;
        }
        if (QChar::isHighSurrogate(c) && in != end && QChar::isLowSurrogate(*in))
            c = QChar::surrogateToUcs4(char16_t(c), *in++);
        counter.Add(c);
    }
    return LineFigures{counter.Figures(), counter.LargeNext()};
}

FragmentFigures JoinLines(FragmentFigures lines, qsizetype breaks, qsizetype largeBreaks)
{
    // A CR LF is two characters written as one space. The CR reads as a
    // space, so the LF always starts a word and gets a size tag.
    lines.characters += 2 * breaks;
    lines.units += breaks;
    lines.upperUnits += breaks;
    lines.sizeTags += breaks + largeBreaks;
    return lines;
}
