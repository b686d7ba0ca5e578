// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/sound.h"

#include <windows.h>

namespace tonvik {

bool PlayInformationSound() {
    return MessageBeep(MB_ICONASTERISK) != FALSE;
}

} // namespace tonvik
