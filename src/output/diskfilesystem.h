// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "output/filesystem.h"

#include <QByteArrayView>

#include <sys/types.h>

class QFileDevice;

// The real file writing, with the POSIX calls on the name's own bytes
// (common/pathbytes.h): any name the system can hold is written and read
// as it is, UTF-8 or not.
//
// - A new path, or an existing ordinary file, is replaced atomically: the
//   content is written to a temporary file beside it (made anew, never an
//   existing one), synced to disk, and only then renamed over the path, and
//   the folder synced. The old file's permission bits are kept (without
//   setuid, setgid and sticky: the new file is another file), and its owner
//   and group where the system allows; its extended attributes and other
//   hard links are not, as with any atomic replacement.
// - A symbolic link stays a link: its final target gets the new content
//   (links are followed here, at most 40 deep, so a loop fails at once).
// - A path that names a descriptor of this process (/dev/stdout,
//   /dev/stderr, /dev/fd/N, /proc/self/fd/N, reached through any links) is
//   written through that descriptor itself, whatever it leads to: its
//   offset is kept and its append mode holds, so a shell's `>> log` still
//   appends. Opening the path anew would start at the beginning of a file,
//   and replacing it would put another file where the shell's is. Only a
//   descriptor handed over by whoever started the program counts (one
//   without close-on-exec); one that the program opened itself fails
//   (EBADF).
// - An existing path that is no ordinary file and no folder (a device, a
//   pipe) is written in place, never replaced: a rename would put a regular
//   file in its stead. A pipe that nobody reads fails at once; one whose
//   reader is slow is waited for, with a cancel always heard; one whose
//   reader has gone fails (no SIGPIPE ends the program).
// - Every write, the sync to disk and the close are checked. On any failure
//   or a cancel WriteFile returns false, the temporary file is gone and an
//   existing file keeps its old content. While the temporary file exists it
//   is kept in SignalCleanup (common/signalcleanup.h), so that a program
//   that installs its handler and is killed half-way leaves none either. The control is told how the target
//   was written and the errno of the step that failed.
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

    // What WriteFile would meet at the path, looked at before anything is
    // written: nothing is opened or made there.
    struct TargetCheck
    {
        // The errno WriteFile would fail with before it wrote a byte (a
        // missing folder, a folder, no permission, a loop of links); 0 when
        // nothing that can be seen beforehand stands in the way. A pipe
        // that nobody reads is found only when it is opened.
        int error = 0;
        // Whether the content goes into a regular file that is there (one
        // that is replaced, or the file behind a descriptor), and which.
        bool existingFile = false;
        dev_t device = 0;
        ino_t inode = 0;
    };
    static TargetCheck CheckTarget(const QString &path);

    // The path that a chain of symbolic links finally leads to (the path
    // itself when it is no link; the target need not exist). A relative
    // target counts from the link's folder. Empty for a loop of links. A
    // descriptor of this process ends the chain: what it leads to may have
    // no name at all (a pipe).
    static QString ResolveLinks(const QString &path);
    // The descriptor of this process that the path names, through any links
    // (/dev/stdout: 1); -1 when it names none, or none that was handed over.
    static int DescriptorOf(const QString &path);

protected:
    // The two steps that put the bytes on the disk, each one checked. Tests
    // override them to play a disk that fills up half-way or that fails
    // only when the data is flushed. On failure errno tells why.

    // Writes all the bytes to the open file, waiting for a slow reader
    // until the control is cancelled; false on any failure or a cancel.
    virtual bool WriteAll(QFileDevice &file, QByteArrayView bytes, WriteControl &control);
    // Forces what was written onto the disk; false on failure. A node that
    // cannot be synced at all (a pipe, a terminal) counts as synced.
    virtual bool SyncToDisk(QFileDevice &file);

private:
    struct Target;

    static Target findTarget(const QByteArray &path);
    bool writeContent(QFileDevice &file, const FileContent &content, WriteControl &control);
    bool replaceAtomically(const Target &target, const FileContent &content, WriteControl &control);
    bool writeInPlace(const Target &target, const FileContent &content, WriteControl &control);
    bool writeThroughDescriptor(const Target &target, const FileContent &content, WriteControl &control);
    bool writeOpenNode(int fd, const FileContent &content, WriteControl &control);
};
