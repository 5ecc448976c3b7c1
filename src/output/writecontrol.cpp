// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/writecontrol.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

WriteControl::WriteControl()
{
#ifdef Q_OS_UNIX
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
#endif
}

WriteControl::~WriteControl()
{
#ifdef Q_OS_UNIX
    for (int fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
#endif
}

void WriteControl::Cancel()
{
    if (m_cancelled.exchange(true, std::memory_order_acq_rel))
        return;
#ifdef Q_OS_UNIX
    if (m_wake[1] >= 0) {
        const char byte = 1;
        (void)!::write(m_wake[1], &byte, 1);
    }
#endif
}
