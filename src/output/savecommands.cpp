#include "output/savecommands.h"

#include "palette/palettemodel.h"

SaveCommands::SaveCommands(const SavePlatform &platform)
    : m_platform(platform)
{
    Q_ASSERT(m_platform.dialog && m_platform.messages && m_platform.files && m_platform.clipboard
             && m_platform.runner);
}

QString SaveCommands::Caption()
{
    return QStringLiteral("Huewhirler");
}

QString SaveCommands::OverwriteQuestion()
{
    return QStringLiteral("Overwrite existing file?");
}

QString SaveCommands::WriteFailedWarning()
{
    return QStringLiteral("Error occurred while trying to close file, please retry.");
}

QList<FileType> SaveCommands::FileTypes()
{
    return {
        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")},
        {QStringLiteral("Text Files (*.txt)"), QStringLiteral("*.txt")},
        {QStringLiteral("Batch Files (*.bat)"), QStringLiteral("*.bat")},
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

void SaveCommands::SaveToFile(const QString &text, const ConvertOptions &options,
                              const PaletteModel &palette, OutputFormat format)
{
    if (m_platform.runner->IsRunning())
        return;
    m_lastResult = FragmentRecipe{text, options, palette, format};

    const std::optional<QString> path =
        m_platform.dialog->AskSavePath(FileTypes(), PreselectedFileType);
    // A cancel, or a dialog that came back without a path, ends the command
    // with no question, no message and no file.
    if (!path || path->isEmpty())
        return;

    m_lastFileName = *path;
    WriteResultFile(m_lastFileName);
}

void SaveCommands::SaveToClipboard(const QString &text, const ConvertOptions &options,
                                   const PaletteModel &palette, OutputFormat format)
{
    m_lastResult = FragmentRecipe{text, options, palette, format};
    m_platform.clipboard->SetFragment(m_lastResult);
}

void SaveCommands::WriteResultFile(const QString &path)
{
    if (m_platform.runner->IsRunning())
        return;
    if (m_platform.files->WouldOverwrite(path)
        && !m_platform.messages->AskYesNo(Caption(), OverwriteQuestion())) {
        return; // No: what is there stays as it was, and that is no failure.
    }

    // The write works on its own copy of the recipe: the window goes on
    // while it runs.
    const FragmentRecipe recipe = m_lastResult;
    FileSystem *files = m_platform.files;
    const WriteOutcome outcome = m_platform.runner->Run([&recipe, files, &path](WriteControl &control) {
        return files->WriteFile(path, FragmentFileContent(recipe), control);
    });
    if (outcome == WriteOutcome::Failed)
        m_platform.messages->Warn(Caption(), WriteFailedWarning());
}
