// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QtGlobal>

#include <atomic>

// Shared between a write running on one thread and the window on another:
// how far the write has got, and the user's wish to stop it. Cancel wakes a
// write that waits for a slow reader (a pipe), through a handle that the
// writer watches beside its file.
class WriteControl
{
public:
    WriteControl();
    ~WriteControl();
    WriteControl(const WriteControl &) = delete;
    WriteControl &operator=(const WriteControl &) = delete;

    // From any thread; the write stops at its next step and leaves an
    // existing ordinary file as it was.
    void Cancel();
    bool IsCancelled() const { return m_cancelled.load(std::memory_order_acquire); }

    void AddWritten(qint64 bytes) { m_written.fetch_add(bytes, std::memory_order_relaxed); }
    qint64 Written() const { return m_written.load(std::memory_order_relaxed); }

    // A file descriptor that becomes readable once Cancel has been called,
    // to wait on beside the file (poll); -1 where there is none.
    int WakeHandle() const { return m_wake[0]; }

    // How the writer goes about the target, for a message once the write
    // has ended: whether a failure left an old file as it was.
    enum class Method {
        Unknown, // nothing chosen yet (the path itself failed)
        NewFile, // nothing was there: a new file, put in place when whole
        Replace, // an ordinary file, replaced when the new one is whole
        InPlace, // a device, a pipe or a descriptor, written as it goes
    };
    void SetMethod(Method method) { m_method.store(method, std::memory_order_relaxed); }
    Method GetMethod() const { return m_method.load(std::memory_order_relaxed); }

    // The errno of the step that failed, set by the writer; 0 when none was
    // noted (a cancel, or content that stopped of its own accord).
    void SetError(int error) { m_error.store(error, std::memory_order_relaxed); }
    int Error() const { return m_error.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<qint64> m_written{0};
    std::atomic<Method> m_method{Method::Unknown};
    std::atomic<int> m_error{0};
    int m_wake[2] = {-1, -1};
};
