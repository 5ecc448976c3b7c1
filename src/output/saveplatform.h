// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "common/filekind.h"
#include "html/fragmentsink.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class WriteControl;
struct FragmentRecipe;

// What the save commands and the palette file commands need of the
// platform. The widgets layer supplies the real dialogs, message boxes,
// clipboard and the runner that keeps the window going during a write
// (src/ui/platform/), the real file reading and writing is DiskFileSystem
// (output/diskfilesystem.h); tests supply stand-ins answered in advance
// (tests/support/fakesaveplatform.h).

struct FileType
{
    QString description; // "Text Files (*.txt)": the words the user sees
    QString pattern;     // "*.txt": the names the entry lists; "*.*" means every file
};

class SaveDialog
{
public:
    virtual ~SaveDialog() = default;
    // Shows a modal save dialog listing the file types, with entry
    // `preselected` (counted from 0) chosen. Returns the chosen path, or
    // nothing when the user cancels or the dialog fails. The dialog asks no
    // question of its own about overwriting an existing file.
    virtual std::optional<QString> AskSavePath(const QList<FileType> &types, int preselected) = 0;
};

class OpenDialog
{
public:
    virtual ~OpenDialog() = default;
    // Shows a modal open dialog listing the file types, with entry
    // `preselected` (counted from 0) chosen, in which only an existing file
    // can be chosen. Returns its path, or nothing when the user cancels or
    // the dialog fails.
    virtual std::optional<QString> AskOpenPath(const QList<FileType> &types, int preselected) = 0;
};

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // A question with Yes and No, the question icon, No being the default
    // (and the answer to Escape); true for Yes.
    virtual bool AskYesNo(const QString &caption, const QString &question) = 0;
    // A warning with an OK button and the warning (exclamation) icon. The
    // message is shown as plain text, whatever characters it holds.
    virtual void Warn(const QString &caption, const QString &message) = 0;
};

// A file's content, made in pieces when it is written, as often as asked.
class FileContent
{
public:
    virtual ~FileContent() = default;
    // Hands the content to the sink piece by piece; false as soon as the
    // sink refuses a piece.
    virtual bool WriteTo(ByteSink &sink) const = 0;
};

// Content that is already whole in memory (a palette file).
class BytesContent : public FileContent
{
public:
    explicit BytesContent(QByteArray bytes)
        : m_bytes(std::move(bytes))
    { }
    bool WriteTo(ByteSink &sink) const override { return sink.TakeBytes(m_bytes); }

private:
    QByteArray m_bytes;
};

class FileSystem
{
public:
    virtual ~FileSystem() = default;
    // True when writing to the path would write over something that is
    // there: anything but a folder, an ordinary file as well as a device, a
    // pipe, or a link to any of them. False for a missing path or a folder.
    virtual bool WouldOverwrite(const QString &path) const = 0;
    // Writes the content as the whole new content of the path; false on any
    // failure or a cancel, in which case an existing ordinary file keeps its
    // old content and no partial file is left at the path. Progress and
    // cancel go through the control; the call may run on any thread.
    virtual bool WriteFile(const QString &path, const FileContent &content, WriteControl &control) = 0;
    // The same for bytes in memory, without progress or cancel.
    bool WriteFile(const QString &path, const QByteArray &bytes);
    // The content of an ordinary file (or of the one a link leads to), but
    // never more than maxBytes + 1 bytes of it: a longer file comes back cut
    // there, so the caller sees it is too long without it being read whole.
    // Nothing when the path is missing, unreadable, or no ordinary file.
    virtual std::optional<QByteArray> ReadFile(const QString &path, qint64 maxBytes) = 0;
    // What is at the path, links followed, found without opening it (so a
    // named pipe cannot hold the caller up). The disk's answer unless a
    // stand-in knows better.
    virtual FileKind KindOf(const QString &path) const { return KindOfPath(path); }
};

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard holds, in any format, by the fragment
    // of the recipe as plain text (an empty text too). The fragment is made
    // when another program asks for it, from the recipe as it was here.
    virtual void SetFragment(const FragmentRecipe &recipe) = 0;
};

enum class WriteOutcome { Written, Failed, Cancelled };

// What a run does with its file, for the words of its progress window.
enum class WorkKind { Writing, Reading };

// How a write that has ended ended: Cancelled when the user cancelled it,
// whatever the write then returned.
WriteOutcome OutcomeOf(bool written, const WriteControl &control);

// Runs a write so that the window goes on meanwhile: the write runs on
// another thread while the window's events are served, and the user may
// cancel it.
class WriteRunner
{
public:
    virtual ~WriteRunner() = default;
    // Runs the write to its end and says how it ended: Cancelled when the
    // user cancelled it (whatever the write then returned). A read of a
    // large file runs the same way, and its progress says so.
    virtual WriteOutcome Run(const std::function<bool(WriteControl &)> &write, WorkKind kind = WorkKind::Writing) = 0;
    // Whether a write is running now (a second one is not started).
    virtual bool IsRunning() const = 0;
    // Asks a running write to stop, as the user's cancel does (the window
    // that closes asks so); nothing when none runs.
    virtual void CancelRunning() = 0;
};

// Runs the write on the calling thread, with nobody to cancel it: for a
// program without a window.
class DirectWriteRunner : public WriteRunner
{
public:
    WriteOutcome Run(const std::function<bool(WriteControl &)> &write, WorkKind kind = WorkKind::Writing) override;
    bool IsRunning() const override { return m_control != nullptr; }
    void CancelRunning() override;

private:
    WriteControl *m_control = nullptr;
};

// Every part, owned elsewhere: what the main window is handed and hands on
// to its commands, each of which takes only the parts it uses.
struct SavePlatform
{
    SaveDialog &dialog;
    OpenDialog &openDialog;
    MessageBoxes &messages;
    FileSystem &files;
    Clipboard &clipboard;
    WriteRunner &runner;
};
