// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The signals that end a session, as the window's thread hears of them:
// once, from the event loop; a signal ignored at the start (nohup) stays
// ignored; the old handlers come back; and the process dies of the signal
// in the end. The whole program under them is tests/e2e/endsignals.sh.
#include "ui/platform/endsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Handler = void (*)(int);

Handler handlerOf(int signal)
{
    struct sigaction now = {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

} // namespace

class TestEndSignals : public QObject
{
    Q_OBJECT

private slots:
    void arrivesOnTheEventLoopOnce_data();
    void arrivesOnTheEventLoopOnce();
    void ignoredAtTheStartStaysIgnored();
    void diesOfTheSignal_data();
    void diesOfTheSignal();
};

void TestEndSignals::arrivesOnTheEventLoopOnce_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestEndSignals::arrivesOnTheEventLoopOnce()
{
    QFETCH(int, signal);
    const Handler before[] = {handlerOf(SIGTERM), handlerOf(SIGHUP), handlerOf(SIGINT)};
    {
        EndSignals endSignals;
        QSignalSpy arrived(&endSignals, &EndSignals::Arrived);
        QCOMPARE(::raise(signal), 0);
        // Not from the handler: from the event loop, later.
        QCOMPARE(arrived.size(), 0);
        QVERIFY(arrived.wait(5000));
        QCOMPARE(arrived.takeFirst().at(0).toInt(), signal);
        QCOMPARE(endSignals.Received(), signal);
        // Another one changes nothing: the end is under way.
        QCOMPARE(::raise(SIGTERM), 0);
        QTest::qWait(100);
        QCOMPARE(arrived.size(), 0);
        QCOMPARE(endSignals.Received(), signal);
    }
    // The handlers that were there before are back.
    QVERIFY(handlerOf(SIGTERM) == before[0]);
    QVERIFY(handlerOf(SIGHUP) == before[1]);
    QVERIFY(handlerOf(SIGINT) == before[2]);
}

void TestEndSignals::ignoredAtTheStartStaysIgnored()
{
    struct sigaction before = {};
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    QCOMPARE(::sigaction(SIGHUP, &ignore, &before), 0);
    {
        EndSignals endSignals;
        QSignalSpy arrived(&endSignals, &EndSignals::Arrived);
        QCOMPARE(::raise(SIGHUP), 0);
        QTest::qWait(100);
        QCOMPARE(arrived.size(), 0);
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
    }
    ::sigaction(SIGHUP, &before, nullptr);
}

void TestEndSignals::diesOfTheSignal_data()
{
    arrivesOnTheEventLoopOnce_data();
}

void TestEndSignals::diesOfTheSignal()
{
    QFETCH(int, signal);
    // The child's handlers are EndSignals' own, as in the program when it
    // comes to die.
    EndSignals endSignals;
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0)
        EndSignals::DieOf(signal);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signal);
}

QTEST_GUILESS_MAIN(TestEndSignals)
#include "tst_endsignals.moc"
