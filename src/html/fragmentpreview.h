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

// A copy of the fragment that Qt's rich-text engine renders the way a web
// browser renders the fragment itself, on a white page. The fragment's
// <font> elements are never closed, so a long text nests tens of thousands
// of them, which Qt parses in time quadratic in the depth; the copy carries
// the same colour, size and face per run of text as one closed <font>
// element each, with the colour written as Qt reads it ("#RRGGBB"). Other
// markup the user typed is passed on to Qt, tokenized as a browser would.
QString PreviewHtml(const QString &fragment);

// What the preview shows for a text: the page for its first characters and
// the figures for the status line.
struct FragmentPreview
{
    QString html;                 // PreviewHtml of the fragment of the cut text
    qsizetype fragmentLength = 0; // of the fragment of the whole text
    bool cut = false;             // whether characters were left out
};

FragmentPreview MakeFragmentPreview(const QString &text, const ConvertOptions &options,
                                    const PaletteModel &palette,
                                    qsizetype limit = PreviewTextLimit);
