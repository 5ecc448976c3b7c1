// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/textreader.h"

#include "common/pathbytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sysexits.h>
#include <unistd.h>

namespace {

QString displayName(const QString &input)
{
    return input == TextReader::StdinArgument() ? TextReader::StdinName() : input;
}

// read(2) that carries on after a signal, and waits for more when the
// descriptor is non-blocking and empty: standard input may come so from
// whoever started us, and its writer may be slower than we are.
ssize_t readSome(int fd, char *buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return n;
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, -1) < 0 && errno != EINTR)
            return -1;
    }
}

} // namespace

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int OpenInputFile(const QString &path)
{
    const int fd = ::open(PathToBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

TextReader::TextReader()
    : m_bytes(new char[ChunkSize])
    , m_units(new char16_t[Utf8Decoder::RoomNeeded(ChunkSize)])
    , m_normalised(new char16_t[LineBreaks::RoomNeeded(Utf8Decoder::RoomNeeded(ChunkSize))])
{ }

TextReader::~TextReader() = default;

std::optional<InputFailure> TextReader::Check(const QStringList &inputs) const
{
    for (const QString &input : inputs) {
        if (input == StdinArgument())
            continue;
        // Looked at, not opened: opening a named pipe would wake its writer,
        // and closing it again could leave that writer with a broken pipe.
        const QByteArray path = PathToBytes(input);
        struct stat st;
        int error = 0;
        if (::stat(path.constData(), &st) != 0)
            error = errno;
        else if (S_ISDIR(st.st_mode))
            error = EISDIR;
        else if (::faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) != 0)
            error = errno;
        if (error != 0)
            return InputFailure{input, SystemErrorText(error), EX_NOINPUT};
    }
    return std::nullopt;
}

bool TextReader::Read(const QStringList &inputs, const Consumer &consume)
{
    m_failure.reset();
    for (const QString &input : inputs) {
        const bool isStdin = input == StdinArgument();
        const int fd = isStdin ? STDIN_FILENO : OpenInputFile(input);
        if (fd < 0) {
            m_failure = InputFailure{input, SystemErrorText(errno), EX_NOINPUT};
            return false;
        }
        const bool read = readOne(fd, displayName(input), consume);
        if (!isStdin)
            ::close(fd);
        if (!read)
            return false;
    }
    return true;
}

bool TextReader::readOne(int fd, const QString &name, const Consumer &consume)
{
    Utf8Decoder decoder;
    m_breaks.StartFile();
    m_fileStart = true;
    for (;;) {
        const ssize_t n = readSome(fd, m_bytes.get(), ChunkSize);
        if (n < 0) {
            const int error = errno;
            m_failure = InputFailure{name, SystemErrorText(error), error == EISDIR ? EX_NOINPUT : EX_IOERR};
            return false;
        }
        if (n == 0)
            break;
        char16_t *const end = decoder.Decode(m_bytes.get(), n, m_units.get());
        if (!hand(end, consume))
            return false;
        if (decoder.Failed())
            break;
    }
    if (!decoder.Finish()) {
        const qint64 offset = decoder.ErrorOffset();
        const QString what = decoder.FailedAtEnd()
            ? QStringLiteral("incomplete UTF-8 sequence at the end, byte offset %1 (line %2)")
            : QStringLiteral("invalid UTF-8 at byte offset %1 (line %2)");
        m_failure = InputFailure{name, what.arg(offset).arg(m_breaks.Line()), EX_DATAERR};
        return false;
    }
    return true;
}

bool TextReader::hand(char16_t *end, const Consumer &consume)
{
    const char16_t *begin = m_units.get();
    if (m_fileStart && begin != end) {
        m_fileStart = false;
        if (*begin == 0xFEFF)
            ++begin;
    }
    if (begin == end)
        return true;
    char16_t *const normalisedEnd = m_breaks.Normalise(begin, end - begin, m_normalised.get());
    return consume(QStringView(m_normalised.get(), normalisedEnd - m_normalised.get()));
}
