// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/platform/qtsavedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

// The folder, or the nearest one above it that still exists: a folder
// chosen earlier may have gone since.
QString existingFolder(const QString &path)
{
    QFileInfo folder(path);
    while (!folder.isDir()) {
        const QString parent = folder.absolutePath();
        if (parent == folder.absoluteFilePath())
            return QString();
        folder.setFile(parent);
    }
    return folder.absoluteFilePath();
}

// Opens the dialog where `lastPath` was chosen, with its file name filled
// in (nothing when `lastPath` is empty). Called after the file types are
// set: choosing a type afterwards may change the name's ending.
void returnTo(QFileDialog &dialog, const QString &lastPath)
{
    if (lastPath.isEmpty())
        return;
    const QFileInfo last(lastPath);
    const QString folder = existingFolder(last.absolutePath());
    if (folder.isEmpty()) {
        dialog.selectFile(last.fileName());
        return;
    }
    // A full path: the dialog goes to its folder and fills in its name.
    dialog.selectFile(QDir(folder).filePath(last.fileName()));
}

} // namespace

QtSaveDialog::QtSaveDialog(QWidget *parent)
    : m_parent(parent)
{ }

QString QtSaveDialog::NameFilter(const FileType &type)
{
    // QFileDialog takes the patterns from the last "(...)" of a filter, and
    // with HideNameFilterDetails shows only what stands before it. So
    // "All Files (*.*) (*)" reads "All Files (*.*)" and lists every file:
    // "*.*" taken as it stands would hide the names without a dot.
    const QString pattern = type.pattern == QLatin1String("*.*") ? QStringLiteral("*") : type.pattern;
    return type.description + QLatin1String(" (") + pattern + QLatin1Char(')');
}

void QtSaveDialog::Configure(QFileDialog &dialog, const QList<FileType> &types, int preselected)
{
    // The program asks "Overwrite existing file?" itself, once.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    SetFileTypes(dialog, types, preselected);
}

std::optional<QString> QtSaveDialog::AskSavePath(const QList<FileType> &types, int preselected)
{
    QFileDialog dialog(m_parent);
    Configure(dialog, types, preselected);
    returnTo(dialog, m_lastPath);
    const std::optional<QString> chosen = ChosenPath(dialog);
    if (chosen)
        m_lastPath = *chosen;
    return chosen;
}

// Qt's own dialog (not the desktop's), so that the file types read exactly
// as given and nothing is asked behind the program's back.
void QtSaveDialog::SetFileTypes(QFileDialog &dialog, const QList<FileType> &types, int preselected)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList filters;
    for (const FileType &type : types)
        filters.append(NameFilter(type));
    dialog.setNameFilters(filters);
    if (preselected >= 0 && preselected < filters.size())
        dialog.selectNameFilter(filters.at(preselected));
}

std::optional<QString> QtSaveDialog::ChosenPath(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}
