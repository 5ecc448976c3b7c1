// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/palettefilecommands.h"

#include "output/askwritewarn.h"
#include "palette/paletteeditor.h"
#include "palette/palettefile.h"
#include "palette/palettemodel.h"

#include <QCoreApplication>
#include <QFileInfo>

PaletteFileCommands::PaletteFileCommands(SaveDialog &saveDialog, OpenDialog &openDialog, MessageBoxes &messages,
                                         FileSystem &files, WriteRunner &runner)
    : m_saveDialog(saveDialog)
    , m_openDialog(openDialog)
    , m_messages(messages)
    , m_files(files)
    , m_runner(runner)
{ }

QList<FileType> PaletteFileCommands::FileTypes()
{
    return {
        {QCoreApplication::translate("PaletteFileCommands", "GIMP Palette (*.gpl)"), QStringLiteral("*.gpl")},
        {QCoreApplication::translate("PaletteFileCommands", "All Files (*)"), QStringLiteral("*")},
    };
}

QString PaletteFileCommands::OpenFailedMessage(const QString &reason)
{
    return QCoreApplication::translate("PaletteFileCommands", "Could not open the palette file: %1").arg(reason);
}

QString PaletteFileCommands::UnreadableReason()
{
    return QCoreApplication::translate("PaletteFileCommands", "the file could not be read.");
}

void PaletteFileCommands::OpenPalette(PaletteEditor &editor)
{
    const std::optional<QString> path = m_openDialog.AskOpenPath(FileTypes(), PreselectedFileType);
    if (!path || path->isEmpty())
        return;
    OpenPaletteFile(editor, *path);
}

QString PaletteFileCommands::NotRegularReason(const QString &path, FileKind kind)
{
    return QCoreApplication::translate("PaletteFileCommands", "%1 is not a regular file but %2.")
        .arg(path, DescribeFileKind(kind));
}

void PaletteFileCommands::OpenPaletteFile(PaletteEditor &editor, const QString &path)
{
    // A named pipe or a device is refused before it is opened: a pipe with
    // no writer would never answer, a device never end.
    const FileKind kind = m_files.KindOf(path);
    if (!DescribeFileKind(kind).isEmpty()) {
        m_messages.Warn(MessageCaption(), OpenFailedMessage(NotRegularReason(path, kind)));
        return;
    }
    const std::optional<QByteArray> bytes = m_files.ReadFile(path, MaxPaletteFileBytes);
    if (!bytes) {
        m_messages.Warn(MessageCaption(), OpenFailedMessage(UnreadableReason()));
        return;
    }
    // Parsed whole before anything is touched, so that a fault on the last
    // line leaves the palette as it was.
    const PaletteFileContent content = ParsePaletteFile(*bytes);
    if (!content.IsValid()) {
        m_messages.Warn(MessageCaption(), OpenFailedMessage(content.ErrorText()));
        return;
    }
    editor.LoadPalette(content.colors, content.endBox);
}

void PaletteFileCommands::SavePalette(const PaletteModel &palette)
{
    if (m_runner.IsRunning())
        return;
    const std::optional<QString> chosen = m_saveDialog.AskSavePath(FileTypes(), PreselectedFileType);
    if (!chosen || chosen->isEmpty())
        return;

    const QString path = withDefaultSuffix(*chosen);
    const BytesContent content(FormatPaletteFile(palette, QFileInfo(path).completeBaseName()));
    WriteAfterAsking(path, content, m_files, m_messages, m_runner);
}

QString PaletteFileCommands::withDefaultSuffix(const QString &path) const
{
    // Other programs know a palette by its extension, and the open dialog
    // lists *.gpl first. A file picked in the dialog is taken as it is.
    if (!QFileInfo(path).suffix().isEmpty() || m_files.WouldOverwrite(path))
        return path;
    return path + QLatin1String(".gpl");
}
