// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The rules of a text's line breaks and words, written once for all who
// walk a text: the converter (its compiled loop and the step of whole
// characters), the run formats, a stretched sequence's colours and counts,
// huewhirl's reading and the Preview's figures. Header-only and constexpr,
// so that the converter's loop folds them as if they were written in it.

// A CR or a LF: a line break, or the first or second half of one.
constexpr bool IsLineBreak(char32_t c)
{
    return c == U'\n' || c == U'\r';
}

// A CR LF is one line break, and so are a lone CR and a lone LF. Fed every
// code point (or UTF-16 unit) of a text in order, in pieces cut anywhere: a
// CR at the end of one piece and a LF at the start of the next are one
// break. A step of several code points is fed its first one.
class LineBreakPairs
{
public:
    // Whether c is the LF of a CR LF, its CR fed just before: the second
    // half of a break that has already been seen.
    constexpr bool SecondHalf(char32_t c)
    {
        const bool second = c == U'\n' && m_afterCr;
        m_afterCr = c == U'\r';
        return second;
    }

private:
    bool m_afterCr = false;
};

// Whether a CR LF starts at `at` in a text held whole.
template <class Text>
constexpr bool CrLfAt(const Text &text, decltype(text.size()) at)
{
    return at >= 0 && at + 1 < text.size() && text[at] == u'\r' && text[at + 1] == u'\n';
}

// Only a space, a CR or a LF starts a word, as First Letter Larger sees
// words: the step after one is a word's first letter. A step of several
// code points starts a word when its first one does. Unsigned, 0 or 1, so
// that the converter's loop keeps it without a branch.
constexpr unsigned StartsWord(char32_t c)
{
    return unsigned(c == U' ') | unsigned(c == U'\r') | unsigned(c == U'\n');
}

// What First Letter Larger asks for before a step. Larger is odd and
// Smaller even, so that `step & 1` tells one from the other.
enum SizeStep : unsigned { NoStep = 0, Larger = 1, Smaller = 2 };

// First Letter Larger step by step: a word's first letter one size larger,
// the step after it one size smaller again. At a text's start (or a
// line's, counted alone) the first step is a word's first letter.
struct LetterSizes
{
    unsigned wordStart = 1; // the next step is a word's first letter
    unsigned wasLarge = 1;  // the last step was one

    // The size step before the next step; moves past it.
    constexpr SizeStep Step()
    {
        const SizeStep step = wordStart ? Larger : (wasLarge ? Smaller : NoStep);
        wasLarge = wordStart;
        return step;
    }

    // After a step that begins with c.
    constexpr void After(char32_t c) { wordStart = StartsWord(c); }
};
