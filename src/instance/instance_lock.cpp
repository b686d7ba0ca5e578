// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "instance/instance_lock.h"

#include <mutex>
#include <set>

namespace tonvik::instance {

// Keeps the keys this process has taken in a static set under a mutex, so a repeated call succeeds
// without asking the system again.
bool AcquireInstanceLock(const std::string& key) {
    static std::mutex guard;
    static std::set<std::string> held;
    const std::lock_guard<std::mutex> lock(guard);
    if (held.count(key) != 0) {
        return true;
    }
    const LockOutcome outcome = TakeSystemLock(key);
    // Other outcomes are not remembered, so the next call tries again.
    if (outcome == LockOutcome::Taken) {
        held.insert(key);
    }
    return outcome != LockOutcome::HeldElsewhere;
}

} // namespace tonvik::instance
