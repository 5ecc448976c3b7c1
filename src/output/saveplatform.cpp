// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "output/saveplatform.h"

#include "output/writecontrol.h"

bool FileSystem::WriteFile(const QString &path, const QByteArray &bytes)
{
    WriteControl control;
    return WriteFile(path, BytesContent(bytes), control);
}

WriteOutcome DirectWriteRunner::Run(const std::function<bool(WriteControl &)> &write, WorkKind)
{
    WriteControl control;
    m_control = &control;
    const bool written = write(control);
    m_control = nullptr;
    return OutcomeOf(written, control);
}

WriteOutcome OutcomeOf(bool written, const WriteControl &control)
{
    if (control.IsCancelled())
        return WriteOutcome::Cancelled;
    return written ? WriteOutcome::Written : WriteOutcome::Failed;
}

void DirectWriteRunner::CancelRunning()
{
    if (m_control)
        m_control->Cancel();
}
