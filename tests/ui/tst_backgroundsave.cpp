// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Saving while the window goes on: the real main window, the real writer
// on the real disk and the real runner, with only the dialog and message
// boxes answered in advance. A FIFO whose reader never reads plays the
// write that does not end by itself.
#include "fakesaveplatform.h"
#include "fiforeader.h"
#include "form1.h"
#include "output/diskfilesystem.h"
#include "platform/qtsaveplatform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

QString longText()
{
    QString text;
    while (text.size() < 20000)
        text += QStringLiteral("Colours for every letter of a long line. ");
    return text;
}

} // namespace

class TestBackgroundSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slowReaderLeavesTheWindowFree_data();
    void slowReaderLeavesTheWindowFree();
    void quickSaveShowsNoProgress();

private:
    QAction *action(const char *name) const { return m_form->findChild<QAction *>(QLatin1String(name)); }
    QProgressDialog *progress() const { return m_form->findChild<QProgressDialog *>(QStringLiteral("SaveProgress")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    FakeSavePlatform m_fake;
    DiskFileSystem m_files;
    std::unique_ptr<QtWriteRunner> m_runner;
    std::unique_ptr<Form1> m_form;
};

void TestBackgroundSave::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_fake = FakeSavePlatform();
    m_runner = std::make_unique<QtWriteRunner>(nullptr);
    m_form = std::make_unique<Form1>(
        SavePlatform{m_fake.dialog, m_fake.openDialog, m_fake.messages, m_files, m_fake.clipboard, *m_runner});
    m_runner->SetParent(m_form.get());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    auto *edit = m_form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    edit->setPlainText(longText());
    m_form->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
}

void TestBackgroundSave::cleanup()
{
    m_form.reset();
    m_runner.reset();
    m_dir.reset();
}

void TestBackgroundSave::slowReaderLeavesTheWindowFree_data()
{
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("Cancel in the progress window") << false;
    QTest::newRow("closing the main window") << true;
}

void TestBackgroundSave::slowReaderLeavesTheWindowFree()
{
    QFETCH(bool, byClosing);
    const QString fifo = m_dir->filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FifoReader reader(fifo, -1);
    QVERIFY(reader.IsOpen());
    m_fake.dialog.AnswerPath(fifo);
    m_fake.messages.answerYes = true;

    // What the window does while the write waits for the reader.
    int ticks = 0;
    QTimer heartbeat;
    connect(&heartbeat, &QTimer::timeout, this, [&ticks] { ++ticks; });
    heartbeat.start(20);
    bool saveFileWasDisabled = false;
    bool progressShown = false;
    QString progressText;
    int dialogsDuringWrite = -1;
    QString clipboardDuringWrite;
    QTimer::singleShot(QtWriteRunner::ProgressDelay + 400, this, [&] {
        saveFileWasDisabled = !action("Savefile")->isEnabled();
        QProgressDialog *dialog = progress();
        progressShown = dialog && dialog->isVisible();
        if (dialog)
            progressText = dialog->labelText();
        // A second save does not start; the clipboard is served.
        action("Savefile")->trigger();
        dialogsDuringWrite = m_fake.dialog.TimesShown();
        m_form->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(false);
        auto *edit = m_form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
        edit->setPlainText(QStringLiteral("Hi"));
        action("Saveclipboard")->trigger();
        clipboardDuringWrite = m_fake.clipboard.text.value_or(QString());
        if (byClosing) {
            m_form->close();
        } else if (dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
        }
    });

    QElapsedTimer clock;
    clock.start();
    action("Savefile")->trigger();
    const qint64 took = clock.elapsed();

    QVERIFY2(took < 30000, "the write was not ended by the cancel"); // only a hang gets here
    QVERIFY(ticks >= 10);                                            // the event loop ran all along
    QVERIFY(saveFileWasDisabled);
    QVERIFY(progressShown);
    QVERIFY2(progressText.startsWith(QStringLiteral("Saving: ")), qPrintable(progressText));
    QCOMPARE(dialogsDuringWrite, 1);
    QCOMPARE(clipboardDuringWrite, QStringLiteral("Hi"));
    // A cancel shows nothing more.
    QCOMPARE(m_fake.messages.Warnings().size(), 0);
    QVERIFY(!progress());
    QVERIFY(action("Savefile")->isEnabled());
}

void TestBackgroundSave::quickSaveShowsNoProgress()
{
    const QString path = m_dir->filePath(QStringLiteral("out.txt"));
    m_fake.dialog.AnswerPath(path);
    bool progressSeen = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] { progressSeen |= progress() != nullptr; });
    watch.start(5);
    action("Savefile")->trigger();

    QVERIFY(!progressSeen);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const FragmentRecipe saved{longText(), ConvertOptions{true, false, false}, PaletteModel()};
    QCOMPARE(file.readAll(), SaveCommands::FileContent(saved.Build()));
    QCOMPARE(m_fake.messages.Warnings().size(), 0);
}

QTEST_MAIN(TestBackgroundSave)
#include "tst_backgroundsave.moc"
