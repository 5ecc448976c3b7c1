// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The steps of the colour sequence: user-perceived characters as Unicode's
// UAX #29 defines them (a CR and a LF always steps of their own), checked
// against Unicode's own GraphemeBreakTest.txt and ICU's break iterator,
// however the text is cut into pieces; or one step a code point. And the
// counts a stretched sequence reads ahead, and the rules of line breaks and
// word starts that every walk over a text shares.
#include "html/characters.h"
#include "html/textrules.h"
#include "support/codepoints.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <iterator>
#include <numeric>
#include <random>

namespace {

// The steps as the receiver hears them, one string each.
class StepList : public CharacterSteps::Receiver
{
public:
    bool CodePoints(QStringView units) override
    {
        for (qsizetype i = 0; i < units.size(); ++i) {
            const bool pair = units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate();
            steps.append(units.sliced(i, pair ? 2 : 1).toString());
            i += pair ? 1 : 0;
        }
        // A run never ends in the first half of a pair that the next run
        // completes.
        if (units.back().isHighSurrogate())
            pendingHigh = true;
        return true;
    }
    bool Character(QStringView units) override
    {
        steps.append(units.toString());
        return true;
    }

    QStringList steps;
    bool pendingHigh = false;
};

// The characters as ICU's break iterator finds them in the whole text, a
// CR LF taken apart.
QStringList clustersOf(const QString &text)
{
    QStringList clusters;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator *const finder =
        ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return {QStringLiteral("ICU: %1").arg(QLatin1String(u_errorName(status)))};
    qsizetype from = 0;
    for (int32_t to = ubrk_next(finder); to != UBRK_DONE; to = ubrk_next(finder)) {
        const QString cluster = text.mid(from, to - from);
        if (cluster == QLatin1String("\r\n"))
            clusters << QStringLiteral("\r") << QStringLiteral("\n");
        else
            clusters << cluster;
        from = to;
    }
    ubrk_close(finder);
    return clusters;
}

QStringList codePointsOf(const QString &text)
{
    QStringList steps;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        steps << text.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    return steps;
}

QStringList stepsOf(const QString &text, bool whole, const QList<qsizetype> &cuts = {})
{
    StepList list;
    CharacterSteps steps(whole, list);
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        steps.Feed(QStringView(text).sliced(from, cut - from));
        from = cut;
    }
    steps.Feed(QStringView(text).sliced(from));
    steps.Finish();
    return list.steps;
}

// First Letter Larger's size step before each step: 'L' larger, 'S'
// smaller, '.' none.
QString sizeStepsOf(const QStringList &steps)
{
    QString sizes;
    LetterSizes letters;
    for (const QString &step : steps) {
        const SizeStep size = letters.Step();
        sizes += size == Larger ? u'L' : size == Smaller ? u'S' : u'.';
        letters.After(step.toUcs4().front());
    }
    return sizes;
}

// Texts that hold characters of several code points, and a few that do not.
void addHardTexts()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("characters"); // steps with whole characters
    QTest::addColumn<bool>("asIcu");     // ICU's break iterator finds the same
    QTest::newRow("ascii") << QStringLiteral("Hello, world") << 12 << true;
    QTest::newRow("precomposed é") << QStringLiteral("caf\u00e9") << 4 << true;
    QTest::newRow("e and a combining acute") << QStringLiteral("cafe\u0301 ok") << 7 << true;
    QTest::newRow("two marks on one letter") << QStringLiteral("a\u0301\u0323b") << 2 << true;
    QTest::newRow("a mark at the start") << QStringLiteral("\u0301ab") << 3 << true;
    QTest::newRow("a mark after a CR LF") << QStringLiteral("a\r\n\u0301b") << 5 << true;
    QTest::newRow("family (ZWJ)") << FromUcs4(U"x\U0001F468\u200D\U0001F469\u200D\U0001F467y") << 3 << true;
    QTest::newRow("flags") << FromUcs4(U"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA") << 2 << true;
    QTest::newRow("three regional indicators") << FromUcs4(U"\U0001F1EB\U0001F1F7\U0001F1E9") << 2 << true;
    QTest::newRow("skin tone") << FromUcs4(U"\U0001F44D\U0001F3FD!") << 2 << true;
    QTest::newRow("variation selector") << FromUcs4(U"\u2764\uFE0F love") << 6 << true;
    QTest::newRow("Hangul in jamo") << QStringLiteral("\u1112\u1161\u11AB\u1100\u1173\u11AF") << 2 << true;
    QTest::newRow("Hangul syllable and a final jamo") << QStringLiteral("\uD55C\u11AB") << 1 << true;
    // Unicode 15.0 has no rule that joins consonants across a virama;
    // ICU 72's iterator has one of its own (which Unicode 15.1 took up).
    QTest::newRow("Devanagari") << QStringLiteral("\u0928\u092E\u0938\u094D\u0924\u0947") << 4 << false;
    QTest::newRow("Devanagari letter and a combining acute") << QStringLiteral("\u0915\u0301\u0916") << 2 << true;
    QTest::newRow("thumbs up, then a flag") << FromUcs4(U"\U0001F44D\U0001F1E9\U0001F1EA") << 2 << true;
    QTest::newRow("Devanagari letter, then a family")
        << FromUcs4(U"\u0915\U0001F468\u200D\U0001F469\u200D\U0001F467") << 2 << true;
    QTest::newRow("technologist, then a Bengali letter") << FromUcs4(U"\U0001F469\u200D\U0001F4BB\u0995") << 2 << true;
    QTest::newRow("Tamil letter and virama, then a technologist")
        << FromUcs4(U"\u0B95\u0BCD\U0001F469\u200D\U0001F4BB") << 2 << true;
    QTest::newRow("Thai letter and vowel, heart on fire, Thai letter")
        << FromUcs4(U"\u0E01\u0E33\u2764\uFE0F\u200D\U0001F525\u0E01") << 3 << true;
    QTest::newRow("Greek and Cyrillic") << QStringLiteral("\u03B1\u03B2\u03B3 \u0436\u0437") << 6 << true;
    QTest::newRow("CJK and kana") << QStringLiteral("\u65E5\u672C\u3072\u3089\u30AB\u30BF") << 6 << true;
    const QChar high(char16_t(0xD800)), low(char16_t(0xDC00)), lastHigh(char16_t(0xD83D));
    QTest::newRow("lone surrogates") << QString(QStringLiteral("a") + high + u'b' + low + u'c' + lastHigh) << 6 << true;
    QTest::newRow("CR LF and lone breaks") << QStringLiteral("a\r\nb\rc\nd") << 8 << true;
    QTest::newRow("prepended mark before a digit") << QStringLiteral("\u06001x") << 2 << true;
    QTest::newRow("prepended marks and an unassigned code point")
        << FromUcs4(U"\U000111C2\U000111C3\U000111C9\U000111FA\r\n\U000111FA\U000111C2\r\n\U000111C2a") << 9 << true;
    QTest::newRow("ZWJ then a copyright sign") << QStringLiteral("\u00A9\u200D\u00A9a") << 2 << true;
}

} // namespace

class TestCharacters : public QObject
{
    Q_OBJECT

private slots:
    void wholeCharactersAreGraphemeClusters_data() { addHardTexts(); }
    void wholeCharactersAreGraphemeClusters();
    void unicodesOwnBreakTestCutAnywhere();
    void mixedTextsCutAnywhere();
    void anyCutGivesTheSameSteps_data() { addHardTexts(); }
    void anyCutGivesTheSameSteps();
    void codePointsAreStepsOfTheirOwn_data() { addHardTexts(); }
    void codePointsAreStepsOfTheirOwn();
    void everyBmpCodePointAgreesWithIcu();
    void aCharacterLongerThanTheHoldIsCut();
    void refusedStepStopsTheSplitting();
    void countsPerLine_data();
    void countsPerLine();
    void textCountsReadLinesAhead();
    void countsForACutStart();
    void lineBreaksPaired_data();
    void lineBreaksPaired();
    void wordStartsAndSizeSteps_data();
    void wordStartsAndSizeSteps();
    void nothingBelowFirstJoiningUnitJoins();
};

void TestCharacters::wholeCharactersAreGraphemeClusters()
{
    QFETCH(QString, text);
    QFETCH(int, characters);
    QFETCH(bool, asIcu);
    const QStringList steps = stepsOf(text, true);
    if (asIcu)
        QCOMPARE(steps, clustersOf(text));
    QCOMPARE(steps.size(), characters);
}

void TestCharacters::anyCutGivesTheSameSteps()
{
    QFETCH(QString, text);
    const QStringList whole = stepsOf(text, true);
    const QStringList codePoints = stepsOf(text, false);
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        QCOMPARE(stepsOf(text, true, {cut}), whole);
        QCOMPARE(stepsOf(text, false, {cut}), codePoints);
    }
    QList<qsizetype> everyUnit;
    for (qsizetype cut = 1; cut < text.size(); ++cut)
        everyUnit << cut;
    QCOMPARE(stepsOf(text, true, everyUnit), whole);
    QCOMPARE(stepsOf(text, false, everyUnit), codePoints);
}

void TestCharacters::codePointsAreStepsOfTheirOwn()
{
    QFETCH(QString, text);
    QCOMPARE(stepsOf(text, false), codePointsOf(text));
}

// Every line of Unicode's GraphemeBreakTest.txt, of the Unicode version
// the program's properties come from: the characters it marks, a CR LF
// taken apart, in one piece, cut in two at every unit, and cut at every
// unit.
void TestCharacters::unicodesOwnBreakTestCutAnywhere()
{
    QFile file(QStringLiteral(GRAPHEME_BREAK_TEST));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName() + ": " + file.errorString()));
    const QString first = QString::fromUtf8(file.readLine());
    const QRegularExpressionMatch version =
        QRegularExpression(QStringLiteral(R"(GraphemeBreakTest-(\d+\.\d+)\.\d+\.txt)")).match(first);
    QVERIFY2(version.hasMatch(), qPrintable(first));
    QCOMPARE(version.captured(1), CharacterDataVersion());
    int lines = 0;
    for (int number = 2; !file.atEnd(); ++number) {
        const QString line = QString::fromUtf8(file.readLine()).section(u'#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        ++lines;
        QString text;
        QStringList expected;
        for (const QString &field : line.split(u' ', Qt::SkipEmptyParts)) {
            if (field == u"\u00F7") {
                expected << QString();
            } else if (field != u"\u00D7") {
                bool ok = false;
                const char32_t c = field.toUInt(&ok, 16);
                QVERIFY2(ok, qPrintable(line));
                text += FromUcs4(std::u32string(1, c));
                expected.last() += FromUcs4(std::u32string(1, c));
            }
        }
        expected.removeAll(QString());
        // The steps take a CR LF apart.
        const qsizetype crlf = expected.indexOf(QStringLiteral("\r\n"));
        if (crlf >= 0) {
            expected[crlf] = QStringLiteral("\r");
            expected.insert(crlf + 1, QStringLiteral("\n"));
        }
        const QString where = QStringLiteral("line %1: %2").arg(number).arg(line);
        QVERIFY2(stepsOf(text, true) == expected, qPrintable(where));
        QList<qsizetype> everyUnit;
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            QVERIFY2(stepsOf(text, true, {cut}) == expected,
                     qPrintable(where + QStringLiteral(", cut at %1").arg(cut)));
            if (cut > 0 && cut < text.size())
                everyUnit << cut;
        }
        QVERIFY2(stepsOf(text, true, everyUnit) == expected, qPrintable(where + QStringLiteral(", every unit apart")));
    }
    QVERIFY(lines > 500);
}

// Texts drawn from code points of every class the rules tell apart, the
// same on every run: ICU's characters, wherever the text is cut.
void TestCharacters::mixedTextsCutAnywhere()
{
    static const char32_t pool[] = {
        U'a',    U'\r',   U'\n',   0x01,    0x300, 0x301,  0x200D, 0xFE0F, 0x1F469, 0x1F4BB, 0x1F44D,
        0x1F3FD, 0x1F1E9, 0x1F1EA, 0x1F1EB, 0xA9,  0x2764, 0x1100, 0x1161, 0x11A8,  0xAC00,  0xAC01,
        0x600,   0x903,   0x915,   0x93F,   0xE01, 0xE33,  0xD800, 0xDC00, 0xE0061, 0x20000,
    };
    std::mt19937 random(0x5E9);
    for (int round = 0; round < 3000; ++round) {
        std::u32string codePoints;
        const int length = 1 + int(random() % 10);
        for (int i = 0; i < length; ++i)
            codePoints += pool[random() % std::size(pool)];
        QString text;
        for (const char32_t c : codePoints) {
            if (QChar::isSurrogate(c))
                text += QChar(char16_t(c)); // a lone half
            else
                text += FromUcs4(std::u32string(1, c));
        }
        const QStringList expected = clustersOf(text);
        QVERIFY2(stepsOf(text, true) == expected, qPrintable(QString::number(round)));
        for (qsizetype cut = 0; cut <= text.size(); ++cut)
            QVERIFY2(stepsOf(text, true, {cut}) == expected,
                     qPrintable(QStringLiteral("%1 cut at %2").arg(round).arg(cut)));
    }
}

// Every BMP code point next to itself, next to a letter and before a
// combining mark, as ICU's break iterator finds them.
void TestCharacters::everyBmpCodePointAgreesWithIcu()
{
    QString text;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QChar u{char16_t(c)};
        text += u;
        text += u;
        text += u'a';
        text += u;
        text += QChar(u'\u0301');
        text += u'b';
    }
    QCOMPARE(stepsOf(text, true), clustersOf(text));
    QCOMPARE(stepsOf(text, true, {1000, 1001, 70001, 150000}), clustersOf(text));
}

// One "character" of a letter and forty thousand marks fed in pieces is
// cut once the held part passes the limit, rather than held whole.
void TestCharacters::aCharacterLongerThanTheHoldIsCut()
{
    const QString text = QStringLiteral("a") + QString(40000, QChar(u'\u0301'));
    QCOMPARE(stepsOf(text, true), QStringList{text});
    const QStringList cut = stepsOf(text, true, {10000, 20000, 30000});
    QVERIFY(cut.size() > 1);
    QCOMPARE(cut.join(QString()), text);
}

void TestCharacters::refusedStepStopsTheSplitting()
{
    class Refusing : public CharacterSteps::Receiver
    {
    public:
        bool CodePoints(QStringView) override { return ++calls < 2; }
        bool Character(QStringView) override { return ++calls < 2; }
        int calls = 0;
    } refusing;
    CharacterSteps steps(true, refusing);
    QVERIFY(steps.Feed(QStringLiteral("ab")));
    QVERIFY(!steps.Feed(FromUcs4(U"c\U0001F44D\U0001F3FDd")));
    QVERIFY(!steps.Feed(QStringLiteral("more")));
    QVERIFY(!steps.Finish());
    QCOMPARE(refusing.calls, 2);
}

void TestCharacters::countsPerLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("wholeLines");
    QTest::addColumn<QList<qint64>>("codePointLines");
    QTest::newRow("empty") << QString() << QList<qint64>{0} << QList<qint64>{0};
    QTest::newRow("one line") << QStringLiteral("abc") << QList<qint64>{3} << QList<qint64>{3};
    QTest::newRow("CR LF") << QStringLiteral("ab\r\nc") << QList<qint64>{2, 1} << QList<qint64>{2, 1};
    QTest::newRow("lone breaks") << QStringLiteral("a\rb\nc") << QList<qint64>{1, 1, 1} << QList<qint64>{1, 1, 1};
    QTest::newRow("empty lines") << QStringLiteral("\r\n\r\nx\r\n") << QList<qint64>{0, 0, 1, 0}
                                 << QList<qint64>{0, 0, 1, 0};
    QTest::newRow("marks and a flag") << FromUcs4(U"e\u0301\r\n\U0001F1EB\U0001F1F7!") << QList<qint64>{1, 2}
                                      << QList<qint64>{2, 3};
}

void TestCharacters::countsPerLine()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, wholeLines);
    QFETCH(QList<qint64>, codePointLines);
    for (const bool whole : {true, false}) {
        const QList<qint64> &expected = whole ? wholeLines : codePointLines;
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            QList<qint64> lines;
            CharacterCounter counter(whole, [&lines](qint64 count) { lines << count; });
            counter.Feed(QStringView(text).first(cut));
            counter.Feed(QStringView(text).sliced(cut));
            counter.Finish();
            QCOMPARE(lines, expected);
            QCOMPARE(counter.Total(), std::accumulate(expected.begin(), expected.end(), qint64(0)));
        }
    }
}

void TestCharacters::textCountsReadLinesAhead()
{
    const QString text = FromUcs4(U"ab\r\n\r\ne\u0301f\rg\nlast");
    TextStretchCounts counts(text, true);
    QCOMPARE(counts.TotalCharacters(), 9);
    const QList<qint64> expected{2, 0, 2, 1, 4};
    for (const qint64 line : expected)
        QCOMPARE(counts.NextLineCharacters(), line);
    // Past the end there are only empty lines.
    QCOMPARE(counts.NextLineCharacters(), 0);
}

void TestCharacters::countsForACutStart()
{
    const QString text = QStringLiteral("one\r\ntwo three\r\nfour");
    const qsizetype cut = text.indexOf(QLatin1String("three"));
    const CutCounts counts = CountForCut(text, cut, true);
    QCOMPARE(counts.totalCharacters, 16);
    QCOMPARE(counts.lastLineCharacters, 9);
    TextStretchCounts start(QStringView(text).first(cut), true, counts);
    QCOMPARE(start.TotalCharacters(), 16);
    QCOMPARE(start.NextLineCharacters(), 3);
    QCOMPARE(start.NextLineCharacters(), 9);
}

void TestCharacters::lineBreaksPaired_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qsizetype>>("breaks"); // where each line break starts
    QTest::newRow("empty") << QString() << QList<qsizetype>{};
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QList<qsizetype>{1};
    QTest::newRow("lone CR") << QStringLiteral("a\rb") << QList<qsizetype>{1};
    QTest::newRow("lone LF") << QStringLiteral("a\nb") << QList<qsizetype>{1};
    QTest::newRow("LF CR is two") << QStringLiteral("\n\r") << QList<qsizetype>{0, 1};
    QTest::newRow("CR, then CR LF") << QStringLiteral("\r\r\n") << QList<qsizetype>{0, 1};
    QTest::newRow("CR LF, then LF") << QStringLiteral("\r\n\n") << QList<qsizetype>{0, 2};
    QTest::newRow("CR, a letter, LF") << QStringLiteral("\rx\n") << QList<qsizetype>{0, 2};
    QTest::newRow("CR, a mark, LF") << QStringLiteral("\r\u0301\n") << QList<qsizetype>{0, 2};
    QTest::newRow("CR LF CR LF") << QStringLiteral("\r\n\r\n") << QList<qsizetype>{0, 2};
    QTest::newRow("CR at the end") << QStringLiteral("ab\r") << QList<qsizetype>{2};
}

void TestCharacters::lineBreaksPaired()
{
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, breaks);
    // Fed in two pieces cut anywhere: a CR ending one and a LF starting the
    // next are one break.
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        LineBreakPairs pairs;
        QList<qsizetype> found;
        QList<qsizetype> secondHalves;
        for (const auto &[from, to] : {std::pair<qsizetype, qsizetype>{0, cut}, {cut, text.size()}}) {
            for (qsizetype at = from; at < to; ++at) {
                const char16_t unit = text[at].unicode();
                if (pairs.SecondHalf(unit))
                    secondHalves << at;
                else if (IsLineBreak(unit))
                    found << at;
            }
        }
        QCOMPARE(found, breaks);
        // Held whole, the text shows the same pairs.
        QList<qsizetype> crLfs;
        for (qsizetype at = -1; at <= text.size(); ++at) {
            if (CrLfAt(text, at))
                crLfs << at + 1;
        }
        QCOMPARE(secondHalves, crLfs);
    }
}

void TestCharacters::wordStartsAndSizeSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("codePointSizes"); // 'L' larger, 'S' smaller, '.' none
    QTest::addColumn<QString>("wholeSizes");
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("words after spaces") << QStringLiteral("ab cd") << QStringLiteral("LS.LS")
                                        << QStringLiteral("LS.LS");
    QTest::newRow("a space after a space")
        << QStringLiteral("a  b") << QStringLiteral("LSLL") << QStringLiteral("LSLL");
    QTest::newRow("punctuation starts no word")
        << QStringLiteral("a,b.c") << QStringLiteral("LS...") << QStringLiteral("LS...");
    QTest::newRow("digits") << QStringLiteral("1a 2b") << QStringLiteral("LS.LS") << QStringLiteral("LS.LS");
    QTest::newRow("a tab starts no word") << QStringLiteral("a\tb") << QStringLiteral("LS.") << QStringLiteral("LS.");
    QTest::newRow("a no-break space starts no word")
        << QStringLiteral("a\u00A0b") << QStringLiteral("LS.") << QStringLiteral("LS.");
    // Both halves of a CR LF start a word: the LF is a larger step.
    QTest::newRow("CR LF") << QStringLiteral("ab\r\nc") << QStringLiteral("LS.LL") << QStringLiteral("LS.LL");
    QTest::newRow("lone CR") << QStringLiteral("ab\rcd") << QStringLiteral("LS.LS") << QStringLiteral("LS.LS");
    QTest::newRow("lone LF") << QStringLiteral("ab\ncd") << QStringLiteral("LS.LS") << QStringLiteral("LS.LS");
    QTest::newRow("empty lines") << QStringLiteral("\n\na") << QStringLiteral("LLL") << QStringLiteral("LLL");
    QTest::newRow("a mark on a word's first letter")
        << QStringLiteral("e\u0301 x") << QStringLiteral("LS.L") << QStringLiteral("LSL");
    // A mark after a space joins it: the character starts a word.
    QTest::newRow("a mark on a space") << QStringLiteral("a \u0301b") << QStringLiteral("LSLS")
                                       << QStringLiteral("LSL");
    QTest::newRow("emoji with a skin tone")
        << FromUcs4(U"\U0001F44D\U0001F3FD ok") << QStringLiteral("LS.LS") << QStringLiteral("LSLS");
}

void TestCharacters::wordStartsAndSizeSteps()
{
    QFETCH(QString, text);
    QFETCH(QString, codePointSizes);
    QFETCH(QString, wholeSizes);
    QCOMPARE(sizeStepsOf(codePointsOf(text)), codePointSizes);
    QCOMPARE(sizeStepsOf(stepsOf(text, true)), wholeSizes);
}

void TestCharacters::nothingBelowFirstJoiningUnitJoins()
{
    // Of the classes of UAX #29, below it only a CR before a LF would join,
    // and this program takes a CR LF apart.
    for (char32_t c = 0; c < FirstJoiningUnit; ++c) {
        const auto kind = UGraphemeClusterBreak(u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK));
        QVERIFY2(kind == U_GCB_OTHER || kind == U_GCB_CONTROL || kind == U_GCB_CR || kind == U_GCB_LF,
                 qPrintable(QString::number(uint(c), 16)));
    }
    // It is the lowest that may join: a combining grave accent.
    QCOMPARE(u_getIntPropertyValue(UChar32(FirstJoiningUnit), UCHAR_GRAPHEME_CLUSTER_BREAK), int(U_GCB_EXTEND));
    QCOMPARE(stepsOf(QStringLiteral("a\u0300"), true), QStringList{QStringLiteral("a\u0300")});
}

QTEST_APPLESS_MAIN(TestCharacters)
#include "tst_characters.moc"
