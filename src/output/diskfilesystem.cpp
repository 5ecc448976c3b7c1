// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/diskfilesystem.h"

#include "output/writecontrol.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The kernel gives up after as many links (ELOOP).
constexpr int MaxLinkHops = 40;

enum class NodeKind { Missing, Ordinary, Folder, Other, Unusable };

// What is at the path, links followed.
NodeKind kindOf(const QString &path)
{
    if (path.isEmpty())
        return NodeKind::Unusable;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? NodeKind::Missing : NodeKind::Unusable;
    if (S_ISREG(st.st_mode))
        return NodeKind::Ordinary;
    if (S_ISDIR(st.st_mode))
        return NodeKind::Folder;
    return NodeKind::Other;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return NodeKind::Missing;
    if (info.isDir())
        return NodeKind::Folder;
    return info.isFile() ? NodeKind::Ordinary : NodeKind::Other;
#endif
}

// Whether the user may write to the existing file, by the effective user
// (QFileInfo::isWritable, which QSaveFile relies on, asks for the real one).
bool mayWrite(const QString &path)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

#ifdef Q_OS_UNIX
// The new file gets the old one's owner and group where the system allows
// (root may; a user may at least keep a group of theirs). Best effort: the
// permissions themselves QSaveFile has already copied.
void keepOwner(int fd, const QString &target)
{
    struct stat old;
    struct stat now;
    if (::stat(QFile::encodeName(target).constData(), &old) != 0 || !S_ISREG(old.st_mode) || ::fstat(fd, &now) != 0)
        return;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
}

// Makes the rename itself durable. Best effort: the new content is in place
// already, so a failure here is no failure of the save.
void syncFolderOf(const QString &target)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}
#endif

// While it lives, a write to a pipe whose reader has gone fails with EPIPE
// instead of raising SIGPIPE, whose default action ends the process: the
// signal is blocked for this thread, and one raised meanwhile is taken off
// before it is unblocked. The rest of the process is left as it was.
class BrokenPipeGuard
{
public:
    BrokenPipeGuard()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
        m_blocked = pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old) == 0;
    }
    ~BrokenPipeGuard()
    {
        if (!m_blocked)
            return;
        if (!m_wasPending) {
            const timespec now{0, 0};
            while (sigtimedwait(&m_pipe, nullptr, &now) == SIGPIPE) { }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    BrokenPipeGuard(const BrokenPipeGuard &) = delete;
    BrokenPipeGuard &operator=(const BrokenPipeGuard &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_old;
    bool m_wasPending = false;
    bool m_blocked = false;
};

// Hands the content's pieces to the file, counting them in the control.
class FileSink : public ByteSink
{
public:
    using Writer = std::function<bool(QByteArrayView)>;
    explicit FileSink(Writer writer)
        : m_writer(std::move(writer))
    { }
    bool TakeBytes(QByteArrayView bytes) override { return m_writer(bytes); }

private:
    Writer m_writer;
};

} // namespace

bool DiskFileSystem::WouldOverwrite(const QString &path) const
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    // Whatever is there, a link that leads nowhere too, unless it is a
    // folder (or leads to one).
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return kindOf(path) != NodeKind::Folder;
#else
    const QFileInfo info(path);
    return (info.exists() || info.isSymLink()) && !info.isDir();
#endif
}

QString DiskFileSystem::ResolveLinks(const QString &path)
{
    QString current = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
        if (current.isEmpty())
            return QString();
    }
    return QString();
}

bool DiskFileSystem::WriteFile(const QString &path, const FileContent &content, WriteControl &control)
{
    if (path.isEmpty() || control.IsCancelled())
        return false;
#ifdef Q_OS_UNIX
    const BrokenPipeGuard noSigpipe;
#endif
    // QSaveFile follows links itself, but without end on a loop; and the
    // kind of node must be that of the final target.
    const QString target = ResolveLinks(path);
    if (target.isEmpty())
        return false;

    switch (kindOf(target)) {
    case NodeKind::Missing: return replaceAtomically(target, content, control);
    case NodeKind::Ordinary:
        // A file the user may not write is not replaced either, although
        // the folder might allow it.
        if (!mayWrite(target))
            return false;
        return replaceAtomically(target, content, control);
    case NodeKind::Other: return writeInPlace(target, content, control);
    case NodeKind::Folder:
    case NodeKind::Unusable: break;
    }
    return false;
}

bool DiskFileSystem::writeContent(QFileDevice &file, const FileContent &content, WriteControl &control)
{
    FileSink sink([&](QByteArrayView bytes) {
        if (control.IsCancelled() || !WriteAll(file, bytes, control))
            return false;
        control.AddWritten(bytes.size());
        return true;
    });
    return content.WriteTo(sink) && !control.IsCancelled();
}

bool DiskFileSystem::replaceAtomically(const QString &target, const FileContent &content, WriteControl &control)
{
    QSaveFile file(target);
    // Where no temporary file can be made beside the target, fail rather
    // than write over the old file in place.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that every write reaches the temporary file at once and
    // its error is seen here: with buffering, an error in the last flush
    // (inside commit) goes unnoticed and the old file is replaced by a
    // truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
#ifdef Q_OS_UNIX
    keepOwner(file.handle(), target);
#endif
    // On a failure or a cancel the QSaveFile goes out of scope uncommitted,
    // which removes the temporary file; the target is never touched.
    if (!writeContent(file, content, control) || !SyncToDisk(file) || control.IsCancelled())
        return false;
    if (!file.commit())
        return false;
#ifdef Q_OS_UNIX
    syncFolderOf(target);
#endif
    return true;
}

bool DiskFileSystem::writeInPlace(const QString &target, const FileContent &content, WriteControl &control)
{
#ifdef Q_OS_UNIX
    // Neither created nor truncated: the node is only written to. Opened
    // without blocking, so that a pipe with no reader fails at once (ENXIO)
    // rather than freezing; it stays so, and WriteAll waits for a slow
    // reader in a way that a cancel can end.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        // Changed under us since it was looked at: the user may retry.
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
#else
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
#endif
    const bool written = writeContent(file, content, control) && SyncToDisk(file);
    // close() clears an earlier error when the close itself succeeds, so
    // the outcome of the writes was taken before.
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool DiskFileSystem::WriteAll(QFileDevice &file, QByteArrayView bytes, WriteControl &control)
{
#ifdef Q_OS_UNIX
    // Straight to the descriptor: a slow pipe or device answers EAGAIN, and
    // then both it and the control's wake-up handle are waited on.
    const int fd = file.handle();
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (control.IsCancelled())
            return false;
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
        pollfd waits[2] = {{fd, POLLOUT, 0}, {control.WakeHandle(), POLLIN, 0}};
        const int rc = ::poll(waits, waits[1].fd >= 0 ? 2 : 1, waits[1].fd >= 0 ? -1 : 100);
        if (rc < 0 && errno != EINTR)
            return false;
    }
    return true;
#else
    qint64 done = 0;
    while (done < bytes.size()) {
        if (control.IsCancelled())
            return false;
        const qint64 n = file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
#endif
}

bool DiskFileSystem::SyncToDisk(QFileDevice &file)
{
#ifdef Q_OS_UNIX
    const int fd = file.handle();
    if (fd < 0)
        return false;
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // EINVAL and EROFS: a node that cannot be synced (a pipe, a terminal).
    return rc == 0 || errno == EINVAL || errno == EROFS;
#else
    return file.flush();
#endif
}

namespace {

// Reads until the end of the file or until `limit` bytes are in.
std::optional<QByteArray> readAtMost(QFile &file, qint64 limit)
{
    constexpr qint64 Chunk = 64 * 1024;
    QByteArray bytes;
    while (bytes.size() < limit) {
        const qsizetype had = bytes.size();
        const qint64 wanted = qMin(Chunk, limit - had);
        bytes.resize(had + wanted);
        const qint64 n = file.read(bytes.data() + had, wanted);
        if (n < 0)
            return std::nullopt;
        bytes.resize(had + n);
        if (n == 0)
            break;
    }
    return bytes;
}

} // namespace

std::optional<QByteArray> DiskFileSystem::ReadFile(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty() || maxBytes < 0)
        return std::nullopt;
    // One byte more than allowed tells the caller that the file is longer.
    const qint64 limit = maxBytes < std::numeric_limits<qint64>::max() ? maxBytes + 1 : maxBytes;
    QFile file;
#ifdef Q_OS_UNIX
    // Opened without blocking, so that a pipe with no writer is refused at
    // once by the check below instead of freezing the window. The kind is
    // taken from the open file, not the path, so it cannot change between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
#else
    file.setFileName(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
#endif
    return readAtMost(file, limit);
}
