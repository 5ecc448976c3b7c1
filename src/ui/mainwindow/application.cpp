// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/application.h"

#include "common/huewhirlerversion.h"
#include "ui/mainwindow/appicon.h"
#include "ui/mainwindow/form1.h"

#include <QApplication>
#include <QIcon>

void SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Huewhirler"));
    QApplication::setApplicationVersion(QStringLiteral(HUEWHIRLER_VERSION));
    // Where the settings live: ~/.config/Huewhirler/Huewhirler.conf.
    QApplication::setOrganizationName(QStringLiteral("Huewhirler"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(HUEWHIRLER_APP_ID));
    // The small picture first; the large one once the window has been
    // painted (see appicon.h).
    QApplication::setWindowIcon(AppIcon::Small());
}

DesktopPlatform::DesktopPlatform()
    : m_saveDialog(nullptr)
    , m_openDialog(nullptr)
    , m_messages(nullptr)
    , m_runner(nullptr)
{ }

SavePlatform DesktopPlatform::Parts()
{
    return {m_saveDialog, m_openDialog, m_messages, m_files, m_clipboard, m_runner};
}

void DesktopPlatform::SetWindow(QWidget *window)
{
    m_saveDialog.SetParent(window);
    m_openDialog.SetParent(window);
    m_messages.SetParent(window);
    m_runner.SetParent(window);
}

ApplicationWindow::ApplicationWindow()
    : m_window(std::make_unique<Form1>(m_platform.Parts()))
{
    m_platform.SetWindow(m_window.get());
    AppIcon::CompleteAfterFirstPaint(m_window.get());
}

ApplicationWindow::~ApplicationWindow()
{
    // The dialogs must not be left with a window that is gone.
    m_window.reset();
    m_platform.SetWindow(nullptr);
}
