// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/clipboard.h"
#include "output/dialogs.h"
#include "output/writerunner.h"

#include <QObject>
#include <QPointer>

class QFileDialog;
class QProgressDialog;
class QWidget;
class WriteControl;

// The Qt side of the save commands' platform (output/saveplatform.h): the
// save and open dialogs, the two message boxes, the clipboard and the runner
// that writes beside the window. The file writing needs no widgets and is
// DiskFileSystem (output/diskfilesystem.h).

// QFileDialog in save mode, Qt's own (not the desktop's) so that the list
// of file types and the absence of an overwrite question are as asked. No
// title or default extension is set. Like a dialog that stays in the window,
// it keeps the path it last returned for the rest of the run and opens the
// next time in that folder (or the nearest one above it that still exists)
// with that file name filled in and selected; a cancel leaves it as it was.
// Everything that asks through the one object (Save To File and Save
// Palette) shares that memory.
class QtSaveDialog : public SaveDialog
{
public:
    explicit QtSaveDialog(QWidget *parent);
    // The window the dialog opens over (none: centred on the screen).
    void SetParent(QWidget *parent) { m_parent = parent; }

    std::optional<QString> AskSavePath(const QList<FileType> &types, int preselected) override;

    // The path last returned, empty until the first one.
    QString LastPath() const { return m_lastPath; }

    // Sets the dialog up for the types, without showing it (for tests). Each
    // entry reads exactly as its description; the pattern "*.*" lists every
    // file, with or without a dot in its name.
    static void Configure(QFileDialog &dialog, const QList<FileType> &types, int preselected);
    // The name filter that Configure gives the dialog for a type.
    static QString NameFilter(const FileType &type);

private:
    QWidget *m_parent;
    QString m_lastPath;
};

// QFileDialog in open mode, Qt's own like the save dialog, in which only an
// existing file can be chosen. The types read as in the save dialog
// (QtSaveDialog::NameFilter). No title, folder or file name is set.
class QtOpenDialog : public OpenDialog
{
public:
    explicit QtOpenDialog(QWidget *parent);
    void SetParent(QWidget *parent) { m_parent = parent; }

    std::optional<QString> AskOpenPath(const QList<FileType> &types, int preselected) override;

    // Sets the dialog up for the types, without showing it (for tests).
    static void Configure(QFileDialog &dialog, const QList<FileType> &types, int preselected);

private:
    QWidget *m_parent;
};

// QMessageBox: the question (Yes/No, No the default and the Escape answer,
// question icon) and the warning (OK, warning icon), modal to the parent.
// Both show their words as plain text: a message may quote a file.
class QtMessageBoxes : public MessageBoxes
{
public:
    explicit QtMessageBoxes(QWidget *parent);
    void SetParent(QWidget *parent) { m_parent = parent; }

    bool AskYesNo(const QString &caption, const QString &question) override;
    void Warn(const QString &caption, const QString &message) override;

private:
    QWidget *m_parent;
};

// QClipboard (the clipboard proper, not the X11 selection): cleared, then
// given a QMimeData that holds the fragment's UTF-8 bytes as text/plain (and
// as text/html too when the fragment is HTML with CSS). Another program's
// paste is served from those bytes, without any conversion.
class QtClipboard : public Clipboard
{
public:
    void SetFragment(const FragmentRecipe &recipe, const QByteArray &utf8) override;
};

// Runs a write on a thread of its own while the window's events go on being
// served (an event loop waits for it). When the write takes longer than
// ProgressDelay, a progress window (not modal: the main window can still be
// used and closed) shows how much is written and offers Cancel.
class QtWriteRunner : public QObject, public WriteRunner
{
    Q_OBJECT

public:
    static constexpr int ProgressDelay = 500; // ms

    explicit QtWriteRunner(QWidget *parent);
    ~QtWriteRunner() override;
    // The window the progress window belongs to.
    void SetParent(QWidget *parent) { m_parent = parent; }

    WriteOutcome Run(const std::function<bool(WriteControl &)> &write, WorkKind kind = WorkKind::Writing) override;
    bool IsRunning() const override { return m_control != nullptr; }
    // Asks a running write to stop, as its Cancel button does; Run then
    // returns Cancelled as soon as the write has let go.
    void CancelRunning() override;

    // "Saving: 1.5 MiB written.", or for a read "Reading: 1.5 MiB read."
    static QString ProgressText(qint64 written, WorkKind kind = WorkKind::Writing);

private:
    void showProgress();
    void updateProgress();

    QWidget *m_parent;
    WriteControl *m_control = nullptr;
    WorkKind m_kind = WorkKind::Writing;
    QPointer<QProgressDialog> m_progress;
};
