// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The conversion engine and its sinks: the count, the string and the UTF-8
// bytes are one fragment, however the text is cut and however the output
// is cut into pieces.
#include "html/buildhtml.h"
#include "html/conversion.h"
#include "html/fragmentsink.h"
#include "output/savecommands.h"
#include "palette/palettemodel.h"
#include "support/codepoints.h"
#include "support/optionbits.h"
#include "support/palettefixtures.h"
#include "support/savedfiles.h"

#include <QList>
#include <QTest>

namespace {

// Every BMP code point, lone surrogates included, then a sample of the
// other planes and a pair split by a CR LF.
QString everyCodePoint()
{
    QString text;
    for (char32_t c = 1; c < 0x10000; ++c)
        text += QChar(char16_t(c));
    for (char32_t c = 0x10000; c <= 0x10FFFF; c += 0x0FFF) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    }
    text += QChar(QChar::highSurrogate(0x1F600));
    text += QStringLiteral("\r\n");
    text += QChar(QChar::lowSurrogate(0x1F600));
    return text;
}

// Takes the bytes in the pieces they come in.
class PieceSink : public ByteSink
{
public:
    explicit PieceSink(int refuseAfter = -1)
        : m_refuseAfter(refuseAfter)
    { }
    bool TakeBytes(QByteArrayView bytes) override
    {
        if (m_refuseAfter >= 0 && pieces.size() >= m_refuseAfter)
            return false;
        pieces.append(bytes.toByteArray());
        return true;
    }
    QByteArray Joined() const { return pieces.join(); }

    QList<QByteArray> pieces;

private:
    int m_refuseAfter;
};

} // namespace

class TestConversion : public QObject
{
    Q_OBJECT

private slots:
    void sinksAgree_data();
    void sinksAgree();
    void utf8OfLoneSurrogatesIsAsQtWritesIt();
    void utf8OfMixedUnitsIsAsQtWritesIt_data();
    void utf8OfMixedUnitsIsAsQtWritesIt();
    void anyCutOfTheTextGivesTheSameFragment_data();
    void anyCutOfTheTextGivesTheSameFragment();
    void fileBytesAcrossPieceBoundaries_data();
    void fileBytesAcrossPieceBoundaries();
    void refusedPieceStopsTheConversion();
    void wholeStringIsAllocatedExactly();
};

void TestConversion::sinksAgree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    const QList<QPair<const char *, QString>> texts = {
        {"empty", QString()},
        {"Hi", QStringLiteral("Hi")},
        {"words and line breaks", QStringLiteral("a b\r\nc  d\r\n\r\ne\tf")},
        {"emoji and accents", FromUcs4(U"Gr\u00FC\u00DFe \U0001F3A8\U0001F44D\U0001F3FD \u00DF\u0131")},
        {"every code point", everyCodePoint()},
    };
    for (const auto &[name, text] : texts) {
        for (int bits = 0; bits < 8; ++bits)
            QTest::addRow("%s, options %d", name, bits) << text << bits;
    }
}

void TestConversion::sinksAgree()
{
    QFETCH(QString, text);
    QFETCH(int, options);
    const FragmentRecipe recipe{text, OptionsFrom(options), distinctPalette(37)};

    const QString built = recipe.Build();
    QCOMPARE(built, BuildHtml(text, recipe.options, recipe.palette));
    QCOMPARE(recipe.Length(), built.size());
    QCOMPARE(FragmentLength(text, recipe.options), built.size());
    PieceSink bytes;
    QVERIFY(recipe.WriteUtf8(bytes));
    QCOMPARE(bytes.Joined(), built.toUtf8());
}

void TestConversion::utf8OfLoneSurrogatesIsAsQtWritesIt()
{
    const QString text = QString(QChar(0xD800)) + u'a' + QChar(0xDC00) + QChar(0xDBFF);
    char buffer[64];
    char *end = Utf8Sink::Encode(text, buffer);
    QCOMPARE(QByteArray(buffer, end - buffer), text.toUtf8());
    QCOMPARE(QByteArray(buffer, end - buffer), QByteArray("?a??"));
}

// Texts made of units drawn from an alphabet, so that the encoder's blocks
// of ASCII and of units below U+0800 start and end at every place and meet
// every kind of unit at their edges.
void TestConversion::utf8OfMixedUnitsIsAsQtWritesIt_data()
{
    QTest::addColumn<QString>("alphabet");
    const QChar high(0xD83D), low(0xDE00);
    QTest::addRow("ASCII") << QStringLiteral("ab<\"#");
    QTest::addRow("two bytes") << QStringLiteral("\u00A7\u00E9\u0080\u07FF\u0400");
    QTest::addRow("section codes") << QStringLiteral("\u00A7x0a");
    QTest::addRow("ASCII and two bytes") << QStringLiteral("a\u007F\u0080\u07FF\u00E9 ");
    QTest::addRow("two and three bytes") << QStringLiteral("\u00E9\u0800\u65E5\uFFFD\u07FF");
    QTest::addRow("pairs among two bytes") << QStringLiteral("\u00A7a") + high + low;
    QTest::addRow("lone halves among two bytes") << QStringLiteral("\u00A7a") + high + low + low + high;
    QTest::addRow("everything") << QStringLiteral("a\u00A7\u0800\uFFFF\u0000") + high + low;
}

void TestConversion::utf8OfMixedUnitsIsAsQtWritesIt()
{
    QFETCH(QString, alphabet);
    quint32 seed = 12345;
    const auto next = [&seed](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const quint32 length = next(80);
        for (quint32 i = 0; i < length; ++i)
            text += alphabet[next(quint32(alphabet.size()))];
        QByteArray bytes(3 * text.size() + 1, '\0');
        char *const end = Utf8Sink::Encode(text, bytes.data());
        bytes.truncate(end - bytes.data());
        QVERIFY2(bytes == text.toUtf8(), qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void TestConversion::anyCutOfTheTextGivesTheSameFragment_data()
{
    QTest::addColumn<int>("options");
    for (int bits = 0; bits < 8; ++bits)
        QTest::addRow("options %d", bits) << bits;
}

void TestConversion::anyCutOfTheTextGivesTheSameFragment()
{
    QFETCH(int, options);
    const QString text = FromUcs4(U"a\U0001F600 b\r\n\u00DFc\r\n \U0001F44D") + QChar(0xD83D) + u'x' + QChar(0xD83D);
    const ConvertOptions o = OptionsFrom(options);
    const PaletteModel palette = distinctPalette(37);
    const QString whole = BuildHtml(text, o, palette);
    for (qsizetype first = 0; first <= text.size(); ++first) {
        for (qsizetype second = first; second <= text.size(); ++second) {
            StringSink sink;
            StreamingConverter converter(o, palette, sink);
            QVERIFY(converter.Feed(QStringView(text).first(first)));
            QVERIFY(converter.Feed(QStringView(text).sliced(first, second - first)));
            QVERIFY(converter.Feed(QStringView(text).sliced(second)));
            QVERIFY(converter.Finish());
            QVERIFY2(sink.TakeString() == whole, qPrintable(QStringLiteral("cut at %1 and %2").arg(first).arg(second)));
        }
    }
}

void TestConversion::fileBytesAcrossPieceBoundaries_data()
{
    QTest::addColumn<int>("shift");
    // Shifting the text by one unit at a time puts every unit of a tag and
    // of a multi-unit character at the end of an output piece once.
    for (int shift = 0; shift < 40; ++shift)
        QTest::addRow("shift %d", shift) << shift;
}

void TestConversion::fileBytesAcrossPieceBoundaries()
{
    QFETCH(int, shift);
    QString text(shift, u'a');
    while (text.size() < 3000)
        text += FromUcs4(U"\u00E9\U0001F600a b\r\n\u65E5") + QChar(0xDC00);
    const FragmentRecipe recipe{text, AllCheckBoxes(), distinctPalette(37)};

    PieceSink sink;
    QVERIFY(FragmentFileContent(recipe).WriteTo(sink));

    QVERIFY(sink.pieces.size() > 3);
    // Byte for byte what writing the whole fragment at once gives.
    QCOMPARE(sink.Joined(), SavedFileBytes(BuildHtml(text, recipe.options, recipe.palette)));
    // Every piece is whole UTF-8 on its own.
    for (const QByteArray &piece : std::as_const(sink.pieces))
        QCOMPARE(QString::fromUtf8(piece).toUtf8(), piece);
}

void TestConversion::refusedPieceStopsTheConversion()
{
    const FragmentRecipe recipe{QString(20000, u'x'), ConvertOptions{true, false, true}, PaletteModel()};
    PieceSink sink(2);
    QVERIFY(!FragmentFileContent(recipe).WriteTo(sink));
    QCOMPARE(sink.pieces.size(), 2);
}

void TestConversion::wholeStringIsAllocatedExactly()
{
    // No room rounded up to a power of two: a fragment of hundreds of MiB
    // would otherwise reserve up to twice that.
    const QString text(300000, u'y');
    const QString fragment = BuildHtml(text, ConvertOptions{true, false, true}, PaletteModel());
    QCOMPARE(fragment.capacity(), fragment.size());
}

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
