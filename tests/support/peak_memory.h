// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace tonvik::testing {

// The most memory this process has held at once so far, in KB.
std::int64_t PeakMemoryKb();

} // namespace tonvik::testing
