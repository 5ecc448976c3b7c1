// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/dialogs.h"

#include <optional>

class QFileDialog;
class QWidget;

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

    // What both of Qt's file dialogs share (QtOpenDialog too): Qt's own
    // dialog, the types listed by NameFilter with the preselected one
    // chosen; and the path chosen when the dialog is shown, nothing after a
    // cancel or an empty choice.
    static void SetFileTypes(QFileDialog &dialog, const QList<FileType> &types, int preselected);
    static std::optional<QString> ChosenPath(QFileDialog &dialog);

private:
    QWidget *m_parent;
    QString m_lastPath;
};
