// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Saving a large text: peak and held memory, and time, of Save To File and
// Save To Clipboard through the save commands with the real writer and the
// real clipboard (offscreen), each measured in a fresh process; and the
// converter into a counting sink against a UTF-8 file sink, with whole
// characters and with code points, on ordinary text and on text dense in
// characters of several code points.
//
// The same saves through the main window show what the window adds: its
// snapshot of the text box's text.
//
// Save To Clipboard of the fragments that are hardest on it (a long
// template for each character, OkLCh stretched over 16 MiB), with the real
// runner and clipboard: how long the command takes, the longest wait of the
// window's event loop meanwhile, the peak memory, and what a paste then
// costs (the clipboard's bytes as Qt's X11 side asks for them).
//
// Run it with `cmake --build <build dir> --target bench_save`, or run
// huewhirler_savebench --converter for the converter's figures alone. It
// prints figures and never fails the build.

#include "benchtext.h"
#include "html/buildhtml.h"
#include "html/conversion.h"
#include "output/diskfilesystem.h"
#include "output/savecommands.h"
#include "palette/palettemodel.h"
#include "support/fakesaveplatform.h"
#include "support/optionbits.h"
#include "support/savedfiles.h"
#include "ui/mainwindow/form1.h"
#include "ui/platform/qtclipboard.h"
#include "ui/platform/qtwriterunner.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype TextChars = 16 * 1024 * 1024;
constexpr double MiB = 1024.0 * 1024.0;

QString makeText()
{
    return BenchText::Make(TextChars, 0x48756557, "\r\n");
}

// A figure of /proc/self/status, in KiB.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Starts the peak anew from what is in use now (Linux 4.0 and later).
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double ms(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// One Save To File after another into a folder: the first in this fresh
// process, then a warm one; then the same bytes written durably by
// themselves. The write runs on this thread, as the window's runner runs it
// on another.
int childSave(const QString &folder)
{
    const QString text = makeText();
    FakeSavePlatform fake;
    DiskFileSystem files;
    fake.messages.answerYes = true;
    SaveCommands commands(fake.dialog, fake.messages, files, fake.clipboard, fake.runner);

    const qint64 rssBefore = statusKiB("VmRSS");
    resetPeak();
    fake.dialog.AnswerPath(folder + QStringLiteral("/first.html"));
    QElapsedTimer clock;
    clock.start();
    commands.SaveToFile({text, AllCheckBoxes(), PaletteModel()});
    const double first = ms(clock);
    const qint64 peak = statusKiB("VmHWM") - rssBefore;
    const qint64 held = statusKiB("VmRSS") - rssBefore;

    fake.dialog.AnswerPath(folder + QStringLiteral("/warm.html"));
    clock.restart();
    commands.SaveToFile({text, AllCheckBoxes(), PaletteModel()});
    const double warm = ms(clock);

    QFile saved(folder + QStringLiteral("/first.html"));
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    clock.restart();
    WriteBytes(files, folder + QStringLiteral("/plain.html"), bytes);
    const double durable = ms(clock);

    std::printf("%.1f %.1f %.1f %.1f %.1f %.1f\n", peak / 1024.0, held / 1024.0, first, warm, durable,
                bytes.size() / MiB);
    return 0;
}

int childClipboard()
{
    QString text = makeText();
    FakeSavePlatform fake;
    QtClipboard clipboard;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, clipboard, fake.runner);
    const qint64 rssBefore = statusKiB("VmRSS");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    // The window's one copy of the text is moved in. Its fragment (all
    // options) is beyond the clipboard's limit: this measures the refusal.
    commands.SaveToClipboard({std::move(text), AllCheckBoxes(), PaletteModel()});
    QCoreApplication::processEvents();
    const double took = ms(clock);
    const qint64 held = statusKiB("VmRSS") - rssBefore;
    const qint64 peak = statusKiB("VmHWM") - rssBefore;
    std::printf("%.1f %.1f %.1f\n", peak / 1024.0, held / 1024.0, took);
    return 0;
}

// The same two saves through the main window, whose text box holds the
// text: what a save holds beyond the text box's own copy, which is the
// snapshot of the text a save takes (one copy, 32 MiB for 16 Mi
// characters, is the floor).
int childWindow(const QString &folder)
{
    FakeSavePlatform fake;
    DiskFileSystem files;
    QtClipboard clipboard;
    fake.messages.answerYes = true;
    Form1 window(SavePlatform{fake.dialog, fake.openDialog, fake.messages, files, clipboard, fake.runner});
    window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->setPlainText(makeText());
    QCoreApplication::processEvents();

    qint64 rssBefore = statusKiB("VmRSS");
    resetPeak();
    fake.dialog.AnswerPath(folder + QStringLiteral("/window.html"));
    window.SaveToFile();
    const qint64 filePeak = statusKiB("VmHWM") - rssBefore;

    rssBefore = statusKiB("VmRSS");
    resetPeak();
    window.SaveToClipboard();
    QCoreApplication::processEvents();
    const qint64 clipboardPeak = statusKiB("VmHWM") - rssBefore;
    const qint64 clipboardHeld = statusKiB("VmRSS") - rssBefore;
    std::printf("%.1f %.1f %.1f\n", filePeak / 1024.0, clipboardPeak / 1024.0, clipboardHeld / 1024.0);
    return 0;
}

// One of the hard cases for the clipboard, by number.
FragmentRecipe clipboardCase(int which)
{
    ConvertOptions options = OptionsFrom(ColorizeBit);
    options.colourTemplate = QStringLiteral("{hex}").repeated(200);
    switch (which) {
    case 0: // {hex} 200 times on 1 MiB: some 1.2 GB
        return {BenchText::Make(1024 * 1024, 0x48756557, "\r\n"), options, PaletteModel(), OutputFormat::Template};
    case 1: // {hex} 200 times on 30,000 characters: some 35 MB
        return {BenchText::Make(30000, 0x48756557, "\r\n"), options, PaletteModel(), OutputFormat::Template};
    case 2: // OkLCh stretched over 16 MiB of text
        options.space = SpreadSpace::OkLch;
        options.sequence = ColourSequence::StretchText;
        return {makeText(), options, PaletteModel()};
    default: // the classic cycle on 16 MiB
        return {makeText(), options, PaletteModel()};
    }
}

const char *const ClipboardCaseNames[] = {"{hex} x200, 1 MiB of text", "{hex} x200, 30,000 characters",
                                          "OkLCh over 16 MiB of text", "classic cycle, 16 MiB of text"};

int childClipboardCase(int which)
{
    FragmentRecipe recipe = clipboardCase(which);
    FakeSavePlatform fake;
    QtClipboard clipboard;
    QtWriteRunner runner(nullptr);
    SaveCommands commands(fake.dialog, fake.messages, fake.files, clipboard, runner);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // The longest gap between two turns of the event loop.
    QElapsedTimer sinceTick;
    double longestWait = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, ms(sinceTick));
        sinceTick.restart();
    });
    heartbeat.start(1);
    sinceTick.start();

    const qint64 rssBefore = statusKiB("VmRSS");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    commands.SaveToClipboard(std::move(recipe));
    const double took = ms(clock);
    heartbeat.stop();
    const qint64 peak = statusKiB("VmHWM") - rssBefore;
    const qint64 held = statusKiB("VmRSS") - rssBefore;

    const bool refused = !fake.messages.Warnings().isEmpty();
    double paste = 0;
    qsizetype pasted = 0;
    if (!refused) {
        clock.restart();
        const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
        paste = ms(clock);
        pasted = bytes.size();
    }
    std::printf("%s %.0f %.1f %.1f %.1f %.3f %.1f\n", refused ? "refused" : "taken", took, longestWait, peak / 1024.0,
                held / 1024.0, paste, pasted / MiB);
    return 0;
}

// A sink that writes each piece to a file, unsynced.
class FileBytes : public ByteSink
{
public:
    explicit FileBytes(QFile &file)
        : m_file(file)
    { }
    bool TakeBytes(QByteArrayView bytes) override { return m_file.write(bytes.data(), bytes.size()) == bytes.size(); }

private:
    QFile &m_file;
};

// The best time of a count of the fragment's length: the converter into a
// counting sink.
double countingSink(const QString &text, const ConvertOptions &options, double best)
{
    QElapsedTimer clock;
    clock.start();
    const qsizetype length = FragmentLength(text, options);
    Q_UNUSED(length);
    return std::min(best, ms(clock));
}

ConvertOptions withWholeCharacters(bool whole)
{
    ConvertOptions options = AllCheckBoxes();
    options.wholeCharacters = whole;
    return options;
}

void printFigure(const char *what, double best)
{
    std::printf("  %-30s %8.1f ms  %7.1f MiB/s of text\n", what, best, TextChars / MiB / (best / 1000));
}

// The converter on the ordinary text into the two sinks, and into a
// counting sink with one step per code point; then the same counts on a
// text dense in combining marks and emoji. Rounds alternate the figures so
// that other work on the machine weighs on all of them alike.
void sinks(const QString &folder)
{
    const QString text = makeText();
    const QString dense = BenchText::MakeDense(TextChars, 0x48756557, "\r\n");
    const ConvertOptions options = AllCheckBoxes();
    const ConvertOptions codePoints = withWholeCharacters(false);
    double best[5] = {1e99, 1e99, 1e99, 1e99, 1e99};
    for (int round = 0; round < 5; ++round) {
        best[0] = countingSink(text, options, best[0]);

        QFile file(folder + QStringLiteral("/sink.html"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        FileBytes bytes(file);
        QElapsedTimer clock;
        clock.start();
        FragmentRecipe{text, options, PaletteModel()}.WriteUtf8(bytes);
        file.flush();
        best[1] = std::min(best[1], ms(clock));
        file.close();

        best[2] = countingSink(text, codePoints, best[2]);
        best[3] = countingSink(dense, options, best[3]);
        best[4] = countingSink(dense, codePoints, best[4]);
    }
    std::printf("converter, 16 MiB text, all options, whole characters (best of 5):\n");
    printFigure("into a counting sink", best[0]);
    printFigure("into a UTF-8 file sink", best[1]);
    std::printf("the same text, one step per code point:\n");
    printFigure("into a counting sink", best[2]);
    std::printf("16 MiB of letters with combining marks, emoji sequences and flags:\n");
    printFigure("whole characters", best[3]);
    printFigure("one step per code point", best[4]);
}

QStringList runChild(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    return QString::fromLocal8Bit(child.readAllStandardOutput()).simplified().split(u' ');
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == u"--save")
        return childSave(args[2]);
    if (args.size() >= 2 && args[1] == u"--clipboard")
        return childClipboard();
    if (args.size() >= 3 && args[1] == u"--clipboard-case")
        return childClipboardCase(args[2].toInt());
    if (args.size() >= 3 && args[1] == u"--window")
        return childWindow(args[2]);

    QTemporaryDir dir;
    if (args.size() >= 2 && args[1] == u"--converter") {
        sinks(dir.path());
        return 0;
    }
    std::printf("Saving a 16 MiB text (CR LF lines, all options), one fresh process per run:\n");
    for (int run = 0; run < 3; ++run) {
        const QStringList save = runChild({QStringLiteral("--save"), dir.path()});
        const QStringList clip = runChild({QStringLiteral("--clipboard")});
        if (save.size() < 6 || clip.size() < 3) {
            std::printf("  run %d failed\n", run + 1);
            continue;
        }
        const double first = save[2].toDouble(), warm = save[3].toDouble(), durable = save[4].toDouble();
        std::printf("  run %d: Save To File: peak %s MiB beyond the text, held after %s MiB; "
                    "first %.0f ms, warm %.0f ms, durable write of the same %s MiB %.0f ms\n"
                    "         first / warm %.2f, warm / durable write %.2f, first / durable write %.2f\n"
                    "         Save To Clipboard: peak %s MiB, held after %s MiB, %s ms\n",
                    run + 1, qPrintable(save[0]), qPrintable(save[1]), first, warm, qPrintable(save[5]), durable,
                    first / warm, warm / durable, first / durable, qPrintable(clip[0]), qPrintable(clip[1]),
                    qPrintable(clip[2]));
    }
    std::printf("The same through the main window (beyond the text box's own text):\n");
    for (int run = 0; run < 3; ++run) {
        const QStringList window = runChild({QStringLiteral("--window"), dir.path()});
        if (window.size() < 3) {
            std::printf("  run %d failed\n", run + 1);
            continue;
        }
        std::printf("  run %d: Save To File peak %s MiB; Save To Clipboard peak %s MiB, held after %s MiB\n", run + 1,
                    qPrintable(window[0]), qPrintable(window[1]), qPrintable(window[2]));
    }
    std::printf("Save To Clipboard of the hardest fragments (limit %lld MiB), one fresh process each:\n",
                qlonglong(SaveCommands::MaxClipboardBytes / (1024 * 1024)));
    for (int which = 0; which < 4; ++which) {
        const QStringList c = runChild({QStringLiteral("--clipboard-case"), QString::number(which)});
        if (c.size() < 7) {
            std::printf("  %s: failed\n", ClipboardCaseNames[which]);
            continue;
        }
        std::printf("  %-30s %s in %s ms, the window's longest wait %s ms, peak %s MiB, held %s MiB",
                    ClipboardCaseNames[which], qPrintable(c[0]), qPrintable(c[1]), qPrintable(c[2]), qPrintable(c[3]),
                    qPrintable(c[4]));
        if (c[0] == u"taken")
            std::printf("; a paste of %s MiB gets its bytes in %s ms", qPrintable(c[6]), qPrintable(c[5]));
        std::printf("\n");
    }
    sinks(dir.path());
    return 0;
}
