// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/clipboard.h"
#include "output/dialogs.h"
#include "output/filesystem.h"
#include "output/writerunner.h"

// What the save commands and the palette file commands need of the
// platform, every part owned elsewhere. The widgets layer supplies the real
// dialogs, message boxes, clipboard and the runner that keeps the window
// going during a write (src/ui/platform/), the real file reading and writing
// is DiskFileSystem (output/diskfilesystem.h); tests supply stand-ins
// answered in advance (tests/support/fakesaveplatform.h).
//
// All of them together: what the main window is handed and hands on to its
// commands, each of which takes only the parts it uses.
struct SavePlatform
{
    SaveDialog &dialog;
    OpenDialog &openDialog;
    MessageBoxes &messages;
    FileSystem &files;
    Clipboard &clipboard;
    WriteRunner &runner;
};
