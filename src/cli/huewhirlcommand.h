// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QStringList>

// The whole command: the arguments (the program's name first) in, the exit
// status (sysexits.h) out. Writes to the process's standard output and
// error; expects SIGPIPE to be ignored, so that a reader that has gone is a
// failed write (EPIPE) and not the end of the process.
int RunHuewhirl(const QStringList &arguments);
