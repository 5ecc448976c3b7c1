// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// The reading end of a FIFO for tests, opened before anybody writes to it
// (so that a writer's open succeeds), and a reader on a thread of its own
// that reads `limit` bytes and then lets go; with a limit of -1 it holds the
// pipe open and never reads. Header-only, POSIX.

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <utility>

// The reading end of a FIFO, opened before anybody writes to it, and a
// reader on a thread of its own that reads `limit` bytes (-1: never reads)
// and then lets go.
class FifoReader
{
public:
    FifoReader(const QString &fifo, qint64 limit)
        : m_fd(::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
        , m_opened(m_fd >= 0)
    {
        if (m_fd < 0 || limit < 0)
            return;
        m_thread = std::thread([this, limit] {
            qint64 done = 0;
            char buffer[64];
            while (done < limit) {
                pollfd wait{m_fd, POLLIN, 0};
                if (::poll(&wait, 1, 10000) <= 0)
                    break;
                const ssize_t n = ::read(m_fd, buffer, size_t(std::min<qint64>(sizeof buffer, limit - done)));
                if (n <= 0 && errno != EAGAIN)
                    break;
                if (n > 0)
                    done += n;
            }
            m_read = done;
            ::close(std::exchange(m_fd, -1));
        });
    }
    ~FifoReader()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool IsOpen() const { return m_opened; }
    qint64 BytesRead()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_read;
    }

private:
    int m_fd;
    const bool m_opened;
    std::thread m_thread;
    qint64 m_read = 0;
};
