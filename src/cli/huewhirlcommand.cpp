// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/huewhirlcommand.h"

#include "cli/commandline.h"
#include "cli/inputspool.h"
#include "cli/outputsinks.h"
#include "cli/readaheadcounts.h"
#include "cli/textreader.h"
#include "colour/gradientstops.h"
#include "colour/presets.h"
#include "common/pathbytes.h"
#include "html/conversion.h"
#include "output/diskfilesystem.h"
#include "output/savecommands.h"
#include "output/writecontrol.h"
#include "palette/palettefile.h"
#include "palette/paletteload.h"
#include "palette/palettemodel.h"
#include "preview/browsernesting.h"
#include "preview/pagewriter.h"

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

// The inputs of a stretched run, read again at their copies where need be,
// and the whole text's count when it was made before the conversion.
struct StretchInputs
{
    QList<TextSource> sources;
    std::optional<qint64> total;
};

// One run of the converter over the inputs, into a sink. A FileContent, so
// that the window's atomic writer can take it: what it writes is committed
// only when all of it was written.
class ConversionContent : public FileContent
{
public:
    ConversionContent(const CommandLine &line, const PaletteModel &palette, QByteArray lineEnd,
                      const StretchInputs *stretch)
        : m_line(line)
        , m_palette(palette)
        , m_lineEnd(std::move(lineEnd))
        , m_stretch(stretch)
    { }

    bool WriteTo(ByteSink &sink) const override
    {
        m_started = true;
        BufferedSink buffered(sink);
        Utf8Sink utf8(buffered);
        // The classic fragment is read on the way as a browser reads it.
        BrowserColourCheck check;
        TeeSink checked(utf8, check);
        FragmentSink &out = m_line.format == OutputFormat::Font ? static_cast<FragmentSink &>(checked) : utf8;
        const bool written = m_stretch ? writeStretched(buffered, out) : writeAll(buffered, out);
        check.Finish();
        m_firstWrong = check.FirstWrongCharacter();
        return written;
    }

    bool Started() const { return m_started; }
    // After a write of the classic fragment: from which character on a
    // browser shows wrong colours (BrowserColourCheck), or 0.
    qint64 FirstWrongCharacter() const { return m_firstWrong; }
    const std::optional<InputFailure> &InputFailed() const
    {
        return m_reader.Failure() ? m_reader.Failure() : m_countFailure;
    }

private:
    // The same, with the counts read ahead of the conversion from the
    // inputs themselves.
    bool writeAll(BufferedSink &buffered, FragmentSink &out) const
    {
        StreamingConverter converter(m_line.options, m_palette, out, m_line.format);
        const bool read = m_reader.Read(m_line.inputs, [&converter](QStringView text) { return converter.Feed(text); });
        return finish(converter, buffered, read);
    }

    bool writeStretched(BufferedSink &buffered, FragmentSink &out) const
    {
        ReadAheadCounts counts(m_stretch->sources, m_line.options.wholeCharacters, m_stretch->total);
        StreamingConverter converter(m_line.options, m_palette, out, m_line.format, &counts);
        const bool read = m_reader.Read(m_stretch->sources, [&converter, &counts](QStringView text) {
            return converter.Feed(text) && !counts.Failed();
        });
        // Once it has failed, the counting has said why and is done.
        if (counts.Failed())
            m_countFailure = counts.Failure();
        // The counting goes on until the converter has finished: the last
        // line may be asked for only then.
        const bool written = finish(converter, buffered, read && !m_countFailure);
        counts.Stop();
        m_countFailure = counts.Failure();
        return written && !m_countFailure;
    }

    bool finish(StreamingConverter &converter, BufferedSink &buffered, bool read) const
    {
        if (!read) {
            // The text before a fault is written, as iconv does, and ended as
            // the format ends a text (a reset, closing tags), so that a
            // terminal or a page is not left in its marks; a file written
            // through the atomic writer is not committed anyway.
            if (InputFailed() && converter.Finish())
                buffered.Flush();
            return false;
        }
        return converter.Finish() && buffered.TakeBytes(m_lineEnd) && buffered.Flush();
    }

    const CommandLine &m_line;
    const PaletteModel &m_palette;
    QByteArray m_lineEnd;
    const StretchInputs *m_stretch;
    mutable TextReader m_reader;
    mutable std::optional<InputFailure> m_countFailure;
    mutable bool m_started = false;
    mutable qint64 m_firstWrong = 0;
};

// Once, after a classic fragment that browsers show in wrong colours: the
// Preview, Save To File and huewhirl find the character alike.
void warnOfBrowserColours(const ConversionContent &content)
{
    if (content.FirstWrongCharacter() > 0)
        complain(QStringLiteral("warning: browsers show wrong colours from character %1 on: they nest at most %2 "
                                "tags, and the font format never closes its own; -f css has no such limit")
                     .arg(content.FirstWrongCharacter())
                     .arg(NestedLooks::MaxDepth));
}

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

int convertToFile(const CommandLine &line, const PaletteModel &palette, const StretchInputs *stretch,
                  unsigned closedAtStart)
{
    // -o /dev/stdout with standard output closed: it is only plugged.
    const int descriptor = DiskFileSystem::DescriptorOf(line.outputFile);
    if (isClosed(closedAtStart, descriptor))
        return reportClosed(descriptor);
    // The end after the fragment, as Save To File writes it.
    const ConversionContent content(line, palette, QByteArray(SavedFileEnd), stretch);
    DiskFileSystem files;
    WriteControl control;
    if (files.WriteFile(line.outputFile, content, control)) {
        warnOfBrowserColours(content);
        return EX_OK;
    }
    if (content.InputFailed())
        return reportInput(*content.InputFailed());
    if (!content.Started()) {
        complain(line.outputFile, openFailureReason(line.outputFile, control.Error()));
        return EX_CANTCREAT;
    }
    complain(line.outputFile, writeFailureReason(control));
    return EX_IOERR;
}

int convertToStdout(const CommandLine &line, const PaletteModel &palette, const StretchInputs *stretch,
                    unsigned closedAtStart)
{
    if (isClosed(closedAtStart, STDOUT_FILENO))
        return reportClosed(STDOUT_FILENO);
    const ConversionContent content(line, palette, QByteArrayLiteral("\n"), stretch);
    FdSink out(STDOUT_FILENO);
    if (content.WriteTo(out)) {
        warnOfBrowserColours(content);
        return EX_OK;
    }
    if (content.InputFailed())
        return reportInput(*content.InputFailed());
    complain(QStringLiteral("standard output"), SystemErrorText(out.Error()));
    return EX_IOERR;
}

// The boxes as the arguments ask: a palette file or a preset loaded as Open
// Palette loads a file, or a gradient laid over boxes 0 to the end box;
// then the end box given.
std::optional<InputFailure> makePalette(const CommandLine &line, PaletteModel &palette)
{
    if (!line.paletteFile.isEmpty()) {
        if (std::optional<InputFailure> failure = loadPalette(line.paletteFile, palette))
            return failure;
    } else if (const PalettePreset *preset = PresetNamed(line.preset)) {
        LoadPaletteColors(palette, preset->colours, std::nullopt);
    }
    if (!line.gradient.isEmpty()) {
        const int endBox = line.endBox.value_or(PaletteModel::DefaultEndBox);
        const QList<Rgb> colours = GradientColours(line.gradient, endBox, line.options.space);
        for (int box = 0; box < colours.size() && box <= endBox; ++box)
            palette.SetColor(box, colours.at(box));
        palette.SetEndBox(endBox);
    } else if (line.endBox) {
        palette.SetEndBox(*line.endBox);
    }
    return std::nullopt;
}

// The regular file that an input is, if it is one: standard input's or the
// named file's.
std::optional<std::pair<dev_t, ino_t>> regularFileOf(const QString &input)
{
    struct stat st;
    const bool found = input == TextReader::StdinArgument() ? ::fstat(STDIN_FILENO, &st) == 0
                                                            : ::stat(PathToBytes(input).constData(), &st) == 0;
    if (!found || !S_ISREG(st.st_mode))
        return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

// What can be told of the output before any input is read, so that a
// mistake costs no time and no temporary copy: a target that cannot be
// written (73), or an input that is the output file (66), which would be
// read as it is written, for ever when it is appended to. EX_OK when
// neither.
int checkOutput(const CommandLine &line, unsigned closedAtStart)
{
    std::optional<std::pair<dev_t, ino_t>> output;
    if (line.outputFile.isEmpty()) {
        struct stat st;
        if (!isClosed(closedAtStart, STDOUT_FILENO) && ::fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode))
            output = std::pair{st.st_dev, st.st_ino};
    } else {
        const DiskFileSystem::TargetCheck check = DiskFileSystem::CheckTarget(line.outputFile);
        if (check.error != 0) {
            complain(line.outputFile, openFailureReason(line.outputFile, check.error));
            return EX_CANTCREAT;
        }
        if (check.existingFile)
            output = std::pair{check.device, check.inode};
    }
    if (!output)
        return EX_OK;
    for (const QString &input : line.inputs) {
        if (regularFileOf(input) == output) {
            complain(input == TextReader::StdinArgument() ? TextReader::StdinName() : input,
                     QStringLiteral("input file is output file"));
            return EX_NOINPUT;
        }
    }
    return EX_OK;
}

// A stretched sequence needs the counts before the first colour, so its
// inputs are read twice: what cannot be read twice is copied first, and
// the whole text is counted before the conversion when it is asked for.
std::optional<InputFailure> prepareStretch(const CommandLine &line, InputSpool &spool, StretchInputs &stretch)
{
    if (std::optional<InputFailure> failure = spool.Take(line.inputs))
        return failure;
    stretch.sources = spool.Sources();
    if (line.options.sequence == ColourSequence::StretchText) {
        qint64 total = 0;
        if (std::optional<InputFailure> failure = CountCharacters(stretch.sources, line.options.wholeCharacters, total))
            return failure;
        stretch.total = total;
    }
    return std::nullopt;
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
    case CommandLine::Action::ListPresets: return print(PresetListText(), closedAtStart);
    case CommandLine::Action::Convert: break;
    }

    PaletteModel palette;
    if (const std::optional<InputFailure> failure = makePalette(*line, palette))
        return reportInput(*failure);

    if (const std::optional<InputFailure> failure = TextReader().Check(line->inputs))
        return reportInput(*failure);
    if (const int status = checkOutput(*line, closedAtStart); status != EX_OK)
        return status;
    // The cycle reads every input once, as it comes.
    InputSpool spool;
    StretchInputs stretched;
    const StretchInputs *stretch = nullptr;
    if (line->options.sequence != ColourSequence::Cycle) {
        if (const std::optional<InputFailure> failure = prepareStretch(*line, spool, stretched))
            return reportInput(*failure);
        stretch = &stretched;
    }
    return line->outputFile.isEmpty() ? convertToStdout(*line, palette, stretch, closedAtStart)
                                      : convertToFile(*line, palette, stretch, closedAtStart);
}
