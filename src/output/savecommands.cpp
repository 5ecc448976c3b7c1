// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/savecommands.h"

#include <QCoreApplication>

SaveCommands::SaveCommands(SaveDialog &dialog, MessageBoxes &messages, FileSystem &files, Clipboard &clipboard,
                           WriteRunner &runner)
    : m_dialog(dialog)
    , m_messages(messages)
    , m_files(files)
    , m_clipboard(clipboard)
    , m_runner(runner)
{ }

QString SaveCommands::Caption()
{
    return QCoreApplication::translate("SaveCommands", "Huewhirler");
}

QString SaveCommands::OverwriteQuestion()
{
    return QCoreApplication::translate("SaveCommands", "Overwrite existing file?");
}

QString SaveCommands::WriteFailedWarning()
{
    return QCoreApplication::translate("SaveCommands", "Error occurred while trying to close file, please retry.");
}

QList<FileType> SaveCommands::FileTypes()
{
    return {
        {QCoreApplication::translate("SaveCommands", "All Files (*.*)"), QStringLiteral("*.*")},
        {QCoreApplication::translate("SaveCommands", "Text Files (*.txt)"), QStringLiteral("*.txt")},
        {QCoreApplication::translate("SaveCommands", "Batch Files (*.bat)"), QStringLiteral("*.bat")},
    };
}

bool FragmentFileContent::WriteTo(ByteSink &sink) const
{
    return m_recipe.WriteUtf8(sink) && sink.TakeBytes("\r\n");
}

void SaveCommands::SaveToFile(FragmentRecipe recipe)
{
    if (m_runner.IsRunning())
        return;
    m_lastResult = std::move(recipe);

    const std::optional<QString> path = m_dialog.AskSavePath(FileTypes(), PreselectedFileType);
    // A cancel, or a dialog that came back without a path, ends the command
    // with no question, no message and no file.
    if (!path || path->isEmpty())
        return;

    m_lastFileName = *path;
    WriteResultFile(m_lastFileName);
}

void SaveCommands::SaveToClipboard(FragmentRecipe recipe)
{
    m_lastResult = std::move(recipe);
    m_clipboard.SetFragment(m_lastResult);
}

void SaveCommands::WriteResultFile(const QString &path)
{
    if (m_runner.IsRunning())
        return;
    WriteAfterAsking(path, FragmentFileContent(m_lastResult), m_files, m_messages, m_runner);
}

void WriteAfterAsking(const QString &path, const FileContent &content, FileSystem &files, MessageBoxes &messages,
                      WriteRunner &runner)
{
    if (files.WouldOverwrite(path) && !messages.AskYesNo(SaveCommands::Caption(), SaveCommands::OverwriteQuestion()))
        return; // No: what is there stays as it was, and that is no failure.

    const WriteOutcome outcome = runner.Run(
        [&content, &files, &path](WriteControl &control) { return files.WriteFile(path, content, control); });
    if (outcome == WriteOutcome::Failed)
        messages.Warn(SaveCommands::Caption(), SaveCommands::WriteFailedWarning());
}
