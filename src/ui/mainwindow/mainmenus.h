// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"

#include <QList>

class QAction;
class QMenuBar;
class QUndoStack;

// The main window's menu bar: File, About, Help, Preview, Format and Edit.
// It builds the menus and holds each action; the window connects them to
// what they do. The words are the main window's (translation context
// "Form1"), and each action keeps the object name the window's design gives
// it ("Savefile", "Format_css"...).
class MainMenus
{
public:
    // The Format menu starts with `format` checked; Edit's Undo and Redo
    // act on the undo stack.
    MainMenus(QMenuBar *bar, QUndoStack *undoStack, OutputFormat format);

    // The Format menu's item for the format.
    QAction *FormatAction(OutputFormat format) const;
    // Save To File and Save Palette wait while one write runs.
    void SetWritingEnabled(bool enabled);

    QAction *saveFile = nullptr;
    QAction *saveClipboard = nullptr;
    QAction *openPalette = nullptr;
    QAction *savePalette = nullptr;
    QAction *about = nullptr;
    QAction *help = nullptr;
    QAction *preview = nullptr;
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    // In the order of OutputFormats().
    QList<QAction *> formats;

private:
    void addFileMenu(QMenuBar *bar);
    void addFormatMenu(QMenuBar *bar, OutputFormat format);
    void addEditMenu(QMenuBar *bar, QUndoStack *undoStack);
};
