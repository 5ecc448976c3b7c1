// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/savecommands.h"

#include "preview/pagewriter.h"

#include <QCoreApplication>
#include <QLocale>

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

QString SaveCommands::BrowserColoursWarning(qint64 firstWrongCharacter)
{
    return QCoreApplication::translate("SaveCommands",
                                       "The file is saved. Browsers show its colours wrong from character %1 on: "
                                       "they nest at most 512 tags, and the classic format never closes its own. "
                                       "HTML with CSS has no such limit.")
        .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(firstWrongCharacter));
}

bool FragmentFileContent::WriteTo(ByteSink &sink) const
{
    m_firstWrong = 0;
    if (m_recipe.format != OutputFormat::Font)
        return m_recipe.WriteUtf8(sink) && sink.TakeBytes("\r\n");
    Utf8Sink utf8(sink);
    BrowserColourCheck check;
    TeeSink both(utf8, check);
    const bool written = m_recipe.WriteTo(both) && sink.TakeBytes("\r\n");
    check.Finish();
    m_firstWrong = check.FirstWrongCharacter();
    return written;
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
    const FragmentFileContent content(m_lastResult);
    // Once the file is there, and once: browsers show the classic fragment
    // in wrong colours past the depth they nest to.
    if (WriteAfterAsking(path, content, m_files, m_messages, m_runner) && content.FirstWrongCharacter() > 0)
        m_messages.Warn(Caption(), BrowserColoursWarning(content.FirstWrongCharacter()));
}

bool WriteAfterAsking(const QString &path, const FileContent &content, FileSystem &files, MessageBoxes &messages,
                      WriteRunner &runner)
{
    if (files.WouldOverwrite(path) && !messages.AskYesNo(SaveCommands::Caption(), SaveCommands::OverwriteQuestion()))
        return false; // No: what is there stays as it was, and that is no failure.

    const WriteOutcome outcome = runner.Run(
        [&content, &files, &path](WriteControl &control) { return files.WriteFile(path, content, control); });
    if (outcome == WriteOutcome::Failed)
        messages.Warn(SaveCommands::Caption(), SaveCommands::WriteFailedWarning());
    return outcome == WriteOutcome::Written;
}
