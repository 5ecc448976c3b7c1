// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The Format menu: its radio items, the choice kept between runs, and the
// save commands writing in the chosen notation.
#include "common/settingsstore.h"
#include "output/askwritewarn.h"
#include "output/savecommands.h"
#include "support/fakesaveplatform.h"
#include "support/fifoguard.h"
#include "support/filehelpers.h"
#include "support/modaldriver.h"
#include "ui/mainwindow/customformatdialog.h"
#include "ui/mainwindow/form1.h"
#include "ui/platform/qtclipboard.h"
#include "ui/platform/qtwriterunner.h"
#include "ui/previewwindow/previewdocument.h"
#include "ui/previewwindow/previewpage.h"
#include "ui/previewwindow/previewwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

// Each test builds its own Form1 on a FakeSavePlatform and reads the choices back through the menu
// actions, Form1::Format() and Form1::Options(). Settings are cleared before each test, so "kept
// between runs" is tested by destroying one window and building another in the same test.
class TestFormatMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void menuFollowsPreviewWithOneRadioItemPerFormat();
    void firstRunIsClassic();
    void choiceIsKeptBetweenRuns();
    void settingsFileThatIsAPipeIsLeftAlone();
    void savesUseTheChosenFormat_data();
    void savesUseTheChosenFormat();
    void cssOnTheClipboardIsAlsoHtml();
    void longFragmentsAreMadeBeforeAPaste_data();
    void longFragmentsAreMadeBeforeAPaste();
    void previewShowsTheChosenFormat_data();
    void previewShowsTheChosenFormat();
    void stylesFollowTheFormats();
    void bbcodeSizeIsKeptAndWrittenAsHuewhirlWritesIt_data();
    void bbcodeSizeIsKeptAndWrittenAsHuewhirlWritesIt();
    void styleReachesOptionsAndIsKept_data();
    void styleReachesOptionsAndIsKept();
    void customDialogShowsTheTemplateAsTyped_data();
    void customDialogShowsTheTemplateAsTyped();
    void customCancelKeepsTheOldTemplateAndFormat();
    void customOkRemembersTheTemplate();
    void handWrittenTemplateIsReadAsWritten();
    void refusedChoicesLeaveTheFile_data();
    void refusedChoicesLeaveTheFile();
    void customDialogKeepsItsWidthWithALongTemplate();

private:
    // The window gets "Hi" with Check1 ticked, so saves give the two-colour fragments for box 0
    // and box 1. It is never shown. The static_cast gives both branches of the conditional the
    // common type Clipboard&, so either clipboard can be bound.
    std::unique_ptr<Form1> makeForm(FakeSavePlatform &fake, bool realClipboard = false)
    {
        Clipboard &clipboard = realClipboard ? static_cast<Clipboard &>(m_clipboard) : fake.clipboard;
        auto form = std::make_unique<Form1>(
            SavePlatform{fake.dialog, fake.openDialog, fake.messages, fake.files, clipboard, fake.runner});
        form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->setPlainText(QStringLiteral("Hi"));
        form->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
        return form;
    }
    // Format items are named "Format_" plus a key, for example "Format_css". A key with no item
    // gives null.
    static QAction *formatAction(Form1 &form, const char *name)
    {
        return form.findChild<QAction *>(QStringLiteral("Format_") + QLatin1String(name));
    }

    // The Custom dialog's parts, by the names tests know them by.
    struct CustomParts
    {
        // Each part stays null when the dialog has no child of that name.
        QLineEdit *edit = nullptr;
        QLabel *example = nullptr;
        QLabel *error = nullptr;
        QPushButton *ok = nullptr;
        QPushButton *cancel = nullptr;
    };
    // OK and Cancel are taken from the button box by their standard roles. Both are null when the
    // box is missing.
    static CustomParts customParts(QWidget *dialog)
    {
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("Templatebuttons"));
        return CustomParts{dialog->findChild<QLineEdit *>(QStringLiteral("Templateedit")),
                           dialog->findChild<QLabel *>(QStringLiteral("Templateexample")),
                           dialog->findChild<QLabel *>(QStringLiteral("Templateerror")),
                           buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr,
                           buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr};
    }
    // Select-all followed by Backspace empties the field in one edit. Each character is then typed
    // as a separate key press, so the dialog sees every text in between, such as a half-typed
    // placeholder.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // The real system clipboard, used only when a test asks for it.
    QtClipboard m_clipboard;
};

void TestFormatMenu::initTestCase()
{
    // Settings go to a folder of the test's own, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    // The organisation and application names decide where the default QSettings store lives, which
    // keeps this test's settings apart from the user's own.
    QCoreApplication::setOrganizationName(QStringLiteral("HuewhirlerTest"));
    QCoreApplication::setApplicationName(QStringLiteral("FormatMenu"));
}

void TestFormatMenu::init()
{
    // Clearing the store before each test stops a choice made in one test from leaking into the
    // next.
    QSettings().clear();
}

// The top-level menu titles are compared with their "&" shortcut marks removed.
void TestFormatMenu::menuFollowsPreviewWithOneRadioItemPerFormat()
{
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    QStringList bar;
    for (QAction *action : form->menuBar()->actions())
        bar.append(action->text().remove(u'&'));
    QCOMPARE(bar, QStringList({"File", "About", "Help", "Preview", "Format", "Palette", "Edit"}));

    auto *menu = form->findChild<QMenu *>(QStringLiteral("Formatmenu"));
    QVERIFY(menu);
    QStringList items;
    // The formats come first; the styles after them have a test of their own.
    for (QAction *action : menu->actions().mid(0, OutputFormats().size())) {
        // As the menu shows it: "&&" is one "&", a lone "&" marks a shortcut.
        items.append(
            action->text().replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&'));
        QVERIFY(action->isCheckable());
        // The exclusive group means that checking one format unchecks all the others.
        QVERIFY(action->actionGroup() && action->actionGroup()->isExclusive());
    }
    QCOMPARE(items,
             QStringList({"Classic HTML (font tags)", "HTML with CSS", "Forum (BBCode)", "Terminal (ANSI colours)",
                          "Game chat (&#RRGGBB)", "Minecraft (MiniMessage)", "Minecraft (section codes)",
                          "IRC (mIRC colours)", "Discord (ANSI block)", "GTK (Pango markup)", "Terminal (256 colours)",
                          QString::fromUtf8("Custom\u2026")}));
}

// With empty settings, the format is Font and its item is checked.
void TestFormatMenu::firstRunIsClassic()
{
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    QCOMPARE(form->Format(), OutputFormat::Font);
    QVERIFY(formatAction(*form, "font")->isChecked());
}

// The inner scope destroys the first window before the second one is built, so the second window
// can only learn the choice from the settings store.
void TestFormatMenu::choiceIsKeptBetweenRuns()
{
    FakeSavePlatform fake;
    {
        auto form = makeForm(fake);
        formatAction(*form, "bbcode")->trigger();
        QCOMPARE(form->Format(), OutputFormat::BBCode);
    }
    auto again = makeForm(fake);
    QCOMPARE(again->Format(), OutputFormat::BBCode);
    QVERIFY(formatAction(*again, "bbcode")->isChecked());
    QVERIFY(!formatAction(*again, "font")->isChecked());
}

// The settings file is replaced by a named pipe. The window must neither block trying to read it
// nor replace it, and choices then last for one window only.
void TestFormatMenu::settingsFileThatIsAPipeIsLeftAlone()
{
    const QString file = SettingsStore::DefaultFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile::remove(file);
    const QByteArray bytes = QFile::encodeName(file);
    // mkfifo returns 0 on success. Mode 0600 lets only the owner read and write the pipe.
    QCOMPARE(::mkfifo(bytes.constData(), 0600), 0);
    // A window that opened the pipe to read its settings would never open.
    FifoGuard guard(bytes);

    FakeSavePlatform fake;
    {
        auto form = makeForm(fake);
        QCOMPARE(form->Format(), OutputFormat::Font);
        formatAction(*form, "css")->trigger();
        QCOMPARE(form->Format(), OutputFormat::Css);
    }
    // The choice was this run's only.
    auto again = makeForm(fake);
    QCOMPARE(again->Format(), OutputFormat::Font);
    // The guard's message treats a true result from Stop() as the window having waited on the
    // pipe.
    QVERIFY2(!guard.Stop(), "the window waited for a writer on its settings file");
    struct stat st;
    // lstat does not follow links, so S_ISFIFO proves that the path itself is still the pipe and
    // was not rewritten as a regular file.
    QCOMPARE(::lstat(bytes.constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    // Removing the pipe lets later tests start with an ordinary settings file.
    QVERIFY(QFile::remove(file));
}

// Each row gives a format key, the fragment expected for "Hi", and an optional text. A null text
// keeps the "Hi" from makeForm. In the IRC row, the literal is split after "\x03" because a \x
// escape takes every hex digit that follows, so "\x0301" would be read as one character.
void TestFormatMenu::savesUseTheChosenFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("text");
    QTest::newRow("font") << "font"
                          << "<font color=\"000000\">H<font color=\"080000\">i" << QString();
    QTest::newRow("css") << "css"
                         << "<span style=\"color:#000000\">H</span><span style=\"color:#080000\">i</span>" << QString();
    QTest::newRow("bbcode") << "bbcode"
                            << "[color=#000000]H[/color][color=#080000]i[/color]" << QString();
    QTest::newRow("ansi") << "ansi"
                          << "\x1B[38;2;0;0;0mH\x1B[38;2;8;0;0mi\x1B[0m" << QString();
    QTest::newRow("hex") << "hex"
                         << "&#000000H&#080000i" << QString();
    QTest::newRow("minimessage") << "minimessage"
                                 << "<#000000>H<#080000>i" << QString();
    QTest::newRow("discord") << "discord"
                             << "```ansi\n\x1B[0;30mHi\x1B[0m\n```" << QString();
    QTest::newRow("pango") << "pango"
                           << "<span foreground=\"#000000\">H</span><span foreground=\"#080000\">i</span>" << QString();
    // The text box's line break is CR LF; the end marks come before it.
    QTest::newRow("irc, a line break last") << "irc"
                                            << "\x03"
                                               "01Hi\x0F\n"
                                            << "Hi\n";
    QTest::newRow("ansi, a line break last") << "ansi"
                                             << "\x1B[38;2;0;0;0mH\x1B[38;2;8;0;0mi\x1B[0m\n"
                                             << "Hi\n";
    QTest::newRow("discord, a line break last") << "discord"
                                                << "```ansi\n\x1B[0;30mHi\x1B[0m\n\n```"
                                                << "Hi\n";
}

// The clipboard gets the bare fragment, while the fake file at "/out.txt" gets the fragment
// followed by CR LF.
void TestFormatMenu::savesUseTheChosenFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, fragment);
    QFETCH(QString, text);
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(QStringLiteral("/out.txt"));
    auto form = makeForm(fake);
    if (!text.isNull())
        form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->setPlainText(text);
    // The pointer from qPrintable is valid until the end of the full expression, which is long
    // enough for formatAction to build its name from it.
    formatAction(*form, qPrintable(format))->trigger();

    form->findChild<QAction *>(QStringLiteral("Saveclipboard"))->trigger();
    form->findChild<QAction *>(QStringLiteral("Savefile"))->trigger();

    // value_or(QString()) makes a clipboard that was never written compare as empty.
    QCOMPARE(fake.clipboard.text.value_or(QString()), fragment);
    QCOMPARE(fake.files.files.value(QStringLiteral("/out.txt")), fragment.toUtf8() + "\r\n");
}

// On the real clipboard, CSS is offered both as text/plain and as text/html, with the same string
// in each. Every other format offers text/plain only.
void TestFormatMenu::cssOnTheClipboardIsAlsoHtml()
{
    FakeSavePlatform fake;
    auto form = makeForm(fake, true);
    const QString css = QStringLiteral("<span style=\"color:#000000\">H</span><span style=\"color:#080000\">i</span>");

    formatAction(*form, "css")->trigger();
    form->findChild<QAction *>(QStringLiteral("Saveclipboard"))->trigger();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->formats(), QStringList({"text/plain", "text/html"}));
    QCOMPARE(data->text(), css);
    QCOMPARE(data->html(), css);

    // Other formats: plain text only, as ever.
    formatAction(*form, "bbcode")->trigger();
    form->findChild<QAction *>(QStringLiteral("Saveclipboard"))->trigger();
    QCOMPARE(QApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
}

// Save To Clipboard through the window, with the real runner and clipboard:
// a long fragment is made beside the window when it is saved, and a paste
// gets the bytes made then, the same bytes each time (nothing is made
// again); one beyond the limit is refused with a warning, the clipboard as
// it was.
void TestFormatMenu::longFragmentsAreMadeBeforeAPaste_data()
{
    // The template is "{hex}" repeated 200 times. Rows with 200, 20000 and 10000 lines of 99
    // letters plus a newline give 20,000, 2,000,000 and 1,000,000 characters of text. Only the
    // 2,000,000-character row is refused.
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("lines"); // of 99 letters each
    QTest::addColumn<bool>("taken");
    QTest::newRow("{hex} 200 times, 20 KiB of text") << "template" << 200 << true;
    QTest::newRow("{hex} 200 times, 2 MiB of text") << "template" << 20000 << false;
    QTest::newRow("CSS, 1 MiB of text") << "css" << 10000 << true;
}

// Template and format are written to the settings store before the window exists, so the window
// starts with them. A real QtWriteRunner and the real clipboard are used.
void TestFormatMenu::longFragmentsAreMadeBeforeAPaste()
{
    QFETCH(QString, format);
    QFETCH(int, lines);
    QFETCH(bool, taken);
    SettingsStore settings;
    settings.SetValue(QStringLiteral("template"), QStringLiteral("{hex}").repeated(200));
    settings.SetValue(QStringLiteral("format"), format);
    FakeSavePlatform fake;
    fake.dialog.AnswerPath(QStringLiteral("/out.txt"));
    QtWriteRunner runner(nullptr);
    auto form = std::make_unique<Form1>(
        SavePlatform{fake.dialog, fake.openDialog, fake.messages, fake.files, m_clipboard, runner});
    // The runner is passed to the window's constructor, so it can be given the window as its
    // parent only once the window exists.
    runner.SetParent(form.get());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QString text;
    for (int line = 0; line < lines; ++line)
        text += QString(99, QChar(u'a' + line % 26)) + u'\n';
    form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->setPlainText(text);
    form->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
    // "before" is put on the clipboard so that a refused save can be seen leaving the clipboard
    // unchanged.
    QApplication::clipboard()->setText(QStringLiteral("before"));

    form->findChild<QAction *>(QStringLiteral("Saveclipboard"))->trigger();

    // A refused save shows exactly one warning, with the standard caption and
    // SaveCommands::ClipboardTooLargeWarning(), and the clipboard keeps "before".
    if (!taken) {
        QCOMPARE(fake.messages.Warnings().size(), 1);
        QCOMPARE(fake.messages.Warnings()[0].caption, MessageCaption());
        QCOMPARE(fake.messages.Warnings()[0].text, SaveCommands::ClipboardTooLargeWarning());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        form.reset();
        return;
    }
    QVERIFY(fake.messages.shown.isEmpty());
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->formats(), format == u"css" ? QStringList({"text/plain", "text/html"}) : QStringList{"text/plain"});
    // Reading text/plain twice and comparing data pointers checks that both reads share one
    // implicitly shared buffer. Identical pointers show that the bytes were made once, when the
    // save ran, and not again on each read.
    const QByteArray first = data->data(QStringLiteral("text/plain"));
    const QByteArray again = data->data(QStringLiteral("text/plain"));
    // The fragment must be larger than 8 MiB, so both accepted rows produce large output.
    QVERIFY(first.size() > 8 * 1024 * 1024);
    QVERIFY2(first.constData() == again.constData(), "each paste made the fragment anew");
    if (format == u"css")
        QVERIFY(data->data(QStringLiteral("text/html")).constData() == first.constData());

    // The bytes are the fragment that Save To File writes.
    form->findChild<QAction *>(QStringLiteral("Savefile"))->trigger();
    // Save To File must write exactly the bytes already on the clipboard, followed by CR LF.
    QVERIFY(fake.files.files.value(QStringLiteral("/out.txt")) == first + "\r\n");
    form.reset();
}

// largerIsBold marks the formats whose preview shows the larger first character as bold instead of
// at a larger point size.
void TestFormatMenu::previewShowsTheChosenFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("largerIsBold"); // a terminal and a chat show it bold
    QTest::newRow("font") << "font" << false;
    QTest::newRow("css") << "css" << false;
    QTest::newRow("bbcode") << "bbcode" << false;
    QTest::newRow("ansi") << "ansi" << true;
    QTest::newRow("hex") << "hex" << true;
}

// Check3 makes the first character larger. QTRY_VERIFY waits until the preview has no update
// pending before the page is read.
void TestFormatMenu::previewShowsTheChosenFormat()
{
    QFETCH(QString, format);
    QFETCH(bool, largerIsBold);
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    form->findChild<QCheckBox *>(QStringLiteral("Check3"))->setChecked(true);
    form->findChild<QAction *>(QStringLiteral("Previewmenu"))->trigger();
    auto *preview = form->findChild<PreviewWindow *>();
    QVERIFY(preview);
    formatAction(*form, qPrintable(format))->trigger();
    QTRY_VERIFY(!preview->UpdatePending());

    // "Hi": H larger and box 0's black, i in box 1's red.
    const std::unique_ptr<QTextDocument> document(MakePreviewDocument(
        preview->findChild<PreviewPage *>(QStringLiteral("PreviewPage"))->Shown().html, PreviewPageFont()));
    const QTextBlock block = document->firstBlock();
    // One format is appended per character, so formats[i] lines up with character i of "Hi". For
    // example, formats[1] belongs to "i".
    QList<QTextCharFormat> formats;
    QString shown;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        for (qsizetype i = 0; i < it.fragment().text().size(); ++i)
            formats.append(it.fragment().charFormat());
        shown += it.fragment().text();
    }
    QCOMPARE(shown, QStringLiteral("Hi"));
    QCOMPARE(formats[1].foreground().color(), QColor(8, 0, 0));
    if (largerIsBold) {
        QVERIFY(formats[0].fontWeight() >= QFont::Bold);
        QVERIFY(formats[1].fontWeight() < QFont::Bold);
    } else {
        // The larger size may appear either as the format's own point size or as the point size of
        // its resolved font, so either one being greater is accepted.
        QVERIFY(formats[0].fontPointSize() > formats[1].fontPointSize()
                || formats[0].font().pointSizeF() > formats[1].font().pointSizeF());
    }
}

// The Format menu lists the formats, then a separator at index formats, then four styles, then a
// separator at formats + 5, then the BBCode size submenu at formats + 6, for formats + 7 entries
// in all.
void TestFormatMenu::stylesFollowTheFormats()
{
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    const QList<QAction *> actions = form->findChild<QMenu *>(QStringLiteral("Formatmenu"))->actions();
    const qsizetype formats = OutputFormats().size();
    // The formats, the four styles, then the BBCode size's notations.
    QCOMPARE(actions.size(), formats + 7);
    QVERIFY(actions[formats]->isSeparator());
    QVERIFY(actions[formats + 5]->isSeparator());
    QVERIFY(actions[formats + 6]->menu());
    QStringList styles;
    for (QAction *action : actions.mid(formats + 1, 4)) {
        styles.append(action->text());
        QVERIFY(action->isCheckable());
        // Style items belong to no group, so each one turns on and off by itself, and none is
        // checked on a first run.
        QVERIFY(!action->actionGroup());
        QVERIFY(!action->isChecked());
    }
    QCOMPARE(styles, QStringList({"Bold", "Italic", "Underline", "Strikethrough"}));
}

// One row for each BBCode size notation, each with the fragment for "Hi" when the first letter is
// larger.
void TestFormatMenu::bbcodeSizeIsKeptAndWrittenAsHuewhirlWritesIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("scale") << "scale"
                           << "[color=#000000][size=4]H[/size][/color][color=#080000]i[/color]";
    QTest::newRow("percent") << "percent"
                             << "[color=#000000][size=150]H[/size][/color][color=#080000]i[/color]";
    QTest::newRow("named") << "named"
                           << "[color=#000000][size=large]H[/size][/color][color=#080000]i[/color]";
    QTest::newRow("tenths") << "tenths"
                            << "[color=#000000][size=12]H[/size][/color][color=#080000]i[/color]";
}

void TestFormatMenu::bbcodeSizeIsKeptAndWrittenAsHuewhirlWritesIt()
{
    // The fragment is the one `printf Hi | huewhirl -cl -f bbcode
    // --bbcode-size NAME` writes (tst_huewhirl has the same rows).
    QFETCH(QString, name);
    QFETCH(QString, fragment);
    FakeSavePlatform fake;
    {
        auto form = makeForm(fake);
        auto *menu = form->findChild<QMenu *>(QStringLiteral("BBCodesizemenu"));
        QVERIFY(menu);
        QStringList items;
        for (QAction *action : menu->actions())
            items.append(action->text().remove(u'&'));
        QCOMPARE(items,
                 QStringList({"Scale of 1 to 7, [size=4] (vBulletin, XenForo, SMF)", "Percent, [size=150] (phpBB)",
                              "Size name, [size=large] (MyBB)", "Tenths of an em, [size=12] (@bbob)"}));
        // The scale notation is the one checked on a first run.
        QVERIFY(form->findChild<QAction *>(QStringLiteral("BBCodesize_scale"))->isChecked());
        form->findChild<QCheckBox *>(QStringLiteral("Check3"))->setChecked(true);
        formatAction(*form, "bbcode")->trigger();
        form->findChild<QAction *>(QStringLiteral("BBCodesize_") + name)->trigger();
        form->findChild<QAction *>(QStringLiteral("Saveclipboard"))->trigger();
        QCOMPARE(fake.clipboard.text.value_or(QString()), fragment);
    }
    // Remembered: the next window writes the same.
    auto again = makeForm(fake);
    QVERIFY(again->findChild<QAction *>(QStringLiteral("BBCodesize_") + name)->isChecked());
    // The remembered name reaches Options as the same value that BBCodeSizeNamed gives for that
    // name.
    QCOMPARE(again->Options().bbcodeLarger, BBCodeSizeNamed(name));
    again->findChild<QCheckBox *>(QStringLiteral("Check3"))->setChecked(true);
    fake.dialog.AnswerPath(QStringLiteral("/out.txt"));
    again->findChild<QAction *>(QStringLiteral("Savefile"))->trigger();
    QCOMPARE(fake.files.files.value(QStringLiteral("/out.txt")), fragment.toUtf8() + "\r\n");
}

// Each row gives a style item's object name, its settings key and the four expected style flags.
void TestFormatMenu::styleReachesOptionsAndIsKept_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<bool>>("styles"); // bold, italic, underline, strikethrough

    QTest::newRow("Bold") << "Style_bold"
                          << "bold" << QList<bool>{true, false, false, false};
    QTest::newRow("Italic") << "Style_italic"
                            << "italic" << QList<bool>{false, true, false, false};
    QTest::newRow("Underline") << "Style_underline"
                               << "underline" << QList<bool>{false, false, true, false};
    QTest::newRow("Strikethrough") << "Style_strikethrough"
                                   << "strikethrough" << QList<bool>{false, false, false, true};
}

// Three windows in turn: the first turns the style on, the second finds it on and turns it off,
// and the third finds it off.
void TestFormatMenu::styleReachesOptionsAndIsKept()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(QList<bool>, styles);
    const auto stylesOf = [](const ConvertOptions &options) {
        return QList<bool>{options.bold, options.italic, options.underline, options.strikethrough};
    };
    const QList<bool> none{false, false, false, false};
    FakeSavePlatform fake;
    {
        auto form = makeForm(fake);
        QCOMPARE(stylesOf(form->Options()), none);
        form->findChild<QAction *>(item)->trigger();
        QCOMPARE(stylesOf(form->Options()), styles);
        // What a save makes its fragment from.
        form->findChild<QAction *>(QStringLiteral("Saveclipboard"))->trigger();
        // The fake clipboard keeps the recipe that the fragment was made from, so the options the
        // save used can be checked directly.
        QVERIFY(fake.clipboard.recipe);
        QCOMPARE(stylesOf(fake.clipboard.recipe->options), styles);
        // The store records the style as the text "true".
        QCOMPARE(SettingsStore().Value(key), QStringLiteral("true"));
    }
    {
        auto again = makeForm(fake);
        QVERIFY(again->findChild<QAction *>(item)->isChecked());
        QCOMPARE(stylesOf(again->Options()), styles);
        again->findChild<QAction *>(item)->trigger();
        QCOMPARE(stylesOf(again->Options()), none);
    }
    auto third = makeForm(fake);
    QVERIFY(!third->findChild<QAction *>(item)->isChecked());
    QCOMPARE(stylesOf(third->Options()), none);
}

// Each row gives typed text, the example for "Hi" and an error. Positions count from 1: in
// "&#{hex", "&" is 1, "#" is 2 and "{" is 3. In "{{{h2}}}", "{{" and "}}" each give one brace
// around {h2}, which yields "{0}H{8}i".
void TestFormatMenu::customDialogShowsTheTemplateAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("example"); // "Hi" with box 0's 000000 and box 1's 080000
    QTest::addColumn<QString>("error");   // empty: OK enabled

    QTest::newRow("{hex}") << "&#{hex}"
                           << "&#000000H&#080000i" << QString();
    QTest::newRow("{HEX}") << "[{HEX}]"
                           << "[000000]H[080000]i" << QString();
    QTest::newRow("decimals") << "<{r},{g},{b}>"
                              << "<0,0,0>H<8,0,0>i" << QString();
    QTest::newRow("ampersand codes") << "&x&{h1}&{h2}&{h3}&{h4}&{h5}&{h6}"
                                     << "&x&0&0&0&0&0&0H&x&0&8&0&0&0&0i" << QString();
    QTest::newRow("braces") << "{{{h2}}}"
                            << "{0}H{8}i" << QString();
    QTest::newRow("empty") << ""
                           << "Hi" << QString();
    QTest::newRow("unknown placeholder") << "&#{hue}" << QString() << "Unknown placeholder '{hue}'";
    QTest::newRow("unclosed brace") << "&#{hex" << QString() << "Unclosed '{' at character 3 (write {{ for a brace)";
    QTest::newRow("lone brace") << "hex}" << QString() << "Lone '}' at character 4 (write }} for a brace)";
}

void TestFormatMenu::customDialogShowsTheTemplateAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, example);
    QFETCH(QString, error);
    // Built with "{r}", the dialog shows "0H8i", the red values 0 and 8 of boxes 0 and 1.
    CustomFormatDialog dialog(QStringLiteral("{r}"));
    const CustomParts parts = customParts(&dialog);
    QVERIFY(parts.edit && parts.example && parts.error && parts.ok);
    QCOMPARE(parts.edit->text(), QStringLiteral("{r}"));
    QCOMPARE(parts.example->text(), QStringLiteral("0H8i"));
    QVERIFY(parts.ok->isEnabled());

    // Each key press updates the example: half a placeholder is a mistake
    // until its brace is closed.
    retype(parts.edit, QStringLiteral("<{b"));
    QCOMPARE(parts.example->text(), QString());
    QCOMPARE(parts.error->text(), QStringLiteral("Unclosed '{' at character 2 (write {{ for a brace)"));
    QVERIFY(!parts.ok->isEnabled());
    QTest::keyClick(parts.edit, Qt::Key_BraceRight);
    QCOMPARE(parts.example->text(), QStringLiteral("<0H<0i"));
    QCOMPARE(parts.error->text(), QString());
    QVERIFY(parts.ok->isEnabled());

    retype(parts.edit, typed);
    QCOMPARE(dialog.Template(), typed);
    QCOMPARE(parts.example->text(), example);
    QCOMPARE(parts.error->text(), error);
    QCOMPARE(parts.ok->isEnabled(), error.isEmpty());
}

// The stored template is "&#{hex}" and CSS is chosen. Choosing Custom opens the dialog, which
// offers the stored template. An unknown placeholder disables OK, so the click does nothing.
// Cancel then leaves CSS and the old template in place, in this window and in the next one.
void TestFormatMenu::customCancelKeepsTheOldTemplateAndFormat()
{
    FakeSavePlatform fake;
    SettingsStore().SetValue(QStringLiteral("template"), QStringLiteral("&#{hex}"));
    auto form = makeForm(fake);
    formatAction(*form, "css")->trigger();

    QString offered;
    bool okWhenBad = true;
    // The driver's handler runs on the modal dialog. The test expects no unexpected windows and
    // exactly one handled dialog.
    ModalDriver driver({[&](QWidget *w) {
        const CustomParts parts = customParts(w);
        offered = parts.edit->text();
        retype(parts.edit, QStringLiteral("{hue}"));
        okWhenBad = parts.ok->isEnabled();
        QTest::mouseClick(parts.ok, Qt::LeftButton); // disabled: nothing happens
        retype(parts.edit, QStringLiteral("[{HEX}]"));
        QTest::mouseClick(parts.cancel, Qt::LeftButton);
    }});
    driver.start();
    formatAction(*form, "template")->trigger();
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(QStringLiteral(", "))));
    QCOMPARE(driver.handled, 1);
    QCOMPARE(offered, QStringLiteral("&#{hex}"));
    QVERIFY(!okWhenBad);

    QCOMPARE(form->Format(), OutputFormat::Css);
    QVERIFY(formatAction(*form, "css")->isChecked());
    QVERIFY(!formatAction(*form, "template")->isChecked());
    QCOMPARE(form->Options().colourTemplate, QStringLiteral("&#{hex}"));
    form.reset();
    auto again = makeForm(fake);
    QCOMPARE(again->Format(), OutputFormat::Css);
    QCOMPARE(again->Options().colourTemplate, QStringLiteral("&#{hex}"));
}

// Pressing OK switches the format to Template, saves with the new template and remembers it.
// Choosing Custom again offers the remembered template, and a new OK replaces it in the window and
// in the store.
void TestFormatMenu::customOkRemembersTheTemplate()
{
    FakeSavePlatform fake;
    // answer returns a handler that retypes the template and clicks OK.
    const auto answer = [](const QString &text) {
        return [text](QWidget *w) {
            const CustomParts parts = customParts(w);
            retype(parts.edit, text);
            QTest::mouseClick(parts.ok, Qt::LeftButton);
        };
    };
    {
        auto form = makeForm(fake);
        ModalDriver driver({answer(QStringLiteral("&#{hex}"))});
        driver.start();
        formatAction(*form, "template")->trigger();
        QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(QStringLiteral(", "))));
        QCOMPARE(form->Format(), OutputFormat::Template);
        QVERIFY(formatAction(*form, "template")->isChecked());
        QCOMPARE(form->Options().colourTemplate, QStringLiteral("&#{hex}"));
        form->findChild<QAction *>(QStringLiteral("Saveclipboard"))->trigger();
        QCOMPARE(fake.clipboard.text.value_or(QString()), QStringLiteral("&#000000H&#080000i"));
    }
    auto again = makeForm(fake);
    QCOMPARE(again->Format(), OutputFormat::Template);
    QVERIFY(formatAction(*again, "template")->isChecked());
    QCOMPARE(again->Options().colourTemplate, QStringLiteral("&#{hex}"));

    // Chosen again: the dialog offers the remembered template to change.
    QString offered;
    ModalDriver driver({[&](QWidget *w) {
        offered = customParts(w).edit->text();
        answer(QStringLiteral("[{r}]"))(w);
    }});
    driver.start();
    formatAction(*again, "template")->trigger();
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(QStringLiteral(", "))));
    QCOMPARE(offered, QStringLiteral("&#{hex}"));
    QCOMPARE(again->Options().colourTemplate, QStringLiteral("[{r}]"));
    QCOMPARE(SettingsStore().Value(QStringLiteral("template")), QStringLiteral("[{r}]"));
}

void TestFormatMenu::handWrittenTemplateIsReadAsWritten()
{
    // Commas outside quotes: QSettings alone would make a list of it.
    const QString file = SettingsStore::DefaultFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    // The file is written by hand with an unquoted, comma-separated template.
    QVERIFY(put(file, "[General]\nformat=template\ntemplate={r},{g},{b}\n"));
    FakeSavePlatform fake;
    {
        auto form = makeForm(fake);
        QCOMPARE(form->Format(), OutputFormat::Template);
        QCOMPARE(form->Options().colourTemplate, QStringLiteral("{r},{g},{b}"));
        form->findChild<QAction *>(QStringLiteral("Saveclipboard"))->trigger();
        QCOMPARE(fake.clipboard.text.value_or(QString()), QStringLiteral("0,0,0H8,0,0i"));
        // Another choice rewrites the file; the template stays as written.
        form->findChild<QAction *>(QStringLiteral("Style_bold"))->trigger();
    }
    auto again = makeForm(fake);
    QCOMPARE(again->Format(), OutputFormat::Template);
    QCOMPARE(again->Options().colourTemplate, QStringLiteral("{r},{g},{b}"));
    // After the rewrite, bold was saved as well, so the second window reads both the template and
    // bold.
    QVERIFY(again->Options().bold);
}

void TestFormatMenu::refusedChoicesLeaveTheFile_data()
{
    // A value the window refuses gives the default and goes from the file
    // when the window opens; the values it takes stay, and so does what
    // another version keeps in a section of its own.
    QTest::addColumn<QByteArray>("general"); // the [General] lines
    // Lists the keys that must disappear from the file once the window has opened.
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<OutputFormat>("format");

    // These lines are valid, and every row that includes them expects them to survive.
    const QByteArray kept = "format=css\nbold=true\nspace=oklab\n";
    QTest::newRow("a format this version does not know")
        << QByteArray("format=klingon\n") << QStringList{"format"} << OutputFormat::Font;
    QTest::newRow("an empty format") << QByteArray("format=\n") << QStringList{"format"} << OutputFormat::Font;
    // A template of 20,000,000 'x' characters.
    QTest::newRow("a template too long") << "template=" + QByteArray(20'000'000, 'x') + "\n" + kept
                                         << QStringList{"template"} << OutputFormat::Css;
    QTest::newRow("a template of 1001 characters, with commas")
        << "template=" + QByteArray(1001, ',') + "\n" + kept << QStringList{"template"} << OutputFormat::Css;
    QTest::newRow("an unknown placeholder")
        << "template={hue}\n" + kept << QStringList{"template"} << OutputFormat::Css;
    // A format of template whose own template is refused cannot stand, so both keys go and the
    // format falls back to Font.
    QTest::newRow("the custom format without its template")
        << QByteArray("format=template\ntemplate={hue}\nbold=true\n") << QStringList{"format", "template"}
        << OutputFormat::Font;
    QTest::newRow("styles neither true nor false")
        << QByteArray("bold=perhaps\nitalic=\nunderline=1\nstrikethrough=yes\nformat=css\nspace=oklab\n")
        << QStringList{"bold", "italic", "underline", "strikethrough"} << OutputFormat::Css;
    QTest::newRow("palette choices this version does not know")
        << QByteArray("space=OKLAB\nsequence=zigzag\nwholecharacters=perhaps\nformat=css\nbold=true\n")
        << QStringList{"space", "sequence", "wholecharacters"} << OutputFormat::Css;
    QTest::newRow("all taken") << "template={r},{g},{b}\nsequence=text\nwholecharacters=false\n" + kept << QStringList()
                               << OutputFormat::Css;
}

// A [Later] section with notes=kept is added to every file and must survive. The keys before,
// minus the dropped ones, must equal the keys after.
void TestFormatMenu::refusedChoicesLeaveTheFile()
{
    QFETCH(QByteArray, general);
    QFETCH(QStringList, dropped);
    QFETCH(OutputFormat, format);
    const QString file = SettingsStore::DefaultFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QVERIFY(put(file, "[General]\n" + general + "[Later]\nnotes=kept\n"));
    QStringList before = QSettings(file, QSettings::IniFormat).allKeys();
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    QCOMPARE(form->Format(), format);

    QStringList after = QSettings(file, QSettings::IniFormat).allKeys();
    for (const QString &key : dropped)
        QVERIFY2(before.removeAll(key) == 1, qPrintable(key));
    before.sort();
    after.sort();
    QCOMPARE(after, before);
    // What is left is small: later writes stay quick.
    QVERIFY2(QFileInfo(file).size() < 1000, qPrintable(QString::number(QFileInfo(file).size())));
}

// A long template neither widens the dialog past the screen nor hides its
// buttons: the example scrolls within the dialog, whether the template was
// remembered or typed while the dialog is open.
void TestFormatMenu::customDialogKeepsItsWidthWithALongTemplate()
{
    FakeSavePlatform fake;
    const QString longTemplate = QStringLiteral("{hex}").repeated(200);
    SettingsStore().SetValue(QStringLiteral("template"), longTemplate);
    auto form = makeForm(fake);

    QStringList problems;
    // processEvents lets the layout settle first. The check fails if the frame is wider than the
    // screen, if the dialog is wider than 800 px, if OK or Cancel lies outside the screen, if the
    // label is not ExampleOf the edit text, or if the example cannot scroll sideways.
    const auto checkFits = [&problems](QWidget *dialog, const QString &when) {
        QCoreApplication::processEvents();
        const QRect screen = dialog->screen()->availableGeometry();
        const CustomParts parts = customParts(dialog);
        const QRect ok(parts.ok->mapToGlobal(QPoint(0, 0)), parts.ok->size());
        const QRect cancel(parts.cancel->mapToGlobal(QPoint(0, 0)), parts.cancel->size());
        if (dialog->frameGeometry().width() > screen.width() || dialog->width() > 800)
            problems.append(when + QStringLiteral(": the dialog is %1 px wide").arg(dialog->width()));
        if (!screen.contains(ok) || !screen.contains(cancel))
            problems.append(when + QStringLiteral(": OK at x=%1, Cancel at x=%2").arg(ok.x()).arg(cancel.x()));
        if (parts.example->text() != CustomFormatDialog::ExampleOf(parts.edit->text()))
            problems.append(when + QStringLiteral(": the example is not whole"));
        // The whole example can be scrolled into view.
        auto *scroll = qobject_cast<QScrollArea *>(parts.example->parentWidget()->parentWidget());
        if (!scroll || scroll->horizontalScrollBar()->maximum() <= 0)
            problems.append(when + QStringLiteral(": the example does not scroll"));
    };
    ModalDriver driver({[&](QWidget *w) {
        checkFits(w, QStringLiteral("opened"));
        const CustomParts parts = customParts(w);
        // Typed afresh: the short template first, then the long one after it.
        retype(parts.edit, QStringLiteral("{r}"));
        parts.edit->insert(longTemplate.left(995));
        checkFits(w, QStringLiteral("typed"));
        parts.ok->click();
    }});
    driver.start();
    formatAction(*form, "template")->trigger();
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(QStringLiteral(", "))));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    QCOMPARE(form->Options().colourTemplate, QStringLiteral("{r}") + longTemplate.left(995));
}

// QTEST_MAIN runs every private slot. The moc include is needed for the Q_OBJECT class declared in
// this file.
QTEST_MAIN(TestFormatMenu)
#include "tst_formatmenu.moc"
