// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Typing with the Preview open on a 16 MiB text, through the real window.
//
// A 16 MiB text of lines of 60 to 80 characters (benchtext.h) is put into
// Text1, all three options are ticked and the Preview is opened from the
// menu bar. Then a typist types 200 keys (letters, and now and then a
// space, a Backspace or a Return) at a fast human pace: each key falls due
// 10 to 190 ms (at random, from a fixed seed) after the one before, so keys
// land at every moment of the preview's update cycle, also while an update
// runs. Done once within the first 20,000 characters (every update
// renders a new page) and once at the end of the text (only the length
// changes). Printed per place, as 50th and 90th percentile and worst:
//
//   key wait   from the moment a key falls due until Text1 has it and has
//              repainted: the time the key waits behind whatever the window
//              is busy with (a preview update, say) plus its own handling.
//   update     how long each preview update kept the window busy: the
//              event that asked for a new page, and the one that put the
//              page, made in the page's thread, on show.
//   behind     from the moment a key falls due until the page shows it:
//              the coalescing interval plus making the page.
//
// and at the end whether the status line gave the whole fragment's length
// (FragmentLength of Form1::Text()). Runs under the offscreen platform
// unless QT_QPA_PLATFORM says otherwise. `cmake --build <build dir> --target
// bench_typing` runs it; arguments: keys per place (default 200) and the
// text's size in MiB (default 16). It is never a test and exits 0 unless
// the set-up itself fails.

#include "benchtext.h"
#include "html/buildhtml.h"
#include "keytiming.h"
#include "preview/previewpart.h"
#include "ui/mainwindow/application.h"
#include "ui/mainwindow/form1.h"
#include "ui/previewwindow/previewpage.h"
#include "ui/previewwindow/previewwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr std::uint32_t TextSeed = 0x48756560;

// One clock for everything, in milliseconds.
QElapsedTimer &benchClock()
{
    static QElapsedTimer timer;
    return timer;
}

double now()
{
    return double(benchClock().nsecsElapsed()) / 1e6;
}

// Keeps the deliveries from the event loop during which the preview
// finished an update. All of it runs in the window's thread: Delivering()
// and Delivered() are called for its deliveries only, and PreviewUpdated()
// from the window's signals.
class BenchApplication : public KeyTiming::TimingApplication
{
public:
    using TimingApplication::TimingApplication;

    void PreviewUpdated() { m_updated = true; }

    std::vector<double> updateMs;

protected:
    void Delivering() override { m_updated = false; }
    void Delivered(double ms) override
    {
        if (m_updated)
            updateMs.push_back(ms);
    }

private:
    bool m_updated = false;
};

BenchApplication *benchApp()
{
    return static_cast<BenchApplication *>(QCoreApplication::instance());
}

void runFor(double ms)
{
    QEventLoop loop;
    QTimer::singleShot(int(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Place
{
    const char *name;
    std::vector<double> keyWaitMs;
    std::vector<double> updateMs;
    std::vector<double> behindMs;
};

// Key number i of the typist.
void pressKey(QPlainTextEdit *edit, int i)
{
    if (i % 40 == 39)
        QTest::keyClick(edit, Qt::Key_Return);
    else if (i % 10 == 9)
        QTest::keyClick(edit, Qt::Key_Backspace);
    else if (i % 6 == 5)
        QTest::keyClick(edit, Qt::Key_Space);
    else
        QTest::keyClick(edit, char('a' + i % 26));
}

void type(Place &place, QPlainTextEdit *edit, PreviewWindow *preview, int keys, std::mt19937 &rng)
{
    // The keys typed since the last update, by the moment each was due, and
    // those whose page is being made.
    std::vector<double> waiting;
    std::vector<double> requested;
    auto *page = preview->findChild<PreviewPage *>(QStringLiteral("PreviewPage"));
    const auto shown = [&](std::vector<double> &keys) {
        const double at = now();
        for (double due : keys)
            place.behindMs.push_back(at - due);
        keys.clear();
    };
    const QMetaObject::Connection updated = QObject::connect(preview, &PreviewWindow::Updated, [&] {
        // Past the part on the page, only the status line changes.
        requested.insert(requested.end(), waiting.begin(), waiting.end());
        waiting.clear();
        if (!page->Busy())
            shown(requested);
    });
    const QMetaObject::Connection pageShown =
        QObject::connect(page, &PreviewPage::PageShown, [&] { shown(requested); });
    benchApp()->updateMs.clear();

    double due = now();
    for (int i = 0; i < keys; ++i) {
        due += 10.0 + double(rng() % 181);
        QEventLoop loop;
        double handled = 0.0;
        QTimer::singleShot(int(std::max(0.0, due - now())), Qt::PreciseTimer, &loop, [&] {
            // Waiting from now: the update may come before the key returns.
            waiting.push_back(due);
            pressKey(edit, i);
            // The repaint that shows the key, and anything else due now.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            handled = now();
            loop.quit();
        });
        loop.exec();
        place.keyWaitMs.push_back(handled - due);
    }
    // The last keys' update.
    while (!waiting.empty() || !requested.empty() || preview->UpdatePending())
        runFor(10);
    QObject::disconnect(updated);
    QObject::disconnect(pageShown);
    place.updateMs = benchApp()->updateMs;
}

void printPlace(const Place &p)
{
    using KeyTiming::Percentile;
    std::printf("  %-30s %7.1f %7.1f %7.1f   %7.1f %7.1f %7.1f   %7.1f %7.1f %7.1f\n", p.name,
                Percentile(p.keyWaitMs, 0.5), Percentile(p.keyWaitMs, 0.9), Percentile(p.keyWaitMs, 1.0),
                Percentile(p.updateMs, 0.5), Percentile(p.updateMs, 0.9), Percentile(p.updateMs, 1.0),
                Percentile(p.behindMs, 0.5), Percentile(p.behindMs, 0.9), Percentile(p.behindMs, 1.0));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    benchClock().start();
    const int keys = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const qsizetype mib = argc > 2 ? std::max(1, atoi(argv[2])) : 16;

    ApplicationWindow window; // nothing is saved: the real platform is never asked
    Form1 &form = window.Window();
    form.show();
    auto *edit = form.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    auto *previewAction = form.findChild<QAction *>(QStringLiteral("Previewmenu"));
    if (!edit || !previewAction || !QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "huewhirler_typingbench: no Text1, no Preview or no window\n");
        return 1;
    }

    double start = now();
    edit->setPlainText(BenchText::Make(mib * 1024 * 1024, TextSeed, "\n"));
    const double setMs = now() - start;
    for (const char *name : {"Check1", "Check2", "Check3"})
        form.findChild<QCheckBox *>(QLatin1String(name))->setChecked(true);
    runFor(50);

    start = now();
    previewAction->trigger();
    const double openMs = now() - start;
    auto *preview = form.findChild<PreviewWindow *>(QStringLiteral("PreviewWindow"));
    if (!preview) {
        std::fprintf(stderr, "huewhirler_typingbench: the Preview did not open\n");
        return 1;
    }
    QObject::connect(preview, &PreviewWindow::Updated, [] { benchApp()->PreviewUpdated(); });
    QObject::connect(preview->findChild<PreviewPage *>(QStringLiteral("PreviewPage")), &PreviewPage::PageShown,
                     [] { benchApp()->PreviewUpdated(); });
    edit->activateWindow();
    edit->setFocus();
    runFor(300);

    std::printf("Typing with the Preview open: %lld MiB text, lines of 60-80 characters, all three "
                "options, %d keys per place, one due every 10-190 ms; platform %s\n"
                "Text put in Text1 in %.0f ms; Preview opened in %.0f ms.\n\n",
                qlonglong(mib), keys, qPrintable(QGuiApplication::platformName()), setMs, openMs);
    std::printf("  %-30s %-25s %-25s %s\n", "ms", "key wait", "update", "page behind typing");
    std::printf("  %-30s %7s %7s %7s   %7s %7s %7s   %7s %7s %7s\n", "typing", "p50", "p90", "worst", "p50", "p90",
                "worst", "p50", "p90", "worst");

    std::mt19937 rng(TextSeed);
    Place early{"within the first 20,000 chars", {}, {}, {}};
    QTextCursor cursor(edit->document()->findBlockByNumber(10));
    edit->setTextCursor(cursor);
    type(early, edit, preview, keys, rng);
    printPlace(early);

    Place late{"at the end", {}, {}, {}};
    edit->moveCursor(QTextCursor::End);
    runFor(300);
    type(late, edit, preview, keys, rng);
    printPlace(late);

    const QString text = form.Text();
    const QString status = preview->findChild<QLabel *>(QStringLiteral("PreviewStatus"))->text();
    const QString expected =
        PreviewWindow::StatusText(PreviewFigures{FragmentLength(text, form.Options()), PreviewCut(text) < text.size()});
    std::printf("\nStatus line gives the whole fragment's length: %s\n",
                status == expected ? "yes" : qPrintable(QStringLiteral("NO (%1, not %2)").arg(status, expected)));
    return 0;
}
