// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "preview/fragmentfigures.h"

#include "html/characters.h"
#include "html/fonttags.h"
#include "html/textrules.h"

#include <QChar>

#include <algorithm>

namespace {

// The lengths of BuildHtml's tags.
constexpr qsizetype ColorTagLength = FontColorTagLength;
constexpr qsizetype SizeTagLength = FontSizeTagLength;
constexpr qsizetype StyleTagLength = FontStyleTagLength;

bool isSeparator(char32_t c)
{
    return c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// FragmentLength's walk, keeping the figures apart instead of one sum.
class Counter : public CharacterSteps::Receiver
{
public:
    // One step of one code point.
    void Add(char32_t c)
    {
        step();
        addUnits(c);
        setWordStart(c);
    }

    // A separator, a step of its own, counts as the CR LF in its place.
    bool CodePoints(QStringView units) override
    {
        for (qsizetype i = 0; i < units.size(); ++i) {
            const bool pair = units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate();
            const char32_t c = pair ? QChar::surrogateToUcs4(units[i], units[i + 1]) : units[i].unicode();
            if (isSeparator(c)) {
                Add(U'\r');
                Add(U'\n');
            } else {
                Add(c);
            }
            i += pair ? 1 : 0;
        }
        return true;
    }

    // One step of several code points, with whole characters: one colour
    // tag and one size step, the word ended by what it starts with.
    bool Character(QStringView units) override
    {
        step();
        for (qsizetype i = 0; i < units.size(); ++i) {
            const bool pair = units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate();
            addUnits(pair ? QChar::surrogateToUcs4(units[i], units[i + 1]) : units[i].unicode());
            i += pair ? 1 : 0;
        }
        setWordStart(units.front().unicode());
        return true;
    }

    const FragmentFigures &Figures() const { return m_figures; }
    // Counted from a line's start, the state after the last step is whether
    // it and the one before started a word.
    StretchFigures Stretch() const
    {
        return StretchFigures{m_figures, m_firstWordStart, m_sizes.wordStart != 0, m_sizes.wasLarge != 0};
    }

private:
    // After a step that begins with c.
    void setWordStart(char32_t c)
    {
        m_sizes.After(c);
        if (m_figures.characters == 1)
            m_firstWordStart = m_sizes.wordStart != 0;
    }

    void step()
    {
        ++m_figures.characters;
        if (m_sizes.Step() != NoStep)
            ++m_figures.sizeTags;
    }

    void addUnits(char32_t c)
    {
        if (c < 0x80) {
            // A CR is written as a space and a LF not at all.
            const qsizetype length = c == U'\n' ? 0 : 1;
            m_figures.units += length;
            m_figures.upperUnits += length;
        } else {
            m_figures.units += QChar::requiresSurrogates(c) ? 2 : 1;
            m_figures.upperUnits += QChar::requiresSurrogates(QChar::toUpper(c)) ? 2 : 1;
        }
    }

    FragmentFigures m_figures;
    LetterSizes m_sizes;
    bool m_firstWordStart = true;
};

} // namespace

class StretchCounter::Steps : public Counter
{ };

StretchCounter::StretchCounter()
    : m_steps(std::make_unique<Steps>())
{ }

StretchCounter::~StretchCounter() = default;

bool StretchCounter::CodePoints(QStringView units)
{
    return m_steps->CodePoints(units);
}

bool StretchCounter::Character(QStringView units)
{
    return m_steps->Character(units);
}

StretchFigures StretchCounter::Figures() const
{
    return m_steps->Stretch();
}

qsizetype FragmentFigures::Length(const ConvertOptions &options) const
{
    // The styles' tags (<b>, <i>, <u>, <s>) open a text that has anything.
    const qsizetype styleTags = characters == 0 ? 0
                                                : StyleTagLength
            * (int(options.bold) + int(options.italic) + int(options.underline) + int(options.strikethrough));
    return (options.capsLockOn ? upperUnits : units) + (options.colorize ? ColorTagLength * characters : 0)
        + (options.firstLetterLarger ? SizeTagLength * sizeTags : 0) + styleTags;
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

LineFigures CountLine(QStringView line, bool wholeCharacters)
{
    return CountStretch(line, wholeCharacters).Line();
}

StretchFigures CountStretch(QStringView line, bool wholeCharacters)
{
    Counter counter;
    if (wholeCharacters && !StepsAreCodePoints(line)) {
        // The separators as the CR LFs the text has in their place.
        QString units = line.toString();
        units.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
        units.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        CharacterSteps steps(true, counter);
        steps.Feed(units);
        steps.Finish();
        return counter.Stretch();
    }
    const char16_t *in = line.utf16();
    const char16_t *const end = in + line.size();
    while (in != end) {
        char32_t c = *in++;
        if (isSeparator(c)) {
            counter.Add(U'\r');
            counter.Add(U'\n');
            continue;
        }
        if (QChar::isHighSurrogate(c) && in != end && QChar::isLowSurrogate(*in))
            c = QChar::surrogateToUcs4(char16_t(c), *in++);
        counter.Add(c);
    }
    return counter.Stretch();
}

StretchFigures JoinStretches(const StretchFigures &before, const StretchFigures &after)
{
    const qsizetype steps = after.figures.characters;
    if (steps == 0)
        return before;
    StretchFigures joined = after;
    joined.figures += before.figures;
    // Counted alone, the stretch's first two steps had a line's start
    // before them, and both got a size tag.
    joined.figures.sizeTags -= qsizetype(!(before.lastWordStart || before.beforeLastWordStart));
    if (steps > 1)
        joined.figures.sizeTags -= qsizetype(!(after.firstWordStart || before.lastWordStart));
    else
        joined.beforeLastWordStart = before.lastWordStart;
    if (before.figures.characters > 0)
        joined.firstWordStart = before.firstWordStart;
    return joined;
}

bool StepsAreCodePoints(QStringView line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < FirstJoiningUnit; });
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
