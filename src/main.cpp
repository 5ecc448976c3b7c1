#include "form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huewhirler"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Huewhirler"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/huewhirler.png")));

    Form1 window;
    window.show();
    return app.exec();
}
