// Typing at the end of a long text in Text1, through the real window.
//
// For each shape of a 1 MiB text (one line of words, one line without a
// single space, one line of words in four scripts, and for comparison lines
// of 43 characters) the text is pasted into the empty box with Ctrl+V, the
// cursor goes to the end with Ctrl+End, and 50 letters are typed there one
// by one. Each keystroke is timed until the event loop is idle again: the
// box has repainted and a zero-timer started by that paint has fired. The
// longest single event delivery in that time (how long the window could not
// answer anything else) is printed beside it.
//
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise,
// e.g. `QT_QPA_PLATFORM=xcb xvfb-run -a huewhirler_textboxbench` for a real
// X server. `cmake --build <build dir> --target bench_textbox` runs it
// offscreen. Arguments: the number of keystrokes (default 50), then
// optionally a word that picks the texts whose name contains it ("scripts").
// It is never a test and exits 0 unless the set-up itself fails.

#include "form1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr qsizetype TextChars = 1024 * 1024;

// Keeps the longest time one event took to deliver from the event loop
// (nested deliveries count in the outer one).
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0) {
            ++m_depth;
            const bool result = QApplication::notify(receiver, event);
            --m_depth;
            return result;
        }
        ++m_depth;
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        m_longest = std::max(m_longest, timer.nsecsElapsed());
        --m_depth;
        return result;
    }

    void ResetLongest() { m_longest = 0; }
    double LongestMs() const { return double(m_longest) / 1e6; }

private:
    int m_depth = 0;
    qint64 m_longest = 0;
};

BenchApplication *benchApp()
{
    return static_cast<BenchApplication *>(QCoreApplication::instance());
}

// Calls back when the watched widget gets a paint event.
class PaintWatcher : public QObject
{
public:
    PaintWatcher(QWidget *watched, std::function<void()> onPaint)
        : m_watched(watched), m_onPaint(std::move(onPaint))
    {
        m_watched->installEventFilter(this);
    }
    ~PaintWatcher() override { m_watched->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_watched && event->type() == QEvent::Paint)
            m_onPaint();
        return false;
    }

private:
    QWidget *m_watched;
    std::function<void()> m_onPaint;
};

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs `action` and returns the milliseconds until the box has repainted
// and the event loop is idle again (at most 60 s).
double timeUntilIdle(QPlainTextEdit *edit, const std::function<void()> &action)
{
    QEventLoop loop;
    bool armed = false;
    PaintWatcher watcher(edit->viewport(), [&] {
        if (!armed) {
            armed = true;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        }
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    benchApp()->ResetLongest();
    QElapsedTimer timer;
    timer.start();
    action();
    if (!armed)
        loop.exec();
    else
        QCoreApplication::processEvents();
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
    bool textKept = false;
};

Figures measure(QPlainTextEdit *edit, Form1 &form, const QString &text, int keys)
{
    Figures figures;
    edit->clear();
    edit->setFocus();
    QGuiApplication::clipboard()->setText(text);
    settle();
    figures.pasteMs = timeUntilIdle(edit, [&] { QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); });
    settle();
    figures.endMs = timeUntilIdle(edit, [&] { QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier); });
    settle();

    std::vector<double> times;
    QString typed;
    for (int i = 0; i < keys; ++i) {
        const char letter = char('a' + i % 26);
        typed += QLatin1Char(letter);
        times.push_back(timeUntilIdle(edit, [&] { QTest::keyClick(edit, letter); }));
        figures.worstEventMs = std::max(figures.worstEventMs, benchApp()->LongestMs());
    }
    std::sort(times.begin(), times.end());
    figures.medianMs = times[times.size() / 2];
    figures.worstMs = times.back();

    QString expected = text + typed;
    expected.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    figures.textKept = form.Text() == expected;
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

    Form1 form; // nothing is saved: the real platform is never asked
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
    std::printf("  %-24s %9s %9s %9s %9s %13s %s\n", "text", "paste", "Ctrl+End", "median",
                "worst", "worst event", "text kept");
    for (const Shape &shape : shapes) {
        if (!QString::fromLatin1(shape.name).contains(only))
            continue;
        const Figures f = measure(edit, form, shape.text, keys);
        std::printf("  %-24s %9.1f %9.1f %9.2f %9.2f %13.2f %s\n", shape.name, f.pasteMs, f.endMs,
                    f.medianMs, f.worstMs, f.worstEventMs, f.textKept ? "yes" : "NO");
        std::fflush(stdout);
    }
    return 0;
}
