// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "preview/previewpart.h"

#include "html/buildhtml.h"
#include "html/textrules.h"

#include <utility>

qsizetype PreviewCut(const QString &text, qsizetype limit)
{
    const qsizetype size = text.size();
    qsizetype pos = 0;
    for (qsizetype count = 0; count < limit && pos < size; ++count) {
        const bool pair = text[pos].isHighSurrogate() && pos + 1 < size && text[pos + 1].isLowSurrogate();
        pos += pair ? 2 : 1;
    }
    // Never between the CR and the LF of one line break.
    if (CrLfAt(text, pos - 1))
        --pos;
    return pos;
}

PreviewStart CutForPreview(QString text, qsizetype limit)
{
    const qsizetype cut = PreviewCut(text, limit);
    const bool more = cut < text.size();
    text.truncate(cut);
    return PreviewStart{std::move(text), more};
}

PreviewPart MakePreviewPart(const PreviewSource &source, qsizetype limit)
{
    PreviewStart start = CutForPreview(source.text, limit);
    const qsizetype shown = start.text.size();
    PreviewPart part{FragmentRecipe{std::move(start.text), source.options, source.palette, source.format}, {}};
    // A cycle steps the same whatever follows; a stretch needs the whole
    // text's counts, which the source keeps or the text gives here.
    if (source.options.sequence != ColourSequence::Cycle) {
        if (source.cut && source.cutCounts)
            part.recipe.cutCounts = source.cutCounts;
        else if (start.cut)
            part.recipe.cutCounts = CountForCut(source.text, shown, source.options.wholeCharacters);
    }
    PreviewFigures &figures = part.figures;
    figures.limit = limit;
    figures.cut = source.cut || start.cut;
    const bool classic = source.format == OutputFormat::Font;
    if (classic && source.fragmentLength >= 0) {
        figures.fragmentLength = source.fragmentLength;
    } else if (classic && !source.cut) {
        figures.fragmentLength = FragmentLength(source.text, source.options);
    } else {
        figures.fragmentLength = part.recipe.Length();
        figures.lengthOfShownPart = figures.cut;
    }
    return part;
}
