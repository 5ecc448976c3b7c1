// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/saveplatform.h"

#include <QByteArrayView>

class QFileDevice;

// The real file writing (QtCore and the POSIX calls beneath it).
//
// - A new path, or an existing ordinary file, is replaced atomically: the
//   content is written to a temporary file beside it, synced to disk, and
//   only then renamed over the path (QSaveFile). The old file's permissions
//   are kept, and its owner and group where the system allows.
// - A symbolic link stays a link: its final target gets the new content
//   (links are followed here, at most 40 deep, so a loop fails at once).
// - An existing path that is no ordinary file and no folder (a device, a
//   pipe) is written in place, never replaced: QSaveFile would put a regular
//   file in its stead. A pipe that nobody reads fails at once; one whose
//   reader is slow is waited for, with a cancel always heard; one whose
//   reader has gone fails (no SIGPIPE ends the program).
// - Every write, the sync to disk and the close are checked. On any failure
//   or a cancel WriteFile returns false, the temporary file is gone and an
//   existing file keeps its old content.
// - ReadFile reads ordinary files only (links followed), and never more than
//   it is allowed: a device or a pipe is refused without being read, and a
//   pipe with no writer does not hold the window up.
class DiskFileSystem : public FileSystem
{
public:
    using FileSystem::WriteFile;

    bool WouldOverwrite(const QString &path) const override;
    bool WriteFile(const QString &path, const FileContent &content, WriteControl &control) override;
    std::optional<QByteArray> ReadFile(const QString &path, qint64 maxBytes) override;

    // The path that a chain of symbolic links finally leads to (the path
    // itself when it is no link; the target need not exist). A relative
    // target counts from the link's folder. Empty for a loop of links.
    static QString ResolveLinks(const QString &path);

protected:
    // The two steps that put the bytes on the disk, each one checked. Tests
    // override them to play a disk that fills up half-way or that fails
    // only when the data is flushed.

    // Writes all the bytes to the open file, waiting for a slow reader
    // until the control is cancelled; false on any failure or a cancel.
    virtual bool WriteAll(QFileDevice &file, QByteArrayView bytes, WriteControl &control);
    // Forces what was written onto the disk; false on failure. A node that
    // cannot be synced at all (a pipe, a terminal) counts as synced.
    virtual bool SyncToDisk(QFileDevice &file);

private:
    bool writeContent(QFileDevice &file, const FileContent &content, WriteControl &control);
    bool replaceAtomically(const QString &target, const FileContent &content, WriteControl &control);
    bool writeInPlace(const QString &target, const FileContent &content, WriteControl &control);
};
