// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The main window's menu commands: both save commands through the real
// menu actions (dialog and message boxes answered in advance, real disk and
// clipboard), and the Help and About windows opened from the menu bar.
#include "output/diskfilesystem.h"
#include "support/fakesaveplatform.h"
#include "ui/mainwindow/form1.h"
#include "ui/mainwindow/form2.h"
#include "ui/mainwindow/form3.h"
#include "ui/mainwindow/infotexts.h"
#include "ui/platform/qtclipboard.h"
#include "ui/platform/qtwriterunner.h"
#include "ui/previewwindow/previewdocument.h"
#include "ui/previewwindow/previewpage.h"
#include "ui/previewwindow/previewwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

// Each private slot runs as one Qt Test function, and init and cleanup wrap every one of them, so
// each test gets a fresh window, fresh fakes and an empty temporary folder.
class TestForm1Menus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveToFile();
    void saveToFileOverwriteQuestion_data();
    void saveToFileOverwriteQuestion();
    void saveToFileCancel();
    void saveToFileFailureWarnsOnce();
    void saveToClipboard();
    void savingChangesNothingElse();

    void helpFromMenu();
    void aboutFromMenu();
    void previewFollowsChanges();
    void paletteFileRoundTrip();
    void badPaletteFileLeavesPaletteAlone();

private:
    // Selecting all first makes the typed keys replace the whole text instead of appending to it,
    // and QTest::keyClicks sends the same key events a user would.
    void setText(const QString &text)
    {
        auto *edit = m_form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The check box is toggled by a real mouse click, so calling this twice on the same box
    // unticks it again.
    void tick(const char *name)
    {
        QTest::mouseClick(m_form->findChild<QCheckBox *>(QLatin1String(name)), Qt::LeftButton);
    }
    // QVERIFY in a helper records the failure and returns from this helper only, so the calling
    // test carries on after a missing action.
    void trigger(const char *action)
    {
        QAction *found = m_form->findChild<QAction *>(QLatin1String(action));
        QVERIFY(found);
        found->trigger();
    }
    // Palette boxes are looked up by object names of the form "Palette(N)", for example
    // "Palette(20)" for box 20.
    QWidget *box(int i) const { return m_form->findChild<QWidget *>(QStringLiteral("Palette(%1)").arg(i)); }
    // The colour is read from the box's Window palette role.
    QColor boxColor(int i) const { return box(i)->palette().color(QPalette::Window); }
    // The cast requires every palette box to be a QAbstractButton, since its caption is read with
    // text().
    QString boxCaption(int i) const { return static_cast<QAbstractButton *>(box(i))->text(); }
    // What a screen reader hears: the selected box says so.
    bool isSelected(int i) const { return box(i)->accessibleName().endsWith(QLatin1String(", selected")); }
    // A file that cannot be opened gives the bytes "<missing>", so a failed comparison prints a
    // readable value instead of an empty array.
    QByteArray fileContent(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Runs `inspect` on the modal window as soon as it is up.
    void whenModalShows(std::function<void(QWidget *)> inspect)
    {
        // The zero timer fires only once an event loop runs again, and that is the modal window's
        // own loop, started by the triggered action. The lambda therefore runs before trigger()
        // returns. A QVERIFY inside it returns from the lambda only.
        QTimer::singleShot(0, this, [inspect] {
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            inspect(modal);
        });
    }

    // Made anew in init and released in cleanup after the window.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The fakes are reassigned in init so that answers and records from one test never reach the
    // next.
    FakeSaveDialog m_dialog;
    FakeMessageBoxes m_messages;
    FakeOpenDialog m_openDialog;
    DiskFileSystem m_files;
    QtClipboard m_clipboard;
    QtWriteRunner m_runner{nullptr};
    // Holds the platform built from the members above, so it is reset before them in cleanup.
    std::unique_ptr<Form1> m_form;
};

void TestForm1Menus::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_dialog = FakeSaveDialog();
    m_messages = FakeMessageBoxes();
    m_openDialog = FakeOpenDialog();
    // Real disk and clipboard; the dialog and message boxes answer by rote.
    m_form = std::make_unique<Form1>(SavePlatform{m_dialog, m_openDialog, m_messages, m_files, m_clipboard, m_runner});
    // The window must be shown and exposed before mouse clicks reach it and before its modal
    // children can become active.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Clearing the clipboard means the clipboard checks see only what the test itself put there.
    QApplication::clipboard()->clear();
}

void TestForm1Menus::cleanup()
{
    // The window is destroyed before the folder, the reverse of the order in which init makes
    // them.
    m_form.reset();
    m_dir.reset();
}

// With Check1 ticked, "Hi" becomes one font tag per character, and the file ends with CR LF. The
// dialog is shown once, with three file types, and the text files type is preselected.
void TestForm1Menus::saveToFile()
{
    setText(QStringLiteral("Hi"));
    tick("Check1");
    const QString path = m_dir->filePath(QStringLiteral("colour.txt"));
    m_dialog.AnswerPath(path);

    trigger("Savefile");

    QCOMPARE(fileContent(path), QByteArray("<font color=\"000000\">H<font color=\"080000\">i\r\n"));
    QCOMPARE(m_dialog.TimesShown(), 1);
    QCOMPARE(m_dialog.LastShowing().types.size(), 3);
    QCOMPARE(m_dialog.LastShowing().types[m_dialog.LastShowing().preselected].description,
             QStringLiteral("Text Files (*.txt)"));
    // A first write to a new path raises no message box at all.
    QVERIFY(m_messages.shown.isEmpty());
}

void TestForm1Menus::saveToFileOverwriteQuestion_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QByteArray>("expected");
    // "yes" lets the second save overwrite the file with the fragment for Check3; "no" keeps the
    // bytes of the first save.
    QTest::newRow("yes") << true << QByteArray("<font size=+1>H<font size=-1>i\r\n");
    QTest::newRow("no") << false << QByteArray("Hi\r\n");
}

void TestForm1Menus::saveToFileOverwriteQuestion()
{
    QFETCH(bool, answerYes);
    QFETCH(QByteArray, expected);
    setText(QStringLiteral("Hi"));
    const QString path = m_dir->filePath(QStringLiteral("again.txt"));
    m_dialog.AnswerPath(path);
    trigger("Savefile");
    // The first save goes to a path that does not exist yet, so no question is asked.
    QVERIFY(m_messages.shown.isEmpty());

    // The option changes between the two saves: the second fragment is new.
    tick("Check3");
    // The fake's answer is set only now, so it applies to the second save alone.
    m_messages.answerYes = answerYes;
    trigger("Savefile");

    QCOMPARE(m_messages.Questions().size(), 1);
    QCOMPARE(m_messages.Questions()[0].text, QStringLiteral("Overwrite existing file?"));
    QCOMPARE(m_messages.Questions()[0].caption, QStringLiteral("Huewhirler"));
    QVERIFY(m_messages.Warnings().isEmpty());
    QCOMPARE(fileContent(path), expected);
}

// Cancelling the dialog writes nothing and shows no message, and the temporary folder stays empty.
void TestForm1Menus::saveToFileCancel()
{
    m_dialog.AnswerCancel();
    trigger("Savefile");
    QCOMPARE(m_dialog.TimesShown(), 1);
    QVERIFY(m_messages.shown.isEmpty());
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

// The chosen path lies inside folders that do not exist, so the write fails.
void TestForm1Menus::saveToFileFailureWarnsOnce()
{
    const QString path = m_dir->filePath(QStringLiteral("missing/folder/out.txt"));
    m_dialog.AnswerPath(path);
    trigger("Savefile");
    // shown records every message box, so a count of one also rules out a question before the
    // warning.
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.Warnings()[0].text, QStringLiteral("Error occurred while trying to close file, please retry."));
    QCOMPARE(m_messages.Warnings()[0].caption, QStringLiteral("Huewhirler"));
    QVERIFY(!QFile::exists(path));
}

// The clipboard gets the fragment without the trailing CR LF that the file gets. Ticking Check2
// between the two saves changes the second letter to upper case, so each save uses the options as
// they are at that moment.
void TestForm1Menus::saveToClipboard()
{
    setText(QStringLiteral("Hi"));
    tick("Check1");
    trigger("Saveclipboard");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<font color=\"000000\">H<font color=\"080000\">i"));

    tick("Check2");
    trigger("Saveclipboard");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<font color=\"000000\">H<font color=\"080000\">I"));
    QVERIFY(m_messages.shown.isEmpty());
}

// Box 20 is selected and Command3 is clicked, which turns its caption to "Copy On". The test then
// checks that neither save command changes the text, the selection, that caption or the box
// colour.
void TestForm1Menus::savingChangesNothingElse()
{
    QTest::mouseClick(m_form->findChild<QWidget *>(QStringLiteral("Palette(20)")), Qt::LeftButton);
    QTest::mouseClick(m_form->findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
    const QString textBefore = m_form->Text();
    m_dialog.AnswerPath(m_dir->filePath(QStringLiteral("x.txt")));

    trigger("Saveclipboard");
    trigger("Savefile");

    QCOMPARE(m_form->Text(), textBefore);
    QVERIFY(isSelected(20));
    QCOMPARE(m_form->findChild<QPushButton *>(QStringLiteral("Command3"))->text(), QStringLiteral("Copy On"));
    QCOMPARE(boxColor(20), QColor(160, 0, 0));
}

// The lambda runs inside the Help window's modal loop. The label starts empty, Command4 fills it
// with TipsText, and Command5 closes the window.
void TestForm1Menus::helpFromMenu()
{
    QPointer<QWidget> firstHelp;
    whenModalShows([&](QWidget *modal) {
        firstHelp = modal;
        QCOMPARE(modal->objectName(), QStringLiteral("Form3"));
        QCOMPARE(modal->windowTitle(), QStringLiteral("HELP!!!"));
        auto *text = modal->findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(text->text().isEmpty());
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);
        QCOMPARE(text->text(), TipsText());
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Command5")), Qt::LeftButton);
    });
    trigger("Helpmenu");
    QVERIFY(!QApplication::activeModalWidget());
    // Deferred deletions are run by hand so that a window closed with deleteLater is really gone,
    // which turns the QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(firstHelp.isNull());

    // Opened again: a fresh window, empty again.
    bool sawEmpty = false;
    // The second opening must start with an empty label again, which shows the window was built
    // anew.
    whenModalShows([&](QWidget *modal) {
        sawEmpty = modal->findChild<QLabel *>(QStringLiteral("Label1"))->text().isEmpty();
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Command5")), Qt::LeftButton);
    });
    trigger("Helpmenu");
    QVERIFY(sawEmpty);
}

// The About window is modal. Its label shows CreditsText, and Command1 closes it before trigger()
// returns.
void TestForm1Menus::aboutFromMenu()
{
    QString shown;
    whenModalShows([&](QWidget *modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("About Huewhirler"));
        shown = modal->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    trigger("Aboutmenu");
    QCOMPARE(shown, CreditsText());
    QVERIFY(!QApplication::activeModalWidget());
}

// The preview is a non-modal child window of the form. Its page shows the plain text at first.
void TestForm1Menus::previewFollowsChanges()
{
    setText(QStringLiteral("Hi"));
    trigger("Previewmenu");
    auto *preview = m_form->findChild<PreviewWindow *>(QStringLiteral("PreviewWindow"));
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    auto *page = preview->findChild<PreviewPage *>(QStringLiteral("PreviewPage"));
    QCOMPARE(page->ShownText(), QStringLiteral("Hi"));

    // Typing, an option and a palette edit each reach the page.
    QTest::keyClicks(m_form->findChild<QWidget *>(QStringLiteral("Text1")), QStringLiteral("!"));
    // The page may update later, so QTRY_COMPARE polls until the values match or the timeout runs
    // out.
    QTRY_COMPARE(page->ShownText(), QStringLiteral("Hi!"));
    tick("Check2");
    QTRY_COMPARE(page->ShownText(), QStringLiteral("HI!"));
    tick("Check1");
    // A document is rebuilt from the page's HTML each time. After moving one character forward,
    // charFormat gives the format of the character before the cursor, which is "H".
    auto colorOfFirst = [page] {
        const std::unique_ptr<QTextDocument> document(MakePreviewDocument(page->Shown().html, PreviewPageFont()));
        QTextCursor cursor(document.get());
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat().foreground().color();
    };
    QTRY_COMPARE(colorOfFirst(), QColor(0, 0, 0));
    auto *red = m_form->findChild<QScrollBar *>(QStringLiteral("Redscroll"));
    red->setValue(200); // box 0 is selected
    QTRY_COMPARE(colorOfFirst(), QColor(200, 0, 0));

    // Asked again: the same window, raised.
    trigger("Previewmenu");
    // Choosing Preview a second time must not create a second PreviewWindow child.
    QCOMPARE(m_form->findChildren<PreviewWindow *>().size(), 1);

    // The preview puts nothing on the clipboard.
    QVERIFY(QApplication::clipboard()->text().isEmpty());
}

// Box 5 is set to red 200 and green 77, Command4 is clicked, box 20 is selected, and the palette
// is saved to mine.gpl. Box 5 is then spoiled before the file is opened again, so its restored
// colour can only come from the file.
void TestForm1Menus::paletteFileRoundTrip()
{
    auto click = [this](const QString &name) { QTest::mouseClick(m_form->findChild<QWidget *>(name), Qt::LeftButton); };
    auto *red = m_form->findChild<QScrollBar *>(QStringLiteral("Redscroll"));
    auto *green = m_form->findChild<QScrollBar *>(QStringLiteral("Greenscroll"));
    click(QStringLiteral("Palette(5)"));
    red->setValue(200);
    green->setValue(77);
    click(QStringLiteral("Command4"));
    click(QStringLiteral("Palette(20)"));
    const QString path = m_dir->filePath(QStringLiteral("mine.gpl"));
    m_dialog.AnswerPath(path);
    trigger("Savepalette");
    QVERIFY(QFile::exists(path));

    // Spoil it, select another box and arm COPY; then open the file again.
    click(QStringLiteral("Palette(5)"));
    red->setValue(0);
    click(QStringLiteral("Palette(9)"));
    click(QStringLiteral("Command3"));
    m_openDialog.AnswerPath(path);
    trigger("Openpalette");

    QVERIFY(m_messages.shown.isEmpty());
    // The captions of boxes 20 and 63 come from the file as well.
    QCOMPARE(boxCaption(20), QStringLiteral("E"));
    QCOMPARE(boxCaption(63), QStringLiteral(" "));
    QCOMPARE(boxColor(5), QColor(200, 77, 0));
    // The selection and the armed mode are as they were; the scroll bars
    // show the selected box.
    QVERIFY(isSelected(9));
    QCOMPARE(m_form->findChild<QPushButton *>(QStringLiteral("Command3"))->text(), QStringLiteral("Copy On"));
    QCOMPARE(red->value(), 72);
}

// The file's fourth line carries a red value of 300. The warning names that line, and the palette
// shows none of the file: boxes 0 and 1 keep their colours and box 63 keeps the caption "E".
void TestForm1Menus::badPaletteFileLeavesPaletteAlone()
{
    const QString path = m_dir->filePath(QStringLiteral("bad.gpl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("GIMP Palette\nName: bad\n0 0 0\tfine\n300 0 0\ttoo red\n");
    file.close();
    m_openDialog.AnswerPath(path);
    trigger("Openpalette");

    QCOMPARE(m_messages.Warnings().size(), 1);
    QVERIFY2(m_messages.Warnings()[0].text.contains(QLatin1String("line 4")),
             qPrintable(m_messages.Warnings()[0].text));
    QCOMPARE(boxColor(0), QColor(0, 0, 0));
    QCOMPARE(boxColor(1), QColor(8, 0, 0));
    QCOMPARE(boxCaption(63), QStringLiteral("E"));
}

// QTEST_MAIN creates the QApplication and runs every private slot in turn. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestForm1Menus)
#include "tst_form1menus.moc"
