// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/droppedtextfile.h"

#include "common/filedescriptor.h"
#include "common/filekind.h"
#include "common/pathbytes.h"
#include "output/writecontrol.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DroppedTextFile {

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Appends the file's text to `text`; the failure's words, or an empty
// string when all went well (or the control was cancelled).
QString readOne(const QString &path, QString &text, qint64 &left, qint64 maxBytes, WriteControl &control)
{
    // Without blocking, and checked again on the open file: a node that
    // turned into a pipe since the check is refused, not waited on.
    const FileDescriptor fd(::open(PathToBytes(path).constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return UnreadableMessage(path, systemText(errno));
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0)
        return UnreadableMessage(path, systemText(errno));
    if (!S_ISREG(st.st_mode))
        return NotRegularMessage(path, DescribeFileKind(KindOfMode(st.st_mode)));

    QStringDecoder decoder(QStringDecoder::Utf8);
    constexpr qsizetype Chunk = 256 * 1024;
    QByteArray bytes(Chunk, Qt::Uninitialized);
    for (;;) {
        if (control.IsCancelled())
            return QString();
        const ssize_t n = ::read(fd.Get(), bytes.data(), size_t(Chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return UnreadableMessage(path, systemText(errno));
        if (n == 0)
            break;
        if (n > left)
            return TooLargeMessage(path, maxBytes);
        left -= n;
        control.AddWritten(n);
        text += decoder.decode(QByteArrayView(bytes.constData(), n));
        if (decoder.hasError())
            return NotUtf8Message(path);
    }
    // A sequence cut short by the end of the file is no UTF-8 either.
    text += decoder.decode(QByteArrayView());
    return decoder.hasError() ? NotUtf8Message(path) : QString();
}

} // namespace

QString NotRegularMessage(const QString &path, const QString &kind)
{
    if (kind.isEmpty())
        return QCoreApplication::translate("DroppedTextFile", "%1 is not a regular file; nothing was inserted.")
            .arg(path);
    return QCoreApplication::translate("DroppedTextFile", "%1 is not a regular file but %2; nothing was inserted.")
        .arg(path, kind);
}

QString TooLargeMessage(const QString &path, qint64 maxBytes)
{
    return QCoreApplication::translate("DroppedTextFile",
                                       "%1 is larger than the text box takes at once (%2 MiB); nothing was inserted.")
        .arg(path)
        .arg(maxBytes >> 20);
}

QString UnreadableMessage(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("DroppedTextFile", "%1 could not be read (%2); nothing was inserted.")
        .arg(path, reason);
}

QString NotUtf8Message(const QString &path)
{
    return QCoreApplication::translate("DroppedTextFile", "%1 is not UTF-8 text; nothing was inserted.").arg(path);
}

std::optional<QString> Refusal(const QStringList &paths, qint64 maxBytes)
{
    qint64 total = 0;
    for (const QString &path : paths) {
        struct stat st;
        // stat, never open: a named pipe with no writer would block the open.
        if (::stat(PathToBytes(path).constData(), &st) != 0)
            return UnreadableMessage(path, systemText(errno));
        if (!S_ISREG(st.st_mode))
            return NotRegularMessage(path, DescribeFileKind(KindOfMode(st.st_mode)));
        total += st.st_size;
        if (total > maxBytes)
            return TooLargeMessage(path, maxBytes);
    }
    return std::nullopt;
}

Result Read(const QStringList &paths, WriteControl &control, qint64 maxBytes)
{
    Result result;
    QString text;
    qint64 left = maxBytes;
    for (const QString &path : paths) {
        result.failure = readOne(path, text, left, maxBytes, control);
        if (!result.failure.isEmpty() || control.IsCancelled())
            return result;
    }
    result.text = std::move(text);
    return result;
}

} // namespace DroppedTextFile
