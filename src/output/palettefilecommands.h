// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/dialogs.h"
#include "output/filesystem.h"
#include "output/writerunner.h"

#include <QList>
#include <QString>

class PaletteEditor;
class PaletteModel;

// "Open Palette..." and "Save Palette..." of the File menu: the 64 boxes and
// the end box to and from a GIMP palette file (palette/palettefile.h).
class PaletteFileCommands
{
public:
    // The platform parts must outlive the commands.
    PaletteFileCommands(SaveDialog &saveDialog, OpenDialog &openDialog, MessageBoxes &messages, FileSystem &files,
                        WriteRunner &runner);

    // Asks for a file, reads it and, when it is a good palette file, puts
    // its colours and end box into the palette through the editor. A cancel
    // ends silently; a file that cannot be read or is no good palette gives
    // one warning that says why (and on which line), and the palette and
    // the display stay exactly as they were.
    void OpenPalette(PaletteEditor &editor);
    // The same for a file the user named another way (dropped on the
    // window): the same checks and warnings.
    void OpenPaletteFile(PaletteEditor &editor, const QString &path);

    // Asks for a path and writes the palette there. A name typed without an
    // extension gets ".gpl" unless a file of exactly that name exists. The
    // file is written as Save To File writes (WriteAfterAsking): an existing
    // file is replaced only after the answer Yes to the overwrite question,
    // and a failed write gives the usual write warning.
    void SavePalette(const PaletteModel &palette);

    // The fixed words and choices that the commands show (under
    // MessageCaption, output/askwritewarn.h) and the tests compare with.
    static QList<FileType> FileTypes(); // GIMP Palette (*.gpl), All Files (*)
    static constexpr int PreselectedFileType = 0;
    // "Could not open the palette file: " and the reason.
    static QString OpenFailedMessage(const QString &reason);
    static QString UnreadableReason(); // "the file could not be read."
    // "PATH is not a regular file but a named pipe (FIFO)."
    static QString NotRegularReason(const QString &path, FileKind kind);

private:
    QString withDefaultSuffix(const QString &path) const;

    SaveDialog &m_saveDialog;
    OpenDialog &m_openDialog;
    MessageBoxes &m_messages;
    FileSystem &m_files;
    WriteRunner &m_runner;
};
