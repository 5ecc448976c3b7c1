// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QString>
#include <QTextLayout>

#include <utility>

// Cursor steps and words in a long line of text, as QTextLayout and
// QTextCursor find them in the whole line, found instead in a window of the
// text around the cursor, widened while the answer reaches the window's cut.
// Qt would first analyse the whole line (its scripts, bidirectional runs and
// breaks: 40-130 ms per MiB, again after every edit).
namespace TextSteps {

// The cursor position a character or a word after (or before) `position`,
// as QTextLayout::nextCursorPosition (previousCursorPosition) gives it.
qsizetype Step(const QString &text, qsizetype position, QTextLayout::CursorMode mode, bool forward);

// The start and end of the word under `position`, as QTextCursor selects
// it (WordUnderCursor).
std::pair<qsizetype, qsizetype> WordAt(const QString &text, qsizetype position);

} // namespace TextSteps
