// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QString>

#include <vector>

// What the open <font> elements set; the innermost one that sets a
// property decides it.
struct FontState
{
    QString color; // "#RRGGBB", a lower-case colour name, or empty: inherited
    int size = 0;  // 1-7, or 0: inherited
    QString face;

    bool isPlain() const { return color.isEmpty() && size == 0 && face.isEmpty(); }
    // This state with what `set` sets laid over it.
    FontState With(const FontState &set) const;
};

// The looks of a fragment's text as a browser shows it, where the classic
// fragment, which never closes its <font> elements, nests deeper than a
// browser nests.
//
// A browser's tree builder keeps every element it opens on its stack of
// open elements, but past MaxDepth of them (the page's <html> and <body>
// counted) it no longer puts a new element inside the current one: it puts
// it beside it, in the current one's parent (Chromium's HTML parser, its
// maximum DOM tree depth; the test page of headless Chromium in
// tests/e2e/browsercompare.cpp shows it). Text still goes into the current
// element. From then on an element inherits the look of the current one's
// parent, not the current one's: a <font size> after a <font color> sits
// beside it, and the letter inside shows the colour of the parent, older
// by far, where its tag says another.
//
// Meant() is the look as the tags say it, every element nested; Shown()
// as a browser shows it.
//
// What it keeps is bounded: of the elements past the depth, all beside one
// another, only the count and the last; of the fonts as meant, as many.
// The classic fragment closes nothing, so that is all there is to know;
// an end tag typed past the depth uncovers an element that is not kept,
// which is then taken to show what its tags mean.
class NestedLooks
{
public:
    static constexpr qsizetype MaxDepth = 512;
    // Open around a fragment pasted into a page's body: <html> and <body>.
    static constexpr qsizetype PageElements = 2;

    // A <font> start tag; `set` holds what it sets.
    void OpenFont(const FontState &set);
    // A </font>: the innermost <font> closes (and a browser opens anew what
    // the others set).
    void CloseFont();
    // Any other element opened or closed, the innermost one of them.
    void OpenElement();
    void CloseElement();

    const FontState &Shown() const;
    const FontState &Meant() const;
    // Whether text here shows another colour than its tags say.
    bool ShowsWrongColour() const { return Shown().color != Meant().color; }
    // Whether the elements open are more than a browser nests.
    bool PastTheDepth() const { return m_beside > 0; }
    // Past the depth: what a new element inherits, the look of the parent
    // the elements are put in.
    const FontState &BesideLook() const { return m_lastBeside.inherited; }

private:
    struct Open
    {
        FontState shown;     // what its content shows
        FontState inherited; // what its parent in the browser's tree shows
        bool font;
    };

    void open(const FontState &set, bool font);
    void closeInnermost(bool font);

    // The elements a browser nests, then those it puts beside the last of
    // them: their count and the last.
    std::vector<Open> m_open;
    qsizetype m_beside = 0;
    Open m_lastBeside;
    // The fonts' looks as meant, up to the depth (fonts only, where m_open
    // keeps every element); past that, the count and the last.
    std::vector<FontState> m_meant;
    qsizetype m_meantBeyond = 0;
    FontState m_lastMeant;
    FontState m_plain;
};
