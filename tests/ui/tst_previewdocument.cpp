// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The preview's page built straight from a classic fragment is the page Qt
// reads from the fragment's HTML: the same characters with the same
// formats, the same page around them and the same layout. Where a text
// holds what a browser reads otherwise, the page is left to the HTML.

#include "html/buildhtml.h"
#include "palette/palettemodel.h"
#include "preview/pagewriter.h"
#include "support/optionbits.h"
#include "ui/previewwindow/previewdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QtTest>

#include <memory>

namespace {

using Document = std::unique_ptr<QTextDocument>;

PaletteModel testPalette()
{
    PaletteModel palette;
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        palette.SetColor(box, Rgb{quint8(box * 4), quint8(255 - box * 3), quint8(box * 37 % 256)});
    palette.SetEndBox(PaletteModel::BoxCount - 1);
    return palette;
}

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor goes
// one past `position` to read the character at `position` itself.
QTextCharFormat formatOfCharacter(QTextDocument *document, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

// Each slot pair is data-driven: the `_data` slot fills rows of texts, and the matching test runs
// every row once for each option set.
class TestPreviewDocument : public QObject
{
    Q_OBJECT

private slots:
    void sameAsReadFromHtml_data();
    void sameAsReadFromHtml();
    void leftToTheHtml_data();
    void leftToTheHtml();
};

void TestPreviewDocument::sameAsReadFromHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one letter") << QStringLiteral("a");
    QTest::newRow("words") << QStringLiteral("Hello world, this is it.");
    // Lines end in CRLF, so both pages must split them into the same blocks; the block count is
    // compared as well as the plain text.
    QTest::newRow("lines") << QStringLiteral("Hi yo\r\nab\r\nlast line");
    QTest::newRow("digits and signs") << QStringLiteral("1 + 2 = 3; \"quoted\" 'too' > less?");
    QTest::newRow("accents and sharp s") << QStringLiteral("Straße über élan");
    QTest::newRow("outside the BMP") << QStringLiteral("smile \U0001F600 now");
    QTest::newRow("right to left") << QStringLiteral("abc \u05E9\u05DC\u05D5\u05DD def");
    QTest::newRow("joined script") << QStringLiteral("\u0645\u0631\u062D\u0628\u0627 world");
    // One 300-letter word with nowhere to break, wider than either test width, so both layouts
    // must break it inside the word.
    QTest::newRow("no spaces") << QString(300, u'w');
    QTest::newRow("two spaces") << QStringLiteral("a  b");
    QTest::newRow("space first") << QStringLiteral(" a");
    QTest::newRow("space last") << QStringLiteral("a ");
    QTest::newRow("blank line") << QStringLiteral("a\r\n\r\nb");
    QTest::newRow("space before a line break") << QStringLiteral("a \r\nb");
    QTest::newRow("only spaces") << QStringLiteral("   ");
    // An empty text gives no characters to compare, but the block count, block format, frame
    // format and size checks still run.
    QTest::newRow("nothing") << QString();
    // Deeper than a browser nests: past 512 open elements the letters after
    // a size tag show an older colour (NestedLooks), on either page.
    QString words;
    // Words are added until the text reaches at least 2000 characters, so it always ends on a
    // whole sentence.
    while (words.size() < 2000)
        words += QStringLiteral("Hello world, this is a text of words. ");
    QTest::newRow("past the depth a browser nests to") << words;
}

void TestPreviewDocument::sameAsReadFromHtml()
{
    QFETCH(QString, text);
    const PaletteModel palette = testPalette();
    const QFont font = PreviewPageFont();
    // Runs from NoBits through CheckBoxBits inclusive; OptionsFrom turns each number into one set
    // of the check boxes' options.
    for (int bits = NoBits; bits <= CheckBoxBits; ++bits) {
        const ConvertOptions options = OptionsFrom(bits);
        const QString fragment = BuildHtml(text, options, palette);
        const Document built(MakeClassicPreviewDocument(text, fragment, font));
        // A null document means the builder gave up and left the page to the HTML, which no text
        // in this table should cause.
        QVERIFY2(built, qPrintable(QStringLiteral("options %1: left to the HTML").arg(bits)));
        const Document read(MakePreviewDocument(PreviewHtml(fragment), font));

        // Plain text is compared first, so the loop below indexes the same characters on both
        // pages.
        const QString shown = read->toPlainText();
        QCOMPARE(built->toPlainText(), shown);
        QCOMPARE(built->blockCount(), read->blockCount());
        for (int i = 0; i < shown.size(); ++i) {
            // Whole property maps are compared, so any format property set on one page only fails
            // the row, and the message names the option set and the character.
            const auto builtFormat = formatOfCharacter(built.get(), i).properties();
            const auto readFormat = formatOfCharacter(read.get(), i).properties();
            QVERIFY2(builtFormat == readFormat,
                     qPrintable(QStringLiteral("options %1, character %2").arg(bits).arg(i)));
        }
        // Only the first block's format is compared, together with the root frame's margins and
        // other frame properties.
        QCOMPARE(built->begin().blockFormat().properties(), read->begin().blockFormat().properties());
        QCOMPARE(built->rootFrame()->frameFormat().properties(), read->rootFrame()->frameFormat().properties());
        // At 120 the lines wrap often and at 530 less often; equal document sizes at both widths
        // mean both pages break lines in the same places.
        for (const qreal width : {120.0, 530.0}) {
            built->setTextWidth(width);
            read->setTextWidth(width);
            QCOMPARE(built->documentLayout()->documentSize(), read->documentLayout()->documentSize());
        }
    }
}

void TestPreviewDocument::leftToTheHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << QStringLiteral("x<b>y</b>");
    QTest::newRow("character reference") << QStringLiteral("a&amp;b");
    QTest::newRow("tab") << QStringLiteral("a\tb");
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b");
    QTest::newRow("control character") << QStringLiteral("a\u0001b");
}

// Each option set must give a null built document, because these texts hold markup, references or
// characters a browser reads other than as plain letters.
void TestPreviewDocument::leftToTheHtml()
{
    QFETCH(QString, text);
    const PaletteModel palette = testPalette();
    for (int bits = NoBits; bits <= CheckBoxBits; ++bits) {
        const QString fragment = BuildHtml(text, OptionsFrom(bits), palette);
        const Document built(MakeClassicPreviewDocument(text, fragment, PreviewPageFont()));
        QVERIFY2(!built, qPrintable(QStringLiteral("options %1").arg(bits)));
    }
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestPreviewDocument)
#include "tst_previewdocument.moc"
