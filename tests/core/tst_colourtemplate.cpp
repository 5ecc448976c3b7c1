// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The user's own colour notation: each placeholder filled in, the braces,
// the mistakes named, and never more written than MaxLength says.
#include "html/colourtemplate.h"

#include "support/rgbtesting.h"

#include <QTest>

#include <vector>

namespace {

// Every component has a different number of decimal digits from Navy's matching component, and its
// hex digits differ from Navy's in every position, so each placeholder's two expected fillings in
// filled_data can be told apart.
const Rgb Orange{255, 128, 10};
const Rgb Navy{0, 9, 171};

// The colours whose longest and shortest fillings differ most.
const Rgb Extremes[] = {{0, 0, 0}, {255, 255, 255}, {100, 10, 1}};

} // namespace

// Qt Test runs each private slot as a test function; a slot ending in _data adds rows that the
// slot of the same name without the suffix reads one at a time with QFETCH.
class TestColourTemplate : public QObject
{
    Q_OBJECT

private slots:
    void filled_data();
    void filled();
    void mistakesAreNamed_data();
    void mistakesAreNamed();
    void neverLongerThanMaxLength_data();
    void neverLongerThanMaxLength();
    void placeholdersAgreeWithPrintf();
};

void TestColourTemplate::filled_data()
{
    // Each row gives a template and the exact text it must fill for Orange and for Navy.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("orange"); // 255,128,10: ff800a
    QTest::addColumn<QString>("navy");   // 0,9,171: 0009ab

    QTest::newRow("{hex}") << "#{hex}"
                           << "#ff800a"
                           << "#0009ab";
    QTest::newRow("{HEX}") << "#{HEX}"
                           << "#FF800A"
                           << "#0009AB";
    QTest::newRow("{r}") << "{r}"
                         << "255"
                         << "0";
    QTest::newRow("{g}") << "{g}"
                         << "128"
                         << "9";
    QTest::newRow("{b}") << "{b}"
                         << "10"
                         << "171";
    // The escape bytes and semicolons around the placeholders are plain text, so they come out
    // unchanged between the decimal values.
    QTest::newRow("{r},{g},{b}") << "\x1B[38;2;{r};{g};{b}m"
                                 << "\x1B[38;2;255;128;10m"
                                 << "\x1B[38;2;0;9;171m";
    // {h1} to {h6} each pick one digit of the lowercase hex, counting from the left: Orange's
    // ff800a gives f, f, 8, 0, 0, a.
    QTest::newRow("{h1}") << "{h1}"
                          << "f"
                          << "0";
    QTest::newRow("{h2}") << "{h2}"
                          << "f"
                          << "0";
    QTest::newRow("{h3}") << "{h3}"
                          << "8"
                          << "0";
    QTest::newRow("{h4}") << "{h4}"
                          << "0"
                          << "9";
    QTest::newRow("{h5}") << "{h5}"
                          << "0"
                          << "a";
    QTest::newRow("{h6}") << "{h6}"
                          << "a"
                          << "b";
    QTest::newRow("ampersand codes") << "&x&{h1}&{h2}&{h3}&{h4}&{h5}&{h6}"
                                     << "&x&f&f&8&0&0&a"
                                     << "&x&0&0&0&9&a&b";
    // With no text between placeholders, each one still ends where the next begins: Orange gives
    // a, 0, FF800A, 255 run together.
    QTest::newRow("placeholders side by side") << "{h6}{h5}{HEX}{r}"
                                               << "a0FF800A255"
                                               << "ba0009AB0";
    QTest::newRow("the same one twice") << "{b}-{b}"
                                        << "10-10"
                                        << "171-171";
    // The outer {{ and }} are escaped braces, and the {hex} between them is still filled in.
    QTest::newRow("{{ and }}") << "{{{hex}}}"
                               << "{ff800a}"
                               << "{0009ab}";
    QTest::newRow("braces alone") << "{{}}{{"
                                  << "{}{"
                                  << "{}{";
    // {{hex}} is an escaped brace, the plain letters hex and another escaped brace, so nothing is
    // filled in.
    QTest::newRow("a placeholder's name in braces") << "{{hex}}"
                                                    << "{hex}"
                                                    << "{hex}";
    QTest::newRow("text only") << "[c]"
                               << "[c]"
                               << "[c]";
    QTest::newRow("other scripts kept") << "«{hex}» 🎨"
                                        << "«ff800a» 🎨"
                                        << "«0009ab» 🎨";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestColourTemplate::filled()
{
    QFETCH(QString, text);
    QFETCH(QString, orange);
    QFETCH(QString, navy);
    // The error starts out non-empty, so the check below shows that a successful Parse clears it
    // and doesn't just leave it alone.
    QString error = QStringLiteral("left from before");
    const std::optional<ColourTemplate> parsed = ColourTemplate::Parse(text, error);
    QVERIFY2(parsed, qPrintable(error));
    QCOMPARE(error, QString());
    QCOMPARE(parsed->Filled(Orange), orange);
    QCOMPARE(parsed->Filled(Navy), navy);
}

void TestColourTemplate::mistakesAreNamed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown") << "&#{hue}"
                             << "unknown placeholder '{hue}'";
    QTest::newRow("case matters") << "{Hex}"
                                  << "unknown placeholder '{Hex}'";
    QTest::newRow("no digit 7") << "{h7}"
                                << "unknown placeholder '{h7}'";
    QTest::newRow("spaces inside") << "{ hex }"
                                   << "unknown placeholder '{ hex }'";
    // Empty braces count as a placeholder with an empty name, not as an unclosed brace.
    QTest::newRow("empty braces") << "a{}"
                                  << "unknown placeholder '{}'";
    // Parsing stops at the first unknown name, so {blue} is never reported.
    QTest::newRow("the first one wrong is named") << "{hex}{red}{blue}"
                                                  << "unknown placeholder '{red}'";
    // Positions count from 1: in "#{hex" the brace is the second character.
    QTest::newRow("unclosed at the end") << "#{hex"
                                         << "unclosed '{' at character 2 (write {{ for a brace)";
    // A second { before any } doesn't close the first one, so the error points at the outer brace
    // at position 1.
    QTest::newRow("unclosed before another") << "{h1{h2}"
                                             << "unclosed '{' at character 1 (write {{ for a brace)";
    QTest::newRow("lone }") << "a}b"
                            << "lone '}' at character 2 (write }} for a brace)";
    QTest::newRow("lone } after a placeholder") << "{hex}}"
                                                << "lone '}' at character 6 (write }} for a brace)";
    // Parsing reads {{ as one brace first, so hex is plain text and the closing } at position 6
    // has no opener.
    QTest::newRow("{{ is a brace, so } is lone") << "{{hex}"
                                                 << "lone '}' at character 6 (write }} for a brace)";
    // Characters as a user counts them: an emoji (two UTF-16 units) is one.
    QTest::newRow("lone } after an emoji") << "🎨}"
                                           << "lone '}' at character 2 (write }} for a brace)";
    // Positions count code points: 😀 is 1, {hex} is 2 to 6, and the flag is two code points at 7
    // and 8, so the { is at 9.
    QTest::newRow("unclosed { after emoji and a placeholder") << "😀{hex}🇫🇷{r"
                                                              << "unclosed '{' at character 9 (write {{ for a brace)";
    QTest::newRow("lone } after an emoji in braces") << "{{😀}}}"
                                                     << "lone '}' at character 6 (write }} for a brace)";
    QTest::newRow("longer than 1000 characters")
        << QString(ColourTemplate::MaxTemplateLength + 1, u'x') << "the template is longer than 1000 characters";
    // 1001 emoji are 2002 UTF-16 units, but the limit counts characters, so this fails with the
    // same message as 1001 x's, while the 1000 emoji row below parses.
    QTest::newRow("1001 emoji") << QStringLiteral("😀").repeated(ColourTemplate::MaxTemplateLength + 1)
                                << "the template is longer than 1000 characters";
}

void TestColourTemplate::mistakesAreNamed()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString said;
    QVERIFY(!ColourTemplate::Parse(text, said));
    QCOMPARE(said, error);
}

void TestColourTemplate::neverLongerThanMaxLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("maxLength");

    QTest::newRow("empty") << "" << qsizetype(0);
    QTest::newRow("text only") << "[c]" << qsizetype(3);
    // Worked lengths: one # plus six hex digits gives 7; "{r};{g};{b}" gives 3+1+3+1+3 = 11; the
    // ampersand row gives 2 + 6×2 = 14.
    QTest::newRow("{hex}") << "#{hex}" << qsizetype(7);
    QTest::newRow("{HEX}") << "{HEX}" << qsizetype(6);
    QTest::newRow("decimal") << "{r};{g};{b}" << qsizetype(11);
    QTest::newRow("ampersand codes") << "&x&{h1}&{h2}&{h3}&{h4}&{h5}&{h6}" << qsizetype(14);
    QTest::newRow("braces") << "{{{r}}}" << qsizetype(5);
    // 6 + 6 for the two hex forms, 3×3 for the decimals, 6 single digits and 2 escaped braces make
    // 29.
    QTest::newRow("all") << "{hex}{HEX}{r}{g}{b}{h1}{h2}{h3}{h4}{h5}{h6}{{}}" << qsizetype(29);
    QTest::newRow("emoji") << "🎨{hex}🎨" << qsizetype(10);
    // The longest templates: 1000 characters, each of them two units or a
    // placeholder's part; within MaxWrittenUnits.
    QTest::newRow("1000 emoji") << QStringLiteral("😀").repeated(ColourTemplate::MaxTemplateLength)
                                << qsizetype(2 * ColourTemplate::MaxTemplateLength);
    QTest::newRow("600 emoji") << QStringLiteral("😀").repeated(600) << qsizetype(1200);
    // 200 copies of the five-character {hex} make 1000 characters, and each fills 6 units: 1200.
    QTest::newRow("1000 characters of {hex}") << QStringLiteral("{hex}").repeated(ColourTemplate::MaxTemplateLength / 5)
                                              << qsizetype(ColourTemplate::MaxTemplateLength * 6 / 5);
}

void TestColourTemplate::neverLongerThanMaxLength()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, maxLength);
    QString error;
    const std::optional<ColourTemplate> parsed = ColourTemplate::Parse(text, error);
    QVERIFY2(parsed, qPrintable(error));
    QCOMPARE(parsed->MaxLength(), maxLength);

    // The guard value fills the whole buffer, so any unit that Write doesn't reach keeps it.
    constexpr char16_t Guard = 0xFFFF;
    for (const Rgb &color : Extremes) {
        // Room for the most it may write, and guards after it that must stay.
        std::vector<char16_t> buffer(size_t(maxLength) + 8, Guard);
        // Write returns the end of what it wrote; it must stay within the first maxLength units
        // and leave the eight guards after them untouched.
        const char16_t *end = parsed->Write(buffer.data(), color);
        QVERIFY2(end >= buffer.data() && end <= buffer.data() + maxLength, qPrintable(RgbText(color)));
        for (size_t i = size_t(maxLength); i < buffer.size(); ++i)
            QCOMPARE(buffer[i], Guard);
        // QChar is a 16-bit code unit like char16_t, so the written units read back as a QString
        // that must match Filled.
        QCOMPARE(QString(reinterpret_cast<const QChar *>(buffer.data()), end - buffer.data()), parsed->Filled(color));
    }
    // White has the longest decimals, so it fills the whole length.
    QCOMPARE(parsed->Filled(Rgb{255, 255, 255}).size(), maxLength);
    // The longest template rows, 2000 units for 1000 emoji, show that MaxWrittenUnits holds the
    // longest filling a template within MaxTemplateLength can give.
    QVERIFY(maxLength <= ColourTemplate::MaxWrittenUnits);
}

void TestColourTemplate::placeholdersAgreeWithPrintf()
{
    QString error;
    const std::optional<ColourTemplate> parsed =
        ColourTemplate::Parse(u"{hex}|{HEX}|{r},{g},{b}|{h1}{h2}{h3}{h4}{h5}{h6}", error);
    QVERIFY2(parsed, qPrintable(error));
    for (int v = 0; v < 256; ++v) {
        // Since 7 is odd, v*7 % 256 takes every value from 0 to 255 once, as red and green do, so
        // each component is tried at all 256 values.
        const Rgb color{ColorComponent(v), ColorComponent(255 - v), ColorComponent(v * 7 % 256)};
        // printf's %02x and %02X pad to two digits as {hex}, {HEX} and {h1}..{h6} must, and %d
        // writes decimals without padding, as {r}, {g} and {b} must.
        const QString expected = QString::asprintf(
            "%02x%02x%02x|%02X%02X%02X|%d,%d,%d|%02x%02x%02x", color.red, color.green, color.blue, color.red,
            color.green, color.blue, color.red, color.green, color.blue, color.red, color.green, color.blue);
        QCOMPARE(parsed->Filled(color), expected);
    }
}

// Builds a main that runs every test slot with a non-GUI Qt application.
QTEST_GUILESS_MAIN(TestColourTemplate)
#include "tst_colourtemplate.moc"
