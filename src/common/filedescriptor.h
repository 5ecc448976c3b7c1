// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <unistd.h>

// A descriptor of the system's, closed at the end of its scope: every way
// out of a function that opened it closes it.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    // The descriptor, -1 when the open failed.
    int Get() const { return m_fd; }

private:
    int m_fd;
};
