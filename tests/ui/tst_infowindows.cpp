// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The Help window (Form3), the About window (Form2), their fixed texts and
// the artwork compiled into the widgets library.

#include "ui/mainwindow/form2.h"
#include "ui/mainwindow/form3.h"
#include "ui/mainwindow/infotexts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using IntList = QList<int>;

namespace {

// Maps a row's window name to a new dialog. Only the exact string "Form3" gives the Help window;
// any other string, a misspelling included, falls back to Form2. A mistyped row therefore tests
// the About window instead of failing.
std::unique_ptr<QDialog> makeWindow(const QString &name)
{
    if (name == QLatin1String("Form3"))
        return std::make_unique<Form3>();
    return std::make_unique<Form2>();
}

// Finds the text label by object name. The result is null when no child is named "Label1", and
// callers use it without a check.
QLabel *label1(QWidget *window)
{
    return window->findChild<QLabel *>(QStringLiteral("Label1"));
}

// Finds a push button by object name. A null result is passed on to QTest::mouseClick unchecked.
QPushButton *button(QWidget *window, const QString &name)
{
    return window->findChild<QPushButton *>(name);
}

// 1-based numbers of the lines that satisfy `test`.
IntList linesWhere(const QStringList &lines, const std::function<bool(const QString &)> &test)
{
    // For lines {"a", "", "b", ""} and an emptiness test, the loop matches indexes 1 and 3 and
    // returns {2, 4}. That matches the 1-based numbers written in the data tables.
    IntList numbers;
    for (int i = 0; i < lines.size(); ++i) {
        if (test(lines.at(i)))
            numbers.append(i + 1);
    }
    return numbers;
}

// What a modal window looked like while it was up.
struct ModalSeen
{
    // QPointer becomes null once the dialog is deleted, so after the modal call returns the tests
    // can tell whether closing also destroyed the window.
    QPointer<QWidget> window;
    QString className;
    Qt::WindowModality modality = Qt::NonModal;
    // Compared by address against the expected owner and never dereferenced.
    QWidget *parent = nullptr;
    QString textAtOpen;
    // Stays empty when runModal is given no button to click first.
    QString textAfterClick;
};

// Runs `open`, which blocks in a modal window, and meanwhile records that
// window, clicks `clickFirst` (if any) and then `closer`. Whatever happens,
// a modal window still up is closed afterwards so the test cannot hang.
ModalSeen runModal(const std::function<void()> &open, const QString &clickFirst, const QString &closer)
{
    // The lambda below captures seen, clickFirst and closer by reference. This holds because
    // open() does not return until the modal loop has run the timer, so these locals still exist
    // when it fires.
    ModalSeen seen;
    // A zero-delay timer queued before open() fires inside the event loop that the modal dialog
    // runs. The test can therefore act on the window while open() is still blocked.
    QTimer::singleShot(0, [&] {
        // If no modal window is up when the timer fires, nothing is recorded and seen keeps its
        // defaults. The later comparisons then fail.
        QWidget *window = QApplication::activeModalWidget();
        if (window) {
            seen.window = window;
            seen.className = QString::fromLatin1(window->metaObject()->className());
            seen.modality = window->windowModality();
            seen.parent = window->parentWidget();
            seen.textAtOpen = label1(window)->text();
            if (!clickFirst.isEmpty()) {
                // The label is read again after the click, so textAfterClick holds what the topic
                // button wrote.
                QTest::mouseClick(button(window, clickFirst), Qt::LeftButton);
                seen.textAfterClick = label1(window)->text();
            }
            QTest::mouseClick(button(window, closer), Qt::LeftButton);
        }
        // Fallback for when the closer button did not end the modal loop: whatever modal window
        // remains is closed so that open() returns.
        if (QWidget *left = QApplication::activeModalWidget())
            left->close();
    });
    // Blocks until the modal window ends; the queued timer runs during this call.
    open();
    return seen;
}

} // namespace

// Each private slot is run as a test by QTEST_MAIN. A slot ending in _data fills the rows that the
// slot of the same base name reads with QFETCH.
class TestInfoWindows : public QObject
{
    Q_OBJECT

private slots:
    void helpTopics_data();
    void helpTopics();
    void htmlCodeShowsTagsLiterally();
    void topicReplacesText();
    void creditsFollowTheLinePlan();
    void creditsNameOnlyExampleAddresses();
    void windows_data();
    void windows();
    void controls_data();
    void controls();
    void helpColoursAndFonts();
    void aboutFonts();
    void helpOpensEmpty();
    void closingDestroys_data();
    void closingDestroys();
    void showHelpIsModalAndFresh();
    void showAboutIsModalWithCredits();
    void artwork_data();
    void artwork();
    void windowIconsDiffer();
};

void TestInfoWindows::helpTopics_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<IntList>("emptyLines");
    QTest::addColumn<IntList>("linesEndingWithSpace");

    QTest::newRow("What's This?") << "Command1" << 1 << "Huewhirler is a tool to create a more fanciful web page. "
                                  << "Be sure to use an HTML 3.0 compatible web broswer such as Netscape Navigator or "
                                     "Microsoft's Internet Explorer."
                                  << 16 << IntList{2, 6, 8, 10, 12, 13, 15} << IntList{1, 3};
    QTest::newRow("How To") << "Command2" << 2
                            << "Using the palette box you draw colors starting from top left to bottom right. "
                               "Click on a color box and change it's red, green, and blue value. Next select a "
                               "different color box and change it's color value. Click on the SPREAD button and "
                               "then click on the first color box you changed. The colors will spread evenly from "
                               "the first box to the last box. You can create beautiful fades and shades. "
                            << "You may save the text to a file or to the clipboard for easy pasting." << 7
                            << IntList{2, 4, 6} << IntList{1};
    QTest::newRow("HTML Code") << "Command3" << 3
                               << "If you select the 'First Letter Larger' option then you must use the HTML tag "
                                  "<basefont size= (your size here)>"
                               << "For more examples check out the supplied HTML code supplied with this archive." << 9
                               << IntList{4, 7} << IntList{};
    QTest::newRow("Tips") << "Command4" << 4
                          << "1) Select CAPS LOCK ON and First Letter Larger. This gives an effect which appears "
                             "neatly."
                          << "5) Save To Clipboard and use your text editor. You can quickly and easily paste the "
                             "huewhirled text into your HTML code for testing!"
                          << 9 << IntList{2, 4, 6, 8} << IntList{};
}

void TestInfoWindows::helpTopics()
{
    QFETCH(QString, buttonName);
    QFETCH(int, topic);
    QFETCH(QString, firstLine);
    QFETCH(QString, lastLine);
    QFETCH(int, lineCount);
    QFETCH(IntList, emptyLines);
    QFETCH(IntList, linesEndingWithSpace);

    Form3 help;
    help.show();
    QTest::mouseClick(button(&help, buttonName), Qt::LeftButton);
    const QString text = label1(&help)->text();
    // The label must hold exactly the text HelpTopicText returns, so any reformatting by Form3
    // fails here.
    QCOMPARE(text, HelpTopicText(topic));
    // Line breaks must be bare '\n'. A '\r' would also be left at the end of lines by the split
    // below and break the counts.
    QVERIFY(!text.contains(QLatin1Char('\r')));

    // Splitting gives one more entry than there are line breaks, so a trailing newline would show
    // up as an empty last line and change both lineCount and lastLine.
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), lineCount);
    QCOMPARE(lines.first(), firstLine);
    QCOMPARE(lines.last(), lastLine);
    QCOMPARE(linesWhere(lines, [](const QString &line) { return line.isEmpty(); }), emptyLines);
    QCOMPARE(linesWhere(lines, [](const QString &line) { return line.endsWith(QLatin1Char(' ')); }),
             linesEndingWithSpace);
}

void TestInfoWindows::htmlCodeShowsTagsLiterally()
{
    Form3 help;
    help.show();
    QTest::mouseClick(button(&help, QStringLiteral("Command3")), Qt::LeftButton);
    QLabel *label = label1(&help);
    // Plain-text format keeps the HTML tags in this topic from being read as rich-text markup, so
    // they are shown literally.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    // at() counts from 0, so index 4 is the fifth line, unlike the 1-based numbers linesWhere
    // returns.
    QCOMPARE(lines.at(4), QStringLiteral("<basefont size=4>"));
    QCOMPARE(lines.at(5), QStringLiteral("<font size=+1>H<font size=-1>i! <fontsize=+1>T<fontsize=-1>here!"));
}

void TestInfoWindows::topicReplacesText()
{
    Form3 help;
    help.show();
    QPushButton *tips = button(&help, QStringLiteral("Command4"));
    QTest::mouseClick(tips, Qt::LeftButton);
    // A second click on the same topic must leave a single copy, which shows that a click replaces
    // the label text instead of appending to it.
    QTest::mouseClick(tips, Qt::LeftButton);
    QCOMPARE(help.Text(), TipsText());

    // Switching to another topic replaces the text as well, read back through Form3::Text().
    QTest::mouseClick(button(&help, QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(help.Text(), WhatsThisText());
}

void TestInfoWindows::creditsFollowTheLinePlan()
{
    // at() is 0-based while linesWhere numbers from 1, so at(2) below is the third line.
    const QStringList lines = CreditsText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 14);
    // The leading spaces are exact counts: 50 before the title and 45 before the date line.
    QCOMPARE(lines.at(0), QString(50, QLatin1Char(' ')) + QStringLiteral("Huewhirler"));
    QCOMPARE(lines.at(2), QString(45, QLatin1Char(' ')) + QStringLiteral("Created in May/June 1996"));
    // The sixth line is a single space, not empty, which is why 6 is missing from the empty-line
    // list while 5 is in it.
    QCOMPARE(lines.at(5), QStringLiteral(" "));
    QCOMPARE(linesWhere(lines, [](const QString &line) { return line.isEmpty(); }), (IntList{2, 5, 8, 10, 13}));
    // The free lines carry words, indented to sit near the middle.
    for (int number : {4, 7, 9, 11, 12, 14}) {
        // Converts the 1-based numbers to indexes. Together with the lines checked above, these
        // six cover all 14 lines.
        const QString line = lines.at(number - 1);
        // Requires at least ten leading spaces plus some non-space text; the line itself is
        // printed if the check fails.
        QVERIFY2(line.startsWith(QStringLiteral("          ")) && !line.trimmed().isEmpty(), qPrintable(line));
    }
    QVERIFY(!CreditsText().contains(QLatin1Char('\r')));
}

void TestInfoWindows::creditsNameOnlyExampleAddresses()
{
    const QString credits = CreditsText();
    static const QRegularExpression url(QStringLiteral("https?://([^/\\s]+)"));
    static const QRegularExpression mail(QStringLiteral("[\\w.+-]+@([\\w-]+(\\.[\\w-]+)+)"));
    static const QRegularExpression www(QStringLiteral("\\bwww\\."));
    QStringList hosts;
    // Both patterns add to one list, so the count of two covers web and mail matches together.
    for (const QRegularExpression *pattern : {&url, &mail}) {
        auto matches = pattern->globalMatch(credits);
        while (matches.hasNext())
            hosts.append(matches.next().captured(1));
    }
    QCOMPARE(hosts.size(), 2); // the web site (line 9) and the e-mail address (line 14)
    for (const QString &host : hosts) {
        // The leading dot in endsWith keeps a host such as "notexample.org" from passing as a
        // subdomain.
        QVERIFY2(host == QLatin1String("example.org") || host.endsWith(QLatin1String(".example.org")),
                 qPrintable(host));
    }
    QVERIFY(!credits.contains(www));
    // Indexes 8 and 13 are the ninth and fourteenth lines.
    QVERIFY(CreditsText().split(QLatin1Char('\n')).at(8).contains(url));
    QVERIFY(CreditsText().split(QLatin1Char('\n')).at(13).contains(mail));
}

void TestInfoWindows::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<bool>("minimizeButton");

    QTest::newRow("Help") << "Form3"
                          << "HELP!!!" << QPoint(60, 33) << QSize(538, 393) << true;
    QTest::newRow("About") << "Form2"
                           << "About Huewhirler" << QPoint(118, 97) << QSize(446, 294) << false;
}

void TestInfoWindows::windows()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QPoint, position);
    QFETCH(QSize, clientSize);
    QFETCH(bool, minimizeButton);

    const auto form = makeWindow(window);
    form->show();
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->pos(), position);
    QCOMPARE(form->size(), clientSize);
    // Minimum and maximum both equal to the size pin the window, so it cannot be resized.
    QCOMPARE(form->minimumSize(), clientSize);
    QCOMPARE(form->maximumSize(), clientSize);
    const Qt::WindowFlags flags = form->windowFlags();
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimizeButton);
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // Delete-on-close is what lets closingDestroys and the modal tests see the QPointer go null.
    QVERIFY(form->testAttribute(Qt::WA_DeleteOnClose));
    // The form is modal by itself, before any ShowHelp or ShowAbout call.
    QVERIFY(form->isModal());
}

void TestInfoWindows::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    // "What's This?" grows to fit its caption in Liberation Sans.
    QTest::newRow("Help Command1") << "Form3"
                                   << "Command1" << QRect(8, 8, 89, 33) << "What's This?";
    // Geometry is relative to the parent window. An empty caption on a label row means the label
    // starts with no text.
    QTest::newRow("Help Command2") << "Form3"
                                   << "Command2" << QRect(112, 8, 81, 33) << "How To";
    QTest::newRow("Help Command3") << "Form3"
                                   << "Command3" << QRect(224, 8, 81, 33) << "HTML Code";
    QTest::newRow("Help Command4") << "Form3"
                                   << "Command4" << QRect(336, 8, 81, 33) << "Tips";
    QTest::newRow("Help Command5") << "Form3"
                                   << "Command5" << QRect(448, 8, 81, 33) << "Quit";
    QTest::newRow("Help Label1") << "Form3"
                                 << "Label1" << QRect(8, 56, 521, 329) << "";
    QTest::newRow("About Label1") << "Form2"
                                  << "Label1" << QRect(8, 8, 425, 225) << "";
    QTest::newRow("About Command1") << "Form2"
                                    << "Command1" << QRect(0, 248, 441, 33)
                                    << "OK! OK! OK! OK! OK! OK! OK! OK! OK! OK! OK! OK!";
}

void TestInfoWindows::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    const auto form = makeWindow(window);
    form->show();
    // findChild searches recursively, and the QVERIFY below turns a missing control into a failure
    // rather than a crash.
    auto *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisible());
    // A push button only has its caption checked; any other control must be a label with word
    // wrap, top-left alignment and plain-text format.
    if (auto *push = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(push->text(), caption);
    } else {
        auto *label = qobject_cast<QLabel *>(control);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QVERIFY(label->wordWrap());
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
}

void TestInfoWindows::helpColoursAndFonts()
{
    Form3 help;
    help.show();
    QLabel *label = label1(&help);
    // The label's text colour must be the application palette's, so no custom foreground is set.
    QCOMPARE(label->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));

    // What is painted, not just what is set.
    const QImage window = help.grab().toImage();
    // Pixels a few pixels in from opposite corners must show the window background. The label's
    // own area, sampled near its bottom-right, must show a different colour.
    QCOMPARE(window.pixelColor(2, 2), QColor(255, 255, 192));
    QCOMPARE(window.pixelColor(help.width() - 3, help.height() - 3), QColor(255, 255, 192));
    const QImage area = label->grab().toImage();
    QCOMPARE(area.pixelColor(area.width() - 2, area.height() - 2), QColor(255, 255, 128));

    // Builds the names Command1 to Command5 with arg(i); each button must be bold at 9.75 points
    // with the expected family listed first.
    for (int i = 1; i <= 5; ++i) {
        const QFont font = button(&help, QStringLiteral("Command%1").arg(i))->font();
        QVERIFY(font.bold());
        QCOMPARE(font.pointSizeF(), 9.75);
        // value(0) yields an empty string instead of asserting when families() is empty, so a
        // missing family fails the comparison.
        QCOMPARE(font.families().value(0), QStringLiteral("MS Sans Serif"));
    }
    QCOMPARE(label->font().pointSizeF(), 9.75);
    QVERIFY(!label->font().bold());
}

void TestInfoWindows::aboutFonts()
{
    Form2 about;
    // Checked without show(), so these fonts are set at construction. The OK button alone uses a
    // larger 12-point font.
    QCOMPARE(about.font().pointSizeF(), 9.75);
    QCOMPARE(label1(&about)->font().pointSizeF(), 9.75);
    QCOMPARE(button(&about, QStringLiteral("Command1"))->font().pointSizeF(), 12.0);
    QCOMPARE(about.font().families().value(0), QStringLiteral("MS Sans Serif"));
}

void TestInfoWindows::helpOpensEmpty()
{
    Form3 help;
    // The Help label is empty until a topic is clicked; the ShowHelp test expects the same on
    // every opening.
    QVERIFY(help.Text().isEmpty());
}

void TestInfoWindows::closingDestroys_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("closer"); // a button, or empty for the frame's close

    QTest::newRow("Help Quit") << "Form3"
                               << "Command5";
    QTest::newRow("Help frame") << "Form3"
                                << "";
    QTest::newRow("About OK") << "Form2"
                              << "Command1";
    QTest::newRow("About frame") << "Form2"
                                 << "";
}

void TestInfoWindows::closingDestroys()
{
    QFETCH(QString, window);
    QFETCH(QString, closer);

    // release() hands ownership to the dialog, which deletes itself on close, and the QPointer
    // tracks that deletion.
    QPointer<QDialog> form = makeWindow(window).release();
    form->show();
    if (closer.isEmpty())
        form->close();
    else
        QTest::mouseClick(button(form, closer), Qt::LeftButton);
    // Right after closing, the window must still exist but be hidden, because its deletion is
    // posted rather than done at once.
    QVERIFY(form);
    QVERIFY(!form->isVisible());
    // Delivers pending deferred-delete events without running an event loop, after which the
    // QPointer must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
}

void TestInfoWindows::showHelpIsModalAndFresh()
{
    QWidget mainWindow;
    mainWindow.show();

    // Opening twice shows that each ShowHelp call builds a new window: the second one opens empty
    // although the first ended on Tips.
    const ModalSeen first =
        runModal([&] { Form3::ShowHelp(&mainWindow); }, QStringLiteral("Command4"), QStringLiteral("Command5"));
    QCOMPARE(first.className, QStringLiteral("Form3"));
    QCOMPARE(first.modality, Qt::ApplicationModal);
    QCOMPARE(first.parent, &mainWindow);
    QVERIFY(first.textAtOpen.isEmpty());
    QCOMPARE(first.textAfterClick, TipsText());
    QVERIFY(first.window.isNull()); // Quit ended the wait and destroyed the window

    const ModalSeen second = runModal([&] { Form3::ShowHelp(&mainWindow); }, QString(), QStringLiteral("Command5"));
    QCOMPARE(second.className, QStringLiteral("Form3"));
    QVERIFY(second.textAtOpen.isEmpty());
    QVERIFY(second.window.isNull());
}

void TestInfoWindows::showAboutIsModalWithCredits()
{
    QWidget mainWindow;
    mainWindow.show();

    // The About window must open already filled with CreditsText and be destroyed once OK ends the
    // modal wait.
    const ModalSeen seen = runModal([&] { Form2::ShowAbout(&mainWindow); }, QString(), QStringLiteral("Command1"));
    QCOMPARE(seen.className, QStringLiteral("Form2"));
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.parent, &mainWindow);
    QCOMPARE(seen.textAtOpen, CreditsText());
    QVERIFY(seen.window.isNull());
}

void TestInfoWindows::artwork_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    // Paths starting with ":/" come from the Qt resource system, so these images are compiled in;
    // sizes are exact pixel dimensions.
    QTest::newRow("banner") << ":/banner.png" << QSize(505, 138);
    QTest::newRow("application icon") << ":/huewhirler.png" << QSize(256, 256);
    QTest::newRow("small application icon") << ":/huewhirler-48.png" << QSize(48, 48);
    QTest::newRow("help icon") << ":/help.png" << QSize(64, 64);
    QTest::newRow("about icon") << ":/about.png" << QSize(64, 64);
}

void TestInfoWindows::artwork()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    // QImage is null when the resource path does not exist or cannot be decoded.
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

void TestInfoWindows::windowIconsDiffer()
{
    Form3 help;
    Form2 about;
    QVERIFY(!help.windowIcon().isNull());
    QVERIFY(!about.windowIcon().isNull());
    // Both icons are rendered at 64 pixels and compared as images, so the two windows must carry
    // different artwork, not just any non-null icon.
    QVERIFY(help.windowIcon().pixmap(64).toImage() != about.windowIcon().pixmap(64).toImage());
}

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
