// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "colour/colourspace.h"
#include "colour/gradientstops.h"

#include "support/rgbtesting.h"

#include <QTest>

// Tests GradientColours, which lays a list of stop colours over boxes 0 to endBox in a chosen
// SpreadSpace. Each data function feeds rows to its matching slot. stopPlacement checks which box
// each stop lands on, boxesBetweenStopsAreSpread rebuilds the whole expected list from
// SpreadColours for each adjacent pair, and fewerThanTwoStops checks that too few stops give an
// empty list. The metatype declaration lets SpreadSpace be a QTest column.
Q_DECLARE_METATYPE(SpreadSpace)

namespace {

// Stops that differ from each other and from whatever lies between them.
QList<Rgb> distinctStops(int count)
{
    // Red falls by 7, green steps by 13 mod 256 and blue alternates 3 and 250, so k=0 gives
    // (255,0,3) and k=1 gives (248,13,250).
    QList<Rgb> stops;
    for (int k = 0; k < count; ++k)
        stops.append(Rgb{ColorComponent(255 - 7 * k), ColorComponent(13 * k % 256), ColorComponent(k % 2 ? 250 : 3)});
    return stops;
}

} // namespace

class TestGradient : public QObject
{
    Q_OBJECT

private slots:
    void stopPlacement_data();
    void stopPlacement();
    void boxesBetweenStopsAreSpread_data();
    void boxesBetweenStopsAreSpread();
    void fewerThanTwoStops();
};

void TestGradient::stopPlacement_data()
{
    QTest::addColumn<int>("stopCount");
    QTest::addColumn<int>("endBox");
    QTest::addColumn<QList<int>>("boxes"); // the box of each stop

    QTest::newRow("2 stops over 0-63") << 2 << 63 << QList<int>{0, 63};
    // Stop k sits at round(k * endBox / (stopCount - 1)), so here 63/2 = 31.5 rounds up to 32.
    QTest::newRow("3 stops over 0-63: 31.5 goes up") << 3 << 63 << QList<int>{0, 32, 63};
    QTest::newRow("4 stops over 0-63") << 4 << 63 << QList<int>{0, 21, 42, 63};
    QTest::newRow("4 stops over 0-3: one a box") << 4 << 3 << QList<int>{0, 1, 2, 3};
    QTest::newRow("5 stops over 0-2: halves up") << 5 << 2 << QList<int>{0, 1, 1, 2, 2};
    // The boxes are round(k/3): 0.33 gives 0 and 0.67 gives 1, so several stops share a box.
    QTest::newRow("more stops than boxes") << 10 << 3 << QList<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3};
    QTest::newRow("2 stops over 0-1") << 2 << 1 << QList<int>{0, 1};
    QTest::newRow("3 stops over 0-1") << 3 << 1 << QList<int>{0, 1, 1};
    // 31/6 = 5.17 gives 5, and 3 * 31/6 = 15.5 rounds up to 16.
    QTest::newRow("7 stops over 0-31") << 7 << 31 << QList<int>{0, 5, 10, 16, 21, 26, 31};
}

// Each stop's colour sits on its box, unless a later stop falls on the same
// box and takes it.
void TestGradient::stopPlacement()
{
    QFETCH(int, stopCount);
    QFETCH(int, endBox);
    QFETCH(QList<int>, boxes);

    const QList<Rgb> stops = distinctStops(stopCount);
    // The placement must hold in every spread space.
    for (SpreadSpace space : {SpreadSpace::Rgb, SpreadSpace::OkLab, SpreadSpace::OkLch}) {
        const QList<Rgb> colours = GradientColours(stops, endBox, space);
        QCOMPARE(colours.size(), endBox + 1);
        for (int k = 0; k < stopCount; ++k) {
            // A later stop on the same box overwrites it, so an earlier stop must be missing
            // there. This relies on distinctStops never matching a neighbour.
            const bool lastOnItsBox = k == stopCount - 1 || boxes[k + 1] != boxes[k];
            if (lastOnItsBox)
                QCOMPARE(colours[boxes[k]], stops[k]);
            else
                QVERIFY(colours[boxes[k]] != stops[k]);
        }
    }
}

void TestGradient::boxesBetweenStopsAreSpread_data()
{
    QTest::addColumn<SpreadSpace>("space");
    QTest::addColumn<int>("endBox");

    QTest::newRow("RGB over 0-63") << SpreadSpace::Rgb << 63;
    QTest::newRow("OkLab over 0-63") << SpreadSpace::OkLab << 63;
    QTest::newRow("OkLCh over 0-63") << SpreadSpace::OkLch << 63;
    QTest::newRow("OkLab over 0-10") << SpreadSpace::OkLab << 10;
    QTest::newRow("OkLCh over 0-2, two stops on box 1") << SpreadSpace::OkLch << 2;
}

// Stops red, yellow, blue and white at boxes round(k * E / 3), and between
// two stops the spread of the pair in the space.
void TestGradient::boxesBetweenStopsAreSpread()
{
    QFETCH(SpreadSpace, space);
    QFETCH(int, endBox);

    const QList<Rgb> stops{{255, 0, 0}, {255, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    QList<Rgb> expected(endBox + 1);
    int previous = 0;
    for (int k = 1; k < stops.size(); ++k) {
        // floor(x + 0.5) rounds halves up, as the placement does. With endBox 2 this gives boxes
        // 1, 1 and 2, so the middle pair gets a count of 0.
        const int box = int(std::floor(k * endBox / 3.0 + 0.5));
        // The spread's entries are written from the previous stop's box onward.
        const QList<Rgb> spread = SpreadColours(stops[k - 1], stops[k], box - previous, space);
        for (int i = 0; i < spread.size(); ++i)
            expected[previous + i] = spread[i];
        // The stop is written after its spread, so it wins its own box.
        expected[box] = stops[k];
        previous = box;
    }

    QCOMPARE(GradientColours(stops, endBox, space), expected);
}

void TestGradient::fewerThanTwoStops()
{
    // With fewer than two stops, the result is empty whatever endBox is.
    QCOMPARE(GradientColours({}, 63, SpreadSpace::Rgb), QList<Rgb>());
    QCOMPARE(GradientColours({Rgb{1, 2, 3}}, 63, SpreadSpace::OkLab), QList<Rgb>());
}

QTEST_GUILESS_MAIN(TestGradient)
#include "tst_gradient.moc"
