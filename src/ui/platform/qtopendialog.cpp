// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/platform/qtopendialog.h"

#include "ui/platform/qtsavedialog.h"

#include <QFileDialog>

QtOpenDialog::QtOpenDialog(QWidget *parent)
    : m_parent(parent)
{ }

void QtOpenDialog::Configure(QFileDialog &dialog, const QList<FileType> &types, int preselected)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // File types come from the save dialog's helper, so both dialogs read and preselect them
    // alike; a preselected index out of range selects none.
    QtSaveDialog::SetFileTypes(dialog, types, preselected);
}

std::optional<QString> QtOpenDialog::AskOpenPath(const QList<FileType> &types, int preselected)
{
    QFileDialog dialog(m_parent);
    Configure(dialog, types, preselected);
    // Empty when the dialog is cancelled or gives no file.
    return QtSaveDialog::ChosenPath(dialog);
}
