// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The yardstick for the start-up figures: a plain Qt main window with as
// many widgets of the same kinds, at the same places, as the program's main
// window (the same menus, 64 labels for the palette boxes, 3 value labels,
// 3 scroll bars, 4 push buttons, a group box with 3 check boxes, a text box
// and one more label for the banner area), but with the default font and
// colours, no pictures, no icon and no logic. It reports its start-up the
// same way (StartupProbe); run by huewhirler_startuprun, see run-startup.sh.
//
// Built a second time as huewhirler_plainlook (PLAIN_WINDOW_LOOK): the same
// plain window with the program's look, its fonts (the design's families,
// by the same stand-ins), its banner picture and its small icon, still
// without its code.
// Against it the program's own cost shows apart from its design's.

#include "startupprobe.h"

#ifdef PLAIN_WINDOW_LOOK
#include "ui/mainwindow/appicon.h"
#include "ui/mainwindow/windowdesign.h"

#include <QPixmap>
#endif

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

int main(int argc, char *argv[])
{
    StartupProbe probe;

    QApplication app(argc, argv);
#ifdef PLAIN_WINDOW_LOOK
    QApplication::setWindowIcon(AppIcon::Small());
#endif
    probe.Mark("app");

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plain window"));

    QMenu *file = window.menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Save To File"));
    file->addAction(QStringLiteral("Save To Clipboard"));
    file->addSeparator();
    file->addAction(QStringLiteral("Open Palette..."));
    file->addAction(QStringLiteral("Save Palette..."));
    window.menuBar()->addAction(QStringLiteral("About"));
    window.menuBar()->addAction(QStringLiteral("Help"));
    window.menuBar()->addAction(QStringLiteral("Preview"));

    auto *area = new QWidget(&window);
    area->setFixedSize(505, 385);
    window.setCentralWidget(area);

    auto *banner = new QLabel(area);
    banner->setGeometry(0, 0, 505, 137);
    banner->setFrameShape(QFrame::Box);
#ifdef PLAIN_WINDOW_LOOK
    using namespace WindowDesign;
    InstallFontStandIns();
    area->setFont(SansSerif(8.25));
    banner->setPixmap(QPixmap(QStringLiteral(":/banner.png")));
#endif

    for (int i = 0; i < 64; ++i) {
        auto *box = new QLabel(area);
        box->setGeometry(48 + 16 * (i % 8), 144 + 16 * (i / 8), 17, 17);
        box->setFrameShape(QFrame::Box);
        box->setAlignment(Qt::AlignCenter);
    }

    for (int c = 0; c < 3; ++c) {
        auto *label = new QLabel(QStringLiteral("R 0"), area);
        label->setGeometry(184, 160 + 40 * c, 41, 17);
        label->setFrameShape(QFrame::Box);
#ifdef PLAIN_WINDOW_LOOK
        label->setFont(SansSerif(8.25, true));
#endif
        auto *scroll = new QScrollBar(Qt::Horizontal, area);
        scroll->setGeometry(232, 160 + 40 * c, 81, 17);
        scroll->setRange(0, 255);
    }

    auto *frame = new QGroupBox(QStringLiteral("Options"), area);
    frame->setGeometry(320, 144, 129, 121);
    const char *captions[3] = {"Colorize", "CAPS LOCK ON", "First Letter Larger"};
    for (int c = 0; c < 3; ++c) {
        auto *check = new QCheckBox(QString::fromLatin1(captions[c]), frame);
        check->setGeometry(16, 24 + 32 * c, 105, 17);
#ifdef PLAIN_WINDOW_LOOK
        if (c == 0)
            check->setFont(SansSerif(8.25, true));
#endif
    }

    const struct
    {
        const char *caption;
        QRect rect;
    } buttons[4] = {
        {"SPREAD", QRect(40, 280, 97, 33)},
        {"COPY", QRect(144, 280, 81, 33)},
        {"END", QRect(232, 280, 81, 33)},
        {"QUIT", QRect(368, 280, 81, 33)},
    };
    for (const auto &button : buttons) {
        auto *push = new QPushButton(QString::fromLatin1(button.caption), area);
        push->setGeometry(button.rect);
#ifdef PLAIN_WINDOW_LOOK
        push->setFont(Serif(14.25));
#endif
    }

    auto *text = new QPlainTextEdit(area);
    text->setGeometry(32, 320, 425, 65);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setPlainText(QStringLiteral("Enter Your Text Here Via Keyboard Or Clipboard.\n"));
#ifdef PLAIN_WINDOW_LOOK
    text->setFont(Serif(11.25));
#endif

    window.setFixedSize(505, 385 + window.menuBar()->sizeHint().height());
    window.move(90, 53);
    text->setFocus();
    probe.Mark("window");

    probe.Watch(&window);
    window.show();
    return app.exec();
}
