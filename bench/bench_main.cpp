// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The converter benchmark: how fast BuildHtml turns a large text into HTML,
// in MiB/s of input and relative to the physical limit, a memcpy of the same
// number of output bytes timed in the same run (1.0 would be as fast as
// copying the output; the aim is 0.8 or better).
//
// Run it with `cmake --build <build dir> --target bench`, or run
// huewhirler_bench directly (the usual --benchmark_* flags work, e.g.
// --benchmark_filter=all_options). It is never a test and always exits 0
// unless the set-up itself fails.

#include "benchreport.h"
#include "benchtext.h"
#include "html/buildhtml.h"
#include "palette/palettemodel.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double MiB = 1024.0 * 1024.0;

// The required case: 16 MiB of text (16 Mi characters, ASCII, so 16 MiB as a
// file and 32 MiB as a UTF-16 QString), all three options on.
constexpr qsizetype MainInputChars = 16 * 1024 * 1024;
// The small extra case: 1 MiB of the same kind of text, no options.
constexpr qsizetype PlainInputChars = 1024 * 1024;

constexpr std::uint32_t TextSeed = 0x48756557; // "HueW"

// Made-up words with CR LF line breaks about every 70 characters.
QString makeText(qsizetype length, std::uint32_t seed)
{
    return BenchText::Make(length, seed, "\r\n");
}

// One conversion case and its memcpy reference: the output of one call is
// kept as the copy's source, and the destination is allocated and touched
// up front so that the copy measures moving the bytes and nothing else.
struct Case
{
    std::string name;
    QString text;
    ConvertOptions options;
    PaletteModel palette;
    QString output;
    size_t outputBytes = 0;
    std::unique_ptr<char[]> copyTarget;

    Case(std::string caseName, qsizetype inputChars, std::uint32_t seed, ConvertOptions caseOptions)
        : name(std::move(caseName))
        , text(makeText(inputChars, seed))
        , options(caseOptions)
    {
        output = BuildHtml(text, options, palette);
        outputBytes = size_t(output.size()) * sizeof(char16_t);
        copyTarget.reset(new char[outputBytes]);
        std::memset(copyTarget.get(), 0x5a, outputBytes);
    }

    std::string convertName() const { return "BuildHtml/" + name; }
    std::string copyName() const { return "memcpy_of_output/" + name; }
};

void runBuildHtml(benchmark::State &state, const Case *c)
{
    for (auto _ : state) {
        QString html = BuildHtml(c->text, c->options, c->palette);
        benchmark::DoNotOptimize(html.constData());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * c->text.size()); // input, as ASCII bytes
}

void runMemcpy(benchmark::State &state, const Case *c)
{
    const char *source = reinterpret_cast<const char *>(c->output.constData());
    char *target = c->copyTarget.get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(target);
        benchmark::DoNotOptimize(source);
        std::memcpy(target, source, c->outputBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(c->outputBytes));
}

void registerCase(const Case &c, double minTime, int repetitions)
{
    benchmark::RegisterBenchmark(c.convertName().c_str(), runBuildHtml, &c)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(minTime)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(false);
    benchmark::RegisterBenchmark(c.copyName().c_str(), runMemcpy, &c)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(minTime)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(false);
}

// Returns the ratio, or a negative value if either side did not run.
double printSummary(const Case &c, const BenchReport::RecordingReporter &reporter, bool prominent)
{
    const double convert = reporter.Median(c.convertName());
    const double copy = reporter.Median(c.copyName());
    const double inputMiB = double(c.text.size()) / MiB;
    const double outputMiB = double(c.outputBytes) / MiB;
    const char *indent = prominent ? "" : "  ";

    std::printf("%s%s: input %.1f MiB (%lld ASCII characters, %.1f MiB as UTF-16), options "
                "Colorize=%d CapsLockOn=%d FirstLetterLarger=%d, default palette\n",
                indent, c.name.c_str(), inputMiB, static_cast<long long>(c.text.size()), inputMiB * 2,
                c.options.colorize, c.options.capsLockOn, c.options.firstLetterLarger);
    std::printf("%soutput: %.1f MiB (%lld UTF-16 units)\n", indent, outputMiB, static_cast<long long>(c.output.size()));
    if (convert <= 0.0 || copy <= 0.0) {
        std::printf("%s(not measured in this run; check --benchmark_filter)\n\n", indent);
        return -1.0;
    }
    const double ratio = copy / convert;
    std::printf("%sBuildHtml: %.1f MiB/s of input\n", indent, inputMiB / convert);
    std::printf("%smemcpy of output: %.2f ms; BuildHtml: %.2f ms; speed relative to memcpy: %.3f\n", indent, copy * 1e3,
                convert * 1e3, ratio);
    const double bestConvert = reporter.Best(c.convertName());
    const double bestCopy = reporter.Best(c.copyName());
    std::printf("%s  (medians of %zu and %zu repetitions; fastest repetitions: memcpy %.2f ms, "
                "BuildHtml %.2f ms, ratio %.3f)\n\n",
                indent, reporter.Count(c.copyName()), reporter.Count(c.convertName()), bestCopy * 1e3,
                bestConvert * 1e3, bestCopy / bestConvert);
    return ratio;
}

} // namespace

int main(int argc, char **argv)
{
    // Repetitions run back to back (no --benchmark_enable_random_interleaving):
    // on virtual machines that hand freed memory back to the host, a pause
    // between two conversions makes the next one pay for fresh host memory.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::printf("Generating the texts and converting them once...\n");
    std::fflush(stdout);
    const Case mainCase("all_options_16MiB", MainInputChars, TextSeed, ConvertOptions{true, true, true});
    const Case plainCase("plain_1MiB", PlainInputChars, TextSeed + 1, ConvertOptions{false, false, false});

    registerCase(mainCase, 1.0, 5);
    registerCase(plainCase, 0.5, 5);

    BenchReport::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n==== Huewhirler converter benchmark (medians) ====\n");
    const double ratio = printSummary(mainCase, reporter, true);
    if (ratio > 0.0) {
        std::printf("Required figure: speed relative to memcpy = %.3f (aim: 0.8 or better%s)\n\n", ratio,
                    ratio >= 0.8 ? ", met" : ", NOT met");
    }
    std::printf("Extra, smaller case:\n");
    printSummary(plainCase, reporter, false);
    return 0;
}
