// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/platform/windowthread.h"

#include "output/writecontrol.h"

#include <QObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Shared by the waiting worker and the job queued to the other thread,
// which may outlive the wait.
struct Handoff
{
    std::mutex mutex;
    std::condition_variable ran;
    bool started = false;
    bool done = false;
    bool abandoned = false;
};

} // namespace

bool RunOnThreadOf(QObject *context, const std::function<void()> &job, WriteControl &control)
{
    if (QThread::currentThread() == context->thread()) {
        job();
        return !control.IsCancelled();
    }
    auto handoff = std::make_shared<Handoff>();
    QMetaObject::invokeMethod(
        context,
        [handoff, job] {
            {
                const std::lock_guard<std::mutex> lock(handoff->mutex);
                if (handoff->abandoned)
                    return;
                handoff->started = true;
            }
            job();
            const std::lock_guard<std::mutex> lock(handoff->mutex);
            handoff->done = true;
            handoff->ran.notify_one();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(handoff->mutex);
    while (!handoff->done) {
        // The control's cancel wakes no condition variable: looked at often.
        // A job that has started is waited for to its end, as it may use
        // what the caller holds (a slice of text on its stack).
        if (control.IsCancelled() && !handoff->started) {
            handoff->abandoned = true;
            return false;
        }
        handoff->ran.wait_for(lock, std::chrono::milliseconds(20));
    }
    return !control.IsCancelled();
}
