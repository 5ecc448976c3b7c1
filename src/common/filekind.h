// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QString>

// What a path names, learnt from stat(2) alone: the node is looked at, never
// opened, so a named pipe with no writer or a device cannot hold anyone up.
// Symbolic links are followed to what they lead to.
enum class FileKind {
    Missing,     // nothing there (or a link that leads nowhere)
    Regular,     // an ordinary file
    Folder,      // a directory
    Fifo,        // a named pipe
    CharDevice,  // a character device (/dev/zero, a terminal)
    BlockDevice, // a block device (a disk)
    Socket,      // a Unix-domain socket
    Unknown,     // stat failed for another reason (no permission on a folder on the way, a loop of links)
};

// The kind of node at the path, links followed.
FileKind KindOfPath(const QString &path);
// The kind that a stat(2) st_mode names.
FileKind KindOfMode(unsigned mode);

// The kind in words for a message, with its article: "a named pipe (FIFO)",
// "a character device", "a folder"; empty for Regular, Missing and Unknown,
// which need no such words.
QString DescribeFileKind(FileKind kind);
