#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the save commands need of the platform. The widgets layer supplies
// the real dialog, message boxes and clipboard; tests supply stand-ins
// answered in advance.

struct FileType
{
    QString description; // "Text Files (*.txt)"
    QString pattern;     // "*.txt"
};

class SaveDialog
{
public:
    virtual ~SaveDialog() = default;
    // Shows a modal save dialog listing the file types, with entry
    // `preselected` (counted from 0) chosen. Returns the chosen path, or
    // nothing when the user cancels or the dialog fails.
    virtual std::optional<QString> AskSavePath(const QList<FileType> &types, int preselected) = 0;
};

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // A question with Yes and No, No being the default; true for Yes.
    virtual bool AskYesNo(const QString &caption, const QString &question) = 0;
    // A warning with an OK button.
    virtual void Warn(const QString &caption, const QString &message) = 0;
};

class FileSystem
{
public:
    virtual ~FileSystem() = default;
    // True only for an existing ordinary file (a folder or device is not one).
    virtual bool IsOrdinaryFile(const QString &path) const = 0;
    // Writes the bytes as the whole new content of the path; false on any
    // failure, in which case an existing file keeps its old content.
    virtual bool WriteFile(const QString &path, const QByteArray &bytes) = 0;
};

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard holds, in any format, by plain text.
    virtual void SetPlainText(const QString &text) = 0;
};

struct SavePlatform
{
    SaveDialog *dialog = nullptr;
    MessageBoxes *messages = nullptr;
    FileSystem *files = nullptr;
    Clipboard *clipboard = nullptr;
};
