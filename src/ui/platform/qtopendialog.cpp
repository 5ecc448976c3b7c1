#include "platform/qtsaveplatform.h"

#include <QFileDialog>
#include <QStringList>

QtOpenDialog::QtOpenDialog(QWidget *parent)
    : m_parent(parent)
{
}

void QtOpenDialog::Configure(QFileDialog &dialog, const QList<FileType> &types, int preselected)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);

    QStringList filters;
    for (const FileType &type : types)
        filters.append(QtSaveDialog::NameFilter(type));
    dialog.setNameFilters(filters);
    if (preselected >= 0 && preselected < filters.size())
        dialog.selectNameFilter(filters.at(preselected));
}

std::optional<QString> QtOpenDialog::AskOpenPath(const QList<FileType> &types, int preselected)
{
    QFileDialog dialog(m_parent);
    Configure(dialog, types, preselected);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}
