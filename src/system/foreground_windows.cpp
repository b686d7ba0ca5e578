// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/foreground.h"

#include <windows.h>

namespace tonvik {

// The running copy's process is not known here, only its hand-over channel; the right
// lasts only until the user's next input, so handing it to any process gives nothing away.
void LetTheRunningCopyComeToTheFront() {
    AllowSetForegroundWindow(ASFW_ANY);
}

} // namespace tonvik
