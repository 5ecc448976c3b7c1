// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/inputspool.h"

#include "cli/utf8decoder.h"
#include "common/pathbytes.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sysexits.h>
#include <unistd.h>

namespace {

// Whether an input gives the same bytes when it is opened again: a file or
// a block device, not a pipe, a FIFO, a socket or a terminal.
bool canBeReadAgain(const QString &input)
{
    if (input == TextReader::StdinArgument())
        return false;
    struct stat st;
    if (::stat(PathToBytes(input).constData(), &st) != 0)
        return true; // opening it fails, and says why, when it is read
    return S_ISREG(st.st_mode) || S_ISBLK(st.st_mode);
}

QString nameOf(const QString &input)
{
    return input == TextReader::StdinArgument() ? TextReader::StdinName() : input;
}

} // namespace

InputSpool::~InputSpool()
{
    if (m_spool >= 0)
        ::close(m_spool);
}

QByteArray InputSpool::TemporaryFolder()
{
    const QByteArray folder = qgetenv("TMPDIR");
    return folder.isEmpty() ? QByteArrayLiteral("/tmp") : folder;
}

std::optional<InputFailure> InputSpool::Take(const QStringList &inputs)
{
    for (const QString &input : inputs) {
        TextSource source{input};
        if (!canBeReadAgain(input)) {
            if (std::optional<InputFailure> failure = copy(input, source))
                return failure;
        }
        m_sources.append(source);
        // The text ends for its readers at the bad sequence: the inputs
        // after it are not needed, nor waited for.
        if (m_badText)
            break;
    }
    return std::nullopt;
}

std::optional<InputFailure> InputSpool::copy(const QString &input, TextSource &source)
{
    const bool isStdin = input == TextReader::StdinArgument();
    const int fd = isStdin ? STDIN_FILENO : OpenInputFile(input);
    if (fd < 0)
        return InputFailure{input, SystemErrorText(errno), EX_NOINPUT};
    if (std::optional<InputFailure> failure = openSpool(input)) {
        if (!isStdin)
            ::close(fd);
        return failure;
    }
    source.spool = m_spool;
    source.start = m_size;
    const std::unique_ptr<char[]> buffer(new char[TextReader::ChunkSize]);
    // The text is decoded as it is copied, only to see that it is UTF-8:
    // the copy ends with the chunk that holds the first bad sequence, and
    // reading the copy then stops there with the usual message. A wrong
    // input (random bytes, a binary file) so never fills the temporary
    // folder.
    const std::unique_ptr<char16_t[]> units(new char16_t[Utf8Decoder::RoomNeeded(TextReader::ChunkSize)]);
    Utf8Decoder decoder;
    std::optional<InputFailure> failure;
    while (!decoder.Failed()) {
        const ssize_t n = ReadSome(fd, buffer.get(), size_t(TextReader::ChunkSize));
        if (n < 0) {
            const int error = errno;
            failure = InputFailure{nameOf(input), SystemErrorText(error), error == EISDIR ? EX_NOINPUT : EX_IOERR};
            break;
        }
        if (n == 0)
            break;
        decoder.Decode(buffer.get(), n, units.get());
        failure = append(input, buffer.get(), n);
        if (failure)
            break;
    }
    if (!isStdin)
        ::close(fd);
    source.end = m_size;
    m_badText = decoder.Failed();
    return failure;
}

std::optional<InputFailure> InputSpool::openSpool(const QString &input)
{
    if (m_spool >= 0)
        return std::nullopt;
    const QByteArray folder = TemporaryFolder();
    QByteArray name = folder + "/huewhirl-XXXXXX";
    m_spool = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_spool < 0) {
        const QString reason = SystemErrorText(errno);
        return InputFailure{PathFromBytes(folder),
                            QCoreApplication::translate("huewhirl", "cannot create a temporary copy of %1 there: %2")
                                .arg(PathForDisplay(nameOf(input)), reason),
                            EX_CANTCREAT};
    }
    // Nobody else needs its name, and no file is left behind, however the
    // program ends.
    ::unlink(name.constData());
    return std::nullopt;
}

std::optional<InputFailure> InputSpool::append(const QString &input, const char *bytes, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_spool, bytes, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            const QString what = error == ENOSPC || error == EDQUOT
                ? QCoreApplication::translate("huewhirl", "no room for the temporary copy of %1 (%2)")
                : QCoreApplication::translate("huewhirl", "writing the temporary copy of %1 failed: %2");
            return InputFailure{PathFromBytes(TemporaryFolder()),
                                what.arg(PathForDisplay(nameOf(input)), SystemErrorText(error)), EX_IOERR};
        }
        bytes += n;
        size -= n;
        m_size += n;
    }
    return std::nullopt;
}
