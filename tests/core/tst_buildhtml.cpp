// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "colour/rgb.h"
#include "html/buildhtml.h"
#include "palette/palettemodel.h"
#include "support/optionbits.h"

#include <QTest>

namespace {

// Checks BuildHtml, which turns text into one-line HTML under three options (colour tags from a
// PaletteModel, a larger first letter per word, capitals) combined as flag bits passed through
// OptionsFrom. Most inputs and expectations are written in a compact notation that notation()
// expands, so each row reads as a sequence of characters and tags. defaultTag rebuilds the default
// palette's ramp by arithmetic, so the wrap tests do not rely on the model's own values. The rest
// pin down empty input, palette wrapping, hex case, that no position or word state survives
// between calls, surrogate handling, single-line output, untouched inputs and an output size
// bound.
const QString LargerTag = QStringLiteral("<font size=+1>");
const QString SmallerTag = QStringLiteral("<font size=-1>");

// Callers pass exactly six hex digits without a leading hash; the digits are inserted verbatim, so
// their case is whatever the caller gives.
QString colorTag(const QString &hexDigits)
{
    return QStringLiteral("<font color=\"") + hexDigits + QStringLiteral("\">");
}

// Builds a text from blank-separated items: SP, CR, LF and TAB for those
// characters; L and S for the larger and smaller tags; C(RRGGBB) for a colour
// tag; U+hex for one code point (a surrogate value gives that lone unit);
// anything else is taken literally.
QString notation(const QString &items)
{
    QString out;
    // SkipEmptyParts makes runs of blanks act as one separator, so a real space can only be
    // written as SP.
    for (const QString &item : items.split(u' ', Qt::SkipEmptyParts)) {
        if (item == u"SP")
            out += u' ';
        else if (item == u"CR")
            out += u'\r';
        else if (item == u"LF")
            out += u'\n';
        else if (item == u"TAB")
            out += u'\t';
        else if (item == u"L")
            out += LargerTag;
        else if (item == u"S")
            out += SmallerTag;
        else if (item.startsWith(u"C(") && item.endsWith(u')') && item.size() == 9)
            out += colorTag(item.mid(2, 6));
        else if (item.startsWith(u"U+") && item.size() > 2) {
            // Base-16 parse; an unparsable value makes toUInt return 0, giving a NUL unit.
            const char32_t c = item.mid(2).toUInt(nullptr, 16);
            // Code points above U+FFFF become a pair, e.g. U+1F600 gives D83D then DE00; a
            // surrogate value such as U+D800 is below U+10000 and falls to the single-unit branch.
            if (QChar::requiresSurrogates(c)) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(char16_t(c));
            }
        } else {
            out += item;
        }
    }
    return out;
}

// Box i of the default ramp, spelt out independently of the model.
QString defaultTag(int box)
{
    // Red climbs 8 per box to 248 at box 31, then falls symmetrically: box 1 gives 8 (hex 08), box
    // 2 gives 16 (hex 10), box 32 gives 248 and box 63 gives 0.
    const int red = box <= 31 ? 8 * box : 8 * (63 - box);
    return colorTag(HexOf(Rgb{ColorComponent(red), 0, 0}));
}

} // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestBuildHtml : public QObject
{
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
    void emptyTextGivesEmptyResult();
    void initialTextEndingInLineBreak();
    void upperCaseExpectationsAgreeWithQt_data();
    void upperCaseExpectationsAgreeWithQt();

    void paletteWrapsAfterEndBox_data();
    void paletteWrapsAfterEndBox();
    void hexDigitsAreUpperCase();
    void eachConversionStartsAtBox0();

    void surrogatePairStaysValidUtf16();
    void outputIsOneLine_data();
    void outputIsOneLine();
    void inputsAreNotChanged();
    void outputStaysWithin36UnitsPerInputUnit();
};

void TestBuildHtml::convert_data()
{
    // Input and expected are in notation form; flags are stored as int and turned into options by
    // OptionsFrom.
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("expected");

    // The line break
    QTest::newRow("no option: CR LF becomes one space") << "a b CR LF c d" << int(NoBits) << "a b SP c d";
    // Line breaks: a CR LF pair and a lone CR each give one space, while a lone LF gives no
    // character.
    QTest::newRow("no option: lone CR becomes a space") << "a CR b" << int(NoBits) << "a SP b";
    QTest::newRow("no option: lone LF vanishes") << "a LF b" << int(NoBits) << "a b";
    QTest::newRow("no option: tab and punctuation kept") << "a TAB , . <" << int(NoBits) << "a TAB , . <";

    // Colour
    QTest::newRow("colorize: H i") << "H i" << int(ColorizeBit) << "C(000000) H C(080000) i";
    // With colour, CR and LF each use a palette position: CR writes its tag and a space, LF writes
    // only its tag, so b lands on box 3.
    QTest::newRow("colorize: line break uses two positions")
        << "a CR LF b" << int(ColorizeBit) << "C(000000) a C(080000) SP C(100000) C(180000) b";
    QTest::newRow("colorize and larger: H i") << "H i" << int(ColorizeBit | LargerBit) << "C(000000) L H C(080000) S i";

    // First letter larger
    QTest::newRow("larger: two words") << "a b SP c d" << int(LargerBit) << "L a S b SP L c S d";
    QTest::newRow("larger: space after a letter") << "a SP b" << int(LargerBit) << "L a S SP L b";
    // The first space follows a letter and gets the smaller tag; the second follows a space, so it
    // is a word start and gets the larger tag, as does b.
    QTest::newRow("larger: second space is a word start") << "a SP SP b" << int(LargerBit) << "L a S SP L SP L b";
    QTest::newRow("larger: line feed writes a tag and no character")
        << "a CR LF b" << int(LargerBit) << "L a S SP L L b";
    QTest::newRow("larger: lone LF starts a word") << "a LF b" << int(LargerBit) << "L a S L b";
    QTest::newRow("larger: one-letter words") << "a SP b SP c" << int(LargerBit) << "L a S SP L b S SP L c";
    QTest::newRow("larger: tab does not start a word") << "a TAB b" << int(LargerBit) << "L a S TAB b";
    QTest::newRow("larger: punctuation does not start a word") << "a . b - c" << int(LargerBit) << "L a S . b - c";
    QTest::newRow("larger: leading space") << "SP a" << int(LargerBit) << "L SP L a";

    // Capitals
    QTest::newRow("caps: a b") << "a b" << int(CapsBit) << "A B";
    QTest::newRow("caps: digits, punctuation, capitals unchanged") << "1 ! Z TAB" << int(CapsBit) << "1 ! Z TAB";
    // Capitals may leave Latin-1: y with diaeresis maps to U+0178 and the micro sign to Greek
    // capital mu U+039C.
    QTest::newRow("caps: Latin-1") << "é ÿ µ" << int(CapsBit) << "É U+0178 U+039C";
    QTest::newRow("caps: sharp s has no single capital") << "ß" << int(CapsBit) << "ß";
    QTest::newRow("caps: dz digraph to its simple capital") << "U+01C6 U+01C5" << int(CapsBit) << "U+01C4 U+01C4";
    // Both dotless i and i map to plain I, never to a dotted capital.
    QTest::newRow("caps: dotless i, no Turkish rule") << "U+0131 i" << int(CapsBit) << "I I";
    QTest::newRow("caps: Greek, final sigma") << "α ω ς" << int(CapsBit) << "Α Ω Σ";
    QTest::newRow("caps: Cyrillic") << "ж я" << int(CapsBit) << "Ж Я";
    QTest::newRow("caps: ligature without a single capital") << "U+FB01" << int(CapsBit) << "U+FB01";

    // All three
    QTest::newRow("all: word and space") << "h i SP t" << int(CheckBoxBits)
                                         << "C(000000) L H C(080000) S I C(100000) SP C(180000) L T";
    QTest::newRow("all: line break") << "a CR LF b" << int(CheckBoxBits)
                                     << "C(000000) L A C(080000) S SP C(100000) L C(180000) L B";

    // Characters outside the Basic Multilingual Plane: one character each
    QTest::newRow("emoji, no option") << "U+1F600 a" << int(NoBits) << "U+1F600 a";
    // A surrogate pair counts as one character: one colour tag, one palette step and one size
    // decision, and it is left as it is by capitals.
    QTest::newRow("emoji: one tag, one position, one size decision")
        << "U+1F600 U+1F600 x" << int(CheckBoxBits) << "C(000000) L U+1F600 C(080000) S U+1F600 C(100000) X";
    QTest::newRow("caps: Deseret") << "U+10428 U+1044F" << int(CapsBit) << "U+10400 U+10427";
    QTest::newRow("caps: Osage and Adlam") << "U+104D8 U+1E922" << int(CapsBit) << "U+104B0 U+1E900";
    QTest::newRow("all: Deseret") << "U+10428 U+10429" << int(CheckBoxBits)
                                  << "C(000000) L U+10400 C(080000) S U+10401";

    // Broken surrogates: each unit is a character of its own, passed through
    QTest::newRow("lone high surrogate") << "a U+D800 b" << int(CheckBoxBits)
                                         << "C(000000) L A C(080000) S U+D800 C(100000) B";
    QTest::newRow("lone low surrogate") << "U+DC00 a" << int(CheckBoxBits) << "C(000000) L U+DC00 C(080000) S A";
    QTest::newRow("high surrogate at the end") << "a U+D83D" << int(CheckBoxBits) << "C(000000) L A C(080000) S U+D83D";
    // A low unit followed by a high unit is no pair, so each takes its own palette position.
    QTest::newRow("low before high is no pair")
        << "U+DE00 U+D83D" << int(ColorizeBit) << "C(000000) U+DE00 C(080000) U+D83D";
    // The first high unit has no low partner and stands alone on box 0; the following high and low
    // form a pair on box 1.
    QTest::newRow("high, then a pair") << "U+D83D U+D83D U+DE00" << int(ColorizeBit)
                                       << "C(000000) U+D83D C(080000) U+1F600";
}

void TestBuildHtml::convert()
{
    QFETCH(QString, input);
    QFETCH(int, flags);
    QFETCH(QString, expected);

    const PaletteModel palette;
    // Both sides go through notation, so the comparison is on expanded text.
    QCOMPARE(BuildHtml(notation(input), OptionsFrom(flags), palette), notation(expected));
}

void TestBuildHtml::emptyTextGivesEmptyResult()
{
    const PaletteModel palette;
    for (int flags = NoBits; flags <= CheckBoxBits; ++flags) {
        // Both a null and an empty string are checked under each flag value.
        QVERIFY(BuildHtml(QString(), OptionsFrom(flags), palette).isEmpty());
        QVERIFY(BuildHtml(QStringLiteral(""), OptionsFrom(flags), palette).isEmpty());
    }
}

void TestBuildHtml::initialTextEndingInLineBreak()
{
    const QString sentence = QStringLiteral("Enter Your Text Here Via Keyboard Or Clipboard.");
    const PaletteModel palette;
    // A trailing CR LF becomes one trailing space.
    QCOMPARE(BuildHtml(sentence + QStringLiteral("\r\n"), OptionsFrom(NoBits), palette), sentence + u' ');
}

void TestBuildHtml::upperCaseExpectationsAgreeWithQt_data()
{
    QTest::addColumn<uint>("lower");
    QTest::addColumn<uint>("upper");

    QTest::newRow("dz") << 0x01C6u << 0x01C4u;
    QTest::newRow("micro sign") << 0x00B5u << 0x039Cu;
    QTest::newRow("sharp s") << 0x00DFu << 0x00DFu;
    QTest::newRow("Deseret") << 0x10428u << 0x10400u;
    QTest::newRow("Osage") << 0x104D8u << 0x104B0u;
    QTest::newRow("Adlam") << 0x1E922u << 0x1E900u;
}

// Guards the capitals expected above against a slip in the table.
void TestBuildHtml::upperCaseExpectationsAgreeWithQt()
{
    QFETCH(uint, lower);
    QFETCH(uint, upper);
    // QChar::toUpper on a char32_t gives the simple one-character mapping, the same kind the
    // expectations in convert_data use.
    QCOMPARE(uint(QChar::toUpper(char32_t(lower))), upper);
}

void TestBuildHtml::paletteWrapsAfterEndBox_data()
{
    QTest::addColumn<int>("endBox");
    QTest::addColumn<int>("length");

    // With end box 63, 64 characters use boxes 0 to 63 once and the 65th returns to box 0; 200
    // characters wrap three times.
    QTest::newRow("end 63, 65 characters") << 63 << 65;
    QTest::newRow("end 63, 64 characters") << 63 << 64;
    QTest::newRow("end 63, three rounds") << 63 << 200;
    QTest::newRow("end 1") << 1 << 3;
    QTest::newRow("end 2") << 2 << 8;
    // End box 32 with 70 characters: two full rounds of 33 boxes, then boxes 0 to 3.
    QTest::newRow("end 32") << 32 << 70;
}

void TestBuildHtml::paletteWrapsAfterEndBox()
{
    QFETCH(int, endBox);
    QFETCH(int, length);

    PaletteModel palette;
    palette.SetEndBox(endBox);
    QString text;
    QString expected;
    for (int n = 0; n < length; ++n) {
        // Letters cycle a to z so no space or line break changes the word or break handling.
        const QChar c(u'a' + n % 26);
        text += c;
        // Character n expects box n modulo (endBox + 1) of the default ramp.
        expected += defaultTag(n % (endBox + 1)) + c;
    }
    QCOMPARE(BuildHtml(text, OptionsFrom(ColorizeBit), palette), expected);
}

void TestBuildHtml::hexDigitsAreUpperCase()
{
    PaletteModel palette;
    palette.SetColor(0, Rgb{255, 171, 9});
    palette.SetColor(1, Rgb{0, 15, 16});
    palette.SetColor(2, Rgb{160, 10, 254});
    palette.SetColor(3, Rgb{1, 2, 3});
    // Only boxes 0 to 3 are used, so the fifth character e goes back to box 0.
    palette.SetEndBox(3);

    // Each component gives two upper-case digits with a leading zero kept: 171 gives AB, 9 gives
    // 09 and 15 gives 0F.
    QCOMPARE(BuildHtml(QStringLiteral("abcde"), OptionsFrom(ColorizeBit), palette),
             notation("C(FFAB09) a C(000F10) b C(A00AFE) c C(010203) d C(FFAB09) e"));
}

void TestBuildHtml::eachConversionStartsAtBox0()
{
    const PaletteModel palette;
    const QString text = QStringLiteral("abc");
    const QString first = BuildHtml(text, OptionsFrom(ColorizeBit), palette);
    QCOMPARE(first, notation("C(000000) a C(080000) b C(100000) c"));
    // The palette is const and the repeat gives the same text, so the colour position is not kept
    // between calls.
    QCOMPARE(BuildHtml(text, OptionsFrom(ColorizeBit), palette), first);

    // Nor does a word start or a large letter carry over.
    const QString larger = BuildHtml(QStringLiteral("ab "), OptionsFrom(LargerBit), palette);
    QCOMPARE(BuildHtml(QStringLiteral("ab "), OptionsFrom(LargerBit), palette), larger);
    // The second call again starts with the larger tag on a, so no word state carries over.
    QVERIFY(larger.startsWith(LargerTag + u'a'));
}

void TestBuildHtml::surrogatePairStaysValidUtf16()
{
    const PaletteModel palette;
    const QString text = notation("U+1F600 SP U+10428 b CR LF U+1F680");
    for (int flags = NoBits; flags <= CheckBoxBits; ++flags) {
        const QString out = BuildHtml(text, OptionsFrom(flags), palette);
        // A UTF-8 round trip would not reproduce a broken pair unchanged, so equality with no
        // U+FFFD shows every pair came through whole.
        QCOMPARE(QString::fromUtf8(out.toUtf8()), out);
        QVERIFY(!out.contains(u'\uFFFD'));
        const int colorTags = out.count(QStringLiteral("<font color="));
        // Seven positions: two emoji, the space, Deseret letter, b, CR and LF, since LF takes a
        // tag without writing a character.
        QCOMPARE(colorTags, (flags & ColorizeBit) ? 7 : 0);
    }
}

void TestBuildHtml::outputIsOneLine_data()
{
    QTest::addColumn<QString>("input");

    QTest::newRow("CR LF pairs") << "a CR LF CR LF b CR LF";
    QTest::newRow("lone CR and LF") << "CR a LF LF b CR";
    QTest::newRow("only line breaks") << "CR LF";
}

void TestBuildHtml::outputIsOneLine()
{
    QFETCH(QString, input);

    const PaletteModel palette;
    for (int flags = NoBits; flags <= CheckBoxBits; ++flags) {
        const QString out = BuildHtml(notation(input), OptionsFrom(flags), palette);
        // The output is printed if a CR or LF remains.
        QVERIFY2(!out.contains(u'\r') && !out.contains(u'\n'), qPrintable(out));
    }
}

void TestBuildHtml::inputsAreNotChanged()
{
    PaletteModel palette;
    palette.SetColor(7, Rgb{1, 2, 3});
    palette.SetEndBox(9);
    // Copied before the call so every box can be compared afterwards.
    const PaletteModel before = palette;
    QString text = notation("h i CR LF U+1F600 U+D800");
    // Copies of a QString share their data implicitly; building from constData gives a separate
    // buffer, so textBefore keeps the original contents.
    const QString textBefore = QString(text.constData(), text.size()); // a deep copy

    const QString out = BuildHtml(text, OptionsFrom(CheckBoxBits), palette);

    QVERIFY(!out.isEmpty());
    QCOMPARE(text, textBefore);
    QCOMPARE(palette.EndBox(), 9);
    // All boxes and channels are checked, not only the changed box 7.
    for (int box = 0; box < PaletteModel::BoxCount; ++box) {
        for (Channel ch : {Channel::Red, Channel::Green, Channel::Blue})
            QCOMPARE(palette.Component(box, ch), before.Component(box, ch));
    }
}

void TestBuildHtml::outputStaysWithin36UnitsPerInputUnit()
{
    // The colour tag is 21 units (13 for the opening text, 6 digits, 2 closing), the larger tag 14
    // and the letter 1, totalling 36.
    const PaletteModel palette;
    // The worst case: one character with a colour tag, a larger tag and itself.
    QCOMPARE(BuildHtml(QStringLiteral("a"), OptionsFrom(CheckBoxBits), palette).size(), 36);

    const QString mixed = notation("a SP b c CR LF SP SP U+1F600 SP U+D800 TAB é ß U+10428 . LF x");
    for (int flags = NoBits; flags <= CheckBoxBits; ++flags) {
        const QString out = BuildHtml(mixed, OptionsFrom(flags), palette);
        // On failure the output length is shown.
        QVERIFY2(out.size() <= 36 * mixed.size(), qPrintable(QString::number(out.size())));
    }
    // Every character a word start: one size tag each, still within bounds.
    const QString spaces(50, u' ');
    // Each space is a word start, being first or after a space, so each costs the full 36 units:
    // colour tag, larger tag and the space.
    QCOMPARE(BuildHtml(spaces, OptionsFrom(CheckBoxBits), palette).size(), 36 * spaces.size());
}

// Provides a main that runs these tests with a QCoreApplication; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestBuildHtml)
#include "tst_buildhtml.moc"
