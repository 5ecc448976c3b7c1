// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Every format against the classic fragment: a small reader per format
// turns its output back into characters with their colours, larger letters
// and styles, which must be those of the classic fragment for the same
// text, options and palette, with the styles chosen for the whole text.
#include "colour/fixedcolours.h"
#include "html/buildhtml.h"
#include "html/colourtemplate.h"
#include "html/conversion.h"
#include "palette/palettemodel.h"
#include "support/formatreaders.h"
#include "support/optionbits.h"

#include <QLibrary>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <limits>
#include <optional>

namespace {

// What a reader must see of a styled output: the unstyled output's
// characters, colours and larger letters, every character with the chosen
// styles that the medium has. Where bold is the larger letter, every
// character is bold: none ends early.
QList<Seen> withStylesSeen(OutputFormat format, QList<Seen> seen, unsigned chosen)
{
    // Keeps only the chosen styles the medium can write. For example, bold and italic chosen for a
    // medium that has italic alone leaves italic on every character.
    const unsigned shown = chosen & StylesOfMedium(format);
    for (Seen &s : seen) {
        // Line breaks carry no styles in any reader, so their entries stay as the unstyled output
        // had them.
        if (s.character == u"\n")
            continue;
        s.styles = shown;
        // Where the medium's larger letter is bold, a chosen bold makes every character a larger
        // letter and leaves bold out of its styles. A reader of such a medium sees the two as one
        // mark.
        if (LargerIsBold(format) && (shown & BoldStyle)) {
            s.larger = true;
            s.styles &= ~BoldStyle;
        }
    }
    return seen;
}

// Whether typed text stays text in the format, whatever it holds: every
// medium but those that have no escape for their codes (the classic
// fragment, BBCode, the game chat's codes, the user's own notation).
bool typedTextStaysText(OutputFormat format)
{
    return format != OutputFormat::Font && format != OutputFormat::BBCode && format != OutputFormat::Hex
        && format != OutputFormat::Template;
}

// What a reader must see: the classic fragment's characters
// with their colours and larger letters, and a line break where the text
// has one (the classic fragment shows a CR as a space and drops the LF).
QList<Seen> expectedFromClassic(const QString &text, const QList<Seen> &classic)
{
    // Builds one expected entry per code point by walking the UTF-16 units of the text, while a
    // second index walks the classic entries.
    QList<Seen> expected;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The low half of a surrogate pair belongs to the code point its high half already
        // counted, so it takes no entry.
        if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
            continue;
        // A LF takes no classic entry because the classic fragment drops it. After a CR it adds
        // nothing, since the CR already stood for the line break, so CR LF makes one break and a
        // lone LF makes one.
        if (c == u'\n') {
            if (i == 0 || text[i - 1] != u'\r')
                expected.append({QStringLiteral("\n"), {}, false});
            continue;
        }
        // QList::value gives a default Seen past the end, so a classic list that is too short
        // yields empty entries that fail the comparison. For "a\r\nb" the classic entries a,
        // space, b become a, line break, b.
        Seen s = classic.value(next++);
        // The CR took the classic space from the list, and that space is shown here as the line
        // break.
        if (c == u'\r')
            s = {QStringLiteral("\n"), {}, false};
        expected.append(s);
    }
    return expected;
}

// Gives every box its own colour, so each box starts a new run. Box 0 is (255,0,0) and box 4 is
// (243,8,240); the blue part box % 5 * 60 stays at or below 240.
PaletteModel unevenPalette()
{
    PaletteModel palette;
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        palette.SetColor(box,
                         Rgb{ColorComponent(255 - box * 3), ColorComponent(box * 2), ColorComponent(box % 5 * 60)});
    // Two neighbours alike: one run of two characters.
    palette.SetColor(3, palette.ColorOf(2));
    // The end box is where the cycle turns back to box 0, as the red and blue run test below shows
    // with its end box 7.
    palette.SetEndBox(9);
    return palette;
}

} // namespace

// Qt Test slots. QTest runs each slot once per row of the table filled by its _data slot, and
// QFETCH reads the row's columns by name and type.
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
    void endMarksBeforeTheLastLineBreaks_data();
    void endMarksBeforeTheLastLineBreaks();
    void namesAndMenuTexts();
    void bbcodeSizeNotations_data();
    void bbcodeSizeNotations();
    void cssIsValidHtml5();
    void examplesOfTheNewFormats_data();
    void examplesOfTheNewFormats();
    void nearestColours_data();
    void nearestColours();
    void nearestColourTiesGoToTheLower();
    void neighboursOfOneNearestColourAreOneRun_data();
    void neighboursOfOneNearestColourAreOneRun();
    void ircKeepsDigitsAndCommasApartFromTheCode_data();
    void ircKeepsDigitsAndCommasApartFromTheCode();
    void pangoAcceptsTheMarkup();
    void templateWritesTheUsersNotation_data();
    void templateWritesTheUsersNotation();
    void stylesOnEveryCharacter_data();
    void stylesOnEveryCharacter();
    void stylesAsEachFormatWritesThem_data();
    void stylesAsEachFormatWritesThem();
};

void TestFormats::sameColoursAndLargerLettersAsClassic_data()
{
    // The format travels as an int and is turned back with OutputFormat(format) when the row runs.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    // Plain texts that every format is checked on. They cover line breaks, markup characters,
    // characters outside ASCII, pairs of surrogates and long runs of empty lines.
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
        {"empty lines last", QStringLiteral("one I\n\n\n")},
        {"many empty lines", QStringLiteral("a b") + QString(40, u'\n') + QStringLiteral("c d") + QString(35, u'\n')},
    };
    // Texts that would steer a medium if a typed character kept its meaning.
    const QList<QPair<const char *, QString>> typed = {
        {"digits and commas", QStringLiteral("1,2 3,45 ,6 7, 8,,9 0")},
        {"tags and escapes", QStringLiteral("<b>x</b> <#ff0000>red \\<newline> \\ </span> <big>")},
        {"backticks", QStringLiteral("```\nend ``` `x` ``")},
        {"section signs", QString::fromUtf8("\u00A7x\u00A7l\u00A7r \u00A7\u00A7a bold")},
        {"entities", QStringLiteral("&amp; & &lt; <&> &#x41; ]]>")},
        {"control characters",
         QStringLiteral("a\x03"
                        "04b \x02"
                        "c\x02 \x0F"
                        "d \x1B[1me \x1D\x1F\x16\x01\x7F\t x")},
    };
    // One row per format, text and set of options. Font is the classic fragment itself, so
    // comparing it with itself would prove nothing.
    for (const FormatInfo &info : OutputFormats()) {
        // The user's own notation has no escape: typed text may read as
        // its codes. It has a table of its own.
        if (info.format == OutputFormat::Font || info.format == OutputFormat::Template)
            continue;
        // The texts full of codes are added only for formats whose typed text cannot act as a
        // code.
        for (const auto &[name, text] : typedTextStaysText(info.format) ? texts + typed : texts) {
            if (info.format == OutputFormat::Hex && text.contains(u'&'))
                continue; // the text's own '&' reads as a code in chat
            // Bits 0 to 7 are every combination of the three options. The rows elsewhere show that
            // 1 gives colours, 2 upper case and 4 larger letters.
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
    // The classic fragment is the reference: the same text, options and palette as the format
    // under test.
    const QString classic = BuildHtml(text, o, palette);
    // The format's own output, which its reader turns back into entries.
    const QString out = FragmentRecipe{text, o, palette, OutputFormat(format)}.Build();

    const QList<Seen> seen = ReadFormat(OutputFormat(format), out);
    QList<Seen> expected;
    // AsTheMediumHasIt brings each classic entry down to what the format can write. Its colour
    // then matches what the format's reader reports, as the colour test below checks.
    for (const Seen &s : expectedFromClassic(text, ReadClassic(classic)))
        expected.append(AsTheMediumHasIt(OutputFormat(format), s));
    // On failure, the message shows both lists and the raw output.
    QVERIFY2(
        seen == expected,
        qPrintable(
            QStringLiteral("\nseen:     %1\nexpected: %2\noutput: %3").arg(Describe(seen), Describe(expected), out)));
}

void TestFormats::oneColourChangePerRun_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("colourMark");
    // Each row's mark is the text that starts a change of colour in that format, so counting it
    // counts the runs of colour.
    QTest::newRow("css") << int(OutputFormat::Css) << QStringLiteral("<span style=\"color:");
    QTest::newRow("bbcode") << int(OutputFormat::BBCode) << QStringLiteral("[color=");
    QTest::newRow("ansi") << int(OutputFormat::Ansi) << QStringLiteral("\x1B[38;2;");
    QTest::newRow("hex") << int(OutputFormat::Hex) << QStringLiteral("&#");
    QTest::newRow("minimessage") << int(OutputFormat::MiniMessage) << QStringLiteral("<#");
    QTest::newRow("legacy") << int(OutputFormat::Legacy) << QStringLiteral("\u00A7x");
    QTest::newRow("irc") << int(OutputFormat::Irc) << QStringLiteral("\x03");
    // Discord's colour code begins with a reset, so the mark includes the leading 0.
    QTest::newRow("discord") << int(OutputFormat::Discord) << QStringLiteral("\x1B[0;3");
    QTest::newRow("pango") << int(OutputFormat::Pango) << QStringLiteral("<span foreground=");
    QTest::newRow("ansi256") << int(OutputFormat::Ansi256) << QStringLiteral("\x1B[38;5;");
}

void TestFormats::oneColourChangePerRun()
{
    QFETCH(int, format);
    QFETCH(QString, colourMark);
    // Boxes 0-3 red, 4-7 blue, the end box 7: "abcdefgh ij" is red, blue,
    // then red for the last three.
    PaletteModel palette;
    // Boxes 0 to 3 are red and 4 to 7 are blue. After box 7 the space takes box 0, so the text has
    // three runs.
    for (int box = 0; box < 8; ++box)
        palette.SetColor(box, box < 4 ? Rgb{255, 0, 0} : Rgb{0, 0, 255});
    palette.SetEndBox(7);
    const QString out =
        FragmentRecipe{QStringLiteral("abcdefgh ij"), ConvertOptions{true, false, false}, palette, OutputFormat(format)}
            .Build();
    // Three runs give three marks. A format that wrote a colour for every character would give 11,
    // one per character.
    QCOMPARE(out.count(colourMark), 3);
}

void TestFormats::withoutColorizeNoColourIsWritten_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    // CSS escapes & as an entity and writes the line break as <br>.
    QTest::newRow("css") << int(OutputFormat::Css) << QStringLiteral("AB &amp; C<br>D");
    QTest::newRow("bbcode") << int(OutputFormat::BBCode) << QStringLiteral("AB & C\nD");
    QTest::newRow("ansi") << int(OutputFormat::Ansi) << QStringLiteral("AB & C\nD");
    QTest::newRow("hex") << int(OutputFormat::Hex) << QStringLiteral("AB & C\nD");
    QTest::newRow("minimessage") << int(OutputFormat::MiniMessage) << QStringLiteral("AB & C<newline>D");
    QTest::newRow("legacy") << int(OutputFormat::Legacy) << QStringLiteral("AB & C\nD");
    QTest::newRow("irc") << int(OutputFormat::Irc) << QStringLiteral("AB & C\nD");
    // Discord keeps its ansi code block even when nothing in it is coloured.
    QTest::newRow("discord, still a code block")
        << int(OutputFormat::Discord) << QStringLiteral("```ansi\nAB & C\nD\n```");
    QTest::newRow("pango") << int(OutputFormat::Pango) << QStringLiteral("AB &amp; C\nD");
    QTest::newRow("ansi256") << int(OutputFormat::Ansi256) << QStringLiteral("AB & C\nD");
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
    // Only CSS and ANSI are checked here.
    for (const OutputFormat format : {OutputFormat::Css, OutputFormat::Ansi}) {
        const QString out = FragmentRecipe{text, ConvertOptions(), PaletteModel(), format}.Build();
        // Each of these code points becomes U+FFFD. The printable "[2J" stays as text, so the
        // terminal command has no ESC in front of it and does nothing.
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
    // The last character is bold until the end, and the reset closes it.
    QTest::newRow("larger letters, the last one still bold")
        << "a b" << 4 << QStringLiteral("\x1B[1ma\x1B[22m \x1B[1mb\x1B[22m\x1B[0m");
    // The reset comes before the final line break, not after it.
    QTest::newRow("larger letters, a line break last") << "Hi\r\n" << 4 << QStringLiteral("\x1B[1mH\x1B[22mi\x1B[0m\n");
    QTest::newRow("colours only") << "Hi" << 1 << QStringLiteral("\x1B[38;2;0;0;0mH\x1B[38;2;8;0;0mi\x1B[0m");
    // Options 2 only turn the letters to capitals, so nothing is marked and no reset is written.
    QTest::newRow("nothing marked") << "Hi" << 2 << QStringLiteral("HI");
    // All three options are on, but the text has only line breaks, so nothing is marked.
    QTest::newRow("line breaks only, nothing marked") << "\r\n\r\n" << 7 << QStringLiteral("\n\n");
    // Empty text gives empty output, with no reset either.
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
    // The default palette, whose first boxes the comments in the data functions give.
    const FragmentRecipe recipe{text, o, PaletteModel(), OutputFormat::Ansi};
    QCOMPARE(recipe.Build(), expected);
}

void TestFormats::endMarksBeforeTheLastLineBreaks_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("expected");

    // The default palette: box 0 black, box 1 #080000, box 2 #100000.
    QTest::newRow("irc, a line break last") << int(OutputFormat::Irc) << "Hi\n"
                                            << 5
                                            << QStringLiteral("\x03"
                                                              "01\x02H\x02i\x0F\n");
    QTest::newRow("irc, CR LF and an empty line last") << int(OutputFormat::Irc) << "Hi\r\n\r\n"
                                                       << 5
                                                       << QStringLiteral("\x03"
                                                                         "01\x02H\x02i\x0F\n\n");
    // The colour code is written again after the line break because each line is sent alone. The
    // empty \x02\x02 toggle between "01" and "5" stops the digit from being read as part of the
    // code.
    QTest::newRow("irc, a comma held over a line break") << int(OutputFormat::Irc) << "a,\n5" << 1
                                                         << QStringLiteral("\x03"
                                                                           "01a,\n\x03"
                                                                           "01\x02\x02"
                                                                           "5\x0F");
    QTest::newRow("ansi, a line break last") << int(OutputFormat::Ansi) << "Hi\n"
                                             << 1 << QStringLiteral("\x1B[38;2;0;0;0mH\x1B[38;2;8;0;0mi\x1B[0m\n");
    // b gets #100000, box 2's colour, so the line break between a and b used up box 1. Only the
    // last line break comes after the reset.
    QTest::newRow("ansi, line breaks inside stay")
        << int(OutputFormat::Ansi) << "a\nb\n"
        << 1 << QStringLiteral("\x1B[38;2;0;0;0ma\n\x1B[38;2;16;0;0mb\x1B[0m\n");
    QTest::newRow("ansi256, a line break last") << int(OutputFormat::Ansi256) << "Hi\r\n"
                                                << 1 << QStringLiteral("\x1B[38;5;16mH\x1B[38;5;232mi\x1B[0m\n");
    // The text's own line break comes first, then the code block's line break before the closing
    // fence.
    QTest::newRow("discord, a line break last") << int(OutputFormat::Discord) << "Hi\n"
                                                << 5 << QStringLiteral("```ansi\n\x1B[1;30mH\x1B[0;30mi\x1B[0m\n\n```");
    // A lone line break marks nothing, so the block holds no SGR code at all.
    QTest::newRow("discord, nothing marked") << int(OutputFormat::Discord) << "\n"
                                             << 5 << QStringLiteral("```ansi\n\n\n```");
    // A long run of empty lines ends the marks before it.
    QTest::newRow("ansi, many empty lines inside")
        << int(OutputFormat::Ansi) << QStringLiteral("a") + QString(40, u'\n') + QStringLiteral("b") << 1
        << QStringLiteral("\x1B[38;2;0;0;0ma\x1B[0m") + QString(40, u'\n')
            + QStringLiteral("\x1B[38;2;176;0;0mb\x1B[0m");
    // With 40 empty lines last, \x0F follows "a" directly instead of standing alone on the last
    // line.
    QTest::newRow("irc, many empty lines last")
        << int(OutputFormat::Irc) << QStringLiteral("a") + QString(40, u'\n') << 1
        << QStringLiteral("\x03"
                          "01a\x0F")
            + QString(40, u'\n');
    // The formats whose end marks are not a line's: as they were.
    QTest::newRow("bbcode, a line break last")
        << int(OutputFormat::BBCode) << "Hi\n"
        << 1 << QStringLiteral("[color=#000000]H[/color][color=#080000]i\n[/color]");
    // CSS likewise keeps <br> inside the span.
    QTest::newRow("css, a line break last") << int(OutputFormat::Css) << "a\n"
                                            << 1 << QStringLiteral("<span style=\"color:#000000\">a<br></span>");
}

// A medium read line by line gets the text's end marks with its last
// line, not on a line of their own, which an IRC client would send as a
// message that looks empty.
void TestFormats::endMarksBeforeTheLastLineBreaks()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(QString, expected);
    // The braced FragmentRecipe is wrapped in parentheses because the commas inside its braces
    // would otherwise split QCOMPARE's macro arguments.
    QCOMPARE(FragmentRecipe({text, OptionsFrom(options), PaletteModel(), OutputFormat(format)}).Build(), expected);
}

void TestFormats::bbcodeSizeNotations_data()
{
    QTest::addColumn<int>("notation");
    QTest::addColumn<QString>("expected");
    // Each row shows the same larger letter in one notation: scale 4, percent 150, the name large,
    // and tenths 12.
    QTest::newRow("scale, the default") << int(
        BBCodeSize::Scale) << QStringLiteral("[color=#000000][size=4]H[/size][/color][color=#080000]i[/color]");
    QTest::newRow("percent") << int(BBCodeSize::Percent)
                             << QStringLiteral("[color=#000000][size=150]H[/size][/color][color=#080000]i[/color]");
    QTest::newRow("named") << int(BBCodeSize::Named)
                           << QStringLiteral("[color=#000000][size=large]H[/size][/color][color=#080000]i[/color]");
    QTest::newRow("tenths") << int(BBCodeSize::Tenths)
                            << QStringLiteral("[color=#000000][size=12]H[/size][/color][color=#080000]i[/color]");
}

// The larger letter as each forum engine reads [size]; the reader sees the
// same characters, colours and larger letters in every notation.
void TestFormats::bbcodeSizeNotations()
{
    QFETCH(int, notation);
    QFETCH(QString, expected);
    // Options 5 give colours and larger letters.
    ConvertOptions options = OptionsFrom(5);
    options.bbcodeLarger = BBCodeSize(notation);
    QCOMPARE(FragmentRecipe({QStringLiteral("Hi"), options, PaletteModel(), OutputFormat::BBCode}).Build(), expected);

    const QString text = QStringLiteral("Colour every letter, then\r\nthe next word.");
    const PaletteModel palette = unevenPalette();
    options.bbcodeLarger = BBCodeSize::Scale;
    // The same longer text read in the scale notation serves as the reference for this row's
    // notation.
    const QList<Seen> scale = ReadBBCode(FragmentRecipe{text, options, palette, OutputFormat::BBCode}.Build());
    options.bbcodeLarger = BBCodeSize(notation);
    QCOMPARE(Describe(ReadBBCode(FragmentRecipe{text, options, palette, OutputFormat::BBCode}.Build())),
             Describe(scale));
    // Every other format writes the same whatever the notation.
    for (const FormatInfo &info : OutputFormats()) {
        if (info.format == OutputFormat::BBCode)
            continue;
        options.bbcodeLarger = BBCodeSize::Scale;
        const QString before = FragmentRecipe{text, options, palette, info.format}.Build();
        options.bbcodeLarger = BBCodeSize(notation);
        QCOMPARE(FragmentRecipe({text, options, palette, info.format}).Build(), before);
    }
    // Names for the command line and the settings.
    QCOMPARE(BBCodeSizeNamed(QString(InfoOf(BBCodeSize(notation)).name)), std::optional(BBCodeSize(notation)));
}

void TestFormats::namesAndMenuTexts()
{
    QStringList names;
    QStringList texts;
    for (const FormatInfo &info : OutputFormats()) {
        names.append(info.name);
        texts.append(QString::fromUtf8(info.menuText.data()));
        // FormatNamed is the inverse of each name, and InfoOf is the inverse of each format.
        QCOMPARE(FormatNamed(QString(info.name)), std::optional<OutputFormat>(info.format));
        QCOMPARE(InfoOf(info.format).name, info.name);
    }
    // The order of OutputFormats is fixed; menus and the lists of rows follow it.
    QCOMPARE(names,
             QStringList({"font", "css", "bbcode", "ansi", "hex", "minimessage", "legacy", "irc", "discord", "pango",
                          "ansi256", "template"}));
    QCOMPARE(texts,
             QStringList({"Classic HTML (font tags)", "HTML with CSS", "Forum (BBCode)", "Terminal (ANSI colours)",
                          "Game chat (&#RRGGBB)", "Minecraft (MiniMessage)", "Minecraft (section codes)",
                          "IRC (mIRC colours)", "Discord (ANSI block)", "GTK (Pango markup)", "Terminal (256 colours)",
                          QString::fromUtf8("Custom\u2026")}));
    // Names match in their exact case, and an empty name gives no format.
    QVERIFY(!FormatNamed(u"CSS"));
    QVERIFY(!FormatNamed(u""));
}

void TestFormats::cssIsValidHtml5()
{
    // html5lib, a parser that follows the HTML5 parsing rules, in strict
    // mode: any parse error fails.
    // Debian's own Python, which the package installs html5lib for.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    // Skips rather than fails when python3 or html5lib is not present.
    if (python.isEmpty() || QProcess::execute(python, {"-c", "import html5lib"}) != 0)
        QSKIP("python3-html5lib is not installed (scripts/test installs it)");
    // These texts carry markup characters, a closing span and a script tag, CR LF, control
    // characters, the noncharacter U+FFFE, a lone low surrogate and a code point outside the BMP.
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
        // 5 texts times 8 sets of options times 3 sets of styles make 120 files.
        for (int bits = 0; bits < 8; ++bits) {
            for (const unsigned styles : {unsigned(NoStyle), unsigned(UnderlineStyle), unsigned(EveryStyle)}) {
                const ConvertOptions o = WithStyles(OptionsFrom(bits), styles);
                const QString path = dir.filePath(QStringLiteral("%1.html").arg(n++));
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                // Written as UTF-8 to match the script's encoding="utf-8" read.
                file.write(FragmentRecipe{text, o, unevenPalette(), OutputFormat::Css}.Build().toUtf8());
                files.append(path);
            }
        }
    }
    // The script parses each file as a fragment inside a div. At the first error it prints the
    // path, the first 200 characters and the error, then exits with 1.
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
    // One Python run checks all the files at once.
    process.start(python, QStringList{"-c", QString::fromLatin1(check)} + files);
    // The process gets at most 60 seconds to finish.
    QVERIFY(process.waitForFinished(60000));
    // Exit code 0 means every file parsed; otherwise the script's printout becomes the failure
    // message.
    QVERIFY2(process.exitCode() == 0, process.readAllStandardOutput().constData());
}

void TestFormats::examplesOfTheNewFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("expected");

    // The default palette: box 0 black, box 1 #080000, box 2 #100000.
    QTest::newRow("minimessage, Hi") << int(OutputFormat::MiniMessage) << "Hi" << 5
                                     << QStringLiteral("<#000000><b>H</b><#080000>i");
    // A backslash escapes the typed '<' and another backslash escapes the typed backslash, so the
    // text stays text.
    QTest::newRow("minimessage, escapes, no colour")
        << int(OutputFormat::MiniMessage) << "<b>\\" << 0 << QStringLiteral("\\<b>\\\\");
    // §x followed by six §-digits gives the colour as hex, and §l makes the letter bold.
    QTest::newRow("legacy, Hi") << int(OutputFormat::Legacy) << "Hi" << 5
                                << QStringLiteral("\u00A7x\u00A70\u00A70\u00A70\u00A70\u00A70\u00A70\u00A7lH"
                                                  "\u00A7x\u00A70\u00A78\u00A70\u00A70\u00A70\u00A70i");
    // b's §l comes after its colour code, and the space is not bold. The colour of each run is
    // written in full before its bold.
    QTest::newRow("legacy, the colour again after bold")
        << int(OutputFormat::Legacy) << "a b" << 5
        << QStringLiteral("\u00A7x\u00A70\u00A70\u00A70\u00A70\u00A70\u00A70\u00A7la"
                          "\u00A7x\u00A70\u00A78\u00A70\u00A70\u00A70\u00A70 "
                          "\u00A7x\u00A71\u00A70\u00A70\u00A70\u00A70\u00A70\u00A7lb");
    // The typed § becomes U+FFFD so it cannot start a code, and §r ends each bold letter.
    QTest::newRow("legacy, bold without colour")
        << int(OutputFormat::Legacy) << "Hi \u00A7" << 4 << QStringLiteral("\u00A7lH\u00A7ri \u00A7l\uFFFD\u00A7r");
    QTest::newRow("irc, Hi") << int(OutputFormat::Irc) << "Hi" << 5
                             << QStringLiteral("\x03"
                                               "01\x02H\x02i\x0F");
    // The typed \x03 becomes U+FFFD, so the "4" after it is no colour.
    QTest::newRow("irc, nothing marked") << int(OutputFormat::Irc)
                                         << "a\x03"
                                            "4"
                                         << 0 << QStringLiteral("a\uFFFD4");
    // Bold is written again after the line break because each line reaches the channel alone. The
    // trailing \x02 turns it off before \x0F.
    QTest::newRow("irc, bold again on the next line") << int(OutputFormat::Irc) << "a\r\nb" << 4
                                                      << QStringLiteral("\x02"
                                                                        "a\n\x02"
                                                                        "b\x02\x0F");
    QTest::newRow("discord, Hi") << int(OutputFormat::Discord) << "Hi" << 5
                                 << QStringLiteral("```ansi\n\x1B[1;30mH\x1B[0;30mi\x1B[0m\n```");
    // The typed backticks become U+02CB so they cannot close the code block. SGR 1 is bold and 0
    // ends it.
    QTest::newRow("discord, bold without colour") << int(OutputFormat::Discord) << "Hi `x`" << 4
                                                  << QStringLiteral("```ansi\n\x1B[1mH\x1B[0mi \x1B[1m\u02CB\x1B[0m"
                                                                    "x\u02CB\x1B[0m\n```");
    // Empty text still gives both fences.
    QTest::newRow("discord, empty") << int(OutputFormat::Discord) << "" << 7 << QStringLiteral("```ansi\n\n```");
    QTest::newRow("pango, Hi")
        << int(OutputFormat::Pango) << "Hi" << 5
        << QStringLiteral("<span foreground=\"#000000\"><big>H</big></span><span foreground=\"#080000\">i</span>");
    // <, & and > become entities, U+0001 becomes U+FFFD, and the tab is kept.
    QTest::newRow("pango, escapes") << int(OutputFormat::Pango) << "<&>\x01\t" << 0
                                    << QStringLiteral("&lt;&amp;&gt;\uFFFD\t");
    // In xterm's 256 colours, black is 16 and #080000 writes as 232.
    QTest::newRow("ansi256, Hi") << int(OutputFormat::Ansi256) << "Hi" << 5
                                 << QStringLiteral("\x1B[38;5;16m\x1B[1mH\x1B[22m\x1B[38;5;232mi\x1B[0m");
}

// Each new format's own example, as the manual gives it, and the corners
// of its notation.
void TestFormats::examplesOfTheNewFormats()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(QString, expected);
    QCOMPARE(FragmentRecipe({text, OptionsFrom(options), PaletteModel(), OutputFormat(format)}).Build(), expected);
}

void TestFormats::nearestColours_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("code");
    const auto irc = int(OutputFormat::Irc);
    const auto discord = int(OutputFormat::Discord);
    const auto xterm = int(OutputFormat::Ansi256);
    // Exact codes for well-known colours in each palette: mIRC's 16, the eight ANSI colours that
    // Discord shows, and xterm's 256.
    QTest::newRow("red, irc") << irc << "FF0000"
                              << QStringLiteral("\x03"
                                                "04");
    QTest::newRow("red, discord") << discord << "FF0000" << QStringLiteral("\x1B[0;31m");
    QTest::newRow("red, ansi256") << xterm << "FF0000" << QStringLiteral("\x1B[38;5;196m");
    QTest::newRow("white, irc") << irc << "FFFFFF"
                                << QStringLiteral("\x03"
                                                  "00");
    QTest::newRow("black, irc") << irc << "000000"
                                << QStringLiteral("\x03"
                                                  "01");
    QTest::newRow("grey, irc") << irc << "808080"
                               << QStringLiteral("\x03"
                                                 "14");
    QTest::newRow("black, discord") << discord << "000000" << QStringLiteral("\x1B[0;30m");
    QTest::newRow("white, discord") << discord << "FFFFFF" << QStringLiteral("\x1B[0;37m");
    QTest::newRow("blue, discord") << discord << "0000FF" << QStringLiteral("\x1B[0;34m");
    QTest::newRow("white, ansi256") << xterm << "FFFFFF" << QStringLiteral("\x1B[38;5;231m");
    QTest::newRow("black, ansi256") << xterm << "000000" << QStringLiteral("\x1B[38;5;16m");
    QTest::newRow("a grey of the ramp, ansi256") << xterm << "808080" << QStringLiteral("\x1B[38;5;244m");
    QTest::newRow("a cube colour, ansi256") << xterm << "5FAFD7" << QStringLiteral("\x1B[38;5;74m");
}

// Exact rows, and the formats' choice against the test's own search for
// colours all over the cube.
void TestFormats::nearestColours()
{
    QFETCH(int, format);
    QFETCH(QString, colour);
    QFETCH(QString, code);
    PaletteModel palette;
    // One box, with end box 1, and the one-character text "x" in box 0's colour.
    palette.SetColor(0, HexColor(colour));
    palette.SetEndBox(1);
    const QString out =
        FragmentRecipe{QStringLiteral("x"), OptionsFrom(ColorizeBit), palette, OutputFormat(format)}.Build();
    // The row's code must appear in the output.
    QVERIFY2(out.contains(code), qPrintable(out));

    // A grid of 6 × 16 × 4 = 384 colours. Red steps by 51, green by 17 and blue by 85, so every
    // channel reaches both 0 and 255.
    for (int r = 0; r < 256; r += 51) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 85) {
                palette.SetColor(0, Rgb{ColorComponent(r), ColorComponent(g), ColorComponent(b)});
                const QString out =
                    FragmentRecipe{QStringLiteral("x"), OptionsFrom(ColorizeBit), palette, OutputFormat(format)}
                        .Build();
                const QList<Seen> seen = ReadFormat(OutputFormat(format), out);
                // One character must read back as exactly one entry.
                QCOMPARE(seen.size(), 1);
                // The format's own choice must match the colour AsTheMediumHasIt picks for the
                // same input.
                QCOMPARE(seen[0].color, AsTheMediumHasIt(OutputFormat(format), {"x", palette.ColorOf(0)}).color);
            }
        }
    }
}

void TestFormats::nearestColourTiesGoToTheLower()
{
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    // Red stands at 1 and 2; the lower index, 1, is returned.
    QCOMPARE(NearestColourIndex(red, {blue, red, red}), 1);
    // (200,10,10) is nearest to red, whose first place is 1.
    QCOMPARE(NearestColourIndex(Rgb{200, 10, 10}, {blue, red, red, blue}), 1);
    // One colour twice: the first, whatever is asked.
    QCOMPARE(NearestColourIndex(Rgb{128, 128, 128}, {blue, blue}), 0);
    // An exact match at 1 and 2 gives 1.
    QCOMPARE(NearestColourIndex(blue, {red, blue, blue}), 1);
}

void TestFormats::neighboursOfOneNearestColourAreOneRun_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("colourMark");
    QTest::newRow("irc") << int(OutputFormat::Irc) << QStringLiteral("\x03");
    QTest::newRow("discord") << int(OutputFormat::Discord) << QStringLiteral("\x1B[0;3");
    QTest::newRow("ansi256") << int(OutputFormat::Ansi256) << QStringLiteral("\x1B[38;5;");
}

// Colours that the medium shows as one are one run, in the cycle and in
// a stretched sequence alike.
void TestFormats::neighboursOfOneNearestColourAreOneRun()
{
    QFETCH(int, format);
    QFETCH(QString, colourMark);
    PaletteModel palette;
    // (255,0,0) and (250,2,1) map to one code in each of the three formats, so the eight
    // characters form one run.
    palette.SetColor(0, Rgb{255, 0, 0});
    palette.SetColor(1, Rgb{250, 2, 1});
    palette.SetEndBox(1);
    const QString text = QStringLiteral("abcdefgh");
    // Every colour sequence listed must merge them, the stretched ones as well as the cycle.
    for (const ColourSequenceInfo &info : ColourSequences()) {
        ConvertOptions options = OptionsFrom(ColorizeBit);
        options.sequence = info.sequence;
        const QString out = FragmentRecipe{text, options, palette, OutputFormat(format)}.Build();
        // One mark for all eight characters.
        QCOMPARE(out.count(colourMark), 1);
    }
}

void TestFormats::ircKeepsDigitsAndCommasApartFromTheCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // One colour for every character: red, 04.
    QTest::newRow("a digit") << "1,2"
                             << QStringLiteral("\x03"
                                               "04\x02\x02"
                                               "1,2\x0F");
    // A comma and then a digit would read as a background colour, so the toggle comes before the
    // comma.
    QTest::newRow("a comma and a digit") << ",5"
                                         << QStringLiteral("\x03"
                                                           "04\x02\x02,5\x0F");
    // A comma followed by a letter cannot extend the code, so no toggle is written.
    QTest::newRow("a comma alone") << ",a"
                                   << QStringLiteral("\x03"
                                                     "04,a\x0F");
    // A comma at the very end needs no toggle either.
    QTest::newRow("a comma last") << ","
                                  << QStringLiteral("\x03"
                                                    "04,\x0F");
    // The code is written again on the new line, and there the digit needs the toggle.
    QTest::newRow("a comma before a line break") << ",\n5"
                                                 << QStringLiteral("\x03"
                                                                   "04,\n\x03"
                                                                   "04\x02\x02"
                                                                   "5\x0F");
    // The letter stands between the code and the digit, so no toggle is needed.
    QTest::newRow("a letter") << "a1"
                              << QStringLiteral("\x03"
                                                "04a1\x0F");
}

void TestFormats::ircKeepsDigitsAndCommasApartFromTheCode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Both boxes are red and the end box is 1, so every text is one run.
    PaletteModel palette;
    palette.SetColor(0, Rgb{255, 0, 0});
    palette.SetEndBox(1);
    palette.SetColor(1, Rgb{255, 0, 0});
    const QString out = FragmentRecipe{text, OptionsFrom(ColorizeBit), palette, OutputFormat::Irc}.Build();
    QCOMPARE(out, expected);
}

// Pango itself, where Debian's library is there (GTK's desktops have it):
// every fragment is markup that it takes, and its text is the typed one.
void TestFormats::pangoAcceptsTheMarkup()
{
    // Version 0 asks QLibrary for the .so.0 files of each library.
    QLibrary pango(QStringLiteral("pango-1.0"), 0);
    QLibrary glib(QStringLiteral("glib-2.0"), 0);
    using ParseMarkup = int (*)(const char *, int, uint, void **, char **, uint *, void **);
    using Free = void (*)(void *);
    // The pointer type matches pango_parse_markup: markup, length, accelerator marker, attribute
    // list out, text out, accelerator out and GError out, returning a gboolean.
    const auto parse = reinterpret_cast<ParseMarkup>(pango.resolve("pango_parse_markup"));
    const auto freeMemory = reinterpret_cast<Free>(glib.resolve("g_free"));
    const auto freeError = reinterpret_cast<Free>(glib.resolve("g_error_free"));
    // Skips when any of the three symbols is not found.
    if (!parse || !freeMemory || !freeError)
        QSKIP("libpango-1.0 is not installed: the markup is read as XML only");
    const QStringList texts = {
        QStringLiteral("Hi there"),
        QStringLiteral("a < b > c & d \"e\" 'f' </span> <big> &amp;"),
        QStringLiteral("one\r\ntwo\r\n\r\n"),
        QStringLiteral("ctrl \x01\x1B\x7F\t end"),
        QString::fromUcs4(U"\U0001F3A8 caf\u00E9 \u00DF"),
    };
    // Every set of the check boxes, with every style and without.
    QList<int> optionSets;
    // Every set of check boxes from NoBits up to CheckBoxBits, each one with StyleBits and
    // without.
    for (int checks = NoBits; checks <= CheckBoxBits; ++checks)
        optionSets << checks << (checks | StyleBits);
    for (const QString &text : texts) {
        for (const int bits : optionSets) {
            const QByteArray markup =
                FragmentRecipe{text, OptionsFrom(bits), unevenPalette(), OutputFormat::Pango}.Build().toUtf8();
            char *plain = nullptr;
            void *error = nullptr;
            // Marker 0 means no accelerator. The attribute list and the accelerator are not asked
            // for; only the text and the error are.
            const bool parsed = parse(markup.constData(), int(markup.size()), 0, nullptr, &plain, nullptr, &error);
            // The error is freed before QVERIFY2 can return early from the test.
            if (error)
                freeError(error);
            QVERIFY2(parsed, markup.constData());
            // The text is copied into a QString and then freed with g_free.
            QString shown = QString::fromUtf8(plain);
            freeMemory(plain);
            // Upper-cased one code point at a time, as the converter does.
            QList<uint> codePoints = text.toUcs4();
            for (uint &c : codePoints) {
                // QChar::toUpper maps one code point at a time, so ß stays ß; QString::toUpper
                // could make it SS.
                if (bits & CapsBit)
                    c = QChar::toUpper(c);
                if (IsControl(c))
                    c = 0xFFFD;
            }
            // toUcs4 gives uint, and fromUcs4 takes char32_t of the same size.
            QString expected =
                QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), codePoints.size());
            // CR LF becomes one LF, and then a lone CR becomes LF, matching the single line break
            // in the output.
            expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            expected.replace(u'\r', u'\n');
            QCOMPARE(shown, expected);
        }
    }
}

void TestFormats::templateWritesTheUsersNotation_data()
{
    QTest::addColumn<QString>("colourTemplate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("fragment");
    // The default palette: box 0 black, box 1 #080000, box 2 #100000.
    QTest::newRow("hex before each run") << QStringLiteral("&#{hex}") << QStringLiteral("Hi") << int(ColorizeBit)
                                         << QStringLiteral("&#000000H&#080000i");
    // {h1} to {h6} are the six hex digits one at a time.
    QTest::newRow("ampersand codes") << QStringLiteral("&x&{h1}&{h2}&{h3}&{h4}&{h5}&{h6}") << QStringLiteral("ab")
                                     << int(ColorizeBit) << QStringLiteral("&x&0&0&0&0&0&0a&x&0&8&0&0&0&0b");
    // {r}, {g} and {b} are decimal, and a doubled brace writes one brace.
    QTest::newRow("decimal and braces") << QStringLiteral("{{{r},{g},{b}}}") << QStringLiteral("a b")
                                        << int(ColorizeBit) << QStringLiteral("{0,0,0}a{8,0,0} {16,0,0}b");
    // CheckBoxBits includes Caps Lock, so the letters come out as capitals, and CR LF becomes \n.
    QTest::newRow("line breaks and caps") << QStringLiteral("[{HEX}]") << QStringLiteral("a\r\nb") << int(CheckBoxBits)
                                          << QStringLiteral("[000000]A\n[180000]B");
    // LargerBit alone writes no colour and no mark for the larger letter.
    QTest::newRow("no colour without Colorize")
        << QStringLiteral("&#{hex}") << QStringLiteral("Hi there") << int(LargerBit) << QStringLiteral("Hi there");
    {
        // The longest template, written in full for every change of colour
        // in two turns round the palette: more output than one piece holds.
        const QString longest = QStringLiteral("{hex}").repeated(ColourTemplate::MaxTemplateLength / 5);
        QString fragment;
        QString before;
        // 2 × BoxCount characters take every box of the default palette twice.
        for (int i = 0; i < 2 * PaletteModel::BoxCount; ++i) {
            // Lower case because {hex} is written in lower case.
            const QString hex = HexOf(PaletteModel().ColorOf(i % PaletteModel::BoxCount)).toLower();
            // A run starts only where the colour changes, and the first character always starts
            // one since before is empty. Each start writes the hex once per {hex} in the template.
            if (hex != before)
                fragment += hex.repeated(200);
            fragment += u'x';
            before = hex;
        }
        QTest::newRow("the longest template")
            << longest << QString(2 * PaletteModel::BoxCount, u'x') << int(ColorizeBit) << fragment;
    }
    // Without Colorize no template is written, and "<&>" is written as typed with no escape.
    QTest::newRow("typed text as it is") << QStringLiteral("<{hex}>") << QStringLiteral("<&>") << int(NoBits)
                                         << QStringLiteral("<&>");
    // An empty template writes only the text, even with Colorize on.
    QTest::newRow("empty template") << QString() << QStringLiteral("Hi") << int(ColorizeBit) << QStringLiteral("Hi");
}

// The template goes before each run of one colour, filled in; nothing
// marks the larger letter, and the text is written as typed.
void TestFormats::templateWritesTheUsersNotation()
{
    QFETCH(QString, colourTemplate);
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(QString, fragment);
    ConvertOptions o = OptionsFrom(options);
    // The template travels in the options, not in the format.
    o.colourTemplate = colourTemplate;
    // The extra parentheses keep the commas of the braced recipe out of QCOMPARE's macro
    // arguments.
    QCOMPARE((FragmentRecipe{text, o, PaletteModel(), OutputFormat::Template}.Build()), fragment);
}

void TestFormats::stylesOnEveryCharacter_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("options");
    QTest::addColumn<unsigned>("styles");
    const QList<QPair<const char *, unsigned>> styleSets = {{"bold", BoldStyle},
                                                            {"italic", ItalicStyle},
                                                            {"underline", UnderlineStyle},
                                                            {"strikethrough", StrikeStyle},
                                                            {"all four", EveryStyle}};
    const QList<QPair<const char *, int>> optionSets = {
        {"plain", NoBits}, {"-c", ColorizeBit}, {"-l", LargerBit}, {"-cl", ColorizeBit | LargerBit}};
    // Every format times 5 sets of styles times 4 sets of options.
    for (const FormatInfo &info : OutputFormats()) {
        for (const auto &[styleName, styles] : styleSets) {
            for (const auto &[optionName, bits] : optionSets) {
                QTest::addRow("%s, %s, %s", info.name.data(), styleName, optionName)
                    << int(info.format) << bits << styles;
            }
        }
    }
}

// Every character carries the chosen styles that the medium has, the
// larger letters and the ones after them too, and the characters, colours
// and larger letters are those of the unstyled output.
void TestFormats::stylesOnEveryCharacter()
{
    QFETCH(int, format);
    QFETCH(int, options);
    QFETCH(unsigned, styles);
    const QStringList texts = {
        QStringLiteral("Hi there, 12 a,5 x"),
        QStringLiteral("one\r\ntwo\r\n\r\nthree\r\n"),
        QStringLiteral("\r\na b\rc\nd "),
        QString::fromUcs4(U"\U0001F3A8 ok \U0001F44D\U0001F3FD!"),
        QString(),
    };
    // The stretched sequence is checked only when colours are on; without them the sequence
    // changes nothing that can be read.
    QList<ColourSequence> sequences{ColourSequence::Cycle};
    if (options & ColorizeBit)
        sequences.append(ColourSequence::StretchLine);
    for (const QString &text : texts) {
        for (const ColourSequence sequence : sequences) {
            ConvertOptions plain = OptionsFrom(options);
            plain.sequence = sequence;
            // A template is set so the Template format has a notation to write. The styled and
            // unstyled runs share it.
            plain.colourTemplate = QStringLiteral("&#{hex}");
            const QString unstyled = FragmentRecipe{text, plain, unevenPalette(), OutputFormat(format)}.Build();
            const QString out =
                FragmentRecipe{text, WithStyles(plain, styles), unevenPalette(), OutputFormat(format)}.Build();
            // Template output must ignore the styles entirely.
            if (OutputFormat(format) == OutputFormat::Template) {
                QCOMPARE(out, unstyled); // the user's notation has no styles
                continue;
            }
            const QList<Seen> before = ReadFormat(OutputFormat(format), unstyled);
            const QList<Seen> seen = ReadFormat(OutputFormat(format), out);
            // The styled output's entries must be the unstyled ones with the styles the medium
            // has, as withStylesSeen derives them.
            const QList<Seen> expected = withStylesSeen(OutputFormat(format), before, styles);
            QVERIFY2(seen == expected,
                     qPrintable(QStringLiteral("\nseen:     %1\nexpected: %2\noutput: %3")
                                    .arg(Describe(seen), Describe(expected), out)));
            // The unstyled output must read as having no styles, so a reader that reported styles
            // everywhere could not pass this test.
            QVERIFY(std::none_of(before.begin(), before.end(), [](const Seen &s) { return s.styles != NoStyle; }));
        }
    }
}

void TestFormats::stylesAsEachFormatWritesThem_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<unsigned>("styles");
    QTest::addColumn<QString>("expected");

    // The default palette: box 0 black, box 1 #080000, box 2 #100000.
    const int cl = ColorizeBit | LargerBit;
    // Font opens one tag per style before the text and, like its font tags, never closes them.
    QTest::newRow("font, all four") << int(OutputFormat::Font) << "Hi" << int(ColorizeBit) << unsigned(EveryStyle)
                                    << QStringLiteral("<b><i><u><s><font color=\"000000\">H<font color=\"080000\">i");
    // Chosen bold does not replace the size tags of the larger letter here.
    QTest::newRow("font, bold, larger letters")
        << int(OutputFormat::Font) << "Hi" << cl << unsigned(BoldStyle)
        << QStringLiteral("<b><font color=\"000000\"><font size=+1>H<font color=\"080000\"><font size=-1>i");
    QTest::newRow("font, empty") << int(OutputFormat::Font) << "" << cl << unsigned(EveryStyle) << QString();
    // One outer span holds all styles; underline and line-through share a single text-decoration.
    QTest::newRow("css, all four")
        << int(OutputFormat::Css) << "Hi" << cl << unsigned(EveryStyle)
        << QStringLiteral("<span style=\"font-weight:bold;font-style:italic;text-decoration:underline line-through\">"
                          "<span style=\"color:#000000\"><span style=\"font-size:larger\">H</span></span>"
                          "<span style=\"color:#080000\">i</span></span>");
    QTest::newRow("css, underline") << int(OutputFormat::Css) << "a\r\nb" << int(NoBits) << unsigned(UnderlineStyle)
                                    << QStringLiteral("<span style=\"text-decoration:underline\">a<br>b</span>");
    QTest::newRow("css, italic and strikethrough")
        << int(OutputFormat::Css) << "Hi" << int(NoBits) << unsigned(ItalicStyle | StrikeStyle)
        << QStringLiteral("<span style=\"font-style:italic;text-decoration:line-through\">Hi</span>");
    QTest::newRow("css, empty") << int(OutputFormat::Css) << "" << cl << unsigned(EveryStyle) << QString();
    // BBCode wraps the whole text in its style tags and closes them in reverse order.
    QTest::newRow("bbcode, all four")
        << int(OutputFormat::BBCode) << "Hi" << int(ColorizeBit) << unsigned(EveryStyle)
        << QStringLiteral("[b][i][u][s][color=#000000]H[/color][color=#080000]i[/color][/s][/u][/i][/b]");
    QTest::newRow("bbcode, italic, larger letters")
        << int(OutputFormat::BBCode) << "Hi" << int(LargerBit) << unsigned(ItalicStyle)
        << QStringLiteral("[i][size=4]H[/size]i[/i]");
    // All four styles go in one SGR code at the start. With bold chosen, the larger letter gets no
    // bold of its own.
    QTest::newRow("ansi, all four, no bold for the larger letter")
        << int(OutputFormat::Ansi) << "Hi" << cl << unsigned(EveryStyle)
        << QStringLiteral("\x1B[1;3;4;9m\x1B[38;2;0;0;0mH\x1B[38;2;8;0;0mi\x1B[0m");
    // Italic stays on, while 1 and 22 toggle bold for the larger letter inside it.
    QTest::newRow("ansi, italic, larger letters")
        << int(OutputFormat::Ansi) << "Hi" << int(LargerBit) << unsigned(ItalicStyle)
        << QStringLiteral("\x1B[3m\x1B[1mH\x1B[22mi\x1B[0m");
    QTest::newRow("ansi, bold alone, reset")
        << int(OutputFormat::Ansi) << "Hi" << int(NoBits) << unsigned(BoldStyle) << QStringLiteral("\x1B[1mHi\x1B[0m");
    // Unlike the rows without styles, a chosen style is marked and reset even when the text is
    // only a line break.
    QTest::newRow("ansi, line breaks only")
        << int(OutputFormat::Ansi) << "\r\n"
        << int(NoBits) << unsigned(StrikeStyle) << QStringLiteral("\x1B[9m\x1B[0m\n");
    QTest::newRow("ansi, empty") << int(OutputFormat::Ansi) << "" << cl << unsigned(EveryStyle) << QString();
    QTest::newRow("ansi256, underline and strikethrough")
        << int(OutputFormat::Ansi256) << "Hi" << int(ColorizeBit) << unsigned(UnderlineStyle | StrikeStyle)
        << QStringLiteral("\x1B[4;9m\x1B[38;5;16mH\x1B[38;5;232mi\x1B[0m");
    // The styles are written again after every colour code.
    QTest::newRow("hex, all four after every colour") << int(OutputFormat::Hex) << "Hi" << cl << unsigned(EveryStyle)
                                                      << QStringLiteral("&#000000&l&o&n&mH&#080000&l&o&n&mi");
    // The &r that ends the bold larger letter also ends italic, so &o comes again before i.
    QTest::newRow("hex, italic again after &r") << int(OutputFormat::Hex) << "Hi" << cl << unsigned(ItalicStyle)
                                                << QStringLiteral("&#000000&o&lH&r&#080000&oi");
    QTest::newRow("hex, italic, no colour")
        << int(OutputFormat::Hex) << "Hi" << int(LargerBit) << unsigned(ItalicStyle) << QStringLiteral("&o&lH&r&oi");
    // With bold chosen, one &l at the start covers every character, larger letters included.
    QTest::newRow("hex, bold, no colour")
        << int(OutputFormat::Hex) << "a b" << int(LargerBit) << unsigned(BoldStyle) << QStringLiteral("&la b");
    // MiniMessage opens a tag for each style and closes them at the end; <st> is strikethrough.
    QTest::newRow("minimessage, all four") << int(OutputFormat::MiniMessage) << "Hi" << cl << unsigned(EveryStyle)
                                           << QStringLiteral("<b><i><u><st><#000000>H<#080000>i</st></u></i></b>");
    // The larger letter's <b> sits inside the italic.
    QTest::newRow("minimessage, italic, larger letters")
        << int(OutputFormat::MiniMessage) << "Hi" << cl << unsigned(ItalicStyle)
        << QStringLiteral("<i><#000000><b>H</b><#080000>i</i>");
    QTest::newRow("legacy, all four after every colour")
        << int(OutputFormat::Legacy) << "Hi" << cl << unsigned(EveryStyle)
        << QStringLiteral("\u00A7x\u00A70\u00A70\u00A70\u00A70\u00A70\u00A70\u00A7l\u00A7o\u00A7n\u00A7mH"
                          "\u00A7x\u00A70\u00A78\u00A70\u00A70\u00A70\u00A70\u00A7l\u00A7o\u00A7n\u00A7mi");
    // §r after the bold larger letter clears the underline, so §n comes again before i.
    QTest::newRow("legacy, underline again after the reset")
        << int(OutputFormat::Legacy) << "Hi" << int(LargerBit) << unsigned(UnderlineStyle)
        << QStringLiteral("\u00A7n\u00A7lH\u00A7r\u00A7ni");
    // One toggle each for bold, italic, underline and strikethrough comes before the colour. Bold
    // covers the larger letter, so no \x02 surrounds H.
    QTest::newRow("irc, all four") << int(OutputFormat::Irc) << "Hi" << cl << unsigned(EveryStyle)
                                   << QStringLiteral("\x02\x1D\x1F\x1E\x03"
                                                     "01Hi\x0F");
    // Italic and bold are both written again after the line break.
    QTest::newRow("irc, italic again on the next line")
        << int(OutputFormat::Irc) << "a\r\nb" << int(LargerBit) << unsigned(ItalicStyle)
        << QStringLiteral("\x1D\x02"
                          "a\n\x1D\x02"
                          "b\x02\x0F");
    QTest::newRow("irc, bold, no toggle for the larger letter")
        << int(OutputFormat::Irc) << "Hi" << int(LargerBit) << unsigned(BoldStyle)
        << QStringLiteral("\x02"
                          "Hi\x0F");
    // Discord's block has only bold and underline. Chosen bold covers the larger letter, so "Hi"
    // is one run.
    QTest::newRow("discord, all four: bold and underline")
        << int(OutputFormat::Discord) << "Hi" << cl << unsigned(EveryStyle)
        << QStringLiteral("```ansi\n\x1B[0;1;4;30mHi\x1B[0m\n```");
    // After the reset that ends H's bold, underline and the colour are written again.
    QTest::newRow("discord, underline, larger letters")
        << int(OutputFormat::Discord) << "Hi" << cl << unsigned(UnderlineStyle)
        << QStringLiteral("```ansi\n\x1B[1;4;30mH\x1B[0;4;30mi\x1B[0m\n```");
    // Without colour, the underline stands alone and is written again after each reset.
    QTest::newRow("discord, underline, no colour")
        << int(OutputFormat::Discord) << "Hi" << int(LargerBit) << unsigned(UnderlineStyle)
        << QStringLiteral("```ansi\n\x1B[4m\x1B[1mH\x1B[0m\x1B[4mi\x1B[0m\n```");
    // Italic and strikethrough are dropped, so nothing is marked.
    QTest::newRow("discord, italic and strikethrough: none")
        << int(OutputFormat::Discord) << "Hi" << int(NoBits) << unsigned(ItalicStyle | StrikeStyle)
        << QStringLiteral("```ansi\nHi\n```");
    // Pango puts all four styles as attributes of one outer span.
    QTest::newRow("pango, all four")
        << int(OutputFormat::Pango) << "Hi" << cl << unsigned(EveryStyle)
        << QStringLiteral("<span weight=\"bold\" style=\"italic\" underline=\"single\" strikethrough=\"true\">"
                          "<span foreground=\"#000000\"><big>H</big></span><span foreground=\"#080000\">i</span>"
                          "</span>");
    QTest::newRow("pango, strikethrough") << int(OutputFormat::Pango) << "Hi" << int(NoBits) << unsigned(StrikeStyle)
                                          << QStringLiteral("<span strikethrough=\"true\">Hi</span>");
    // The user's notation has no styles, so only the template is written.
    QTest::newRow("template, none") << int(OutputFormat::Template) << "Hi" << cl << unsigned(EveryStyle)
                                    << QStringLiteral("&#000000H&#080000i");
}

// A short text in each format, with the choices each notation makes.
void TestFormats::stylesAsEachFormatWritesThem()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(unsigned, styles);
    QFETCH(QString, expected);
    // WithStyles adds the chosen styles to the options from the bits.
    ConvertOptions o = WithStyles(OptionsFrom(options), styles);
    // The Template row needs a notation; the other formats are given it too.
    o.colourTemplate = QStringLiteral("&#{hex}");
    QCOMPARE((FragmentRecipe{text, o, PaletteModel(), OutputFormat(format)}.Build()), expected);
}

// Builds main with a QCoreApplication and no GUI. The moc include follows because the Q_OBJECT
// class is declared in this file.
QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
