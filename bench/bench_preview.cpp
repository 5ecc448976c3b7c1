// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// How long the preview takes for the worst texts found, cut to the
// preview's 20,000 characters: the page's HTML (the cut and figures,
// MakePreviewPart, then the fragment and its flat copy, MakeFragmentPage),
// Qt reading it (setHtml) and laying it out at the window's width. All but
// the cut and figures run in the page's own thread; the window's thread only
// puts the finished picture on show (bench_typing measures what that costs a
// keystroke). Last, the common
// page (no markup, classic format) read from its HTML against built
// straight. Printed, never a test.

#include "html/buildhtml.h"
#include "palette/palettemodel.h"
#include "preview/fragmentpage.h"
#include "preview/pagewriter.h"
#include "preview/previewpart.h"
#include "ui/previewwindow/previewdocument.h"

#include "benchtext.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One row of the table: the label printed in the first column and the text run through the
// preview.
struct Case
{
    const char *name;
    QString text;
};

// Appends unit to head until the text reaches PreviewTextLimit, then cuts it to exactly that
// length, so the last unit may end mid-tag. With unit "<br>" (4 characters) and no head, copies
// are added until the size is at least the limit, and the excess is dropped. A head longer than
// the limit is itself cut.
QString filled(const QString &unit, const QString &head = QString())
{
    QString text = head;
    while (text.size() < PreviewTextLimit)
        text += unit;
    return text.left(PreviewTextLimit);
}

// Wraps inner in depth copies of open and close, e.g. depth 2 with "<b>", "x", "</b>" gives
// "<b><b>x</b></b>"; filled then repeats that block.
QString nested(const QString &open, const QString &inner, const QString &close, int depth)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

std::vector<Case> cases()
{
    // Each tag names a new face, f0, f1, f2 and so on, so no two tags in this text share a face
    // name; the loop stops once the limit is reached and the case cuts the excess.
    QString faces;
    for (int i = 0; faces.size() < PreviewTextLimit; ++i)
        faces += QStringLiteral("<font face=f%1>x").arg(i);
    return {
        {"words (bench text)", BenchText::Make(PreviewTextLimit, 1, "\r\n")},
        {"one long word", QString(PreviewTextLimit, u'w')},
        {"table cellpadding=99999999",
         filled(QStringLiteral("<table cellpadding=99999999><tr><td>x</td></tr></table>"))},
        {"tables nested without end", filled(QStringLiteral("<table><tr><td>"))},
        {"tables nested 6 deep, 2 cells",
         filled(nested(QStringLiteral("<table><tr><td>"), QStringLiteral("x<td>y"), QStringLiteral("</table>"), 6))},
        {"tables nested 10 deep",
         filled(nested(QStringLiteral("<table><tr><td>"), QStringLiteral("x"), QStringLiteral("</table>"), 10))},
        {"cells in one row", filled(QStringLiteral("<td>x"), QStringLiteral("<table><tr>"))},
        {"rows of one cell", filled(QStringLiteral("<tr><td>x"), QStringLiteral("<table>"))},
        {"colspan=1000 rows", filled(QStringLiteral("<tr><td colspan=1000>x"), QStringLiteral("<table>"))},
        {"rowspan=65534 cells", filled(QStringLiteral("<td rowspan=65534>x"), QStringLiteral("<table><tr>"))},
        {"cellpadding=99999 cells",
         filled(QStringLiteral("<td>x"),
                QStringLiteral("<table cellpadding=99999 cellspacing=99999 border=99999><tr>"))},
        {"ul li nested", filled(QStringLiteral("<ul><li>x"))},
        {"ol nested", filled(QStringLiteral("<ol>x"))},
        {"blockquote nested", filled(QStringLiteral("<blockquote>x"))},
        {"div nested", filled(QStringLiteral("<div>x"))},
        {"dl dd nested", filled(QStringLiteral("<dl><dd>x"))},
        {"big nested", filled(QStringLiteral("<big>x"))},
        {"h1 after h1", filled(QStringLiteral("<h1>x"))},
        {"em font-size nested", filled(QStringLiteral("<span style=\"font-size:9em\">x"))},
        {"style margin/indent huge",
         filled(QStringLiteral("<p style=\"margin-left:99999999px;text-indent:-99999999px\">x "))},
        {"style letter-spacing huge",
         QStringLiteral("<p style=\"letter-spacing:99999px\">") + QString(PreviewTextLimit, u'w')},
        {"style sheet huge sizes",
         QStringLiteral("<style>*{font-size:99999px;line-height:9999;padding:9999999px}</style>")
             + BenchText::Make(PreviewTextLimit - 80, 2, " ")},
        {"-qt-block-indent huge", filled(QStringLiteral("<p style=\"-qt-block-indent:99999999\">x"))},
        {"pre one long line", QStringLiteral("<pre>") + filled(QStringLiteral("ab "))},
        {"hr width huge", filled(QStringLiteral("<hr width=99999999 size=99999999>"))},
        {"img size huge", filled(QStringLiteral("<img width=99999999 height=99999999>"))},
        {"font size extremes", filled(QStringLiteral("<font size=+99999>x<font size=-99999>y"))},
        {"many font faces", faces.left(PreviewTextLimit)},
        {"many <br>", filled(QStringLiteral("<br>"))},
    };
}

// Milliseconds spent in each stage of one preview; median orders runs by total.
struct Figures
{
    double html = 0;
    double parse = 0;
    double layout = 0;
    double total() const { return html + parse + layout; }
};

Figures measure(const QString &text, const ConvertOptions &options, const QFont &font)
{
    // Every measured run builds its own palette with the end box set to the last box, as main does
    // for the page built straight.
    PaletteModel palette;
    palette.SetEndBox(PaletteModel::BoxCount - 1);
    QElapsedTimer clock;
    clock.start();
    // The html figure covers both MakePreviewPart and MakeFragmentPage, since the clock runs
    // across the one nested call.
    const FragmentPage page = MakeFragmentPage(MakePreviewPart(PreviewSource{text, options, palette}).recipe);
    Figures f;
    // nsecsElapsed keeps fractions of a millisecond, e.g. 2,500,000 ns gives 2.5 ms.
    f.html = clock.nsecsElapsed() / 1e6;
    clock.restart();
    // Set up as the window's page: the same font, an 8-pixel margin, word wrap, and no undo
    // history kept for the text that setHtml inserts.
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(8);
    document.setUndoRedoEnabled(false);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap); // as the window's page
    document.setDefaultTextOption(option);
    // The parse figure is taken before any text width is set, so layout at the page width is
    // counted apart on the next clock.
    document.setHtml(page.html);
    f.parse = clock.nsecsElapsed() / 1e6;
    clock.restart();
    document.setTextWidth(530); // the page of the window's first size
    // Asking for the size makes the layout run at the width just set; the size itself is
    // discarded.
    document.documentLayout()->documentSize();
    f.layout = clock.nsecsElapsed() / 1e6;
    return f;
}

// The run with the median total of three.
Figures median(const QString &text, const ConvertOptions &options, const QFont &font)
{
    // The whole middle run is kept, not each stage's own median, so the three printed parts add up
    // to the printed total.
    std::vector<Figures> runs;
    for (int i = 0; i < 3; ++i)
        runs.push_back(measure(text, options, font));
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.total() < b.total(); });
    // After sorting by total the middle of three is index 1: totals 12, 9 and 30 sort to 9, 12, 30
    // and the run with 12 is returned.
    return runs[1];
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display the benchmark falls back to the offscreen platform; a platform already
    // named in the environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QFont font(QStringLiteral("Liberation Serif"), 12);
    const ConvertOptions none;
    // Turns on all three options the aggregate holds, against none's defaults.
    const ConvertOptions all{true, true, true};
    std::printf("Preview of %lld characters, ms (median of 3): PreviewHtml + setHtml + layout\n",
                static_cast<long long>(PreviewTextLimit));
    std::printf("%-32s %34s   %34s\n", "", "no options (typed tags live)", "all options on");
    // The worst is taken over both option sets of every case; with a strict greater-than, the
    // first case reaching a tied total keeps the name.
    double worst = 0;
    const char *worstName = "";
    for (const Case &c : cases()) {
        const Figures plain = median(c.text, none, font);
        const Figures every = median(c.text, all, font);
        std::printf("%-32s %6.1f + %6.1f + %6.1f = %6.1f   %6.1f + %6.1f + %6.1f = %6.1f\n", c.name, plain.html,
                    plain.parse, plain.layout, plain.total(), every.html, every.parse, every.layout, every.total());
        for (const Figures &f : {plain, every}) {
            if (f.total() > worst) {
                worst = f.total();
                worstName = c.name;
            }
        }
    }
    std::printf("Worst: %.1f ms (%s)\n", worst, worstName);

    // The common page, a text without markup in the classic format, is
    // built straight from the fragment instead of read from its HTML.
    const QString text = BenchText::Make(PreviewTextLimit, 1, "\r\n");
    PaletteModel palette;
    palette.SetEndBox(PaletteModel::BoxCount - 1);
    // The fragment and its HTML are built once, outside the timing, so both figures below cover
    // only the making of the document.
    const QString fragment = BuildHtml(text, all, palette);
    const QString html = PreviewHtml(fragment);
    // Runs make three times and keeps the fastest; the returned document is deleted inside the
    // timing, so its teardown is counted too. The start of 1e9 ms is beaten by any real run.
    const auto best = [](const auto &make) {
        double fastest = 1e9;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer clock;
            clock.start();
            delete make();
            fastest = std::min(fastest, clock.nsecsElapsed() / 1e6);
        }
        return fastest;
    };
    // Both ways of building get the same page font, so the comparison differs only in the route
    // taken.
    const QFont pageFont = PreviewPageFont();
    std::printf("Bench text, all options, best of 3: page read from its HTML %.1f ms, built straight %.1f ms\n",
                best([&] { return MakePreviewDocument(html, pageFont); }),
                best([&] { return MakeClassicPreviewDocument(text, fragment, pageFont); }));
    return 0;
}
