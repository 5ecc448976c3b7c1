// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

// Real files for tests: reading, writing and listing them plainly, apart
// from the program's own ways; and a small disk that fills up, in a mount
// namespace of the test's own. Header-only, POSIX.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// The path as the system calls take it.
inline QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Everything in the folder, hidden files and devices too, by name.
inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Moves the process into a mount namespace of its own, where a small full
// disk can be mounted without anyone else seeing it; programs it starts see
// the same mounts, and it goes away with the process. Root only: false
// where it cannot be had. Call it once, before any SmallDisk.
inline bool enterPrivateMounts()
{
    return ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0
        && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A small tmpfs on an existing folder, for a disk that fills up. Unmount()
// it before the folder goes; it is unmounted at the latest when it goes.
class SmallDisk
{
public:
    SmallDisk() = default;
    ~SmallDisk() { Unmount(); }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // `size` as tmpfs takes it, e.g. "64k".
    bool Mount(const QString &folder, const char *size)
    {
        Unmount();
        const QByteArray options = QByteArray("size=") + size;
        if (::mount("tmpfs", native(folder).constData(), "tmpfs", 0, options.constData()) != 0)
            return false;
        m_path = folder;
        return true;
    }

    void Unmount()
    {
        if (m_path.isEmpty())
            return;
        ::umount2(native(m_path).constData(), MNT_DETACH);
        m_path.clear();
    }

    QString Path() const { return m_path; }

private:
    QString m_path;
};
