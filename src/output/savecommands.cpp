#include "output/savecommands.h"

#include "html/hugepages.h"
#include "palette/palettemodel.h"

#include <QStringEncoder>

SaveCommands::SaveCommands(const SavePlatform &platform)
    : m_platform(platform)
{
    Q_ASSERT(m_platform.dialog && m_platform.messages && m_platform.files && m_platform.clipboard);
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

QByteArray SaveCommands::FileContent(const QString &fragment)
{
    // UTF-8 without a byte-order mark. The fragment runs to tens of MiB, and
    // QString::toUtf8 would fault in every 4 KiB page of its result one by
    // one: the bytes go into a buffer with room for the worst case and huge
    // pages, written once start to end (the encoder writes no byte-order
    // mark unless told). A surrogate without its partner, which the encoder
    // would write as U+FFFD, sends the rare fragment that has one to
    // QString::toUtf8, so that the bytes stay the same ('?' for it).
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype room = toUtf8.requiredSpace(fragment.size()) + 2;
    QByteArray bytes(room, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), room);
    char *end = toUtf8.appendToBuffer(bytes.data(), fragment);
    if (toUtf8.hasError()) {
        bytes = fragment.toUtf8();
    } else {
        bytes.truncate(end - bytes.constData());
    }
    bytes.append("\r\n", 2);
    return bytes;
}

void SaveCommands::SaveToFile(const QString &text, const ConvertOptions &options,
                              const PaletteModel &palette)
{
    m_lastResult = BuildHtml(text, options, palette);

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
                                   const PaletteModel &palette)
{
    m_lastResult = BuildHtml(text, options, palette);
    m_platform.clipboard->SetPlainText(m_lastResult);
}

void SaveCommands::WriteResultFile(const QString &path)
{
    if (m_platform.files->IsOrdinaryFile(path)
        && !m_platform.messages->AskYesNo(Caption(), OverwriteQuestion())) {
        return; // No: the file stays as it was, and that is no failure.
    }

    if (!m_platform.files->WriteFile(path, FileContent(m_lastResult)))
        m_platform.messages->Warn(Caption(), WriteFailedWarning());
}
