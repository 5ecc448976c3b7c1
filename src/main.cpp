// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "common/huewhirlerversion.h"
#include "ui/mainwindow/application.h"
#include "ui/mainwindow/form1.h"
#include "ui/platform/endsignals.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Answered before QApplication, which needs a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("huewhirler " HUEWHIRLER_VERSION "\n", stdout);
        return 0;
    }
    // A write to a pipe whose reader has gone is a failed write, reported
    // as such, not the end of the program and of the user's text.
    std::signal(SIGPIPE, SIG_IGN);
    int status = 0;
    int endedBy = 0;
    {
        QApplication app(argc, argv);
        SetUpApplication();

        // A session that ends (SIGTERM, SIGHUP) or Ctrl+C ends the program
        // as its QUIT does: a running write is cancelled and its temporary
        // file removed, a settings file being written is written whole.
        EndSignals endSignals;
        ApplicationWindow window;
        QObject::connect(&endSignals, &EndSignals::Arrived, &window.Window(), &Form1::Quit);
        window.Window().show();
        status = app.exec();
        endedBy = endSignals.Received();
    }
    // Then it dies of the signal, as without the handler, so that whoever
    // started it (the session, a shell, a script) learns why it ended.
    if (endedBy != 0)
        EndSignals::DieOf(endedBy);
    return status;
}
