// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/instance_lock.h"

#include <windows.h>

namespace tonvik::instance {

// The handle is never closed: the mutex lives exactly as long as the process.
LockOutcome TakeSystemLock(const std::string& key) {
    const std::wstring name(key.begin(), key.end());
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        return LockOutcome::HeldElsewhere;
    }
    return mutex != nullptr ? LockOutcome::Taken : LockOutcome::Failed;
}

} // namespace tonvik::instance
