// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "system/instance_lock.h"

namespace tonvik::instance {

// Takes the system-wide lock named `key` and holds it for the life of the process; the
// system releases it when the process ends, however it ends. False only when another
// process holds it. Any other failure lets the program run as the first copy. Taking a
// key this process already holds succeeds.
bool AcquireInstanceLock(const std::string& key);

} // namespace tonvik::instance
