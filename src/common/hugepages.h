// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#pragma once

#include <QtGlobal>

// A large buffer that is written once, start to end, into memory new to the
// process pays a page fault for every 4 KiB page (very costly under
// virtualisation). Asks for transparent huge pages for the whole huge pages
// inside it, which systems with THP in "madvise" mode (a common default) give
// only when asked. Call it before the first write; buffers smaller than a few
// huge pages are left alone.
void AdviseHugePages(void *data, qsizetype bytes);

// The size of a transparent huge page on this system, read once from the
// kernel; 0 where there are none.
qsizetype HugePageSize();
