// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "cli/huewhirlcommand.h"
#include "common/huewhirlerversion.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // A reader that has gone (huewhirl ... | head) makes a write fail with
    // EPIPE, reported with exit status 74, rather than killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("huewhirl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HUEWHIRLER_VERSION));
    return RunHuewhirl(QCoreApplication::arguments());
}
