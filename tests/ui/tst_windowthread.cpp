// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// A worker hands a job to the window's thread and waits for it: a job that
// has started runs to its end before the worker goes on (it may use the
// worker's own data), one that has not is dropped on a cancel.
#include "output/writecontrol.h"
#include "ui/platform/windowthread.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

class TestWindowThread : public QObject
{
    Q_OBJECT

private slots:
    void jobRunsAndIsWaitedFor();
    void cancelDuringTheJobWaitsForItsEnd();
    void cancelBeforeTheJobDropsIt();
};

void TestWindowThread::jobRunsAndIsWaitedFor()
{
    QObject window;
    WriteControl control;
    std::atomic<bool> returned{false};
    bool result = false;
    int ran = 0;
    std::thread worker([&] {
        result = RunOnThreadOf(
            &window, [&ran] { ++ran; }, control);
        returned = true;
    });
    QVERIFY(QTest::qWaitFor([&] { return returned.load(); }, 10000));
    worker.join();
    QVERIFY(result);
    QCOMPARE(ran, 1);
}

void TestWindowThread::cancelDuringTheJobWaitsForItsEnd()
{
    // The cancel comes while the job runs (as a Cancel clicked in the
    // progress window lands between two slices and the next one has begun):
    // the worker looks at the control many times while the job still runs.
    QObject window;
    WriteControl control;
    std::atomic<bool> jobEnded{false};
    std::atomic<bool> returned{false};
    bool endedBeforeReturn = false;
    bool result = true;
    std::thread worker([&] {
        const QString slice = QStringLiteral("the worker's own slice");
        result = RunOnThreadOf(
            &window,
            [&] {
                control.Cancel();
                QThread::msleep(300);
                QVERIFY(!slice.isEmpty());
                jobEnded = true;
            },
            control);
        endedBeforeReturn = jobEnded.load();
        returned = true;
    });
    QVERIFY(QTest::qWaitFor([&] { return returned.load(); }, 10000));
    worker.join();
    QVERIFY(endedBeforeReturn);
    QVERIFY(!result);
}

void TestWindowThread::cancelBeforeTheJobDropsIt()
{
    QObject window;
    WriteControl control;
    control.Cancel();
    std::atomic<bool> ran{false};
    bool result = true;
    // The window's thread takes no event until the worker has given up.
    std::thread worker([&] {
        result = RunOnThreadOf(
            &window, [&ran] { ran = true; }, control);
    });
    worker.join();
    QCoreApplication::processEvents();
    QVERIFY(!result);
    QVERIFY(!ran.load());
}

QTEST_MAIN(TestWindowThread)
#include "tst_windowthread.moc"
