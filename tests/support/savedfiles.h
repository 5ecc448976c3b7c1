// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Saved files for tests and benchmarks: a long text to save, the bytes that
// saving writes for a fragment, and bytes written through a file system in
// one go. Header-only.

#include "html/fragmentsink.h"
#include "output/filesystem.h"
#include "output/writecontrol.h"

#include <QByteArray>
#include <QString>

// A text of about 20,000 characters: its colourised fragment (some 700 KB)
// is far more than a pipe holds.
inline QString LongText()
{
    QString text;
    while (text.size() < 20000)
        text += QStringLiteral("Colours for every letter of a long line. ");
    return text;
}

// The bytes of the file that Save To File writes for a fragment: UTF-8
// (with the program's own encoder), then CR LF.
inline QByteArray SavedFileBytes(const QString &fragment)
{
    QByteArray bytes(3 * fragment.size() + 2, Qt::Uninitialized);
    char *end = Utf8Sink::Encode(fragment, bytes.data());
    *end++ = '\r';
    *end++ = '\n';
    bytes.truncate(end - bytes.constData());
    return bytes;
}

// Writes the bytes as the whole new content of the path, on the calling
// thread, without progress or cancel; false on any failure.
inline bool WriteBytes(FileSystem &files, const QString &path, const QByteArray &bytes)
{
    WriteControl control;
    return files.WriteFile(path, BytesContent(bytes), control);
}
