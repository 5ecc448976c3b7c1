// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// How the converter hands out colours and size steps: cycling through the
// boxes or stretched over a line or the whole text, one step a
// user-perceived character or a code point; the same whole as in pieces.
#include "colour/colourspace.h"
#include "html/characters.h"
#include "html/conversion.h"
#include "palette/palettemodel.h"
#include "support/classiccolours.h"
#include "support/codepoints.h"
#include "support/optionbits.h"

#include <QTest>

#include <cmath>

namespace {

// Boxes 0 to 4 with colours far apart, box 4 the end box.
PaletteModel fivePalette()
{
    PaletteModel palette;
    const Rgb colors[] = {{200, 10, 30}, {20, 220, 40}, {10, 30, 240}, {250, 250, 250}, {0, 0, 0}};
    for (int box = 0; box < 5; ++box)
        palette.SetColor(box, colors[box]);
    palette.SetEndBox(4);
    return palette;
}

ConvertOptions colorize(ColourSequence sequence, SpreadSpace space = SpreadSpace::Rgb, bool whole = true)
{
    ConvertOptions options{true, false, false};
    options.sequence = sequence;
    options.space = space;
    options.wholeCharacters = whole;
    return options;
}

QString convert(const QString &text, const ConvertOptions &options, const PaletteModel &palette,
                OutputFormat format = OutputFormat::Font)
{
    return FragmentRecipe{text, options, palette, format}.Build();
}

// The colour of character j of n, worked out here: p = j * E / (n - 1)
// boxes, mixed between the two boxes around it. RGB by hand; the other
// spaces by the mixing the colour tests check against published values.
QString expectedColor(const PaletteModel &palette, qint64 j, qint64 n, SpreadSpace space)
{
    if (n == 1)
        return HexOf(palette.ColorOf(0));
    const double p = double(j) * palette.EndBox() / double(n - 1);
    const int box = std::min(int(std::floor(p)), palette.EndBox());
    const double f = p - box;
    if (f < 1e-12)
        return HexOf(palette.ColorOf(box));
    const Rgb a = palette.ColorOf(box);
    const Rgb b = palette.ColorOf(box + 1);
    if (space != SpreadSpace::Rgb)
        return HexOf(MixColours(a, b, f, space));
    auto mix = [f](int x, int y) { return ColorComponent(std::lround(x + (y - x) * f)); };
    return HexOf(Rgb{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)});
}

// A text with something of everything: several lines, empty ones, marks,
// emoji sequences, flags, lone surrogates.
QString mixedText()
{
    QString text = FromUcs4(U"Hello cafe\u0301 \U0001F468\u200D\U0001F469\u200D\U0001F467 and\r\n\r\n"
                            U"\U0001F1EB\U0001F1F7 \U0001F44D\U0001F3FD ok \u1112\u1161\u11AB\rx\ny z");
    text += QChar(char16_t(0xD800));
    text += QStringLiteral(" end");
    return text;
}

} // namespace

class TestSequences : public QObject
{
    Q_OBJECT

private slots:
    void stretchOverALine_data();
    void stretchOverALine();
    void stretchOverEachLineAndTheText_data();
    void stretchOverEachLineAndTheText();
    void wholeCharactersTakeOneStep_data();
    void wholeCharactersTakeOneStep();
    void plainTextIsTheSameEitherWay();
    void piecesGiveTheWholeTextsFragment_data();
    void piecesGiveTheWholeTextsFragment();
    void withoutColorizeTheSequenceDoesNothing();
};

void TestSequences::stretchOverALine_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("space");
    for (const int length : {1, 2, 3, 5, 1000}) {
        for (const SpreadSpaceInfo &info : SpreadSpaces())
            QTest::addRow("%d characters, %s", length, info.name.data()) << length << int(info.space);
    }
}

// Every character of one line gets its place between box 0 and the end
// box; the first is box 0 exactly and the last the end box.
void TestSequences::stretchOverALine()
{
    QFETCH(int, length);
    QFETCH(int, space);
    const PaletteModel palette = fivePalette();
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + i % 26);
    for (const ColourSequence sequence : {ColourSequence::StretchLine, ColourSequence::StretchText}) {
        const QStringList colors = ClassicColours(convert(text, colorize(sequence, SpreadSpace(space)), palette));
        QCOMPARE(colors.size(), length);
        QCOMPARE(colors.first(), HexOf(palette.ColorOf(0)));
        if (length > 1)
            QCOMPARE(colors.last(), HexOf(palette.ColorOf(palette.EndBox())));
        for (int j = 0; j < length; ++j)
            QCOMPARE(colors[j], expectedColor(palette, j, length, SpreadSpace(space)));
    }
}

void TestSequences::stretchOverEachLineAndTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sequence");
    QTest::addColumn<QStringList>("places"); // "j/n" of each step, "-" for box 0
    // A line break takes the colour of the character before it in its
    // line; both halves of a CR LF.
    QTest::newRow("lines, CR LF") << QStringLiteral("abc\r\nde") << int(ColourSequence::StretchLine)
                                  << QStringList{"0/3", "1/3", "2/3", "2/3", "2/3", "0/2", "1/2"};
    QTest::newRow("text, CR LF") << QStringLiteral("abc\r\nde") << int(ColourSequence::StretchText)
                                 << QStringList{"0/5", "1/5", "2/5", "2/5", "2/5", "3/5", "4/5"};
    QTest::newRow("lines, empty line") << QStringLiteral("ab\r\n\r\nc") << int(ColourSequence::StretchLine)
                                       << QStringList{"0/2", "1/2", "1/2", "1/2", "-", "-", "0/1"};
    QTest::newRow("text, empty line") << QStringLiteral("ab\r\n\r\nc") << int(ColourSequence::StretchText)
                                      << QStringList{"0/3", "1/3", "1/3", "1/3", "-", "-", "2/3"};
    QTest::newRow("lines, lone CR and LF") << QStringLiteral("ab\rc\nde") << int(ColourSequence::StretchLine)
                                           << QStringList{"0/2", "1/2", "1/2", "0/1", "0/1", "0/2", "1/2"};
    QTest::newRow("text starting with a break")
        << QStringLiteral("\r\nab") << int(ColourSequence::StretchText) << QStringList{"-", "-", "0/2", "1/2"};
}

void TestSequences::stretchOverEachLineAndTheText()
{
    QFETCH(QString, text);
    QFETCH(int, sequence);
    QFETCH(QStringList, places);
    const PaletteModel palette = fivePalette();
    QStringList expected;
    for (const QString &place : places) {
        if (place == QLatin1String("-")) {
            expected << HexOf(palette.ColorOf(0));
            continue;
        }
        const QStringList parts = place.split(u'/');
        expected << expectedColor(palette, parts[0].toLongLong(), parts[1].toLongLong(), SpreadSpace::Rgb);
    }
    QCOMPARE(ClassicColours(convert(text, colorize(ColourSequence(sequence)), palette)), expected);
}

void TestSequences::wholeCharactersTakeOneStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("fragment");
    const QString e = QStringLiteral("e\u0301");
    const QString flag = FromUcs4(U"\U0001F1EB\U0001F1F7");
    // Box 0 black, box 1 #080000, as the default palette has them.
    QTest::newRow("accent, font, whole") << QString(e + u'x') << int(OutputFormat::Font) << true
                                         << QString(QStringLiteral("<font color=\"000000\"><font size=+1>") + e
                                                    + QStringLiteral("<font color=\"080000\"><font size=-1>x"));
    QTest::newRow("accent, font, code points")
        << QString(e + u'x') << int(OutputFormat::Font) << false
        << QStringLiteral("<font color=\"000000\"><font size=+1>e<font color=\"080000\"><font size=-1>\u0301"
                          "<font color=\"100000\">x");
    QTest::newRow("flag, css, whole")
        << QString(flag + u'!') << int(OutputFormat::Css) << true
        << QString(QStringLiteral("<span style=\"color:#000000\"><span style=\"font-size:larger\">") + flag
                   + QStringLiteral("</span></span><span style=\"color:#080000\">!</span>"));
    QTest::newRow("flag, css, code points")
        << flag << int(OutputFormat::Css) << false
        << QString(QStringLiteral("<span style=\"color:#000000\"><span style=\"font-size:larger\">") + flag.left(2)
                   + QStringLiteral("</span></span><span style=\"color:#080000\">") + flag.mid(2)
                   + QStringLiteral("</span>"));
    QTest::newRow("family, hex, whole") << FromUcs4(U"\U0001F468\u200D\U0001F469 a") << int(OutputFormat::Hex) << true
                                        << FromUcs4(U"&#000000&l\U0001F468\u200D\U0001F469&r&#080000 &#100000&la&r");
}

// A letter with its accent, a flag or an emoji sequence gets one colour
// and is larger as a whole; with code points, each of its parts.
void TestSequences::wholeCharactersTakeOneStep()
{
    QFETCH(QString, text);
    QFETCH(int, format);
    QFETCH(bool, whole);
    QFETCH(QString, fragment);
    ConvertOptions options{true, false, true};
    options.wholeCharacters = whole;
    QCOMPARE(convert(text, options, PaletteModel(), OutputFormat(format)), fragment);
}

// Text without characters of several code points comes out the same
// whether characters are kept whole or not.
void TestSequences::plainTextIsTheSameEitherWay()
{
    const QString text = QStringLiteral("Plain text, caf\u00e9, \u03b1\u03b2\u03b3, \u65e5\u672c\r\n\ttabs & <b>\r\n");
    for (int bits = 0; bits <= CheckBoxBits; ++bits) {
        for (const FormatInfo &format : OutputFormats()) {
            ConvertOptions whole = OptionsFrom(bits);
            ConvertOptions codePoints = whole;
            codePoints.wholeCharacters = false;
            QCOMPARE(convert(text, whole, fivePalette(), format.format),
                     convert(text, codePoints, fivePalette(), format.format));
        }
    }
}

void TestSequences::piecesGiveTheWholeTextsFragment_data()
{
    QTest::addColumn<int>("sequence");
    QTest::addColumn<bool>("whole");
    for (const ColourSequenceInfo &info : ColourSequences()) {
        QTest::addRow("%s, whole", info.name.data()) << int(info.sequence) << true;
        QTest::addRow("%s, code points", info.name.data()) << int(info.sequence) << false;
    }
}

// Fed in two pieces cut anywhere, in every format and with every option,
// the converter gives what it gives for the whole text.
void TestSequences::piecesGiveTheWholeTextsFragment()
{
    QFETCH(int, sequence);
    QFETCH(bool, whole);
    const QString text = mixedText();
    const PaletteModel palette = fivePalette();
    for (const FormatInfo &format : OutputFormats()) {
        for (int bits = 0; bits <= CheckBoxBits; ++bits) {
            ConvertOptions options = OptionsFrom(bits);
            options.sequence = ColourSequence(sequence);
            options.space = SpreadSpace::OkLab;
            options.wholeCharacters = whole;
            const QString expected = convert(text, options, palette, format.format);
            for (qsizetype cut = 0; cut <= text.size(); ++cut) {
                StringSink sink;
                TextStretchCounts counts(text, whole);
                StreamingConverter converter(options, palette, sink, format.format, &counts);
                QVERIFY(converter.Feed(QStringView(text).first(cut)));
                QVERIFY(converter.Feed(QStringView(text).sliced(cut)));
                QVERIFY(converter.Finish());
                QCOMPARE(sink.TakeString(), expected);
            }
        }
    }
}

void TestSequences::withoutColorizeTheSequenceDoesNothing()
{
    const QString text = mixedText();
    for (const ColourSequenceInfo &info : ColourSequences()) {
        ConvertOptions options{false, true, true};
        options.sequence = info.sequence;
        QCOMPARE(convert(text, options, fivePalette()),
                 convert(text, ConvertOptions{false, true, true}, PaletteModel()));
    }
}

QTEST_APPLESS_MAIN(TestSequences)
#include "tst_sequences.moc"
