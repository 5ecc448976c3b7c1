#include "platform/qtsaveplatform.h"

#include <QFileDialog>
#include <QStringList>

namespace {

// Qt's own dialog (not the desktop's), so that the file types read exactly
// as given and nothing is asked behind the program's back.
void setFileTypes(QFileDialog &dialog, const QList<FileType> &types, int preselected)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList filters;
    for (const FileType &type : types)
        filters.append(QtSaveDialog::NameFilter(type));
    dialog.setNameFilters(filters);
    if (preselected >= 0 && preselected < filters.size())
        dialog.selectNameFilter(filters.at(preselected));
}

std::optional<QString> chosenPath(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace

QtSaveDialog::QtSaveDialog(QWidget *parent)
    : m_parent(parent)
{
}

QString QtSaveDialog::NameFilter(const FileType &type)
{
    // QFileDialog takes the patterns from the last "(...)" of a filter, and
    // with HideNameFilterDetails shows only what stands before it. So
    // "All Files (*.*) (*)" reads "All Files (*.*)" and lists every file:
    // "*.*" taken as it stands would hide the names without a dot.
    const QString pattern =
        type.pattern == QLatin1String("*.*") ? QStringLiteral("*") : type.pattern;
    return type.description + QLatin1String(" (") + pattern + QLatin1Char(')');
}

void QtSaveDialog::Configure(QFileDialog &dialog, const QList<FileType> &types, int preselected)
{
    // The program asks "Overwrite existing file?" itself, once.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    setFileTypes(dialog, types, preselected);
}

std::optional<QString> QtSaveDialog::AskSavePath(const QList<FileType> &types, int preselected)
{
    QFileDialog dialog(m_parent);
    Configure(dialog, types, preselected);
    return chosenPath(dialog);
}

QtOpenDialog::QtOpenDialog(QWidget *parent)
    : m_parent(parent)
{
}

void QtOpenDialog::Configure(QFileDialog &dialog, const QList<FileType> &types, int preselected)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    setFileTypes(dialog, types, preselected);
}

std::optional<QString> QtOpenDialog::AskOpenPath(const QList<FileType> &types, int preselected)
{
    QFileDialog dialog(m_parent);
    Configure(dialog, types, preselected);
    return chosenPath(dialog);
}
