// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// A text file dropped on the text box of the real window, with the real
// runner and disk: the time until the text is in, the longest the window
// went without serving its events meanwhile, and the peak memory. One size
// per process (the peak is the process's own), given in MiB:
//
//   huewhirler_dropbench 16     the largest file the box takes
//   huewhirler_dropbench 63     refused by its size, before it is read
//
// With `paste` first (`huewhirler_dropbench paste 16`), one line of that
// many MiB of UTF-16 units, dense in accented letters, emoji sequences and
// flags (BenchText::MakeDense), is pasted with Ctrl+V instead: the same
// figures, then the keys typed at the line's end, each timed until the
// window has handled it, with the Preview never opened, open, and closed
// again.
//
// Figures printed, never a test.

#include "benchtext.h"
#include "output/diskfilesystem.h"
#include "support/dropevents.h"
#include "support/fakesaveplatform.h"
#include "ui/mainwindow/form1.h"
#include "ui/platform/qtwriterunner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The process's peak resident memory so far, in MiB.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Letters typed at the end of the text, each timed until the window has
// handled it and what it posted: the median and the worst, in ms.
std::pair<double, double> typeAtEnd(QPlainTextEdit *edit, int keys)
{
    edit->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(edit, char('a' + i % 26));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool paste = argc > 1 && QByteArray(argv[1]) == "paste";
    if (paste) {
        --argc;
        ++argv;
    }
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 16;

    QTemporaryDir dir;
    if (paste)
        QGuiApplication::clipboard()->setText(BenchText::MakeDense(mib << 20, 0x48756561, " "));
    const QString path = dir.filePath(QStringLiteral("dropped.txt"));
    if (!paste) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray line("Colours for every letter of a long text, line after line.\n");
        QByteArray content;
        while (content.size() + line.size() <= mib << 20)
            content += line;
        file.write(content);
    }

    FakeSavePlatform fake;
    DiskFileSystem files;
    QtWriteRunner runner(nullptr);
    Form1 form(SavePlatform{fake.dialog, fake.openDialog, fake.messages, files, fake.clipboard, runner});
    runner.SetParent(&form);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    auto *edit = form.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    // Looked at while the text goes in, so cheap: not the text itself.
    const int before = edit->document()->characterCount();
    const double peakBefore = peakMiB();

    // The longest gap between two turns of the event loop while it runs.
    QElapsedTimer gap;
    qint64 longestGap = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { longestGap = std::max(longestGap, gap.restart()); });

    QElapsedTimer clock;
    clock.start();
    gap.start();
    heartbeat.start(1);
    if (paste) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // A paste that goes in at once holds the window all that time.
        longestGap = std::max(longestGap, gap.restart());
    } else {
        DropFiles(edit->viewport(), {path});
    }
    const bool ended = QTest::qWaitFor(
        [&] {
            return (edit->document()->characterCount() != before && !edit->isReadOnly())
                || !fake.messages.Warnings().isEmpty();
        },
        600000);
    const qint64 took = clock.elapsed();
    heartbeat.stop();

    const bool refused = !fake.messages.Warnings().isEmpty();
    std::printf("%lld MiB %s: %s in %lld ms; the window's longest wait %lld ms; peak memory %.0f MiB "
                "(%.0f MiB before the drop)\n",
                mib, paste ? "of one dense line pasted" : "dropped",
                !ended        ? "timed out"
                    : refused ? "refused"
                              : "inserted",
                took, longestGap, peakMiB(), peakBefore);
    if (refused)
        std::printf("  %s\n", qPrintable(fake.messages.Warnings().constFirst().text));
    std::fflush(stdout);
    if (!ended)
        return 1;
    if (paste) {
        constexpr int Keys = 20;
        const auto print = [](const char *when, std::pair<double, double> ms) {
            std::printf("  %d keys at the line's end, %s: median %.1f ms, worst %.1f ms\n", Keys, when, ms.first,
                        ms.second);
        };
        print("Preview never opened", typeAtEnd(edit, Keys));
        QAction *preview = form.findChild<QAction *>(QStringLiteral("Previewmenu"));
        QElapsedTimer open;
        open.start();
        preview->trigger();
        std::printf("  Preview opened in %lld ms\n", open.elapsed());
        print("Preview open", typeAtEnd(edit, Keys));
        if (QWidget *window = form.findChild<QWidget *>(QStringLiteral("PreviewWindow")))
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        print("Preview closed again", typeAtEnd(edit, Keys));
    }
    std::fflush(stdout);
    return 0;
}
