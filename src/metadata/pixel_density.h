// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "metadata/metadata.h"

namespace tonvik {

// JPEG's JFIF density as PNG's pHYs: dots per inch become pixels per metre rounded to the
// nearest (72 dpi is 2835), which rounds back to the same dots per inch.
PngPhysical PhysicalFromDensity(const JpegDensity& density);

// PNG's pHYs as JFIF density: in dots per inch or per centimetre, whichever gives back
// exactly the pixels per metre (else the nearer); nothing when it does not fit JFIF's 16
// bits.
std::optional<JpegDensity> DensityFromPhysical(const PngPhysical& physical);

} // namespace tonvik
