// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "common/filekind.h"
#include "html/fragmentsink.h"

#include <QByteArray>
#include <QString>

#include <optional>

class WriteControl;

// Files as the commands see them: content made as it is written, and the
// file system that writes and reads it. The disk is DiskFileSystem
// (output/diskfilesystem.h).

// A file's content, made in pieces when it is written, as often as asked.
class FileContent
{
public:
    virtual ~FileContent() = default;
    // Hands the content to the sink piece by piece; false as soon as the
    // sink refuses a piece.
    virtual bool WriteTo(ByteSink &sink) const = 0;
};

// Content that is already whole in memory (a palette file).
class BytesContent : public FileContent
{
public:
    explicit BytesContent(QByteArray bytes)
        : m_bytes(std::move(bytes))
    { }
    bool WriteTo(ByteSink &sink) const override { return sink.TakeBytes(m_bytes); }

private:
    QByteArray m_bytes;
};

class FileSystem
{
public:
    virtual ~FileSystem() = default;
    // True when writing to the path would write over something that is
    // there: anything but a folder, an ordinary file as well as a device, a
    // pipe, or a link to any of them. False for a missing path or a folder.
    virtual bool WouldOverwrite(const QString &path) const = 0;
    // Writes the content as the whole new content of the path; false on any
    // failure or a cancel, in which case an existing ordinary file keeps its
    // old content and no partial file is left at the path. Progress and
    // cancel go through the control; the call may run on any thread.
    virtual bool WriteFile(const QString &path, const FileContent &content, WriteControl &control) = 0;
    // The content of an ordinary file (or of the one a link leads to), but
    // never more than maxBytes + 1 bytes of it: a longer file comes back cut
    // there, so the caller sees it is too long without it being read whole.
    // Nothing when the path is missing, unreadable, or no ordinary file.
    virtual std::optional<QByteArray> ReadFile(const QString &path, qint64 maxBytes) = 0;
    // What is at the path, links followed, found without opening it (so a
    // named pipe cannot hold the caller up). The disk's answer unless a
    // stand-in knows better.
    virtual FileKind KindOf(const QString &path) const { return KindOfPath(path); }
};
