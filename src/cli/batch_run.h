// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>

#include "cli/batch_options.h"

namespace tonvik::cli {

// Runs the call: each input is loaded as the window opens a file, the steps are applied
// in order as the window applies them, and the result is written. Returns the exit
// code: 0 when every input succeeded. Errors go to `err`, one line each.
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

} // namespace tonvik::cli
