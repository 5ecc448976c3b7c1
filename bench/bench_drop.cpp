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
// Figures printed, never a test.

#include "dropevents.h"
#include "fakesaveplatform.h"
#include "mainwindow/form1.h"
#include "output/diskfilesystem.h"
#include "platform/qtsaveplatform.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdio>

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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 16;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dropped.txt"));
    {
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
    const QString before = form.Text();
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
    DropFiles(edit->viewport(), {path});
    const bool ended = QTest::qWaitFor(
        [&] { return (form.Text() != before && !edit->isReadOnly()) || !fake.messages.Warnings().isEmpty(); }, 600000);
    const qint64 took = clock.elapsed();
    heartbeat.stop();

    const bool refused = !fake.messages.Warnings().isEmpty();
    std::printf("%lld MiB dropped: %s in %lld ms; the window's longest wait %lld ms; peak memory %.0f MiB "
                "(%.0f MiB before the drop)\n",
                mib,
                !ended        ? "timed out"
                    : refused ? "refused"
                              : "inserted",
                took, longestGap, peakMiB(), peakBefore);
    if (refused)
        std::printf("  %s\n", qPrintable(fake.messages.Warnings().constFirst().text));
    return ended ? 0 : 1;
}
