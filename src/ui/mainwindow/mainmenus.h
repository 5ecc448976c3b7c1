// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"

#include <QList>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QUndoStack;

// The main window's menu bar: File, About, Help, Preview, Format, Palette
// and Edit. It builds the menus and holds each command's action and each
// choice's items, which carry what they choose; the window connects them to
// what they do. The words are the main window's (translation
// context "Form1"), and each action keeps the object name the window's
// design gives it ("Savefile", "Format_css", "Space_oklab"...).
class MainMenus
{
public:
    // The Format and Palette menus start with the `choices` checked; Edit's
    // Undo and Redo act on the undo stack.
    MainMenus(QMenuBar *bar, QUndoStack *undoStack, const ConversionChoices &choices);

    // Checks the item of the choice's value in `choices` again (after a
    // click that was taken back).
    void CheckChoice(const ConversionChoices &choices, RememberedChoice choice);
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

    // A choice given by radio items (the formats, BBCode Size, Spread In,
    // Sequence), one exclusive group each: every item carries the choice's
    // value in its data(), as text as the settings hold it ("oklab").
    struct RadioChoice
    {
        RememberedChoice choice;
        QActionGroup *group;
    };
    QList<RadioChoice> radioChoices;
    // The choices given by check items of their own (Bold, Italic,
    // Underline, Strikethrough, Keep Characters Whole): each carries its
    // RememberedChoice in its data().
    QList<QAction *> checkChoices;
    // The Palette menu's presets, each carrying its preset's name in its
    // data().
    QActionGroup *presets = nullptr;

private:
    void addFileMenu(QMenuBar *bar);
    void addFormatMenu(QMenuBar *bar, const ConversionChoices &choices);
    void addPaletteMenu(QMenuBar *bar, const ConversionChoices &choices);
    void addEditMenu(QMenuBar *bar, QUndoStack *undoStack);
    // The radio items of one choice in `menu`, for the rows of its table.
    template <class Info>
    void addRadioItems(QMenu *menu, RememberedChoice choice, const QList<Info> &rows, const char *context,
                       const QString &namePrefix, const ConversionChoices &choices);
    // The same in a submenu of their own.
    template <class Info>
    void addRadioSubmenu(QMenu *menu, const QString &title, const char *menuName, RememberedChoice choice,
                         const QList<Info> &rows, const char *context, const QString &namePrefix,
                         const ConversionChoices &choices);
    void addCheckItem(QMenu *menu, const QString &text, const char *objectName, RememberedChoice choice,
                      const ConversionChoices &choices);
};
