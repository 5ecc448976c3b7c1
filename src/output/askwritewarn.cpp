// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/askwritewarn.h"

#include <QCoreApplication>

QString MessageCaption()
{
    return QCoreApplication::translate("AskWriteWarn", "Huewhirler");
}

QString OverwriteQuestion()
{
    return QCoreApplication::translate("AskWriteWarn", "Overwrite existing file?");
}

QString WriteFailedWarning()
{
    return QCoreApplication::translate("AskWriteWarn", "Error occurred while trying to close file, please retry.");
}

bool WriteAfterAsking(const QString &path, const FileContent &content, FileSystem &files, MessageBoxes &messages,
                      WriteRunner &runner)
{
    // The question is asked only when the file system reports something at the path; otherwise the
    // write goes ahead without asking.
    if (files.WouldOverwrite(path) && !messages.AskYesNo(MessageCaption(), OverwriteQuestion()))
        return false; // No: what is there stays as it was, and that is no failure.

    // The runner calls the write with its own WriteControl, through which a cancel reaches the
    // file system's write.
    const WriteOutcome outcome = runner.Run(
        [&content, &files, &path](WriteControl &control) { return files.WriteFile(path, content, control); });
    // Only a failure warns; any other outcome that is not Written ends quietly, as a No does.
    if (outcome == WriteOutcome::Failed)
        messages.Warn(MessageCaption(), WriteFailedWarning());
    // Any outcome but Written returns false, so callers cannot tell a cancel from a failure here.
    return outcome == WriteOutcome::Written;
}
