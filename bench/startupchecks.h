// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// What exists once a window has started, printed as "checks:" lines: the
// top-level widgets, every dialog (file dialogs and message boxes counted
// apart), the number of widgets, and for every window icon the sizes it
// holds and whether each is an image of exactly that size (the X11
// platform sends an icon's images at their own sizes; a size that had to
// be made would be scaled).

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace StartupChecks {

inline QString describe(const QWidget *widget)
{
    return QStringLiteral("%1 \"%2\"%3")
        .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
             widget->isVisible() ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
}

inline void printIcon(const char *whose, const QIcon &icon)
{
    if (icon.isNull()) {
        std::printf("checks: %s icon: none\n", whose);
        return;
    }
    QStringList sizes;
    bool exact = true;
    for (const QSize &size : icon.availableSizes()) {
        sizes.append(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        exact = exact && icon.pixmap(size, 1.0).size() == size;
    }
    std::printf("checks: %s icon: images of %s, each of exactly its size: %s\n", whose,
                qPrintable(sizes.join(QStringLiteral(", "))), exact ? "yes" : "NO");
}

inline void Print(QWidget *window)
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    std::printf("checks: %lld top-level widgets\n", static_cast<long long>(tops.size()));
    for (const QWidget *top : tops)
        std::printf("checks:   %s\n", qPrintable(describe(top)));

    int dialogs = 0;
    int fileDialogs = 0;
    int messageBoxes = 0;
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *widget : all) {
        if (qobject_cast<QDialog *>(widget)) {
            ++dialogs;
            std::printf("checks:   dialog %s\n", qPrintable(describe(widget)));
        }
        if (qobject_cast<QFileDialog *>(widget))
            ++fileDialogs;
        if (qobject_cast<QMessageBox *>(widget))
            ++messageBoxes;
    }
    std::printf("checks: %lld widgets in all (%lld in the window); %d dialogs, of which %d file "
                "dialogs and %d message boxes\n",
                static_cast<long long>(all.size()),
                static_cast<long long>(window->findChildren<QWidget *>().size() + 1), dialogs, fileDialogs,
                messageBoxes);

    printIcon("application", QApplication::windowIcon());
    for (const QWidget *top : tops)
        printIcon(qPrintable(describe(top)), top->windowIcon());
}

} // namespace StartupChecks
