// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Palette files in the GIMP format: what we write, what we read from
// ourselves and from other programs, and what we refuse, with the line.

#include "palette/palettefile.h"
#include "palette/palettemodel.h"
#include "support/palettefixtures.h"

#include <QTest>

Q_DECLARE_METATYPE(Rgb)

// Found by QCOMPARE through argument-dependent lookup.
char *toString(const Rgb &c)
{
    return QTest::toString(QStringLiteral("(%1,%2,%3)").arg(c.red).arg(c.green).arg(c.blue));
}

namespace {

QByteArray gpl(const QByteArray &body)
{
    // Puts the header line in front of a row's body, so each row states only what follows it:
    // gpl("1 2 3\n") gives "GIMP Palette\n1 2 3\n".
    return QByteArrayLiteral("GIMP Palette\n") + body;
}

// Sixteen colours as GIMP saves them: its own "Columns:" and a "#" line,
// right-aligned numbers, names with spaces.
const QByteArray SixteenColours = QByteArrayLiteral("GIMP Palette\n"
                                                    "Name: Sixteen\n"
                                                    "Columns: 4\n"
                                                    "#\n"
                                                    "  0   0   0\tBlack\n"
                                                    "128   0   0\tDark Red\n"
                                                    "  0 128   0\tDark Green\n"
                                                    "128 128   0\tOlive\n"
                                                    "  0   0 128\tNavy\n"
                                                    "128   0 128\tPurple\n"
                                                    "  0 128 128\tTeal\n"
                                                    "192 192 192\tSilver\n"
                                                    "128 128 128\tGrey\n"
                                                    "255   0   0\tRed\n"
                                                    "  0 255   0\tLime\n"
                                                    "255 255   0\tYellow\n"
                                                    "  0   0 255\tBlue\n"
                                                    "255   0 255\tFuchsia\n"
                                                    "  0 255 255\tAqua\n"
                                                    "255 255 255\tWhite\n");

} // namespace

// Tests FormatPaletteFile and ParsePaletteFile through PaletteFileContent. Each *_data slot fills
// a table, and QTest runs the slot of the same name once per row.
class TestPaletteFile : public QObject
{
    Q_OBJECT

private slots:
    // Writing
    void formatWritesGimpText();
    void formatNameIsOneLine_data();
    void formatNameIsOneLine();

    // Reading
    void roundTripKeepsEveryBoxAndTheEndBox_data();
    void roundTripKeepsEveryBoxAndTheEndBox();
    void readsWhatOtherProgramsWrite_data();
    void readsWhatOtherProgramsWrite();
    void readsSixteenColoursFromGimp();
    void readsEveryColourOfALongPalette();
    void sizeLimitIsOneMebibyte();

    // Refusing
    void malformed_data();
    void malformed();
};

void TestPaletteFile::formatWritesGimpText()
{
    // A default model with box 1 and the end box changed, so the output shows a colour that was
    // set and the end box comment.
    PaletteModel model;
    model.SetColor(1, Rgb{255, 17, 5});
    model.SetEndBox(40);
    const QByteArray bytes = FormatPaletteFile(model, QStringLiteral("Sunset"));

    const QList<QByteArray> lines = bytes.split('\n');
    // There are five header lines and one line per box, and split leaves one empty piece after the
    // final LF. With 64 boxes that makes 5 + 64 + 1 = 70 pieces.
    QCOMPARE(lines.size(), 5 + PaletteModel::BoxCount + 1); // and the empty piece after the last LF
    // The header order is fixed: name, "Columns: 8", end box comment, bare "#". Each box follows
    // as three numbers right-aligned to width 3, a tab and "Box n".
    QCOMPARE(lines.mid(0, 8),
             (QList<QByteArray>{"GIMP Palette", "Name: Sunset", "Columns: 8", "# Huewhirler end box: 40", "#",
                                "  0   0   0\tBox 0", "255  17   5\tBox 1", " 16   0   0\tBox 2"}));
    // Index 5 + 63 is the last box, so the boxes run on from the sixth piece with none left out.
    QCOMPARE(lines.at(5 + 63), QByteArray("  0   0   0\tBox 63"));
    QVERIFY(lines.constLast().isEmpty());
    // Only LF ends lines, and no byte-order mark is written.
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
}

void TestPaletteFile::formatNameIsOneLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("nameLine");

    QTest::newRow("plain") << "Sunset" << QByteArray("Name: Sunset");
    QTest::newRow("spaces kept") << "Deep Sea 2" << QByteArray("Name: Deep Sea 2");
    // A line break in the name becomes a space, so the name can never start a second line that a
    // parser might read as a colour.
    QTest::newRow("LF") << "two\nlines" << QByteArray("Name: two lines");
    // CR, LF and tab each become one space, so CR LF leaves two spaces between "a" and "b".
    QTest::newRow("CR LF and tab") << "a\r\nb\tc" << QByteArray("Name: a  b c");
    // The Unicode line separator counts as a line break as well.
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QByteArray("Name: a b");
    // Letters outside ASCII are written as UTF-8 bytes.
    QTest::newRow("UTF-8") << QStringLiteral("Gr\u00FCn") << QByteArray("Name: Gr\xC3\xBCn");
    // An empty name, or one holding only a line break, falls back to "Huewhirler".
    QTest::newRow("empty") << "" << QByteArray("Name: Huewhirler");
    QTest::newRow("only a line break") << "\n" << QByteArray("Name: Huewhirler");
}

void TestPaletteFile::formatNameIsOneLine()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, nameLine);

    const QByteArray bytes = FormatPaletteFile(PaletteModel(), name);
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.at(1), nameLine);
    // "Columns: 8" on the third line proves the name took exactly one line.
    QCOMPARE(lines.at(2), QByteArray("Columns: 8"));
    // Whatever the name, the output must parse back without error.
    QVERIFY(ParsePaletteFile(bytes).IsValid());
}

void TestPaletteFile::roundTripKeepsEveryBoxAndTheEndBox_data()
{
    QTest::addColumn<int>("endBox");

    // 1 and 63 are the two ends of the range the parser accepts for an end box; 17 lies between
    // them.
    QTest::newRow("end box 1") << 1;
    QTest::newRow("end box 17") << 17;
    QTest::newRow("end box 63") << 63;
}

void TestPaletteFile::roundTripKeepsEveryBoxAndTheEndBox()
{
    QFETCH(int, endBox);

    const PaletteModel model = distinctPalette(endBox);
    // Formats and then parses, so everything the writer emits must be accepted and carry back the
    // same 64 colours.
    const PaletteFileContent content = ParsePaletteFile(FormatPaletteFile(model, QStringLiteral("x")));

    QVERIFY2(content.IsValid(), qPrintable(content.ErrorText()));
    QCOMPARE(content.colors, ColorsOf(model));
    // value_or(-1) turns a missing end box into a plain mismatch, since -1 is never a valid end
    // box.
    QCOMPARE(content.endBox.value_or(-1), endBox);
}

void TestPaletteFile::readsWhatOtherProgramsWrite_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Rgb>>("colors");
    QTest::addColumn<int>("endBox"); // -1: none named

    // The two colours every row must yield, whatever surrounds them.
    const QList<Rgb> two{Rgb{1, 2, 3}, Rgb{255, 128, 0}};

    QTest::newRow("LF") << gpl("Name: n\nColumns: 2\n#\n1 2 3\tA\n255 128 0\tB\n") << two << -1;
    // Lines may also end in CR LF, or in a lone CR as in the next row.
    QTest::newRow("CR LF") << QByteArray("GIMP Palette\r\nName: n\r\n1 2 3\tA\r\n255 128 0\tB\r\n") << two << -1;
    QTest::newRow("lone CR") << QByteArray("GIMP Palette\rName: n\r1 2 3\tA\r255 128 0\tB\r") << two << -1;
    // A byte-order mark before the header is skipped.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFGIMP Palette\n1 2 3\n255 128 0\n") << two << -1;
    QTest::newRow("no Name or Columns") << gpl("1 2 3\tA\n255 128 0\tB\n") << two << -1;
    // Header fields may come in any order, and "Columns: 0" is accepted.
    QTest::newRow("Columns before Name") << gpl("Columns: 0\nName: n\n1 2 3\n255 128 0\n") << two << -1;
    // Blank lines, lines of spaces and lines starting with "#" are skipped. That includes "#255
    // 255 255", which would otherwise be a colour.
    QTest::newRow("blank lines and comments between")
        << gpl("\n# made by hand\n1 2 3\n\n   \n#255 255 255\n255 128 0\n\n") << two << -1;
    QTest::newRow("right-aligned, leading spaces") << gpl("  1   2   3\tA\n255 128   0\tB\n") << two << -1;
    // Tabs separate numbers just as spaces do; the second colour line even starts with one.
    QTest::newRow("tabs between the numbers") << gpl("1\t2\t3\tA\n\t255\t128\t0\n") << two << -1;
    // After the three numbers, the rest of the line is a name, whether a tab or a space comes
    // before it.
    QTest::newRow("names with spaces, or none")
        << gpl("1 2 3\tDeep Sky Blue 2\n255 128 0 Untitled colour\n") << two << -1;
    // Only the first three numbers count: "4 5 6" after the tab is a name. An empty name after a
    // tab is allowed.
    QTest::newRow("name that looks like numbers") << gpl("1 2 3\t4 5 6\n255 128 0\t\n") << two << -1;
    // Spaces and tabs after "GIMP Palette" still match the header.
    QTest::newRow("trailing spaces after the header") << QByteArray("GIMP Palette  \t\n1 2 3\n255 128 0") << two << -1;
    QTest::newRow("no line end at the end") << gpl("1 2 3\n255 128 0") << two << -1;
    // Leading zeros and a plus sign are accepted, so "001 +2 03" reads as 1, 2, 3.
    QTest::newRow("leading zeros and a plus") << gpl("001 +2 03\n255 128 000\n") << two << -1;

    // The end box comes from a comment with the program's own prefix.
    QTest::newRow("our end box comment") << gpl("# Huewhirler end box: 5\n1 2 3\n255 128 0\n") << two << 5;
    // Spaces inside the end box comment are optional.
    QTest::newRow("end box comment without spaces") << gpl("#Huewhirler end box:12\n1 2 3\n255 128 0\n") << two << 12;
    // The comment may come after the colours.
    QTest::newRow("end box comment after the colours")
        << gpl("1 2 3\n255 128 0\n# Huewhirler end box: 63\n") << two << 63;
    // Without the program's prefix, the comment is an ordinary comment and sets no end box.
    QTest::newRow("someone else's end box comment") << gpl("# end box: 5\n1 2 3\n255 128 0\n") << two << -1;
}

void TestPaletteFile::readsWhatOtherProgramsWrite()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Rgb>, colors);
    QFETCH(int, endBox);

    const PaletteFileContent content = ParsePaletteFile(bytes);
    // ErrorText goes into the failure report, so a refused row shows why.
    QVERIFY2(content.IsValid(), qPrintable(content.ErrorText()));
    QCOMPARE(content.colors, colors);
    QCOMPARE(content.endBox.value_or(-1), endBox);
}

void TestPaletteFile::readsSixteenColoursFromGimp()
{
    // GIMP's own output: four columns, a bare "#" line and names of several words.
    const PaletteFileContent content = ParsePaletteFile(SixteenColours);
    QVERIFY2(content.IsValid(), qPrintable(content.ErrorText()));
    QCOMPARE(content.colors.size(), 16);
    QCOMPARE(content.colors.at(0), (Rgb{0, 0, 0}));
    QCOMPARE(content.colors.at(1), (Rgb{128, 0, 0}));
    QCOMPARE(content.colors.at(7), (Rgb{192, 192, 192}));
    QCOMPARE(content.colors.at(15), (Rgb{255, 255, 255}));
    // GIMP writes no end box comment, so none is set.
    QVERIFY(!content.endBox);
}

void TestPaletteFile::readsEveryColourOfALongPalette()
{
    QByteArray bytes = gpl("Name: Long\nColumns: 16\n#\n");
    QList<Rgb> expected;
    // Each colour is red i % 256, green i / 256, blue 255 - i % 256. For example i = 299 gives
    // (43, 1, 212), so green tells the second lap from the first.
    for (int i = 0; i < 300; ++i) {
        const Rgb c{ColorComponent(i % 256), ColorComponent(i / 256), ColorComponent(255 - i % 256)};
        expected.append(c);
        bytes += QByteArray::number(c.red) + ' ' + QByteArray::number(c.green) + ' ' + QByteArray::number(c.blue)
            + "\tColour " + QByteArray::number(i) + '\n';
    }

    const PaletteFileContent content = ParsePaletteFile(bytes);
    QVERIFY2(content.IsValid(), qPrintable(content.ErrorText()));
    QCOMPARE(content.colors, expected); // all of them, in order: the editor takes the first 64
    QVERIFY(!content.endBox);
}

void TestPaletteFile::sizeLimitIsOneMebibyte()
{
    // 1024 * 1024 = 1048576 bytes.
    QCOMPARE(MaxPaletteFileBytes, qint64(1024 * 1024));
    // The last line starts with "#", so the padding after it is one long comment and adds no
    // colour.
    QByteArray bytes = gpl("1 2 3\n#");
    // gpl("1 2 3\n#") is 20 bytes, so 1048556 'x' bytes bring the file to exactly 1048576.
    bytes += QByteArray(MaxPaletteFileBytes - bytes.size(), 'x');
    QCOMPARE(bytes.size(), MaxPaletteFileBytes);

    // A file of exactly the limit is accepted.
    const PaletteFileContent atLimit = ParsePaletteFile(bytes);
    QVERIFY2(atLimit.IsValid(), qPrintable(atLimit.ErrorText()));
    QCOMPARE(atLimit.colors, QList<Rgb>{(Rgb{1, 2, 3})});

    // One byte more is refused with a message that names no line.
    const PaletteFileContent over = ParsePaletteFile(bytes + 'x');
    QCOMPARE(over.ErrorText(), QStringLiteral("the file is larger than 1 MiB, too big for a palette."));
}

void TestPaletteFile::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QString header = QStringLiteral("line 1: the first line must read \"GIMP Palette\".");
    // The header is compared with its exact case, so "GIMP palette" fails.
    QTest::newRow("wrong header") << QByteArray("GIMP palette\n0 0 0\n") << 1 << header;
    QTest::newRow("another format") << QByteArray("JASC-PAL\r\n0100\r\n1\r\n0 0 0\r\n") << 1 << header;
    // The header must be the first line; a blank line before it does not count.
    QTest::newRow("header not first") << QByteArray("\nGIMP Palette\n0 0 0\n") << 1 << header;
    QTest::newRow("empty file") << QByteArray() << 1 << header;

    QTest::newRow("blue missing") << gpl("Name: x\n10 20\n") << 3
                                  << QStringLiteral("line 3: the blue value is missing.");
    // Only the first missing value is named: green, not blue as well.
    QTest::newRow("green and blue missing")
        << gpl("1 2 3\n10\n") << 3 << QStringLiteral("line 3: the green value is missing.");
    // A name after a tab following two numbers is reported as a missing blue value, not quoted as
    // a bad number.
    QTest::newRow("blue missing before a name")
        << gpl("10 20\tDark red\n") << 2 << QStringLiteral("line 2: the blue value is missing.");
    QTest::newRow("blue missing before a one-word name")
        << gpl("1 2\tRed\n") << 2 << QStringLiteral("line 2: the blue value is missing.");
    // The bad value is quoted as it stands, markup included.
    QTest::newRow("markup in a value is quoted as it stands")
        << gpl("0 <h1>Big</h1> 0\n") << 2
        << QStringLiteral("line 2: the green value \"<h1>Big</h1>\" is not a whole number.");
    QTest::newRow("256") << gpl("1 2 3\n4 5 6\n256 0 0\n") << 4
                         << QStringLiteral("line 4: the red value 256 is outside 0-255.");
    QTest::newRow("blue 300 on line 7") << gpl("Name: x\nColumns: 8\n#\n0 0 0\n0 0 0\n0 0 300\tname\n") << 7
                                        << QStringLiteral("line 7: the blue value 300 is outside 0-255.");
    QTest::newRow("negative") << gpl("0 -1 0\n") << 2 << QStringLiteral("line 2: the green value -1 is outside 0-255.");
    // An out-of-range value is shown without quotes and cut to its first 17 characters plus "...",
    // here 12345678901234567...
    QTest::newRow("far too large") << gpl("0 0 123456789012345678901234567890\n") << 2
                                   << QStringLiteral("line 2: the blue value 12345678901234567... is outside 0-255.");
    QTest::newRow("not a number") << gpl("0 0 x\n") << 2
                                  << QStringLiteral("line 2: the blue value \"x\" is not a whole number.");
    QTest::newRow("decimal") << gpl("0.5 0 0\n") << 2
                             << QStringLiteral("line 2: the red value \"0.5\" is not a whole number.");
    QTest::newRow("sign alone") << gpl("- 0 0\n") << 2
                                << QStringLiteral("line 2: the red value \"-\" is not a whole number.");
    // With no space between number and name, the whole token is quoted.
    QTest::newRow("name glued to the number")
        << gpl("0 0 255Blue\n") << 2 << QStringLiteral("line 2: the blue value \"255Blue\" is not a whole number.");
    // CR LF ends one line, and blank lines count: header 1, blank 2, comment 3, colour 4, blank 5,
    // bad value 6.
    QTest::newRow("line counted with CR LF and blank lines")
        << QByteArray("GIMP Palette\r\n\r\n# c\r\n1 2 3\r\n\r\n1 2 300\r\n") << 6
        << QStringLiteral("line 6: the blue value 300 is outside 0-255.");
    // The parser keeps checking past the 64 colours. The good lines are 2 to 65, so the fault is
    // on 66.
    QTest::newRow("fault after 64 good colours") << gpl(QByteArray("1 1 1\n").repeated(64) + "1 1\n") << 66
                                                 << QStringLiteral("line 66: the blue value is missing.");

    const QString binary = QStringLiteral("the file holds binary data (a NUL byte), not text.");
    // The explicit length 13 keeps the NUL and the bytes after it in the array.
    QTest::newRow("NUL on line 3") << gpl(QByteArray("0 0 0\n0 0\0 0\n", 13)) << 3
                                   << QStringLiteral("line 3: ") + binary;
    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << 3
                             << QStringLiteral("line 3: ") + binary;

    QTest::newRow("too big") << gpl(QByteArray("0 0 0\n").repeated(200000)) << 0
                             << QStringLiteral("the file is larger than 1 MiB, too big for a palette.");

    const QString none = QStringLiteral("the file holds no colours.");
    QTest::newRow("header alone") << QByteArray("GIMP Palette\n") << 0 << none;
    // Name, Columns, comments and even an end box comment add no colour.
    QTest::newRow("header, name, columns, comments")
        << gpl("Name: Empty\nColumns: 8\n#\n# Huewhirler end box: 5\n\n") << 0 << none;

    // The end box must lie from 1 to 63. It is quoted as written and reported on the comment's own
    // line.
    QTest::newRow("end box 0") << gpl("# Huewhirler end box: 0\n1 2 3\n") << 2
                               << QStringLiteral("line 2: the end box \"0\" is not a box from 1 to 63.");
    QTest::newRow("end box 64") << gpl("1 2 3\n# Huewhirler end box: 64\n") << 3
                                << QStringLiteral("line 3: the end box \"64\" is not a box from 1 to 63.");
    QTest::newRow("end box not a number") << gpl("# Huewhirler end box: last\n1 2 3\n") << 2
                                          << QStringLiteral("line 2: the end box \"last\" is not a box from 1 to 63.");
}

void TestPaletteFile::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, message);

    const PaletteFileContent content = ParsePaletteFile(bytes);
    // A refused file carries no colours and no end box, even when good colour lines came before
    // the fault.
    QVERIFY(!content.IsValid());
    QCOMPARE(content.errorLine, line);
    QCOMPARE(content.ErrorText(), message);
    QVERIFY(content.colors.isEmpty());
    QVERIFY(!content.endBox);
}

QTEST_GUILESS_MAIN(TestPaletteFile)
#include "tst_palettefile.moc"
