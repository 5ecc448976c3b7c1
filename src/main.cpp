// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "common/huewhirlerversion.h"
#include "mainwindow/application.h"
#include "mainwindow/form1.h"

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
    QApplication app(argc, argv);
    SetUpApplication();

    ApplicationWindow window;
    window.Window().show();
    return app.exec();
}
