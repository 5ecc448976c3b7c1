// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/outputsinks.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

// Loops until every byte is taken; once a write has failed, each later call refuses at once, so
// Error() keeps the first errno.
bool FdSink::TakeBytes(QByteArrayView bytes)
{
    if (m_error != 0)
        return false;
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n > 0) {
            data += n;
            left -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Standard output may come non-blocking from whoever started us.
            pollfd ready{m_fd, POLLOUT, 0};
            // A timeout of -1 waits without limit until the descriptor takes bytes again; an
            // interrupted poll also retries the write.
            if (::poll(&ready, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        // A write of no bytes sets no errno, so EIO stands for it.
        m_error = n == 0 ? EIO : errno;
        return false;
    }
    return true;
}

BufferedSink::BufferedSink(ByteSink &next, qsizetype size)
    : m_next(next)
    , m_buffer(size, Qt::Uninitialized)
{ }

bool BufferedSink::TakeBytes(QByteArrayView bytes)
{
    if (m_failed)
        return false;
    // With the default 128 KiB buffer holding 100 KiB, a 40 KiB piece flushes the 100 KiB and is
    // then copied in; a 200 KiB piece goes straight to the next sink after the flush.
    if (m_used + bytes.size() > m_buffer.size()) {
        if (!Flush())
            return false;
        if (bytes.size() >= m_buffer.size()) {
            m_failed = !m_next.TakeBytes(bytes);
            return !m_failed;
        }
    }
    std::memcpy(m_buffer.data() + m_used, bytes.data(), size_t(bytes.size()));
    m_used += bytes.size();
    return true;
}

bool BufferedSink::Flush()
{
    if (m_failed)
        return false;
    if (m_used > 0) {
        m_failed = !m_next.TakeBytes(QByteArrayView(m_buffer.constData(), m_used));
        // The buffer is emptied even when the next sink refused, since m_failed stops every later
        // call anyway.
        m_used = 0;
    }
    return !m_failed;
}
