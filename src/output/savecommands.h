// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"
#include "output/saveplatform.h"

#include <QList>
#include <QString>

class PaletteModel;

// The two commands of the File menu: the fragment to a file or to the
// clipboard, made afresh from the text, options and palette each time.
// Neither command changes the text, the options or the palette; the only
// state they change is the last result and LastFileName. The last result is
// kept as what makes it (the text, options and palette of that moment), not
// as the fragment, which can be dozens of times the text's size.
class SaveCommands
{
public:
    // The platform parts must outlive the commands.
    SaveCommands(SaveDialog &dialog, MessageBoxes &messages, FileSystem &files, Clipboard &clipboard,
                 WriteRunner &runner);

    // Takes the fragment's recipe, asks for a path (a cancel ends the command
    // silently, LastFileName unchanged), then WriteResultFile of that path.
    // Does nothing while another write is running.
    void SaveToFile(const QString &text, const ConvertOptions &options, const PaletteModel &palette,
                    OutputFormat format = OutputFormat::Font);
    // Puts the fragment on the clipboard as plain text only; the clipboard
    // makes it from the recipe when it is asked for it.
    void SaveToClipboard(const QString &text, const ConvertOptions &options, const PaletteModel &palette,
                         OutputFormat format = OutputFormat::Font);
    // Writes the last result and CR LF, as UTF-8 without a byte-order mark,
    // to the path, streamed from the converter. Anything already at the path
    // (but a folder) is written over only after the answer Yes to the
    // overwrite question; any failure shows the one warning; a cancel shows
    // nothing.
    void WriteResultFile(const QString &path);

    // The last fragment, made again from its recipe.
    QString LastResult() const { return m_lastResult.Build(); }
    const FragmentRecipe &LastRecipe() const { return m_lastResult; }
    QString LastFileName() const { return m_lastFileName; }

    // The fixed words and choices, for the windows' tests.
    static QString Caption();                     // "Huewhirler"
    static QString OverwriteQuestion();           // "Overwrite existing file?"
    static QString WriteFailedWarning();          // "Error occurred while trying to close file, please retry."
    static QList<FileType> FileTypes();           // All Files (*.*), Text Files (*.txt), Batch Files (*.bat)
    static constexpr int PreselectedFileType = 1; // "Text Files (*.txt)", counted from 0
    // The bytes of the file for a fragment: UTF-8, then CR LF.
    static QByteArray FileContent(const QString &fragment);

private:
    SaveDialog &m_dialog;
    MessageBoxes &m_messages;
    FileSystem &m_files;
    Clipboard &m_clipboard;
    WriteRunner &m_runner;
    FragmentRecipe m_lastResult;
    QString m_lastFileName;
};

// A saved file's content: the fragment of the recipe as UTF-8, then CR LF,
// made piece by piece as it is written.
class FragmentFileContent : public ::FileContent
{
public:
    explicit FragmentFileContent(const FragmentRecipe &recipe)
        : m_recipe(recipe)
    { }
    bool WriteTo(ByteSink &sink) const override;

private:
    const FragmentRecipe &m_recipe;
};
