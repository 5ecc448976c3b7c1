// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <optional>

class TextBoxLayout;

// A QPlainTextEdit that stays quick on very long lines: its document is laid
// out by TextBoxLayout, which cuts such lines into pieces. The text box
// draws those pieces itself, maps the mouse, Up and Down, and the character
// and word steps of the arrow and delete keys onto them, and keeps
// QPlainTextEdit's scroll bars and repaints right around them; everything
// else (other keys, undo, clipboard, the document's text) is
// QPlainTextEdit's.
class TextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

    // A pasted text longer than this goes in by slices (a sliced paste), as
    // a dropped file's does; no slice is longer (they are sized to a few
    // milliseconds of the window's time each).
    static constexpr qsizetype SliceChars = 256 * 1024;

    // Puts a text in at the cursor's place as a paste would, for a text too
    // long to go in at once without holding the window up: it goes in a
    // slice at a time, with the window's events served in between, as one
    // undo step, and the view follows the cursor at the end. With
    // `overSelection` the first slice replaces the cursor's selection, as a
    // paste does. The box takes no typing meanwhile. EndSlicedPaste(false)
    // takes back the slices put in so far, and the selection they replaced,
    // as if none had been.
    void BeginSlicedPaste(const QTextCursor &at, bool overSelection = false);
    void PasteSlice(const QString &slice);
    void EndSlicedPaste(bool keep);
    // Where a slice of at most `size` characters from `from` ends: never
    // between the halves of a CR LF or of a surrogate pair.
    static qsizetype SliceEnd(QStringView text, qsizetype from, qsizetype size);

signals:
    // Local files were dropped (or pasted as a list of files) where the
    // cursor is; nothing has been read yet. Whoever reads them puts their
    // text in with a sliced paste.
    void FilesDropped(const QStringList &paths, const QTextCursor &at);
    // A text longer than SliceChars was pasted (or dropped) where the
    // cursor is, over its selection; nothing has gone in yet. Whoever takes
    // it puts it in with a sliced paste. With nothing connected, the text
    // goes in at once as QPlainTextEdit pastes it.
    void LongTextPasted(const QString &text, const QTextCursor &at);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Text files dropped here are handed on (FilesDropped), not read here:
    // reading may take long, and a named pipe would never answer.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void paintLongLines(QPaintEvent *event);
    std::optional<int> longLineHit(const QPointF &point) const;
    bool isTripleClick(const QPointF &point) const;
    bool stepInLongLine(QKeyEvent *event);
    bool moveVertically(QKeyEvent *event);
    qreal xOfPosition(int position) const;
    int positionOnLineBeside(int position, bool below, qreal x) const;
    void moveCursorTo(int position, bool keepAnchor);
    void widenUpdate(const QRect &rect, int dy);
    void revealCursorLine();
    void correctVerticalRange();

    TextBoxLayout *m_layout;
    bool m_leftDown = false;
    bool m_droppingOwnText = false; // a selection dragged within the box
    bool m_selecting = false;       // a selection started in a long line
    QElapsedTimer m_doubleClick;
    QPointF m_doubleClickPoint;
    // The x that Up and Down keep from line to line, while they follow one
    // another; none after any other move of the cursor.
    std::optional<qreal> m_verticalX;
    bool m_movingVertically = false;
    // While a sliced paste goes on: where the next slice goes, and whether
    // one has gone in yet.
    std::optional<QTextCursor> m_slicedAt;
    bool m_sliceInserted = false;
    bool m_wasReadOnly = false;
};
