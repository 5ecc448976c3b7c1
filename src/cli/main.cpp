// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/huewhirlcommand.h"
#include "common/huewhirlerversion.h"
#include "common/pathbytes.h"
#include "common/signalcleanup.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // First, before anything opens a file: a closed standard output would
    // otherwise be taken by the next file opened (one of Qt's), and the
    // fragment would go into that.
    const unsigned closedAtStart = PlugClosedStandardDescriptors();
    // A reader that has gone (huewhirl ... | head) makes a write fail with
    // EPIPE, reported with exit status 74, rather than killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Killed half-way (SIGTERM, SIGHUP, Ctrl-C), it leaves no temporary
    // file of -o behind, and still dies of the signal.
    SignalCleanup::RemoveOnTerminatingSignals();
    // The arguments as they were given, byte for byte:
    // QCoreApplication::arguments() turns a name that is no UTF-8 into
    // another name.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(PathFromBytes(argv[i]));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("huewhirl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HUEWHIRLER_VERSION));
    return RunHuewhirl(arguments, closedAtStart);
}
