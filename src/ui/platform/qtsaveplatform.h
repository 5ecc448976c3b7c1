#pragma once

#include "output/saveplatform.h"

class QFileDialog;
class QWidget;

// The Qt side of the save commands' platform: the save and open dialogs, the
// two message boxes and the clipboard. The file writing needs no widgets and is
// DiskFileSystem (output/diskfilesystem.h).

// QFileDialog in save mode, Qt's own (not the desktop's) so that the list
// of file types and the absence of an overwrite question are as asked. No
// title, folder, file name or default extension is set.
class QtSaveDialog : public SaveDialog
{
public:
    explicit QtSaveDialog(QWidget *parent);

    std::optional<QString> AskSavePath(const QList<FileType> &types, int preselected) override;

    // Sets the dialog up for the types, without showing it (for tests). Each
    // entry reads exactly as its description; the pattern "*.*" lists every
    // file, with or without a dot in its name.
    static void Configure(QFileDialog &dialog, const QList<FileType> &types, int preselected);
    // The name filter that Configure gives the dialog for a type.
    static QString NameFilter(const FileType &type);

private:
    QWidget *m_parent;
};

// QFileDialog in open mode, Qt's own like the save dialog, in which only an
// existing file can be chosen. The types read as in the save dialog
// (QtSaveDialog::NameFilter). No title, folder or file name is set.
class QtOpenDialog : public OpenDialog
{
public:
    explicit QtOpenDialog(QWidget *parent);

    std::optional<QString> AskOpenPath(const QList<FileType> &types, int preselected) override;

    // Sets the dialog up for the types, without showing it (for tests).
    static void Configure(QFileDialog &dialog, const QList<FileType> &types, int preselected);

private:
    QWidget *m_parent;
};

// QMessageBox: the question (Yes/No, No the default and the Escape answer,
// question icon) and the warning (OK, warning icon), modal to the parent.
class QtMessageBoxes : public MessageBoxes
{
public:
    explicit QtMessageBoxes(QWidget *parent);

    bool AskYesNo(const QString &caption, const QString &question) override;
    void Warn(const QString &caption, const QString &message) override;

private:
    QWidget *m_parent;
};

// QClipboard (the clipboard proper, not the X11 selection): cleared, then
// given a QMimeData that holds text/plain only.
class QtClipboard : public Clipboard
{
public:
    void SetPlainText(const QString &text) override;
};
