// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/writerunner.h"

#include <QObject>
#include <QStringList>

#include <functional>

class MessageBoxes;
class QMimeData;
class QTextCursor;
class TextBox;
class WriteControl;

// Files dropped on the main window.
//
// - A palette file (a name ending in .gpl) dropped anywhere on the window,
//   the text box included, is opened as Open Palette opens it (the first
//   one named, when several are dropped).
// - Other files dropped on the text box go in as their text would be
//   pasted: looked at first, without being opened, so that a folder, a
//   named pipe or a device is refused at once and a file too large before
//   it is read; then read and decoded beside the window and put in a slice
//   at a time, all under one progress window with Cancel.
// - A text pasted (or dropped) on the text box that is longer than
//   TextBox::SliceChars goes in the same way, over the selection.
//
// It watches the window and the text box (an event filter on each) and
// takes the text box's FilesDropped and LongTextPasted.
class DropHandler : public QObject
{
public:
    using PaletteOpener = std::function<void(const QString &path)>;

    // The parts must outlive the handler.
    DropHandler(QWidget *window, TextBox *box, MessageBoxes &messages, WriteRunner &runner, PaletteOpener openPalette);

    // The first palette file that dropped data names, or an empty string:
    // none, or not only local files.
    static QString PaletteFileNamed(const QMimeData *source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool takePaletteDrop(QEvent *event);
    void insertFiles(const QStringList &paths, const QTextCursor &at);
    void insertText(const QString &text, const QTextCursor &at);
    // Puts in the text that `text` gives (beside the window; null when it
    // gives none) by slices, under one run of the runner.
    WriteOutcome insertBySlices(const QTextCursor &at, bool overSelection,
                                const std::function<const QString *(WriteControl &)> &text);

    TextBox *m_box;
    MessageBoxes &m_messages;
    WriteRunner &m_runner;
    PaletteOpener m_openPalette;
};
