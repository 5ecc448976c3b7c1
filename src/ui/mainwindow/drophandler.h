// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class MessageBoxes;
class QMimeData;
class QTextCursor;
class TextBox;
class WriteRunner;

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
//
// It watches the window and the text box (an event filter on each) and
// takes the text box's FilesDropped.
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

    TextBox *m_box;
    MessageBoxes &m_messages;
    WriteRunner &m_runner;
    PaletteOpener m_openPalette;
};
