// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "palette/palettemodel.h"
#include "support/palettefixtures.h"
#include "support/rgbtesting.h"

#include <QTest>

#include <climits>

// Registers Channel with Qt's meta-type system so QTest::addColumn and QFETCH can carry Channel
// values, as setComponentClampsValues does.
Q_DECLARE_METATYPE(Channel)

namespace {

// One of the two text colours ContrastTextColor returns. boxesOutsideTheGridAreIgnored also
// expects it from ColorOf for a box off the grid.
const Rgb Black{0, 0, 0};
const Rgb White{255, 255, 255};

} // namespace

// Each slot builds its own PaletteModel, so no state carries from one test to the next.
class TestPaletteModel : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void defaultsFollowTheRamp();
    void resetRestoresDefaults();

    void contrastTextColor_data();
    void contrastTextColor();
    void defaultsQualifyForBlackTextOnlyIn25To38();

    void setComponentWritesOneChannelOfOneBox();
    void setComponentClampsValues_data();
    void setComponentClampsValues();
    void boxesOutsideTheGridAreIgnored_data();
    void boxesOutsideTheGridAreIgnored();

    void endBox_data();
    void endBox();
};

// The rows sample the default ramp at its ends and at its turn. Red climbs 8 per box to 248 at box
// 31 and holds 248 at box 32. It then falls 8 per box: box 33 gives 8*(63-33)=240 and box 62 gives
// 8.
void TestPaletteModel::defaults_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<Rgb>("color");

    QTest::newRow("box 0, start") << 0 << Rgb{0, 0, 0};
    QTest::newRow("box 1") << 1 << Rgb{8, 0, 0};
    QTest::newRow("box 31, top of the ramp") << 31 << Rgb{248, 0, 0};
    QTest::newRow("box 32, top of the ramp") << 32 << Rgb{248, 0, 0};
    QTest::newRow("box 33") << 33 << Rgb{240, 0, 0};
    QTest::newRow("box 62") << 62 << Rgb{8, 0, 0};
    QTest::newRow("box 63, end") << 63 << Rgb{0, 0, 0};
}

// ColorOf and the per-channel Component must agree for the same box. A freshly built model's end
// mark must be box 63.
void TestPaletteModel::defaults()
{
    QFETCH(int, box);
    QFETCH(Rgb, color);

    const PaletteModel model;
    QCOMPARE(model.ColorOf(box), color);
    QCOMPARE(model.Component(box, Channel::Red), color.red);
    QCOMPARE(model.Component(box, Channel::Green), color.green);
    QCOMPARE(model.Component(box, Channel::Blue), color.blue);
    QCOMPARE(model.EndBox(), 63);
}

void TestPaletteModel::defaultsFollowTheRamp()
{
    const PaletteModel model;
    for (int i = 0; i < PaletteModel::BoxCount; ++i) {
        // This is the same ramp written as a formula: box 10 gives 80 and box 50 gives 8*13=104.
        // The peak is 8*31=248, so the value always fits in a colour component.
        const int red = i <= 31 ? 8 * i : 8 * (63 - i);
        QCOMPARE(model.ColorOf(i), (Rgb{ColorComponent(red), 0, 0}));
    }
}

// One box is set whole, one channel of another box is changed and the end mark is moved.
// ResetToDefaults must then undo all three against a freshly built model.
void TestPaletteModel::resetRestoresDefaults()
{
    const PaletteModel fresh;
    PaletteModel model;
    model.SetColor(0, Rgb{1, 2, 3});
    model.SetComponent(40, Channel::Blue, 200);
    model.SetEndBox(7);

    model.ResetToDefaults();

    QCOMPARE(ColorsOf(model), ColorsOf(fresh));
    QCOMPARE(model.EndBox(), 63);
}

// The rows pin black text to any single component at 200 or more, whatever the other two hold. The
// sum does not count, so 150,150,150 stays white even though its total is well above 200.
void TestPaletteModel::contrastTextColor_data()
{
    QTest::addColumn<Rgb>("color");
    QTest::addColumn<Rgb>("text");

    QTest::newRow("199,199,199 white: no component reaches 200") << Rgb{199, 199, 199} << White;
    QTest::newRow("200,0,0 black") << Rgb{200, 0, 0} << Black;
    QTest::newRow("0,200,0 black") << Rgb{0, 200, 0} << Black;
    QTest::newRow("0,0,200 black") << Rgb{0, 0, 200} << Black;
    QTest::newRow("0,0,0 white") << Rgb{0, 0, 0} << White;
    QTest::newRow("255,255,255 black") << Rgb{255, 255, 255} << Black;
    QTest::newRow("0,199,0 white") << Rgb{0, 199, 0} << White;
    QTest::newRow("no sum: 150,150,150 white") << Rgb{150, 150, 150} << White;
    QTest::newRow("one bright, others dark: 0,0,255 black") << Rgb{0, 0, 255} << Black;
}

// Both overloads, the one taking three components and the one taking an Rgb, must give the same
// text colour for each row.
void TestPaletteModel::contrastTextColor()
{
    QFETCH(Rgb, color);
    QFETCH(Rgb, text);

    QCOMPARE(PaletteModel::ContrastTextColor(color.red, color.green, color.blue), text);
    QCOMPARE(PaletteModel::ContrastTextColor(color), text);
}

void TestPaletteModel::defaultsQualifyForBlackTextOnlyIn25To38()
{
    const PaletteModel model;
    for (int box = 0; box < PaletteModel::BoxCount; ++box) {
        // This follows from the ramp and the threshold of 200. Box 25 has red 200 and box 24 only
        // 192. On the falling side, box 38 has 8*(63-38)=200 and box 39 has 192. So boxes 25
        // through 38 are exactly the ones that get black.
        const Rgb expected = (box >= 25 && box <= 38) ? Black : White;
        QCOMPARE(PaletteModel::ContrastTextColor(model.ColorOf(box)), expected);
    }
}

void TestPaletteModel::setComponentWritesOneChannelOfOneBox()
{
    PaletteModel model;
    // A copy of every box is patched only where a write is expected, so a stray write to another
    // box or channel fails the whole-list compare.
    QList<Rgb> expected = ColorsOf(model);

    model.SetComponent(5, Channel::Green, 77);
    expected[5].green = 77;
    QCOMPARE(ColorsOf(model), expected);

    model.SetComponent(5, Channel::Blue, 3);
    expected[5].blue = 3;
    model.SetComponent(6, Channel::Red, 0);
    expected[6].red = 0;
    QCOMPARE(ColorsOf(model), expected);

    model.SetColor(63, Rgb{255, 171, 9});
    QCOMPARE(model.ColorOf(63), (Rgb{255, 171, 9}));
    // SetColor on the last box must leave its neighbour, box 62, at its default of 8,0,0.
    QCOMPARE(model.ColorOf(62), (Rgb{8, 0, 0}));
}

// Values outside 0..255 saturate to the nearer end. If 65536 were cut to 8 or 16 bits it would
// come out as 0, and INT_MIN and INT_MAX probe the limits of int.
void TestPaletteModel::setComponentClampsValues_data()
{
    QTest::addColumn<Channel>("channel");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");

    QTest::newRow("red 0") << Channel::Red << 0 << 0;
    QTest::newRow("red 255") << Channel::Red << 255 << 255;
    QTest::newRow("red 256 -> 255") << Channel::Red << 256 << 255;
    QTest::newRow("green -1 -> 0") << Channel::Green << -1 << 0;
    QTest::newRow("green 40000 -> 255, not wrapped in 16 bits") << Channel::Green << 40000 << 255;
    QTest::newRow("blue 65536 -> 255, not wrapped to 0") << Channel::Blue << 65536 << 255;
    QTest::newRow("blue INT_MIN -> 0") << Channel::Blue << INT_MIN << 0;
    QTest::newRow("blue INT_MAX -> 255") << Channel::Blue << INT_MAX << 255;
}

void TestPaletteModel::setComponentClampsValues()
{
    QFETCH(Channel, channel);
    QFETCH(int, value);
    QFETCH(int, stored);

    // Box 10 checks the stored value alone. The int casts compare against the int column rather
    // than the component type.
    PaletteModel model;
    model.SetComponent(10, channel, value);
    QCOMPARE(int(model.Component(10, channel)), stored);

    // The other two channels of the box keep their values.
    model.SetColor(11, Rgb{100, 100, 100});
    // Box 11 starts at 100,100,100, which gives the two untouched channels a known value to
    // compare.
    model.SetComponent(11, channel, value);
    for (Channel other : {Channel::Red, Channel::Green, Channel::Blue})
        QCOMPARE(int(model.Component(11, other)), other == channel ? stored : 100);
}

// These indices lie just outside 0..63 and at both extremes of int. 256 and 257 are 0 and 1 modulo
// 256, so an index cut to a byte would land on real boxes, and the list compare would fail.
void TestPaletteModel::boxesOutsideTheGridAreIgnored_data()
{
    QTest::addColumn<int>("box");

    QTest::newRow("-1") << -1;
    QTest::newRow("64") << 64;
    QTest::newRow("256") << 256;
    QTest::newRow("257") << 257;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void TestPaletteModel::boxesOutsideTheGridAreIgnored()
{
    QFETCH(int, box);

    // Both setters must leave every box and the end mark as they were. The getters must answer
    // Black and 0 for a box off the grid.
    PaletteModel model;
    const QList<Rgb> before = ColorsOf(model);

    model.SetComponent(box, Channel::Red, 123);
    model.SetComponent(box, Channel::Green, 45);
    model.SetColor(box, Rgb{9, 9, 9});

    QCOMPARE(ColorsOf(model), before);
    QCOMPARE(model.EndBox(), 63);
    QCOMPARE(model.ColorOf(box), Black);
    QCOMPARE(int(model.Component(box, Channel::Red)), 0);
}

// Box 0 is the start box, so the valid end marks are 1 through 63.
void TestPaletteModel::endBox_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<bool>("valid");

    QTest::newRow("1") << 1 << true;
    QTest::newRow("20") << 20 << true;
    QTest::newRow("62") << 62 << true;
    QTest::newRow("63") << 63 << true;
    QTest::newRow("0 is the start box") << 0 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("64") << 64 << false;
    QTest::newRow("INT_MIN") << INT_MIN << false;
}

void TestPaletteModel::endBox()
{
    QFETCH(int, requested);
    QFETCH(bool, valid);

    PaletteModel model;
    model.SetEndBox(requested);

    // Only valid requests must be stored exactly. For the others the test demands only that the
    // end mark stays within 1..63, and the failure message prints the value found.
    if (valid)
        QCOMPARE(model.EndBox(), requested);
    QVERIFY2(model.EndBox() >= 1 && model.EndBox() <= 63, qPrintable(QString::number(model.EndBox())));

    // The colours are no business of the end mark.
    QCOMPARE(ColorsOf(model), ColorsOf(PaletteModel()));
}

QTEST_GUILESS_MAIN(TestPaletteModel)
#include "tst_palettemodel.moc"
