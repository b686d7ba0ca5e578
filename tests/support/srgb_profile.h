// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

namespace tonvik::testing {

// The "sRGB IEC61966-2.1" display profile of 1998 by Hewlett-Packard and Microsoft, 3144
// bytes, that cameras and photo editors embed in most photos: built from its published
// header and tag values, byte for byte the profile as found in those files.
std::vector<std::uint8_t> StandardSrgbProfile();

} // namespace tonvik::testing
