// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

// For a test that hands a named pipe to code that must never wait on it:
// while the guard lives, someone stuck opening the FIFO for reading is let
// go after a while (the far end is opened once), so that such a fault fails
// the test instead of hanging it. Stop says whether that was needed.
class FifoGuard
{
public:
    explicit FifoGuard(const QByteArray &path, int waitMs = 10000)
        : m_thread([this, path, waitMs] {
            for (int waited = 0; waited < waitMs && !m_done; waited += 100)
                QThread::msleep(100);
            if (m_done)
                return;
            m_released = true;
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        })
    { }
    ~FifoGuard() { Stop(); }
    FifoGuard(const FifoGuard &) = delete;
    FifoGuard &operator=(const FifoGuard &) = delete;

    // True when someone was waiting on the FIFO and had to be let go.
    bool Stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_released;
    }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};
