// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The preview window: what its page shows (colours, sizes and markup per
// character, as a browser shows the fragment), its status line, the cut of
// a long text, and how updates are coalesced.

#include "html/buildhtml.h"
#include "palette/palettemodel.h"
#include "preview/pagewriter.h"
#include "preview/previewpart.h"
#include "ui/previewwindow/previewdocument.h"
#include "ui/previewwindow/previewpage.h"
#include "ui/previewwindow/previewwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// A stand-in for the main window: the text, options and palette the
// preview reads, and how often it read them.
struct Source
{
    QString text;
    ConvertOptions options;
    PaletteModel palette;
    OutputFormat format = OutputFormat::Font;
    int reads = 0;

    PreviewWindow::Source callback()
    {
        return [this] {
            ++reads;
            return PreviewSource{text, options, palette, -1, false, format};
        };
    }
};

struct Run
{
    QString text;
    QTextCharFormat format;
};

PreviewPage *page(QWidget *window)
{
    return window->findChild<PreviewPage *>(QStringLiteral("PreviewPage"));
}

// The page on show as Qt reads it: what the page's thread lays out and
// paints.
std::unique_ptr<QTextDocument> shownDocument(QWidget *window)
{
    return std::unique_ptr<QTextDocument>(MakePreviewDocument(page(window)->Shown().html, PreviewPageFont()));
}

QString statusLine(QWidget *window)
{
    return window->findChild<QLabel *>(QStringLiteral("PreviewStatus"))->text();
}

// The page's text, one entry per run of like formatting.
QList<Run> runs(QWidget *window)
{
    QList<Run> result;
    const std::unique_ptr<QTextDocument> document = shownDocument(window);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            result.append(Run{it.fragment().text(), it.fragment().charFormat()});
    }
    return result;
}

// The format of every character of the page, in order.
QList<QTextCharFormat> characterFormats(QWidget *window)
{
    QList<QTextCharFormat> formats;
    for (const Run &run : runs(window)) {
        for (qsizetype i = 0; i < run.text.size(); ++i)
            formats.append(run.format);
    }
    return formats;
}

QString pageText(QWidget *window)
{
    return page(window)->ShownText();
}

// How many pixels of the page in view are near `color`.
int pixelsNear(QWidget *window, const QColor &color)
{
    const QImage shot = page(window)->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (qAbs(pixel.red() - color.red()) + qAbs(pixel.green() - color.green())
                    + qAbs(pixel.blue() - color.blue())
                < 60)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestPreviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowAndPage();
    void picturesShowThePage();
    void coloursPerCharacter();
    void firstLetterLarger();
    void userMarkup_data();
    void userMarkup();
    void linesBreakBetweenWordsOnly();
    void pageLoadsNothingFromOutside();
    void status_data();
    void status();
    void statusTellsOfWrongColoursInBrowsers_data();
    void statusTellsOfWrongColoursInBrowsers();
    void longTextIsCut();

    void hostileTextShowsInTime_data();
    void hostileTextShowsInTime();

    void statusIsTheUpdatesOwn();
    void burstOfChangesGivesOneUpdate();
    void pageIsReadInTheBackground();
    void updateFollowsTheLatestState();
    void sourceIsOnlyRead();
    void showPreviewOpensOneWindow();
    void toldToAssistiveTechnologyAsAWindow();
};

void TestPreviewWindow::windowAndPage()
{
    Source source;
    PreviewWindow window(source.callback());

    QCOMPARE(window.objectName(), QStringLiteral("PreviewWindow"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Huewhirler Preview"));
    QVERIFY(window.isWindow());
    QCOMPARE(window.windowModality(), Qt::NonModal);
    PreviewPage *shown = page(&window);
    QVERIFY(shown);
    QCOMPARE(shown->palette().color(QPalette::Base), QColor(Qt::white));
}

// What is painted is the page: the characters in their colours, on white,
// also after scrolling to the far end of a long page.
void TestPreviewWindow::picturesShowThePage()
{
    Source source;
    source.text = QStringLiteral("WWWW WWWW ").repeated(300);
    source.options.colorize = true;
    source.palette.SetColor(1, Rgb{255, 0, 0});
    source.palette.SetEndBox(1);
    PreviewWindow window(source.callback());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.UpdateNow();
    QTRY_VERIFY(!window.UpdatePending());

    QVERIFY(pixelsNear(&window, Qt::red) > 50);
    QVERIFY(pixelsNear(&window, Qt::black) > 50);
    QVERIFY(pixelsNear(&window, Qt::white) > 1000);

    QScrollBar *vertical = page(&window)->verticalScrollBar();
    QVERIFY(vertical->maximum() > 3 * page(&window)->viewport()->height());
    // The page scrolls from the keyboard too.
    page(&window)->setFocus();
    QTest::keyClick(page(&window), Qt::Key_PageDown);
    QVERIFY(vertical->value() > 0);
    QTest::keyClick(page(&window), Qt::Key_PageUp);
    QCOMPARE(vertical->value(), 0);
    vertical->setValue(vertical->maximum());
    QTRY_VERIFY(!window.UpdatePending());
    QVERIFY(pixelsNear(&window, Qt::red) > 50);

    // A new page keeps the place in view where the page is still as long.
    vertical->setValue(vertical->maximum() / 2);
    QTRY_VERIFY(!window.UpdatePending());
    source.palette.SetColor(1, Rgb{0, 0, 255});
    window.ScheduleUpdate();
    QTRY_VERIFY(pixelsNear(&window, Qt::blue) > 50);
    QCOMPARE(vertical->value(), vertical->maximum() / 2);
    QCOMPARE(pixelsNear(&window, Qt::red), 0);
}

void TestPreviewWindow::coloursPerCharacter()
{
    Source source;
    source.text = QStringLiteral("Hi!");
    source.options.colorize = true;
    source.palette.SetColor(1, Rgb{248, 0, 0});
    source.palette.SetEndBox(1);
    PreviewWindow window(source.callback());
    window.UpdateNow();

    QCOMPARE(pageText(&window), QStringLiteral("Hi!"));
    const QList<QTextCharFormat> formats = characterFormats(&window);
    QCOMPARE(formats.size(), 3);
    QCOMPARE(formats[0].foreground().color(), QColor(0, 0, 0));
    QCOMPARE(formats[1].foreground().color(), QColor(248, 0, 0));
    QCOMPARE(formats[2].foreground().color(), QColor(0, 0, 0)); // box 0 again after the end box
}

void TestPreviewWindow::firstLetterLarger()
{
    Source source;
    source.text = QStringLiteral("Hi yo");
    source.options.firstLetterLarger = true;
    PreviewWindow window(source.callback());
    window.UpdateNow();

    QCOMPARE(pageText(&window), source.text);
    const QList<QTextCharFormat> formats = characterFormats(&window);
    QCOMPARE(formats.size(), 5);
    const qreal large = formats[0].font().pointSizeF();
    const qreal small = formats[1].font().pointSizeF();
    // +1 and -1 are sizes 4 and 2 of a 12-point base, not steps from the
    // size before.
    QCOMPARE(large, 13.5);
    QCOMPARE(small, 9.75);
    QCOMPARE(formats[2].font().pointSizeF(), small); // the space
    QCOMPARE(formats[3].font().pointSizeF(), large);
    QCOMPARE(formats[4].font().pointSizeF(), small);
}

void TestPreviewWindow::userMarkup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("colorize");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("bold");

    QTest::newRow("interpreted without colour tags") << "<B>bold</B> x" << false << "bold x"
                                                     << "bold";
    // Each character's colour tag breaks the user's tags apart, so a
    // browser shows them as typed.
    QTest::newRow("shown as typed between colour tags") << "<B>bold</B> x" << true << "<B>bold</B> x"
                                                        << "";
    QTest::newRow("comment hidden, entity read") << "a<!-- note -->&amp;b" << false << "a&b"
                                                 << "";
}

void TestPreviewWindow::userMarkup()
{
    QFETCH(QString, text);
    QFETCH(bool, colorize);
    QFETCH(QString, shown);
    QFETCH(QString, bold);

    Source source;
    source.text = text;
    source.options.colorize = colorize;
    PreviewWindow window(source.callback());
    window.UpdateNow();

    QCOMPARE(pageText(&window), shown);
    QString boldText;
    for (const Run &run : runs(&window)) {
        if (run.format.fontWeight() >= QFont::Bold)
            boldText += run.text;
    }
    QCOMPARE(boldText, bold);
}

// As in a browser, a word longer than the page is wide runs on past the
// edge instead of being broken.
void TestPreviewWindow::linesBreakBetweenWordsOnly()
{
    Source source;
    source.text = QString(400, u'w');
    PreviewWindow window(source.callback());
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto lineCount = [&] {
        window.UpdateNow();
        if (!QTest::qWaitFor([&] { return !window.UpdatePending(); })) // the page at the window's width
            return -1;
        const std::unique_ptr<QTextDocument> document = shownDocument(&window);
        document->setTextWidth(page(&window)->viewport()->width());
        document->documentLayout()->documentSize(); // lays the page out
        return document->begin().layout()->lineCount();
    };
    QScrollBar *horizontal = page(&window)->horizontalScrollBar();
    QCOMPARE(lineCount(), 1);
    QVERIFY(horizontal->maximum() > 0); // the word reaches past the edge
    source.text = QStringLiteral("ww ").repeated(133);
    QVERIFY(lineCount() > 1);
    QCOMPARE(horizontal->maximum(), 0);
}

// An <img> the user typed must not make the page read a file every time
// the text changes.
void TestPreviewWindow::pageLoadsNothingFromOutside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path));
    const QUrl url = QUrl::fromLocalFile(path);

    Source source;
    source.text = QStringLiteral("<img src=\"%1\">").arg(url.toString());
    PreviewWindow window(source.callback());
    window.UpdateNow();

    const std::unique_ptr<QTextDocument> document = shownDocument(&window);
    QVERIFY(document->resource(QTextDocument::ImageResource, url).isNull());
    QTextDocument plain;
    QVERIFY(!plain.resource(QTextDocument::ImageResource, url).isNull()); // what is avoided
}

void TestPreviewWindow::status_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("colorize");
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<QString>("expected");

    const auto font = OutputFormat::Font;
    QTest::newRow("empty") << QString() << true << font << "Fragment: 0 characters.";
    QTest::newRow("one") << QStringLiteral("a") << false << font << "Fragment: 1 character.";
    QTest::newRow("line break counts as one space")
        << QStringLiteral("ab\r\n") << false << font << "Fragment: 3 characters.";
    QTest::newRow("thousands grouped") << QString(100, u'x') << true << font << "Fragment: 2,200 characters.";

    // Another format's length depends on every character before: for a
    // long text, that of the part shown.
    const PaletteModel palette;
    const QString longText = QStringLiteral("abcdefghij").repeated(3000);
    const qsizetype shownLength =
        FragmentRecipe{longText.left(PreviewTextLimit), ConvertOptions{true}, palette, OutputFormat::Css}.Length();
    QTest::newRow("other format") << QStringLiteral("ab") << false << OutputFormat::BBCode << "Fragment: 2 characters.";
    QTest::newRow("other format, long text")
        << longText << true << OutputFormat::Css
        << QStringLiteral("Showing the first 20,000 characters of the text; their fragment: %1 characters.")
               .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(shownLength)));
}

void TestPreviewWindow::status()
{
    QFETCH(QString, text);
    QFETCH(bool, colorize);
    QFETCH(OutputFormat, format);
    QFETCH(QString, expected);

    Source source;
    source.text = text;
    source.options.colorize = colorize;
    source.format = format;
    PreviewWindow window(source.callback());
    window.UpdateNow();
    QCOMPARE(statusLine(&window), expected);
}

void TestPreviewWindow::statusTellsOfWrongColoursInBrowsers_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("larger");
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<QString>("warning"); // empty: none

    const QString from363 = QStringLiteral(
        " Browsers show wrong colours from character 363 on: they nest at most 512 tags, and this format never "
        "closes its own. HTML with CSS has no such limit.");
    QTest::newRow("300 characters") << 300 << true << OutputFormat::Font << QString();
    QTest::newRow("400 characters") << 400 << true << OutputFormat::Font << from363;
    QTest::newRow("3,000 characters") << 3000 << true << OutputFormat::Font << from363;
    QTest::newRow("past the cut") << 30000 << true << OutputFormat::Font << from363;
    // Each character's own colour tag holds its letter: the colours show.
    QTest::newRow("colour alone") << 3000 << false << OutputFormat::Font << QString();
    QTest::newRow("HTML with CSS") << 3000 << true << OutputFormat::Css << QString();
}

void TestPreviewWindow::statusTellsOfWrongColoursInBrowsers()
{
    // The classic fragment never closes its tags; past the depth a browser
    // nests to, it shows wrong colours, and the status line says from where.
    QFETCH(int, length);
    QFETCH(bool, larger);
    QFETCH(OutputFormat, format);
    QFETCH(QString, warning);
    Source source;
    while (source.text.size() < length)
        source.text += QStringLiteral("Hello world, this is a text of words in many colours. ");
    source.text.truncate(length);
    source.options = ConvertOptions{true, false, larger};
    source.format = format;
    PreviewWindow window(source.callback());
    window.UpdateNow();
    const QString status = statusLine(&window);
    QVERIFY2(warning.isEmpty() ? !status.contains(QLatin1String("Browsers")) : status.endsWith(warning),
             qPrintable(status));
    // It comes and goes with the page.
    source.text.truncate(100);
    window.ScheduleUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(!window.UpdatePending(), 20000);
    QVERIFY2(!statusLine(&window).contains(QLatin1String("Browsers")), qPrintable(statusLine(&window)));
}

void TestPreviewWindow::longTextIsCut()
{
    Source source;
    while (source.text.size() < 50000)
        source.text += QStringLiteral("abcdefghij");
    source.options.colorize = true;
    PreviewWindow window(source.callback());
    window.UpdateNow();

    QCOMPARE(statusLine(&window),
             QStringLiteral("Fragment: 1,100,000 characters. "
                            "Showing the first 20,000 characters of the text."));
    QCOMPARE(pageText(&window), source.text.left(20000));
    // The page is made from the part shown alone.
    QCOMPARE(page(&window)->Shown().fragment, BuildHtml(source.text.left(20000), source.options, source.palette));
    QCOMPARE(page(&window)->Shown().html, PreviewHtml(page(&window)->Shown().fragment));
}

void TestPreviewWindow::hostileTextShowsInTime_data()
{
    QTest::addColumn<QString>("text");

    // Q shows where the text is: no markup here holds one.
    const auto filled = [](const QString &unit, const QString &head = QString()) {
        return (head + unit.repeated(PreviewTextLimit / unit.size())).left(PreviewTextLimit);
    };
    QTest::newRow("huge cellpadding") << QStringLiteral("<table cellpadding=99999999><tr><td>Q</td></tr></table>");
    QTest::newRow("huge cellspacing and border")
        << QStringLiteral("<table cellspacing=99999999 border=99999999><tr><td>Q</table>");
    QTest::newRow("20 nested tables") << QStringLiteral("<table><tr><td>").repeated(20) + u'Q';
    QTest::newRow("nested tables to the cut") << filled(QStringLiteral("<table><tr><td>Q"));
    QTest::newRow("colspan rows") << filled(QStringLiteral("<tr><td colspan=1000>Q"), QStringLiteral("<table>"));
    QTest::newRow("a row of cells") << filled(QStringLiteral("<td>Q"), QStringLiteral("<table><tr>"));
    QTest::newRow("nested lists") << filled(QStringLiteral("<ul><li>Q"));
    QTest::newRow("nested quotations") << filled(QStringLiteral("<blockquote>Q"));
    QTest::newRow("headings") << filled(QStringLiteral("<h1>Q"));
    QTest::newRow("huge style lengths") << filled(
        QStringLiteral("<p style=\"margin-left:99999999px;letter-spacing:9e9px;font-size:9e9px\">Q"));
    QTest::newRow("huge style sheet") << filled(
        QStringLiteral("Q "), QStringLiteral("<style>*{padding:99999999px;line-height:99999}</style>"));
    QTest::newRow("huge images") << filled(QStringLiteral("<img width=99999999 height=99999999>Q"));
    QTest::newRow("huge rules") << filled(QStringLiteral("<hr width=99999999 size=99999999>Q"));
    QTest::newRow("many font faces") << [] {
        QString text;
        for (int i = 0; text.size() < PreviewTextLimit - 20; ++i)
            text += QStringLiteral("<font face=f%1>Q").arg(i);
        return text;
    }();
}

// Each of these kept Qt busy for seconds to minutes, or for good. The bound
// only catches such a hang; bench_preview measures.
void TestPreviewWindow::hostileTextShowsInTime()
{
    QFETCH(QString, text);

    Source source;
    source.text = text;
    PreviewWindow window(source.callback());
    QElapsedTimer clock;
    clock.start();
    window.UpdateNow(); // laid out and painted by the page's thread before it returns
    const std::unique_ptr<QTextDocument> document = shownDocument(&window);
    document->setTextWidth(530);
    const QSizeF size = document->documentLayout()->documentSize();
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));

    QVERIFY(size.width() < 1e7 && size.height() < 1e7 && size.height() > 0);
    // The content stays, whatever structure is left out.
    QCOMPARE(pageText(&window).count(u'Q'), text.count(u'Q'));
}

// The status line tells the figures of the latest update at once, while
// its page is still being made: the same as once the page shows, never
// another update's length beside this one's cut.
void TestPreviewWindow::statusIsTheUpdatesOwn()
{
    Source source;
    source.text = QStringLiteral("first ").repeated(2000);
    source.options = ConvertOptions{true, false, true};
    source.format = OutputFormat::Css;
    PreviewWindow window(source.callback());
    window.UpdateNow();
    QString statusAtUpdate;
    connect(
        &window, &PreviewWindow::Updated, &window, [&] { statusAtUpdate = statusLine(&window); },
        Qt::SingleShotConnection);

    source.text = QStringLiteral("second ").repeated(4000); // past the cut
    window.ScheduleUpdate();
    QTRY_VERIFY(!statusAtUpdate.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!window.UpdatePending(), 20000);
    QVERIFY2(statusAtUpdate.startsWith(QLatin1String("Showing the first 20,000 characters")),
             qPrintable(statusAtUpdate));
    QCOMPARE(statusAtUpdate, statusLine(&window));
}

void TestPreviewWindow::burstOfChangesGivesOneUpdate()
{
    Source source;
    PreviewWindow window(source.callback());
    QSignalSpy updates(&window, &PreviewWindow::Updated);

    for (int i = 0; i < 50; ++i) {
        source.text += u'x';
        window.ScheduleUpdate();
    }
    QCOMPARE(updates.count(), 0);
    QVERIFY(window.UpdatePending());

    QTRY_COMPARE(updates.count(), 1);
    QTRY_VERIFY(!window.UpdatePending());
    QCOMPARE(source.reads, 1);
    QCOMPARE(pageText(&window), QString(50, u'x'));
}

// Qt reads a long coloured page in a good part of a second: the update
// hands it to a worker and the page follows when it is ready, showing the
// latest state however many changes came meanwhile.
void TestPreviewWindow::pageIsReadInTheBackground()
{
    Source source;
    source.text = QStringLiteral("first ").repeated(2000);
    source.options = ConvertOptions{true, false, true};
    PreviewWindow window(source.callback());
    bool readingAfterUpdate = false;
    connect(
        &window, &PreviewWindow::Updated, &window,
        [&] {
            readingAfterUpdate = window.UpdatePending();
            source.text = QStringLiteral("second ").repeated(2000); // overtakes the page being read
            window.ScheduleUpdate();
        },
        Qt::SingleShotConnection);

    window.ScheduleUpdate();
    QTRY_VERIFY(readingAfterUpdate);
    QTRY_VERIFY_WITH_TIMEOUT(!window.UpdatePending(), 20000);
    QCOMPARE(pageText(&window), source.text);
}

void TestPreviewWindow::updateFollowsTheLatestState()
{
    Source source;
    source.text = QStringLiteral("ab");
    PreviewWindow window(source.callback());
    window.UpdateNow();
    QCOMPARE(statusLine(&window), QStringLiteral("Fragment: 2 characters."));

    source.options.colorize = true;
    window.ScheduleUpdate();
    QCOMPARE(statusLine(&window), QStringLiteral("Fragment: 2 characters."));
    QTRY_COMPARE(statusLine(&window), QStringLiteral("Fragment: 44 characters."));

    // A palette edit alone changes the page too.
    source.palette.SetColor(0, Rgb{0, 0, 255});
    window.ScheduleUpdate();
    QTRY_COMPARE(characterFormats(&window).value(0).foreground().color(), QColor(0, 0, 255));
}

void TestPreviewWindow::sourceIsOnlyRead()
{
    Source source;
    source.text = QStringLiteral("Hi <b>x</b>\r\n");
    source.options = ConvertOptions{true, true, true};
    source.palette.SetColor(5, Rgb{1, 2, 3});
    source.palette.SetEndBox(9);
    const QString text = source.text;
    const PaletteModel palette = source.palette;

    PreviewWindow window(source.callback());
    window.UpdateNow();
    window.ScheduleUpdate();
    QTRY_VERIFY(!window.UpdatePending());

    QCOMPARE(source.text, text);
    QVERIFY(source.options.colorize && source.options.capsLockOn && source.options.firstLetterLarger);
    QCOMPARE(source.palette.EndBox(), 9);
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        QCOMPARE(source.palette.ColorOf(box), palette.ColorOf(box));
}

void TestPreviewWindow::showPreviewOpensOneWindow()
{
    Source source;
    source.text = QStringLiteral("Hi");
    QWidget owner;
    owner.show();
    QPointer<PreviewWindow> preview;

    PreviewWindow *first = PreviewWindow::ShowPreview(preview, source.callback(), &owner);
    QVERIFY(first);
    QCOMPARE(preview.data(), first);
    QVERIFY(first->isVisible());
    QVERIFY(first->isWindow());
    QCOMPARE(first->parentWidget(), &owner);
    QCOMPARE(pageText(first), QStringLiteral("Hi")); // rendered before it shows
    QVERIFY(!first->UpdatePending());                // for the width it shows with
    QVERIFY(owner.isEnabled());

    QCOMPARE(PreviewWindow::ShowPreview(preview, source.callback(), &owner), first);
    QCOMPARE(owner.findChildren<PreviewWindow *>().size(), 1);

    first->close();
    QTRY_VERIFY(preview.isNull());
    PreviewWindow *second = PreviewWindow::ShowPreview(preview, source.callback(), &owner);
    QVERIFY(second);
    QCOMPARE(preview.data(), second);
}

void TestPreviewWindow::toldToAssistiveTechnologyAsAWindow()
{
    Source source;
    source.text = QStringLiteral("Hi");
    PreviewWindow window(source.callback());
    window.UpdateNow();
    window.show();

    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(&window);
    QVERIFY(top);
    QCOMPARE(top->role(), QAccessible::Window);
    QCOMPARE(top->text(QAccessible::Name), QStringLiteral("Huewhirler Preview"));

    QAccessibleInterface *pageIface = QAccessible::queryAccessibleInterface(page(&window));
    QVERIFY(pageIface);
    QCOMPARE(pageIface->text(QAccessible::Name), QStringLiteral("Preview page"));
    QVERIFY(pageIface->state().readOnly);
    QVERIFY(pageIface->textInterface());
    QCOMPARE(pageIface->textInterface()->text(0, pageIface->textInterface()->characterCount()), QStringLiteral("Hi"));
    QVERIFY(top->indexOfChild(pageIface) >= 0);

    // The status line is read out as it stands, and follows each update.
    auto *statusLabel = window.findChild<QLabel *>(QStringLiteral("PreviewStatus"));
    QAccessibleInterface *status = QAccessible::queryAccessibleInterface(statusLabel);
    QVERIFY(status);
    QCOMPARE(status->role(), QAccessible::StatusBar);
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Fragment: 2 characters."));
    QVERIFY(top->indexOfChild(status) >= 0);
    source.text = QStringLiteral("Hello");
    window.UpdateNow();
    QCOMPARE(status->text(QAccessible::Name), statusLine(&window));
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Fragment: 5 characters."));

    // Only the preview's own status line is a status bar.
    QWidget other;
    auto *label = new QLabel(QStringLiteral("Fragment"), &other);
    label->setObjectName(QStringLiteral("PreviewStatus"));
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->role(), QAccessible::StaticText);
}

QTEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
