// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/textbox/textsteps.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace TextSteps {

namespace {

// What a word step passes alike, whatever the characters around: letters,
// digits and marks (never a space or a word separator), or spaces (as QChar
// tells them, as Qt's steps do); 0 for anything else.
int wordRunKind(QChar c)
{
    if (c.isLetterOrNumber() || c.isMark())
        return 1;
    return c.isSpace() ? 2 : 0;
}

} // namespace

qsizetype Step(const QString &text, qsizetype position, QTextLayout::CursorMode mode, bool forward)
{
    // Around the step's start, on the side it steps away from: enough for
    // the cluster or word it is in.
    constexpr qsizetype Around = 64;
    constexpr qsizetype FirstReach = 1024;
    const qsizetype length = text.size();
    position = std::clamp<qsizetype>(position, 0, length);
    for (qsizetype reach = FirstReach;;) {
        const qsizetype from = std::max<qsizetype>(0, position - (forward ? Around : reach));
        const qsizetype to = std::min(length, position + (forward ? reach : Around));
        // Breaks need no font: the window is never shaped.
        const QTextLayout window(text.sliced(from, to - from));
        const int at = int(position - from);
        const qsizetype found =
            from + (forward ? window.nextCursorPosition(at, mode) : window.previousCursorPosition(at, mode));
        // A step that ends at a window's cut may belong further on.
        const bool atCut = forward ? found == to && to < length : found == from && from > 0;
        if (!atCut)
            return found;

        // A word step passes a run of letters (or of spaces) all alike, so
        // one longer than the window is passed at once, and the step goes on
        // from the run's far end, as if it had started there.
        const qsizetype edge = forward ? to - 1 : from;
        const int kind = mode == QTextLayout::SkipWords ? wordRunKind(text.at(edge)) : 0;
        if (kind == 0) {
            reach *= 4;
            continue;
        }
        const qsizetype way = forward ? 1 : -1;
        qsizetype end = edge;
        while (end + way >= 0 && end + way < length && wordRunKind(text.at(end + way)) == kind)
            end += way;
        position = forward ? end : end + 1;
        reach = FirstReach;
    }
}

std::pair<qsizetype, qsizetype> WordAt(const QString &text, qsizetype position)
{
    const qsizetype length = text.size();
    position = std::clamp<qsizetype>(position, 0, length);
    for (qsizetype reach = 1024;; reach *= 4) {
        const qsizetype from = std::max<qsizetype>(0, position - reach);
        const qsizetype to = std::min(length, position + reach);
        QTextDocument window(text.sliced(from, to - from));
        QTextCursor cursor(&window);
        cursor.setPosition(int(position - from));
        cursor.select(QTextCursor::WordUnderCursor);
        const qsizetype start = from + cursor.selectionStart();
        const qsizetype end = from + cursor.selectionEnd();
        if ((start > from || from == 0) && (end < to || to == length))
            return {start, end};
    }
}

} // namespace TextSteps
