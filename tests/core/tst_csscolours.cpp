// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "colour/csscolours.h"

#include "support/rgbtesting.h"

#include <QTest>

#include <algorithm>

namespace { } // namespace

// Each test slot with a _data slot runs once per data row, the row given by QFETCH.
class TestCssColours : public QObject
{
    Q_OBJECT

private slots:
    void goodColours_data();
    void goodColours();
    void badColours_data();
    void badColours();
    void everyNameOfCssColour4();
    void colourLists_data();
    void colourLists();
    void badColourLists_data();
    void badColourLists();
};

void TestCssColours::goodColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rgb>("expected");

    // FromHex takes 0xRRGGBB, so "#ff8000" is red 255, green 128, blue 0.
    QTest::newRow("#RRGGBB") << "#ff8000" << Rgb::FromHex(0xFF8000);
    QTest::newRow("#RRGGBB, upper case") << "#1A2B3C" << Rgb::FromHex(0x1A2B3C);
    QTest::newRow("#RRGGBB, mixed case") << "#aBcDeF" << Rgb::FromHex(0xABCDEF);
    // Three digits double each digit: f, 8 and 0 become ff, 88 and 00, giving 0xFF8800.
    QTest::newRow("#RGB doubles each digit") << "#f80" << Rgb::FromHex(0xFF8800);
    QTest::newRow("#RGB, upper case") << "#0AF" << Rgb::FromHex(0x00AAFF);
    QTest::newRow("black") << "#000000" << Rgb::FromHex(0x000000);
    // Names are matched without regard to ASCII case, as the next two rows show.
    QTest::newRow("a name") << "red" << Rgb::FromHex(0xFF0000);
    QTest::newRow("a name in capitals") << "RED" << Rgb::FromHex(0xFF0000);
    QTest::newRow("a name in mixed case") << "RebeccaPurple" << Rgb::FromHex(0x663399);
    QTest::newRow("the newest name") << "rebeccapurple" << Rgb::FromHex(0x663399);
    // The longest name, so the matcher must take names of this full length.
    QTest::newRow("the longest name") << "lightgoldenrodyellow" << Rgb::FromHex(0xFAFAD2);
    // The first and last names in the sorted list that everyNameOfCssColour4 checks.
    QTest::newRow("the first name") << "aliceblue" << Rgb::FromHex(0xF0F8FF);
    QTest::newRow("the last name") << "yellowgreen" << Rgb::FromHex(0x9ACD32);
    // Both spellings of the grey names are known, with the same value.
    QTest::newRow("gray") << "gray" << Rgb::FromHex(0x808080);
    QTest::newRow("grey") << "grey" << Rgb::FromHex(0x808080);
    QTest::newRow("darkslategrey") << "darkslategrey" << Rgb::FromHex(0x2F4F4F);
    // In CSS, green is only half bright; the full green is lime.
    QTest::newRow("green is not lime") << "green" << Rgb::FromHex(0x008000);
    QTest::newRow("lime") << "lime" << Rgb::FromHex(0x00FF00);
    // aqua and cyan, fuchsia and magenta are pairs of names for one value each.
    QTest::newRow("aqua") << "aqua" << Rgb::FromHex(0x00FFFF);
    QTest::newRow("cyan") << "cyan" << Rgb::FromHex(0x00FFFF);
    QTest::newRow("fuchsia") << "fuchsia" << Rgb::FromHex(0xFF00FF);
    QTest::newRow("magenta") << "magenta" << Rgb::FromHex(0xFF00FF);
    QTest::newRow("orange") << "orange" << Rgb::FromHex(0xFFA500);
    QTest::newRow("tan") << "tan" << Rgb::FromHex(0xD2B48C);
}

void TestCssColours::goodColours()
{
    QFETCH(QString, text);
    QFETCH(Rgb, expected);

    // An empty optional means the text was refused.
    const std::optional<Rgb> colour = ParseCssColour(text);
    QVERIFY(colour.has_value());
    QCOMPARE(*colour, expected);
}

void TestCssColours::badColours_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("# alone") << "#";
    QTest::newRow("two digits") << "#12";
    // The four- and eight-digit forms, which CSS reads with alpha, are refused: only three or six
    // digits are taken.
    QTest::newRow("four digits, CSS's alpha") << "#1234";
    QTest::newRow("five digits") << "#12345";
    QTest::newRow("seven digits") << "#1234567";
    QTest::newRow("eight digits, CSS's alpha") << "#12345678";
    QTest::newRow("not hex") << "#GGGGGG";
    // One bad digit among six spoils the whole colour.
    QTest::newRow("one digit not hex") << "#12345g";
    QTest::newRow("no #") << "ff0000";
    QTest::newRow("two #") << "##f00";
    QTest::newRow("transparent has no colour") << "transparent";
    // A single colour is not trimmed: spaces around or inside it make it unknown, unlike items of
    // a colour list.
    QTest::newRow("a space before") << " red";
    QTest::newRow("a space after") << "red ";
    QTest::newRow("a space inside") << "light blue";
    QTest::newRow("not a name") << "redd";
    QTest::newRow("a name cut short") << "rebeccapurpl";
    QTest::newRow("longer than any name") << "lightgoldenrodyellowish";
    // U+212A, the Kelvin sign, lower-cases to an ASCII 'k' under Unicode, so a comparison that
    // lower-cases the whole text with Unicode rules would take this for black; it must be refused.
    QTest::newRow("the Kelvin sign lower-cases to k") << QString::fromUtf8("blac\u212A");
    // Full-width digits are digits to Unicode but not hex digits here.
    QTest::newRow("full-width digits") << QString::fromUtf8("#\uFF11\uFF12\uFF13");
    // CSS functional notations are not taken, only hex and names.
    QTest::newRow("a CSS function") << "rgb(255, 0, 0)";
}

void TestCssColours::badColours()
{
    QFETCH(QString, text);

    QCOMPARE(ParseCssColour(text), std::nullopt);
}

// CSS Color 4 names 148 colours besides transparent: the 147 of SVG and
// rebeccapurple.
void TestCssColours::everyNameOfCssColour4()
{
    const QList<QLatin1StringView> names = CssColourNames();
    QCOMPARE(names.size(), 148);
    // Sorted, and with no two equal neighbours, the list is strictly increasing: no name appears
    // twice.
    QVERIFY(std::is_sorted(names.begin(), names.end()));
    QVERIFY(std::adjacent_find(names.begin(), names.end()) == names.end());
    // transparent has no RGB value here, so it is neither a name in the list nor parsed (see
    // badColours).
    QVERIFY(!names.contains(QLatin1StringView("transparent")));
    for (QLatin1StringView name : names) {
        // Every listed name parses; on failure the name is printed as the message.
        QVERIFY2(ParseCssColour(QString(name)).has_value(), name.data());
        // The upper-case spelling gives the same result, for every name in the list.
        QCOMPARE(ParseCssColour(QString(name).toUpper()), ParseCssColour(QString(name)));
    }
}

void TestCssColours::colourLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Rgb>>("expected");

    QTest::newRow("one") << "red" << QList<Rgb>{Rgb::FromHex(0xFF0000)};
    // Items of all three kinds in one list: #RGB, a name and #RRGGBB.
    QTest::newRow("hex and names") << "#f00,orange,#0000ff"
                                   << QList<Rgb>{Rgb::FromHex(0xFF0000), Rgb::FromHex(0xFFA500),
                                                 Rgb::FromHex(0x0000FF)};
    // Spaces and tabs around items are trimmed, unlike in ParseCssColour.
    QTest::newRow("spaces around items") << "  red ,\tblue , #FFF  "
                                         << QList<Rgb>{Rgb::FromHex(0xFF0000), Rgb::FromHex(0x0000FF),
                                                       Rgb::FromHex(0xFFFFFF)};
    // A repeated colour is kept, once per mention, in order.
    QTest::newRow("the same twice") << "red,red" << QList<Rgb>{Rgb::FromHex(0xFF0000), Rgb::FromHex(0xFF0000)};
}

void TestCssColours::colourLists()
{
    QFETCH(QString, text);
    QFETCH(QList<Rgb>, expected);

    // A marker value: on success ParseColourList must leave badWord exactly as it was.
    QString badWord = QStringLiteral("untouched");
    const std::optional<QList<Rgb>> colours = ParseColourList(text, badWord);
    QVERIFY(colours.has_value());
    QCOMPARE(*colours, expected);
    QCOMPARE(badWord, QStringLiteral("untouched"));
}

void TestCssColours::badColourLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("badWord");

    // badWord is the first refused item, trimmed but in its own case: " Bluish " gives "Bluish".
    QTest::newRow("a bad item, as written") << "red, Bluish ,green"
                                            << "Bluish";
    // Parsing stops at the first bad item: "#12" is reported, and "nope" after it is not.
    QTest::newRow("the first bad item") << "#12,nope"
                                        << "#12";
    // An empty item is refused and reported as the empty text.
    QTest::newRow("an empty item") << "red,,blue"
                                   << "";
    QTest::newRow("a comma at the end") << "red,"
                                        << "";
    // Empty text, or text of only spaces, is a failure with an empty badWord, never an empty list.
    QTest::newRow("nothing at all") << ""
                                    << "";
    QTest::newRow("only spaces") << "   "
                                 << "";
    // Only the comma separates: with a semicolon the whole text is the one bad item.
    QTest::newRow("another separator") << "red;blue"
                                       << "red;blue";
    // Spaces inside an item are kept in badWord: "light blue" is one item.
    QTest::newRow("spaces inside an item") << "red, light blue"
                                           << "light blue";
    // transparent is refused inside a list too.
    QTest::newRow("transparent") << "red,transparent"
                                 << "transparent";
}

void TestCssColours::badColourLists()
{
    QFETCH(QString, text);
    QFETCH(QString, badWord);

    // found starts as a marker, so a failure that left it unset would show "untouched" and not
    // match.
    QString found = QStringLiteral("untouched");
    QCOMPARE(ParseColourList(text, found), std::nullopt);
    QCOMPARE(found, badWord);
}

QTEST_GUILESS_MAIN(TestCssColours)
#include "tst_csscolours.moc"
