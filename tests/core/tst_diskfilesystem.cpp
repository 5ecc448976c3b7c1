// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The real file writing, in real temporary folders: new and existing files,
// folders, missing folders, links, devices and pipes of our own, a full
// disk, and a writer that fails half-way or at the flush.

#include "common/pathbytes.h"
#include "common/signalcleanup.h"
#include "html/buildhtml.h"
#include "output/askwritewarn.h"
#include "output/diskfilesystem.h"
#include "output/savecommands.h"
#include "output/writecontrol.h"
#include "palette/palettemodel.h"
#include "support/fakesaveplatform.h"
#include "support/fiforeader.h"
#include "support/filehelpers.h"
#include "support/optionbits.h"
#include "support/savedfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// lstat looks at a link itself, not its target. On failure the mode is set to 0, so every S_IS
// test on the result is false for a missing path.
struct stat lstatOf(const QString &path)
{
    struct stat st
    { };
    if (::lstat(native(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

// False for a missing path, because lstatOf then gives mode 0.
bool isSymLink(const QString &path)
{
    return S_ISLNK(lstatOf(path).st_mode);
}
bool isCharDevice(const QString &path)
{
    return S_ISCHR(lstatOf(path).st_mode);
}
bool isFifo(const QString &path)
{
    return S_ISFIFO(lstatOf(path).st_mode);
}

// The target text is stored as given, so a relative target is read from the link's own folder.
bool symlinkTo(const QString &target, const QString &link)
{
    return ::symlink(native(target).constData(), native(link).constData()) == 0;
}

// readlink writes no terminating zero, so only the n bytes it reports are used; a failure gives
// the empty string.
QString linkText(const QString &link)
{
    char buffer[4096];
    const ssize_t n = ::readlink(native(link).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, int(n)));
}

// A character device node of our own in a temporary folder (root only).
// 1,7 behaves as /dev/full: every write fails with ENOSPC; 1,3 as /dev/null.
bool makeCharDevice(const QString &path, unsigned major, unsigned minor)
{
    // Needs the privilege to make device nodes; callers skip their test when this returns false.
    return ::mknod(native(path).constData(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

// The content of a file named by its bytes, read plainly.
QByteArray readRaw(const QByteArray &path)
{
    // The plain read by bytes bypasses the QString path conversion, so the name is checked exactly
    // as the system holds it.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray("<unreadable>");
    QByteArray bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

// The names in a folder as the system holds them, byte for byte, in order.
QList<QByteArray> rawEntries(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    // Sorted, so comparisons do not depend on the order readdir returns.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const QString &path)
{
    // Permission, setuid, setgid and sticky bits only; the file-type bits are masked off.
    return lstatOf(path).st_mode & 07777;
}

// A writer whose disk fills up after a number of bytes, or whose data is
// lost only when it is flushed to the disk.
class FailingDiskFileSystem : public DiskFileSystem
{
public:
    // Counted over every WriteAll call on this object and never reset, so a second write on the
    // same object fails at once.
    qint64 failAfter = -1; // bytes written before the failure; -1: none
    // With failSync set, SyncToDisk reports failure without calling the real sync.
    bool failSync = false;
    // Number of SyncToDisk calls, failed or not.
    int syncs = 0;

protected:
    bool WriteAll(QFileDevice &file, QByteArrayView bytes, WriteControl &control) override
    {
        // The whole piece fits under failAfter, or no failure is set: it is passed on and counted.
        if (failAfter < 0 || m_written + bytes.size() <= failAfter) {
            m_written += bytes.size();
            return DiskFileSystem::WriteAll(file, bytes, control);
        }
        // Only the bytes up to failAfter reach the file before failing: with failAfter 5 and a
        // first piece of 33 bytes, 5 are written and false is returned; m_written is then 5, so
        // later pieces write 0 bytes and fail too.
        DiskFileSystem::WriteAll(file, bytes.first(failAfter - m_written), control);
        m_written = failAfter;
        return false;
    }
    bool SyncToDisk(QFileDevice &file) override
    {
        ++syncs;
        // With failSync the real sync is never called, thanks to the short-circuit of &&.
        return !failSync && DiskFileSystem::SyncToDisk(file);
    }

private:
    qint64 m_written = 0;
};

// Drops root's privileges for a while, so that permissions count (root
// ignores them). Does nothing for an ordinary user.
class AsNobody
{
public:
    AsNobody()
    {
        // The group goes first: once the effective uid is no longer 0, the process may no longer
        // change its group. m_dropped is set only if both calls succeed.
        if (::geteuid() == 0)
            m_dropped = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~AsNobody()
    {
        // Restored in reverse order: the uid must be root again before the group can be set back.
        if (m_dropped) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    // Not copyable, so a copy could not restore the ids a second time.
    AsNobody(const AsNobody &) = delete;
    AsNobody &operator=(const AsNobody &) = delete;

private:
    bool m_dropped = false;
};

// A writer whose user cancels once the first piece is on the disk.
class CancellingDiskFileSystem : public DiskFileSystem
{
protected:
    bool WriteAll(QFileDevice &file, QByteArrayView bytes, WriteControl &control) override
    {
        // The real write of this piece happens first, then the cancel, so the writer meets the
        // cancel only after the first piece is on the disk.
        const bool written = DiskFileSystem::WriteAll(file, bytes, control);
        control.Cancel();
        return written;
    }
};

// Content that does half-way what the handler of a signal that ends the
// program does (SignalCleanup), and sees the folder before and after.
class RemovedHalfWayContent : public FileContent
{
public:
    explicit RemovedHalfWayContent(QString folder)
        : m_folder(std::move(folder))
    { }
    bool WriteTo(ByteSink &sink) const override
    {
        // First half, a look at the folder, what a fatal signal's handler would do, another look,
        // then the second half; the members are mutable because WriteTo is const.
        if (!sink.TakeBytes("the first half\r\n"))
            return false;
        m_before = entries(m_folder);
        SignalCleanup::RemoveKeptFiles();
        m_after = entries(m_folder);
        return sink.TakeBytes("the second half\r\n");
    }
    QStringList Before() const { return m_before; }
    QStringList After() const { return m_after; }

private:
    QString m_folder;
    mutable QStringList m_before;
    mutable QStringList m_after;
};

// Content that fails half-way, as bad input does.
class FailingContent : public FileContent
{
public:
    bool WriteTo(ByteSink &sink) const override
    {
        // The sink's result is ignored: the failure comes from the content, not the disk.
        sink.TakeBytes("half");
        return false;
    }
};

// A loop device over an image file of ours, and a block node for it in our
// own folder (root only; nothing else is touched).
class LoopDevice
{
public:
    LoopDevice(const QString &image, const QString &node)
    {
        QProcess losetup;
        // losetup -f --show takes a free loop device for the image and prints its name; a failure
        // or a run over 20 s leaves both members empty.
        losetup.start(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image});
        if (!losetup.waitForFinished(20000) || losetup.exitCode() != 0)
            return;
        m_device = QString::fromLocal8Bit(losetup.readAllStandardOutput()).trimmed();
        struct stat st
        { };
        // The node gets the loop device's device number, so opening the node opens the loop
        // device; IsReady is true only once it exists.
        if (::stat(native(m_device).constData(), &st) == 0 && S_ISBLK(st.st_mode)
            && ::mknod(native(node).constData(), S_IFBLK | 0600, st.st_rdev) == 0)
            m_node = node;
    }
    ~LoopDevice()
    {
        // The loop device is detached whenever it was attached, even if the node could not be
        // made.
        if (!m_device.isEmpty())
            QProcess::execute(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device});
    }
    bool IsReady() const { return !m_node.isEmpty(); }

private:
    QString m_device;
    QString m_node;
};

// Save To File of `text` through the commands and the writer `files`: the
// save dialog answers `target`, every question is answered `answerYes`.
// Returns the recipe of what the command saved.
FragmentRecipe saveThrough(FakeSavePlatform &fake, FileSystem &files, const QString &target, const QString &text,
                           const ConvertOptions &options, bool answerYes)
{
    fake.dialog.AnswerPath(target);
    fake.messages.answerYes = answerYes;
    // A new SaveCommands on the fake dialogs, messages, clipboard and runner, but with the given
    // writer, so real files are written.
    SaveCommands commands(fake.dialog, fake.messages, files, fake.clipboard, fake.runner);
    // The text and options go with a default PaletteModel.
    commands.SaveToFile({text, options, PaletteModel()});
    return commands.LastRecipe();
}

} // namespace

class TestDiskFileSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wouldOverwrite();
    void newFileIsCreatedWithExactBytes();
    void largeContentIsWrittenWhole();
    void existingFileIsReplacedAtomically();
    void permissionsOfTheOldFileAreKept_data();
    void permissionsOfTheOldFileAreKept();
    void ownerOfTheOldFileIsKept();
    void missingFolderFails();
    void pathThatIsAFolderFails();
    void pathBelowAFileFails();
    void emptyPathFails();
    void noPermissionFails();
    void readOnlyFileIsKept();
    void failureHalfWayKeepsTheOldFile();
    void failureHalfWayLeavesNoNewFile();
    void failureAtFlushKeepsTheOldFile();
    void fullDiskKeepsTheOldFile();
    void fullDeviceFailsAndStaysADevice();
    void deviceIsWrittenInPlace();
    void pipeIsWrittenInPlace();
    void pipeWithoutReaderFailsAtOnce();
    void linkStaysAndItsTargetIsWritten();
    void relativeLinkChainIsFollowed();
    void danglingLinkCreatesItsTarget();
    void linkLoopFails();
    void linkToFullDeviceFails();
    void setIdBitsAndHardLinksAreNotKept();
    void namesThatAreNoUtf8_data();
    void namesThatAreNoUtf8();
    void descriptorsAreWrittenThrough_data();
    void descriptorsAreWrittenThrough();
    void cancelIsHeardOnABlockingDescriptor();
    void failuresAreToldToTheControl_data();
    void failuresAreToldToTheControl();

    // The commands with the real writer.
    void textIsWrittenAsUtf8_data();
    void textIsWrittenAsUtf8();
    void eachFailureWarnsExactlyOnce_data();
    void eachFailureWarnsExactlyOnce();
    void answerNoLeavesTheFileByteForByte();
    void answerYesThroughALink();

    // Targets that fight back.
    void pipeReaderThatStopsEarly_data();
    void pipeReaderThatStopsEarly();
    void pipeReaderThatNeverReadsIsLeftOnCancel();
    void cancelHalfWayKeepsTheTarget_data();
    void cancelHalfWayKeepsTheTarget();
    void cancelledSaveShowsNothing();
    void blockDeviceIsAskedAboutFirst_data();
    void blockDeviceIsAskedAboutFirst();
    void temporaryFileIsKeptForASignalWhileItExists();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_privateMounts = false;
    // A small mounted disk, used by the full-disk tests and unmounted in cleanup after every test.
    SmallDisk m_disk;
};

void TestDiskFileSystem::initTestCase()
{
    // Run once for the whole class; tests that need a small disk of their own skip when this is
    // false.
    m_privateMounts = enterPrivateMounts();
}

void TestDiskFileSystem::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDiskFileSystem::cleanup()
{
    // Unmounted first, so its mount point is an ordinary folder again when the temporary folder is
    // removed.
    m_disk.Unmount();
    // Make everything removable again.
    ::chmod(native(m_dir->path()).constData(), 0700);
    const QStringList names = entries(m_dir->path());
    for (const QString &name : names) {
        // Links are skipped: chmod through a link would change the link's target instead.
        if (QFileInfo(path(name)).isDir() && !isSymLink(path(name)))
            ::chmod(native(path(name)).constData(), 0700);
    }
    // Removes the folder and everything left in it.
    m_dir.reset();
}

void TestDiskFileSystem::wouldOverwrite()
{
    DiskFileSystem files;
    QVERIFY(put(path("file.txt"), "x"));
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    QVERIFY(symlinkTo(path("file.txt"), path("link")));
    QVERIFY(symlinkTo(path("missing.txt"), path("dangling")));
    QVERIFY(symlinkTo(path("loopB"), path("loopA")));
    QVERIFY(symlinkTo(path("loopA"), path("loopB")));
    QCOMPARE(::mkfifo(native(path("pipe")).constData(), 0600), 0);

    QVERIFY(symlinkTo(path("pipe"), path("pipelink")));
    QVERIFY(symlinkTo(path("folder"), path("folderlink")));

    // Anything that a write would land on, but a folder.
    QVERIFY(files.WouldOverwrite(path("file.txt")));
    QVERIFY(files.WouldOverwrite(path("link")));
    QVERIFY(files.WouldOverwrite(path("pipe")));
    QVERIFY(files.WouldOverwrite(path("pipelink")));
    // A dangling link counts: a write through it creates its target.
    QVERIFY(files.WouldOverwrite(path("dangling")));
    // So does a link loop, though it cannot be resolved: something is there at that name.
    QVERIFY(files.WouldOverwrite(path("loopA")));
    // A folder, directly or through a link, is the only existing thing that does not count.
    QVERIFY(!files.WouldOverwrite(path("folder")));
    QVERIFY(!files.WouldOverwrite(path("folderlink")));
    QVERIFY(!files.WouldOverwrite(path("missing.txt")));
    // The empty path does not count.
    QVERIFY(!files.WouldOverwrite(QString()));
    // A device counts, checked only where a node can be made.
    if (makeCharDevice(path("device"), 1, 3))
        QVERIFY(files.WouldOverwrite(path("device")));
}

void TestDiskFileSystem::newFileIsCreatedWithExactBytes()
{
    DiskFileSystem files;
    // The CRLF is kept as given: the writer changes no line ends.
    const QByteArray bytes("<font color=\"000000\">H\r\n");
    QVERIFY(WriteBytes(files, path("new.txt"), bytes));
    QCOMPARE(readAll(path("new.txt")), bytes);
    QCOMPARE(entries(m_dir->path()), QStringList{"new.txt"});

    // A name without a dot is as good as any.
    QVERIFY(WriteBytes(files, path("README"), "\r\n"));
    QCOMPARE(readAll(path("README")), QByteArray("\r\n"));

    // umask can only be read by setting it, so it is set to 0 and put back; a new file must have
    // 0666 minus the mask, e.g. 0644 with a mask of 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QCOMPARE(modeOf(path("new.txt")), mode_t(0666 & ~mask));
}

void TestDiskFileSystem::largeContentIsWrittenWhole()
{
    DiskFileSystem files;
    // Just over 3 MiB, so the size is not a round number of blocks; every 997th byte holds a
    // digit, so a lost, repeated or shifted chunk changes the content.
    QByteArray bytes(3 * 1024 * 1024 + 7, 'a');
    for (int i = 0; i < bytes.size(); i += 997)
        bytes[i] = char('0' + i % 10);
    QVERIFY(WriteBytes(files, path("big.txt"), bytes));
    QCOMPARE(readAll(path("big.txt")), bytes);
}

void TestDiskFileSystem::existingFileIsReplacedAtomically()
{
    DiskFileSystem files;
    QVERIFY(put(path("out.txt"), "old content, longer than the new one\r\n"));
    // The inode tells a new file renamed into place from the old file rewritten.
    const ino_t oldInode = lstatOf(path("out.txt")).st_ino;

    QVERIFY(WriteBytes(files, path("out.txt"), "new\r\n"));
    QCOMPARE(readAll(path("out.txt")), QByteArray("new\r\n"));
    QCOMPARE(entries(m_dir->path()), QStringList{"out.txt"});
    // Another file was put in its place, rather than the old one rewritten.
    QVERIFY(lstatOf(path("out.txt")).st_ino != oldInode);
}

void TestDiskFileSystem::permissionsOfTheOldFileAreKept_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0664") << 0664;
    QTest::newRow("0755") << 0755;
}

void TestDiskFileSystem::permissionsOfTheOldFileAreKept()
{
    QFETCH(int, mode);
    DiskFileSystem files;
    QVERIFY(put(path("out.txt"), "old"));
    QCOMPARE(::chmod(native(path("out.txt")).constData(), mode_t(mode)), 0);

    // The replacement takes the old file's mode, whatever the umask.
    QVERIFY(WriteBytes(files, path("out.txt"), "new"));
    QCOMPARE(readAll(path("out.txt")), QByteArray("new"));
    QCOMPARE(modeOf(path("out.txt")), mode_t(mode));
}

void TestDiskFileSystem::ownerOfTheOldFileIsKept()
{
    // Only root may chown a file to another user; 65534 is the id AsNobody also uses.
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    DiskFileSystem files;
    QVERIFY(put(path("out.txt"), "old"));
    QCOMPARE(::chown(native(path("out.txt")).constData(), 65534, 65534), 0);

    QVERIFY(WriteBytes(files, path("out.txt"), "new"));
    QCOMPARE(readAll(path("out.txt")), QByteArray("new"));
    QCOMPARE(lstatOf(path("out.txt")).st_uid, uid_t(65534));
    QCOMPARE(lstatOf(path("out.txt")).st_gid, gid_t(65534));
}

void TestDiskFileSystem::missingFolderFails()
{
    DiskFileSystem files;
    // Nothing is created on the way either: no folder, no temporary file.
    QVERIFY(!WriteBytes(files, path("no such folder/out.txt"), "x\r\n"));
    QVERIFY(entries(m_dir->path()).isEmpty());
}

void TestDiskFileSystem::pathThatIsAFolderFails()
{
    DiskFileSystem files;
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    QVERIFY(put(path("folder/inside.txt"), "inside"));

    // Writing to a folder fails and leaves it and its contents as they were.
    QVERIFY(!WriteBytes(files, path("folder"), "x\r\n"));
    QVERIFY(QFileInfo(path("folder")).isDir());
    QCOMPARE(entries(path("folder")), QStringList{"inside.txt"});
    QCOMPARE(readAll(path("folder/inside.txt")), QByteArray("inside"));
    QCOMPARE(entries(m_dir->path()), QStringList{"folder"});
}

void TestDiskFileSystem::pathBelowAFileFails()
{
    DiskFileSystem files;
    QVERIFY(put(path("file.txt"), "old"));
    // A path through a regular file fails, and the file stays as it was.
    QVERIFY(!WriteBytes(files, path("file.txt/out.txt"), "x"));
    QCOMPARE(readAll(path("file.txt")), QByteArray("old"));
    QCOMPARE(entries(m_dir->path()), QStringList{"file.txt"});
}

void TestDiskFileSystem::emptyPathFails()
{
    DiskFileSystem files;
    QVERIFY(!WriteBytes(files, QString(), "x"));
}

void TestDiskFileSystem::noPermissionFails()
{
    DiskFileSystem files;
    QVERIFY(QDir(m_dir->path()).mkdir("locked"));
    QVERIFY(put(path("locked/old.txt"), "old content"));
    QCOMPARE(::chmod(native(path("locked/old.txt")).constData(), 0444), 0);
    // The folder 0555 forbids new entries, the old file 0444 forbids writing; the parent 0755 lets
    // user 65534 reach both.
    QCOMPARE(::chmod(native(path("locked")).constData(), 0555), 0);
    QCOMPARE(::chmod(native(m_dir->path()).constData(), 0755), 0);

    // The results are checked after the block, once the ids are back.
    bool newWritten = true;
    bool oldWritten = true;
    {
        AsNobody nobody;
        // A new file fails because the folder takes no new entry; the old one fails because it is
        // not writable and no temporary file can be made beside it.
        newWritten = WriteBytes(files, path("locked/new.txt"), "x");
        oldWritten = WriteBytes(files, path("locked/old.txt"), "x");
    }
    QVERIFY(!newWritten);
    QVERIFY(!oldWritten);
    QCOMPARE(entries(path("locked")), QStringList{"old.txt"});
    QCOMPARE(readAll(path("locked/old.txt")), QByteArray("old content"));
}

void TestDiskFileSystem::readOnlyFileIsKept()
{
    // The folder is writable (the file could be renamed over), the file is
    // not: it must not be replaced.
    DiskFileSystem files;
    QVERIFY(QDir(m_dir->path()).mkdir("open"));
    // The folder is writable by anyone, so user 65534 could create and rename there; only the
    // file's own mode stands in the way.
    QCOMPARE(::chmod(native(path("open")).constData(), 0777), 0);
    QCOMPARE(::chmod(native(m_dir->path()).constData(), 0755), 0);
    QVERIFY(put(path("open/old.txt"), "old content"));
    QCOMPARE(::chmod(native(path("open/old.txt")).constData(), 0444), 0);

    bool written = true;
    {
        AsNobody nobody;
        written = WriteBytes(files, path("open/old.txt"), "x");
    }
    QVERIFY(!written);
    QCOMPARE(readAll(path("open/old.txt")), QByteArray("old content"));
    QCOMPARE(entries(path("open")), QStringList{"old.txt"});
}

void TestDiskFileSystem::failureHalfWayKeepsTheOldFile()
{
    FailingDiskFileSystem files;
    // Only the first 5 bytes reach the temporary file, then the write fails.
    files.failAfter = 5;
    QVERIFY(put(path("out.txt"), "the user's old content\r\n"));
    const ino_t oldInode = lstatOf(path("out.txt")).st_ino;

    QVERIFY(!WriteBytes(files, path("out.txt"), "a new content that does not fit\r\n"));
    QCOMPARE(readAll(path("out.txt")), QByteArray("the user's old content\r\n"));
    // The same inode: the old file was never renamed over or rewritten.
    QCOMPARE(lstatOf(path("out.txt")).st_ino, oldInode);
    QCOMPARE(entries(m_dir->path()), QStringList{"out.txt"}); // no temporary file left
}

void TestDiskFileSystem::failureHalfWayLeavesNoNewFile()
{
    FailingDiskFileSystem files;
    // No file is left at all, not even the first 3 bytes under the new name.
    files.failAfter = 3;
    QVERIFY(!WriteBytes(files, path("new.txt"), "half of it\r\n"));
    QVERIFY(entries(m_dir->path()).isEmpty());
}

void TestDiskFileSystem::failureAtFlushKeepsTheOldFile()
{
    FailingDiskFileSystem files;
    files.failSync = true;
    QVERIFY(put(path("out.txt"), "old"));

    QVERIFY(!WriteBytes(files, path("out.txt"), "new content\r\n"));
    // The sync was tried exactly once, and its failure kept the old file.
    QCOMPARE(files.syncs, 1);
    QCOMPARE(readAll(path("out.txt")), QByteArray("old"));
    QCOMPARE(entries(m_dir->path()), QStringList{"out.txt"});

    // A failed sync for a new file leaves no file either.
    QVERIFY(!WriteBytes(files, path("new.txt"), "new content\r\n"));
    QCOMPARE(entries(m_dir->path()), QStringList{"out.txt"});
}

void TestDiskFileSystem::fullDiskKeepsTheOldFile()
{
    if (!m_privateMounts)
        QSKIP("needs root and a mount namespace of its own for a small full disk");
    QVERIFY(QDir(m_dir->path()).mkdir("disk"));
    // A tmpfs of 64k, so filling it takes little time.
    if (!m_disk.Mount(path("disk"), "64k"))
        QSKIP("cannot mount a small tmpfs here");
    const QString disk = m_disk.Path();
    QVERIFY(put(disk + "/out.txt", "old content\r\n"));
    // Fill the rest of the disk.
    {
        QFile filler(disk + "/filler");
        // Unbuffered, so every write reaches the disk at once and the loop stops at the first
        // short write, when the disk is full.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) { }
    }
    const QStringList before = entries(disk);

    DiskFileSystem files;
    // Small and large: a small write may sit in a buffer until the last
    // flush, where its failure is easily missed.
    for (const int size : {100, 20000}) {
        const QByteArray bytes(size, 'n');
        QVERIFY(!WriteBytes(files, disk + "/out.txt", bytes));
        QCOMPARE(readAll(disk + "/out.txt"), QByteArray("old content\r\n"));
        QVERIFY(!WriteBytes(files, disk + "/new.txt", bytes));
        QCOMPARE(entries(disk), before);
    }
    const QByteArray bytes(20000, 'n');

    // With room again, the same write succeeds.
    QVERIFY(QFile::remove(disk + "/filler"));
    // With the filler gone there is room for 20000 bytes, and the same writer now succeeds.
    QVERIFY(WriteBytes(files, disk + "/out.txt", bytes));
    QCOMPARE(readAll(disk + "/out.txt"), bytes);
}

void TestDiskFileSystem::fullDeviceFailsAndStaysADevice()
{
    if (!makeCharDevice(path("full"), 1, 7))
        QSKIP("cannot make a device node here (needs root)");
    DiskFileSystem files;
    // Every write to the 1,7 device fails, so the save fails.
    QVERIFY(!WriteBytes(files, path("full"), "x\r\n"));
    QVERIFY(isCharDevice(path("full")));
    // Still the same device: it was not replaced by a regular file under its name.
    QCOMPARE(lstatOf(path("full")).st_rdev, makedev(1, 7));
    QCOMPARE(entries(m_dir->path()), QStringList{"full"});
}

void TestDiskFileSystem::deviceIsWrittenInPlace()
{
    if (!makeCharDevice(path("null"), 1, 3))
        QSKIP("cannot make a device node here (needs root)");
    DiskFileSystem files;
    // A device is written in place, not replaced by a renamed file.
    QVERIFY(WriteBytes(files, path("null"), "x\r\n"));
    QVERIFY(isCharDevice(path("null")));
    QCOMPARE(lstatOf(path("null")).st_rdev, makedev(1, 3));
    QCOMPARE(entries(m_dir->path()), QStringList{"null"});
}

void TestDiskFileSystem::pipeIsWrittenInPlace()
{
    QCOMPARE(::mkfifo(native(path("pipe")).constData(), 0600), 0);
    // The reading end is opened first, non-blocking, so the writer finds a reader when it opens
    // the FIFO.
    const int reader = ::open(native(path("pipe")).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);

    DiskFileSystem files;
    const bool written = WriteBytes(files, path("pipe"), "through the pipe\r\n");
    char buffer[64] = {};
    // The read happens before the checks, so the reader is closed whatever they find.
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);

    QVERIFY(written);
    QCOMPARE(QByteArray(buffer, int(n)), QByteArray("through the pipe\r\n"));
    QVERIFY(isFifo(path("pipe")));
    QCOMPARE(entries(m_dir->path()), QStringList{"pipe"});
}

void TestDiskFileSystem::pipeWithoutReaderFailsAtOnce()
{
    QCOMPARE(::mkfifo(native(path("pipe")).constData(), 0600), 0);
    DiskFileSystem files;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!WriteBytes(files, path("pipe"), "nobody listens\r\n"));
    // The write must not wait for a reader: it fails well within 5 s.
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(isFifo(path("pipe")));
}

void TestDiskFileSystem::linkStaysAndItsTargetIsWritten()
{
    DiskFileSystem files;
    QVERIFY(put(path("target.txt"), "old"));
    QCOMPARE(::chmod(native(path("target.txt")).constData(), 0640), 0);
    QVERIFY(symlinkTo(path("target.txt"), path("link.txt")));

    QVERIFY(WriteBytes(files, path("link.txt"), "new\r\n"));
    QVERIFY(isSymLink(path("link.txt")));
    // The link keeps its text, and its target is written with its 0640 mode kept.
    QCOMPARE(linkText(path("link.txt")), path("target.txt"));
    QCOMPARE(readAll(path("target.txt")), QByteArray("new\r\n"));
    QCOMPARE(modeOf(path("target.txt")), mode_t(0640));
    QCOMPARE(entries(m_dir->path()), (QStringList{"link.txt", "target.txt"}));
}

void TestDiskFileSystem::relativeLinkChainIsFollowed()
{
    DiskFileSystem files;
    QVERIFY(QDir(m_dir->path()).mkdir("sub"));
    QVERIFY(put(path("target.txt"), "old"));
    // Relative link texts are read from each link's own folder: a leads to sub/b, which leads to
    // sub/../target.txt, that is, target.txt.
    QVERIFY(symlinkTo("../target.txt", path("sub/b")));
    QVERIFY(symlinkTo("sub/b", path("a")));

    QCOMPARE(DiskFileSystem::ResolveLinks(path("a")), path("target.txt"));
    QVERIFY(WriteBytes(files, path("a"), "new"));
    QVERIFY(isSymLink(path("a")));
    QVERIFY(isSymLink(path("sub/b")));
    QCOMPARE(linkText(path("a")), QStringLiteral("sub/b"));
    QCOMPARE(readAll(path("target.txt")), QByteArray("new"));
    QCOMPARE(entries(path("sub")), QStringList{"b"});
}

void TestDiskFileSystem::danglingLinkCreatesItsTarget()
{
    DiskFileSystem files;
    // The relative text made.txt is read from the link's folder, so the new file appears beside
    // the link.
    QVERIFY(symlinkTo("made.txt", path("link.txt")));
    QVERIFY(WriteBytes(files, path("link.txt"), "new"));
    QVERIFY(isSymLink(path("link.txt")));
    QCOMPARE(readAll(path("made.txt")), QByteArray("new"));
}

void TestDiskFileSystem::linkLoopFails()
{
    DiskFileSystem files;
    QVERIFY(symlinkTo(path("loopB"), path("loopA")));
    QVERIFY(symlinkTo(path("loopA"), path("loopB")));
    // A loop resolves to the empty path, and the write fails leaving both links.
    QVERIFY(DiskFileSystem::ResolveLinks(path("loopA")).isEmpty());
    QVERIFY(!WriteBytes(files, path("loopA"), "x"));
    QVERIFY(isSymLink(path("loopA")));
    QVERIFY(isSymLink(path("loopB")));
    QCOMPARE(entries(m_dir->path()), (QStringList{"loopA", "loopB"}));
}

void TestDiskFileSystem::linkToFullDeviceFails()
{
    if (!makeCharDevice(path("full"), 1, 7))
        QSKIP("cannot make a device node here (needs root)");
    QVERIFY(symlinkTo(path("full"), path("link")));
    DiskFileSystem files;
    QVERIFY(!WriteBytes(files, path("link"), "x\r\n"));
    QVERIFY(isSymLink(path("link")));
    QVERIFY(isCharDevice(path("full")));
}

void TestDiskFileSystem::setIdBitsAndHardLinksAreNotKept()
{
    // The new content is another file: the old one's setuid and setgid bits
    // are not carried over, and another hard link keeps the old content.
    DiskFileSystem files;
    QVERIFY(put(path("out.txt"), "old"));
    // 06755 is setuid, setgid and 0755; other.txt is a second hard link to the same inode.
    QCOMPARE(::chmod(native(path("out.txt")).constData(), 06755), 0);
    QCOMPARE(::link(native(path("out.txt")).constData(), native(path("other.txt")).constData()), 0);

    QVERIFY(WriteBytes(files, path("out.txt"), "new"));
    QCOMPARE(readAll(path("out.txt")), QByteArray("new"));
    // The replacement keeps only 0755, without the set-id bits.
    QCOMPARE(modeOf(path("out.txt")), mode_t(0755));
    // The hard link still points at the old inode, so it keeps the old content.
    QCOMPARE(readAll(path("other.txt")), QByteArray("old"));
}

void TestDiskFileSystem::namesThatAreNoUtf8_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("byte FF") << QByteArray("out\xFF.txt");
    QTest::newRow("Latin-1") << QByteArray("caf\xE9");
    // The string is split so that the 'b' is not read as part of the \xAF escape; the next row is
    // split in the same way.
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF"
                                                  "b");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("control character") << QByteArray("a\x1B"
                                                     "b");
}

void TestDiskFileSystem::namesThatAreNoUtf8()
{
    // Written, replaced, read and looked at under the very bytes, never a
    // name with U+FFFD in their place.
    QFETCH(QByteArray, name);
    const QByteArray folder = native(m_dir->path());
    // PathFromBytes makes a QString path for the raw bytes, which the writer must turn back into
    // the same bytes.
    const QString target = path(PathFromBytes(name));
    DiskFileSystem files;
    // Nothing is there yet.
    QVERIFY(!files.WouldOverwrite(target));
    QVERIFY(WriteBytes(files, target, "new\r\n"));
    // One entry with exactly these bytes, and no second name beside it.
    QCOMPARE(rawEntries(folder), QList<QByteArray>{name});
    QCOMPARE(readRaw(folder + '/' + name), QByteArray("new\r\n"));
    QVERIFY(files.WouldOverwrite(target));
    QCOMPARE(files.ReadFile(target, 100), std::optional<QByteArray>("new\r\n"));

    // A mode of 0640 that the replacement must keep under such a name too.
    QCOMPARE(::chmod((folder + '/' + name).constData(), 0640), 0);
    QVERIFY(WriteBytes(files, target, "newer"));
    QCOMPARE(rawEntries(folder), QList<QByteArray>{name});
    QCOMPARE(files.ReadFile(target, 100), std::optional<QByteArray>("newer"));
    struct stat st = {};
    QCOMPARE(::lstat((folder + '/' + name).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));

    // A folder of such a name, and a link that leads to such a name.
    const QByteArray sub = folder + "/d" + name;
    QCOMPARE(::mkdir(sub.constData(), 0700), 0);
    QVERIFY(WriteBytes(files, PathFromBytes(sub + "/in.txt"), "inside"));
    QCOMPARE(rawEntries(sub), QList<QByteArray>{"in.txt"});
    // A relative link whose text is the raw name, written through.
    QCOMPARE(::symlink(name.constData(), (folder + "/link").constData()), 0);
    QVERIFY(WriteBytes(files, path("link"), "through"));
    QVERIFY(isSymLink(path("link")));
    QCOMPARE(files.ReadFile(target, 100), std::optional<QByteArray>("through"));
}

void TestDiskFileSystem::descriptorsAreWrittenThrough_data()
{
    QTest::addColumn<QString>("form"); // %1: the descriptor, %2: the process
    QTest::addColumn<int>("links");    // in a chain before it
    QTest::addColumn<bool>("pipe");    // else a file opened to append

    for (const bool pipe : {false, true}) {
        const char *what = pipe ? "pipe" : "file";
        // Three ways to name the descriptor; links > 0 puts a chain of that many links before it.
        QTest::addRow("/dev/fd/N, %s", what) << "/dev/fd/%1" << 0 << pipe;
        QTest::addRow("/proc/self/fd/N, %s", what) << "/proc/self/fd/%1" << 0 << pipe;
        QTest::addRow("/proc/<pid>/fd/N, %s", what) << "/proc/%2/fd/%1" << 0 << pipe;
        QTest::addRow("a link to /dev/fd/N, %s", what) << "/dev/fd/%1" << 1 << pipe;
        QTest::addRow("a chain of links to /proc/self/fd/N, %s", what) << "/proc/self/fd/%1" << 3 << pipe;
    }
}

void TestDiskFileSystem::descriptorsAreWrittenThrough()
{
    // A descriptor of the process's own, named: written through at its
    // offset and in its modes, never replaced or opened anew. Opened without
    // close-on-exec, as one handed over by a shell is.
    QFETCH(QString, form);
    QFETCH(int, links);
    QFETCH(bool, pipe);
    int ends[2] = {-1, -1};
    if (pipe) {
        QCOMPARE(::pipe(ends), 0);
    } else {
        QVERIFY(put(path("log"), "old\n"));
        // O_APPEND and no O_CLOEXEC: the write must land after "old\n" and leave the flags as they
        // were.
        ends[1] = ::open(native(path("log")).constData(), O_WRONLY | O_APPEND);
        QVERIFY(ends[1] >= 0);
    }
    const int fd = ends[1];
    // The log's inode, to check after the write that no new file took its place.
    const ino_t inode = pipe ? 0 : lstatOf(path("log")).st_ino;
    QString target = form.arg(fd).arg(::getpid());
    // Each link points at the previous target: with 3 links, link2 leads to link1, then link0,
    // then /proc/self/fd/N.
    for (int i = 0; i < links; ++i) {
        const QString link = path(QStringLiteral("link%1").arg(i));
        QVERIFY(symlinkTo(target, link));
        target = link;
    }
    // Status flags before the write, such as O_APPEND, which the writer must leave as they were.
    const int flags = ::fcntl(fd, F_GETFL);

    DiskFileSystem files;
    // The chain, whatever its form, must resolve to this very descriptor.
    QCOMPARE(DiskFileSystem::DescriptorOf(target), fd);
    const bool written = WriteBytes(files, target, "new\r\n");
    // fcntl fails only on a closed descriptor, so the writer must not have closed it.
    const bool stillOpen = ::fcntl(fd, F_GETFD) != -1;
    const int flagsAfter = ::fcntl(fd, F_GETFL);
    char buffer[64] = {};
    // Read from the pipe's read end after the write; a file needs no read here.
    const ssize_t n = pipe ? ::read(ends[0], buffer, sizeof buffer) : 0;
    for (const int end : ends) {
        if (end >= 0)
            ::close(end);
    }

    QVERIFY(written);
    QVERIFY(stillOpen);
    QCOMPARE(flagsAfter, flags);
    if (pipe) {
        // qMax keeps a failed read's -1 from becoming a negative length.
        QCOMPARE(QByteArray(buffer, int(qMax<ssize_t>(n, 0))), QByteArray("new\r\n"));
    } else {
        // Appended after the old line, in the same file.
        QCOMPARE(readAll(path("log")), QByteArray("old\nnew\r\n"));
        QCOMPARE(lstatOf(path("log")).st_ino, inode);
    }
    for (int i = 0; i < links; ++i)
        QVERIFY(isSymLink(path(QStringLiteral("link%1").arg(i))));
}

void TestDiskFileSystem::cancelIsHeardOnABlockingDescriptor()
{
    // A pipe handed over blocking, that nobody reads: it stays blocking (the
    // mode is its owner's too), and the write still ends on a cancel.
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    const FragmentRecipe recipe{LongText(), AllCheckBoxes(), PaletteModel()};
    DiskFileSystem files;
    WriteControl control;
    const QString target = QStringLiteral("/dev/fd/%1").arg(ends[1]);

    auto write =
        std::async(std::launch::async, [&] { return files.WriteFile(target, FragmentFileContent(recipe), control); });
    // Still running after 300 ms: the pipe is full and nobody reads, so the write blocks.
    const bool waited = write.wait_for(std::chrono::milliseconds(300)) == std::future_status::timeout;
    // Read before the cancel: some bytes went through before the pipe filled.
    const qint64 written = control.Written();
    control.Cancel();
    // A bound that only a hang reaches.
    const bool ended = write.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // If the write never ended, result is set true so the check on it fails too.
    const bool result = ended ? write.get() : true;
    const int flags = ::fcntl(ends[1], F_GETFL);
    ::close(ends[0]);
    // Closing the read end makes the blocked write fail, so wait() returns and the test cannot
    // hang.
    if (!ended)
        write.wait(); // the read end is gone: EPIPE ends it
    ::close(ends[1]);

    QVERIFY(waited);
    QVERIFY(written > 0);
    QVERIFY(ended);
    QVERIFY(!result);
    // The writer left the descriptor blocking.
    QCOMPARE(flags & O_NONBLOCK, 0);
}

void TestDiskFileSystem::failuresAreToldToTheControl_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("method");
    using Method = WriteControl::Method;

    // Each row gives the errno and the way of writing the control must report: Unknown for
    // failures before the target's kind is known, NewFile, Replace or InPlace after.
    QTest::newRow("missing folder") << "missing folder" << ENOENT << int(Method::NewFile);
    QTest::newRow("folder") << "folder" << EISDIR << int(Method::Unknown);
    QTest::newRow("below a file") << "below a file" << ENOTDIR << int(Method::Unknown);
    QTest::newRow("link loop") << "link loop" << ELOOP << int(Method::Unknown);
    QTest::newRow("descriptor not open") << "descriptor not open" << EBADF << int(Method::Unknown);
    // A close-on-exec descriptor counts as the program's own and is refused with EBADF, unlike the
    // inherited ones in descriptorsAreWrittenThrough.
    QTest::newRow("descriptor of the program's own") << "descriptor of its own" << EBADF << int(Method::Unknown);
    // A FIFO with no reader fails with ENXIO; one whose reader leaves fails with EPIPE.
    QTest::newRow("FIFO that nobody reads") << "FIFO that nobody reads" << ENXIO << int(Method::InPlace);
    QTest::newRow("FIFO whose reader goes") << "FIFO whose reader goes" << EPIPE << int(Method::InPlace);
    QTest::newRow("full device") << "full device" << ENOSPC << int(Method::InPlace);
    QTest::newRow("full disk, new file") << "full disk, new file" << ENOSPC << int(Method::NewFile);
    QTest::newRow("full disk, old file") << "full disk, old file" << ENOSPC << int(Method::Replace);
}

void TestDiskFileSystem::failuresAreToldToTheControl()
{
    // The errno of the step that failed, and how the target was being
    // written, for a message that says what happened.
    QFETCH(QString, kind);
    QFETCH(int, error);
    QFETCH(int, method);
    QString target = path("out.txt");
    std::unique_ptr<FifoReader> reader;
    std::unique_ptr<QFile> ownPipe;
    if (kind == "missing folder") {
        target = path("missing/out.txt");
    } else if (kind == "folder") {
        QVERIFY(QDir(m_dir->path()).mkdir("folder"));
        target = path("folder");
    } else if (kind == "below a file") {
        QVERIFY(put(path("file"), "x"));
        target = path("file/out.txt");
    } else if (kind == "link loop") {
        QVERIFY(symlinkTo(path("loopB"), path("loopA")));
        QVERIFY(symlinkTo(path("loopA"), path("loopB")));
        target = path("loopA");
    } else if (kind == "descriptor not open") {
        // Far above those that the writer opens meanwhile.
        int free = 200;
        // The first descriptor from 200 up that is not open, so /dev/fd/N names nothing.
        while (::fcntl(free, F_GETFD) != -1)
            ++free;
        target = QStringLiteral("/dev/fd/%1").arg(free);
    } else if (kind == "descriptor of its own") {
        // Opened close-on-exec, as the program opens its own (and the
        // control its wake-up pipe).
        ownPipe = std::make_unique<QFile>();
        int ends[2];
        // The read end is closed at once; the QFile owns the write end and closes it when ownPipe
        // goes at the end of the test.
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
        ::close(ends[0]);
        QVERIFY(ownPipe->open(ends[1], QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        target = QStringLiteral("/dev/fd/%1").arg(ends[1]);
    } else if (kind.startsWith("FIFO")) {
        QCOMPARE(::mkfifo(native(path("pipe")).constData(), 0600), 0);
        target = path("pipe");
        if (kind == "FIFO whose reader goes") {
            // The reader takes 100 bytes and then leaves, so the next write meets EPIPE.
            reader = std::make_unique<FifoReader>(target, 100);
            QVERIFY(reader->IsOpen());
        }
    } else if (kind == "full device") {
        if (!makeCharDevice(path("full"), 1, 7))
            QSKIP("cannot make a device node here (needs root)");
        target = path("full");
    } else {
        if (!m_privateMounts)
            QSKIP("needs root and a mount namespace of its own for a small full disk");
        QVERIFY(QDir(m_dir->path()).mkdir("disk"));
        if (!m_disk.Mount(path("disk"), "64k"))
            QSKIP("cannot mount a small tmpfs here");
        target = m_disk.Path() + "/out.txt";
        // Only the old-file row makes a file first, so the write becomes a replacement rather than
        // a new file.
        if (kind.endsWith("old file"))
            QVERIFY(put(target, "old"));
    }

    DiskFileSystem files;
    WriteControl control;
    const FragmentRecipe recipe{LongText(), AllCheckBoxes(), PaletteModel()};
    // The save must fail; then the errno and the way of writing it recorded are checked.
    QVERIFY(!files.WriteFile(target, FragmentFileContent(recipe), control));
    if (reader)
        QCOMPARE(reader->BytesRead(), qint64(100));
    QCOMPARE(control.Error(), error);
    QCOMPARE(int(control.GetMethod()), method);
}

void TestDiskFileSystem::textIsWrittenAsUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withOptions");
    QTest::addColumn<QByteArray>("expected"); // empty: the fragment as UTF-8

    // The expected bytes are the text's UTF-8 followed by CRLF.
    QTest::newRow("accents") << QStringLiteral("Gr\u00FC\u00DFe, \u00E9t\u00E9") << false
                             << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                           "e, \xC3\xA9t\xC3\xA9\r\n");
    QTest::newRow("greek and cjk") << QStringLiteral("\u03A9 \u65E5\u672C") << false
                                   << QByteArray("\xCE\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\n");
    // Characters beyond 16 bits, held in a QString as surrogate pairs, must each become one
    // four-byte UTF-8 sequence.
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F3A8\U0001F44D\U0001F3FD") << false
                           << QByteArray("\xF0\x9F\x8E\xA8\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\r\n");
    QTest::newRow("emoji with all options") << QString::fromUcs4(U"h\u00E9 \U0001F3A8x") << true << QByteArray();
}

void TestDiskFileSystem::textIsWrittenAsUtf8()
{
    QFETCH(QString, text);
    QFETCH(bool, withOptions);
    QFETCH(QByteArray, expected);

    FakeSavePlatform fake;
    DiskFileSystem files;
    const ConvertOptions options = withOptions ? AllCheckBoxes() : ConvertOptions();
    const FragmentRecipe saved = saveThrough(fake, files, path("out.txt"), text, options, false);

    const QByteArray bytes = readAll(path("out.txt"));
    // An empty expected is built from BuildHtml with the same options and a default palette, plus
    // CRLF.
    if (expected.isEmpty())
        expected = BuildHtml(text, options, PaletteModel()).toUtf8() + "\r\n";
    QCOMPARE(bytes, expected);
    // No UTF-8 byte-order mark at the start.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    // No question (the file is new) and no warning.
    QVERIFY(fake.messages.shown.isEmpty());
    // What is read back as UTF-8 is the fragment again.
    QCOMPARE(QString::fromUtf8(bytes), saved.Build() + QStringLiteral("\r\n"));
}

void TestDiskFileSystem::eachFailureWarnsExactlyOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << QStringLiteral("missing folder");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("below a file") << QStringLiteral("below a file");
    QTest::newRow("link loop") << QStringLiteral("link loop");
    QTest::newRow("full device") << QStringLiteral("full device");
    QTest::newRow("fails half-way") << QStringLiteral("fails half-way");
    QTest::newRow("fails at flush") << QStringLiteral("fails at flush");
}

void TestDiskFileSystem::eachFailureWarnsExactlyOnce()
{
    QFETCH(QString, kind);
    FailingDiskFileSystem files;
    QString target;
    if (kind == "missing folder") {
        target = path("missing/out.txt");
    } else if (kind == "folder") {
        QVERIFY(QDir(m_dir->path()).mkdir("folder"));
        target = path("folder");
    } else if (kind == "below a file") {
        QVERIFY(put(path("file"), "x"));
        target = path("file/out.txt");
    } else if (kind == "link loop") {
        QVERIFY(symlinkTo(path("loopB"), path("loopA")));
        QVERIFY(symlinkTo(path("loopA"), path("loopB")));
        target = path("loopA");
    } else if (kind == "full device") {
        if (!makeCharDevice(path("full"), 1, 7))
            QSKIP("cannot make a device node here (needs root)");
        target = path("full");
    } else if (kind == "fails half-way") {
        // The temporary file takes 4 bytes, then the write fails.
        files.failAfter = 4;
        target = path("out.txt");
    } else {
        files.failSync = true;
        target = path("out.txt");
    }
    const QStringList before = entries(m_dir->path());

    FakeSavePlatform fake;
    // Every question is answered Yes, so the write is tried even where something is there.
    saveThrough(fake, files, target, QStringLiteral("Hi"), AllCheckBoxes(), true);

    // Something that is there, if no folder, is asked about first (and
    // answered Yes here).
    const bool somethingThere = kind == "link loop" || kind == "full device";
    // Link loop and full device get one question each; the other kinds get none.
    QCOMPARE(fake.messages.Questions().size(), somethingThere ? 1 : 0);
    QCOMPARE(fake.messages.Warnings().size(), 1);
    QCOMPARE(fake.messages.Warnings().first().caption, QStringLiteral("Huewhirler"));
    // The same warning text for every kind of failure.
    QCOMPARE(fake.messages.Warnings().first().text,
             QStringLiteral("Error occurred while trying to close file, please retry."));
    // The folder listing is as before: no temporary or new file left.
    QCOMPARE(entries(m_dir->path()), before);
}

void TestDiskFileSystem::answerNoLeavesTheFileByteForByte()
{
    // The explicit length keeps the bytes after the zero, which a plain char pointer would cut
    // off.
    const QByteArray old("\xEF\xBB\xBFold\r\nbytes\0with a zero", 24);
    QVERIFY(put(path("out.txt"), old));
    const struct stat before = lstatOf(path("out.txt"));

    FakeSavePlatform fake;
    DiskFileSystem files;
    saveThrough(fake, files, path("out.txt"), QStringLiteral("new"), AllCheckBoxes(), false);

    QCOMPARE(fake.messages.Questions().size(), 1);
    QCOMPARE(fake.messages.Questions().first().caption, QStringLiteral("Huewhirler"));
    QCOMPARE(fake.messages.Questions().first().text, QStringLiteral("Overwrite existing file?"));
    QVERIFY(fake.messages.Warnings().isEmpty());
    QCOMPARE(readAll(path("out.txt")), old);
    const struct stat after = lstatOf(path("out.txt"));
    // Same inode and the same modification time to the nanosecond: the file was not touched at
    // all.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(entries(m_dir->path()), QStringList{"out.txt"});
}

void TestDiskFileSystem::answerYesThroughALink()
{
    QVERIFY(put(path("target.txt"), "old"));
    // A relative link; the question about it is answered Yes.
    QVERIFY(symlinkTo("target.txt", path("link.txt")));

    FakeSavePlatform fake;
    DiskFileSystem files;
    saveThrough(fake, files, path("link.txt"), QStringLiteral("Hi"), ConvertOptions(), true);

    QCOMPARE(fake.messages.Questions().size(), 1);
    QVERIFY(fake.messages.Warnings().isEmpty());
    QVERIFY(isSymLink(path("link.txt")));
    // Written through the link with default options: "Hi" and CRLF.
    QCOMPARE(readAll(path("target.txt")), QByteArray("Hi\r\n"));
}

void TestDiskFileSystem::pipeReaderThatStopsEarly_data()
{
    QTest::addColumn<qint64>("readerTakes");
    QTest::newRow("reader stops after 100 bytes") << qint64(100);
    QTest::newRow("reader goes without reading") << qint64(0);
}

void TestDiskFileSystem::pipeReaderThatStopsEarly()
{
    // Before, SIGPIPE ended the process here, and the typed text with it.
    QFETCH(qint64, readerTakes);
    QCOMPARE(::mkfifo(native(path("pipe")).constData(), 0600), 0);
    // The reader takes readerTakes bytes and then leaves; with 0 it leaves without reading.
    FifoReader reader(path("pipe"), readerTakes);
    QVERIFY(reader.IsOpen());

    FakeSavePlatform fake;
    DiskFileSystem files;
    saveThrough(fake, files, path("pipe"), LongText(), AllCheckBoxes(), true);

    QCOMPARE(reader.BytesRead(), readerTakes);
    QCOMPARE(fake.messages.Questions().size(), 1); // a pipe is something that is there
    QCOMPARE(fake.messages.Warnings().size(), 1);
    // One warning, WriteFailedWarning(), after the question.
    QCOMPARE(fake.messages.Warnings().first().text, WriteFailedWarning());
    QVERIFY(isFifo(path("pipe")));
    // The process goes on, and no SIGPIPE is left pending for later.
    sigset_t pending;
    sigemptyset(&pending);
    // sigpending shows a SIGPIPE that is blocked and not yet delivered; none may be there.
    QCOMPARE(sigpending(&pending), 0);
    QVERIFY(!sigismember(&pending, SIGPIPE));
}

void TestDiskFileSystem::pipeReaderThatNeverReadsIsLeftOnCancel()
{
    QCOMPARE(::mkfifo(native(path("pipe")).constData(), 0600), 0);
    // A reader that holds the pipe open and never reads.
    FifoReader reader(path("pipe"), -1);
    QVERIFY(reader.IsOpen());
    const QString text = LongText();
    const FragmentRecipe recipe{text, AllCheckBoxes(), PaletteModel()};
    DiskFileSystem files;
    WriteControl control;

    auto write = std::async(std::launch::async,
                            [&] { return files.WriteFile(path("pipe"), FragmentFileContent(recipe), control); });
    // The pipe is full and nobody reads: the write waits...
    QVERIFY(write.wait_for(std::chrono::milliseconds(300)) == std::future_status::timeout);
    // Some bytes went in before the pipe filled.
    QVERIFY(control.Written() > 0);
    // ...until the user cancels. A bound that only a hang reaches.
    control.Cancel();
    // The cancel must end the blocked write, failing, with the FIFO kept.
    QVERIFY(write.wait_for(std::chrono::seconds(20)) == std::future_status::ready);
    QVERIFY(!write.get());
    QVERIFY(isFifo(path("pipe")));
}

void TestDiskFileSystem::cancelHalfWayKeepsTheTarget_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("existing file") << true;
    QTest::newRow("new file") << false;
}

void TestDiskFileSystem::cancelHalfWayKeepsTheTarget()
{
    QFETCH(bool, existing);
    const QByteArray old("old content\r\n");
    if (existing)
        QVERIFY(put(path("out.txt"), old));
    const QStringList before = entries(m_dir->path());
    const FragmentRecipe recipe{LongText(), AllCheckBoxes(), PaletteModel()};
    // This writer cancels after the first piece, so the save is cancelled half-way.
    CancellingDiskFileSystem files;
    WriteControl control;

    QVERIFY(!files.WriteFile(path("out.txt"), FragmentFileContent(recipe), control));

    // The writer returned false, and the control shows it was a cancel.
    QVERIFY(control.IsCancelled());
    QCOMPARE(entries(m_dir->path()), before); // no temporary file is left
    if (existing)
        QCOMPARE(readAll(path("out.txt")), old);
}

void TestDiskFileSystem::cancelledSaveShowsNothing()
{
    QVERIFY(put(path("out.txt"), "old"));
    FakeSavePlatform fake;
    // The fake runner is set to report a cancel; the save runs it once, shows no warning and
    // leaves the file.
    fake.runner.cancel = true;
    DiskFileSystem files;
    saveThrough(fake, files, path("out.txt"), QStringLiteral("Hi"), AllCheckBoxes(), true);

    QCOMPARE(fake.runner.runs, 1);
    QCOMPARE(fake.messages.Warnings().size(), 0);
    QCOMPARE(readAll(path("out.txt")), QByteArray("old"));
    QCOMPARE(entries(m_dir->path()), QStringList{"out.txt"});
}

void TestDiskFileSystem::blockDeviceIsAskedAboutFirst_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("No writes nothing") << false;
    QTest::newRow("Yes writes in place") << true;
}

void TestDiskFileSystem::blockDeviceIsAskedAboutFirst()
{
    // Before, a block device was written from its first byte without a
    // question, because it is no ordinary file.
    QFETCH(bool, answerYes);
    if (::geteuid() != 0)
        QSKIP("loop devices need root");
    // A 64 KiB image filled with 'd', so any byte written shows.
    const QByteArray image(64 * 1024, 'd');
    QVERIFY(put(path("disk.img"), image));
    LoopDevice loop(path("disk.img"), path("disk"));
    if (!loop.IsReady())
        QSKIP("no loop device to be had here (losetup failed)");

    FakeSavePlatform fake;
    DiskFileSystem files;
    saveThrough(fake, files, path("disk"), QStringLiteral("Hi"), ConvertOptions(), answerYes);

    // A block device counts as something there: the one question comes first, whatever the answer.
    QCOMPARE(fake.messages.Questions().size(), 1);
    QCOMPARE(fake.messages.Questions().first().text, QStringLiteral("Overwrite existing file?"));
    QCOMPARE(fake.messages.Warnings().size(), 0);
    QVERIFY(S_ISBLK(lstatOf(path("disk")).st_mode));
    ::sync();
    const QByteArray now = readAll(path("disk.img"));
    QCOMPARE(now.size(), image.size());
    if (answerYes) {
        // Written in place from the start: the first four bytes are "Hi\r\n" and all the rest is
        // the old image, the size unchanged.
        QCOMPARE(now.left(4), QByteArray("Hi\r\n"));
        QCOMPARE(now.mid(4), image.mid(4));
    } else {
        QCOMPARE(now, image);
    }
}

void TestDiskFileSystem::temporaryFileIsKeptForASignalWhileItExists()
{
    DiskFileSystem files;
    // Every write gives its place in the keeping back, whether it was
    // renamed over the target or failed: more writes than places.
    for (int i = 0; i < 2 * SignalCleanup::Capacity; ++i) {
        // Each round has a successful replacement and a failing write: 4 times Capacity writes in
        // all.
        QVERIFY(WriteBytes(files, path("out.txt"), "old\r\n"));
        WriteControl control;
        QVERIFY(!files.WriteFile(path("out.txt"), FailingContent(), control));
    }
    // A renamed file is not kept: its name is the target's now.
    SignalCleanup::RemoveKeptFiles();
    // After RemoveKeptFiles only the target is left: neither a renamed file nor a failed write's
    // file was still kept.
    QCOMPARE(entries(m_dir->path()), QStringList{"out.txt"});

    // A signal half-way removes the temporary file at once; the write then
    // fails, and the target is as it was.
    const RemovedHalfWayContent content(m_dir->path());
    WriteControl control;
    QVERIFY(!files.WriteFile(path("out.txt"), content, control));
    // Half-way the folder held two names: the target and the temporary file, named the target, a
    // dot and six more characters.
    QCOMPARE(content.Before().size(), 2);
    QVERIFY2(content.Before().filter(QRegularExpression("^out\\.txt\\.......$")).size() == 1,
             qPrintable(content.Before().join(' ')));
    // Right after RemoveKeptFiles only the target is left: the temporary file was removed at once.
    QCOMPARE(content.After(), QStringList{"out.txt"});
    QCOMPARE(readAll(path("out.txt")), QByteArray("old\r\n"));
    QCOMPARE(entries(m_dir->path()), QStringList{"out.txt"});
    // And the place is free again for the next write.
    QVERIFY(WriteBytes(files, path("out.txt"), "new\r\n"));
    QCOMPARE(readAll(path("out.txt")), QByteArray("new\r\n"));
}

QTEST_GUILESS_MAIN(TestDiskFileSystem)
#include "tst_diskfilesystem.moc"
