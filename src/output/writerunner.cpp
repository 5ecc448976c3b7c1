// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/writerunner.h"

#include "output/writecontrol.h"

WriteOutcome OutcomeOf(bool written, const WriteControl &control)
{
    if (control.IsCancelled())
        return WriteOutcome::Cancelled;
    return written ? WriteOutcome::Written : WriteOutcome::Failed;
}
