// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Runs programs that report their own start-up (StartupProbe) many times
// and prints the medians: milliseconds from just before the fork to each of
// the program's marks (main entered, application made, window made, window
// first exposed, window painted), to the end of the process, and the peak
// resident memory of the whole process (wait4's ru_maxrss).
//
//   huewhirler_startuprun [--runs N] [--warmup N] [--timeout S] [--stderr] NAME=PROGRAM...
//
// Each round runs every program once, the order turning from round to round;
// the warm-up rounds (default 2: page cache, font cache) are not counted.
// The platform is whatever QT_QPA_PLATFORM (and DISPLAY) say. The programs'
// own messages (standard error) are dropped unless --stderr is given.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct Program
{
    std::string name;
    std::string path;
    std::map<std::string, std::vector<double>> values; // mark -> one value per run
    std::map<std::string, std::vector<double>> phases; // "app->window" -> one value per run
    int failures = 0;
};

// The order the marks are printed in; others follow.
const std::vector<std::string> kMarkOrder = {"main", "app", "window", "exposed", "painted", "exit", "maxrss_mib"};

bool runOnce(Program &program, bool counted, int timeoutSeconds, bool keepStderr)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        return false;
    }
    const long long start = monotonicNs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return false;
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        if (!keepStderr) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0)
                dup2(null, STDERR_FILENO);
        }
        setenv("HUEWHIRLER_BENCH_START_NS", std::to_string(start).c_str(), 1);
        setenv("HUEWHIRLER_BENCH_EXIT", "1", 1);
        char *const argv[] = {const_cast<char *>(program.path.c_str()), nullptr};
        execv(program.path.c_str(), argv);
        std::perror("execv");
        _exit(127);
    }
    close(fds[1]);

    std::string output;
    bool timedOut = false;
    const long long deadline = start + (long long)timeoutSeconds * 1000000000LL;
    for (;;) {
        const long long left = (deadline - monotonicNs()) / 1000000;
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd pfd{fds[0], POLLIN, 0};
        const int ready = poll(&pfd, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        output.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    const double exitMs = double(monotonicNs() - start) / 1e6;

    std::map<std::string, double> marks;
    std::istringstream lines(output);
    std::string line;
    bool reported = false;
    while (std::getline(lines, line)) {
        if (line.rfind("startup:", 0) != 0)
            continue;
        reported = true;
        std::istringstream words(line.substr(8));
        std::string word;
        while (words >> word) {
            const size_t eq = word.find('=');
            if (eq != std::string::npos && word.substr(0, eq) != "maxrss_kib")
                marks[word.substr(0, eq)] = std::atof(word.c_str() + eq + 1);
        }
    }
    if (timedOut || !reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(),
                     timedOut        ? "timed out"
                         : !reported ? "printed no start-up line"
                                     : "failed");
        ++program.failures;
        return false;
    }
    if (!counted)
        return true;
    marks["exit"] = exitMs;
    marks["maxrss_mib"] = double(usage.ru_maxrss) / 1024.0;
    for (const auto &[mark, value] : marks)
        program.values[mark].push_back(value);
    // Each phase of this run (the time from one mark to the next), so that
    // the medians of the phases are not thrown by a slow start of one run.
    const char *previous = nullptr;
    for (const char *mark : {"main", "app", "window", "exposed", "painted"}) {
        if (!marks.count(mark))
            continue;
        if (previous)
            program.phases[std::string(previous) + "->" + mark].push_back(marks[mark] - marks[previous]);
        previous = mark;
    }
    // From main to the expose: without the loading of the program and its
    // libraries, which varies most from run to run.
    if (marks.count("main") && marks.count("exposed"))
        program.phases["main->exposed"].push_back(marks["exposed"] - marks["main"]);
    return true;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void usage()
{
    std::fprintf(stderr,
                 "usage: huewhirler_startuprun [--runs N] [--warmup N] [--timeout S] [--stderr] "
                 "NAME=PROGRAM...\n");
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 20;
    int warmup = 2;
    int timeout = 60;
    bool keepStderr = false;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--runs" || arg == "--warmup" || arg == "--timeout") && i + 1 < argc) {
            const int value = std::atoi(argv[++i]);
            (arg == "--runs" ? runs : arg == "--warmup" ? warmup : timeout) = value;
        } else if (arg == "--stderr") {
            keepStderr = true;
        } else if (arg.find('=') != std::string::npos && arg[0] != '-') {
            Program program;
            program.name = arg.substr(0, arg.find('='));
            program.path = arg.substr(arg.find('=') + 1);
            programs.push_back(program);
        } else {
            usage();
            return 2;
        }
    }
    if (programs.empty() || runs < 1) {
        usage();
        return 2;
    }

    for (int round = 0; round < warmup + runs; ++round) {
        for (size_t k = 0; k < programs.size(); ++k)
            runOnce(programs[(k + size_t(round)) % programs.size()], round >= warmup, timeout, keepStderr);
    }

    const char *platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("Start-up, platform %s%s%s: medians of %d runs each (after %d warm-up), "
                "milliseconds from the fork; peak memory in MiB\n",
                platform ? platform : "(default)", std::getenv("DISPLAY") ? ", DISPLAY=" : "",
                std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "", runs, warmup);
    std::vector<std::string> columns;
    for (const std::string &mark : kMarkOrder) {
        for (const Program &program : programs) {
            if (program.values.count(mark)) {
                columns.push_back(mark);
                break;
            }
        }
    }
    std::printf("  %-10s", "program");
    for (const std::string &column : columns)
        std::printf(" %10s", column.c_str());
    std::printf(" %8s\n", "failed");
    for (const Program &program : programs) {
        std::printf("  %-10s", program.name.c_str());
        for (const std::string &column : columns) {
            const auto found = program.values.find(column);
            if (found == program.values.end())
                std::printf(" %10s", "-");
            else
                std::printf(" %10.2f", median(found->second));
        }
        std::printf(" %8d\n", program.failures);
    }
    std::printf("Phases (medians of each run's time from one mark to the next), ms:\n");
    for (const Program &program : programs) {
        std::printf("  %-10s", program.name.c_str());
        for (const char *phase : {"main->app", "app->window", "window->exposed", "exposed->painted", "main->exposed"}) {
            const auto found = program.phases.find(phase);
            if (found != program.phases.end())
                std::printf("  %s %.2f", phase, median(found->second));
        }
        std::printf("\n");
    }
    for (const Program &program : programs) {
        const auto found = program.values.find("exposed");
        if (found == program.values.end() || found->second.empty())
            continue;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        std::printf("  %s exposed: fastest %.2f, slowest %.2f ms over %zu runs\n", program.name.c_str(), sorted.front(),
                    sorted.back(), sorted.size());
    }
    // The first program against each of the others.
    for (size_t other = 1; other < programs.size(); ++other) {
        const Program &a = programs[0];
        const Program &b = programs[other];
        for (const char *mark : {"exposed", "painted", "maxrss_mib"}) {
            const auto fa = a.values.find(mark);
            const auto fb = b.values.find(mark);
            if (fa == a.values.end() || fb == b.values.end())
                continue;
            const double ma = median(fa->second);
            const double mb = median(fb->second);
            std::printf("  %s / %s, %s: %.2f (%+.2f)\n", a.name.c_str(), b.name.c_str(), mark, ma / mb, ma - mb);
        }
    }
    int failures = 0;
    for (const Program &program : programs)
        failures += program.failures;
    return failures == 0 ? 0 : 1;
}
