// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/savecommands.h"

#include "palette/palettemodel.h"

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

QByteArray SaveCommands::FileContent(const QString &fragment)
{
    QByteArray bytes(3 * fragment.size() + 2, Qt::Uninitialized);
    char *end = Utf8Sink::Encode(fragment, bytes.data());
    *end++ = '\r';
    *end++ = '\n';
    bytes.truncate(end - bytes.constData());
    return bytes;
}

void SaveCommands::SaveToFile(const QString &text, const ConvertOptions &options, const PaletteModel &palette,
                              OutputFormat format)
{
    if (m_runner.IsRunning())
        return;
    m_lastResult = FragmentRecipe{text, options, palette, format};

    const std::optional<QString> path = m_dialog.AskSavePath(FileTypes(), PreselectedFileType);
    // A cancel, or a dialog that came back without a path, ends the command
    // with no question, no message and no file.
    if (!path || path->isEmpty())
        return;

    m_lastFileName = *path;
    WriteResultFile(m_lastFileName);
}

void SaveCommands::SaveToClipboard(const QString &text, const ConvertOptions &options, const PaletteModel &palette,
                                   OutputFormat format)
{
    m_lastResult = FragmentRecipe{text, options, palette, format};
    m_clipboard.SetFragment(m_lastResult);
}

void SaveCommands::WriteResultFile(const QString &path)
{
    if (m_runner.IsRunning())
        return;
    if (m_files.WouldOverwrite(path) && !m_messages.AskYesNo(Caption(), OverwriteQuestion())) {
        return; // No: what is there stays as it was, and that is no failure.
    }

    // The write works on its own copy of the recipe: the window goes on
    // while it runs.
    const FragmentRecipe recipe = m_lastResult;
    FileSystem &files = m_files;
    const WriteOutcome outcome = m_runner.Run([&recipe, &files, &path](WriteControl &control) {
        return files.WriteFile(path, FragmentFileContent(recipe), control);
    });
    if (outcome == WriteOutcome::Failed)
        m_messages.Warn(Caption(), WriteFailedWarning());
}
