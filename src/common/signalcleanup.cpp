// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "common/signalcleanup.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace {

// A slot's life: Free -> Filling (Keep writes it) -> Kept -> Free again
// (Release), or -> Removing -> Removed (a handler) -> Free (Release).
enum State : int { Free, Filling, Kept, Removing, Removed };

struct Slot
{
    std::atomic<int> state{Free};
    int folder = -1;
    char name[NAME_MAX + 1] = {};
};

static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

Slot slots[SignalCleanup::Capacity];

sigset_t terminatingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : SignalCleanup::TerminatingSignals)
        sigaddset(&set, signal);
    return set;
}

// Removes what is kept, then lets the signal do what it does by default:
// it is blocked while the handler runs, so raised again it waits until the
// handler returns, and then ends the program.
void removeThenDie(int signal)
{
    const int error = errno;
    SignalCleanup::RemoveKeptFiles();
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
    errno = error;
}

} // namespace

int SignalCleanup::Keep(int folder, const char *name)
{
    if (folder < 0 || name == nullptr)
        return -1;
    const size_t length = std::strlen(name);
    if (length == 0 || length > NAME_MAX)
        return -1;
    for (int i = 0; i < Capacity; ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Filling, std::memory_order_acquire))
            continue;
        slots[i].folder = folder;
        std::memcpy(slots[i].name, name, length + 1);
        slots[i].state.store(Kept, std::memory_order_release);
        return i;
    }
    return -1;
}

void SignalCleanup::Release(int slot)
{
    if (slot < 0 || slot >= Capacity)
        return;
    int expected = Kept;
    if (slots[slot].state.compare_exchange_strong(expected, Free, std::memory_order_acq_rel))
        return;
    // A handler on another thread has it; this thread was not interrupted
    // by it, or it would not be here.
    while (slots[slot].state.load(std::memory_order_acquire) == Removing)
        sched_yield();
    slots[slot].state.store(Free, std::memory_order_release);
}

void SignalCleanup::RemoveKeptFiles()
{
    for (Slot &slot : slots) {
        int expected = Kept;
        if (!slot.state.compare_exchange_strong(expected, Removing, std::memory_order_acquire))
            continue;
        ::unlinkat(slot.folder, slot.name, 0);
        slot.state.store(Removed, std::memory_order_release);
    }
    // Another thread's handler may be removing some at this moment: the
    // program is not to end before it has. A second at most, should that
    // thread have stopped for good.
    timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (Slot &slot : slots) {
        while (slot.state.load(std::memory_order_acquire) == Removing) {
            timespec now;
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const long long waited = (now.tv_sec - start.tv_sec) * 1000000000LL + (now.tv_nsec - start.tv_nsec);
            if (waited >= 1000000000LL)
                return;
            const timespec pause{0, 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
    }
}

void SignalCleanup::RemoveOnTerminatingSignals()
{
    for (const int signal : SignalCleanup::TerminatingSignals) {
        struct sigaction old = {};
        if (::sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction action = {};
        action.sa_handler = removeThenDie;
        // One handler at a time on a thread: the others wait until it is done.
        action.sa_mask = terminatingSignals();
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

SignalCleanup::HeldSignals::HeldSignals()
{
    const sigset_t held = terminatingSignals();
    m_held = ::pthread_sigmask(SIG_BLOCK, &held, &m_old) == 0;
}

SignalCleanup::HeldSignals::~HeldSignals()
{
    if (m_held)
        ::pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
}
