// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/buildhtml.h"
#include "html/characters.h"

#include <QStringView>

#include <memory>

// What a piece of the text adds to the fragment's length, in figures that
// answer for every set of options, so that ticking an option needs no
// recount.
struct FragmentFigures
{
    qsizetype characters = 0; // each gets one colour tag with Colorize
    qsizetype sizeTags = 0;   // written with First Letter Larger
    qsizetype units = 0;      // the characters themselves, as typed
    qsizetype upperUnits = 0; // the same, upper-cased

    qsizetype Length(const ConvertOptions &options) const;

    FragmentFigures &operator+=(const FragmentFigures &other);
    FragmentFigures &operator-=(const FragmentFigures &other);
    friend bool operator==(const FragmentFigures &a, const FragmentFigures &b)
    {
        return a.characters == b.characters && a.sizeTags == b.sizeTags && a.units == b.units
            && a.upperUnits == b.upperUnits;
    }
};

// One line of the text, counted by FragmentLength's rules as it stands after
// a CR LF or at the start of the text: both leave the converter in the same
// state (at a word's start, after a larger letter), so a line's share
// depends on the line alone. A line separator or paragraph separator inside
// it counts as the CR LF that the text has in its place.
struct LineFigures
{
    FragmentFigures figures;
    // Whether the CR of a line break after the line gets a size tag of its
    // own: it does unless the line ends in the middle of a word.
    bool largeBreak = true;
};

// With `wholeCharacters`, a step is a user-perceived character
// (CharacterSteps); otherwise a code point.
LineFigures CountLine(QStringView line, bool wholeCharacters = false);

// A stretch of a line that begins and ends on bounds of whole characters,
// counted alone as CountLine counts a line, with what joining it to the
// stretches beside it needs: a step gets a size tag when one of the two
// steps before it starts a word (a CR, a LF, a space, or a character that
// begins with a space), so only the first two steps of a stretch depend on
// the one before. A long line is kept as such stretches, and an edit
// counts only the stretches it touches.
struct StretchFigures
{
    FragmentFigures figures;    // as if the stretch began its line
    bool firstWordStart = true; // its first step starts a word
    // Whether its last step and the one before start a word; true where
    // there is no such step, as at a line's start.
    bool lastWordStart = true;
    bool beforeLastWordStart = true;

    LineFigures Line() const { return LineFigures{figures, lastWordStart || beforeLastWordStart}; }
};

StretchFigures CountStretch(QStringView stretch, bool wholeCharacters = false);
// `after` following `before` in one line: the figures of both as one
// stretch. An empty stretch changes nothing.
StretchFigures JoinStretches(const StretchFigures &before, const StretchFigures &after);

// Counts a stretch fed to it as the steps of whole characters
// (CharacterSteps), as CountStretch(stretch, true) counts it; a line or
// paragraph separator, a step of its own, as the CR LF in its place. What
// cuts a long line into stretches counts them on the way.
class StretchCounter : public CharacterSteps::Receiver
{
public:
    StretchCounter();
    ~StretchCounter() override;
    StretchCounter(const StretchCounter &) = delete;
    StretchCounter &operator=(const StretchCounter &) = delete;

    bool CodePoints(QStringView units) override;
    bool Character(QStringView units) override;
    StretchFigures Figures() const;

private:
    class Steps;
    std::unique_ptr<Steps> m_steps;
};

// Whether a line's figures are the same whether characters are kept whole
// or not: it holds nothing that could join into a character of several
// code points. Cheap, so that the whole count is made only where needed.
bool StepsAreCodePoints(QStringView line);

// Lines joined by CR LFs: `lines` is the sum of their own figures,
// `breaks` the number of CR LFs between them, and `largeBreaks` how many of
// those follow a line whose largeBreak is set.
FragmentFigures JoinLines(FragmentFigures lines, qsizetype breaks, qsizetype largeBreaks);
