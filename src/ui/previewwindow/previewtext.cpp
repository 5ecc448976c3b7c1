// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/previewwindow/previewtext.h"

#include "html/characters.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace {

bool isSeparator(QChar c)
{
    return c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// A long block's text is read this many units at a time where only a part
// of it is counted.
constexpr int ReadUnits = 4 * 1024;

// The text of a block from `from` to `to`, read without copying the rest.
QString blockText(const QTextBlock &block, int from, int to)
{
    if (from >= to)
        return QString();
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + from);
    cursor.setPosition(block.position() + to, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// Where a text fed in pieces may be cut on bounds of whole characters: at
// the first bound at least `units` after the last cut, and, where the text
// can be taken up as it was counted before, at the first of `resumes` that
// is a bound, where it stops. It counts each stretch's whole characters on
// the way. Positions count from the start of what is fed.
class StretchCutter : public CharacterSteps::Receiver
{
public:
    StretchCutter(qsizetype units, std::vector<qsizetype> resumes)
        : m_units(units)
        , m_target(units)
        , m_resumes(std::move(resumes))
    { }

    bool CodePoints(QStringView units) override { return steps(units, true); }
    bool Character(QStringView units) override { return steps(units, false); }

    // After the last step: the stretch since the last cut, if any, ends.
    void Close()
    {
        if (m_position > lastCut())
            m_whole.push_back(m_counter->Figures());
    }

    const std::vector<qsizetype> &Cuts() const { return m_cuts; }
    // The figures of each stretch with whole characters, in order.
    const std::vector<StretchFigures> &Whole() const { return m_whole; }
    // The index of the resume where it stopped, or -1.
    qsizetype Resumed() const { return m_resumed; }

private:
    // Steps from m_position: each code point its own (`codePoints`) or all
    // of them one character.
    bool steps(QStringView units, bool codePoints)
    {
        const qsizetype end = m_position + units.size();
        qsizetype counted = m_position;
        // Counts the steps up to `to` in the stretch they belong to.
        const auto count = [&](qsizetype to) {
            if (to <= counted)
                return;
            if (codePoints)
                m_counter->CodePoints(units.sliced(counted - m_position, to - counted));
            else
                m_counter->Character(units);
            counted = to;
        };
        for (;;) {
            const qsizetype resume = m_next < qsizetype(m_resumes.size()) ? m_resumes[size_t(m_next)]
                                                                          : std::numeric_limits<qsizetype>::max();
            const qsizetype wanted = std::min(m_target, resume);
            if (wanted > end)
                break;
            // The first bound at or after `wanted`.
            qsizetype bound = std::max(wanted, m_position);
            if (bound > m_position && bound < end) {
                if (!codePoints)
                    bound = end;
                else if (units[bound - m_position].isLowSurrogate() && units[bound - m_position - 1].isHighSurrogate())
                    ++bound;
            }
            if (resume <= bound) {
                if (resume == bound) {
                    count(bound);
                    cut(bound);
                    m_resumed = m_next;
                    return false;
                }
                ++m_next; // inside a character now: no bound
                continue;
            }
            count(bound);
            cut(bound);
        }
        count(end);
        m_position = end;
        return true;
    }

    qsizetype lastCut() const { return m_cuts.empty() ? 0 : m_cuts.back(); }

    void cut(qsizetype at)
    {
        if (at > lastCut()) {
            m_cuts.push_back(at);
            m_whole.push_back(m_counter->Figures());
            m_counter = std::make_unique<StretchCounter>();
        }
        m_target = at + m_units;
    }

    const qsizetype m_units;
    qsizetype m_target;
    std::vector<qsizetype> m_resumes;
    qsizetype m_next = 0;
    qsizetype m_resumed = -1;
    qsizetype m_position = 0;
    std::vector<qsizetype> m_cuts;
    std::unique_ptr<StretchCounter> m_counter = std::make_unique<StretchCounter>();
    std::vector<StretchFigures> m_whole;
};

} // namespace

PreviewText::PreviewText(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    connect(document, &QTextDocument::contentsChange, this, [this](int position, int charsRemoved, int charsAdded) {
        contentsChange(position, charsRemoved, charsAdded);
    });
    countAll();
}

PreviewText::Block PreviewText::count(const QString &line)
{
    s_unitsCounted += line.size();
    const LineFigures figures = CountLine(line);
    // Only a line that holds what may join into a character of several
    // code points is counted again with whole characters.
    if (StepsAreCodePoints(line))
        return blockOf(figures, figures, 0);
    return blockOf(figures, CountLine(line, true), qint32(std::count_if(line.cbegin(), line.cend(), isSeparator)));
}

PreviewText::Block PreviewText::blockOf(const LineFigures &codePoints, const LineFigures &whole, qint32 separators)
{
    return Block{qint32(codePoints.figures.characters),
                 qint32(codePoints.figures.sizeTags),
                 qint32(codePoints.figures.units),
                 qint32(codePoints.figures.upperUnits),
                 qint32(whole.figures.characters),
                 qint32(whole.figures.sizeTags),
                 separators,
                 codePoints.largeBreak,
                 whole.largeBreak,
                 nullptr};
}

void PreviewText::add(const Block &block, int sign)
{
    m_lines.characters += sign * block.characters;
    m_lines.sizeTags += sign * block.sizeTags;
    m_lines.units += sign * block.units;
    m_lines.upperUnits += sign * block.upperUnits;
    m_largeBreaks += sign * qsizetype(block.largeBreak);
    m_wholeCharacters += sign * block.wholeCharacters;
    m_wholeSizeTags += sign * block.wholeSizeTags;
    m_wholeLargeBreaks += sign * qsizetype(block.wholeLargeBreak);
    m_separators += sign * block.separators;
}

PreviewText::Block PreviewText::countLong(const QTextBlock &block, Stretches before, int from,
                                          const std::vector<Resume> &resumes, Stretches::const_iterator resumesEnd)
{
    const int length = block.length() - 1;
    std::vector<qsizetype> positions;
    positions.reserve(resumes.size());
    for (const Resume &resume : resumes)
        positions.push_back(resume.position - from);
    StretchCutter cutter(StretchUnits, std::move(positions));
    CharacterSteps steps(true, cutter);
    // The block's text from `from` on, as far as it was read.
    QString text;
    if (from == 0 && resumes.empty()) {
        text = block.text();
        steps.Feed(text);
        steps.Finish();
    } else {
        bool going = true;
        for (int read = from; going && read < length;) {
            const int to = std::min(length, read + ReadUnits);
            const QString piece = blockText(block, read, to);
            text += piece;
            going = steps.Feed(piece);
            read = to;
        }
        if (going)
            steps.Finish();
    }
    if (cutter.Resumed() < 0)
        cutter.Close();
    s_unitsCounted += text.size();

    auto stretches = std::make_unique<Stretches>(std::move(before));
    const size_t kept = stretches->size();
    const qsizetype resumed = cutter.Resumed();
    const qsizetype stop = resumed >= 0 ? resumes[size_t(resumed)].position - from : qsizetype(length - from);
    qsizetype start = 0;
    // The whole characters were counted with the cuts; code points are
    // counted here, each stretch on its own.
    const auto countStretch = [&](qsizetype end) {
        const QStringView stretch = QStringView(text).sliced(start, end - start);
        s_unitsCounted += stretch.size();
        Stretch counted;
        counted.length = qint32(stretch.size());
        counted.separators = qint32(std::count_if(stretch.cbegin(), stretch.cend(), isSeparator));
        counted.codePoints = CountStretch(stretch);
        const size_t index = stretches->size() - kept;
        counted.whole = index < cutter.Whole().size() ? cutter.Whole()[index] : CountStretch(stretch, true);
        stretches->push_back(counted);
        start = end;
    };
    for (const qsizetype cut : cutter.Cuts()) {
        if (cut < stop)
            countStretch(cut);
    }
    if (stop > start)
        countStretch(stop);
    if (resumed >= 0)
        stretches->insert(stretches->end(), resumes[size_t(resumed)].stretch, resumesEnd);
    return joined(std::move(stretches));
}

PreviewText::Block PreviewText::joined(std::unique_ptr<Stretches> stretches)
{
    StretchFigures codePoints;
    StretchFigures whole;
    qint32 separators = 0;
    for (const Stretch &stretch : *stretches) {
        codePoints = JoinStretches(codePoints, stretch.codePoints);
        whole = JoinStretches(whole, stretch.whole);
        separators += stretch.separators;
    }
    Block block = blockOf(codePoints.Line(), whole.Line(), separators);
    block.stretches = std::move(stretches);
    return block;
}

void PreviewText::countAll()
{
    m_blocks.clear();
    m_lines = FragmentFigures();
    m_largeBreaks = 0;
    m_wholeCharacters = 0;
    m_wholeSizeTags = 0;
    m_wholeLargeBreaks = 0;
    m_separators = 0;
    m_blocks.reserve(size_t(m_document->blockCount()));
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block.length() - 1 > LongBlock)
            m_blocks.push_back(countLong(block, {}, 0, {}, {}));
        else
            m_blocks.push_back(count(block.text()));
        add(m_blocks.back(), +1);
    }
}

// The blocks before the change are as they were, and so are those after
// it, only moved along: the blocks from the one holding `position` to the
// one holding the end of what was added replace as many blocks, less the
// number the document gained. In a long block, the stretches before the
// change are kept, and those after it where the count meets one of their
// bounds.
void PreviewText::contentsChange(int position, int charsRemoved, int charsAdded)
{
    const QTextBlock first = m_document->findBlock(position);
    QTextBlock last = m_document->findBlock(position + charsAdded);
    if (!last.isValid())
        last = m_document->lastBlock();
    if (!first.isValid()) {
        countAll();
        return;
    }
    const int from = first.blockNumber();
    const int newCount = last.blockNumber() - from + 1;
    const qsizetype oldCount = newCount - (m_document->blockCount() - qsizetype(m_blocks.size()));
    if (newCount < 1 || oldCount < 0 || from + oldCount > qsizetype(m_blocks.size())) {
        countAll(); // never expected: a change reported otherwise
        return;
    }

    const auto begin = m_blocks.begin() + from;
    std::vector<Block> old(std::make_move_iterator(begin), std::make_move_iterator(begin + oldCount));
    std::for_each(old.begin(), old.end(), [this](const Block &block) { add(block, -1); });

    // What the long blocks at either end keep, where the change as reported
    // fits the lengths kept.
    Stretches before;
    int start = 0;
    std::vector<Resume> resumes;
    const int inFirst = position - first.position();
    qint64 oldLength = oldCount - 1;
    for (const Block &block : old)
        oldLength += block.units;
    qint64 newLength = newCount - 1;
    for (QTextBlock block = first;; block = block.next()) {
        newLength += block.length() - 1;
        if (block == last)
            break;
    }
    const qint64 delta = qint64(charsAdded) - charsRemoved;
    if (!old.empty() && oldLength + delta == newLength && inFirst + charsRemoved <= oldLength) {
        if (const Stretches *kept = old.front().stretches.get()) {
            // Up to a bound two units or more before the change: the code
            // point after it is as it was, so it still is a bound.
            auto stretch = kept->cbegin();
            while (stretch != kept->cend() && start + stretch->length + 2 <= inFirst)
                start += (stretch++)->length;
            before.assign(kept->cbegin(), stretch);
        }
        if (const Stretches *kept = old.back().stretches.get()) {
            const qint64 newLastStart = last.position() - first.position();
            qint64 at = oldLength - old.back().units;
            for (auto stretch = kept->cbegin(); stretch != kept->cend(); at += (stretch++)->length) {
                const qint64 moved = at + delta - newLastStart;
                if (at >= inFirst + charsRemoved && moved > 0)
                    resumes.push_back(Resume{qsizetype(moved), stretch});
            }
        }
    }

    std::vector<Block> fresh;
    fresh.reserve(size_t(newCount));
    for (QTextBlock block = first;; block = block.next()) {
        const bool isFirst = block == first;
        const bool isLast = block == last;
        if (block.length() - 1 > LongBlock) {
            fresh.push_back(
                countLong(block, isFirst ? std::move(before) : Stretches(), isFirst ? start : 0,
                          isLast ? resumes : std::vector<Resume>(),
                          isLast && old.back().stretches ? old.back().stretches->cend() : Stretches::const_iterator()));
        } else {
            fresh.push_back(count(block.text()));
        }
        add(fresh.back(), +1);
        if (isLast)
            break;
    }

    const qsizetype same = std::min<qsizetype>(oldCount, newCount);
    std::move(fresh.begin(), fresh.begin() + same, begin);
    if (oldCount < newCount)
        m_blocks.insert(begin + same, std::make_move_iterator(fresh.begin() + same),
                        std::make_move_iterator(fresh.end()));
    else
        m_blocks.erase(begin + same, begin + oldCount);
}

qsizetype PreviewText::FragmentLength(const ConvertOptions &options) const
{
    if (m_blocks.empty())
        return 0;
    // No break follows the last block.
    const qsizetype breaks = qsizetype(m_blocks.size()) - 1;
    if (!options.wholeCharacters) {
        const qsizetype largeBreaks = m_largeBreaks - qsizetype(m_blocks.back().largeBreak);
        return JoinLines(m_lines, breaks, largeBreaks).Length(options);
    }
    FragmentFigures lines = m_lines;
    lines.characters = m_wholeCharacters;
    lines.sizeTags = m_wholeSizeTags;
    const qsizetype largeBreaks = m_wholeLargeBreaks - qsizetype(m_blocks.back().wholeLargeBreak);
    return JoinLines(lines, breaks, largeBreaks).Length(options);
}

PreviewText::Start PreviewText::ReadStart(qsizetype limit) const
{
    if (!m_document)
        return Start{};
    // Every position of the document is at least one unit of the text (a
    // break is two), and the cut reaches at most two units per character
    // and one beyond: this many positions hold all that it can look at.
    const int available = m_document->characterCount() - 1;
    const int wanted = int(std::min<qsizetype>(available, 2 * limit + 2));
    QTextCursor cursor(m_document);
    cursor.setPosition(wanted, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return CutForPreview(std::move(text), limit);
}

CutCounts PreviewText::CountsForCut(const Start &start, bool wholeCharacters) const
{
    if (!m_document || m_blocks.empty())
        return CutCounts{};
    // Every CR LF of the start stands for one position of the document, a
    // block's end or a line separator; the start's last line begins after
    // the last of them.
    const qsizetype lineStart = start.text.lastIndexOf(u'\n') + 1;
    const qsizetype position = lineStart - start.text.count(u'\n');
    // Each line separator is counted as the two characters of a CR LF,
    // which a stretch leaves out.
    const qsizetype characters = wholeCharacters ? m_wholeCharacters : m_lines.characters;
    return CutCounts{characters - 2 * m_separators, lineSteps(int(position), wholeCharacters)};
}

qint64 PreviewText::lineSteps(int position, bool wholeCharacters) const
{
    const QTextBlock block = m_document->findBlock(position);
    if (!block.isValid() || size_t(block.blockNumber()) >= m_blocks.size())
        return 0;
    const Block &figures = m_blocks[size_t(block.blockNumber())];
    if (figures.separators == 0)
        return wholeCharacters ? figures.wholeCharacters : figures.characters;
    // A block of several lines: the one line is counted afresh.
    const QString text = block.text();
    const qsizetype offset = position - block.position();
    qsizetype from = offset;
    while (from > 0 && !isSeparator(text[from - 1]))
        --from;
    qsizetype to = offset;
    while (to < text.size() && !isSeparator(text[to]))
        ++to;
    CharacterCounter counter(wholeCharacters);
    counter.Feed(QStringView(text).mid(from, to - from));
    counter.Finish();
    return counter.Total();
}
