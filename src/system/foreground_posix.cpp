// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/foreground.h"

namespace tonvik {

void LetTheRunningCopyComeToTheFront() {}

} // namespace tonvik
