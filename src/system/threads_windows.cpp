// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/threads.h"

#include <algorithm>
#include <bitset>
#include <thread>

#include <windows.h>

namespace tonvik {

// The affinity mask covers the process's processor group, at most 64 cores; a process
// starts in one group and its threads stay there unless moved, so that is what it may use.
int UsableCores() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<int>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The lowest of the ordinary levels, as the POSIX side's nice 19: the thread runs only when
// none of the process's normal threads wants the core. THREAD_PRIORITY_IDLE would wait
// for every program on the machine and might not run at all while another one is busy.
void RunBehind() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
}

} // namespace tonvik
