// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"

#include <QList>

class QAction;
class QMenuBar;
class QUndoStack;

// The main window's menu bar: File, About, Help, Preview, Format, Palette
// and Edit. It builds the menus and holds each action; the window connects
// them to what they do. The words are the main window's (translation
// context "Form1"), and each action keeps the object name the window's
// design gives it ("Savefile", "Format_css", "Space_oklab"...).
class MainMenus
{
public:
    // The Format menu starts with `format` and the styles of `choices`
    // checked, the Palette menu with the space, sequence and whole
    // characters of `choices`; Edit's Undo and Redo act on the undo stack.
    MainMenus(QMenuBar *bar, QUndoStack *undoStack, OutputFormat format, const ConvertOptions &choices);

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
    // The Format menu's BBCode Size items, in the order of BBCodeSizes().
    QList<QAction *> bbcodeSizes;
    // The Format menu's styles for the whole text, check items.
    QAction *bold = nullptr;
    QAction *italic = nullptr;
    QAction *underline = nullptr;
    QAction *strikethrough = nullptr;
    // The Palette menu's: in the order of PalettePresets(), SpreadSpaces()
    // and ColourSequences(); and Keep Characters Whole, a check item.
    QList<QAction *> presets;
    QList<QAction *> spaces;
    QList<QAction *> sequences;
    QAction *keepWhole = nullptr;

private:
    void addFileMenu(QMenuBar *bar);
    void addFormatMenu(QMenuBar *bar, OutputFormat format, const ConvertOptions &choices);
    void addPaletteMenu(QMenuBar *bar, const ConvertOptions &choices);
    void addEditMenu(QMenuBar *bar, QUndoStack *undoStack);
};
