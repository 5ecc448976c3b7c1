// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The interface benchmark: what the window adds around the converter.
//
// 1. Save To Clipboard and Save To File of a 1 MiB text, through a real Form1
//    and its real menu actions, all three options ticked. The save dialog
//    and the overwrite question are answered in advance (a path in a
//    temporary folder, Yes); the file writing (DiskFileSystem) and the
//    clipboard are the real ones. Each is given as a ratio to BuildHtml of
//    the same text, options and palette timed in the same run (the aim is
//    2.0 or less), with the parts on the way timed one by one: the text taken
//    out of Text1, the UTF-8 encoding, the file writing with and without the
//    file's own fsync (the rename and the folder's sync stay: on ext4 they
//    flush the new file's data all the same), and the clipboard.
// 2. Pasting 1 MiB (a line break about every 70 characters) into Text1 with
//    Ctrl+V, against the same paste into a plain QPlainTextEdit of the same
//    settings (no wrap, both scroll bars, the same font) alone in a plain
//    window, the two in turns within each iteration (so that a slow moment
//    of the machine hits both): the time until the event loop is idle again
//    (the text box repainted and a zero-timer fired after that), the longest
//    single event delivery in between, and the page faults of the paste
//    (memory new to the process, very costly under virtualisation).
//
// glibc's malloc moves its thresholds (when to map fresh memory, when to
// give it back) with what the process did before, so the same paste into
// one box could pay for a few MiB of fresh pages every time and into the
// other box for none, depending only on the order of the benchmarks. The
// benchmark fixes the thresholds at glibc's own upper values (32 MiB to
// map, 64 MiB to give back) so that repeated work costs the same;
// HUEWHIRLER_BENCH_MALLOC=dynamic keeps glibc's moving thresholds. The large
// buffers of saving are above them either way.
//
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.
// Run it with `cmake --build <build dir> --target bench_ui`, or run
// huewhirler_uibench directly (the usual --benchmark_* flags work, e.g.
// --benchmark_filter=Paste --benchmark_enable_random_interleaving=true; 7
// repetitions unless --benchmark_repetitions says otherwise).
// HUEWHIRLER_BENCH_DIR names the folder for the temporary files (default:
// the system's temporary folder); the sync to disk costs what that folder's
// disk costs. It is never a test and always exits 0 unless the set-up
// itself fails.

#include "benchreport.h"
#include "benchtext.h"
#include "keytiming.h"
#include "output/diskfilesystem.h"
#include "support/fakesaveplatform.h"
#include "support/savedfiles.h"
#include "ui/mainwindow/form1.h"
#include "ui/mainwindow/windowdesign.h"
#include "ui/platform/qtclipboard.h"
#include "ui/platform/qtwriterunner.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr qsizetype TextChars = 1024 * 1024;
constexpr std::uint32_t SaveSeed = 0x48756558;
constexpr std::uint32_t PasteSeed = 0x48756559;

// How long the window could not answer anything else.
using BenchApplication = KeyTiming::LongestEventApplication;

BenchApplication *benchApp()
{
    return static_cast<BenchApplication *>(QCoreApplication::instance());
}

// Minor page faults of the process so far (memory new to it), or 0.
double minorFaults()
{
#if defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        return double(usage.ru_minflt);
#endif
    return 0.0;
}

// The real window with saving answered in advance, a 1 MiB text in Text1
// and all three options ticked; and a plain text box alone in a plain
// window, for the paste.
struct Fixture
{
    QTemporaryDir folder;
    FakeSaveDialog dialog;
    FakeMessageBoxes messages;
    FakeOpenDialog openDialog;
    // The real disk, clipboard and runner, as the program has them.
    DiskFileSystem files;
    QtClipboard clipboard;
    QtWriteRunner runner{nullptr};
    PaletteModel palette; // the window's, which the benchmark leaves as it starts
    std::unique_ptr<Form1> form;
    QPlainTextEdit *text1 = nullptr;
    QAction *saveClipboard = nullptr;
    QAction *saveFile = nullptr;
    QString text;      // as Text1 hands it over: CR LF line breaks
    QString pasteText; // as the clipboard holds it: LF line breaks
    ConvertOptions options;
    QString fragment; // BuildHtml of text and options
    QByteArray fileBytes;
    QString savePath;
    QString partsPath;

    std::unique_ptr<QWidget> plainWindow;
    QPlainTextEdit *plainEdit = nullptr;

    explicit Fixture(const QString &folderTemplate)
        : folder(folderTemplate)
    { }
};

Fixture *fixture = nullptr;

bool fail(const char *what)
{
    std::fprintf(stderr, "huewhirler_uibench: %s\n", what);
    return false;
}

bool setUp()
{
    const QString base = qEnvironmentVariableIsEmpty("HUEWHIRLER_BENCH_DIR")
        ? QDir::tempPath()
        : qEnvironmentVariable("HUEWHIRLER_BENCH_DIR");
    fixture = new Fixture(QDir(base).filePath(QStringLiteral("huewhirler-uibench-XXXXXX")));
    Fixture &f = *fixture;
    if (!f.folder.isValid())
        return fail("cannot make the temporary folder");
    f.savePath = f.folder.filePath(QStringLiteral("fragment.txt"));
    f.partsPath = f.folder.filePath(QStringLiteral("parts.txt"));
    f.dialog.AnswerPath(f.savePath);
    f.messages.answerYes = true;

    f.form = std::make_unique<Form1>(SavePlatform{f.dialog, f.openDialog, f.messages, f.files, f.clipboard, f.runner});
    f.runner.SetParent(f.form.get());
    f.text1 = f.form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    f.saveClipboard = f.form->findChild<QAction *>(QStringLiteral("Saveclipboard"));
    f.saveFile = f.form->findChild<QAction *>(QStringLiteral("Savefile"));
    if (!f.text1 || !f.saveClipboard || !f.saveFile)
        return fail("Text1, Saveclipboard or Savefile is missing");

    // The plain box: the settings of Text1 and nothing else, at the same
    // place in a window of the same size. It is given the same text at the
    // same time as Text1, so that both boxes have the same history (which
    // decides where malloc puts their blocks when they grow again).
    f.plainWindow = std::make_unique<QWidget>();
    f.plainWindow->setFixedSize(f.form->size());
    f.plainEdit = new QPlainTextEdit(f.plainWindow.get());
    f.plainEdit->setGeometry(f.text1->geometry());
    f.plainEdit->setFont(f.text1->font()); // the font Form1 chose, after its stand-ins
    f.plainEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    f.plainEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    f.plainEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    f.text = BenchText::Make(TextChars, SaveSeed, "\r\n");
    f.text1->setPlainText(f.text);
    f.plainEdit->setPlainText(f.text);
    for (const char *name : {"Check1", "Check2", "Check3"}) {
        auto *check = f.form->findChild<QCheckBox *>(QLatin1String(name));
        if (!check)
            return fail("an option's check box is missing");
        check->setChecked(true);
    }
    f.form->show();
    f.plainWindow->show();
    KeyTiming::Settle();

    if (f.form->Text() != f.text)
        return fail("Text1 does not hand the text back as it was put in");
    f.options = f.form->Options();
    if (!f.options.colorize || !f.options.capsLockOn || !f.options.firstLetterLarger)
        return fail("the three options are not all on");
    f.fragment = BuildHtml(f.text, f.options, f.palette);
    f.fileBytes = SavedFileBytes(f.fragment);

    f.pasteText = BenchText::Make(TextChars, PasteSeed, "\n");

    return true;
}

// ---- 1. saving ----

void runConverter(benchmark::State &state)
{
    const Fixture &f = *fixture;
    for (auto _ : state) {
        QString html = BuildHtml(f.text, f.options, f.palette);
        benchmark::DoNotOptimize(html.constData());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * f.text.size());
}

void runSaveToClipboard(benchmark::State &state)
{
    Fixture &f = *fixture;
    for (auto _ : state) {
        f.saveClipboard->trigger();
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * f.text.size());
    if (QGuiApplication::clipboard()->text() != f.fragment)
        state.SkipWithError("the clipboard does not hold the fragment");
}

void runSaveToFile(benchmark::State &state)
{
    Fixture &f = *fixture;
    for (auto _ : state) {
        f.saveFile->trigger();
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * f.text.size());
    if (!f.messages.Warnings().isEmpty())
        state.SkipWithError("a save failed");
    else if (QFileInfo(f.savePath).size() != f.fileBytes.size())
        state.SkipWithError("the file does not hold the fragment");
}

void runTextOut(benchmark::State &state)
{
    const Fixture &f = *fixture;
    for (auto _ : state) {
        QString text = f.form->Text();
        benchmark::DoNotOptimize(text.constData());
    }
}

void runUtf8(benchmark::State &state)
{
    const Fixture &f = *fixture;
    for (auto _ : state) {
        QByteArray bytes = SavedFileBytes(f.fragment);
        benchmark::DoNotOptimize(bytes.constData());
    }
}

// The real file writing without its fsync of the file (the rename and the
// folder's sync stay).
class UnsyncedDiskFileSystem : public DiskFileSystem
{
protected:
    bool SyncToDisk(QFileDevice &) override { return true; }
};

void runWriteFile(benchmark::State &state, bool synced)
{
    const Fixture &f = *fixture;
    DiskFileSystem syncedFiles;
    UnsyncedDiskFileSystem unsyncedFiles;
    FileSystem &files = synced ? static_cast<FileSystem &>(syncedFiles) : unsyncedFiles;
    for (auto _ : state) {
        if (!WriteBytes(files, f.partsPath, f.fileBytes)) {
            state.SkipWithError("the file could not be written");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.fileBytes.size());
}

void runClipboard(benchmark::State &state)
{
    const Fixture &f = *fixture;
    QtClipboard clipboard;
    const QByteArray bytes = f.fragment.toUtf8();
    for (auto _ : state) {
        clipboard.SetFragment(FragmentRecipe{f.fragment, ConvertOptions(), PaletteModel()}, bytes);
        QCoreApplication::processEvents();
    }
}

// ---- 2. pasting ----

// Pastes the clipboard into an empty box with Ctrl+V and returns the time
// until the event loop is idle again: the box has repainted and a zero-timer
// started by that paint has fired. Nothing pending is left before it starts.
// Adds the page faults in that time to `faults`.
double pasteOnce(QPlainTextEdit *edit, bool *timedOut, double *faults)
{
    edit->clear();
    edit->setFocus();
    KeyTiming::Settle();

    KeyTiming::IdleWait idle(edit->viewport(), 30000);
    benchApp()->ResetLongest();
    const double faultsBefore = minorFaults();
    const Clock::time_point start = Clock::now();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    *timedOut = !idle.Wait();
    const double took = secondsSince(start);
    *faults += minorFaults() - faultsBefore;
    return took;
}

// One box's side of the paste comparison.
struct PasteSide
{
    QPlainTextEdit *edit = nullptr;
    double seconds = 0.0; // summed over the iterations
    double longest = 0.0; // summed
    double faults = 0.0;  // summed
    double later = 0.0;   // the largest
    bool failed = false;

    void paste(bool counted)
    {
        bool timedOut = false;
        double faultsNow = 0.0;
        const double took = pasteOnce(edit, &timedOut, &faultsNow);
        failed = failed || timedOut;
        if (!counted)
            return;
        seconds += took;
        longest += benchApp()->LongestMs() / 1e3;
        faults += faultsNow;

        // Anything the paste left for later shows as a long event here.
        benchApp()->ResetLongest();
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        later = std::max(later, benchApp()->LongestMs() / 1e3);
    }
};

// Each iteration pastes into both boxes, in turns (Text1 first, then the
// plain box first), so that both meet the same state of the machine. The
// iteration time is Text1's; the plain box's time and the details of both
// are counters.
void runPaste(benchmark::State &state)
{
    Fixture &f = *fixture;
    QGuiApplication::clipboard()->setText(f.pasteText);
    PasteSide form1;
    form1.edit = f.text1;
    PasteSide plain;
    plain.edit = f.plainEdit;

    // One paste each first, not counted.
    form1.paste(false);
    plain.paste(false);

    bool form1First = true;
    for (auto _ : state) {
        PasteSide &first = form1First ? form1 : plain;
        PasteSide &second = form1First ? plain : form1;
        const double form1Before = form1.seconds;
        first.edit->window()->activateWindow();
        first.paste(true);
        second.edit->window()->activateWindow();
        second.paste(true);
        form1First = !form1First;
        if (form1.failed || plain.failed) {
            state.SkipWithError("a text box never repainted");
            break;
        }
        state.SetIterationTime(form1.seconds - form1Before);
    }
    for (const PasteSide *side : {&form1, &plain}) {
        if (side->edit->document()->characterCount() - 1 != f.pasteText.size())
            state.SkipWithError("a paste did not land whole");
    }
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["plain_ms"] = benchmark::Counter(plain.seconds * 1e3, average);
    state.counters["form1_longest_ms"] = benchmark::Counter(form1.longest * 1e3, average);
    state.counters["plain_longest_ms"] = benchmark::Counter(plain.longest * 1e3, average);
    state.counters["form1_faults"] = benchmark::Counter(form1.faults, average);
    state.counters["plain_faults"] = benchmark::Counter(plain.faults, average);
    state.counters["form1_later_ms"] = benchmark::Counter(form1.later * 1e3);
    state.counters["plain_later_ms"] = benchmark::Counter(plain.later * 1e3);
    for (PasteSide *side : {&form1, &plain})
        side->edit->clear();
    KeyTiming::Settle();
}

// ---- reporting ----

const char *const ConverterName = "BuildHtml/converter_alone";
const char *const ClipboardName = "Form1/Save_To_Clipboard";
const char *const FileName = "Form1/Save_To_File";
const char *const TextName = "part/Text1_to_text";
const char *const Utf8Name = "part/UTF-8_file_content";
const char *const SyncedName = "part/DiskFileSystem_write_synced";
const char *const UnsyncedName = "part/DiskFileSystem_write_no_file_fsync";
const char *const QtClipboardName = "part/QtClipboard_set";
const char *const PasteName = "Paste/Form1_Text1_and_plain_box";

void registerAll()
{
    auto timed = [](benchmark::internal::Benchmark *b, double minTime) {
        b->Unit(benchmark::kMillisecond)->MinTime(minTime)->ReportAggregatesOnly(false);
    };
    timed(benchmark::RegisterBenchmark(ConverterName, runConverter)->UseRealTime(), 0.3);
    timed(benchmark::RegisterBenchmark(ClipboardName, runSaveToClipboard)->UseRealTime(), 0.3);
    timed(benchmark::RegisterBenchmark(FileName, runSaveToFile)->UseRealTime(), 0.5);
    timed(benchmark::RegisterBenchmark(TextName, runTextOut)->UseRealTime(), 0.2);
    timed(benchmark::RegisterBenchmark(Utf8Name, runUtf8)->UseRealTime(), 0.2);
    timed(benchmark::RegisterBenchmark(SyncedName, runWriteFile, true)->UseRealTime(), 0.5);
    timed(benchmark::RegisterBenchmark(UnsyncedName, runWriteFile, false)->UseRealTime(), 0.3);
    timed(benchmark::RegisterBenchmark(QtClipboardName, runClipboard)->UseRealTime(), 0.2);
    timed(benchmark::RegisterBenchmark(PasteName, runPaste)->UseManualTime(), 0.3);
}

void printLine(const BenchReport::RecordingReporter &r, const char *label, const char *name, double reference)
{
    const double t = r.Median(name);
    if (t <= 0.0) {
        std::printf("  %-44s (not measured in this run)\n", label);
        return;
    }
    if (reference > 0.0)
        std::printf("  %-44s %9.2f ms   %5.2f x converter\n", label, t * 1e3, t / reference);
    else
        std::printf("  %-44s %9.2f ms\n", label, t * 1e3);
}

void printSummary(const BenchReport::RecordingReporter &r, bool steadyMalloc)
{
    const Fixture &f = *fixture;
    const double converter = r.Median(ConverterName);

    std::printf("\n==== Huewhirler interface benchmark (medians of %zu repetitions) ====\n",
                std::max(r.Count(ConverterName), r.Count(PasteName)));
    std::printf("platform %s; text %lld characters (1 MiB, CR LF every ~70), options "
                "Colorize=%d CapsLockOn=%d FirstLetterLarger=%d, default palette\n",
                qPrintable(QGuiApplication::platformName()), static_cast<long long>(f.text.size()), f.options.colorize,
                f.options.capsLockOn, f.options.firstLetterLarger);
    std::printf("malloc: %s\n",
                steadyMalloc ? "fixed thresholds (32 MiB map, 64 MiB give back)" : "glibc's moving thresholds");
    std::printf("fragment %.1f MiB as UTF-16, file %.1f MiB as UTF-8, written in %s\n\n",
                double(f.fragment.size()) * 2 / (1024.0 * 1024.0), double(f.fileBytes.size()) / (1024.0 * 1024.0),
                qPrintable(QDir::toNativeSeparators(f.folder.path())));

    std::printf("Saving through the window (menu action -> event loop idle):\n");
    printLine(r, "BuildHtml alone (the reference)", ConverterName, -1.0);
    printLine(r, "Save To Clipboard", ClipboardName, converter);
    printLine(r, "Save To File", FileName, converter);
    std::printf("The parts, timed alone:\n");
    printLine(r, "Text1 -> text (toRawText, CR LF)", TextName, converter);
    printLine(r, "UTF-8 encoding of the fragment", Utf8Name, converter);
    printLine(r, "file write + fsync + rename (DiskFileSystem)", SyncedName, converter);
    printLine(r, "the same without the file's own fsync", UnsyncedName, converter);
    printLine(r, "clipboard (QtClipboard)", QtClipboardName, converter);

    for (const char *name : {ClipboardName, FileName}) {
        const double t = r.Median(name);
        if (t > 0.0 && converter > 0.0) {
            const double ratio = t / converter;
            std::printf("Required figure: %s / converter = %.2f (aim: 2.0 or less%s)\n", name, ratio,
                        ratio <= 2.0 ? ", met" : ", NOT met");
        }
    }

    std::printf("\nPasting 1 MiB with Ctrl+V (LF every ~70 characters) into an empty box, until the "
                "event loop is idle (the two boxes in turns):\n");
    const double form1 = r.Median(PasteName);
    const std::string key = std::string(PasteName) + "#";
    const double plain = r.Median(key + "plain_ms") / 1e3;
    if (form1 <= 0.0 || plain <= 0.0) {
        std::printf("  (not measured in this run)\n");
        return;
    }
    std::printf("  %-36s %9.2f ms   longest single event %.2f ms, longest later %.2f ms, "
                "%.0f page faults\n",
                "Form1's Text1", form1 * 1e3, r.Median(key + "form1_longest_ms"), r.Median(key + "form1_later_ms"),
                r.Median(key + "form1_faults"));
    std::printf("  %-36s %9.2f ms   longest single event %.2f ms, longest later %.2f ms, "
                "%.0f page faults\n",
                "plain QPlainTextEdit, plain window", plain * 1e3, r.Median(key + "plain_longest_ms"),
                r.Median(key + "plain_later_ms"), r.Median(key + "plain_faults"));
    std::printf("Required figure: Form1 / plain box = %.2f (aim: no longer than the plain box)\n", form1 / plain);
}

} // namespace

int main(int argc, char **argv)
{
    // Seven repetitions unless the command line asks otherwise (a later
    // flag wins).
    std::vector<char *> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=7";
    args.insert(args.begin() + 1, repetitions);
    args.push_back(nullptr);
    argc = int(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
#if defined(__GLIBC__)
    const bool steadyMalloc = qEnvironmentVariable("HUEWHIRLER_BENCH_MALLOC") != QLatin1String("dynamic");
    if (steadyMalloc) {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    }
#else
    const bool steadyMalloc = false;
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    BenchApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huewhirler"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/huewhirler.png")));

    std::printf("Making the window and the texts...\n");
    std::fflush(stdout);
    if (!setUp())
        return 1;

    registerAll();
    BenchReport::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter, steadyMalloc);

    delete fixture;
    return 0;
}
