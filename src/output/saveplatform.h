#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the save commands and the palette file commands need of the
// platform. The widgets layer supplies the real dialogs, message boxes and
// clipboard (src/ui/platform/), the real file reading and writing is
// DiskFileSystem (output/diskfilesystem.h); tests supply stand-ins answered
// in advance (tests/support/fakesaveplatform.h).

struct FileType
{
    QString description; // "Text Files (*.txt)": the words the user sees
    QString pattern;     // "*.txt": the names the entry lists; "*.*" means every file
};

class SaveDialog
{
public:
    virtual ~SaveDialog() = default;
    // Shows a modal save dialog listing the file types, with entry
    // `preselected` (counted from 0) chosen. Returns the chosen path, or
    // nothing when the user cancels or the dialog fails. The dialog asks no
    // question of its own about overwriting an existing file.
    virtual std::optional<QString> AskSavePath(const QList<FileType> &types, int preselected) = 0;
};

class OpenDialog
{
public:
    virtual ~OpenDialog() = default;
    // Shows a modal open dialog listing the file types, with entry
    // `preselected` (counted from 0) chosen, in which only an existing file
    // can be chosen. Returns its path, or nothing when the user cancels or
    // the dialog fails.
    virtual std::optional<QString> AskOpenPath(const QList<FileType> &types, int preselected) = 0;
};

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // A question with Yes and No, the question icon, No being the default
    // (and the answer to Escape); true for Yes.
    virtual bool AskYesNo(const QString &caption, const QString &question) = 0;
    // A warning with an OK button and the warning (exclamation) icon.
    virtual void Warn(const QString &caption, const QString &message) = 0;
};

class FileSystem
{
public:
    virtual ~FileSystem() = default;
    // True only for an existing ordinary file, or a symbolic link that leads
    // to one. A folder, a device or a pipe is not one, nor is a missing path.
    virtual bool IsOrdinaryFile(const QString &path) const = 0;
    // Writes the bytes as the whole new content of the path; false on any
    // failure, in which case an existing file keeps its old content and no
    // partial file is left at the path.
    virtual bool WriteFile(const QString &path, const QByteArray &bytes) = 0;
    // The content of an ordinary file (or of the one a link leads to), but
    // never more than maxBytes + 1 bytes of it: a longer file comes back cut
    // there, so the caller sees it is too long without it being read whole.
    // Nothing when the path is missing, unreadable, or no ordinary file.
    virtual std::optional<QByteArray> ReadFile(const QString &path, qint64 maxBytes) = 0;
};

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard holds, in any format, by plain text
    // (an empty text too).
    virtual void SetPlainText(const QString &text) = 0;
};

// The parts, owned elsewhere. The save commands need the first four; the
// palette file commands need both dialogs, the message boxes and the files.
struct SavePlatform
{
    SaveDialog *dialog = nullptr;
    MessageBoxes *messages = nullptr;
    FileSystem *files = nullptr;
    Clipboard *clipboard = nullptr;
    OpenDialog *openDialog = nullptr;
};
