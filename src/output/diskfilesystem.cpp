// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/diskfilesystem.h"

#include "common/filedescriptor.h"
#include "common/pathbytes.h"
#include "common/signalcleanup.h"
#include "output/writecontrol.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

// What the path leads to, links followed, as the writer treats it.
struct DiskFileSystem::Target
{
    enum class Kind {
        Missing,    // nothing there: a new file
        Ordinary,   // an ordinary file: replaced
        Folder,     // refused
        Other,      // a device, a pipe: written in place
        Descriptor, // one of this process's descriptors: written through it
        Failed,     // the path cannot be used (`error` says why)
    };
    Kind kind = Kind::Failed;
    QByteArray path;       // where the chain of links ends
    struct stat node = {}; // Ordinary: the old file
    int descriptor = -1;   // Descriptor
    int error = 0;         // Failed
};

namespace {

// The kernel gives up after as many links (ELOOP).
constexpr int MaxLinkHops = 40;

// The folder of a path, as bytes: "a/b" gives "a", "b" gives ".", "/b" "/".
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The last part of a path: "a/b" gives "b", "a/" nothing.
QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Where a link's text leads, seen from the link: a relative text counts
// from the link's folder.
QByteArray linkDestination(const QByteArray &link, const QByteArray &text)
{
    if (text.startsWith('/') || !link.contains('/'))
        return text;
    const QByteArray folder = folderOf(link);
    return folder == "/" ? folder + text : folder + '/' + text;
}

// A symbolic link's text; nothing (errno set) when it cannot be read.
std::optional<QByteArray> readLink(const QByteArray &path)
{
    QByteArray text(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), text.data(), size_t(text.size()));
        if (n < 0)
            return std::nullopt;
        if (n < text.size()) {
            text.resize(n);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The number a descriptor's name in /proc/self/fd spells ("0", "12"), or -1:
// as the kernel reads those names, without a sign or a leading zero.
int descriptorNumber(const QByteArray &name)
{
    if (name.isEmpty() || name.size() > 9 || (name.size() > 1 && name.front() == '0'))
        return -1;
    int number = 0;
    for (const char c : name) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// Tells the names of this process's own descriptors: those in the folder
// /proc/self/fd, by whatever way the folder is reached (/dev/fd leads
// there, /proc/<our pid>/fd is the same). The folder is held open while it
// is asked about, so that it stays the node it was.
class OwnDescriptors
{
public:
    OwnDescriptors()
        : m_folder(::open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_folder >= 0 && ::fstat(m_folder, &m_node) != 0) {
            ::close(m_folder);
            m_folder = -1;
        }
    }
    ~OwnDescriptors()
    {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    OwnDescriptors(const OwnDescriptors &) = delete;
    OwnDescriptors &operator=(const OwnDescriptors &) = delete;

    // The descriptor that the path itself names (a link at its end is not
    // followed); -1 for none.
    int Named(const QByteArray &path) const
    {
        if (m_folder < 0) {
            // No /proc, where /dev/stdout and /dev/fd lead: the names that
            // stand for descriptors by convention.
            static const QByteArray standard[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
            for (int fd = 0; fd < 3; ++fd) {
                if (path == standard[fd])
                    return fd;
            }
        }
        const int number = descriptorNumber(nameOf(path));
        if (number < 0)
            return -1;
        const QByteArray folder = folderOf(path);
        if (m_folder < 0)
            return folder == "/dev/fd" || folder == "/proc/self/fd" ? number : -1;
        struct stat st;
        if (::stat(folder.constData(), &st) != 0 || st.st_dev != m_node.st_dev || st.st_ino != m_node.st_ino)
            return -1;
        return number;
    }

private:
    int m_folder;
    struct stat m_node = {};
};

bool fail(WriteControl &control, int error)
{
    control.SetError(error);
    return false;
}

// The new file gets the old one's owner and group where the system allows
// (root may; a user may at least keep a group of theirs), and its
// permission bits. Best effort, as a file system may know no owners.
void keepOwnerAndPermissions(int fd, const struct stat &old)
{
    struct stat now;
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), old.st_gid);
    }
    (void)::fchmod(fd, old.st_mode & 0777);
}

// Makes the rename itself durable. Best effort: the new content is in place
// already, so a failure here is no failure of the save.
void syncFolder(int folder)
{
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// The temporary file beside the target, made anew (O_EXCL: never a file or
// a link that is there already), and removed again unless it was renamed
// over the target.
class TemporaryFile
{
public:
    TemporaryFile(int folder, const QByteArray &name, mode_t mode)
        : m_folder(folder)
    {
        // A free name of the target's with a random end, short enough for
        // the system's limit on a name.
        static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = name.left(NAME_MAX - 7) + '.';
            for (int i = 0; i < 6; ++i)
                m_name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
            // Kept for a signal that ends the program half-way to remove
            // (SignalCleanup), from the moment it exists.
            const SignalCleanup::HeldSignals held;
            m_fd = ::openat(folder, m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
            if (m_fd >= 0) {
                m_kept = SignalCleanup::Keep(folder, m_name.constData());
                return;
            }
            if (errno != EEXIST)
                return;
        }
    }
    ~TemporaryFile()
    {
        const int error = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed && !m_name.isEmpty() && (m_fd >= 0 || m_closed))
            ::unlinkat(m_folder, m_name.constData(), 0);
        SignalCleanup::Release(m_kept);
        errno = error;
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int Get() const { return m_fd; }
    // Closes it, checked: a file system may report a lost write only here.
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        m_closed = true;
        return ::close(fd) == 0;
    }
    bool RenameTo(const QByteArray &name)
    {
        m_renamed = ::renameat(m_folder, m_name.constData(), m_folder, name.constData()) == 0;
        if (m_renamed) {
            // The name is free again: a signal now leaves it alone.
            SignalCleanup::Release(m_kept);
            m_kept = -1;
        }
        return m_renamed;
    }

private:
    int m_folder;
    QByteArray m_name;
    int m_fd = -1;
    bool m_closed = false;
    bool m_renamed = false;
    int m_kept = -1; // its slot in SignalCleanup
};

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

// Whether a write to the descriptor may block for as long as a reader
// pleases: a pipe, a terminal or a socket that was handed over blocking.
bool mayBlockLong(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    struct stat st;
    if (flags < 0 || (flags & O_NONBLOCK) || ::fstat(fd, &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode);
}

// Waits until the descriptor takes more bytes or the control is
// cancelled; false (errno set) when the waiting itself fails.
bool waitUntilWritable(int fd, const WriteControl &control)
{
    pollfd waits[2] = {{fd, POLLOUT, 0}, {control.WakeHandle(), POLLIN, 0}};
    const bool wakeable = waits[1].fd >= 0;
    const int rc = ::poll(waits, wakeable ? 2 : 1, wakeable ? -1 : 100);
    return rc >= 0 || errno == EINTR;
}

} // namespace

// Follows the chain of links from the path, at most MaxLinkHops deep, and
// says what is at its end.
DiskFileSystem::Target DiskFileSystem::findTarget(const QByteArray &path)
{
    using Kind = Target::Kind;
    Target target;
    if (path.isEmpty()) {
        target.error = ENOENT;
        return target;
    }
    const OwnDescriptors own;
    QByteArray current = path;
    QByteArray lastLink;
    for (int hop = 0;; ++hop) {
        const int descriptor = own.Named(current);
        if (descriptor >= 0) {
            // Only a descriptor that was handed over (through exec, so
            // without close-on-exec) is an output: the program's own, all
            // opened close-on-exec, are not to be written into (a control's
            // wake-up pipe would wake its own writer for ever).
            const int flags = ::fcntl(descriptor, F_GETFD);
            if (flags == -1 || (flags & FD_CLOEXEC)) {
                target.error = EBADF;
                return target;
            }
            target.kind = Kind::Descriptor;
            target.descriptor = descriptor;
            target.path = current;
            return target;
        }
        struct stat st;
        if (::lstat(current.constData(), &st) != 0) {
            target.error = errno;
            if (errno != ENOENT)
                return target;
            // A link of another process's /proc/<pid>/fd names what it
            // leads to as "pipe:[1234]", which is no path: the kernel
            // reaches the node through the link itself.
            if (!lastLink.isEmpty() && ::stat(lastLink.constData(), &st) == 0 && !S_ISREG(st.st_mode)
                && !S_ISDIR(st.st_mode)) {
                target.kind = Kind::Other;
                target.path = lastLink;
                return target;
            }
            target.kind = Kind::Missing;
            target.path = current;
            return target;
        }
        if (!S_ISLNK(st.st_mode)) {
            target.kind = S_ISREG(st.st_mode) ? Kind::Ordinary : S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
            target.path = current;
            target.node = st;
            return target;
        }
        if (hop == MaxLinkHops) {
            target.error = ELOOP;
            return target;
        }
        const std::optional<QByteArray> text = readLink(current);
        if (!text || text->isEmpty()) {
            target.error = text ? ENOENT : errno;
            return target;
        }
        lastLink = current;
        current = linkDestination(current, *text);
    }
}

bool DiskFileSystem::WouldOverwrite(const QString &path) const
{
    if (path.isEmpty())
        return false;
    // Whatever is there, a link that leads nowhere too, unless it is a
    // folder (or leads to one).
    const QByteArray bytes = PathToBytes(path);
    struct stat st;
    if (::lstat(bytes.constData(), &st) != 0)
        return false;
    return ::stat(bytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode);
}

QString DiskFileSystem::ResolveLinks(const QString &path)
{
    const Target target = findTarget(PathToBytes(path));
    if (target.kind == Target::Kind::Failed && target.error == ELOOP)
        return QString();
    const QByteArray end = target.path.isEmpty() ? PathToBytes(path) : target.path;
    return QDir::cleanPath(PathFromBytes(end));
}

DiskFileSystem::TargetCheck DiskFileSystem::CheckTarget(const QString &path)
{
    // A new file is made in the folder: the folder must be there, a folder,
    // and writable by the effective user, as the temporary file's creation
    // needs it.
    const auto folderError = [](const QByteArray &target) {
        const QByteArray name = nameOf(target);
        if (name.isEmpty() || name == "." || name == "..")
            return EISDIR;
        const QByteArray folder = folderOf(target);
        struct stat st;
        if (::stat(folder.constData(), &st) != 0)
            return errno;
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
        return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0 ? errno : 0;
    };
    TargetCheck check;
    const Target target = findTarget(PathToBytes(path));
    switch (target.kind) {
    case Target::Kind::Missing: check.error = folderError(target.path); break;
    case Target::Kind::Ordinary:
        check.existingFile = true;
        check.device = target.node.st_dev;
        check.inode = target.node.st_ino;
        check.error =
            ::faccessat(AT_FDCWD, target.path.constData(), W_OK, AT_EACCESS) != 0 ? errno : folderError(target.path);
        break;
    case Target::Kind::Descriptor: {
        struct stat st;
        if (::fstat(target.descriptor, &st) != 0)
            break;
        if (S_ISDIR(st.st_mode))
            check.error = EISDIR;
        check.existingFile = S_ISREG(st.st_mode);
        check.device = st.st_dev;
        check.inode = st.st_ino;
        break;
    }
    case Target::Kind::Other: break;
    case Target::Kind::Folder: check.error = EISDIR; break;
    case Target::Kind::Failed: check.error = target.error; break;
    }
    return check;
}

int DiskFileSystem::DescriptorOf(const QString &path)
{
    const Target target = findTarget(PathToBytes(path));
    return target.kind == Target::Kind::Descriptor ? target.descriptor : -1;
}

bool DiskFileSystem::WriteFile(const QString &path, const FileContent &content, WriteControl &control)
{
    if (path.isEmpty())
        return fail(control, ENOENT);
    if (control.IsCancelled())
        return false;
    const BrokenPipeGuard noSigpipe;
    const Target target = findTarget(PathToBytes(path));
    switch (target.kind) {
    case Target::Kind::Missing: return replaceAtomically(target, content, control);
    case Target::Kind::Ordinary:
        // A file the user may not write is not replaced either, although
        // the folder might allow it. By the effective user, as the writing
        // itself is allowed.
        if (::faccessat(AT_FDCWD, target.path.constData(), W_OK, AT_EACCESS) != 0)
            return fail(control, errno);
        return replaceAtomically(target, content, control);
    case Target::Kind::Other: return writeInPlace(target, content, control);
    case Target::Kind::Descriptor: return writeThroughDescriptor(target, content, control);
    case Target::Kind::Folder: return fail(control, EISDIR);
    case Target::Kind::Failed: break;
    }
    return fail(control, target.error);
}

bool DiskFileSystem::writeContent(QFileDevice &file, const FileContent &content, WriteControl &control)
{
    FileSink sink([&](QByteArrayView bytes) {
        if (control.IsCancelled())
            return false;
        errno = 0;
        if (!WriteAll(file, bytes, control))
            return fail(control, errno);
        control.AddWritten(bytes.size());
        return true;
    });
    if (!content.WriteTo(sink) || control.IsCancelled())
        return false;
    errno = 0;
    return SyncToDisk(file) || fail(control, errno);
}

bool DiskFileSystem::replaceAtomically(const Target &target, const FileContent &content, WriteControl &control)
{
    const bool replacing = target.kind == Target::Kind::Ordinary;
    control.SetMethod(replacing ? WriteControl::Method::Replace : WriteControl::Method::NewFile);
    const QByteArray name = nameOf(target.path);
    if (name.isEmpty() || name == "." || name == "..")
        return fail(control, EISDIR);
    const FileDescriptor folder(::open(folderOf(target.path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return fail(control, errno);
    // A new file as the umask has it; one that replaces another is given
    // the old one's bits before anything is written.
    TemporaryFile temporary(folder.Get(), name, replacing ? 0600 : 0666);
    if (temporary.Get() < 0)
        return fail(control, errno);
    if (replacing)
        keepOwnerAndPermissions(temporary.Get(), target.node);
    {
        QFile file;
        // Unbuffered, so that every write reaches the temporary file at once
        // and its error is seen here.
        if (!file.open(temporary.Get(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
            return fail(control, EIO);
        if (!writeContent(file, content, control))
            return false;
    }
    // On a failure or a cancel the temporary file goes with `temporary`;
    // the target is never touched.
    if (control.IsCancelled())
        return false;
    if (!temporary.Close() || !temporary.RenameTo(name))
        return fail(control, errno);
    syncFolder(folder.Get());
    return true;
}

bool DiskFileSystem::writeInPlace(const Target &target, const FileContent &content, WriteControl &control)
{
    control.SetMethod(WriteControl::Method::InPlace);
    // Neither created nor truncated: the node is only written to. Opened
    // without blocking, so that a pipe with no reader fails at once (ENXIO)
    // rather than freezing; it stays so, and WriteAll waits for a slow
    // reader in a way that a cancel can end.
    const int fd = ::open(target.path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(control, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        // Changed under us since it was looked at: the user may retry.
        ::close(fd);
        return fail(control, EAGAIN);
    }
    return writeOpenNode(fd, content, control);
}

bool DiskFileSystem::writeThroughDescriptor(const Target &target, const FileContent &content, WriteControl &control)
{
    control.SetMethod(WriteControl::Method::InPlace);
    // A copy shares the offset and the modes (append, blocking) with the
    // descriptor: they are left as they are, for they are the owner's too.
    const int fd = ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return fail(control, errno);
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(control, EISDIR);
    }
    return writeOpenNode(fd, content, control);
}

bool DiskFileSystem::writeOpenNode(int fd, const FileContent &content, WriteControl &control)
{
    bool written = false;
    {
        QFile file;
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
            fail(control, EIO);
        else
            written = writeContent(file, content, control);
    }
    if (::close(fd) != 0 && written)
        written = fail(control, errno);
    return written;
}

bool DiskFileSystem::WriteAll(QFileDevice &file, QByteArrayView bytes, WriteControl &control)
{
    // Straight to the descriptor: a slow pipe or device answers EAGAIN, and
    // then both it and the control's wake-up handle are waited on. One that
    // was handed over blocking (standard output) is not made non-blocking,
    // as the mode is shared with whoever else holds it: it is waited for
    // before each write instead, and given no more than a pipe takes without
    // blocking.
    const int fd = file.handle();
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    const bool blocking = mayBlockLong(fd);
    bool wait = blocking;
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (wait && !waitUntilWritable(fd, control))
            return false;
        if (control.IsCancelled()) {
            errno = 0;
            return false;
        }
        const size_t left = size_t(bytes.size() - done);
        const ssize_t n = ::write(fd, bytes.data() + done, blocking ? std::min<size_t>(left, PIPE_BUF) : left);
        wait = blocking;
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        wait = true;
    }
    return true;
}

bool DiskFileSystem::SyncToDisk(QFileDevice &file)
{
    const int fd = file.handle();
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // EINVAL and EROFS: a node that cannot be synced (a pipe, a terminal).
    return rc == 0 || errno == EINVAL || errno == EROFS;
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
    // Opened without blocking, so that a pipe with no writer is refused at
    // once by the check below instead of freezing the window. The kind is
    // taken from the open file, not the path, so it cannot change between.
    const int fd = ::open(PathToBytes(path).constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return readAtMost(file, limit);
}
