// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "colour/colourspace.h"
#include "colour/presets.h"

#include "support/rgbtesting.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

// Euclidean distance between two colours after each is converted to OkLab, so steps are measured
// in perceived difference rather than raw RGB. gradientsAreSmooth bounds this value.
double distance(const Rgb &one, const Rgb &two)
{
    const OkLab a = OkLabFromRgb(one);
    const OkLab b = OkLabFromRgb(two);
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

} // namespace

class TestPresets : public QObject
{
    Q_OBJECT

private slots:
    void everyPresetIsAPalette();
    void presetsByName();
    void flags_data();
    void flags();
    void gradientsAreSmooth_data();
    void gradientsAreSmooth();
};

// Each preset must have 2 to 64 colours, a name matching ^[a-z]+$, and a menu text starting with
// an upper-case letter. Neither its name nor its menu text may repeat one seen earlier; the two
// sets collect what has been seen so far.
void TestPresets::everyPresetIsAPalette()
{
    QSet<QString> names;
    QSet<QString> menuTexts;
    for (const PalettePreset &preset : PalettePresets()) {
        const QString name(preset.name);
        QVERIFY2(preset.colours.size() >= 2 && preset.colours.size() <= 64, qPrintable(name));
        // Command-line names: lower-case letters alone.
        QVERIFY2(!name.isEmpty() && name == name.toLower() && name.contains(QRegularExpression("^[a-z]+$")),
                 qPrintable(name));
        QVERIFY2(!QString(preset.menuText).isEmpty() && QString(preset.menuText).at(0).isUpper(), qPrintable(name));
        QVERIFY2(!names.contains(name), qPrintable(name));
        QVERIFY2(!menuTexts.contains(QString(preset.menuText)), qPrintable(name));
        names.insert(name);
        menuTexts.insert(QString(preset.menuText));
        for (const Rgb &c : preset.colours) {
            // Every channel must lie within the byte range 0..255.
            QVERIFY(c.red >= 0 && c.red <= 255 && c.green >= 0 && c.green <= 255 && c.blue >= 0 && c.blue <= 255);
        }
    }
    // Each of these twelve names must be among the presets. Presets beyond them are allowed.
    const QStringList wanted{"rainbow", "sunset", "ocean", "fire", "pastel",    "grayscale",
                             "pride",   "trans",  "bi",    "pan",  "nonbinary", "lesbian"};
    for (const QString &name : wanted)
        QVERIFY2(names.contains(name), qPrintable(name));
}

void TestPresets::presetsByName()
{
    // PresetNamed must return the address of the entry inside PalettePresets() itself, not an
    // equal copy.
    for (const PalettePreset &preset : PalettePresets())
        QCOMPARE(PresetNamed(QString(preset.name)), &preset);
    // The lookup is exact. A capitalised name, a trailing space, an empty string or an unknown
    // word each give nullptr.
    for (const char *other : {"Rainbow", "rainbow ", "", "nope"})
        QCOMPARE(PresetNamed(QString::fromLatin1(other)), nullptr);
}

void TestPresets::flags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<Rgb>>("stripes");

    QTest::newRow("pride") << "pride"
                           << QList<Rgb>{Rgb::FromHex(0xE40303), Rgb::FromHex(0xFF8C00), Rgb::FromHex(0xFFED00),
                                         Rgb::FromHex(0x008026), Rgb::FromHex(0x24408E), Rgb::FromHex(0x732982)};
    QTest::newRow("trans") << "trans"
                           << QList<Rgb>{Rgb::FromHex(0x5BCEFA), Rgb::FromHex(0xF5A9B8), Rgb::FromHex(0xFFFFFF),
                                         Rgb::FromHex(0xF5A9B8), Rgb::FromHex(0x5BCEFA)};
    // The outer colour is listed twice, so with one box per entry the stripe widths come out
    // 2:1:2.
    QTest::newRow("bi, 2:1:2") << "bi"
                               << QList<Rgb>{Rgb::FromHex(0xD60270), Rgb::FromHex(0xD60270), Rgb::FromHex(0x9B4F96),
                                             Rgb::FromHex(0x0038A8), Rgb::FromHex(0x0038A8)};
    QTest::newRow("pan") << "pan" << QList<Rgb>{Rgb::FromHex(0xFF218C), Rgb::FromHex(0xFFD800), Rgb::FromHex(0x21B1FF)};
    QTest::newRow("nonbinary") << "nonbinary"
                               << QList<Rgb>{Rgb::FromHex(0xFCF434), Rgb::FromHex(0xFFFFFF), Rgb::FromHex(0x9C59D1),
                                             Rgb::FromHex(0x2C2C2C)};
    QTest::newRow("lesbian") << "lesbian"
                             << QList<Rgb>{Rgb::FromHex(0xD52D00), Rgb::FromHex(0xFF9A56), Rgb::FromHex(0xFFFFFF),
                                           Rgb::FromHex(0xD362A4), Rgb::FromHex(0xA30262)};
}

// One box per stripe, top to bottom.
void TestPresets::flags()
{
    QFETCH(QString, name);
    QFETCH(QList<Rgb>, stripes);

    const PalettePreset *preset = PresetNamed(name);
    QVERIFY(preset);
    // Comparing whole lists checks the number of stripes and their order as well as the colours.
    QCOMPARE(preset->colours, stripes);
}

void TestPresets::gradientsAreSmooth_data()
{
    QTest::addColumn<QString>("name");

    // Only the six gradient presets are listed here. The flag presets are not held to the
    // small-step rule.
    for (const char *name : {"rainbow", "sunset", "ocean", "fire", "pastel", "grayscale"})
        QTest::newRow(name) << name;
}

// At least 16 boxes, each a small step from the one before and none the
// same as it.
void TestPresets::gradientsAreSmooth()
{
    QFETCH(QString, name);

    const PalettePreset *preset = PresetNamed(name);
    QVERIFY(preset);
    const QList<Rgb> &colours = preset->colours;
    // A gradient needs at least 16 boxes.
    QVERIFY(colours.size() >= 16);
    for (qsizetype i = 1; i < colours.size(); ++i) {
        // Each step must exceed 0.005, so no neighbour repeats or nearly repeats, and must stay
        // below 0.1. The failure message names the index and the step.
        const double step = distance(colours[i - 1], colours[i]);
        QVERIFY2(step > 0.005 && step < 0.1, qPrintable(QString::number(i) + ": " + QString::number(step)));
    }
    // The grays go evenly from black to white in lightness as seen.
    if (name == "grayscale") {
        QCOMPARE(colours.first(), Rgb::FromHex(0x000000));
        QCOMPARE(colours.last(), Rgb::FromHex(0xFFFFFF));
        // Every gray has equal channels.
        for (qsizetype i = 0; i < colours.size(); ++i) {
            QCOMPARE(colours[i].red, colours[i].green);
            QCOMPARE(colours[i].red, colours[i].blue);
            const double lightness = OkLabFromRgb(colours[i]).L;
            // With n boxes, box i must have OkLab lightness within 0.005 of i/(n-1). For 16 boxes,
            // box 5 aims at 5/15, about 0.333.
            QVERIFY(std::abs(lightness - double(i) / (colours.size() - 1)) < 0.005);
        }
    }
}

QTEST_GUILESS_MAIN(TestPresets)
#include "tst_presets.moc"
