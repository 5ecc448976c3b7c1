// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/huewhirlcommand.h"

#include "cli/commandline.h"
#include "cli/outputsinks.h"
#include "cli/textreader.h"
#include "html/conversion.h"
#include "output/diskfilesystem.h"
#include "output/writecontrol.h"
#include "palette/palettefile.h"
#include "palette/paletteload.h"
#include "palette/palettemodel.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sysexits.h>
#include <unistd.h>

namespace {

void complain(const QString &text)
{
    FdSink err(STDERR_FILENO);
    err.TakeBytes((ProgramName() + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8());
}

void complain(const QString &source, const QString &what)
{
    complain(source + QStringLiteral(": ") + what);
}

// Text for standard output (help, version, formats); 74 when it cannot be
// written.
int print(const QString &text)
{
    FdSink out(STDOUT_FILENO);
    if (out.TakeBytes(text.toUtf8()))
        return EX_OK;
    complain(QStringLiteral("standard output"), SystemErrorText(out.Error()));
    return EX_IOERR;
}

// The palette file read as Open Palette reads it, though also from a pipe
// (a shell's <(...)); never more than a palette file may hold.
std::optional<InputFailure> loadPalette(const QString &path, PaletteModel &palette)
{
    const int fd = OpenInputFile(path);
    if (fd < 0)
        return InputFailure{path, SystemErrorText(errno), EX_NOINPUT};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return InputFailure{path, SystemErrorText(EIO), EX_IOERR};
    }
    QByteArray bytes;
    char chunk[16 * 1024];
    while (bytes.size() <= MaxPaletteFileBytes) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0)
            return InputFailure{path, file.errorString(), EX_IOERR};
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    const PaletteFileContent content = ParsePaletteFile(bytes);
    if (!content.IsValid())
        return InputFailure{path, content.ErrorText(), EX_DATAERR};
    LoadPaletteColors(palette, content.colors, content.endBox);
    return std::nullopt;
}

// One run of the converter over the inputs, into a sink. A FileContent, so
// that the window's atomic writer can take it: what it writes is committed
// only when all of it was written.
class ConversionContent : public FileContent
{
public:
    ConversionContent(const CommandLine &line, const PaletteModel &palette, QByteArray lineEnd)
        : m_line(line)
        , m_palette(palette)
        , m_lineEnd(std::move(lineEnd))
    { }

    bool WriteTo(ByteSink &sink) const override
    {
        m_started = true;
        BufferedSink buffered(sink);
        Utf8Sink utf8(buffered);
        StreamingConverter converter(m_line.options, m_palette, utf8, m_line.format);
        const bool read = m_reader.Read(m_line.inputs, [&converter](QStringView text) { return converter.Feed(text); });
        if (!read) {
            // The text before a fault is written, as iconv does; a file
            // written through the atomic writer is not committed anyway.
            if (m_reader.Failure())
                buffered.Flush();
            return false;
        }
        return converter.Finish() && buffered.TakeBytes(m_lineEnd) && buffered.Flush();
    }

    bool Started() const { return m_started; }
    const std::optional<InputFailure> &InputFailed() const { return m_reader.Failure(); }

private:
    const CommandLine &m_line;
    const PaletteModel &m_palette;
    QByteArray m_lineEnd;
    mutable TextReader m_reader;
    mutable bool m_started = false;
};

int reportInput(const InputFailure &failure)
{
    complain(failure.source, failure.message);
    return failure.exitStatus;
}

// Why a file cannot be made at the path, as near as can be told after the
// fact: the writer says only that it could not.
QString createFailureReason(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return SystemErrorText(EISDIR);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return SystemErrorText(errno);
    if (info.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return SystemErrorText(errno);
    return QStringLiteral("cannot create the file");
}

int convertToFile(const CommandLine &line, const PaletteModel &palette)
{
    // CR LF after the fragment, as Save To File writes it.
    const ConversionContent content(line, palette, QByteArrayLiteral("\r\n"));
    DiskFileSystem files;
    WriteControl control;
    if (files.WriteFile(line.outputFile, content, control))
        return EX_OK;
    if (content.InputFailed())
        return reportInput(*content.InputFailed());
    if (!content.Started()) {
        complain(line.outputFile, createFailureReason(line.outputFile));
        return EX_CANTCREAT;
    }
    complain(line.outputFile, QStringLiteral("writing failed (is the disk full?); the file was left as it was"));
    return EX_IOERR;
}

int convertToStdout(const CommandLine &line, const PaletteModel &palette)
{
    const ConversionContent content(line, palette, QByteArrayLiteral("\n"));
    FdSink out(STDOUT_FILENO);
    if (content.WriteTo(out))
        return EX_OK;
    if (content.InputFailed())
        return reportInput(*content.InputFailed());
    complain(QStringLiteral("standard output"), SystemErrorText(out.Error()));
    return EX_IOERR;
}

} // namespace

int RunHuewhirl(const QStringList &arguments)
{
    QString error;
    const std::optional<CommandLine> line = ParseCommandLine(arguments, error);
    if (!line) {
        complain(error);
        complain(QStringLiteral("'%1 --help' lists the options.").arg(ProgramName()));
        return EX_USAGE;
    }
    switch (line->action) {
    case CommandLine::Action::Help: return print(HelpText());
    case CommandLine::Action::Version: return print(VersionText());
    case CommandLine::Action::ListFormats: return print(FormatListText());
    case CommandLine::Action::Convert: break;
    }

    PaletteModel palette;
    if (!line->paletteFile.isEmpty()) {
        if (const std::optional<InputFailure> failure = loadPalette(line->paletteFile, palette))
            return reportInput(*failure);
    }
    if (line->endBox)
        palette.SetEndBox(*line->endBox);

    if (const std::optional<InputFailure> failure = TextReader().Check(line->inputs))
        return reportInput(*failure);
    return line->outputFile.isEmpty() ? convertToStdout(*line, palette) : convertToFile(*line, palette);
}
