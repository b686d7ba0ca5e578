// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <vector>

#include "effects/tonal_tables.h"

// Most tables of the tonal effects are a straight line, floored and limited. Where a
// whole-number form floor((m x + b) / 2^shift) reproduces every entry exactly, vector code
// can compute it with a multiply, an add and a shift instead of looking each value up.
// The form is fitted to the exact table, so it is exact wherever it is found; where none
// exists the lookup stays.
namespace tonvik::effects::detail {

struct LinearForm {
    int m = 0;
    int b = 0;
    int shift = 0;
};

// floor((m x + b) / 2^shift) for the x of the form's domain; exact in 32-bit arithmetic.
constexpr int Evaluate(const LinearForm& f, int x) {
    return (f.m * x + f.b) >> f.shift;
}

// A form with Evaluate(f, first + i) == want[i] for every i, except that an entry equal to
// `low` only asks for a result at most `low`, and one equal to `high` at least `high` (the
// limits hide what lies beyond them).
std::optional<LinearForm> FitLinear(int first, const std::vector<int>& want, int low, int high);

// The contrast table as limit(floor(form(v))) for v in 0..255.
std::optional<LinearForm> ContrastForm(const ChannelTable& t);

// The saturation table as limit(g + form(v - g)) for every pair a pixel can hold, v - g in
// -170..170; none where the extended-precision rounding of the sum with g breaks that
// shape.
std::optional<LinearForm> SaturationForm(int amount, const SaturationTable& t);

} // namespace tonvik::effects::detail
