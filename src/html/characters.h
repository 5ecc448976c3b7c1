// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The steps of the colour sequence in a text fed in pieces: with whole
// characters, one step for each user-perceived character (an extended
// grapheme cluster by UAX #29's rules as Unicode 15.0 has them (15.1's
// conjunct rule GB9c is not followed), over the properties of the Unicode
// version ICU carries; the tests hold that version to the rules' own test
// data: a letter with its combining marks, an
// emoji sequence, a flag, a Hangul syllable in jamo); otherwise one for
// each code point (a valid surrogate pair is one). A CR and a LF are always
// steps of their own, a CR LF two of them, as the sequence has always
// counted them.
//
// Pieces may be cut anywhere, even inside a character: the last character
// of a piece is held back until the next piece or the end shows where it
// ends, and the steps are the same wherever the cuts fall. A character
// longer than MaxHeldUnits units that is cut between two pieces is taken
// as two.
class CharacterSteps
{
public:
    static constexpr qsizetype MaxHeldUnits = 16 * 1024;

    class Receiver
    {
    public:
        virtual ~Receiver() = default;
        // Units in which every code point is a step of its own (a lone
        // surrogate too); never ends in the first half of a valid pair.
        virtual bool CodePoints(QStringView units) = 0;
        // One character of two or more code points: one step.
        virtual bool Character(QStringView units) = 0;
    };

    CharacterSteps(bool wholeCharacters, Receiver &receiver);

    // False once the receiver has refused a piece.
    bool Feed(QStringView text);
    // After the last piece: hands on what is held back.
    bool Finish();

private:
    bool findCharacters(QStringView text, bool last);
    bool splitCodePoints(QStringView text, bool last);
    bool handHeld();
    bool hand(QStringView units, bool codePoints);

    Receiver &m_receiver;
    bool m_whole;
    // The start of a character that is not yet known to be whole; with
    // whole characters, its last unit may be a pair's first half whose
    // code point is not known yet (m_pendingHigh).
    QString m_held;
    bool m_pendingHigh = false;
    // Where the rules stand after the last code point found (its class and
    // what the rules that look further back need); 1 at the start, as
    // after a control.
    std::uint8_t m_state = 1;
    bool m_failed = false;
};

// Below U+0300 no code point joins the one before it into one character:
// no combining mark, joiner or surrogate is there, and a CR and a LF are
// steps of their own. A text all below it steps by code points, even with
// whole characters.
constexpr char16_t FirstJoiningUnit = 0x300;

// The version of Unicode whose properties find whole characters, as
// "15.0".
QString CharacterDataVersion();

// Counts the steps of a text fed in pieces, line by line, line breaks not
// counted: what a stretched sequence spreads the palette over. A line ends
// at a CR LF, a lone CR or a lone LF.
class CharacterCounter
{
public:
    // `lineEnded` hears the count of every line in order as soon as its
    // break is seen, and of the last line at Finish.
    explicit CharacterCounter(bool wholeCharacters, std::function<void(qint64)> lineEnded = {});
    ~CharacterCounter();
    CharacterCounter(const CharacterCounter &) = delete;
    CharacterCounter &operator=(const CharacterCounter &) = delete;

    void Feed(QStringView text);
    void Finish();
    // The steps counted so far in the whole text.
    qint64 Total() const;

    class Tally;

private:
    std::unique_ptr<Tally> m_tally;
    CharacterSteps m_steps;
};

// What a stretched sequence needs to know before it hands out the first
// colour: how many characters it spreads the palette over.
class StretchCounts
{
public:
    virtual ~StretchCounts() = default;
    // The characters of the whole text, line breaks not counted.
    virtual qint64 TotalCharacters() = 0;
    // The characters of the next line, its break not counted; asked once
    // for each line, in order, when the line's first step comes.
    virtual qint64 NextLineCharacters() = 0;
};

// The counts of a whole text for a start of it that is converted alone (as
// the preview converts the start of a long text).
struct CutCounts
{
    qint64 totalCharacters = 0;    // in the whole text
    qint64 lastLineCharacters = 0; // in the whole of the line the start ends in
};
CutCounts CountForCut(QStringView wholeText, qsizetype cut, bool wholeCharacters);

// The counts of a text in memory, read ahead of the conversion line by
// line. With `cut`, the text is the start of a longer one: the total and
// the start's last line are taken from it.
class TextStretchCounts : public StretchCounts
{
public:
    TextStretchCounts(QStringView text, bool wholeCharacters, std::optional<CutCounts> cut = std::nullopt);
    qint64 TotalCharacters() override;
    qint64 NextLineCharacters() override;

private:
    QStringView m_text;
    bool m_whole;
    std::optional<CutCounts> m_cut;
    qsizetype m_lineStart = 0;
    std::optional<qint64> m_total;
};
