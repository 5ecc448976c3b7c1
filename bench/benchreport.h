// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// What the benchmarks print: Google Benchmark's usual console lines, and
// each repetition's time per iteration (and counters) kept for the summary
// that compares two cases measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace BenchReport {

// Colours only on a terminal, so that logs stay plain text.
inline benchmark::ConsoleReporter::OutputOptions ConsoleOptions()
{
#if defined(__unix__) || defined(__APPLE__)
    if (isatty(STDOUT_FILENO))
        return benchmark::ConsoleReporter::OO_Defaults;
#endif
    return benchmark::ConsoleReporter::OO_Tabular;
}

// Keeps, per benchmark name, each repetition's real time per iteration in
// seconds, and each counter under "name#counter".
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    RecordingReporter()
        : ConsoleReporter(ConsoleOptions())
    { }

    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            const std::string &name = run.run_name.function_name;
            m_values[name].push_back(run.real_accumulated_time / double(run.iterations));
            for (const auto &counter : run.counters)
                m_values[name + "#" + counter.first].push_back(counter.second.value);
        }
    }

    // The median over the repetitions, or a negative value if it never ran.
    double Median(const std::string &name) const
    {
        const std::vector<double> values = sorted(name);
        const size_t n = values.size();
        if (n == 0)
            return -1.0;
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    }

    // The smallest value (the fastest repetition), or a negative value.
    double Best(const std::string &name) const
    {
        const std::vector<double> values = sorted(name);
        return values.empty() ? -1.0 : values.front();
    }

    size_t Count(const std::string &name) const
    {
        const auto found = m_values.find(name);
        return found == m_values.end() ? 0 : found->second.size();
    }

private:
    std::vector<double> sorted(const std::string &name) const
    {
        const auto found = m_values.find(name);
        std::vector<double> values;
        if (found != m_values.end())
            values = found->second;
        std::sort(values.begin(), values.end());
        return values;
    }

    std::map<std::string, std::vector<double>> m_values;
};

} // namespace BenchReport
