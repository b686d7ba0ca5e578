// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/threads.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tonvik {

// Takes the core count from the affinity mask on Linux, else from the hardware count, and can
// lower one thread's priority.
int UsableCores() {
#ifdef __linux__
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return std::max(1, CPU_COUNT(&cores));
    }
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunBehind() {
#ifdef __linux__
    // Linux keeps a nice value per thread, so the thread's id lowers the caller alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
}

} // namespace tonvik
