#include "output/palettefilecommands.h"

#include "output/savecommands.h"
#include "palette/paletteeditor.h"
#include "palette/palettefile.h"
#include "palette/palettemodel.h"

#include <QFileInfo>

PaletteFileCommands::PaletteFileCommands(const SavePlatform &platform)
    : m_platform(platform)
{
    Q_ASSERT(m_platform.dialog && m_platform.openDialog && m_platform.messages && m_platform.files
             && m_platform.runner);
}

QList<FileType> PaletteFileCommands::FileTypes()
{
    return {
        {QStringLiteral("GIMP Palette (*.gpl)"), QStringLiteral("*.gpl")},
        {QStringLiteral("All Files (*)"), QStringLiteral("*")},
    };
}

QString PaletteFileCommands::OpenFailedMessage(const QString &reason)
{
    return QStringLiteral("Could not open the palette file: ") + reason;
}

QString PaletteFileCommands::UnreadableReason()
{
    return QStringLiteral("the file could not be read.");
}

void PaletteFileCommands::OpenPalette(PaletteEditor &editor)
{
    const std::optional<QString> path =
        m_platform.openDialog->AskOpenPath(FileTypes(), PreselectedFileType);
    if (!path || path->isEmpty())
        return;

    const std::optional<QByteArray> bytes = m_platform.files->ReadFile(*path, MaxPaletteFileBytes);
    if (!bytes) {
        m_platform.messages->Warn(SaveCommands::Caption(), OpenFailedMessage(UnreadableReason()));
        return;
    }
    // Parsed whole before anything is touched, so that a fault on the last
    // line leaves the palette as it was.
    const PaletteFileContent content = ParsePaletteFile(*bytes);
    if (!content.IsValid()) {
        m_platform.messages->Warn(SaveCommands::Caption(), OpenFailedMessage(content.ErrorText()));
        return;
    }
    editor.LoadPalette(content.colors, content.endBox);
}

void PaletteFileCommands::SavePalette(const PaletteModel &palette)
{
    if (m_platform.runner->IsRunning())
        return;
    const std::optional<QString> chosen =
        m_platform.dialog->AskSavePath(FileTypes(), PreselectedFileType);
    if (!chosen || chosen->isEmpty())
        return;

    const QString path = withDefaultSuffix(*chosen);
    if (m_platform.files->WouldOverwrite(path)
        && !m_platform.messages->AskYesNo(SaveCommands::Caption(), SaveCommands::OverwriteQuestion())) {
        return;
    }
    const BytesContent content(FormatPaletteFile(palette, QFileInfo(path).completeBaseName()));
    FileSystem *files = m_platform.files;
    const WriteOutcome outcome = m_platform.runner->Run([&content, files, &path](WriteControl &control) {
        return files->WriteFile(path, content, control);
    });
    if (outcome == WriteOutcome::Failed)
        m_platform.messages->Warn(SaveCommands::Caption(), SaveCommands::WriteFailedWarning());
}

QString PaletteFileCommands::withDefaultSuffix(const QString &path) const
{
    // Other programs know a palette by its extension, and the open dialog
    // lists *.gpl first. A file picked in the dialog is taken as it is.
    if (!QFileInfo(path).suffix().isEmpty() || m_platform.files->WouldOverwrite(path))
        return path;
    return path + QLatin1String(".gpl");
}
