// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The cores a process may use on Windows are those of its affinity mask, as a start with
// "start /affinity 1" or a job object leaves it.
#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include "system/threads.h"

TEST(ThreadsOnWindows, UsableCoresFollowTheProcesssAffinity) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    const DWORD_PTR lowest = process & (~process + 1);
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), lowest));
    const int pinned = tonvik::UsableCores();
    SetProcessAffinityMask(GetCurrentProcess(), process);
    EXPECT_EQ(pinned, 1);
    EXPECT_GE(tonvik::UsableCores(), 1);
}

#endif
