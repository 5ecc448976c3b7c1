#include "output/saveplatform.h"

#include "output/writecontrol.h"

bool FileSystem::WriteFile(const QString &path, const QByteArray &bytes)
{
    WriteControl control;
    return WriteFile(path, BytesContent(bytes), control);
}

WriteOutcome DirectWriteRunner::Run(const std::function<bool(WriteControl &)> &write)
{
    WriteControl control;
    m_running = true;
    const bool written = write(control);
    m_running = false;
    if (control.IsCancelled())
        return WriteOutcome::Cancelled;
    return written ? WriteOutcome::Written : WriteOutcome::Failed;
}
