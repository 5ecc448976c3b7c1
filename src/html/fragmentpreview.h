// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/buildhtml.h"

#include <QString>

class PaletteModel;

// The preview converts at most this many characters of the text; longer
// texts are shown cut, with the length of the whole fragment beside them.
constexpr qsizetype PreviewTextLimit = 20000;

// How many UTF-16 units of the text hold its first `limit` characters,
// counted as BuildHtml counts them (a valid surrogate pair is one
// character). The cut never splits a surrogate pair, nor a CR LF pair: a CR
// whose LF would fall outside is left out as well. Equals text.size() when
// the text is no longer than the limit.
qsizetype PreviewCut(const QString &text, qsizetype limit = PreviewTextLimit);

// What the preview lets markup the user typed ask of Qt's layout. A browser
// lays out any page in about linear time; Qt takes time that doubles with
// every level of nested tables, grows with the square of other nesting and
// with the area of a table's grid, and stalls on lengths near its 2^25-pixel
// limit. Past these limits the preview differs from a browser, but no page
// of 20,000 characters keeps the window busy for long.
namespace PreviewLimits {
// Elements inside one another (each a level of Qt's parser, and a list or
// quotation another 40 pixels of indent: 64 levels are 2,560 pixels, far
// past the window's edge). A browser goes to 512. Deeper start tags are
// left out with their end tags: the content shows, without their look.
constexpr int Depth = 64;
// Tables inside tables: Qt lays each level out twice over.
constexpr int TableDepth = 8;
// Cells of every table together, as rows times columns of each table's
// grid, weighted by 2 for each enclosing table (what Qt lays out). A
// thousand cells take Qt about 50 ms to lay out. Cells past it show their
// content in the cell before, after a space.
constexpr int TableCells = 1000;
// colspan and rowspan, as a browser clamps colspan.
constexpr int Span = 1000;
// Any length in pixels: widths, heights, paddings, spacings, borders,
// margins, indents. Twice a wide window, and a thousand cells of it stay
// well inside Qt's limit.
constexpr int Length = 2000;
// Font sizes in pixels: nine times the page's, three times the largest
// legacy size (7).
constexpr int FontPixels = 144;
// letter-spacing and word-spacing in pixels: a 20,000-letter word stays a
// line Qt can measure.
constexpr int Spacing = 100;
// line-height as a multiple of the font size.
constexpr int LineHeightFactor = 10;
// Distinct font faces: Qt asks the system's font matching for each new name,
// which takes milliseconds; later faces fall back to the page's.
constexpr int Faces = 16;
} // namespace PreviewLimits

// A copy of the fragment that Qt's rich-text engine renders the way a web
// browser renders the fragment itself, on a white page. The fragment's
// <font> elements are never closed, so a long text nests tens of thousands
// of them, which Qt parses in time quadratic in the depth; the copy carries
// the same colour, size and face per run of text as one closed <font>
// element each, with the colour written as Qt reads it ("#RRGGBB"). Other
// markup the user typed is passed on to Qt, tokenized as a browser would,
// within PreviewLimits: sizes in attributes and style sheets clamped,
// deeper nesting and further table cells shown flat, and CSS properties
// only Qt reads ("-qt-...") left out.
QString PreviewHtml(const QString &fragment);

// What the preview shows for a text: the page for its first characters and
// the figures for the status line.
struct FragmentPreview
{
    QString html;                   // PreviewHtml of the fragment of the cut text
    qsizetype fragmentLength = 0;   // of the fragment of the whole text...
    bool cut = false;               // whether characters were left out
    bool lengthOfShownPart = false; // ...or of the part shown only
};

// The page for any format. The classic fragment is shown as a browser shows
// it. The others are shown through their HTML with CSS, which carries the
// same characters and colours, with the larger letter as their medium shows
// it: one size larger for a page or a forum, bold for a terminal or a game's
// chat. Their length depends on every character before, so for a cut text
// it is the length of the part shown.
FragmentPreview MakeFragmentPreview(const QString &text, const ConvertOptions &options, const PaletteModel &palette,
                                    OutputFormat format = OutputFormat::Font, qsizetype limit = PreviewTextLimit);
