// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The single-instance lock on Windows: a named mutex, which the system gives up with the
// process that holds it, however that process ends.
#ifdef _WIN32

#include <cstdlib>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "system/instance_lock.h"

using namespace tonvik::instance;

namespace {

constexpr char kChildKey[] = "TONVIK_LOCK_CHILD_KEY";

std::string UniqueKey(const char* what) {
    return std::string("TONVIK-TEST-") + what + "-" + std::to_string(GetCurrentProcessId());
}

// The child's part of the test below, started by it alone: takes the lock and waits to be
// killed.
TEST(InstanceLockOnWindowsChild, DISABLED_TakesTheLockAndWaits) {
    const char* key = std::getenv(kChildKey);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(TakeSystemLock(key), LockOutcome::Taken);
    Sleep(INFINITE);
}

} // namespace

TEST(InstanceLockOnWindows, TheFirstTakesItAndEveryLaterOneFindsItHeld) {
    const std::string key = UniqueKey("held");
    EXPECT_EQ(TakeSystemLock(key), LockOutcome::Taken);
    EXPECT_EQ(TakeSystemLock(key), LockOutcome::HeldElsewhere);
    EXPECT_EQ(TakeSystemLock(UniqueKey("other")), LockOutcome::Taken) << "keys are apart";
}

// Another process holds the lock; once it is killed, with no chance to let it go, the
// lock is free for the next copy.
TEST(InstanceLockOnWindows, AKilledHolderBlocksNothing) {
    const std::string key = UniqueKey("killed");
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(self) +
                           L"\" --gtest_also_run_disabled_tests "
                           L"--gtest_filter=InstanceLockOnWindowsChild.*";
    ASSERT_TRUE(SetEnvironmentVariableA(kChildKey, key.c_str()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &child));
    SetEnvironmentVariableA(kChildKey, nullptr);
    // The child holds it once opening the mutex finds it there.
    bool held = false;
    for (int i = 0; i < 3000 && !held; ++i) {
        const std::wstring name(key.begin(), key.end());
        if (HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str())) {
            CloseHandle(mutex);
            held = true;
        } else {
            Sleep(10);
        }
    }
    EXPECT_TRUE(held);
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_EQ(TakeSystemLock(key), LockOutcome::Taken);
}

#endif
