// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/huewhirlcommand.h"

#include "cli/commandline.h"
#include "cli/outputsinks.h"
#include "cli/textreader.h"
#include "common/pathbytes.h"
#include "html/conversion.h"
#include "output/diskfilesystem.h"
#include "output/writecontrol.h"
#include "palette/palettefile.h"
#include "palette/paletteload.h"
#include "palette/palettemodel.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sysexits.h>
#include <unistd.h>

namespace {

void complain(const QString &text)
{
    FdSink err(STDERR_FILENO);
    err.TakeBytes((ProgramName() + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8());
}

// A message about a file: its name as it reads, odd bytes and control
// characters spelt out.
void complain(const QString &source, const QString &what)
{
    complain(PathForDisplay(source) + QStringLiteral(": ") + what);
}

bool isClosed(unsigned closedAtStart, int fd)
{
    return fd >= 0 && fd <= STDERR_FILENO && (closedAtStart & (1u << fd)) != 0;
}

// A standard descriptor that was closed takes nothing: what went there
// would be lost without a word.
int reportClosed(int fd)
{
    static const char *const names[] = {"standard input", "standard output", "standard error"};
    complain(QStringLiteral("%1 is closed").arg(QLatin1String(names[fd])));
    return EX_IOERR;
}

// Text for standard output (help, version, formats); 74 when it cannot be
// written.
int print(const QString &text, unsigned closedAtStart)
{
    if (isClosed(closedAtStart, STDOUT_FILENO))
        return reportClosed(STDOUT_FILENO);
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
            // The text before a fault is written, as iconv does, and ended as
            // the format ends a text (a reset, closing tags), so that a
            // terminal or a page is not left in its marks; a file written
            // through the atomic writer is not committed anyway.
            if (m_reader.Failure() && converter.Finish())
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

// Why nothing could be written at the path, from the error the writer met
// there.
QString openFailureReason(const QString &path, int error)
{
    struct stat st;
    if (error == ENXIO && ::stat(PathToBytes(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode))
        return QStringLiteral("no process is reading the FIFO");
    return error != 0 ? SystemErrorText(error) : QStringLiteral("cannot create the file");
}

// Why the writing stopped half-way, and what became of the target: only a
// file that is replaced whole is left as it was.
QString writeFailureReason(const WriteControl &control)
{
    const int error = control.Error();
    if (control.GetMethod() == WriteControl::Method::InPlace) {
        if (error == EPIPE)
            return QStringLiteral("the reader closed the pipe");
        return error != 0 ? SystemErrorText(error) : QStringLiteral("writing failed");
    }
    const QString what = error == 0 || error == ENOSPC || error == EDQUOT
        ? QStringLiteral("writing failed (is the disk full?)")
        : SystemErrorText(error);
    return what
        + (control.GetMethod() == WriteControl::Method::Replace ? QStringLiteral("; the file was left as it was")
                                                                : QStringLiteral("; no file was made"));
}

int convertToFile(const CommandLine &line, const PaletteModel &palette, unsigned closedAtStart)
{
    // -o /dev/stdout with standard output closed: it is only plugged.
    const int descriptor = DiskFileSystem::DescriptorOf(line.outputFile);
    if (isClosed(closedAtStart, descriptor))
        return reportClosed(descriptor);
    // CR LF after the fragment, as Save To File writes it.
    const ConversionContent content(line, palette, QByteArrayLiteral("\r\n"));
    DiskFileSystem files;
    WriteControl control;
    if (files.WriteFile(line.outputFile, content, control))
        return EX_OK;
    if (content.InputFailed())
        return reportInput(*content.InputFailed());
    if (!content.Started()) {
        complain(line.outputFile, openFailureReason(line.outputFile, control.Error()));
        return EX_CANTCREAT;
    }
    complain(line.outputFile, writeFailureReason(control));
    return EX_IOERR;
}

int convertToStdout(const CommandLine &line, const PaletteModel &palette, unsigned closedAtStart)
{
    if (isClosed(closedAtStart, STDOUT_FILENO))
        return reportClosed(STDOUT_FILENO);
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

unsigned PlugClosedStandardDescriptors()
{
    unsigned closed = 0;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        closed |= 1u << fd;
        // The lower ones are open by now, so this is the number it gets.
        const int plug = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (plug >= 0 && plug != fd) {
            ::dup2(plug, fd);
            ::close(plug);
        }
    }
    return closed;
}

int RunHuewhirl(const QStringList &arguments, unsigned closedAtStart)
{
    QString error;
    const std::optional<CommandLine> line = ParseCommandLine(arguments, error);
    if (!line) {
        complain(error);
        complain(QStringLiteral("'%1 --help' lists the options.").arg(ProgramName()));
        return EX_USAGE;
    }
    switch (line->action) {
    case CommandLine::Action::Help: return print(HelpText(), closedAtStart);
    case CommandLine::Action::Version: return print(VersionText(), closedAtStart);
    case CommandLine::Action::ListFormats: return print(FormatListText(), closedAtStart);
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
    return line->outputFile.isEmpty() ? convertToStdout(*line, palette, closedAtStart)
                                      : convertToFile(*line, palette, closedAtStart);
}
