// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The preview's reading of legacy HTML against a real browser: each fragment
// is read by Qt from PreviewHtml, as the Preview window shows it, and by
// headless Chromium as a page shows it pasted into its body; both give every
// visible character with its colour, size in pixels, weight and slant, and
// the two lists must agree. Whitespace is left out of both (its collapsing
// differs and shows nothing). Exits with 77 (skipped) without chromium.

#include "html/buildhtml.h"
#include "palette/palettemodel.h"
#include "preview/fragmentpage.h"
#include "preview/pagewriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QtTest>

#include <cstdio>

namespace {

enum Option { None = 0, Color = 1, Caps = 2, Larger = 4, Styles = 8 };

struct Row
{
    const char *name;
    QString text;
    int options;
    // Why the preview knowingly shows this otherwise; empty where it must
    // agree.
    const char *difference;
    // Written as HTML with CSS instead of the classic fragment: then the
    // browser must show the colours that it shows for the classic one.
    bool css = false;
    // With the default palette's 64 colours, each box's its own, rather
    // than the four of palette().
    bool manyColours = false;
    // The Preview's page of this format (MakeFragmentPage) rather than the
    // classic fragment: the browser must show what Qt shows of it.
    OutputFormat shown = OutputFormat::Font;
};

// Words up to `length` characters: with the larger letters, a colour and a
// size tag for a word's first letter, a size tag for the one after it.
QString wordsOf(qsizetype length)
{
    const QString words = QStringLiteral("Hello world, this is a text of words in many colours. ");
    QString text;
    while (text.size() < length)
        text += words;
    return text.left(length);
}

const QString Words = QStringLiteral("Hi there, you all\r\nnew line");

// Every option combination of the converter, then what users type.
QList<Row> rows()
{
    QList<Row> list;
    static const char *const Names[] = {"plain",  "colour",        "caps",        "colour caps",
                                        "larger", "colour larger", "caps larger", "all options"};
    for (int flags = 0; flags < 8; ++flags)
        list.append({Names[flags], Words, flags, ""});
    list += {
        {"bold, italic, underline", QStringLiteral("a <b>bold</b> <i>it</i> <u>under</u> z"), None, ""},
        {"typed tags under colour stay text", QStringLiteral("<b>x</b>"), Color, ""},
        {"typed tags under larger", QStringLiteral("one <b>two</b> three"), Larger, ""},
        {"entities", QStringLiteral("&amp; &lt; &gt; &copy; &#65; &#x42; &quot;"), None, ""},
        {"entities under colour stay text", QStringLiteral("&amp;"), Color, ""},
        {"entity without semicolon", QStringLiteral("a &copy b &amp c"), None,
         "Qt reads a character reference only with its ';'; a browser also reads the old Latin-1 names without it"},
        {"less-than at the end", QStringLiteral("a <"), None, ""},
        {"less-than at the end, coloured", QStringLiteral("a <"), Color, ""},
        {"lone brackets", QStringLiteral("1 < 2 > 0 <3"), None, ""},
        {"unclosed bold", QStringLiteral("a <b>b c"), None, ""},
        {"nested and misnested", QStringLiteral("<b>a<i>b</b>c</i>d"), None,
         "after </b> a browser reopens the <i> it had to close; Qt does not"},
        {"font colour typed", QStringLiteral("<font color=red>r<font color=#00f>b</font>r</font>k"), None, ""},
        {"font size typed", QStringLiteral("<font size=7>big<font size=1>small</font></font>n"), None, ""},
        {"tag cut at the end", QStringLiteral("a<b c=\"d"), None, ""},
        {"comment", QStringLiteral("a<!-- hidden -->b<!-->c"), None, ""},
        {"script", QStringLiteral("a<script>var x = 1 < 2;</script>b"), None, ""},
        {"style element", QStringLiteral("<style>b{color:red}</style><b>x</b>y"), None, ""},
        {"table", QStringLiteral("<table border=1><tr><td>a</td><td><b>b</b></td></tr><tr><td>c</table>d"), None, ""},
        {"table cells unclosed", QStringLiteral("<table><tr><td>a<td>b<tr><td>c</table>"), None, ""},
        {"nested tables", QStringLiteral("<table><tr><td>a<table><tr><td>b</table>c</table>"), None, ""},
        {"cell outside a table", QStringLiteral("a<td>b</td>c"), None, ""},
        {"paragraphs and lists", QStringLiteral("<p>a<p>b<ul><li>c<li>d</ul>e"), None, ""},
        {"headings one after another", QStringLiteral("<h3>a<h3>b"), None, ""},
        {"huge cellpadding", QStringLiteral("<table cellpadding=99999999><tr><td>x</td></tr></table>"), None, ""},
        {"deep nesting past the limit", QStringLiteral("<table><tr><td>").repeated(12) + QStringLiteral("x"), None, ""},
        {"huge font-size in a style", QStringLiteral("<span style=\"font-size:500px\">x</span>y"), None,
         "font sizes are held to 144 pixels"},
        {"big nested", QStringLiteral("<big><big>x</big></big>"), None,
         "Qt's <big> is one step larger however deep; a browser's grows with each"},
    };
    // The classic fragment past the depth a browser nests to (512 open
    // elements, its page's two counted): a browser puts each element beside
    // the one before, and the letters after a size tag show an old colour.
    list += {
        {"300 characters, not as deep", wordsOf(300), Color | Larger, "", false, true},
        {"400 characters, past the depth", wordsOf(400), Color | Larger, "", false, true},
        {"3,000 characters, past the depth", wordsOf(3000), Color | Larger, "", false, true},
        {"3,000 characters, colour alone", wordsOf(3000), Color, "", false, true},
    };
    // The Preview's page of every other format, with every option and
    // every style chosen.
    for (const FormatInfo &info : OutputFormats()) {
        if (info.format != OutputFormat::Font)
            list.append({info.name.data(), Words, Color | Caps | Larger | Styles,
                         info.larger == LargerLetter::OneSizeUp
                             ? "the larger letter's \"font-size:large\" is 1.2 times the text's size in Qt, 1.125 "
                               "times in a browser"
                             : "",
                         false, false, info.format});
    }
    // The CSS format of the first eight rows, last.
    for (int flags = 0; flags < 8; ++flags)
        list.append({Names[flags], Words, flags, "", true});
    return list;
}

PaletteModel palette()
{
    PaletteModel model;
    model.SetColor(1, Rgb{248, 0, 0});
    model.SetColor(2, Rgb{0, 160, 32});
    model.SetColor(3, Rgb{16, 32, 255});
    model.SetEndBox(3);
    return model;
}

QString fragmentOf(const Row &row)
{
    const int o = row.options;
    ConvertOptions options{bool(o & Color), bool(o & Caps), bool(o & Larger)};
    options.bold = options.italic = options.underline = options.strikethrough = o & Styles;
    options.colourTemplate = QStringLiteral("&#{hex}");
    const PaletteModel colours = row.manyColours ? PaletteModel() : palette();
    if (row.shown != OutputFormat::Font)
        return MakeFragmentPage(FragmentRecipe{row.text, options, colours, row.shown}).fragment;
    if (row.css)
        return FragmentRecipe{row.text, options, colours, OutputFormat::Css}.Build();
    return BuildHtml(row.text, options, colours);
}

// The classic fragment's characters with the colour their tags say: the
// last colour tag before each.
QList<QPair<QChar, QString>> meantColours(const QString &fragment)
{
    static const QRegularExpression tag(QStringLiteral("<font (color=\"([0-9A-F]{6})\"|size=[+-]1)>"));
    QList<QPair<QChar, QString>> out;
    QString color = QStringLiteral("#000000");
    qsizetype pos = 0;
    for (QRegularExpressionMatchIterator it = tag.globalMatch(fragment);;) {
        const QRegularExpressionMatch m = it.hasNext() ? it.next() : QRegularExpressionMatch();
        const qsizetype end = m.hasMatch() ? m.capturedStart() : fragment.size();
        for (; pos < end; ++pos)
            out.append({fragment[pos], color});
        if (!m.hasMatch())
            return out;
        if (m.capturedLength(2))
            color = u'#' + m.captured(2).toLower();
        pos = m.capturedEnd();
    }
}

// One visible character: "c color px b i".
QString entry(QChar c, const QColor &color, int pixels, bool bold, bool italic)
{
    return QStringLiteral("%1 %2 %3%4%5")
        .arg(c, color.name(), QString::number(pixels), bold ? QStringLiteral(" b") : QString(),
             italic ? QStringLiteral(" i") : QString());
}

void collectBlock(const QTextBlock &block, const QFont &base, QStringList &out)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QFont font = format.font().resolve(base);
        const int pixels = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96 / 72);
        const QColor color =
            format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(Qt::black);
        for (const QChar c : fragment.text()) {
            if (!c.isSpace() && c != QChar::ObjectReplacementCharacter && c != QChar::LineSeparator)
                out += entry(c, color, pixels, font.weight() >= QFont::DemiBold, font.italic());
        }
    }
}

void collectFrame(QTextFrame *frame, const QFont &base, QStringList &out)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame())
            collectFrame(child, base, out);
        else
            collectBlock(it.currentBlock(), base, out);
    }
}

// What the preview shows, as the Preview window's page reads it.
QStringList qtCharacters(const QString &fragment)
{
    QTextDocument document;
    const QFont base(QStringLiteral("Liberation Serif"), 12);
    document.setDefaultFont(base);
    document.setHtml(PreviewHtml(fragment));
    QStringList out;
    collectFrame(document.rootFrame(), base, out);
    return out;
}

// A page of one iframe per fragment (each its own document, as if pasted
// alone), and a script that writes what each shows into the page.
QString browserPage(const QList<Row> &list)
{
    QString page = QStringLiteral("<!DOCTYPE html><html><body>");
    for (const Row &row : list) {
        QString source = fragmentOf(row);
        source.replace(u'&', QStringLiteral("&amp;")).replace(u'"', QStringLiteral("&quot;"));
        page += QStringLiteral("<iframe srcdoc=\"%1\"></iframe>\n").arg(source);
    }
    page += QStringLiteral(R"(<pre id="result"></pre><script>
function characters(doc) {
  const out = [];
  const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const style = doc.defaultView.getComputedStyle(node.parentElement);
    if (style.display === 'none' || style.visibility === 'hidden' || !node.parentElement.getClientRects().length)
      continue;
    const m = style.color.match(/\d+/g).map(Number);
    const color = '#' + m.slice(0, 3).map(v => v.toString(16).padStart(2, '0')).join('');
    const px = Math.round(parseFloat(style.fontSize));
    const bold = parseInt(style.fontWeight) >= 600 ? ' b' : '';
    const italic = style.fontStyle === 'italic' ? ' i' : '';
    for (const c of node.data)
      if (!/\s/.test(c)) out.push(c + ' ' + color + ' ' + px + bold + italic);
  }
  return out;
}
window.addEventListener('load', () => {
  const all = [...document.querySelectorAll('iframe')].map(f => characters(f.contentDocument));
  document.getElementById('result').textContent = encodeURIComponent(JSON.stringify(all));
});
</script></body></html>)");
    return page;
}

QString chromium()
{
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

} // namespace

class BrowserCompare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsBrowser_data();
    void sameAsBrowser();
    void wrongColoursFromTheWarnedCharacter_data();
    void wrongColoursFromTheWarnedCharacter();
    void cssShowsTheClassicColours_data();
    void cssShowsTheClassicColours();

private:
    QList<QStringList> m_browser;
};

void BrowserCompare::initTestCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("page.html")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(browserPage(rows()).toUtf8());
    file.close();

    QProcess browser;
    browser.start(chromium(),
                  {
                      QStringLiteral("--headless"),
                      QStringLiteral("--no-sandbox"),
                      QStringLiteral("--disable-gpu"),
                      QStringLiteral("--disable-quic"),
                      QStringLiteral("--no-first-run"),
                      QStringLiteral("--disable-background-networking"),
                      QStringLiteral("--disable-component-update"),
                      QStringLiteral("--disable-sync"),
                      QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("profile")),
                      QStringLiteral("--dump-dom"),
                      QUrl::fromLocalFile(file.fileName()).toString(),
                  });
    QVERIFY2(browser.waitForFinished(90000), "chromium did not finish in 90 s");
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    const qsizetype start = dom.indexOf(QLatin1String("<pre id=\"result\">"));
    QVERIFY2(start >= 0, qPrintable(QString::fromUtf8(browser.readAllStandardError()).right(2000)));
    const qsizetype from = start + 17;
    const QString encoded = dom.mid(from, dom.indexOf(QLatin1String("</pre>"), from) - from);
    const QJsonArray all = QJsonDocument::fromJson(QUrl::fromPercentEncoding(encoded.toUtf8()).toUtf8()).array();
    QCOMPARE(all.size(), rows().size());
    for (const QJsonValue &one : all) {
        QStringList list;
        for (const QJsonValue &c : one.toArray())
            list += c.toString();
        m_browser += list;
    }
}

void BrowserCompare::sameAsBrowser_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("difference");
    const QList<Row> list = rows();
    for (int i = 0; i < list.size(); ++i) {
        if (!list[i].css)
            QTest::newRow(list[i].name) << i << fragmentOf(list[i]) << QString::fromUtf8(list[i].difference);
    }
}

void BrowserCompare::wrongColoursFromTheWarnedCharacter_data()
{
    QTest::addColumn<int>("index");
    const QList<Row> list = rows();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].manyColours && !list[i].css)
            QTest::newRow(list[i].name) << i;
    }
}

void BrowserCompare::wrongColoursFromTheWarnedCharacter()
{
    // The character the Preview, Save To File and huewhirl warn about is
    // the first that the browser shows in another colour than its tag
    // says; none where the browser shows every colour as written.
    QFETCH(int, index);
    const QString fragment = fragmentOf(rows()[index]);
    qint64 warned = -1;
    PreviewHtml(fragment, &warned);

    const QStringList browser = m_browser.value(index);
    const QList<QPair<QChar, QString>> meant = meantColours(fragment);
    qint64 firstWrong = 0;
    qsizetype shown = 0; // the browser lists the characters that are not spaces
    for (qsizetype i = 0; i < meant.size() && firstWrong == 0; ++i) {
        if (meant[i].first.isSpace())
            continue;
        const QString entry = browser.value(shown++);
        QCOMPARE(entry.section(u' ', 0, 0), QString(meant[i].first));
        if (entry.section(u' ', 1, 1) != meant[i].second)
            firstWrong = i + 1;
    }
    QVERIFY(shown > 0);
    QCOMPARE(warned, firstWrong);
}

void BrowserCompare::cssShowsTheClassicColours_data()
{
    QTest::addColumn<int>("cssIndex");
    QTest::addColumn<int>("classicIndex");
    const QList<Row> list = rows();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].css)
            QTest::newRow(list[i].name) << i << list[i].options; // the classic rows come first, by options
    }
}

void BrowserCompare::cssShowsTheClassicColours()
{
    // The same text as a classic fragment, shown by the same browser: every
    // visible character in the same colour (sizes differ by design: the CSS
    // format sets only the larger letter apart).
    QFETCH(int, cssIndex);
    QFETCH(int, classicIndex);
    const auto colours = [](const QStringList &entries) {
        QStringList out;
        for (const QString &e : entries)
            out += e.section(u' ', 0, 1);
        return out;
    };
    QVERIFY(rows()[classicIndex].text == rows()[cssIndex].text && !rows()[classicIndex].css);
    const QStringList css = colours(m_browser.value(cssIndex));
    QVERIFY(!css.isEmpty());
    QCOMPARE(css, colours(m_browser.value(classicIndex)));
}

void BrowserCompare::sameAsBrowser()
{
    QFETCH(int, index);
    QFETCH(QString, fragment);
    QFETCH(QString, difference);

    const QStringList qt = qtCharacters(fragment);
    const QStringList browser = m_browser.value(index);
    if (difference.isEmpty()) {
        QCOMPARE(qt, browser);
    } else {
        // Kept as a row so that the day they agree shows.
        QVERIFY2(qt != browser, qPrintable(QStringLiteral("now agrees: ") + difference));
        qInfo("Knowingly differs: %s", qPrintable(difference));
    }
}

int main(int argc, char **argv)
{
    if (chromium().isEmpty()) {
        std::printf("SKIP: chromium is not installed (Debian: apt-get install chromium)\n");
        return 77;
    }
    QApplication app(argc, argv);
    BrowserCompare test;
    return QTest::qExec(&test, argc, argv);
}

#include "browsercompare.moc"
