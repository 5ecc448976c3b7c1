// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/dialogs.h"
#include "output/filesystem.h"
#include "output/writerunner.h"

#include <QString>

// What every command that tells the user something shares: the caption of
// its message boxes, and the one way a file is written after asking (Save
// To File and Save Palette): ask before overwriting, write, warn once.

// The caption of every message box the program shows: "Huewhirler".
QString MessageCaption();
// "Overwrite existing file?"
QString OverwriteQuestion();
// "Error occurred while trying to close file, please retry."
QString WriteFailedWarning();

// Writes the content to the path as both saves of the File menu (Save To
// File and Save Palette) do: anything already at the path (but a folder) is
// written over only after the answer Yes to the overwrite question, the
// write goes through the runner, and a failure shows the one warning; a No
// or a cancel shows nothing. Returns whether the content was written.
bool WriteAfterAsking(const QString &path, const FileContent &content, FileSystem &files, MessageBoxes &messages,
                      WriteRunner &runner);
