// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The fragment's length counted line by line: each line's figures, joined
// by CR LFs, answer for every set of options exactly as FragmentLength
// answers for the whole text.

#include "html/buildhtml.h"
#include "preview/fragmentfigures.h"

#include <QTest>

namespace {

// Bits 0-2 the three options; bit 3 whole characters; bit 4 bold and
// underline, bit 5 italic and strikethrough.
constexpr int OptionSets = 64;

ConvertOptions options(int flags)
{
    ConvertOptions options{bool(flags & 1), bool(flags & 2), bool(flags & 4)};
    options.wholeCharacters = (flags & 8) != 0;
    options.bold = options.underline = (flags & 16) != 0;
    options.italic = options.strikethrough = (flags & 32) != 0;
    return options;
}

QString codePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

QString unit(char16_t u)
{
    return QString(QChar(u));
}

// The figures of the lines as the text joins them: CR LF between lines.
FragmentFigures countLines(const QStringList &lines, bool wholeCharacters)
{
    FragmentFigures sum;
    qsizetype largeBreaks = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LineFigures line = CountLine(lines[i], wholeCharacters);
        sum += line.figures;
        if (i + 1 < lines.size() && line.largeBreak)
            ++largeBreaks;
    }
    return JoinLines(sum, std::max<qsizetype>(lines.size() - 1, 0), largeBreaks);
}

// Every code point once, each surrogate value as a lone unit kept apart by
// a letter, cut into lines of various lengths; but the two separators,
// which stand for line breaks.
QStringList everyCodePointInLines()
{
    QStringList lines;
    QString line;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            continue;
        line += QChar::isSurrogate(c) ? unit(char16_t(c)) + u'x' : codePoint(c);
        if (line.size() > qsizetype(c % 97) + 3) {
            lines.append(line);
            line.clear();
        }
    }
    lines.append(line);
    return lines;
}

} // namespace

class TestFragmentFigures : public QObject
{
    Q_OBJECT

private slots:
    void linesAgreeWithFragmentLength_data();
    void linesAgreeWithFragmentLength();
    void everyCodePoint();
    void figuresAddAndSubtract();
};

void TestFragmentFigures::linesAgreeWithFragmentLength_data()
{
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("no line") << QStringList();
    QTest::newRow("one empty line") << QStringList{QString()};
    QTest::newRow("empty lines") << QStringList{QString(), QString(), QString()};
    QTest::newRow("one word") << QStringList{QStringLiteral("Hi")};
    QTest::newRow("line ends inside a word") << QStringList{QStringLiteral("ab cd"), QStringLiteral("ef")};
    QTest::newRow("line ends after one letter") << QStringList{QStringLiteral("ab c"), QStringLiteral("d")};
    QTest::newRow("line ends in a space") << QStringList{QStringLiteral("ab "), QStringLiteral(" cd")};
    QTest::newRow("one-letter lines") << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("lone CR and LF inside lines")
        << QStringList{QStringLiteral("a\rb"), QStringLiteral("c\nd\r"), QStringLiteral("\n")};
    QTest::newRow("tabs and no-break spaces do not start words")
        << QStringList{QStringLiteral("a\tb"), QStringLiteral("c\u00A0d e")};
    QTest::newRow("surrogate pairs") << QStringList{codePoint(0x1F600) + QStringLiteral(" x"), codePoint(0x1F600)};
    QTest::newRow("upper-cased letters of other lengths") << QStringList{
        QStringLiteral("ß straße ı ſ µ ŉ ǅ"), codePoint(0x10428) + codePoint(0x1044F) + u' ' + codePoint(0x1E922)};
    QTest::newRow("lone surrogates at line ends")
        << QStringList{QStringLiteral("a") + unit(0xD83D), unit(0xDE00) + QStringLiteral("b")};
    QTest::newRow("high, then a pair") << QStringList{unit(0xD83D) + unit(0xD83D) + unit(0xDE00)};
    // Characters of several code points: one step each with whole
    // characters; a word that starts with one is larger as a whole.
    QTest::newRow("accents and marks on a space")
        << QStringList{QStringLiteral("e\u0301 a\u0301b \u0301x"), QStringLiteral("\u0301")};
    QTest::newRow("emoji sequences and flags")
        << QStringList{codePoint(0x1F468) + QChar(0x200D) + codePoint(0x1F469) + QStringLiteral(" x"),
                       codePoint(0x1F1EB) + codePoint(0x1F1F7) + codePoint(0x1F44D) + codePoint(0x1F3FD)};
    QTest::newRow("marks at the ends of lines") << QStringList{QStringLiteral("a\u0301"), QStringLiteral("\u0301b")};
}

void TestFragmentFigures::linesAgreeWithFragmentLength()
{
    QFETCH(QStringList, lines);

    const QString text = lines.join(QStringLiteral("\r\n"));
    // A line separator or paragraph separator inside one line counts as
    // the CR LF that the text has in its place.
    const QString oneLine = lines.join(QChar::LineSeparator);
    const QString paragraphs = lines.join(QChar::ParagraphSeparator);
    for (int flags = 0; flags < OptionSets; ++flags) {
        const ConvertOptions o = options(flags);
        const qsizetype expected = FragmentLength(text, o);
        QCOMPARE(countLines(lines, o.wholeCharacters).Length(o), expected);
        if (!lines.isEmpty()) {
            QCOMPARE(CountLine(oneLine, o.wholeCharacters).figures.Length(o), expected);
            QCOMPARE(CountLine(paragraphs, o.wholeCharacters).figures.Length(o), expected);
        }
    }
}

// Whatever the upper-case mapping does to any character, the figures follow.
void TestFragmentFigures::everyCodePoint()
{
    const QStringList lines = everyCodePointInLines();
    const QString text = lines.join(QStringLiteral("\r\n"));
    for (int flags = 0; flags < OptionSets; ++flags) {
        const ConvertOptions o = options(flags);
        QCOMPARE(countLines(lines, o.wholeCharacters).Length(o), FragmentLength(text, o));
    }
}

void TestFragmentFigures::figuresAddAndSubtract()
{
    const FragmentFigures a = CountLine(QStringLiteral("Hello there ß")).figures;
    const FragmentFigures b = CountLine(codePoint(0x10428) + QStringLiteral(" x")).figures;
    FragmentFigures sum = a;
    sum += b;
    QCOMPARE(sum.Length(options(7)), a.Length(options(7)) + b.Length(options(7)));
    sum -= b;
    QVERIFY(sum == a);
}

QTEST_APPLESS_MAIN(TestFragmentFigures)
#include "tst_fragmentfigures.moc"
