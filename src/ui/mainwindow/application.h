// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/diskfilesystem.h"
#include "output/saveplatform.h"
#include "ui/platform/qtclipboard.h"
#include "ui/platform/qtmessageboxes.h"
#include "ui/platform/qtopendialog.h"
#include "ui/platform/qtsavedialog.h"
#include "ui/platform/qtwriterunner.h"

#include <memory>

class Form1;

// Names the application (its settings file, its desktop entry), with its
// version, and gives it its icon. After QApplication is made.
void SetUpApplication();

// The real platform parts that the main window is handed: Qt's dialogs,
// message boxes and clipboard, the disk, and the runner that writes beside
// the window.
class DesktopPlatform
{
public:
    DesktopPlatform();
    DesktopPlatform(const DesktopPlatform &) = delete;
    DesktopPlatform &operator=(const DesktopPlatform &) = delete;

    SavePlatform Parts();
    // The window the dialogs, message boxes and progress window open over.
    void SetWindow(QWidget *window);

private:
    QtSaveDialog m_saveDialog;
    QtOpenDialog m_openDialog;
    QtMessageBoxes m_messages;
    DiskFileSystem m_files;
    QtClipboard m_clipboard;
    QtWriteRunner m_runner;
};

// The main window as the program opens it: on the real platform parts,
// which outlive it.
class ApplicationWindow
{
public:
    ApplicationWindow();
    ~ApplicationWindow();

    Form1 &Window() { return *m_window; }

private:
    DesktopPlatform m_platform;
    std::unique_ptr<Form1> m_window;
};
