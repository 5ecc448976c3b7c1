// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Timing what a key (or a paste) costs the window, for the interface
// benchmarks: how long each delivery from the event loop takes, how long
// until a widget has repainted and the event loop is idle again, and
// percentiles of the times.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace KeyTiming {

// Times each delivery from the event loop of the window's thread; a nested
// delivery counts in the outer one, so that the times are how long the
// window could not answer anything else. Qt calls notify() in every thread
// that delivers an event (the Preview's page thread sends its objects'
// events too): those pass untimed, and only the window's thread touches the
// timing.
class TimingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (QThread::currentThread() != m_windowThread)
            return QApplication::notify(receiver, event);
        if (m_depth > 0)
            return deliver(receiver, event);
        Delivering();
        QElapsedTimer timer;
        timer.start();
        const bool result = deliver(receiver, event);
        Delivered(double(timer.nsecsElapsed()) / 1e6);
        return result;
    }

protected:
    // Before each outer delivery.
    virtual void Delivering() { }
    // After each outer delivery, with its milliseconds.
    virtual void Delivered(double ms) = 0;

private:
    bool deliver(QObject *receiver, QEvent *event)
    {
        struct Depth
        {
            int &depth;
            explicit Depth(int &d)
                : depth(d)
            {
                ++depth;
            }
            ~Depth() { --depth; }
        } depth(m_depth);
        return QApplication::notify(receiver, event);
    }

    // Set once, in the thread that makes the application: the window's.
    QThread *const m_windowThread = QThread::currentThread();
    int m_depth = 0; // the window's thread's alone
};

// Keeps the longest delivery since ResetLongest().
class LongestEventApplication : public TimingApplication
{
public:
    using TimingApplication::TimingApplication;

    void ResetLongest() { m_longestMs = 0.0; }
    double LongestMs() const { return m_longestMs; }

protected:
    void Delivered(double ms) override { m_longestMs = std::max(m_longestMs, ms); }

private:
    double m_longestMs = 0.0;
};

// Lets everything pending run, then waits a little for late timers.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// Calls back when the watched widget gets a paint event.
class PaintWatcher : public QObject
{
public:
    PaintWatcher(QWidget *watched, std::function<void()> onPaint)
        : m_watched(watched)
        , m_onPaint(std::move(onPaint))
    {
        m_watched->installEventFilter(this);
    }
    ~PaintWatcher() override { m_watched->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_watched && event->type() == QEvent::Paint)
            m_onPaint();
        return false;
    }

private:
    QWidget *m_watched;
    std::function<void()> m_onPaint;
};

// Waits until `widget` has repainted and the event loop is idle again: a
// zero-timer started by that paint has fired. Made before the action (so
// that its own set-up is not timed), then the clock starts, the action
// runs, and Wait() returns once the window is idle.
class IdleWait
{
public:
    IdleWait(QWidget *widget, int limitMs)
        : m_watcher(widget, [this] { painted(); })
    {
        m_guard.setSingleShot(true);
        QObject::connect(&m_guard, &QTimer::timeout, &m_loop, [this] {
            m_timedOut = true;
            m_loop.quit();
        });
        m_guard.start(limitMs);
    }

    // False when the limit came first.
    bool Wait()
    {
        if (!m_idle && !m_timedOut)
            m_loop.exec();
        return !m_timedOut;
    }

private:
    void painted()
    {
        if (m_armed)
            return;
        m_armed = true;
        QTimer::singleShot(0, &m_loop, [this] {
            m_idle = true;
            m_loop.quit();
        });
    }

    QEventLoop m_loop;
    bool m_armed = false;
    bool m_idle = false;
    bool m_timedOut = false;
    PaintWatcher m_watcher;
    QTimer m_guard;
};

// The value below which a share `p` (0 to 1) of the values lie: the nearest
// rank, so 0.5 of 2n values is the upper middle one and 1.0 the largest.
inline double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

} // namespace KeyTiming
