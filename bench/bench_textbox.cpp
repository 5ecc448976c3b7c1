// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Typing at the end of a long text in Text1, through the real window.
//
// For each shape of a 1 MiB text (one line of words, one line without a
// single space, one line of words in four scripts, and for comparison lines
// of 43 characters) the text is pasted into the empty box with Ctrl+V, the
// cursor goes to the end with Ctrl+End, and 50 letters are typed there one
// by one. Each keystroke is timed until the event loop is idle again: the
// box has repainted and a zero-timer started by that paint has fired. The
// longest single event delivery in that time (how long the window could not
// answer anything else) is printed beside it, and the slowest of a few
// cursor moves (arrows, with Ctrl or Shift, Home, End) each made just after
// a letter was typed.
//
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise,
// e.g. `QT_QPA_PLATFORM=xcb xvfb-run -a huewhirler_textboxbench` for a real
// X server. `cmake --build <build dir> --target bench_textbox` runs it
// offscreen. Arguments: the number of keystrokes (default 50), then
// optionally a word that picks the texts whose name contains it ("scripts").
// Every text is typed into twice: with the Preview closed, then open.
// It is never a test and exits 0 unless the set-up itself fails.

#include "keytiming.h"
#include "ui/mainwindow/application.h"
#include "ui/mainwindow/form1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr qsizetype TextChars = 1024 * 1024;

using BenchApplication = KeyTiming::LongestEventApplication;

BenchApplication *benchApp()
{
    return static_cast<BenchApplication *>(QCoreApplication::instance());
}

// Runs `action` and returns the milliseconds until the box has repainted
// and the event loop is idle again (at most 60 s).
double timeUntilIdle(QPlainTextEdit *edit, const std::function<void()> &action)
{
    KeyTiming::IdleWait idle(edit->viewport(), 60000);
    benchApp()->ResetLongest();
    QElapsedTimer timer;
    timer.start();
    action();
    idle.Wait();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Words of 1 to 10 letters from `alphabet`, `separator` between them.
QString words(qsizetype length, std::uint32_t seed, const QString &alphabet, const QString &separator)
{
    std::mt19937 rng(seed);
    QString text;
    text.reserve(length + 16);
    while (text.size() < length) {
        const int wordLength = 1 + int(rng() % 4 + rng() % 4 + rng() % 4);
        for (int i = 0; i < wordLength; ++i)
            text += alphabet.at(qsizetype(rng() % alphabet.size()));
        text += separator;
    }
    text.truncate(length);
    return text;
}

QString latin()
{
    return QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

QString linesOf(qsizetype length, int lineLength)
{
    QString text = words(length, 3, latin(), QStringLiteral(" "));
    for (qsizetype i = lineLength; i < text.size(); i += lineLength + 1)
        text[i] = QLatin1Char('\n');
    return text;
}

QString mixedScripts(qsizetype length)
{
    // Latin, Greek, Hebrew and Arabic words in turn: fallback fonts and
    // right-to-left runs in one line.
    const QString alphabets[] = {
        latin(),
        QStringLiteral("αβγδεζηθικλμνξοπρστυφχψω"),
        QStringLiteral("אבגדהוזחטיכלמנסעפצקרשת"),
        QStringLiteral("ابتثجحخدذرزسشصضطظعغفقكلمنهوي"),
    };
    QString text;
    text.reserve(length + 64);
    for (std::uint32_t i = 0; text.size() < length; ++i)
        text += words(12, i, alphabets[i % 4], QStringLiteral(" "));
    text.truncate(length);
    return text;
}

struct Shape
{
    const char *name;
    QString text;
};

struct Figures
{
    double pasteMs = 0;
    double endMs = 0;
    double medianMs = 0;
    double worstMs = 0;
    double worstEventMs = 0;
    double moveWorstMs = 0;
    bool textKept = false;
};

Figures measure(QPlainTextEdit *edit, Form1 &form, const QString &text, int keys)
{
    Figures figures;
    edit->clear();
    edit->setFocus();
    QGuiApplication::clipboard()->setText(text);
    KeyTiming::Settle();
    figures.pasteMs = timeUntilIdle(edit, [&] { QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); });
    KeyTiming::Settle();
    figures.endMs = timeUntilIdle(edit, [&] { QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier); });
    KeyTiming::Settle();

    std::vector<double> times;
    QString typed;
    for (int i = 0; i < keys; ++i) {
        const char letter = char('a' + i % 26);
        typed += QLatin1Char(letter);
        times.push_back(timeUntilIdle(edit, [&] { QTest::keyClick(edit, letter); }));
        figures.worstEventMs = std::max(figures.worstEventMs, benchApp()->LongestMs());
    }
    figures.medianMs = KeyTiming::Percentile(times, 0.5);
    figures.worstMs = KeyTiming::Percentile(times, 1.0);

    QString expected = text + typed;
    expected.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    figures.textKept = form.Text() == expected;

    // A cursor move just after an edit: the edited line is read afresh.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> moveKeys[] = {
        {Qt::Key_Left, Qt::NoModifier},       {Qt::Key_Right, Qt::NoModifier},   {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_End, Qt::NoModifier},
    };
    std::vector<double> moves;
    for (int i = 0; i < std::max(7, keys / 3); ++i) {
        QTest::keyClick(edit, 'x');
        KeyTiming::Settle();
        const auto &[key, modifiers] = moveKeys[size_t(i) % std::size(moveKeys)];
        moves.push_back(timeUntilIdle(edit, [&] { QTest::keyClick(edit, key, modifiers); }));
    }
    figures.moveWorstMs = KeyTiming::Percentile(moves, 1.0);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    const int keys = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    ApplicationWindow window; // nothing is saved: the real platform is never asked
    Form1 &form = window.Window();
    form.show();
    auto *edit = form.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    if (!edit || !QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "huewhirler_textboxbench: no Text1 or no window\n");
        return 1;
    }

    const Shape shapes[] = {
        {"one line of words", words(TextChars, 1, latin(), QStringLiteral(" "))},
        {"one line, no space", words(TextChars, 2, latin(), QString())},
        {"one line, four scripts", mixedScripts(TextChars)},
        {"lines of 43 characters", linesOf(TextChars, 43)},
    };

    std::printf("Text1, 1 MiB text, %d keystrokes at the end, platform %s\n"
                "(ms until the box has repainted and the event loop is idle)\n\n",
                keys, qPrintable(QGuiApplication::platformName()));
    std::printf("  %-24s %9s %9s %9s %9s %13s %10s %s\n", "text", "paste", "Ctrl+End", "median", "worst", "worst event",
                "move worst", "text kept");
    // Each shape with the Preview closed, then with it open.
    for (const bool previewOpen : {false, true}) {
        if (previewOpen) {
            form.findChild<QAction *>(QStringLiteral("Previewmenu"))->trigger();
            form.activateWindow();
            std::printf("With the Preview open:\n");
        }
        for (const Shape &shape : shapes) {
            if (!QString::fromLatin1(shape.name).contains(only))
                continue;
            const Figures f = measure(edit, form, shape.text, keys);
            std::printf("  %-24s %9.1f %9.1f %9.2f %9.2f %13.2f %10.2f %s\n", shape.name, f.pasteMs, f.endMs,
                        f.medianMs, f.worstMs, f.worstEventMs, f.moveWorstMs, f.textKept ? "yes" : "NO");
            std::fflush(stdout);
        }
    }
    return 0;
}
