// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace tonvik::instance {

// What an attempt to take the single-instance lock came to.
enum class LockOutcome { Taken, HeldElsewhere, Failed };

// Takes the system-wide lock named `key` and holds it for the life of the process; the
// system releases it when the process ends, however it ends.
LockOutcome TakeSystemLock(const std::string& key);

#ifndef _WIN32
// The file whose lock stands for `key`, in the user's private runtime folder; empty when
// there is none (see PrivateRuntimeFolder).
std::string InstanceLockPath(const std::string& key);
#endif

} // namespace tonvik::instance
