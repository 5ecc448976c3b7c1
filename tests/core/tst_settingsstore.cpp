// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The remembered choices and the file they are kept in: a file of every
// odd kind at the settings path, made by the test in a folder of its own.

#include "common/settingsstore.h"
#include "fifoguard.h"
#include "filehelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace { } // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void choicesAreKeptInTheFile();
    void unfitFileKeepsChoicesForTheRun_data();
    void unfitFileKeepsChoicesForTheRun();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettingsStore::choicesAreKeptInTheFile()
{
    // A missing file is made with the first choice; a link to a file keeps
    // being a link, the choice going into the file it leads to.
    const QString file = path("app/Huewhirler.conf");
    QStringList reports;
    const auto report = [&reports](const QString &line) { reports.append(line); };
    {
        SettingsStore store(file, report);
        QVERIFY(store.IsPersistent());
        QCOMPARE(store.Value("format"), QString());
        store.SetValue("format", "css");
    }
    QCOMPARE(SettingsStore(file, report).Value("format"), QStringLiteral("css"));

    QCOMPARE(::symlink(native(file).constData(), native(path("link.conf")).constData()), 0);
    SettingsStore(path("link.conf"), report).SetValue("format", "ansi");
    QCOMPARE(SettingsStore(file, report).Value("format"), QStringLiteral("ansi"));
    QVERIFY(QFileInfo(path("link.conf")).isSymLink());
    QCOMPARE(reports, QStringList());
}

void TestSettingsStore::unfitFileKeepsChoicesForTheRun_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("reason"); // empty: the file serves
    QTest::addColumn<QString>("loaded"); // the format read at the start

    QTest::newRow("FIFO") << "fifo"
                          << "it is a named pipe (FIFO), not a regular file" << QString();
    QTest::newRow("link to a device node") << "device link"
                                           << "it is a character device, not a regular file" << QString();
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a regular file" << QString();
    QTest::newRow("unreadable") << "unreadable"
                                << "it cannot be read and written (Permission denied)" << QString();
    QTest::newRow("garbage") << "garbage" << QString() << QString();
    QTest::newRow("a good file") << "good" << QString() << "bbcode";
}

void TestSettingsStore::unfitFileKeepsChoicesForTheRun()
{
    QFETCH(QString, node);
    QFETCH(QString, reason);
    QFETCH(QString, loaded);

    const QString file = path("Huewhirler.conf");
    const QByteArray bytes = native(file);
    if (node == "fifo") {
        QCOMPARE(::mkfifo(bytes.constData(), 0600), 0);
    } else if (node == "device link") {
        // A node of /dev/null's numbers in the test's own folder, and the
        // settings path a link to it.
        if (::mknod(native(path("null")).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("cannot make a device node here (needs root)");
        QCOMPARE(::symlink(native(path("null")).constData(), bytes.constData()), 0);
    } else if (node == "folder") {
        QVERIFY(QDir(m_dir->path()).mkdir("Huewhirler.conf"));
    } else if (node == "unreadable") {
        if (::geteuid() == 0)
            QSKIP("root reads and writes every file");
        QVERIFY(put(file, "[General]\nformat=css\n"));
        QCOMPARE(::chmod(bytes.constData(), 0), 0);
    } else if (node == "garbage") {
        QVERIFY(put(file, QByteArray("\x00\xff[[=\n\x89PNG\r\n=\xfe", 14)));
    } else {
        QVERIFY(put(file, "[General]\nformat=bbcode\n"));
    }
    struct stat before;
    QCOMPARE(::lstat(bytes.constData(), &before), 0);
    struct stat targetBefore;
    QCOMPARE(::stat(bytes.constData(), &targetBefore), 0);

    QStringList reports;
    const auto report = [&reports](const QString &line) { reports.append(line); };
    FifoGuard guard(bytes);
    SettingsStore store(file, report);
    QCOMPARE(store.Value("format"), loaded);
    // Kept for the run, whether or not the file takes it; asked twice,
    // told once.
    store.SetValue("format", "hex");
    store.SetValue("format", "css");
    QVERIFY2(!guard.Stop(), "the store waited for a writer on the FIFO");
    QCOMPARE(store.Value("format"), QStringLiteral("css"));

    if (reason.isEmpty()) {
        QVERIFY(store.IsPersistent());
        QCOMPARE(reports, QStringList());
        QCOMPARE(SettingsStore(file, report).Value("format"), QStringLiteral("css"));
        return;
    }
    QVERIFY(!store.IsPersistent());
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0],
             QStringLiteral("%1: the settings file %2: %3; choices are kept for this run only.")
                 .arg(QCoreApplication::applicationName().toLower(), file, reason));
    // The node is left as it was: the same kind, the same node.
    struct stat after;
    QCOMPARE(::lstat(bytes.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    struct stat targetAfter;
    QCOMPARE(::stat(bytes.constData(), &targetAfter), 0);
    QCOMPARE(targetAfter.st_mode, targetBefore.st_mode);
    QCOMPARE(targetAfter.st_rdev, targetBefore.st_rdev);
    QCOMPARE(targetAfter.st_ino, targetBefore.st_ino);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
