// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class WriteControl;

// Text files dropped on the text box, which go in as their text would be
// pasted: checked, read and decoded before any of them goes in.
//
// The check happens on the window's thread and only looks (stat), so that
// a named pipe or a device can never hold the window up; the reading, which
// may take seconds for a large file, runs on another thread under a
// WriteControl that counts the bytes read and can cancel.
namespace DroppedTextFile {

// The most a dropped file (or all of them together) may hold: what the text
// box is meant for, pasted whole. Larger files are refused with this limit
// named, before any of them is read.
constexpr qint64 MaxBytes = qint64(16) << 20;

// Why the files cannot be taken, said before reading anything: one of them
// is no regular file (a folder, a named pipe, a device...), is missing, or
// they are larger than MaxBytes together. Nothing when they can be read.
std::optional<QString> Refusal(const QStringList &paths, qint64 maxBytes = MaxBytes);

// The text of the files, one after another, each decoded as UTF-8; or why
// not (unreadable, not UTF-8, grown past the limit, cancelled). Reads at
// most maxBytes in all, and only regular files: a node that became
// something else since the check is refused, never waited on.
struct Result
{
    std::optional<QString> text;
    QString failure; // when there is no text; empty for a cancel
};
Result Read(const QStringList &paths, WriteControl &control, qint64 maxBytes = MaxBytes);

// The words of the warnings, each ending "nothing was inserted."
QString NotRegularMessage(const QString &path, const QString &kind);
QString TooLargeMessage(const QString &path, qint64 maxBytes);
QString UnreadableMessage(const QString &path, const QString &reason);
QString NotUtf8Message(const QString &path);

} // namespace DroppedTextFile
