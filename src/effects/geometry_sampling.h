// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// Nearest-pixel sampling along one axis: new index i takes the source index
// floor(i x ratio), where ratio = from / to rounded to single precision.
namespace tonvik::effects {

class NearestSampler {
public:
    NearestSampler(int from, int to);

    // The source index of new index i. Past 2^24 new pixels a ratio rounded up could
    // step beyond the last source pixel; those new pixels take the last one.
    int Source(int i) const;

    // The source index of every new index, `to` entries.
    void FillTable(std::uint32_t* table) const;

private:
    double ratio_; // the single-precision ratio; its products with an int are exact
    int last_;
    int to_;
};

} // namespace tonvik::effects
