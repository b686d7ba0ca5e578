// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/instance_lock.h"

#include <windows.h>

namespace tonvik::instance {

// The holder never closes its handle: the mutex lives exactly as long as that process.
LockOutcome TakeSystemLock(const std::string& key) {
    const std::wstring name(key.begin(), key.end());
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        // Only the holder's handle keeps the mutex, so that it goes with the holder.
        CloseHandle(mutex);
        return LockOutcome::HeldElsewhere;
    }
    return mutex != nullptr ? LockOutcome::Taken : LockOutcome::Failed;
}

} // namespace tonvik::instance
