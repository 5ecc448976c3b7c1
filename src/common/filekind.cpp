// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "common/filekind.h"

#include "common/pathbytes.h"

#include <QCoreApplication>

#include <cerrno>
#include <sys/stat.h>

FileKind KindOfPath(const QString &path)
{
    struct stat st;
    if (path.isEmpty())
        return FileKind::Missing;
    if (::stat(PathToBytes(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unknown;
    return KindOfMode(st.st_mode);
}

FileKind KindOfMode(unsigned mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISCHR(mode))
        return FileKind::CharDevice;
    if (S_ISBLK(mode))
        return FileKind::BlockDevice;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Unknown;
}

QString DescribeFileKind(FileKind kind)
{
    const char *words = nullptr;
    switch (kind) {
    case FileKind::Folder: words = QT_TRANSLATE_NOOP("FileKind", "a folder"); break;
    case FileKind::Fifo: words = QT_TRANSLATE_NOOP("FileKind", "a named pipe (FIFO)"); break;
    case FileKind::CharDevice: words = QT_TRANSLATE_NOOP("FileKind", "a character device"); break;
    case FileKind::BlockDevice: words = QT_TRANSLATE_NOOP("FileKind", "a block device"); break;
    case FileKind::Socket: words = QT_TRANSLATE_NOOP("FileKind", "a socket"); break;
    case FileKind::Missing:
    case FileKind::Regular:
    case FileKind::Unknown: return QString();
    }
    return QCoreApplication::translate("FileKind", words);
}
