// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "preview/fragmentfigures.h"
#include "preview/previewpart.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QTextBlock;
class QTextDocument;

// What the preview needs of the text box's document, kept ready while the
// text is edited so that an update costs the same for any length of text:
// the fragment's length, counted line by line as lines change, and the
// first characters, read without copying the rest, and the characters a
// stretched sequence spreads over. All follow the text as Form1::Text()
// gives it: every block ends in a CR LF but the last, and a line separator
// inside a block is a CR LF as well.
//
// A block of more than LongBlock units is kept as stretches of about
// StretchUnits, cut on bounds of whole characters, each with its own
// figures: an edit in such a line counts again only the stretches it
// touches, from a bound before the change to the first old bound after it
// that is still one, and joins the figures of all of them.
class PreviewText : public QObject
{
    Q_OBJECT

public:
    // Counts the whole document once; afterwards only the blocks an edit
    // touches.
    explicit PreviewText(QTextDocument *document, QObject *parent = nullptr);

    // Equals FragmentLength(the text, options), whole characters or not.
    qsizetype FragmentLength(const ConvertOptions &options) const;

    // The start of the text, cut by CutForPreview.
    using Start = PreviewStart;
    Start ReadStart(qsizetype limit = PreviewTextLimit) const;
    // Equals CountForCut(the text, start.text.size(), wholeCharacters) for
    // a start that ReadStart gave of the present text.
    CutCounts CountsForCut(const Start &start, bool wholeCharacters) const;

    static constexpr int LongBlock = 16 * 1024;
    static constexpr int StretchUnits = 4 * 1024;

    // For the tests: the units of text that every PreviewText together has
    // counted so far (each stretch's and each line's, as often as it was
    // counted), so that a test can see the work an edit costs.
    static qint64 UnitsCounted() { return s_unitsCounted; }

private:
    // A stretch of a long block: its length and figures, both ways.
    struct Stretch
    {
        qint32 length = 0;
        qint32 separators = 0;
        StretchFigures codePoints;
        StretchFigures whole;
    };
    using Stretches = std::vector<Stretch>;

    // One block's share, in 32 bits (a document holds fewer than 2^31
    // characters): a long text has one of these per line. The figures with
    // one step for each code point, and where whole characters step
    // otherwise, their own steps; the characters and units are the
    // same either way.
    struct Block
    {
        qint32 characters = 0;
        qint32 sizeTags = 0;
        qint32 units = 0;
        qint32 upperUnits = 0;
        qint32 wholeCharacters = 0;
        qint32 wholeSizeTags = 0;
        // Line separators: each a CR LF inside the block.
        qint32 separators = 0;
        bool largeBreak = true;
        bool wholeLargeBreak = true;
        // A long block's stretches, in order.
        std::unique_ptr<Stretches> stretches;
    };

    void contentsChange(int position, int charsRemoved, int charsAdded);
    void countAll();
    static Block count(const QString &line);
    // A block of the two counts of its line, by code points and by whole characters.
    static Block blockOf(const LineFigures &codePoints, const LineFigures &whole, qint32 separators);
    // A block counted in stretches: those given before `from`, then the
    // text from `from` on, up to the block's end or the first of `resumes`
    // (ascending, with the stretch each starts) that is a bound of whole
    // characters; from there on, the stretches given after.
    struct Resume
    {
        qsizetype position;
        Stretches::const_iterator stretch;
    };
    static Block countLong(const QTextBlock &block, Stretches before, int from, const std::vector<Resume> &resumes,
                           Stretches::const_iterator resumesEnd);
    static Block joined(std::unique_ptr<Stretches> stretches);
    void add(const Block &block, int sign);
    // The steps of the line of the text that holds document position
    // `position`, its break not counted.
    qint64 lineSteps(int position, bool wholeCharacters) const;

    QPointer<QTextDocument> m_document;
    // Block by block, in the document's order, and their sums.
    std::vector<Block> m_blocks;
    FragmentFigures m_lines;
    qsizetype m_largeBreaks = 0;
    qsizetype m_wholeCharacters = 0;
    qsizetype m_wholeSizeTags = 0;
    qsizetype m_wholeLargeBreaks = 0;
    qsizetype m_separators = 0;

    static inline qint64 s_unitsCounted = 0;
};
