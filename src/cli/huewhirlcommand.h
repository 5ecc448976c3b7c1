// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QStringList>

// Opens /dev/null on each standard descriptor (0, 1, 2) that is closed, so
// that no file opened later takes its number, and says which were closed:
// bit 1 << fd. For the very start of the program, before anything opens a
// file.
unsigned PlugClosedStandardDescriptors();

// The whole command: the arguments (the program's name first; file names
// as PathFromBytes gives them) in, the exit status (sysexits.h) out. Writes
// to the process's standard output and error; expects SIGPIPE to be
// ignored, so that a reader that has gone is a failed write (EPIPE) and not
// the end of the process. `closedAtStart` names the standard descriptors
// that were closed (PlugClosedStandardDescriptors): what would be written
// to one of them fails instead of going nowhere.
int RunHuewhirl(const QStringList &arguments, unsigned closedAtStart = 0);
