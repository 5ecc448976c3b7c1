// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "html/fragmentsink.h"

#include <QByteArray>

// Writes bytes to a file descriptor (standard output): every byte, after
// interrupted and partial writes, waiting when the descriptor is
// non-blocking and full. A failed write (a full disk, a reader that has
// gone: EPIPE, with SIGPIPE ignored) refuses the bytes and keeps errno.
class FdSink : public ByteSink
{
public:
    explicit FdSink(int fd)
        : m_fd(fd)
    { }
    bool TakeBytes(QByteArrayView bytes) override;
    // The errno of the failed write; 0 when none failed.
    int Error() const { return m_error; }

private:
    int m_fd;
    int m_error = 0;
};

// Gathers small pieces into large writes, so that a fragment of gigabytes
// takes few system calls. Pieces at least as large as the buffer go
// straight through.
class BufferedSink : public ByteSink
{
public:
    static constexpr qsizetype DefaultSize = 128 * 1024;

    explicit BufferedSink(ByteSink &next, qsizetype size = DefaultSize);
    bool TakeBytes(QByteArrayView bytes) override;
    // Hands on what is gathered; false when the next sink refused it.
    bool Flush();

private:
    ByteSink &m_next;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    bool m_failed = false;
};
