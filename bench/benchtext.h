// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Made-up text for the interface benchmarks: words of 1 to 10 letters
// (mostly 4 to 7), about one letter in seven upper-case, one space between
// words and a line break when a line reaches its length, drawn from 60 to 80
// characters (about 70 on average). std::mt19937's sequence is fixed by the
// standard and only plain modulo is used on it, so the text is the same on
// every platform and every run.

#include <QString>

#include <cstdint>
#include <random>
#include <string>

namespace BenchText {

inline QString Make(qsizetype length, std::uint32_t seed, const char *lineBreak)
{
    std::mt19937 rng(seed);
    std::string text;
    text.reserve(size_t(length) + 128);

    qsizetype lineLength = 0;
    qsizetype lineTarget = 60 + qsizetype(rng() % 21);
    while (qsizetype(text.size()) < length) {
        const qsizetype wordLength = 1 + qsizetype(rng() % 4 + rng() % 4 + rng() % 4);
        if (lineLength > 0) {
            if (lineLength + 1 + wordLength > lineTarget) {
                text += lineBreak;
                lineLength = 0;
                lineTarget = 60 + qsizetype(rng() % 21);
            } else {
                text += ' ';
                ++lineLength;
            }
        }
        for (qsizetype i = 0; i < wordLength; ++i) {
            const char letter = char('a' + rng() % 26);
            text += (rng() % 7 == 0) ? char(letter - 'a' + 'A') : letter;
        }
        lineLength += wordLength;
    }
    text.resize(size_t(length));
    // Never end in half a CR LF.
    if (!text.empty() && text.back() == '\r')
        text.back() = 'x';
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace BenchText
