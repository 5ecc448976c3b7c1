// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "colour/colourspace.h"
#include "colour/rgb.h"

#include <QLatin1StringView>
#include <QList>

#include <array>
#include <utility>

// A medium's own fixed set of colours, in the medium's order, with each
// one in OkLab for the nearest search.
struct ColourSet
{
    QLatin1StringView name; // whose set it is: "mIRC"
    QList<Rgb> colours;
    QList<OkLab> labs;

    ColourSet(QLatin1StringView owner, QList<Rgb> rgb)
        : name(owner)
        , colours(std::move(rgb))
    {
        for (const Rgb &color : colours)
            labs.append(OkLabFromRgb(color));
    }
};

// Where in `labs` the one nearest to `lab` is: the smallest distance in
// OkLab, the first of equals.
qsizetype NearestIndexIn(const OkLab &lab, const QList<OkLab> &labs);

// The nearest colour of a set, with the colours already matched kept: a
// stretched sequence asks for the same few neighbours again and again, and
// a run's colour is asked again for its number when it is written.
class NearestColour
{
public:
    explicit NearestColour(const ColourSet &set)
        : m_set(set)
    {
        m_cache.fill(Entry{NoKey, 0});
    }

    // The colour's place in the set.
    int IndexOf(const Rgb &color)
    {
        const quint32 key = quint32(color.red & 0xFF) << 16 | quint32(color.green & 0xFF) << 8 | (color.blue & 0xFF);
        Entry &entry = m_cache[(key * 0x9E3779B1u) >> (32 - CacheBits)];
        if (entry.key != key)
            entry = Entry{key, int(NearestIndexIn(OkLabFromRgb(color), m_set.labs))};
        return entry.index;
    }

    Rgb Nearest(const Rgb &color) { return m_set.colours[IndexOf(color)]; }

private:
    static constexpr int CacheBits = 8;
    static constexpr quint32 NoKey = 0xFFFFFFFF;
    struct Entry
    {
        quint32 key;
        int index;
    };

    const ColourSet &m_set;
    std::array<Entry, 1 << CacheBits> m_cache;
};

// The fixed sets of the media that have one.
const ColourSet &IrcColours();
const ColourSet &DiscordColours();
const ColourSet &XtermColours();

// Where in `colours` the one nearest to `color` is, as the eye judges: the
// smallest distance in OkLab, the first of equals. The formats whose medium
// has a fixed set of colours (irc, discord, ansi256) choose so.
qsizetype NearestColourIndex(const Rgb &color, const QList<Rgb> &colours);
