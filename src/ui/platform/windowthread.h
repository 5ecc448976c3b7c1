// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <functional>

class QObject;
class WriteControl;

// From a worker thread (a write runner's), runs the job on the thread that
// the context object lives on (the window's) and waits until it has run.
// Gives up waiting as soon as the control is cancelled: the job then never
// runs if it has not started, so a window that has gone on (or quit) is
// never left with a worker blocked on it. False when it gave up. Called on
// the context's own thread, runs the job at once.
bool RunOnThreadOf(QObject *context, const std::function<void()> &job, WriteControl &control);
