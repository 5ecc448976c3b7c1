// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The fragment's length counted line by line: each line's figures, joined
// by CR LFs, answer for every set of options exactly as FragmentLength
// answers for the whole text.

#include "html/buildhtml.h"
#include "preview/fragmentfigures.h"
#include "support/codepoints.h"
#include "support/optionbits.h"

#include <QTest>

namespace {

// Every set of the three check boxes, by whole characters and by code
// points, with no style, bold and underline, italic and strikethrough, or
// all four (as OptionsFrom reads them).
QList<int> optionSets()
{
    QList<int> sets;
    for (int bits = NoBits; bits <= (CheckBoxBits | CodePointsBit); ++bits) {
        for (const int styles : {int(NoBits), BoldBit | UnderlineBit, ItalicBit | StrikeBit, int(StyleBits)})
            sets.append(bits | styles);
    }
    return sets;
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
        line += QChar::isSurrogate(c) ? Unit(char16_t(c)) + u'x' : CodePoint(c);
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
    QTest::newRow("surrogate pairs") << QStringList{CodePoint(0x1F600) + QStringLiteral(" x"), CodePoint(0x1F600)};
    QTest::newRow("upper-cased letters of other lengths") << QStringList{
        QStringLiteral("ß straße ı ſ µ ŉ ǅ"), CodePoint(0x10428) + CodePoint(0x1044F) + u' ' + CodePoint(0x1E922)};
    QTest::newRow("lone surrogates at line ends")
        << QStringList{QStringLiteral("a") + Unit(0xD83D), Unit(0xDE00) + QStringLiteral("b")};
    QTest::newRow("high, then a pair") << QStringList{Unit(0xD83D) + Unit(0xD83D) + Unit(0xDE00)};
    // Characters of several code points: one step each with whole
    // characters; a word that starts with one is larger as a whole.
    QTest::newRow("accents and marks on a space")
        << QStringList{QStringLiteral("e\u0301 a\u0301b \u0301x"), QStringLiteral("\u0301")};
    QTest::newRow("emoji sequences and flags")
        << QStringList{CodePoint(0x1F468) + QChar(0x200D) + CodePoint(0x1F469) + QStringLiteral(" x"),
                       CodePoint(0x1F1EB) + CodePoint(0x1F1F7) + CodePoint(0x1F44D) + CodePoint(0x1F3FD)};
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
    for (const int flags : optionSets()) {
        const ConvertOptions o = OptionsFrom(flags);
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
    for (const int flags : optionSets()) {
        const ConvertOptions o = OptionsFrom(flags);
        QCOMPARE(countLines(lines, o.wholeCharacters).Length(o), FragmentLength(text, o));
    }
}

void TestFragmentFigures::figuresAddAndSubtract()
{
    const FragmentFigures a = CountLine(QStringLiteral("Hello there ß")).figures;
    const FragmentFigures b = CountLine(CodePoint(0x10428) + QStringLiteral(" x")).figures;
    FragmentFigures sum = a;
    sum += b;
    const ConvertOptions o = OptionsFrom(CheckBoxBits | CodePointsBit);
    QCOMPARE(sum.Length(o), a.Length(o) + b.Length(o));
    sum -= b;
    QVERIFY(sum == a);
}

QTEST_APPLESS_MAIN(TestFragmentFigures)
#include "tst_fragmentfigures.moc"
