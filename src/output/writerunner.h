// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <functional>

class WriteControl;

enum class WriteOutcome { Written, Failed, Cancelled };

// What a run does with its file, for the words of its progress window.
enum class WorkKind { Writing, Reading };

// How a write that has ended ended: Cancelled when the user cancelled it,
// whatever the write then returned.
WriteOutcome OutcomeOf(bool written, const WriteControl &control);

// Runs a write so that the window goes on meanwhile: the write runs on
// another thread while the window's events are served, and the user may
// cancel it. In the program QtWriteRunner (src/ui/platform/qtwriterunner.h).
class WriteRunner
{
public:
    virtual ~WriteRunner() = default;
    // Runs the write to its end and says how it ended: Cancelled when the
    // user cancelled it (whatever the write then returned). A read of a
    // large file runs the same way, and its progress says so.
    virtual WriteOutcome Run(const std::function<bool(WriteControl &)> &write, WorkKind kind = WorkKind::Writing) = 0;
    // Whether a write is running now (a second one is not started).
    virtual bool IsRunning() const = 0;
    // Asks a running write to stop, as the user's cancel does (the window
    // that closes asks so); nothing when none runs.
    virtual void CancelRunning() = 0;
};
