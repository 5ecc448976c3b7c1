// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QList>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QTextLayout>
#include <QTimer>

#include <memory>
#include <unordered_set>
#include <utility>

class QPlainTextEdit;
class QTextEngine;

// The text box's document layout: it lays out every line, ordinary and long.
//
// An ordinary line is laid out as QPlainTextDocumentLayout lays it out, but
// without one cost of its: when the widest line gets narrower, Qt's layout
// looks through every line of the document for the new widest (some 50 ms
// for 250,000 lines, on one keystroke). Here each line's width is noted as
// it is laid out, and the new widest is sought a slice of lines at a time
// between events; until it is found, the document keeps its old width.
//
// A line of more than LongLength characters would be laid out, shaped and
// drawn whole on every keystroke (about a tenth of a second per MiB, several
// times per keystroke), so such a block keeps no QTextLayout lines: it is cut
// into pieces of a few hundred characters (after a space where there is
// one), each measured once and laid out again only when it is drawn or its
// own text changes. An edit re-measures the pieces it touches and moves the
// others along.
//
// What QPlainTextEdit asks of such a block: its bounding rectangle has no
// width (QPlainTextEdit's own vertical scrolling to the cursor then leaves it
// alone instead of asking for a text line it does not have) and, while the
// edit cursor is in it, starts at the cursor's x, so that the cursor
// rectangles QPlainTextEdit derives from it (horizontal scrolling to the
// cursor, repaints) fall where the cursor is. TextBox draws the pieces,
// maps mouse positions and scrolls vertically to such a block.
//
// A block with a soft line break (U+2028) is always laid out whole, as Qt
// lays it out: the pieces make one visual line.
class TextBoxLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    static constexpr int LongLength = 4096;

    explicit TextBoxLayout(QTextDocument *document);

    // The view whose edit cursor places long blocks' rectangles.
    void SetView(QPlainTextEdit *view) { m_view = view; }

    bool IsLong(const QTextBlock &block) const;
    bool HasLongLines() const { return !m_longLines->empty(); }

    // In block coordinates: x of a position in a long block (document
    // margin included), and the position nearest to an x.
    qreal CursorToX(const QTextBlock &block, int positionInBlock) const;
    int XToCursor(const QTextBlock &block, qreal x) const;
    qreal LineHeight(const QTextBlock &block) const;

    // The cursor position a character or a word after (or before)
    // `positionInBlock` in a long block, as QTextLayout gives it for the
    // whole line; -1 for a block that is not long.
    int StepCursor(const QTextBlock &block, int positionInBlock, QTextLayout::CursorMode mode, bool forward) const;
    // The start and end of the word under `positionInBlock` in a long block,
    // as QTextCursor selects it; (-1, -1) for a block that is not long.
    std::pair<int, int> WordAt(const QTextBlock &block, int positionInBlock) const;

    // Draws the pieces of a long block that meet `clip`, its top-left corner
    // at `topLeft`; `selections` and `cursor` relative to the block (cursor
    // -1 for none).
    void DrawBlock(QPainter *painter, const QTextBlock &block, const QPointF &topLeft, const QRectF &clip,
                   const QList<QTextLayout::FormatRange> &selections, int cursor, int cursorWidth) const;

    // For the tests: the units of text read from the document for long
    // lines so far, by every layout together; an edit in a long line reads
    // only what it added.
    static qint64 UnitsRead() { return s_unitsRead; }

    QRectF blockBoundingRect(const QTextBlock &block) const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    class Line;
    using LineSet = std::unordered_set<const Line *>;
    Line *lineOf(const QTextBlock &block) const;
    void layOutShort(QTextBlock block);
    void relayOutShort(QTextBlock block);
    void startSeek();
    void seekWidest();
    bool wantsPieces(const QTextBlock &block) const;
    bool updateBlock(QTextBlock block, int from, int charsRemoved, int charsAdded);
    static void shareText(QTextEngine *engine, const QString &text);
    void dropPieces(QTextBlock block);
    void refreshExtent();
    void setExtent(qreal width);

    QPointer<QPlainTextEdit> m_view;
    int m_blockCount = 1; // what QPlainTextDocumentLayout last saw
    // The long lines there are, kept by the lines themselves: a block that
    // goes takes its line (its user data) with it.
    std::shared_ptr<LineSet> m_longLines = std::make_shared<LineSet>();
    qreal m_longWidth = 0;
    // The widest ordinary line that is laid out (with the margins); while
    // the search runs, the width before the widest got narrower.
    qreal m_shortWidth = 0;
    // The search for the widest ordinary line: the next block to look at and
    // the widest so far.
    QTimer m_seek;
    int m_seekNext = 0;
    qreal m_seekWidth = 0;

    static inline qint64 s_unitsRead = 0;
};
