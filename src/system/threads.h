// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tonvik {

// The cores this process may run on (at least 1): a run pinned to one core works on one
// thread, never handing work to a thread that can only wait for the same core.
int UsableCores();

// Lets every other thread of the process go first on the calling one: for work done
// between what the user waits for (the operation, the view), never instead of it.
void RunBehind();

} // namespace tonvik
