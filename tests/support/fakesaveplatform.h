// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Stand-ins for the save commands' platform, answered in advance and
// recording what they were asked. Header-only: the core tests and the
// window tests both use them.
//
//   FakeSavePlatform fake;
//   fake.dialog.AnswerPath("/tmp/out.txt");   // or AnswerCancel()
//   fake.openDialog.AnswerPath("/tmp/in.gpl"); // the same for the open dialog
//   fake.messages.answerYes = true;            // the answer to any question
//   SaveCommands commands(fake.dialog, fake.messages, fake.files, fake.clipboard, fake.runner);
//   Form1 window(fake.Platform());             // every part, for the window

#include "html/conversion.h"
#include "output/saveplatform.h"
#include "output/writecontrol.h"

#include <functional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The save dialog: returns a preset path or a cancel (the default), and
// records each showing.
class FakeSaveDialog : public SaveDialog
{
public:
    struct Showing
    {
        QList<FileType> types;
        int preselected = -1;
    };

    void AnswerPath(const QString &path) { answer = path; }
    void AnswerCancel() { answer.reset(); }

    std::optional<QString> AskSavePath(const QList<FileType> &types, int preselected) override
    {
        showings.append({types, preselected});
        return answer;
    }

    int TimesShown() const { return int(showings.size()); }
    const Showing &LastShowing() const { return showings.constLast(); }

    std::optional<QString> answer; // nothing = the user cancels
    QList<Showing> showings;
};

// The open dialog: the same, for opening.
class FakeOpenDialog : public OpenDialog
{
public:
    void AnswerPath(const QString &path) { answer = path; }
    void AnswerCancel() { answer.reset(); }

    std::optional<QString> AskOpenPath(const QList<FileType> &types, int preselected) override
    {
        showings.append({types, preselected});
        return answer;
    }

    int TimesShown() const { return int(showings.size()); }
    const FakeSaveDialog::Showing &LastShowing() const { return showings.constLast(); }

    std::optional<QString> answer; // nothing = the user cancels
    QList<FakeSaveDialog::Showing> showings;
};

// The message boxes: every question and warning recorded in order; every
// question answered with `answerYes` (No unless set).
class FakeMessageBoxes : public MessageBoxes
{
public:
    enum class Kind { Question, Warning };
    struct Message
    {
        Kind kind;
        QString caption;
        QString text;
    };

    bool AskYesNo(const QString &caption, const QString &question) override
    {
        shown.append({Kind::Question, caption, question});
        return answerYes;
    }
    void Warn(const QString &caption, const QString &message) override
    {
        shown.append({Kind::Warning, caption, message});
    }

    QList<Message> Questions() const { return ofKind(Kind::Question); }
    QList<Message> Warnings() const { return ofKind(Kind::Warning); }

    bool answerYes = false;
    QList<Message> shown;

private:
    QList<Message> ofKind(Kind kind) const
    {
        QList<Message> result;
        for (const Message &message : shown) {
            if (message.kind == kind)
                result.append(message);
        }
        return result;
    }
};

// A file system in memory: `files` are the ordinary files, `others` paths
// that hold something else (a device, a pipe). A write to a path in
// `failingPaths` (a folder, a missing folder, a full disk...), or any write
// while `failAll` is set, fails and changes nothing; every write attempt is
// recorded. A read gives the file cut after maxBytes + 1 bytes,
// as the real one does, and fails for a missing file or one in
// `unreadablePaths`; every read is recorded.
class FakeFileSystem : public FileSystem
{
public:
    bool WouldOverwrite(const QString &path) const override { return files.contains(path) || others.contains(path); }

    bool WriteFile(const QString &path, const FileContent &content, WriteControl &control) override
    {
        attempts.append(path);
        if (failAll || failingPaths.contains(path) || path.isEmpty())
            return false;
        ByteArraySink sink;
        if (!content.WriteTo(sink) || control.IsCancelled())
            return false;
        control.AddWritten(sink.Bytes().size());
        files.insert(path, sink.Bytes());
        return true;
    }

    // Its own files are regular, the others named pipes; any other path is
    // asked of the disk (a test's own temporary files).
    FileKind KindOf(const QString &path) const override
    {
        if (files.contains(path))
            return FileKind::Regular;
        if (others.contains(path))
            return FileKind::Fifo;
        return FileSystem::KindOf(path);
    }
    std::optional<QByteArray> ReadFile(const QString &path, qint64 maxBytes) override
    {
        reads.append(path);
        if (!files.contains(path) || unreadablePaths.contains(path))
            return std::nullopt;
        return files.value(path).left(maxBytes + 1);
    }

    QMap<QString, QByteArray> files;
    QSet<QString> others;
    QSet<QString> failingPaths;
    bool failAll = false;
    QStringList attempts;
    QSet<QString> unreadablePaths;
    QStringList reads;
};

// The clipboard: holds the last recipe put on it, and the bytes it was
// given, which a paste gets, also as text.
class FakeClipboard : public Clipboard
{
public:
    void SetFragment(const FragmentRecipe &recipe, const QByteArray &utf8) override
    {
        bytes = utf8;
        text = QString::fromUtf8(utf8);
        this->recipe = recipe;
        ++timesSet;
    }

    std::optional<FragmentRecipe> recipe;
    std::optional<QString> text; // nothing until something is put there
    QByteArray bytes;
    int timesSet = 0;
};

// The runner: runs the write at once on the calling thread. With
// `cancel` set, the user has cancelled before the write begins.
class FakeWriteRunner : public WriteRunner
{
public:
    WriteOutcome Run(const std::function<bool(WriteControl &)> &write, WorkKind kind = WorkKind::Writing) override
    {
        ++runs;
        kinds.append(kind);
        WriteControl control;
        if (cancel)
            control.Cancel();
        running = true;
        if (whileRunning)
            std::exchange(whileRunning, nullptr)();
        const bool written = write(control);
        running = false;
        return OutcomeOf(written, control);
    }
    bool IsRunning() const override { return running; }
    void CancelRunning() override { ++cancelRequests; }

    bool cancel = false;
    bool running = false;
    // What the window does while the next run is under way (once).
    std::function<void()> whileRunning;
    int runs = 0;
    int cancelRequests = 0;
    QList<WorkKind> kinds; // of every run, in order
};

// All of them together.
struct FakeSavePlatform
{
    FakeSaveDialog dialog;
    FakeMessageBoxes messages;
    FakeFileSystem files;
    FakeClipboard clipboard;
    FakeOpenDialog openDialog;
    FakeWriteRunner runner;

    SavePlatform Platform() { return {dialog, openDialog, messages, files, clipboard, runner}; }
};
