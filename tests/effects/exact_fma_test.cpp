// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/exact_fma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using tonvik::effects::detail::ExactFma;
using tonvik::effects::detail::SoftFma;

namespace {

// The processor's own fused multiply-add, rounded once by definition.
__attribute__((target("fma"))) double HardwareFma(double a, double b, double c) {
    return __builtin_fma(a, b, c);
}

} // namespace

// Against the FMA instruction: random operands of the sizes the sharpen filter meets and
// of any size, and the near-ties where a double rounding would show: the product's low
// part exactly half an ulp of the sum, either sign.
TEST(ExactFma, RoundsAsTheFusedInstructionDoes) {
    if (!__builtin_cpu_supports("fma")) {
        GTEST_SKIP() << "this processor has no FMA instruction to compare with";
    }
    std::mt19937_64 random(7);
    const auto unit = [&] { return std::ldexp(static_cast<double>(random() >> 11), -53); };
    const double ulp = std::ldexp(1.0, -52);
    const double cases[][3] = {
        {-0.2, 255.0, 0.0},
        {1.8, 9.0, -7.2},
        {1.0 + ulp, 1.0 + ulp, -1.0},
        {1.0 + ulp, 1.0 - ulp, 0.5},
        {-(1.0 + ulp), 1.0 + ulp, 3.0},
        {3.0, 1.0 / 3.0, -1.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoftFma(c[0], c[1], c[2]), HardwareFma(c[0], c[1], c[2]))
            << c[0] << " * " << c[1] << " + " << c[2];
    }
    int wrong = 0;
    for (int i = 0; i < 1000000; ++i) {
        const int scale = static_cast<int>(random() % 40) - 20;
        const double a = (unit() - 0.5) * 300.0;
        const double b = std::ldexp(unit() - 0.5, scale);
        const double c = (unit() - 0.5) * std::ldexp(1.0, static_cast<int>(random() % 30) - 10);
        if (SoftFma(a, b, c) != HardwareFma(a, b, c) || ExactFma(a, b, c) != HardwareFma(a, b, c)) {
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}
