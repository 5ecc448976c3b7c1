// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "common/hugepages.h"

#include <QFile>

#if defined(__linux__)
#include <sys/mman.h>
#endif

qsizetype HugePageSize()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    static const qsizetype size = [] {
        QFile file(QStringLiteral("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size"));
        if (!file.open(QIODevice::ReadOnly))
            return qsizetype(0);
        bool ok = false;
        const qsizetype value = file.readAll().trimmed().toLongLong(&ok);
        // A power of two, or nothing usable.
        return ok && value > 0 && (value & (value - 1)) == 0 ? value : qsizetype(0);
    }();
    return size;
#else
    return 0;
#endif
}

void AdviseHugePages(void *data, qsizetype bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const quintptr hugePage = quintptr(HugePageSize());
    if (hugePage == 0 || quintptr(bytes) < 4 * hugePage)
        return;
    const quintptr begin = (quintptr(data) + hugePage - 1) & ~(hugePage - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(hugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}
