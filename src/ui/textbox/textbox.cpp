// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/textbox/textbox.h"

#include "html/textrules.h"
#include "ui/textbox/textboxlayout.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>

namespace {

enum class StepAction { Move, Select, Delete };

struct KeyStep
{
    QKeySequence::StandardKey key;
    StepAction action;
    QTextLayout::CursorMode mode;
    bool forward; // in a left-to-right line
};

const KeyStep *keyStepOf(const QKeyEvent *event)
{
    using Action = StepAction;
    using Mode = QTextLayout::CursorMode;
    static constexpr KeyStep Steps[] = {
        {QKeySequence::MoveToNextChar, Action::Move, Mode::SkipCharacters, true},
        {QKeySequence::MoveToPreviousChar, Action::Move, Mode::SkipCharacters, false},
        {QKeySequence::SelectNextChar, Action::Select, Mode::SkipCharacters, true},
        {QKeySequence::SelectPreviousChar, Action::Select, Mode::SkipCharacters, false},
        {QKeySequence::MoveToNextWord, Action::Move, Mode::SkipWords, true},
        {QKeySequence::MoveToPreviousWord, Action::Move, Mode::SkipWords, false},
        {QKeySequence::SelectNextWord, Action::Select, Mode::SkipWords, true},
        {QKeySequence::SelectPreviousWord, Action::Select, Mode::SkipWords, false},
        {QKeySequence::Delete, Action::Delete, Mode::SkipCharacters, true},
        {QKeySequence::DeleteEndOfWord, Action::Delete, Mode::SkipWords, true},
        {QKeySequence::DeleteStartOfWord, Action::Delete, Mode::SkipWords, false},
    };
    const auto step =
        std::find_if(std::begin(Steps), std::end(Steps), [event](const KeyStep &s) { return event->matches(s.key); });
    return step == std::end(Steps) ? nullptr : step;
}

} // namespace

TextBox::TextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    auto *text = new QTextDocument(this);
    m_layout = new TextBoxLayout(text);
    text->setDocumentLayout(m_layout);
    setDocument(text);
    // What QPlainTextEdit does for the document it makes itself.
    m_layout->setPaintDevice(viewport());
    text->setDefaultFont(font());
    m_layout->SetView(this);

    // Connected after QPlainTextEdit's own scroll bar update, so it runs last.
    connect(m_layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, &TextBox::correctVerticalRange);
    connect(this, &QPlainTextEdit::updateRequest, this, &TextBox::widenUpdate);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextBox::revealCursorLine);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_movingVertically)
            m_verticalX.reset();
    });
}

void TextBox::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (m_layout->HasLongLines())
        paintLongLines(event);
}

// QPlainTextEdit has drawn everything but the long lines, which have no
// text lines of their own; they go on top, clipped the same way.
void TextBox::paintLongLines(QPaintEvent *event)
{
    QPainter painter(viewport());
    QPointF offset = contentOffset();
    QRect clip = event->rect();
    const qreal right = offset.x() + std::max<qreal>(viewport()->width(), m_layout->documentSize().width())
        - document()->documentMargin() + cursorWidth();
    clip.setRight(std::min(clip.right(), int(right)));
    painter.setClipRect(clip);

    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    painter.setPen(context.palette.text().color());
    const bool showsCursor = !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);

    for (QTextBlock block = firstVisibleBlock(); block.isValid() && offset.y() <= viewport()->height();
         block = block.next()) {
        const QRectF rect = blockBoundingRect(block).translated(offset);
        offset.ry() += rect.height();
        if (!m_layout->IsLong(block) || rect.bottom() < clip.top() || rect.top() > clip.bottom())
            continue;

        const int start = block.position();
        QList<QTextLayout::FormatRange> selections;
        for (const QAbstractTextDocumentLayout::Selection &selection : context.selections) {
            const int from = selection.cursor.selectionStart() - start;
            const int to = selection.cursor.selectionEnd() - start;
            if (to > from && from < block.length() && to > 0)
                selections.append({from, to - from, selection.format});
        }
        int cursor = showsCursor ? context.cursorPosition - start : -1;
        if (cursor >= block.length())
            cursor = -1;
        m_layout->DrawBlock(&painter, block, QPointF(offset.x(), rect.top()), clip, selections, cursor, cursorWidth());
    }
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    correctVerticalRange();
}

void TextBox::showEvent(QShowEvent *event)
{
    QPlainTextEdit::showEvent(event);
    correctVerticalRange();
}

// QPlainTextEdit finds no text line in a long line and would put the
// cursor at its start; a press there places it from the pieces instead.
void TextBox::mousePressEvent(QMouseEvent *event)
{
    m_leftDown = event->button() == Qt::LeftButton;
    m_selecting = false;
    const std::optional<int> hit = m_leftDown ? longLineHit(event->position()) : std::nullopt;
    if (!hit || isTripleClick(event->position())) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    moveCursorTo(*hit, event->modifiers() & Qt::ShiftModifier);
    m_selecting = true;
    event->accept();
}

void TextBox::mouseMoveEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseMoveEvent(event); // scrolls when dragged past the edge
    if (!m_leftDown || !(event->buttons() & Qt::LeftButton))
        return;
    int position;
    if (const std::optional<int> hit = longLineHit(event->position()))
        position = *hit;
    else if (m_selecting)
        position = cursorForPosition(event->position().toPoint()).position();
    else
        return; // a selection in ordinary lines, QPlainTextEdit's own
    if (position != textCursor().position())
        moveCursorTo(position, true);
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (m_selecting && textCursor().hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
    m_leftDown = m_selecting = false;
}

void TextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event); // also times a triple click
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<int> hit = longLineHit(event->position());
    if (!hit)
        return;
    // The word is found in the text around the click; QTextCursor would have
    // the whole line analysed first.
    const QTextBlock block = document()->findBlock(*hit);
    const auto [start, end] = m_layout->WordAt(block, *hit - block.position());
    QTextCursor cursor = textCursor();
    cursor.setPosition(block.position() + start);
    cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    m_doubleClick.start();
    m_doubleClickPoint = event->position();
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // Only a text with a long line has keys of its own: an ordinary text
    // costs a keystroke nothing more.
    if (m_layout->HasLongLines() && (stepInLongLine(event) || moveVertically(event)))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

// Up and Down while the text has a long line: QTextCursor finds no text
// line of Qt's in a long line to keep the cursor's x by, and would put the
// cursor at the line's start. Here the x is kept from line to line, long or
// not, as QTextCursor keeps it among ordinary lines. At the text's first or
// last line the key is QPlainTextEdit's.
bool TextBox::moveVertically(QKeyEvent *event)
{
    const bool select =
        event->matches(QKeySequence::SelectNextLine) || event->matches(QKeySequence::SelectPreviousLine);
    const bool below = event->matches(QKeySequence::MoveToNextLine) || event->matches(QKeySequence::SelectNextLine);
    const bool above =
        event->matches(QKeySequence::MoveToPreviousLine) || event->matches(QKeySequence::SelectPreviousLine);
    if ((!below && !above) || !(textInteractionFlags() & Qt::TextSelectableByKeyboard))
        return false;
    const int position = textCursor().position();
    const qreal x = m_verticalX ? *m_verticalX : xOfPosition(position);
    const int target = positionOnLineBeside(position, below, x);
    if (target < 0)
        return false;
    m_movingVertically = true;
    moveCursorTo(target, select);
    m_movingVertically = false;
    m_verticalX = x;
    return true;
}

// The x of a text position, the document's margin included.
qreal TextBox::xOfPosition(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    const int inBlock = position - block.position();
    if (m_layout->IsLong(block))
        return m_layout->CursorToX(block, inBlock);
    m_layout->blockBoundingRect(block); // lays it out if it is not yet
    const QTextLine line = block.layout()->lineForTextPosition(inBlock);
    return line.isValid() ? line.cursorToX(inBlock) : 0;
}

// The position nearest to `x` on the line below (or above) the one that
// holds `position`; -1 if there is none.
int TextBox::positionOnLineBeside(int position, bool below, qreal x) const
{
    QTextBlock block = document()->findBlock(position);
    if (!m_layout->IsLong(block)) {
        // A line of the same block, where it has soft line breaks.
        m_layout->blockBoundingRect(block); // lays it out if it is not yet
        const QTextLayout *layout = block.layout();
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        const int beside = line.lineNumber() + (below ? 1 : -1);
        if (line.isValid() && beside >= 0 && beside < layout->lineCount())
            return block.position() + layout->lineAt(beside).xToCursor(x);
    }
    block = below ? block.next() : block.previous();
    if (!block.isValid())
        return -1;
    if (m_layout->IsLong(block))
        return block.position() + m_layout->XToCursor(block, x);
    m_layout->blockBoundingRect(block); // lays it out if it is not yet
    const QTextLayout *layout = block.layout();
    if (layout->lineCount() == 0)
        return block.position();
    return block.position() + layout->lineAt(below ? 0 : layout->lineCount() - 1).xToCursor(x);
}

// The arrow and delete keys that step by a character or a word, in a long
// line: the step is found in the text around the cursor (QTextCursor would
// have the whole line analysed first), then made as QTextCursor makes it.
// Steps out of the line, and every other key, are QPlainTextEdit's.
bool TextBox::stepInLongLine(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    if (!m_layout->IsLong(block))
        return false;
    const KeyStep *step = keyStepOf(event);
    if (!step)
        return false;
    const Qt::TextInteractionFlags needed =
        step->action == StepAction::Delete ? Qt::TextEditable : Qt::TextSelectableByKeyboard;
    if (!(textInteractionFlags() & needed) || document()->defaultCursorMoveStyle() == Qt::VisualMoveStyle
        || (step->action == StepAction::Delete && cursor.hasSelection()))
        return false;

    // The arrow keys step the other way in a right-to-left line; the delete
    // keys keep to the text's order.
    const bool arrow = step->action != StepAction::Delete;
    const bool forward = (arrow && block.textDirection() == Qt::RightToLeft) ? !step->forward : step->forward;
    const int position = cursor.position();
    if (step->action == StepAction::Move && step->mode == QTextLayout::SkipCharacters && cursor.hasSelection()) {
        // A selection collapses to the side the key points to.
        moveCursorTo(forward ? cursor.selectionEnd() : cursor.selectionStart(), false);
        return true;
    }
    const int inBlock = position - block.position();
    if (forward ? inBlock == block.length() - 1 : inBlock == 0)
        return false; // into the next or previous line
    const int target = block.position() + m_layout->StepCursor(block, inBlock, step->mode, forward);
    if (step->action == StepAction::Delete) {
        cursor.setPosition(target, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        ensureCursorVisible();
    } else {
        moveCursorTo(target, step->action == StepAction::Select);
    }
    return true;
}

// The text position under a viewport point if the point is on a long line.
std::optional<int> TextBox::longLineHit(const QPointF &point) const
{
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF rect = blockBoundingRect(block).translated(offset);
        if (point.y() < rect.bottom() || !block.next().isValid()) {
            if (!m_layout->IsLong(block))
                return std::nullopt;
            return block.position() + m_layout->XToCursor(block, point.x() - offset.x());
        }
        offset.ry() += rect.height();
    }
    return std::nullopt;
}

// A third click soon after a double click selects the whole line, which
// QPlainTextEdit does without needing text lines.
bool TextBox::isTripleClick(const QPointF &point) const
{
    return m_doubleClick.isValid() && m_doubleClick.elapsed() < QApplication::doubleClickInterval()
        && (point - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance();
}

void TextBox::moveCursorTo(int position, bool keepAnchor)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(position, keepAnchor ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
}

// QPlainTextEdit repaints the cursor and selections of a long line in
// rectangles only 10 pixels high (it has no text line to measure them by):
// the whole viewport is repainted instead, which is cheap.
void TextBox::widenUpdate(const QRect &rect, int dy)
{
    if (dy == 0 && rect != viewport()->rect() && m_layout->HasLongLines())
        viewport()->update();
}

// QPlainTextEdit scrolls horizontally to a cursor in a long line by itself
// but leaves the vertical scrolling to here.
void TextBox::revealCursorLine()
{
    const QTextBlock block = textCursor().block();
    if (!m_layout->IsLong(block))
        return;
    QScrollBar *bar = verticalScrollBar();
    const int line = block.firstLineNumber();
    const int page = std::max(bar->pageStep(), 1);
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + page)
        bar->setValue(line - page + 1);
}

// QPlainTextEdit counts the lines that fit at the end of the text from the
// blocks' text lines, of which a long line has none: the vertical range is
// counted again with a long line as the one line it is.
void TextBox::correctVerticalRange()
{
    if (centerOnScroll() || !isVisible() || !m_layout->HasLongLines())
        return;
    const qreal visible = viewport()->rect().height() - document()->documentMargin() - 1;
    qreal y = 0;
    int fitting = 0;
    for (QTextBlock block = document()->lastBlock(); block.isValid(); block = block.previous()) {
        if (!block.isVisible())
            continue;
        y += blockBoundingRect(block).height();
        const bool isLong = m_layout->IsLong(block);
        const QTextLayout *layout = block.layout();
        const int lines = isLong ? 1 : layout->lineCount();
        if (y > visible) {
            int hidden = 0;
            while (!isLong && hidden < lines && layout->lineAt(hidden).naturalTextRect().top() < y - visible)
                ++hidden;
            if (!isLong)
                fitting += lines - hidden;
            break;
        }
        fitting += lines;
    }
    QScrollBar *bar = verticalScrollBar();
    const int maximum = std::max(0, document()->lineCount() - fitting);
    if (bar->maximum() != maximum || bar->pageStep() != fitting) {
        bar->setRange(0, maximum);
        bar->setPageStep(fitting);
    }
}

namespace {

bool namesLocalFiles(const QMimeData *source)
{
    if (!source->hasUrls() || source->urls().isEmpty())
        return false;
    const QList<QUrl> urls = source->urls();
    return std::all_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

} // namespace

bool TextBox::canInsertFromMimeData(const QMimeData *source) const
{
    if (namesLocalFiles(source))
        return true;
    return QPlainTextEdit::canInsertFromMimeData(source);
}

// A selection dragged within the box goes in at once: the drag has already
// taken it from where it was, and a sliced paste that is cancelled or
// refused would lose it.
void TextBox::dropEvent(QDropEvent *event)
{
    m_droppingOwnText = event->source() == this || event->source() == viewport();
    QPlainTextEdit::dropEvent(event);
    m_droppingOwnText = false;
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (!namesLocalFiles(source)) {
        if (m_droppingOwnText || !source->hasText()
            || !isSignalConnected(QMetaMethod::fromSignal(&TextBox::LongTextPasted))) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        // Read once: another program's clipboard answers each read anew.
        const QString text = source->text();
        if (text.size() > SliceChars) {
            emit LongTextPasted(text, textCursor());
            return;
        }
        QMimeData plain;
        plain.setText(text);
        QPlainTextEdit::insertFromMimeData(&plain);
        return;
    }
    QStringList paths;
    for (const QUrl &url : source->urls())
        paths.append(url.toLocalFile());
    emit FilesDropped(paths, textCursor());
}

void TextBox::BeginSlicedPaste(const QTextCursor &at, bool overSelection)
{
    m_slicedAt = at;
    if (!overSelection)
        m_slicedAt->clearSelection();
    m_sliceInserted = false;
    // Typing between the slices would come between them in the undo steps
    // too, and a cancel would take back the typing.
    m_wasReadOnly = isReadOnly();
    setReadOnly(true);
}

void TextBox::PasteSlice(const QString &slice)
{
    if (!m_slicedAt)
        return;
    // The slices make one undo step: each after the first joins it.
    if (m_sliceInserted)
        m_slicedAt->joinPreviousEditBlock();
    else
        m_slicedAt->beginEditBlock();
    // What a paste of plain text does, without the copy into a fragment
    // that doubles its cost.
    m_slicedAt->insertText(slice);
    m_slicedAt->endEditBlock();
    m_sliceInserted = true;
}

void TextBox::EndSlicedPaste(bool keep)
{
    if (!m_slicedAt)
        return;
    setReadOnly(m_wasReadOnly);
    if (keep) {
        setTextCursor(*m_slicedAt);
        ensureCursorVisible();
    } else if (m_sliceInserted) {
        // The one step made of the slices, and nothing else, since the box
        // took no typing meanwhile.
        document()->undo();
    }
    m_slicedAt.reset();
}

qsizetype TextBox::SliceEnd(QStringView text, qsizetype from, qsizetype size)
{
    qsizetype end = std::min(text.size(), from + size);
    if (end < text.size() && end > from && (CrLfAt(text, end - 1) || text[end - 1].isHighSurrogate()))
        ++end;
    return end;
}

bool TextBox::event(QEvent *event)
{
    // The undo and redo keys are the text's own while it has the focus,
    // never the window's (which undo the palette).
    if (event->type() == QEvent::ShortcutOverride && !isReadOnly()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}
