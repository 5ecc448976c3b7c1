// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <functional>

class QObject;
class WriteControl;

// From a worker thread (a write runner's), runs the job on the thread that
// the context object lives on (the window's) and waits until it has run.
// Gives up waiting as soon as the control is cancelled, unless the job has
// started: a job not yet started then never runs, so a window that has gone
// on (or quit) is never left with a worker blocked on it, and a job that
// has started is waited for to its end, so that it may use what the caller
// holds. False when the control was cancelled. Called on the context's own
// thread, runs the job at once.
bool RunOnThreadOf(QObject *context, const std::function<void()> &job, WriteControl &control);
