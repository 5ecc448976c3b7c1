// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/textbox/textboxlayout.h"

#include "ui/textbox/textsteps.h"

#include <QHash>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
// Only the text of QTextEngine's layout data, see TextBoxLayout::updateBlock.
#include <QtGui/private/qtextengine_p.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A piece is re-measured whenever its own text changes: a few hundred
// characters keep that well under a millisecond.
constexpr int PieceLength = 256;
constexpr int MaxPieceLength = PieceLength + PieceLength / 2;
// Laid-out pieces kept for drawing and cursor positions; a view shows a few.
constexpr int CachedLayouts = 32;

// Whether a forced cut before `i` keeps a character cluster whole.
bool startsCluster(const QString &text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    const char16_t before = text.at(i - 1).unicode();
    return !QChar::isLowSurrogate(c) && !text.at(i).isMark() && c != 0x200C && c != 0x200D && before != 0x200D
        && !(c >= 0xFE00 && c <= 0xFE0F);
}

// Where the piece starting at `from` ends: all that is left if it is short
// enough, else just after a space near PieceLength characters (shaping
// never joins across a space), else after PieceLength characters.
qsizetype pieceEnd(const QString &text, qsizetype from, qsizetype end)
{
    if (end - from <= MaxPieceLength)
        return end;
    for (qsizetype i = from + PieceLength; i > from + PieceLength / 2; --i) {
        if (text.at(i - 1).isSpace())
            return i;
    }
    for (qsizetype i = from + PieceLength + 1; i <= from + MaxPieceLength; ++i) {
        if (text.at(i - 1).isSpace())
            return i;
    }
    qsizetype cut = from + PieceLength;
    while (cut < end && !startsCluster(text, cut))
        ++cut;
    return cut;
}

// What the pieces are laid out with; when it changes, every piece is
// measured again.
struct Style
{
    QFont font;
    QTextOption option;
    const QPaintDevice *device = nullptr;

    bool operator==(const Style &other) const
    {
        return font == other.font && device == other.device
            && option.tabStopDistance() == other.option.tabStopDistance() && option.flags() == other.option.flags()
            && option.textDirection() == other.option.textDirection();
    }
};

// An ordinary block's width as QPlainTextDocumentLayout counts it: its
// widest laid-out line and the margins; 0 while it is not laid out.
qreal laidOutWidth(const QTextBlock &block, qreal margin)
{
    const QTextLayout *layout = block.layout();
    qreal width = 0;
    for (int i = 0; layout && i < layout->lineCount(); ++i)
        width = std::max(width, layout->lineAt(i).naturalTextWidth() + 2 * margin);
    return width;
}

// Lays out an ordinary block as QPlainTextDocumentLayout does.
void layOutLines(QTextLayout *layout, const QTextOption &option, qreal lineWidth, qreal margin)
{
    layout->setTextOption(option);
    layout->beginLayout();
    qreal height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0)
            height += std::ceil(line.leading());
    }
    layout->endLayout();
}

// A line's width is noted in its block's user state in 64ths of a pixel,
// Qt's own unit for text: exact, so the widest is told apart from the rest.
constexpr int WidthUnits = 64;

// Blocks looked at in one slice of the search for the widest line: about
// 4 ms.
constexpr int SeekSlice = 20000;

} // namespace

// The pieces of one long block, kept as the block's user data so that they
// go with the block.
class TextBoxLayout::Line : public QTextBlockUserData
{
public:
    explicit Line(std::shared_ptr<LineSet> lines)
        : m_lines(std::move(lines))
    {
        m_lines->insert(this);
    }
    ~Line() override { m_lines->erase(this); }
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;

    struct Piece
    {
        qsizetype start;
        qsizetype length;
        qreal advance;
        qreal ascent;
        qreal below; // descent and leading
    };

    void build(const QString &text, const Style &style)
    {
        m_text = text;
        m_style = style;
        m_pieces = split(0, m_text.size());
        settle(0);
    }

    // Whether the text changes from `from` on, `removed` characters
    // becoming some others, leave it `length` characters long.
    bool fits(qsizetype from, qsizetype removed, qsizetype added, qsizetype length) const
    {
        return !m_pieces.empty() && from >= 0 && from + removed <= m_text.size()
            && m_text.size() - removed + added == length;
    }

    // The text changed from `from` on: `removed` characters became `added`,
    // which fits() the block. The change is made to the text kept here, in
    // place, so that a keystroke in a long line copies none of it. Only the
    // pieces around the change are measured again; a piece that touches the
    // change on either side is included, so that the new cuts are chosen
    // with the text on both sides in place.
    void update(QStringView added, qsizetype from, qsizetype removed)
    {
        const qsizetype oldLength = m_text.size();
        const qsizetype delta = added.size() - removed;
        const size_t first = pieceAt(std::max<qsizetype>(from - 1, 0));
        const size_t last = pieceAt(std::min(from + removed, oldLength - 1));
        const qsizetype start = m_pieces[first].start;
        const qsizetype end = m_pieces[last].start + m_pieces[last].length + delta;

        m_text.replace(from, removed, added.data(), added.size());
        std::vector<Piece> fresh = split(start, end);
        m_pieces.erase(m_pieces.begin() + first, m_pieces.begin() + last + 1);
        m_pieces.insert(m_pieces.begin() + first, fresh.begin(), fresh.end());
        for (size_t i = first + fresh.size(); i < m_pieces.size(); ++i)
            m_pieces[i].start += delta;
        settle(first);
    }

    const Style &style() const { return m_style; }
    const QString &text() const { return m_text; }
    qsizetype textLength() const { return m_text.size(); }
    qreal width() const { return m_x.back(); }
    qreal ascent() const { return m_ascent; }
    qreal height() const { return m_ascent + m_below; }

    qreal CursorToX(qsizetype position) const
    {
        if (m_pieces.empty())
            return 0;
        position = std::clamp<qsizetype>(position, 0, m_text.size());
        const size_t i = pieceAt(position);
        return m_x[i] + layout(i).lineAt(0).cursorToX(int(position - m_pieces[i].start));
    }

    qsizetype XToCursor(qreal x) const
    {
        if (m_pieces.empty())
            return 0;
        const auto it = std::upper_bound(m_x.begin(), m_x.end() - 1, x);
        const size_t i = size_t(std::max<qsizetype>(it - m_x.begin() - 1, 0));
        return m_pieces[i].start + layout(i).lineAt(0).xToCursor(x - m_x[i]);
    }

    void draw(QPainter *painter, const QPointF &origin, const QRectF &clip,
              const QList<QTextLayout::FormatRange> &selections, qsizetype cursor, int cursorWidth) const
    {
        const qreal left = clip.left() - origin.x();
        const qreal right = clip.right() - origin.x();
        size_t i = size_t(std::upper_bound(m_x.begin() + 1, m_x.end(), left) - m_x.begin() - 1);
        for (; i < m_pieces.size() && m_x[i] <= right; ++i) {
            const Piece &piece = m_pieces[i];
            const QPointF at(origin.x() + m_x[i], origin.y() + m_ascent - piece.ascent);
            const QTextLayout &pieceLayout = layout(i);
            pieceLayout.draw(painter, at, rangesIn(piece, selections), clip);
            const bool lastPiece = i + 1 == m_pieces.size();
            if (cursor >= piece.start && (cursor < piece.start + piece.length || lastPiece))
                pieceLayout.drawCursor(painter, at, int(cursor - piece.start), cursorWidth);
        }
    }

private:
    size_t pieceAt(qsizetype position) const
    {
        const auto it = std::upper_bound(m_pieces.begin(), m_pieces.end(), position,
                                         [](qsizetype p, const Piece &piece) { return p < piece.start; });
        return size_t(std::max<qsizetype>(it - m_pieces.begin() - 1, 0));
    }

    std::vector<Piece> split(qsizetype from, qsizetype end) const
    {
        std::vector<Piece> pieces;
        while (from < end) {
            const qsizetype to = pieceEnd(m_text, from, end);
            pieces.push_back(measure(from, to - from));
            from = to;
        }
        return pieces;
    }

    std::unique_ptr<QTextLayout> layOut(qsizetype start, qsizetype length) const
    {
        auto layout = std::make_unique<QTextLayout>(m_text.mid(start, length), m_style.font,
                                                    const_cast<QPaintDevice *>(m_style.device));
        layout->setTextOption(m_style.option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLeadingIncluded(true);
        line.setNumColumns(int(length));
        layout->endLayout();
        return layout;
    }

    // The piece's advance is where the next piece starts. It is measured with
    // the next character in place, so that the kerning between the two (a
    // space and a capital, say) moves the next piece as it would in one
    // layout; not where a right-to-left character takes part, whose place
    // in the line depends on more than its neighbour.
    Piece measure(qsizetype start, qsizetype length) const
    {
        const qsizetype end = start + length;
        qsizetype lookahead = 0;
        if (end < m_text.size() && leftToRight(m_text.at(end - 1)) && leftToRight(m_text.at(end)))
            lookahead = m_text.at(end).isHighSurrogate() && end + 1 < m_text.size() ? 2 : 1;
        const auto layout = layOut(start, length + lookahead);
        const QTextLine line = layout->lineAt(0);
        const qreal advance = lookahead ? line.cursorToX(int(length)) : line.horizontalAdvance();
        return Piece{start, length, advance, line.ascent(), line.height() - line.ascent()};
    }

    static bool leftToRight(QChar c)
    {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirAN:
        case QChar::DirNSM: return false;
        default: return true;
        }
    }

    const QTextLayout &layout(size_t i) const
    {
        auto found = m_layouts.constFind(i);
        if (found != m_layouts.constEnd())
            return **found;
        if (m_layouts.size() >= CachedLayouts)
            m_layouts.clear();
        std::shared_ptr<QTextLayout> made = layOut(m_pieces[i].start, m_pieces[i].length);
        m_layouts.insert(i, made);
        return *made;
    }

    // After a change from piece `first` on: the x of every piece from there,
    // the common baseline and height, and no stale laid-out pieces.
    void settle(size_t first)
    {
        m_layouts.clear();
        m_x.resize(m_pieces.size() + 1);
        m_x[0] = 0;
        for (size_t i = first; i < m_pieces.size(); ++i)
            m_x[i + 1] = m_x[i] + m_pieces[i].advance;
        m_ascent = m_below = 0;
        for (const Piece &piece : m_pieces) {
            m_ascent = std::max(m_ascent, piece.ascent);
            m_below = std::max(m_below, piece.below);
        }
    }

    static QList<QTextLayout::FormatRange> rangesIn(const Piece &piece, const QList<QTextLayout::FormatRange> &ranges)
    {
        QList<QTextLayout::FormatRange> inPiece;
        for (const QTextLayout::FormatRange &range : ranges) {
            const qsizetype from = std::max<qsizetype>(range.start, piece.start);
            const qsizetype to = std::min<qsizetype>(qsizetype(range.start) + range.length, piece.start + piece.length);
            if (to > from)
                inPiece.append({int(from - piece.start), int(to - from), range.format});
        }
        return inPiece;
    }

    std::shared_ptr<LineSet> m_lines;
    QString m_text;
    Style m_style;
    std::vector<Piece> m_pieces;
    std::vector<qreal> m_x{0.0}; // where each piece starts, then the whole width
    qreal m_ascent = 0;
    qreal m_below = 0;
    mutable QHash<size_t, std::shared_ptr<QTextLayout>> m_layouts;
};

TextBoxLayout::TextBoxLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
    m_seek.setInterval(0);
    m_seek.setSingleShot(true);
    connect(&m_seek, &QTimer::timeout, this, &TextBoxLayout::seekWidest);
}

TextBoxLayout::Line *TextBoxLayout::lineOf(const QTextBlock &block) const
{
    return dynamic_cast<Line *>(block.userData());
}

bool TextBoxLayout::IsLong(const QTextBlock &block) const
{
    return block.isValid() && lineOf(block) != nullptr;
}

qreal TextBoxLayout::CursorToX(const QTextBlock &block, int positionInBlock) const
{
    const Line *line = lineOf(block);
    return document()->documentMargin() + (line ? line->CursorToX(positionInBlock) : 0);
}

int TextBoxLayout::XToCursor(const QTextBlock &block, qreal x) const
{
    const Line *line = lineOf(block);
    return line ? int(line->XToCursor(x - document()->documentMargin())) : 0;
}

qreal TextBoxLayout::LineHeight(const QTextBlock &block) const
{
    const Line *line = lineOf(block);
    return line ? line->height() : 0;
}

int TextBoxLayout::StepCursor(const QTextBlock &block, int positionInBlock, QTextLayout::CursorMode mode,
                              bool forward) const
{
    const Line *line = lineOf(block);
    return line ? int(TextSteps::Step(line->text(), positionInBlock, mode, forward)) : -1;
}

std::pair<int, int> TextBoxLayout::WordAt(const QTextBlock &block, int positionInBlock) const
{
    const Line *line = lineOf(block);
    if (!line)
        return {-1, -1};
    const auto [start, end] = TextSteps::WordAt(line->text(), positionInBlock);
    return {int(start), int(end)};
}

void TextBoxLayout::DrawBlock(QPainter *painter, const QTextBlock &block, const QPointF &topLeft, const QRectF &clip,
                              const QList<QTextLayout::FormatRange> &selections, int cursor, int cursorWidth) const
{
    if (const Line *line = lineOf(block)) {
        const QPointF origin = topLeft + QPointF(document()->documentMargin(), 0);
        line->draw(painter, origin, clip, selections, cursor, cursorWidth);
    }
}

QRectF TextBoxLayout::blockBoundingRect(const QTextBlock &block) const
{
    const Line *line = lineOf(block);
    if (!line) {
        if (block.isValid() && block.layout()->lineCount() == 0)
            const_cast<TextBoxLayout *>(this)->layOutShort(block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }
    if (!block.isVisible())
        return QRectF();
    qreal height = line->height();
    if (!block.next().isValid())
        height += document()->documentMargin();
    qreal left = 0;
    if (m_view) {
        const int cursor = m_view->textCursor().position() - block.position();
        if (cursor >= 0 && cursor < block.length())
            left = CursorToX(block, cursor);
    }
    return QRectF(left, 0, 0, height);
}

QSizeF TextBoxLayout::documentSize() const
{
    QSizeF size = QPlainTextDocumentLayout::documentSize();
    size.setWidth(std::max(m_shortWidth, m_longWidth));
    return size;
}

// Lays out an ordinary block as QPlainTextDocumentLayout would, at the
// view's width, and notes its width (in the block's user state, where the
// search for the widest line reads it without touching the layout).
void TextBoxLayout::layOutShort(QTextBlock block)
{
    const qreal margin = document()->documentMargin();
    const int lineCount = document()->lineCount();
    const int viewWidth = m_view ? m_view->viewport()->width() : 0;
    const qreal lineWidth = viewWidth > 0 ? qreal(viewWidth) : qreal(INT_MAX);
    layOutLines(block.layout(), document()->defaultTextOption(), lineWidth - 2 * margin, margin);
    block.setLineCount(block.isVisible() ? block.layout()->lineCount() : 0);
    const qreal width = laidOutWidth(block, margin);
    block.setUserState(int(std::lround(width * WidthUnits)));
    if (width > m_shortWidth) {
        m_shortWidth = width;
        m_seek.stop(); // nothing is wider
        emit documentSizeChanged(documentSize());
    } else if (document()->lineCount() != lineCount) {
        emit documentSizeChanged(documentSize());
    }
}

// An ordinary block edited in place.
void TextBoxLayout::relayOutShort(QTextBlock block)
{
    const qreal margin = document()->documentMargin();
    const bool laidOut = block.layout()->lineCount() > 0;
    const qreal before = laidOutWidth(block, margin);
    const QRectF oldRect = laidOut ? QPlainTextDocumentLayout::blockBoundingRect(block) : QRectF();
    const qreal widest = m_shortWidth;
    layOutShort(block);
    if (before >= widest && laidOutWidth(block, margin) < widest) {
        // The widest line got narrower: another may be the widest now.
        // Until it is found, the document stays as wide as it was.
        startSeek();
    }
    if (laidOut && QPlainTextDocumentLayout::blockBoundingRect(block).height() == oldRect.height())
        emit QAbstractTextDocumentLayout::updateBlock(block);
    else
        emit update(QRectF(0., -margin, 1000000000., 1000000000.));
}

void TextBoxLayout::startSeek()
{
    m_seekNext = 0;
    m_seekWidth = 0;
    m_seek.start();
}

// One slice of the search for the widest ordinary line, by the widths noted
// as the lines were laid out.
void TextBoxLayout::seekWidest()
{
    QTextBlock block = document()->findBlockByNumber(m_seekNext);
    for (int i = 0; i < SeekSlice && block.isValid(); ++i, block = block.next()) {
        if (!lineOf(block))
            m_seekWidth = std::max(m_seekWidth, qreal(block.userState()) / WidthUnits);
        ++m_seekNext;
    }
    if (block.isValid()) {
        m_seek.start();
        return;
    }
    if (m_seekWidth < m_shortWidth) {
        m_shortWidth = m_seekWidth;
        emit documentSizeChanged(documentSize());
    }
}

QRectF TextBoxLayout::frameBoundingRect(QTextFrame *frame) const
{
    QRectF rect = QPlainTextDocumentLayout::frameBoundingRect(frame);
    rect.setWidth(std::max(rect.width(), m_longWidth));
    return rect;
}

void TextBoxLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(std::min(from + charsAdded, doc->characterCount() - 1));

    if (doc->blockCount() == m_blockCount && first == last) {
        // The usual keystroke: one block changed in place.
        const Line *line = lineOf(first);
        const qreal oldWidth = line ? line->width() : -1;
        if (updateBlock(first, from, charsRemoved, charsAdded)) {
            const qreal width = lineOf(first)->width() + 2 * doc->documentMargin();
            if (width > m_longWidth)
                setExtent(width);
            else if (oldWidth + 2 * doc->documentMargin() >= m_longWidth && width < m_longWidth)
                refreshExtent();
            emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
            return;
        }
        relayOutShort(first);
        if (oldWidth >= 0)
            refreshExtent();
        return;
    }

    m_blockCount = doc->blockCount();
    // Their widths are noted again as they are laid out again (which may
    // happen at once, when the view asks where the cursor is).
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        block.setUserState(-1);
        if (block == last)
            break;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        updateBlock(block, -1, 0, 0);
        if (block == last)
            break;
    }
    refreshExtent();
    // The widest line may have gone.
    if (m_shortWidth > 0)
        startSeek();
    emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
}

// Brings a block's pieces up to date, or drops them if it is not (or no
// longer) a long line; `from` < 0 when the change within it is not known.
// Returns whether the block is a long line.
bool TextBoxLayout::updateBlock(QTextBlock block, int from, int charsRemoved, int charsAdded)
{
    const int length = block.length() - 1;
    if (length <= LongLength) {
        dropPieces(block);
        return false;
    }

    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(block.textDirection());
    const Style style{document()->defaultFont(), option, paintDevice()};

    QTextEngine *engine = block.layout()->engine();
    Line *line = lineOf(block);
    const int inBlock = from - block.position();
    if (line && from >= 0 && line->style() == style && line->fits(inBlock, charsRemoved, charsAdded, length)) {
        // Only what was added is read: the rest of a long line is kept. The
        // cursor that reads it asks the block's layout for its line, which
        // must have text (see below) to answer without analysing the line.
        shareText(engine, line->text());
        QTextCursor added(block);
        added.setPosition(from);
        added.setPosition(from + charsAdded, QTextCursor::KeepAnchor);
        const QString text = added.selectedText();
        s_unitsRead += text.size();
        // The layout lets go of the line's text before it changes in place.
        engine->invalidate();
        if (text.contains(QChar::LineSeparator)) {
            dropPieces(block);
            return false;
        }
        line->update(text, inBlock, charsRemoved);
    } else {
        const QString text = block.text();
        s_unitsRead += text.size();
        if (text.contains(QChar::LineSeparator)) {
            dropPieces(block);
            return false;
        }
        if (!line) {
            line = new Line(m_longLines);
            block.setUserData(line);
        }
        line->build(text, style);
    }
    // QPlainTextEdit must not draw it, and it is one line high.
    engine->invalidate();
    block.clearLayout();
    // After every edit Qt asks the block's own layout for the cursor's line
    // (QTextCursor's x, the cursor rectangle). With no text read in yet, the
    // layout first analyses the whole line: scripts and bidirectional runs,
    // some 35 ms per MiB of mixed scripts, to find that it has no lines.
    // Given the text now, shared with the line rather than read from the
    // document (QTextEngine::validate() copies it), it answers at once.
    shareText(engine, line->text());
    block.setLineCount(block.isVisible() ? 1 : 0);
    return true;
}

// Gives a long block's layout its text, as QTextEngine::validate() would,
// but shared with the line: no copy, and no analysis.
void TextBoxLayout::shareText(QTextEngine *engine, const QString &text)
{
    if (engine->layoutData)
        return;
    engine->layoutData = new QTextEngine::LayoutData();
    engine->layoutData->string = text;
}

void TextBoxLayout::dropPieces(QTextBlock block)
{
    if (lineOf(block))
        block.setUserData(nullptr); // deletes the line, which leaves m_longLines
}

// Counts the long lines again and finds the widest: after blocks went away
// with their pieces, or the widest became narrower.
void TextBoxLayout::refreshExtent()
{
    const qreal margins = 2 * document()->documentMargin();
    qreal width = 0;
    for (const Line *line : *m_longLines)
        width = std::max(width, line->width() + margins);
    setExtent(width);
}

void TextBoxLayout::setExtent(qreal width)
{
    if (width == m_longWidth)
        return;
    m_longWidth = width;
    emit documentSizeChanged(documentSize());
}
