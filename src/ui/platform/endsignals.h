// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include "common/signalcleanup.h"

#include <QObject>

#include <csignal>
#include <iterator>

class QSocketNotifier;

// The signals that end a session, turned into a Qt signal on the window's
// thread: SIGTERM (the desktop session that ends, or a kill), SIGHUP (the
// terminal or the session gone) and SIGINT (Ctrl+C in the terminal the
// program was started from). Their handler writes one byte to a socket pair
// and does nothing else; a notifier on the other end emits Arrived from the
// event loop, so that whatever the window's thread is doing then (writing
// the settings file) it ends whole first. A signal that was ignored when
// the program started (nohup) stays ignored. One at a time in a process.
class EndSignals : public QObject
{
    Q_OBJECT

public:
    explicit EndSignals(QObject *parent = nullptr);
    // Puts back the handlers that were there before.
    ~EndSignals() override;
    EndSignals(const EndSignals &) = delete;
    EndSignals &operator=(const EndSignals &) = delete;

    // The first of the signals that arrived, or 0.
    int Received() const { return m_received; }

    // Ends the process as the signal would have ended it without a handler,
    // so that whoever started it (a shell, the session) learns why it
    // ended: the status a shell shows is 128 + the signal's number.
    [[noreturn]] static void DieOf(int signal);

signals:
    // Once, for the first of them; later ones are let go.
    void Arrived(int signal);

private:
    void readArrived();

    int m_pair[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
    struct sigaction m_old[std::size(SignalCleanup::TerminatingSignals)] = {};
    bool m_installed[std::size(SignalCleanup::TerminatingSignals)] = {};
};
