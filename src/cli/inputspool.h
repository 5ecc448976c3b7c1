// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "cli/textreader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The inputs of a run that reads them more than once (a stretched colour
// sequence counts the text before it converts it). A file is opened again
// by its name; what gives its bytes only once (standard input, a pipe, a
// FIFO, a device) is first copied into one temporary file, unlinked at once
// and read through its descriptor: on disk, so that memory stays the same
// whatever the length, and gone with the process however it ends.
class InputSpool
{
public:
    InputSpool() = default;
    ~InputSpool();
    InputSpool(const InputSpool &) = delete;
    InputSpool &operator=(const InputSpool &) = delete;

    // Copies the inputs that need it, in order, reading each to its end, or
    // to the end of the chunk that holds its first bad UTF-8 sequence: what
    // comes after it, and the inputs after it, are never read, and the
    // reading of the copy stops at it.
    // A failure names the input that could not be read, or the temporary
    // folder when the copy could not be made (73) or written (74).
    std::optional<InputFailure> Take(const QStringList &inputs);
    // The inputs as they are to be read, in order.
    const QList<TextSource> &Sources() const { return m_sources; }

    // The temporary folder: $TMPDIR, or /tmp.
    static QByteArray TemporaryFolder();

private:
    std::optional<InputFailure> copy(const QString &input, TextSource &source);
    std::optional<InputFailure> openSpool(const QString &input);
    std::optional<InputFailure> append(const QString &input, const char *bytes, qsizetype size);

    QList<TextSource> m_sources;
    int m_spool = -1;
    qint64 m_size = 0;
    bool m_badText = false; // the last copy ended at a bad UTF-8 sequence
};
