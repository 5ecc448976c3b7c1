// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The remembered choices and the file they are kept in: a file of every
// odd kind at the settings path, made by the test in a folder of its own.

#include "common/settingsstore.h"
#include "support/fifoguard.h"
#include "support/filehelpers.h"

#include <QDir>
#include <QFile>
#include <QSettings>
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
    void valuesAreReadAsWritten_data();
    void valuesAreReadAsWritten();
    void forgottenValuesLeaveTheFile();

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

void TestSettingsStore::valuesAreReadAsWritten_data()
{
    // A value written by hand as QSettings would read a list (a comma
    // outside quotes) is the text it is, blanks and all.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("value"); // of "template"

    QTest::newRow("commas") << QByteArray("[General]\ntemplate={r},{g},{b}\n") << "{r},{g},{b}";
    QTest::newRow("blanks around commas") << QByteArray("[General]\ntemplate= {r}, {g} ,{b} \n") << "{r}, {g} ,{b}";
    QTest::newRow("a comma at an end") << QByteArray("template=,{r},\n") << ",{r},";
    QTest::newRow("quoted blanks kept") << QByteArray("template=\"[ \"  {r},{g}\n") << "[ {r},{g}";
    QTest::newRow("escapes") << QByteArray("template=\\x26{r},\\\\{g}\\t\n") << "&{r},\\{g}\t";
    QTest::newRow("an at sign first") << QByteArray("template=@@{r},{g}\n") << "@{r},{g}";
    QTest::newRow("UTF-8") << QByteArray("template=\xc3\xa9{r},\xe2\x82\xac\n")
                           << QString::fromUtf8("\u00e9{r},\u20ac");
    QTest::newRow("a comment ends it") << QByteArray("template={r},{g};{b}\n") << "{r},{g}";
    QTest::newRow("on two lines") << QByteArray("template={r},\\\n{g}\n") << "{r},{g}";
    QTest::newRow("the last of two") << QByteArray("template=a,b\ntemplate={r},{g}\n") << "{r},{g}";
    QTest::newRow("the general section's")
        << QByteArray("[Other]\ntemplate=x,y\n[general]\ntemplate={r}, {g}\n[More]\n") << "{r}, {g}";
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbftemplate={r},{g}\r\n") << "{r},{g}";
    QTest::newRow("quoted, as the store writes it") << QByteArray("template=\"{r}, {g}\"\n") << "{r}, {g}";
    QTest::newRow("no comma") << QByteArray("template=\\x26#{hex}\n") << "&#{hex}";
}

void TestSettingsStore::valuesAreReadAsWritten()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, value);
    const QString file = path("Huewhirler.conf");
    QVERIFY(put(file, contents));
    SettingsStore store(file, nullptr);
    QCOMPARE(store.Value("template"), value);

    // Another choice written: the value stays as it was, written so that
    // QSettings too reads it back as text.
    store.SetValue("format", "css");
    QCOMPARE(SettingsStore(file, nullptr).Value("template"), value);
    const QSettings settings(file, QSettings::IniFormat);
    QCOMPARE(settings.value("template").typeId(), QMetaType::QString);
    QCOMPARE(settings.value("template").toString(), value);
    QCOMPARE(settings.value("format").toString(), QStringLiteral("css"));
}

void TestSettingsStore::forgottenValuesLeaveTheFile()
{
    // A value of 20 MB that no one wants goes in one write, and with it
    // the cost of carrying it through every later write; the rest stays.
    const QString file = path("Huewhirler.conf");
    QVERIFY(put(file,
                "[General]\nformat=css\ntemplate=" + QByteArray(20'000'000, 'x')
                    + "\nbold=true\ncolours=red, blue\n[Later]\nnotes=a, b\n"));
    SettingsStore store(file, nullptr);
    store.Forget({"template", "italic"});
    QCOMPARE(store.Value("template"), QString());
    QVERIFY2(QFileInfo(file).size() < 1000, qPrintable(QString::number(QFileInfo(file).size())));
    const QSettings settings(file, QSettings::IniFormat);
    QCOMPARE(settings.allKeys(), QStringList({"Later/notes", "bold", "colours", "format"}));
    QCOMPARE(settings.value("format").toString(), QStringLiteral("css"));
    store.SetValue("format", "ansi");
    QCOMPARE(SettingsStore(file, nullptr).Value("format"), QStringLiteral("ansi"));
    // What another version wrote as lists, and this one never asked for,
    // stays a list.
    const QSettings again(file, QSettings::IniFormat);
    QCOMPARE(again.value("colours").toStringList(), QStringList({"red", "blue"}));
    QCOMPARE(again.value("Later/notes").toStringList(), QStringList({"a", "b"}));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
