// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/geometry_sampling.h"

#include <algorithm>
#include <cmath>

namespace tonvik::effects {

// The quotient is rounded to single precision and widened back to double: 10 pixels to 3 gives
// about 3.3333333, so the new indices 0, 1 and 2 read source pixels 0, 3 and 6.
NearestSampler::NearestSampler(int from, int to)
    : ratio_(static_cast<float>(static_cast<double>(from) / to)), last_(from - 1), to_(to) {}

int NearestSampler::Source(int i) const {
    return static_cast<int>(std::min(std::floor(i * ratio_), static_cast<double>(last_)));
}

void NearestSampler::FillTable(std::uint32_t* table) const {
    for (int i = 0; i < to_; ++i) {
        table[i] = static_cast<std::uint32_t>(Source(i));
    }
}

} // namespace tonvik::effects
