// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Every format against the classic fragment: a small reader per format
// turns its output back into characters with their colours and larger
// letters, which must be those of the classic fragment for the same text,
// options and palette.
#include "html/buildhtml.h"
#include "html/conversion.h"
#include "optionfixtures.h"
#include "palette/palettemodel.h"

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// One visible character as a reader of the output sees it. A line break
// is "\n", whatever marks surround it.
struct Seen
{
    QString character;
    std::optional<Rgb> color;
    bool larger = false;

    bool operator==(const Seen &other) const
    {
        if (character != other.character)
            return false;
        if (character == u"\n")
            return true;
        return color == other.color && larger == other.larger;
    }
};

QString describe(const QList<Seen> &seen)
{
    QStringList items;
    for (const Seen &s : seen) {
        QString item = s.character == u"\n" ? QStringLiteral("\\n") : s.character;
        if (s.color)
            item += QString::asprintf("#%02X%02X%02X", s.color->red, s.color->green, s.color->blue);
        if (s.larger)
            item += u'+';
        items.append(item);
    }
    return items.join(u' ');
}

Rgb hexColor(QStringView digits)
{
    return Rgb{ColorComponent(digits.mid(0, 2).toInt(nullptr, 16)), ColorComponent(digits.mid(2, 2).toInt(nullptr, 16)),
               ColorComponent(digits.mid(4, 2).toInt(nullptr, 16))};
}

// Appends the character at `pos` (a surrogate pair as one) and returns
// where the next one starts.
qsizetype takeCharacter(const QString &out, qsizetype pos, QString &character)
{
    const bool pair = out[pos].isHighSurrogate() && pos + 1 < out.size() && out[pos + 1].isLowSurrogate();
    character = out.mid(pos, pair ? 2 : 1);
    return pos + character.size();
}

QList<Seen> readClassic(const QString &out)
{
    static const QRegularExpression tag(QStringLiteral("^<font (color=\"([0-9A-F]{6})\"|size=([+-]1))>"));
    QList<Seen> seen;
    std::optional<Rgb> color;
    bool larger = false;
    for (qsizetype pos = 0; pos < out.size();) {
        const QRegularExpressionMatch m = tag.match(QStringView(out).sliced(pos));
        if (m.hasMatch()) {
            if (m.capturedLength(2))
                color = hexColor(m.capturedView(2));
            else
                larger = m.capturedView(3) == u"+1";
            pos += m.capturedLength();
            continue;
        }
        Seen s{QString(), color, larger};
        pos = takeCharacter(out, pos, s.character);
        seen.append(s);
    }
    return seen;
}

QList<Seen> readCss(const QString &out)
{
    static const QRegularExpression tag(QStringLiteral(
        "^(<span style=\"color:#([0-9A-F]{6})\">|<span style=\"font-size:larger\">|</span>|<br>|&amp;|&lt;|&gt;)"));
    QList<Seen> seen;
    QList<std::optional<Rgb>> colors{std::nullopt};
    QList<bool> larger{false};
    for (qsizetype pos = 0; pos < out.size();) {
        const QRegularExpressionMatch m = tag.match(QStringView(out).sliced(pos));
        if (m.hasMatch()) {
            const QStringView t = m.capturedView(1);
            pos += m.capturedLength();
            if (m.capturedLength(2)) {
                colors.append(hexColor(m.capturedView(2)));
                larger.append(larger.last());
            } else if (t.startsWith(u"<span")) {
                colors.append(colors.last());
                larger.append(true);
            } else if (t == u"</span>") {
                colors.removeLast();
                larger.removeLast();
            } else if (t == u"<br>") {
                seen.append({QStringLiteral("\n"), {}, false});
            } else {
                seen.append({t == u"&amp;"      ? QStringLiteral("&")
                                 : t == u"&lt;" ? QStringLiteral("<")
                                                : QStringLiteral(">"),
                             colors.last(), larger.last()});
            }
            continue;
        }
        Seen s{QString(), colors.last(), larger.last()};
        pos = takeCharacter(out, pos, s.character);
        seen.append(s);
    }
    return seen;
}

QList<Seen> readBBCode(const QString &out)
{
    static const QRegularExpression tag(
        QStringLiteral("^(\\[color=#([0-9A-F]{6})\\]|\\[/color\\]|\\[size=4\\]|\\[/size\\])"));
    QList<Seen> seen;
    QList<std::optional<Rgb>> colors{std::nullopt};
    int larger = 0;
    for (qsizetype pos = 0; pos < out.size();) {
        const QRegularExpressionMatch m = tag.match(QStringView(out).sliced(pos));
        if (m.hasMatch()) {
            const QStringView t = m.capturedView(1);
            pos += m.capturedLength();
            if (m.capturedLength(2))
                colors.append(hexColor(m.capturedView(2)));
            else if (t == u"[/color]")
                colors.removeLast();
            else
                larger += t == u"[size=4]" ? 1 : -1;
            continue;
        }
        Seen s{QString(), colors.last(), larger > 0};
        pos = takeCharacter(out, pos, s.character);
        seen.append(s);
    }
    return seen;
}

QList<Seen> readAnsi(const QString &out)
{
    static const QRegularExpression escape(QStringLiteral("^\\x1B\\[(38;2;(\\d+);(\\d+);(\\d+)|1|22|0)m"));
    QList<Seen> seen;
    std::optional<Rgb> color;
    bool bold = false;
    for (qsizetype pos = 0; pos < out.size();) {
        const QRegularExpressionMatch m = escape.match(QStringView(out).sliced(pos));
        if (m.hasMatch()) {
            pos += m.capturedLength();
            if (m.capturedLength(2))
                color = Rgb{ColorComponent(m.capturedView(2).toInt()), ColorComponent(m.capturedView(3).toInt()),
                            ColorComponent(m.capturedView(4).toInt())};
            else if (m.capturedView(1) == u"0")
                color.reset(), bold = false;
            else
                bold = m.capturedView(1) == u"1";
            continue;
        }
        Seen s{QString(), color, bold};
        pos = takeCharacter(out, pos, s.character);
        seen.append(s);
    }
    return seen;
}

QList<Seen> readHex(const QString &out)
{
    static const QRegularExpression code(QStringLiteral("^&(#([0-9A-F]{6})|l|r)"));
    QList<Seen> seen;
    std::optional<Rgb> color;
    bool bold = false;
    for (qsizetype pos = 0; pos < out.size();) {
        const QRegularExpressionMatch m = code.match(QStringView(out).sliced(pos));
        if (m.hasMatch()) {
            pos += m.capturedLength();
            if (m.capturedLength(2)) {
                color = hexColor(m.capturedView(2));
                bold = false; // a colour code ends bold in chat
            } else if (m.capturedView(1) == u"l") {
                bold = true;
            } else {
                color.reset();
                bold = false;
            }
            continue;
        }
        Seen s{QString(), color, bold};
        pos = takeCharacter(out, pos, s.character);
        seen.append(s);
    }
    return seen;
}

// What a reader of a new format must see: the classic fragment's characters
// with their colours and larger letters, and a line break where the text
// has one (the classic fragment shows a CR as a space and drops the LF).
QList<Seen> expectedFromClassic(const QString &text, const QList<Seen> &classic)
{
    QList<Seen> expected;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
            continue;
        if (c == u'\n') {
            if (i == 0 || text[i - 1] != u'\r')
                expected.append({QStringLiteral("\n"), {}, false});
            continue;
        }
        Seen s = classic.value(next++);
        if (c == u'\r')
            s = {QStringLiteral("\n"), {}, false};
        expected.append(s);
    }
    return expected;
}

PaletteModel unevenPalette()
{
    PaletteModel palette;
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        palette.SetColor(box,
                         Rgb{ColorComponent(255 - box * 3), ColorComponent(box * 2), ColorComponent(box % 5 * 60)});
    // Two neighbours alike: one run of two characters.
    palette.SetColor(3, palette.ColorOf(2));
    palette.SetEndBox(9);
    return palette;
}

} // namespace

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void sameColoursAndLargerLettersAsClassic_data();
    void sameColoursAndLargerLettersAsClassic();
    void oneColourChangePerRun_data();
    void oneColourChangePerRun();
    void withoutColorizeNoColourIsWritten_data();
    void withoutColorizeNoColourIsWritten();
    void unwritableCharactersAreReplaced();
    void ansiResetsWheneverAnythingWasMarked_data();
    void ansiResetsWheneverAnythingWasMarked();
    void namesAndMenuTexts();
    void cssIsValidHtml5();
};

void TestFormats::sameColoursAndLargerLettersAsClassic_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    const QList<QPair<const char *, QString>> texts = {
        {"Hi", QStringLiteral("Hi")},
        {"words", QStringLiteral("Colour every letter, then the next word.")},
        {"spaces and tabs", QStringLiteral("a  b\tc   d ")},
        {"line breaks", QStringLiteral("one\r\ntwo\r\n\r\nthree\r\n")},
        {"lone CR and LF", QStringLiteral("a\rb\nc")},
        {"markup characters", QStringLiteral("a < b > c \"q\" 'x'")},
        {"ampersand", QStringLiteral("fish & chips")},
        {"non-ASCII", QString::fromUtf8("Gr\u00FC\u00DFe \u65E5\u672C \u00DF\u0131 caf\u00E9")},
        {"emoji", QString::fromUcs4(U"\U0001F3A8 ok \U0001F44D\U0001F3FD!")},
        {"long", QString(150, u'x') + QStringLiteral(" y")},
    };
    for (const FormatInfo &info : OutputFormats()) {
        if (info.format == OutputFormat::Font)
            continue;
        for (const auto &[name, text] : texts) {
            if (info.format == OutputFormat::Hex && text.contains(u'&'))
                continue; // the text's own '&' reads as a code in chat
            for (int bits = 0; bits < 8; ++bits)
                QTest::addRow("%s, %s, options %d", info.name.data(), name, bits) << int(info.format) << text << bits;
        }
    }
}

void TestFormats::sameColoursAndLargerLettersAsClassic()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(int, options);
    const ConvertOptions o = OptionsFrom(options);
    const PaletteModel palette = unevenPalette();
    const QString classic = BuildHtml(text, o, palette);
    const QString out = FragmentRecipe{text, o, palette, OutputFormat(format)}.Build();

    QList<Seen> seen;
    switch (OutputFormat(format)) {
    case OutputFormat::Css: seen = readCss(out); break;
    case OutputFormat::BBCode: seen = readBBCode(out); break;
    case OutputFormat::Ansi: seen = readAnsi(out); break;
    case OutputFormat::Hex: seen = readHex(out); break;
    case OutputFormat::Font: break;
    }
    const QList<Seen> expected = expectedFromClassic(text, readClassic(classic));
    QVERIFY2(
        seen == expected,
        qPrintable(
            QStringLiteral("\nseen:     %1\nexpected: %2\noutput: %3").arg(describe(seen), describe(expected), out)));
}

void TestFormats::oneColourChangePerRun_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("colourMark");
    QTest::newRow("css") << int(OutputFormat::Css) << QStringLiteral("<span style=\"color:");
    QTest::newRow("bbcode") << int(OutputFormat::BBCode) << QStringLiteral("[color=");
    QTest::newRow("ansi") << int(OutputFormat::Ansi) << QStringLiteral("\x1B[38;2;");
    QTest::newRow("hex") << int(OutputFormat::Hex) << QStringLiteral("&#");
}

void TestFormats::oneColourChangePerRun()
{
    QFETCH(int, format);
    QFETCH(QString, colourMark);
    // Boxes 0-3 red, 4-7 blue, the end box 7: "abcdefgh ij" is red, blue,
    // then red for the last three.
    PaletteModel palette;
    for (int box = 0; box < 8; ++box)
        palette.SetColor(box, box < 4 ? Rgb{255, 0, 0} : Rgb{0, 0, 255});
    palette.SetEndBox(7);
    const QString out =
        FragmentRecipe{QStringLiteral("abcdefgh ij"), ConvertOptions{true, false, false}, palette, OutputFormat(format)}
            .Build();
    QCOMPARE(out.count(colourMark), 3);
}

void TestFormats::withoutColorizeNoColourIsWritten_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("css") << int(OutputFormat::Css) << QStringLiteral("AB &amp; C<br>D");
    QTest::newRow("bbcode") << int(OutputFormat::BBCode) << QStringLiteral("AB & C\nD");
    QTest::newRow("ansi") << int(OutputFormat::Ansi) << QStringLiteral("AB & C\nD");
    QTest::newRow("hex") << int(OutputFormat::Hex) << QStringLiteral("AB & C\nD");
}

void TestFormats::withoutColorizeNoColourIsWritten()
{
    QFETCH(int, format);
    QFETCH(QString, expected);
    // Caps Lock on, as ever; nothing else.
    const QString out = FragmentRecipe{QStringLiteral("ab & c\r\nd"), ConvertOptions{false, true, false},
                                       unevenPalette(), OutputFormat(format)}
                            .Build();
    QCOMPARE(out, expected);
}

void TestFormats::unwritableCharactersAreReplaced()
{
    // An escape character must not reach a terminal, nor a control
    // character an HTML5 page.
    const QString text = QStringLiteral("a\x1B[2Jb\x01") + QChar(0xFFFF) + QChar(0xD800);
    for (const OutputFormat format : {OutputFormat::Css, OutputFormat::Ansi}) {
        const QString out = FragmentRecipe{text, ConvertOptions(), PaletteModel(), format}.Build();
        QCOMPARE(out, QStringLiteral("a\uFFFD[2Jb\uFFFD\uFFFD\uFFFD"));
    }
}

void TestFormats::ansiResetsWheneverAnythingWasMarked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("expected");

    // The default palette: box 0 is black, box 1 #080000.
    QTest::newRow("larger letters only") << "Hi" << 4 << QStringLiteral("\x1B[1mH\x1B[22mi\x1B[0m");
    QTest::newRow("larger letters, the last one still bold")
        << "a b" << 4 << QStringLiteral("\x1B[1ma\x1B[22m \x1B[1mb\x1B[22m\x1B[0m");
    QTest::newRow("larger letters, a line break last") << "Hi\r\n" << 4 << QStringLiteral("\x1B[1mH\x1B[22mi\n\x1B[0m");
    QTest::newRow("colours only") << "Hi" << 1 << QStringLiteral("\x1B[38;2;0;0;0mH\x1B[38;2;8;0;0mi\x1B[0m");
    QTest::newRow("nothing marked") << "Hi" << 2 << QStringLiteral("HI");
    QTest::newRow("line breaks only, nothing marked") << "\r\n\r\n" << 7 << QStringLiteral("\n\n");
    QTest::newRow("empty text") << "" << 7 << QString();
}

void TestFormats::ansiResetsWheneverAnythingWasMarked()
{
    // A terminal is left as it was: a reset at the end when anything,
    // colour or bold, was marked, and none when nothing was.
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(QString, expected);
    const ConvertOptions o = OptionsFrom(options);
    const FragmentRecipe recipe{text, o, PaletteModel(), OutputFormat::Ansi};
    QCOMPARE(recipe.Build(), expected);
}

void TestFormats::namesAndMenuTexts()
{
    QStringList names;
    QStringList texts;
    for (const FormatInfo &info : OutputFormats()) {
        names.append(info.name);
        texts.append(info.menuText);
        QCOMPARE(FormatNamed(QString(info.name)), std::optional<OutputFormat>(info.format));
        QCOMPARE(InfoOf(info.format).name, info.name);
    }
    QCOMPARE(names, QStringList({"font", "css", "bbcode", "ansi", "hex"}));
    QCOMPARE(texts,
             QStringList({"Classic HTML (font tags)", "HTML with CSS", "Forum (BBCode)", "Terminal (ANSI colours)",
                          "Game chat (&#RRGGBB)"}));
    QVERIFY(!FormatNamed(u"CSS"));
    QVERIFY(!FormatNamed(u""));
}

void TestFormats::cssIsValidHtml5()
{
    // html5lib, a parser that follows the HTML5 parsing rules, in strict
    // mode: any parse error fails.
    // Debian's own Python, which the package installs html5lib for.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty() || QProcess::execute(python, {"-c", "import html5lib"}) != 0)
        QSKIP("python3-html5lib is not installed (scripts/test installs it)");
    const QStringList texts = {
        QStringLiteral("Hi"),
        QStringLiteral("a < b > c & d \"e\" 'f' </span> <script>x</script>"),
        QStringLiteral("one\r\ntwo\r\n\r\n"),
        QStringLiteral("ctrl \x01\x1B\x7F end") + QChar(0xFFFE) + QChar(0xDC00),
        QString::fromUcs4(U"\U0001F3A8 caf\u00E9 \u00DF"),
    };
    QTemporaryDir dir;
    QStringList files;
    int n = 0;
    for (const QString &text : texts) {
        for (int bits = 0; bits < 8; ++bits) {
            const ConvertOptions o = OptionsFrom(bits);
            const QString path = dir.filePath(QStringLiteral("%1.html").arg(n++));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(FragmentRecipe{text, o, unevenPalette(), OutputFormat::Css}.Build().toUtf8());
            files.append(path);
        }
    }
    const char *check = R"(
import sys, html5lib
parser = html5lib.HTMLParser(strict=True)
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        fragment = f.read()
    try:
        parser.parseFragment(fragment, container="div")
    except Exception as e:
        print(path, repr(fragment[:200]), e)
        sys.exit(1)
)";
    QProcess process;
    process.start(python, QStringList{"-c", QString::fromLatin1(check)} + files);
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardOutput().constData());
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
