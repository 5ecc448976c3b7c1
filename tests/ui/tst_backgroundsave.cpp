// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Saving while the window goes on: the real main window, the real writer
// on the real disk and the real runner, with only the dialog and message
// boxes answered in advance. A FIFO whose reader never reads plays the
// write that does not end by itself.
#include "output/diskfilesystem.h"
#include "output/droppedtextfile.h"
#include "support/dropevents.h"
#include "support/fakesaveplatform.h"
#include "support/fiforeader.h"
#include "support/savedfiles.h"
#include "ui/mainwindow/form1.h"
#include "ui/platform/qtwriterunner.h"
#include "ui/textbox/textbox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

class TestBackgroundSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slowReaderLeavesTheWindowFree_data();
    void slowReaderLeavesTheWindowFree();
    void quickSaveShowsNoProgress();
    void droppedTextGoesInBesideTheWindow_data();
    void droppedTextGoesInBesideTheWindow();
    void longPasteGoesInBesideTheWindow_data();
    void longPasteGoesInBesideTheWindow();

private:
    QAction *action(const char *name) const { return m_form->findChild<QAction *>(QLatin1String(name)); }
    QProgressDialog *progress() const { return m_form->findChild<QProgressDialog *>(QStringLiteral("SaveProgress")); }

    // What the window does while a text goes in by slices: the event loop's
    // ticks, the progress window's words when it shows, whether typing
    // waited then; with `cancel`, its Cancel is clicked as soon as it shows.
    struct SliceWatch
    {
        SliceWatch(const TestBackgroundSave &test, QPlainTextEdit *edit, bool cancel)
        {
            QObject::connect(&heartbeat, &QTimer::timeout, [this] { ++ticks; });
            heartbeat.start(20);
            QObject::connect(&watch, &QTimer::timeout, [this, &test, edit, cancel] {
                QProgressDialog *dialog = test.progress();
                if (!dialog || !dialog->isVisible() || !progressText.isEmpty())
                    return;
                progressText = dialog->labelText();
                typingRefused = edit->isReadOnly();
                if (cancel)
                    QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
            });
            watch.start(10);
        }

        int ticks = 0;
        QString progressText;
        bool typingRefused = false;
        QTimer heartbeat;
        QTimer watch;
    };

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
    edit->setPlainText(LongText());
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
    bool saveFileStayedDisabled = false;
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
        saveFileStayedDisabled = !action("Savefile")->isEnabled();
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
    QVERIFY(saveFileStayedDisabled);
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
    const FragmentRecipe saved{LongText(), ConvertOptions{true, false, false}, PaletteModel()};
    QCOMPARE(file.readAll(), SavedFileBytes(saved.Build()));
    QCOMPARE(m_fake.messages.Warnings().size(), 0);
}

void TestBackgroundSave::droppedTextGoesInBesideTheWindow_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("to the end") << false;
    QTest::newRow("Cancel in the progress window") << true;
}

void TestBackgroundSave::droppedTextGoesInBesideTheWindow()
{
    QFETCH(bool, cancel);
    // The largest text file the box takes, in lines of words.
    const QString path = m_dir->filePath(QStringLiteral("large.txt"));
    QByteArray content;
    const QByteArray line("Colours for every letter of a long text, line after line.\n");
    while (content.size() + line.size() <= DroppedTextFile::MaxBytes)
        content += line;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    auto *edit = m_form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    edit->setPlainText(QStringLiteral("before"));
    edit->moveCursor(QTextCursor::End);
    const QString before = m_form->Text();
    edit->document()->clearUndoRedoStacks();

    // What the window does while the text goes in.
    SliceWatch watch(*this, edit, cancel);
    const int &ticks = watch.ticks;
    const QString &progressText = watch.progressText;
    const bool &typingRefused = watch.typingRefused;

    DropFiles(edit->viewport(), {path});
    // The drop returns at once; the reading follows.
    const QString rightAfterDrop = m_form->Text();
    // Done once the box takes typing again: the text is in, or taken back.
    const auto done = [&] {
        const bool ended = cancel ? !progressText.isEmpty() : m_form->Text() != before;
        return ended && !edit->isReadOnly() && !progress();
    };
    QVERIFY(QTest::qWaitFor(done, 60000));
    QCOMPARE(rightAfterDrop, before);

    QCOMPARE(m_fake.messages.Warnings().size(), 0);
    QVERIFY(ticks >= 10); // the event loop ran all along
    if (cancel || !progressText.isEmpty()) {
        QVERIFY2(progressText.startsWith(QStringLiteral("Reading: ")), qPrintable(progressText));
        QVERIFY(typingRefused);
    }
    if (cancel) {
        QVERIFY2(!progressText.isEmpty(), "no progress window came to cancel");
        QCOMPARE(m_form->Text(), before);
        QVERIFY(!edit->document()->isUndoAvailable());
        return;
    }
    QString expected = QString::fromUtf8(content);
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QCOMPARE(m_form->Text(), before + expected);
    // One undo step takes all of it back.
    edit->undo();
    QCOMPARE(m_form->Text(), before);
}

void TestBackgroundSave::longPasteGoesInBesideTheWindow_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("to the end") << false;
    QTest::newRow("Cancel in the progress window") << true;
}

// One line as long as the largest file the box takes, pasted with Ctrl+V
// over a selection: it goes in as a dropped file does, beside the window,
// and Cancel leaves the text, the selection's words too, as it was.
void TestBackgroundSave::longPasteGoesInBesideTheWindow()
{
    QFETCH(bool, cancel);
    QString pasted;
    pasted.reserve(DroppedTextFile::MaxBytes);
    const QString words = QStringLiteral("Colours for every letter of one long line. ");
    while (pasted.size() + words.size() <= DroppedTextFile::MaxBytes)
        pasted += words;
    QVERIFY(pasted.size() > TextBox::SliceChars);
    QGuiApplication::clipboard()->setText(pasted);

    auto *edit = m_form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    edit->setPlainText(QStringLiteral("before and after"));
    QTextCursor selection(edit->document());
    selection.setPosition(7);
    selection.setPosition(10, QTextCursor::KeepAnchor);
    edit->setTextCursor(selection);
    edit->setFocus();
    const QString before = m_form->Text();
    edit->document()->clearUndoRedoStacks();

    SliceWatch watch(*this, edit, cancel);
    const int &ticks = watch.ticks;
    const QString &progressText = watch.progressText;
    const bool &typingRefused = watch.typingRefused;

    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // The paste returns at once; the text follows.
    const QString rightAfterPaste = m_form->Text();
    const auto done = [&] {
        const bool ended = cancel ? !progressText.isEmpty() : edit->document()->characterCount() > pasted.size();
        return ended && !edit->isReadOnly() && !progress();
    };
    QVERIFY(QTest::qWaitFor(done, 120000));
    QVERIFY2(rightAfterPaste == before, "the paste went in at once");

    QCOMPARE(m_fake.messages.Warnings().size(), 0);
    QVERIFY(ticks >= 10); // the event loop ran all along
    if (cancel) {
        QVERIFY2(!progressText.isEmpty(), "no progress window came to cancel");
        QVERIFY(typingRefused);
        QCOMPARE(m_form->Text(), before);
        QVERIFY(!edit->document()->isUndoAvailable());
        return;
    }
    QCOMPARE(m_form->Text(), QStringLiteral("before ") + pasted + QStringLiteral(" after"));
    QCOMPARE(edit->textCursor().position(), 7 + int(pasted.size()));
    // One undo step takes all of it back.
    edit->undo();
    QCOMPARE(m_form->Text(), before);
}

QTEST_MAIN(TestBackgroundSave)
#include "tst_backgroundsave.moc"
