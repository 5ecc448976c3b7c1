#include "form1.h"

#include <QApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // A write to a pipe whose reader has gone is a failed write, reported
    // as such, not the end of the program and of the user's text.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huewhirler"));
    // Where the settings live: ~/.config/Huewhirler/Huewhirler.conf.
    QApplication::setOrganizationName(QStringLiteral("Huewhirler"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Huewhirler"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/huewhirler.png")));

    Form1 window;
    window.show();
    return app.exec();
}
