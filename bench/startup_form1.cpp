// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The program's start-up, for the start-up figures: src/main.cpp line for
// line, through the same SetUpApplication and ApplicationWindow (the
// program itself takes no bench flags), with a StartupProbe that
// prints the time from process start to the main window's first expose and
// the peak memory by then. HUEWHIRLER_BENCH_EXIT=1 quits after that line;
// HUEWHIRLER_BENCH_CHECKS=1 adds what exists after start-up, and whether the
// banner is on screen exactly as its picture, pixel for pixel (unscaled).
// Run many times by huewhirler_startuprun (see run-startup.sh).

#include "startupprobe.h"
#include "ui/mainwindow/application.h"
#include "ui/mainwindow/bannerview.h"
#include "ui/mainwindow/form1.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// The banner rendered as the window paints it, compared inside its border
// with the picture's own pixels from the top-left corner.
void checkBanner(QWidget *window)
{
    auto *banner = window->findChild<BannerView *>(QStringLiteral("Picture1"));
    if (!banner) {
        std::printf("checks: banner: no BannerView \"Picture1\"\n");
        return;
    }
    QImage shown(banner->size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    banner->render(&shown);
    const QRect inside = banner->contentsRect();
    const QImage picture = banner->Picture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect compared = inside.intersected(QRect(inside.topLeft(), picture.size()));
    qsizetype differing = 0;
    for (int y = compared.top(); y <= compared.bottom(); ++y) {
        for (int x = compared.left(); x <= compared.right(); ++x) {
            if (shown.pixel(x, y) != picture.pixel(x - inside.left(), y - inside.top()))
                ++differing;
        }
    }
    std::printf("checks: banner: picture %dx%d, area inside the border %dx%d, %lld of %lld "
                "pixels there differ from the picture drawn unscaled\n",
                picture.width(), picture.height(), inside.width(), inside.height(), static_cast<long long>(differing),
                static_cast<long long>(compared.width()) * compared.height());
}

} // namespace

int main(int argc, char *argv[])
{
    StartupProbe probe;

    QApplication app(argc, argv);
    SetUpApplication();
    probe.Mark("app");

    ApplicationWindow main;
    Form1 &window = main.Window();
    probe.Mark("window");
    probe.Watch(&window, [&window] { checkBanner(&window); });
    window.show();
    return app.exec();
}
