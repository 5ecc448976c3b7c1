#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Huewhirler"));
    window.resize(505, 385);
    window.show();
    return app.exec();
}
