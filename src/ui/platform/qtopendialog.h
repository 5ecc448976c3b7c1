// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/dialogs.h"

#include <optional>

class QFileDialog;
class QWidget;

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
