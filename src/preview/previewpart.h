// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"

#include <QString>

#include <optional>

class PaletteModel;

// The preview shows at most this many code points of the text; longer
// texts are shown cut, with the length of the fragment beside them (the
// whole text's in the classic format, the part shown's in the others:
// MakePreviewPart).
constexpr qsizetype PreviewTextLimit = 20000;

// How many UTF-16 units of the text hold its first `limit` code points (a
// valid surrogate pair is one, a lone surrogate one too), whatever steps
// the conversion takes: a character of several code points (an accented
// letter, a flag) may be cut. The cut never splits a surrogate pair, nor a
// CR LF pair: a CR whose LF would fall outside is left out as well. Equals
// text.size() when the text holds no more than `limit` code points.
qsizetype PreviewCut(const QString &text, qsizetype limit = PreviewTextLimit);

// The start of a text, as far as the preview shows it.
struct PreviewStart
{
    QString text;     // the text up to PreviewCut(the text, limit)
    bool cut = false; // whether anything follows
};

// The text cut where PreviewCut says; a start cut so already stays as it is.
PreviewStart CutForPreview(QString text, qsizetype limit = PreviewTextLimit);

// What the preview converts: the present text, options and palette, read
// afresh for every update.
struct PreviewSource
{
    QString text;
    ConvertOptions options;
    const PaletteModel &palette;
    // A source that keeps the whole text's figures itself gives only the
    // start of a long text (CutForPreview) and these; otherwise the text is
    // whole and the preview counts it.
    qsizetype fragmentLength = -1; // of the whole text, in the classic format
    bool cut = false;              // whether the text goes on past `text`
    OutputFormat format = OutputFormat::Font;
    // With `cut`, the whole text's counts for a stretched sequence, which
    // spreads the palette over the whole text rather than the start alone.
    // Without them, a text that the limit cuts here is counted here
    // (CountForCut); a start the source cut without them is spread over
    // alone.
    std::optional<CutCounts> cutCounts;
};

// What the preview's status line tells.
struct PreviewFigures
{
    qsizetype fragmentLength = 0;       // of the fragment of the whole text...
    bool cut = false;                   // whether characters were left out
    bool lengthOfShownPart = false;     // ...or of the part shown only
    qsizetype limit = PreviewTextLimit; // the most code points shown

    friend bool operator==(const PreviewFigures &a, const PreviewFigures &b)
    {
        return a.fragmentLength == b.fragmentLength && a.cut == b.cut && a.lengthOfShownPart == b.lengthOfShownPart
            && a.limit == b.limit;
    }
};

// What one update of the preview shows: the recipe of the characters shown,
// from which alone its page is made (MakeFragmentPage), and the figures of
// the status line.
struct PreviewPart
{
    FragmentRecipe recipe;
    PreviewFigures figures;
};

// The part of the source's text that the preview shows, and its figures.
// In the classic format the length is the whole fragment's, given by the
// source or counted here from a whole text; a source that cut the text
// without giving it leaves the length of the part shown. Other formats'
// length depends on every character before, so for a cut text it is the
// length of the part shown.
PreviewPart MakePreviewPart(const PreviewSource &source, qsizetype limit = PreviewTextLimit);
