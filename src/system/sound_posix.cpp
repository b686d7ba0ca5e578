// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/sound.h"

namespace tonvik {

// The desktop's bell serves instead, rung by the window's toolkit.
bool PlayInformationSound() {
    return false;
}

} // namespace tonvik
