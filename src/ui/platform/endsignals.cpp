// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/platform/endsignals.h"

#include "common/signalcleanup.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr auto &Handled = SignalCleanup::TerminatingSignals;

// The end the handler writes to; -1 while no EndSignals is there.
volatile sig_atomic_t writeEnd = -1;

extern "C" void noteSignal(int signal)
{
    // Async-signal-safe: one write, errno as it was. The end does not
    // block: when it is full a byte is already waiting.
    const int error = errno;
    const int fd = writeEnd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        (void)!::write(fd, &byte, 1);
    }
    errno = error;
}

} // namespace

EndSignals::EndSignals(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(writeEnd < 0);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_pair) != 0) {
        m_pair[0] = m_pair[1] = -1;
        return;
    }
    writeEnd = m_pair[1];
    m_notifier = new QSocketNotifier(m_pair[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readArrived);

    struct sigaction action = {};
    action.sa_handler = noteSignal;
    // Interrupted system calls go on (writes to the settings file and to
    // the target among them); the three do not interrupt one another.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : Handled)
        sigaddset(&action.sa_mask, signal);
    for (size_t i = 0; i < std::size(Handled); ++i) {
        if (::sigaction(Handled[i], nullptr, &m_old[i]) != 0 || m_old[i].sa_handler == SIG_IGN)
            continue;
        m_installed[i] = ::sigaction(Handled[i], &action, nullptr) == 0;
    }
}

EndSignals::~EndSignals()
{
    for (size_t i = 0; i < std::size(Handled); ++i) {
        if (m_installed[i])
            ::sigaction(Handled[i], &m_old[i], nullptr);
    }
    writeEnd = -1;
    delete m_notifier;
    for (int fd : m_pair) {
        if (fd >= 0)
            ::close(fd);
    }
}

void EndSignals::DieOf(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    // Not reached for the three: their default is to end the process.
    std::_Exit(128 + signal);
}

void EndSignals::readArrived()
{
    const bool first = m_received == 0;
    unsigned char bytes[64];
    ssize_t n;
    while ((n = ::read(m_pair[0], bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0 && m_received == 0)
            m_received = bytes[0];
    }
    if (first && m_received != 0)
        emit Arrived(m_received);
}
