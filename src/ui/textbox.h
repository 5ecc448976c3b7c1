// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <optional>

class LongLineLayout;

// A QPlainTextEdit that stays quick on very long lines: its document is laid
// out by LongLineLayout, which cuts such lines into pieces. The text box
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

    // The first palette file that dropped data names (the window opens it),
    // or an empty string: none, or not only local files.
    static QString PaletteFileNamed(const QMimeData *source);
    static bool NamesPaletteFiles(const QMimeData *source) { return !PaletteFileNamed(source).isEmpty(); }

signals:
    // A file dropped here is not UTF-8 text; nothing was inserted.
    void DroppedFileNotText(const QString &path);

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
    // Text files dropped here go in as their text would be pasted.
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

    LongLineLayout *m_layout;
    bool m_leftDown = false;
    bool m_selecting = false; // a selection started in a long line
    QElapsedTimer m_doubleClick;
    QPointF m_doubleClickPoint;
    // The x that Up and Down keep from line to line, while they follow one
    // another; none after any other move of the cursor.
    std::optional<qreal> m_verticalX;
    bool m_movingVertically = false;
};
