// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "colour/colourspace.h"
#include "palette/paletteeditor.h"
#include "palette/palettemodel.h"

#include "support/recordingpaletteview.h"

#include <QTest>

#include <climits>
#include <cmath>

// Registers the three enums with Qt's meta-type system so that QTest data columns and QFETCH can
// carry them.
Q_DECLARE_METATYPE(Channel)
Q_DECLARE_METATYPE(EditMode)
Q_DECLARE_METATYPE(SpreadSpace)

namespace {

// Reference colours for expected text colours from the contrast rule, and the colour these tests
// expect of box 0 in the default palette.
const Rgb Black{0, 0, 0};
const Rgb White{255, 255, 255};

// The default palette, a recording view and the editor, as the main window
// has them after loading.
using Rig = PaletteRig;

// Builds the exact line the recording view logs when a box is painted. For example, paint(5,
// Black) gives "PaintBox 5 (0,0,0)", as copyFirstClickTakesBox0 expects.
QString paint(int box, const Rgb &c)
{
    return QStringLiteral("PaintBox %1 %2").arg(box).arg(RgbText(c));
}

// Builds the line the recording view logs when a box's text colour is set, in the same form as
// paint.
QString textColor(int box, const Rgb &c)
{
    return QStringLiteral("TextColor %1 %2").arg(box).arg(RgbText(c));
}

// What the spread shows for boxes low..high, all of one colour.
QStringList paintedRange(int low, int high, const Rgb &c)
{
    // Each box adds a paint line and then its text-colour line from ContrastTextColor, in rising
    // box order, as a spread reports its range. If low is above high, the list is empty.
    QStringList lines;
    for (int i = low; i <= high; ++i)
        lines << paint(i, c) << textColor(i, PaletteModel::ContrastTextColor(c));
    return lines;
}

// Presses the arm button for the given mode, so that data-driven rows can choose a mode.
void arm(PaletteEditor &editor, EditMode mode)
{
    switch (mode) {
    case EditMode::Copy: editor.ArmCopy(); break;
    case EditMode::Spread: editor.ArmSpread(); break;
    case EditMode::End: editor.ArmEnd(); break;
    }
}

// Reads the armed flag for mode. End leaves the switch, so the final return covers it and any
// value outside the three listed.
bool armed(const PaletteEditor &editor, EditMode mode)
{
    switch (mode) {
    case EditMode::Copy: return editor.CopyArmed();
    case EditMode::Spread: return editor.SpreadArmed();
    case EditMode::End: break;
    }
    return editor.EndArmed();
}

} // namespace

// Data-driven checks of PaletteEditor through a PaletteRig: each case drives the editor with
// clicks, arm presses, scroll-bar moves, loads or snapshots, then compares the recording view's
// log and state with the model. Many cases compare the log line for line, so the order in which
// the editor talks to the view is part of what they pin down.
class TestPaletteEditor : public QObject
{
    Q_OBJECT

private slots:
    void startsWithBox0AndNothingArmed();
    void arming_data();
    void arming();

    void copyFirstClickTakesBox0();
    void copyOntoSelection();
    void copyOntoAnotherBox();

    void spreadOntoSelectionDoesNothing();
    void spreadWholeDefaultPalette();
    void spreadShowsTheGradientAndTheNewSelection();
    void spreadRunsUpwardFromTheLowerBox();
    void spreadGradient_data();
    void spreadGradient();
    void spreadLongGradient_data();
    void spreadLongGradient();
    void spreadInSpace_data();
    void spreadInSpace();
    void spreadSpaceStaysUntilChanged();

    void endMark_data();
    void endMark();

    void copyAndSpreadTogether_data();
    void copyAndSpreadTogether();

    void clickOnBoxMatchingSlidersLeavesTextColor();
    void clickRepaintsThroughEachScrollBarInTurn();
    void sliderChanged_data();
    void sliderChanged();
    void sliderChangedBeforeFirstClickEditsBox0();
    void selectionFollowsClicks();
    void changeListener_data();
    void changeListener();
    void invalidBoxesAreIgnored_data();
    void invalidBoxesAreIgnored();
    void restoreShowsTheSnapshotAgain_data();
    void restoreShowsTheSnapshotAgain();
    void loadedPaletteEndsWithItsColours_data();
    void loadedPaletteEndsWithItsColours();
};

// A fresh editor has no current box yet but reports box 0, so copies and scroll-bar moves before
// the first click act on box 0. Building the rig logs nothing.
void TestPaletteEditor::startsWithBox0AndNothingArmed()
{
    Rig rig;
    QVERIFY(!rig.editor.HasCurrentBox());
    QCOMPARE(rig.editor.CurrentBox(), 0);
    QVERIFY(!rig.editor.CopyArmed());
    QVERIFY(!rig.editor.SpreadArmed());
    QVERIFY(!rig.editor.EndArmed());
    QVERIFY(rig.view.log.isEmpty());
}

void TestPaletteEditor::arming_data()
{
    QTest::addColumn<EditMode>("mode");
    QTest::addColumn<QString>("line");

    // Each arm press logs exactly one line that names the mode.
    QTest::newRow("COPY") << EditMode::Copy << "Armed Copy";
    QTest::newRow("SPREAD") << EditMode::Spread << "Armed Spread";
    QTest::newRow("END") << EditMode::End << "Armed End";
}

void TestPaletteEditor::arming()
{
    QFETCH(EditMode, mode);
    QFETCH(QString, line);

    Rig rig;
    arm(rig.editor, mode);
    QCOMPARE(rig.view.takeLog(), QStringList{line});

    // A second press of an armed button changes nothing.
    arm(rig.editor, mode);
    QCOMPARE(rig.view.takeLog(), QStringList());

    // After one mode is armed, only that mode's flag is set, and arming never selects a box.
    for (EditMode other : {EditMode::Copy, EditMode::Spread, EditMode::End})
        QCOMPARE(armed(rig.editor, other), other == mode);
    QVERIFY(!rig.editor.HasCurrentBox());
}

void TestPaletteEditor::copyFirstClickTakesBox0()
{
    Rig rig;
    rig.editor.ArmCopy();
    rig.view.log.clear();

    // With no click yet, the copy source is box 0, which is black in the default palette.
    rig.editor.ClickBox(5);

    // Box 5 now equals box 0 and the scroll bars, so none of them moves.
    QCOMPARE(rig.view.takeLog(),
             (QStringList{"PaintBox 5 (0,0,0)", "Disarmed Copy", "TextColor 5 (255,255,255)", "Selected 5"}));
    QCOMPARE(rig.model.ColorOf(5), Black);
    QCOMPARE(rig.model.ColorOf(0), Black);
    QVERIFY(!rig.editor.CopyArmed());
    QCOMPARE(rig.editor.CurrentBox(), 5);
}

void TestPaletteEditor::copyOntoSelection()
{
    Rig rig;
    rig.Select(25);
    rig.editor.ArmCopy();
    rig.view.log.clear();

    // Copying box 25 onto itself still repaints it and disarms, but logs no "Selected" line
    // because the selection does not move. Box 25 holds (200,0,0) in the default palette.
    rig.editor.ClickBox(25);

    // The text colour is set by the rule even though nothing else changes.
    QCOMPARE(rig.view.takeLog(), (QStringList{"PaintBox 25 (200,0,0)", "Disarmed Copy", "TextColor 25 (0,0,0)"}));
    QCOMPARE(rig.model.ColorOf(25), (Rgb{200, 0, 0}));
    QVERIFY(!rig.editor.CopyArmed());
    QVERIFY(!rig.view.armed[0]);
}

void TestPaletteEditor::copyOntoAnotherBox()
{
    Rig rig;
    rig.model.SetColor(31, Rgb{248, 12, 200});
    rig.Select(31);
    rig.editor.ArmCopy();
    rig.view.log.clear();

    // Box 31 is given its own colour first so that the copy can be seen. Box 11 is checked to show
    // that the neighbours are untouched, and the later click on it shows the copy is disarmed.
    rig.editor.ClickBox(10);

    QCOMPARE(rig.view.takeLog(),
             (QStringList{"PaintBox 10 (248,12,200)", "Disarmed Copy", "TextColor 10 (0,0,0)", "Selected 10"}));
    QCOMPARE(rig.model.ColorOf(10), (Rgb{248, 12, 200}));
    QCOMPARE(rig.model.ColorOf(31), (Rgb{248, 12, 200}));
    QCOMPARE(rig.model.ColorOf(11), (Rgb{88, 0, 0}));
    QCOMPARE(rig.editor.CurrentBox(), 10);

    // Disarmed: the next click only selects.
    rig.editor.ClickBox(11);
    QCOMPARE(rig.model.ColorOf(11), (Rgb{88, 0, 0}));
}

void TestPaletteEditor::spreadOntoSelectionDoesNothing()
{
    Rig rig;
    rig.Select(5);
    rig.editor.ArmSpread();
    rig.view.log.clear();
    const PaletteModel before = rig.model;

    // A spread onto the selected box does nothing: no log line, no colour change, and SPREAD stays
    // armed in both the editor and the view.
    rig.editor.ClickBox(5);

    QCOMPARE(rig.view.takeLog(), QStringList());
    QVERIFY(rig.editor.SpreadArmed());
    QVERIFY(rig.view.armed[1]);
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        QCOMPARE(rig.model.ColorOf(box), before.ColorOf(box));

    // Still armed: the next click on another box spreads.
    rig.editor.ClickBox(7);
    QVERIFY(!rig.editor.SpreadArmed());
    // Box 6 lies between the two ends, so it changes only through the spread.
    QCOMPARE(rig.model.ColorOf(6), (Rgb{48, 0, 0}));
}

void TestPaletteEditor::spreadWholeDefaultPalette()
{
    Rig rig;
    rig.editor.ArmSpread();
    rig.view.log.clear();

    // With nothing selected, the spread starts from box 0. The log is the disarm, then every box
    // from 0 to 63 painted with its text colour, then the new selection. Every box coming out
    // black requires both box 0 and box 63 to start black.
    rig.editor.ClickBox(63);

    const QStringList expected =
        QStringList{"Disarmed Spread"} + paintedRange(0, 63, Black) + QStringList{"Selected 63"};
    QCOMPARE(rig.view.takeLog(), expected);
    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        QCOMPARE(rig.model.ColorOf(box), Black);
    QVERIFY(!rig.view.armed[1]);
}

void TestPaletteEditor::spreadShowsTheGradientAndTheNewSelection()
{
    Rig rig;
    rig.model.SetColor(5, Rgb{10, 0, 0});
    rig.model.SetColor(7, Rgb{11, 0, 0});
    rig.Select(5);
    rig.editor.ArmSpread();
    // A copy of the view's state for each box, so that boxes outside the spread can be checked as
    // unchanged, text colour included.
    const auto shownBefore = rig.view.boxes;

    rig.editor.ClickBox(7);

    // What the user sees once the click is done: boxes 5 to 7 in their new
    // colours with the text colour that goes with each, SPREAD no longer
    // armed, box 7 selected, and the scroll bars and their values on its
    // colour. Nothing else changed.
    const QList<Rgb> spread{{10, 0, 0}, {10, 0, 0}, {11, 0, 0}};
    for (int box = 0; box < PaletteModel::BoxCount; ++box) {
        const bool inRange = box >= 5 && box <= 7;
        const Rgb shown = inRange ? spread.at(box - 5) : shownBefore[box].color;
        QCOMPARE(rig.view.boxes[box].color, shown);
        QCOMPARE(rig.model.ColorOf(box), shown);
        if (inRange)
            QCOMPARE(rig.view.boxes[box].textColor.value_or(Black), White);
        else
            QVERIFY(rig.view.boxes[box].textColor == shownBefore[box].textColor);
    }
    // The view must show all three modes disarmed. Index 1 is SPREAD, as the other cases use it.
    QCOMPARE(rig.view.armed, (std::array<bool, 3>{false, false, false}));
    QCOMPARE(rig.view.selected, 7);
    QCOMPARE(rig.editor.CurrentBox(), 7);
    QCOMPARE(rig.view.sliders, (std::array<int, 3>{11, 0, 0}));
    QCOMPARE(rig.view.values, (std::array<int, 3>{11, 0, 0}));
    // No box outside the spread flickers.
    for (const QString &line : rig.view.log.filter(QStringLiteral("PaintBox"))) {
        // The box number is the second space-separated field of a "PaintBox n (r,g,b)" line.
        const int box = line.section(u' ', 1, 1).toInt();
        QVERIFY2(box >= 5 && box <= 7, qPrintable(line));
    }
}

void TestPaletteEditor::spreadRunsUpwardFromTheLowerBox()
{
    Rig rig;
    rig.model.SetColor(3, Rgb{0, 0, 0});
    rig.model.SetColor(10, Rgb{0, 0, 70});
    rig.Select(10);
    rig.editor.ArmSpread();
    rig.view.log.clear();

    // Clicking box 3 while box 10 is selected fills boxes 3 to 10 from the lower box up, so blue
    // runs 0, 10, …, 70 in steps of 70/7. Afterwards only blue differs between the scroll bars
    // (still on box 10's colour) and box 3. So only the blue bar is set, which repaints box 3, its
    // shown value and its text colour.
    rig.editor.ClickBox(3);

    QStringList expected{"Disarmed Spread"};
    for (int i = 3; i <= 10; ++i)
        expected << paint(i, Rgb{0, 0, ColorComponent(10 * (i - 3))}) << textColor(i, White);
    expected << "Selected 3"
             << "Slider Blue 0"
             << "PaintBox 3 (0,0,0)"
             << "Value Blue 0"
             << "TextColor 3 (255,255,255)";
    QCOMPARE(rig.view.takeLog(), expected);
    QCOMPARE(rig.editor.CurrentBox(), 3);
}

void TestPaletteEditor::spreadGradient_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<Rgb>("fromColor");
    QTest::addColumn<Rgb>("toColor");
    QTest::addColumn<QList<Rgb>>("expected"); // boxes from the lower to the higher

    // The rows pin down rounding and direction. Halves round to the even integer: 10.5 becomes 10
    // and 11.5 becomes 12, and in green and blue 3.5 becomes 4 and 4.5 becomes 4. A click from the
    // higher box gives the same colours as one from the lower box. Thirds round to the nearest
    // integer: 20/3 ≈ 6.67 becomes 7, 40/3 ≈ 13.33 becomes 13, and 255/3 = 85 exactly.
    // Neighbouring boxes have nothing between them, so both keep their colours.
    QTest::newRow("10.5 rounds to the even 10")
        << 5 << 7 << Rgb{10, 0, 0} << Rgb{11, 0, 0} << QList<Rgb>{{10, 0, 0}, {10, 0, 0}, {11, 0, 0}};
    QTest::newRow("11.5 rounds to the even 12")
        << 5 << 7 << Rgb{11, 0, 0} << Rgb{12, 0, 0} << QList<Rgb>{{11, 0, 0}, {12, 0, 0}, {12, 0, 0}};
    QTest::newRow("halves in green and blue")
        << 20 << 22 << Rgb{0, 3, 4} << Rgb{0, 4, 5} << QList<Rgb>{{0, 3, 4}, {0, 4, 4}, {0, 4, 5}};
    QTest::newRow("falling channel") << 2 << 6 << Rgb{100, 0, 0} << Rgb{60, 0, 0}
                                     << QList<Rgb>{{100, 0, 0}, {90, 0, 0}, {80, 0, 0}, {70, 0, 0}, {60, 0, 0}};
    QTest::newRow("falling, clicked from the higher box")
        << 6 << 2 << Rgb{60, 0, 0} << Rgb{100, 0, 0}
        << QList<Rgb>{{100, 0, 0}, {90, 0, 0}, {80, 0, 0}, {70, 0, 0}, {60, 0, 0}};
    QTest::newRow("three channels, rising, falling and flat")
        << 0 << 4 << Rgb{0, 255, 30} << Rgb{200, 55, 30}
        << QList<Rgb>{{0, 255, 30}, {50, 205, 30}, {100, 155, 30}, {150, 105, 30}, {200, 55, 30}};
    QTest::newRow("thirds, not integer steps")
        << 0 << 3 << Rgb{0, 0, 0} << Rgb{10, 20, 255} << QList<Rgb>{{0, 0, 0}, {3, 7, 85}, {7, 13, 170}, {10, 20, 255}};
    QTest::newRow("neighbours keep their colours")
        << 9 << 8 << Rgb{4, 5, 6} << Rgb{1, 2, 3} << QList<Rgb>{{1, 2, 3}, {4, 5, 6}};
    QTest::newRow("full range of one channel")
        << 40 << 41 << Rgb{0, 255, 0} << Rgb{255, 0, 255} << QList<Rgb>{{0, 255, 0}, {255, 0, 255}};
}

void TestPaletteEditor::spreadGradient()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(Rgb, fromColor);
    QFETCH(Rgb, toColor);
    QFETCH(QList<Rgb>, expected);

    Rig rig;
    rig.model.SetColor(from, fromColor);
    rig.model.SetColor(to, toColor);
    const PaletteModel before = rig.model;
    rig.Select(from);
    rig.editor.ArmSpread();

    rig.editor.ClickBox(to);

    const int low = std::min(from, to);
    const int high = std::max(from, to);
    // Checks the row itself: each expected list must hold one entry per box from low to high
    // inclusive.
    QCOMPARE(expected.size(), high - low + 1);
    for (int i = low; i <= high; ++i) {
        const Rgb want = expected.at(i - low);
        QCOMPARE(rig.model.ColorOf(i), want);
        QCOMPARE(rig.view.boxes[i].color, want);
        QCOMPARE(*rig.view.boxes[i].textColor, PaletteModel::ContrastTextColor(want));
    }
    // The boxes just outside the range are checked only when they exist, so ranges that touch box
    // 0 or box 63 skip that side.
    for (int outside : {low - 1, high + 1}) {
        if (PaletteModel::IsValidBox(outside))
            QCOMPARE(rig.model.ColorOf(outside), before.ColorOf(outside));
    }
    QCOMPARE(rig.editor.CurrentBox(), to);
    QVERIFY(!rig.editor.SpreadArmed());
    QVERIFY(!rig.view.armed[1]);
    // The click also selects the clicked box, so the three scroll bars must end on its stored
    // colour.
    const Rgb shown{ColorComponent(rig.view.sliders[0]), ColorComponent(rig.view.sliders[1]),
                    ColorComponent(rig.view.sliders[2])};
    QCOMPARE(shown, rig.model.ColorOf(to));
}

void TestPaletteEditor::spreadLongGradient_data()
{
    QTest::addColumn<bool>("rising");

    QTest::newRow("black to white") << true;
    QTest::newRow("white to black") << false;
}

// Over 63 steps of 255/63 no value comes near a half, so the accumulated
// running value must round to the exact gradient everywhere.
void TestPaletteEditor::spreadLongGradient()
{
    QFETCH(bool, rising);

    Rig rig;
    rig.model.SetColor(0, rising ? Black : White);
    rig.model.SetColor(63, rising ? White : Black);
    rig.editor.ArmSpread();
    rig.editor.ClickBox(63);

    for (int i = 0; i <= 63; ++i) {
        // The expected value is computed independently of the editor. For box 1, rising gives
        // 255/63 ≈ 4.05, which rounds to 4; falling gives ≈ 250.95, which rounds to 251.
        const double exact = i * 255.0 / 63.0;
        const auto v = ColorComponent(std::lround(rising ? exact : 255.0 - exact));
        QCOMPARE(rig.model.ColorOf(i), (Rgb{v, v, v}));
    }
}

void TestPaletteEditor::spreadInSpace_data()
{
    QTest::addColumn<SpreadSpace>("space");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<Rgb>("fromColor");
    QTest::addColumn<Rgb>("toColor");
    QTest::addColumn<QList<Rgb>>("expected"); // boxes from the lower to the higher

    // Worked out on their own from the published OkLab matrices.
    QTest::newRow("red to blue in OkLab")
        << SpreadSpace::OkLab << 10 << 14 << Rgb{255, 0, 0} << Rgb{0, 0, 255}
        << QList<Rgb>{{255, 0, 0}, {198, 73, 109}, {140, 83, 162}, {81, 71, 210}, {0, 0, 255}};
    QTest::newRow("black to white in OkLab, clicked from the higher box")
        << SpreadSpace::OkLab << 24 << 20 << Rgb{255, 255, 255} << Rgb{0, 0, 0}
        << QList<Rgb>{{0, 0, 0}, {34, 34, 34}, {99, 99, 99}, {174, 174, 174}, {255, 255, 255}};
    QTest::newRow("red to blue in RGB, as always")
        << SpreadSpace::Rgb << 10 << 14 << Rgb{255, 0, 0} << Rgb{0, 0, 255}
        << QList<Rgb>{{255, 0, 0}, {191, 0, 64}, {128, 0, 128}, {64, 0, 191}, {0, 0, 255}};
    QTest::newRow("red to blue in OkLCh") << SpreadSpace::OkLch << 0 << 63 << Rgb{255, 0, 0} << Rgb{0, 0, 255}
                                          << SpreadColours(Rgb{255, 0, 0}, Rgb{0, 0, 255}, 63, SpreadSpace::OkLch);
    QTest::newRow("neighbours in OkLCh keep their colours")
        << SpreadSpace::OkLch << 9 << 8 << Rgb{4, 5, 6} << Rgb{1, 2, 3} << QList<Rgb>{{1, 2, 3}, {4, 5, 6}};
}

// The boxes take the spread of the chosen space, shown box by box as the
// RGB spread always was; the end boxes keep their colours.
void TestPaletteEditor::spreadInSpace()
{
    QFETCH(SpreadSpace, space);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(Rgb, fromColor);
    QFETCH(Rgb, toColor);
    QFETCH(QList<Rgb>, expected);

    Rig rig;
    // The editor starts in RGB, and SetSpreadSpace changes what GetSpreadSpace reports before any
    // spread is made.
    QCOMPARE(rig.editor.GetSpreadSpace(), SpreadSpace::Rgb);
    rig.editor.SetSpreadSpace(space);
    QCOMPARE(rig.editor.GetSpreadSpace(), space);
    rig.model.SetColor(from, fromColor);
    rig.model.SetColor(to, toColor);
    const PaletteModel before = rig.model;
    rig.Select(from);
    rig.editor.ArmSpread();
    rig.view.log.clear();

    rig.editor.ClickBox(to);

    const int low = std::min(from, to);
    const int high = std::max(from, to);
    QCOMPARE(expected.size(), high - low + 1);
    QStringList shown;
    for (int i = low; i <= high; ++i) {
        const Rgb want = expected.at(i - low);
        QCOMPARE(rig.model.ColorOf(i), want);
        shown << paint(i, want) << textColor(i, PaletteModel::ContrastTextColor(want));
    }
    QCOMPARE(rig.model.ColorOf(from), fromColor);
    QCOMPARE(rig.model.ColorOf(to), toColor);
    // The first logged line after the click is skipped. The paint and text-colour lines for the
    // range must follow it, in box order.
    QCOMPARE(rig.view.takeLog().mid(1, shown.size()), shown);
    for (int box = 0; box < PaletteModel::BoxCount; ++box) {
        if (box < low || box > high)
            QCOMPARE(rig.model.ColorOf(box), before.ColorOf(box));
    }
}

void TestPaletteEditor::spreadSpaceStaysUntilChanged()
{
    Rig rig;
    rig.editor.SetSpreadSpace(SpreadSpace::OkLab);
    rig.model.SetColor(0, Rgb{255, 0, 0});
    rig.model.SetColor(4, Rgb{0, 0, 255});
    // SpreadRange spreads between two boxes without arming or clicking. Running it in either
    // direction gives box 2 the same OkLab colour, and the chosen space holds across calls until
    // SetSpreadSpace changes it.
    rig.editor.SpreadRange(0, 4);
    QCOMPARE(rig.model.ColorOf(2), (Rgb{140, 83, 162}));
    rig.editor.SpreadRange(4, 0);
    QCOMPARE(rig.model.ColorOf(2), (Rgb{140, 83, 162}));

    rig.editor.SetSpreadSpace(SpreadSpace::Rgb);
    rig.editor.SpreadRange(0, 4);
    QCOMPARE(rig.model.ColorOf(2), (Rgb{128, 0, 128}));
}

void TestPaletteEditor::endMark_data()
{
    QTest::addColumn<int>("selected"); // -1: no click before
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("endBox");
    QTest::addColumn<bool>("stillArmed");

    // Box 0 can be clicked, and it moves the selection and the red bar, but it is not taken as the
    // end: END stays armed and the end box stays 63. Clicking an unselected box first moves the
    // selection and any scroll bar that differs, then logs the end mark and disarms. The present
    // end box is logged again even though it does not move.
    QTest::newRow("box 0 is selected, but cannot be the end")
        << 5 << 0
        << QStringList{"Selected 0", "Slider Red 0", "PaintBox 0 (0,0,0)", "Value Red 0", "TextColor 0 (255,255,255)"}
        << 63 << true;
    QTest::newRow("the present end box") << -1 << 63 << QStringList{"Selected 63", "EndBox 63", "Disarmed End"} << 63
                                         << false;
    QTest::newRow("another box, after the scroll bars") << -1 << 20 << QStringList{"Selected 20",
                                                                                   "Slider Red 160",
                                                                                   "PaintBox 20 (160,0,0)",
                                                                                   "Value Red 160",
                                                                                   "TextColor 20 (255,255,255)",
                                                                                   "EndBox 20",
                                                                                   "Disarmed End"}
                                                        << 20 << false;
    QTest::newRow("the selected box") << 1 << 1 << QStringList{"EndBox 1", "Disarmed End"} << 1 << false;
}

void TestPaletteEditor::endMark()
{
    QFETCH(int, selected);
    QFETCH(int, clicked);
    QFETCH(QStringList, log);
    QFETCH(int, endBox);
    QFETCH(bool, stillArmed);

    Rig rig;
    // A value of -1 in the selected column leaves the rig with no earlier click.
    if (selected >= 0)
        rig.Select(selected);
    rig.editor.ArmEnd();
    rig.view.log.clear();

    rig.editor.ClickBox(clicked);

    QCOMPARE(rig.view.takeLog(), log);
    QCOMPARE(rig.model.EndBox(), endBox);
    QCOMPARE(rig.editor.EndArmed(), stillArmed);
    QCOMPARE(rig.editor.CurrentBox(), clicked);
    QCOMPARE(rig.view.armed[2], stillArmed);
    QCOMPARE(rig.view.endBox, endBox);
}

void TestPaletteEditor::copyAndSpreadTogether_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("clicked");

    QTest::newRow("clicked above the selection") << 31 << 40;
    QTest::newRow("clicked below the selection") << 40 << 31;
    QTest::newRow("whole palette from box 0") << 0 << 63;
}

// The way to wipe part of the palette: copy makes both ends equal, so the
// spread that follows fills the range with the selected colour.
void TestPaletteEditor::copyAndSpreadTogether()
{
    QFETCH(int, selected);
    QFETCH(int, clicked);

    Rig rig;
    const Rgb color = rig.model.ColorOf(selected);
    const Rgb text = PaletteModel::ContrastTextColor(color);
    const PaletteModel before = rig.model;
    rig.Select(selected);
    rig.editor.ArmCopy();
    rig.editor.ArmSpread();
    rig.view.log.clear();

    // Copy acts first: the clicked box takes the selected colour and COPY disarms. The spread then
    // runs between two equal colours, so every box from low to high gets that colour before the
    // selection moves to the clicked box.
    rig.editor.ClickBox(clicked);

    const int low = std::min(selected, clicked);
    const int high = std::max(selected, clicked);
    const QStringList expected =
        QStringList{paint(clicked, color), "Disarmed Copy", textColor(clicked, text), "Disarmed Spread"}
        + paintedRange(low, high, color) + QStringList{QStringLiteral("Selected %1").arg(clicked)};
    QCOMPARE(rig.view.takeLog(), expected);

    for (int box = 0; box < PaletteModel::BoxCount; ++box)
        QCOMPARE(rig.model.ColorOf(box), box >= low && box <= high ? color : before.ColorOf(box));
    QVERIFY(!rig.editor.CopyArmed());
    QVERIFY(!rig.editor.SpreadArmed());
}

void TestPaletteEditor::clickOnBoxMatchingSlidersLeavesTextColor()
{
    Rig rig;
    rig.Select(31);

    // Boxes 31 and 32 share a colour, so the scroll bars need no change. Only the selection is
    // logged, and box 32's text colour is never set.
    rig.editor.ClickBox(32); // also (248, 0, 0)

    QCOMPARE(rig.view.takeLog(), QStringList{"Selected 32"});
    QVERIFY(!rig.view.boxes[32].textColor.has_value());
    QCOMPARE(rig.view.values[0], 248);
    QCOMPARE(rig.editor.CurrentBox(), 32);
}

// Each scroll bar goes on as a user's move as soon as it is set, so the box
// is painted first with the new red and the old green and blue, and so on.
void TestPaletteEditor::clickRepaintsThroughEachScrollBarInTurn()
{
    Rig rig;
    rig.model.SetColor(3, Rgb{10, 20, 30});
    rig.model.SetColor(9, Rgb{40, 50, 60});
    rig.Select(3);

    QList<int> boxDuringCalls;
    // onCall runs on each call into the view and records the editor's current box at that moment.
    rig.view.onCall = [&](const QString &) { boxDuringCalls << rig.editor.CurrentBox(); };
    rig.editor.ClickBox(9);

    QCOMPARE(rig.view.takeLog(),
             (QStringList{"Selected 9", "Slider Red 40", "PaintBox 9 (40,20,30)", "Value Red 40",
                          "TextColor 9 (255,255,255)", "Slider Green 50", "PaintBox 9 (40,50,30)", "Value Green 50",
                          "TextColor 9 (255,255,255)", "Slider Blue 60", "PaintBox 9 (40,50,60)", "Value Blue 60",
                          "TextColor 9 (255,255,255)"}));
    // The selection moved before the first scroll bar was set.
    QCOMPARE(boxDuringCalls.mid(1), QList<int>(12, 9));

    // Only the moved channel is stored, so neither box takes the mix.
    QCOMPARE(rig.model.ColorOf(9), (Rgb{40, 50, 60}));
    QCOMPARE(rig.model.ColorOf(3), (Rgb{10, 20, 30}));
    QCOMPARE(rig.view.boxes[9].color, (Rgb{40, 50, 60}));
    QCOMPARE(rig.view.values, (std::array<int, 3>{40, 50, 60}));
}

void TestPaletteEditor::sliderChanged_data()
{
    QTest::addColumn<Channel>("channel");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<Rgb>("stored");

    // Box 9 shows (40,50,60) while the model holds green 77, to tell the
    // scroll bars' values from the model's.
    QTest::newRow("red 128") << Channel::Red << 128
                             << QStringList{"PaintBox 9 (128,50,60)", "Value Red 128", "TextColor 9 (255,255,255)"}
                             << Rgb{128, 77, 60};
    QTest::newRow("green 0") << Channel::Green << 0
                             << QStringList{"PaintBox 9 (40,0,60)", "Value Green 0", "TextColor 9 (255,255,255)"}
                             << Rgb{40, 0, 60};
    QTest::newRow("blue 200, black text")
        << Channel::Blue << 200 << QStringList{"PaintBox 9 (40,50,200)", "Value Blue 200", "TextColor 9 (0,0,0)"}
        << Rgb{40, 77, 200};
    QTest::newRow("red 255") << Channel::Red << 255
                             << QStringList{"PaintBox 9 (255,50,60)", "Value Red 255", "TextColor 9 (0,0,0)"}
                             << Rgb{255, 77, 60};
    // The bar reports its present value of 40. The editor still repaints and writes red, which
    // leaves the stored colour as it was.
    QTest::newRow("a report without a move")
        << Channel::Red << 40 << QStringList{"PaintBox 9 (40,50,60)", "Value Red 40", "TextColor 9 (255,255,255)"}
        << Rgb{40, 77, 60};
}

void TestPaletteEditor::sliderChanged()
{
    QFETCH(Channel, channel);
    QFETCH(int, value);
    QFETCH(QStringList, log);
    QFETCH(Rgb, stored);

    Rig rig;
    rig.model.SetColor(9, Rgb{40, 50, 60});
    rig.Select(9);
    // Green is changed in the model only, after the selection, so the bars and box 9 on screen
    // still carry green 50, as the logged paints show.
    rig.model.SetComponent(9, Channel::Green, 77);

    // The model is written after the display has been told.
    QList<Rgb> modelDuringCalls;
    rig.view.onCall = [&](const QString &) { modelDuringCalls << rig.model.ColorOf(9); };
    rig.view.userMovesSlider(channel, value);

    QCOMPARE(rig.view.takeLog(), log);
    QCOMPARE(modelDuringCalls, QList<Rgb>(3, Rgb{40, 77, 60}));
    // Only the moved channel is written to the model, so green stays at the model's 77 rather than
    // the bars' 50. For example, red 128 gives (128,77,60).
    QCOMPARE(rig.model.ColorOf(9), stored);
    QCOMPARE(rig.editor.CurrentBox(), 9);
}

void TestPaletteEditor::sliderChangedBeforeFirstClickEditsBox0()
{
    Rig rig;
    // With no click yet, the move goes to box 0. Box 1 is checked to show that nothing else
    // changed.
    rig.view.userMovesSlider(Channel::Green, 7);

    QCOMPARE(rig.view.takeLog(), (QStringList{"PaintBox 0 (0,7,0)", "Value Green 7", "TextColor 0 (255,255,255)"}));
    QCOMPARE(rig.model.ColorOf(0), (Rgb{0, 7, 0}));
    QCOMPARE(rig.model.ColorOf(1), (Rgb{8, 0, 0}));
}

void TestPaletteEditor::selectionFollowsClicks()
{
    Rig rig;
    // The repeated 12 checks that clicking the selected box again logs no new selection.
    const QList<int> clicks{5, 12, 12, 40, 0, 63};
    for (int box : clicks) {
        rig.editor.ClickBox(box);
        QCOMPARE(rig.view.selected, box);
    }
    // A click on the selected box moves nothing.
    QCOMPARE(rig.view.log.filter(QStringLiteral("Selected")),
             (QStringList{"Selected 5", "Selected 12", "Selected 40", "Selected 0", "Selected 63"}));
}

void TestPaletteEditor::changeListener_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("reports");

    QTest::newRow("a click that only selects") << "select 40" << 0;
    QTest::newRow("arming every mode") << "arm" << 0;
    QTest::newRow("a scroll bar moved") << "move red 100" << 1;
    // Before any click, red 0 matches box 0's black, so nothing changes and nothing is reported.
    QTest::newRow("a scroll bar reporting its own value") << "move red 0" << 0;
    QTest::newRow("copy onto another colour") << "copy 31" << 1;
    QTest::newRow("copy and spread in one click") << "copy spread 40" << 1;
    QTest::newRow("the end mark moved") << "end 20" << 1;
    // 63 is already the end box, so marking it again reports nothing.
    QTest::newRow("the end mark put where it was") << "end 63" << 0;
    QTest::newRow("a palette loaded") << "load" << 1;
}

// The preview follows the palette through the listener: one report per
// user action that changed the colours or the end box, once the display
// shows the whole of it.
void TestPaletteEditor::changeListener()
{
    QFETCH(QString, action);
    QFETCH(int, reports);

    Rig rig;
    QList<qsizetype> logSizes;
    // The listener records the log size at each report. Every recorded size must equal the final
    // size, so a report comes only after the display has been given everything.
    rig.editor.SetChangeListener([&] { logSizes << rig.view.log.size(); });

    const QStringList words = action.split(QLatin1Char(' '));
    // The last word is the box or the value. For "arm" and "load", toInt gives 0, and the value
    // goes unused.
    const int box = words.constLast().toInt();
    if (words[0] == "select") {
        rig.editor.ClickBox(box);
    } else if (words[0] == "arm") {
        rig.editor.ArmCopy();
        rig.editor.ArmSpread();
        rig.editor.ArmEnd();
    } else if (words[0] == "move") {
        rig.view.userMovesSlider(Channel::Red, box);
    } else if (words[0] == "copy") {
        rig.editor.ArmCopy();
        if (words[1] == "spread")
            rig.editor.ArmSpread();
        rig.editor.ClickBox(box);
    } else if (words[0] == "end") {
        rig.editor.ArmEnd();
        rig.editor.ClickBox(box);
    } else {
        // Loads two colours with no named end, which must report exactly once.
        rig.editor.LoadPalette({Rgb{1, 2, 3}, Rgb{4, 5, 6}}, std::nullopt);
    }

    QCOMPARE(logSizes.size(), reports);
    for (qsizetype size : logSizes)
        QCOMPARE(size, rig.view.log.size());
}

void TestPaletteEditor::invalidBoxesAreIgnored_data()
{
    QTest::addColumn<int>("box");

    QTest::newRow("-1") << -1;
    QTest::newRow("64") << 64;
    QTest::newRow("256") << 256;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void TestPaletteEditor::invalidBoxesAreIgnored()
{
    QFETCH(int, box);

    Rig rig;
    // All three modes are armed so that any reaction to a bad box would show in the flags, the log
    // or the colours.
    rig.Select(5);
    rig.editor.ArmCopy();
    rig.editor.ArmSpread();
    rig.editor.ArmEnd();
    rig.view.log.clear();
    const PaletteModel before = rig.model;

    // Out-of-range boxes, including INT_MIN and INT_MAX, must leave the selection, the flags, the
    // end box 63 and every colour as they were. This holds whether the box is clicked or passed to
    // SpreadRange in either position.
    rig.editor.ClickBox(box);
    rig.editor.SpreadRange(box, 10);
    rig.editor.SpreadRange(10, box);

    QCOMPARE(rig.view.takeLog(), QStringList());
    QCOMPARE(rig.editor.CurrentBox(), 5);
    QVERIFY(rig.editor.CopyArmed() && rig.editor.SpreadArmed() && rig.editor.EndArmed());
    QCOMPARE(rig.model.EndBox(), 63);
    for (int i = 0; i < PaletteModel::BoxCount; ++i)
        QCOMPARE(rig.model.ColorOf(i), before.ColorOf(i));
}

void TestPaletteEditor::loadedPaletteEndsWithItsColours_data()
{
    QTest::addColumn<int>("colorCount");
    QTest::addColumn<int>("namedEnd");     // 0: the file names none
    QTest::addColumn<QList<int>>("cycle"); // the boxes' colours by number, 0: the default left in the box
    QTest::addColumn<int>("endBox");

    // A colour n is Rgb{n, 2n, 3n}; the first is 1.
    QTest::newRow("one colour: a one-colour cycle") << 1 << 0 << QList<int>{1, 1} << 1;
    QTest::newRow("two colours") << 2 << 0 << QList<int>{1, 2} << 1;
    QTest::newRow("three colours") << 3 << 0 << QList<int>{1, 2, 3} << 2;
    QTest::newRow("one colour, end named") << 1 << 3 << QList<int>{1, 0, 0, 0} << 3;
}

void TestPaletteEditor::loadedPaletteEndsWithItsColours()
{
    QFETCH(int, colorCount);
    QFETCH(int, namedEnd);
    QFETCH(QList<int>, cycle);
    QFETCH(int, endBox);

    // Colour n is (n, 2n, 3n). The counts here stay small, so no component goes above 255.
    const auto colour = [](int n) { return Rgb{ColorComponent(n), ColorComponent(2 * n), ColorComponent(3 * n)}; };
    QList<Rgb> colors;
    for (int n = 1; n <= colorCount; ++n)
        colors.append(colour(n));
    Rig rig;
    // A namedEnd of 0 means the file names no end, so nullopt is passed.
    rig.editor.LoadPalette(colors, namedEnd ? std::optional<int>(namedEnd) : std::nullopt);

    QCOMPARE(rig.model.EndBox(), endBox);
    QCOMPARE(rig.view.endBox, endBox);
    const PaletteModel defaults;
    // Only boxes up to the end box are checked. A cycle entry of 0 expects the default colour,
    // taken from a freshly built PaletteModel.
    for (int box = 0; box <= endBox; ++box) {
        const Rgb wanted = cycle[box] ? colour(cycle[box]) : defaults.ColorOf(box);
        QCOMPARE(rig.model.ColorOf(box), wanted);
        // Every box the file filled is shown so.
        if (cycle[box])
            QCOMPARE(rig.view.boxes[box].color, wanted);
    }
}

// Entry point that runs the cases without a GUI application. The moc include supplies the
// meta-object code for the Q_OBJECT class declared in this source file.
QTEST_GUILESS_MAIN(TestPaletteEditor)
#include "tst_paletteeditor.moc"

void TestPaletteEditor::restoreShowsTheSnapshotAgain_data()
{
    QTest::addColumn<EditMode>("mode");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    // Both spread directions, a copy and an end-box move, each undone by Restore.
    QTest::newRow("spread up") << EditMode::Spread << 4 << 40;
    QTest::newRow("spread down") << EditMode::Spread << 50 << 2;
    QTest::newRow("copy") << EditMode::Copy << 10 << 33;
    QTest::newRow("end box") << EditMode::End << 7 << 21;
}

void TestPaletteEditor::restoreShowsTheSnapshotAgain()
{
    QFETCH(EditMode, mode);
    QFETCH(int, from);
    QFETCH(int, to);
    Rig rig;
    rig.Select(from);
    // Moving blue to 77 gives the selected box a colour of its own and bar values that Restore
    // must bring back.
    rig.view.userMovesSlider(Channel::Blue, 77);
    rig.view.log.clear();
    int changes = 0;
    rig.editor.SetChangeListener([&changes] { ++changes; });

    // Snapshots are compared with == and !=. This one is taken before arming, and the click must
    // change it.
    const PaletteEditor::Snapshot before = rig.editor.TakeSnapshot();
    const auto boxesBefore = rig.view.boxes;
    const auto slidersBefore = rig.view.sliders;
    const int endBefore = rig.view.endBox;
    arm(rig.editor, mode);
    rig.editor.ClickBox(to);
    const PaletteEditor::Snapshot after = rig.editor.TakeSnapshot();
    QVERIFY(after != before);
    const auto boxesAfter = rig.view.boxes;
    // COPY is armed after the click and must still be armed after Restore, so arming is not part
    // of what Restore brings back.
    rig.editor.ArmCopy(); // an armed mode stays armed through an undo
    rig.view.log.clear();
    changes = 0;

    // Restore must bring back the snapshot, the selection, the end box, the bars and every box
    // colour, and must report to the listener exactly once.
    rig.editor.Restore(before);
    QCOMPARE(rig.editor.TakeSnapshot(), before);
    QCOMPARE(rig.view.selected, from);
    QCOMPARE(rig.view.endBox, endBefore);
    QCOMPARE(rig.view.sliders, slidersBefore);
    QCOMPARE(rig.view.values[2], 77);
    for (int box = 0; box < PaletteModel::BoxCount; ++box) {
        QCOMPARE(rig.view.boxes[box].color, boxesBefore[box].color);
        QCOMPARE(rig.model.ColorOf(box), boxesBefore[box].color);
        // Only what differs is shown again.
        const bool painted = rig.view.log.contains(paint(box, boxesBefore[box].color));
        // Boxes that the action did not change must not be painted again. The from and to boxes
        // are left out of this check.
        if (boxesAfter[box].color == boxesBefore[box].color && box != from && box != to)
            QVERIFY2(!painted, qPrintable(QString::number(box)));
    }
    QVERIFY(rig.editor.CopyArmed());
    QCOMPARE(changes, 1);

    // Restoring the later snapshot acts as a redo and moves the selection back to the clicked box.
    rig.editor.Restore(after);
    QCOMPARE(rig.editor.TakeSnapshot(), after);
    QCOMPARE(rig.view.selected, to);
}
