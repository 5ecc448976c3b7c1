#pragma once

#include <QtGlobal>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// A large buffer that is written once, start to end, into memory new to the
// process pays a page fault for every 4 KiB page (very costly under
// virtualisation). Asks for transparent huge pages for the whole 2 MiB pages
// inside it, which systems with THP in "madvise" mode (a common default) give
// only when asked. Call it before the first write; small buffers are left
// alone.
inline void AdviseHugePages(void *data, qsizetype bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr quintptr HugePage = 2 * 1024 * 1024;
    if (quintptr(bytes) < 4 * HugePage)
        return;
    const quintptr begin = (quintptr(data) + HugePage - 1) & ~(HugePage - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(HugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}
