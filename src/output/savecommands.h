// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/conversion.h"
#include "output/clipboard.h"
#include "output/dialogs.h"
#include "output/filesystem.h"
#include "output/writerunner.h"

#include <QList>
#include <QString>

#include <atomic>

// The two commands of the File menu: the fragment to a file or to the
// clipboard, made from the recipe that the caller hands over (the text,
// options, palette and format of the moment). The only state they change is
// the last result and LastFileName. The last result is kept as its recipe,
// not as the fragment, which can be dozens of times the text's size. Copies
// of a recipe share its text (QString is implicitly shared), so the last
// result, a running write and the clipboard hold the one text between them.
class SaveCommands
{
public:
    // The platform parts must outlive the commands.
    SaveCommands(SaveDialog &dialog, MessageBoxes &messages, FileSystem &files, Clipboard &clipboard,
                 WriteRunner &runner);

    // Keeps the recipe as the last result, asks for a path (a cancel ends
    // the command silently, LastFileName unchanged), then WriteResultFile of
    // that path. Does nothing while another write is running.
    void SaveToFile(FragmentRecipe recipe);
    // Keeps the recipe as the last result, makes its fragment as UTF-8 and
    // puts it on the clipboard: as plain text, and a fragment in HTML with
    // CSS as HTML too. A paste is then served from those bytes. A short
    // fragment of a short text is made at once; any other is made through
    // the runner (beside the window, with progress and Cancel): a cancel
    // leaves the clipboard as it was, and a fragment longer than
    // MaxClipboardBytes is refused with ClipboardTooLargeWarning, the
    // clipboard as it was. While the runner is busy with another file, a
    // fragment that needs it is refused with RunnerBusyWarning.
    void SaveToClipboard(FragmentRecipe recipe);
    // Writes the last result and CR LF, as UTF-8 without a byte-order mark,
    // to the path, streamed from the converter; asks, writes and warns as
    // WriteAfterAsking (output/askwritewarn.h) does. Does nothing while
    // another write is running.
    void WriteResultFile(const QString &path);

    // The last fragment, made again from its recipe.
    QString LastResult() const { return m_lastResult.Build(); }
    const FragmentRecipe &LastRecipe() const { return m_lastResult; }
    QString LastFileName() const { return m_lastFileName; }

    // The fixed words and choices that the commands show (under
    // MessageCaption; the overwrite question and the write warning are
    // WriteAfterAsking's, output/askwritewarn.h) and the tests compare with.
    // Told once after a saved classic fragment that browsers show in wrong
    // colours from the character on (BrowserColourCheck).
    static QString BrowserColoursWarning(qint64 firstWrongCharacter);
    static QList<FileType> FileTypes();           // All Files (*.*), Text Files (*.txt), Batch Files (*.bat)
    static constexpr int PreselectedFileType = 1; // "Text Files (*.txt)", counted from 0
    // "The result is too large for the clipboard (more than 64 MiB). Please use Save To File."
    static QString ClipboardTooLargeWarning();
    // "Please wait until the file in progress is done, then retry."
    static QString RunnerBusyWarning();

    // The longest fragment Save To Clipboard puts on the clipboard, in bytes
    // of UTF-8. The clipboard is not a file: the program holds the whole
    // fragment for as long as the clipboard is its own, a program that
    // pastes takes it in whole (an editor or a browser that is handed
    // hundreds of MiB stalls or gives up), and a paste that asks for
    // Latin-1 (X11's STRING) makes Qt convert it on the window's thread,
    // briefly three times its size. 64 MiB is far beyond any colourful
    // message, a page or a long chat post, and keeps all of that to a
    // fraction of a second and a few hundred MiB at worst. Save To File
    // takes a fragment of any length.
    static constexpr qsizetype MaxClipboardBytes = qsizetype(64) * 1024 * 1024;
    // A text no longer than this (in UTF-16 units) whose fragment is no
    // longer than QuickClipboardBytes is made at once on the caller's
    // thread: a few milliseconds at most, too short for a progress window.
    static constexpr qsizetype QuickClipboardText = 64 * 1024;
    static constexpr qsizetype QuickClipboardBytes = 1024 * 1024;

private:
    SaveDialog &m_dialog;
    MessageBoxes &m_messages;
    FileSystem &m_files;
    Clipboard &m_clipboard;
    WriteRunner &m_runner;
    FragmentRecipe m_lastResult;
    QString m_lastFileName;
    // Counts the Save To Clipboard commands: one that ends after a later
    // one began leaves the clipboard to the later one.
    quint64 m_clipboardCommands = 0;
};

// What a saved file has after the fragment, from the window and from
// huewhirl -o alike: a CR LF.
constexpr char SavedFileEnd[] = "\r\n";

// A saved file's content: the fragment of the recipe as UTF-8, then
// SavedFileEnd, made piece by piece as it is written. It keeps the recipe, sharing its
// text, so that the write it is handed to reads a text that no command
// replaces meanwhile.
// The classic fragment is read on the way as a browser reads it: after a
// write, FirstWrongCharacter() tells from where on a browser shows wrong
// colours (BrowserColourCheck), or 0.
class FragmentFileContent : public FileContent
{
public:
    explicit FragmentFileContent(FragmentRecipe recipe)
        : m_recipe(std::move(recipe))
    { }
    bool WriteTo(ByteSink &sink) const override;
    qint64 FirstWrongCharacter() const { return m_firstWrong; }

private:
    const FragmentRecipe m_recipe;
    // Set by the write, on the runner's thread; read once it has ended.
    mutable std::atomic<qint64> m_firstWrong = 0;
};
