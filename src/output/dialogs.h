// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QList>
#include <QString>

#include <optional>

// What the commands ask of the user: a path to save to or to open, a Yes or
// a No, and what they tell: a warning. Qt's dialogs and message boxes answer
// in the program (src/ui/platform/: qtsavedialog.h, qtopendialog.h,
// qtmessageboxes.h).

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
