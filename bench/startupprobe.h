// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Start-up figures, printed by a program about itself: the milliseconds from
// the start of the process to a few marks (main entered, application made,
// window made), to the first expose of the watched window and to the event
// loop's first idle moment after it (the window painted), and the peak
// resident memory by then. One line on standard output:
//
//   startup: main=4.10 app=21.30 window=48.90 exposed=66.20 painted=71.00 maxrss_kib=61234
//
// The start of the process is HUEWHIRLER_BENCH_START_NS, CLOCK_MONOTONIC
// nanoseconds that huewhirler_startuprun takes just before it forks;
// without it, the start time the kernel keeps (/proc/self/stat, in steps of
// 10 ms). With HUEWHIRLER_BENCH_EXIT=1 the program quits once the line is
// out; with HUEWHIRLER_BENCH_CHECKS=1 it prints what exists after start-up
// first (top-level widgets, dialogs, window icons), see startupchecks.h.

#include "startupchecks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

class StartupProbe : public QObject
{
public:
    // Make it first thing in main.
    StartupProbe() { Mark("main"); }

    void Mark(const char *name) { m_marks.emplace_back(name, SinceStartMs()); }

    // Watches for the first expose of the window; call before show().
    // `extraChecks` runs with the checks, when they are asked for.
    void Watch(QWidget *window, std::function<void()> extraChecks = {})
    {
        m_window = window;
        m_extraChecks = std::move(extraChecks);
        QCoreApplication::instance()->installEventFilter(this);
    }

    static double SinceStartMs()
    {
        if (const char *start = std::getenv("HUEWHIRLER_BENCH_START_NS")) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long long nowNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
            return double(nowNs - std::atoll(start)) / 1e6;
        }
        return sinceKernelStartMs();
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_exposed && m_window && object == m_window->windowHandle()
            && m_window->windowHandle()->isExposed()) {
            m_exposed = true;
            Mark("exposed");
            // The expose is painted while it is delivered; a zero-timer
            // fires once that and whatever else was queued are done.
            QTimer::singleShot(0, this, [this] { finish(); });
        }
        return false;
    }

private:
    void finish()
    {
        Mark("painted");
        QCoreApplication::instance()->removeEventFilter(this);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::string line = "startup:";
        char part[64];
        for (const auto &[name, ms] : m_marks) {
            std::snprintf(part, sizeof part, " %s=%.2f", name, ms);
            line += part;
        }
        std::snprintf(part, sizeof part, " maxrss_kib=%ld", usage.ru_maxrss);
        line += part;
        if (qEnvironmentVariableIntValue("HUEWHIRLER_BENCH_CHECKS") == 1 && m_window) {
            StartupChecks::Print(m_window);
            if (m_extraChecks)
                m_extraChecks();
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (qEnvironmentVariableIntValue("HUEWHIRLER_BENCH_EXIT") == 1)
            QCoreApplication::exit(0);
    }

    static double sinceKernelStartMs()
    {
        // Field 22 of /proc/self/stat: clock ticks from boot to the start.
        FILE *stat = std::fopen("/proc/self/stat", "r");
        if (!stat)
            return -1.0;
        char buffer[1024] = {};
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, stat);
        std::fclose(stat);
        buffer[n] = '\0';
        const char *p = std::strrchr(buffer, ')'); // the name may hold spaces
        if (!p)
            return -1.0;
        unsigned long long startTicks = 0;
        int field = 2;
        for (const char *token = p + 1; *token && field < 22; ++token) {
            if (*token == ' ') {
                ++field;
                if (field == 22)
                    startTicks = std::strtoull(token + 1, nullptr, 10);
            }
        }
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
        return nowMs - double(startTicks) * 1e3 / double(sysconf(_SC_CLK_TCK));
    }

    std::vector<std::pair<const char *, double>> m_marks;
    QPointer<QWidget> m_window;
    std::function<void()> m_extraChecks;
    bool m_exposed = false;
};
