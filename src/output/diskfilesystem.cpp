#include "output/diskfilesystem.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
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
    if (::stat(QFile::encodeName(target).constData(), &old) != 0 || !S_ISREG(old.st_mode)
        || ::fstat(fd, &now) != 0)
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

} // namespace

bool DiskFileSystem::IsOrdinaryFile(const QString &path) const
{
    return kindOf(path) == NodeKind::Ordinary;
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

bool DiskFileSystem::WriteFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    // QSaveFile follows links itself, but without end on a loop; and the
    // kind of node must be that of the final target.
    const QString target = ResolveLinks(path);
    if (target.isEmpty())
        return false;

    switch (kindOf(target)) {
    case NodeKind::Missing:
        return replaceAtomically(target, bytes);
    case NodeKind::Ordinary:
        // A file the user may not write is not replaced either, although
        // the folder might allow it.
        if (!mayWrite(target))
            return false;
        return replaceAtomically(target, bytes);
    case NodeKind::Other:
        return writeInPlace(target, bytes);
    case NodeKind::Folder:
    case NodeKind::Unusable:
        break;
    }
    return false;
}

bool DiskFileSystem::replaceAtomically(const QString &target, const QByteArray &bytes)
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
    // On a failure the QSaveFile goes out of scope uncommitted, which removes
    // the temporary file; the target is never touched.
    if (!WriteAll(file, bytes) || !SyncToDisk(file))
        return false;
    if (!file.commit())
        return false;
#ifdef Q_OS_UNIX
    syncFolderOf(target);
#endif
    return true;
}

bool DiskFileSystem::writeInPlace(const QString &target, const QByteArray &bytes)
{
#ifdef Q_OS_UNIX
    // Neither created nor truncated: the node is only written to. Opened
    // without blocking, so that a pipe with no reader fails at once (ENXIO)
    // rather than freezing the window; the writes themselves block as usual.
    const int fd = ::open(QFile::encodeName(target).constData(),
                          O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || flags == -1
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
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
    const bool written = WriteAll(file, bytes) && SyncToDisk(file);
    // close() clears an earlier error when the close itself succeeds, so
    // the outcome of the writes was taken before.
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool DiskFileSystem::WriteAll(QFileDevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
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
