// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <csignal>

// Files that a signal which ends the program removes before the program
// ends.
//
// A file written beside its target and renamed over it at the end (the
// temporary file of DiskFileSystem) would stay behind for ever if the
// program were killed half-way. While such a file exists, whoever made it
// keeps it here (Keep). A program that installs the handler
// (RemoveOnTerminatingSignals) then has, on SIGTERM, SIGHUP or SIGINT,
// every file kept here removed, and dies of that same signal as it would
// have without the handler: whoever waits for it sees the signal (a shell,
// status 128 + N).
//
// The contract:
// - Keep(folder, name): `folder` is a descriptor of the file's folder
//   (O_PATH will do) that stays open until Release has returned; `name` is
//   the file's name in it, at most NAME_MAX bytes, and is copied. Returns
//   the slot, or -1 when all Capacity slots are taken or the name is too
//   long: that file is then not removed by a signal, and nothing else
//   changes.
// - Release(slot) once the file was renamed or removed, never before (a
//   signal in between would leave it); from then on a signal leaves the
//   name alone. Release(-1) does nothing. Should a handler on another thread
//   be removing the file just then, Release waits until it has, so that
//   the folder's descriptor may be closed after it.
// - A signal between the file's creation and Keep would leave the file:
//   the creator holds the three signals back on its thread for that moment
//   (HeldSignals). A signal that another thread takes in that moment still
//   leaves it.
// - Keep and Release may be called from any thread; they neither allocate
//   nor lock (each slot is claimed by an atomic compare-and-swap), so the
//   handler cannot wait for a lock that the thread it interrupted holds.
//   RemoveKeptFiles is async-signal-safe: it claims each kept slot the same
//   way and calls unlinkat(2). Two handlers at once (two signals on two
//   threads) remove each file once, and each waits, a second at most, for
//   the other's removals before its signal ends the program.
// - The handler is installed only where the signal has its default action:
//   a signal that is ignored (nohup's SIGHUP, a background job's SIGINT) or
//   that has a handler of its own is left as it is.
// - Nothing is removed at a normal exit (the owners remove their files
//   themselves), nor at a crash or SIGKILL, which no handler sees.
class SignalCleanup
{
public:
    static constexpr int Capacity = 16;
    // The signals that end a program as a session ends it, or Ctrl+C.
    static constexpr int TerminatingSignals[] = {SIGTERM, SIGHUP, SIGINT};

    static int Keep(int folder, const char *name);
    static void Release(int slot);

    // Removes every file kept now. For a signal handler, or for a thread
    // that holds the terminating signals back.
    static void RemoveKeptFiles();

    // Installs the handler for SIGTERM, SIGHUP and SIGINT (see above). For
    // the start of a program, before any file is kept.
    static void RemoveOnTerminatingSignals();

    // Holds SIGTERM, SIGHUP and SIGINT back on the calling thread while it
    // lives (they are delivered when it goes): for the moment between a
    // file's creation and Keep.
    class HeldSignals
    {
    public:
        HeldSignals();
        ~HeldSignals();
        HeldSignals(const HeldSignals &) = delete;
        HeldSignals &operator=(const HeldSignals &) = delete;

    private:
        sigset_t m_old;
        bool m_held = false;
    };
};
