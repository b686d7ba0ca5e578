// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// JFIF density and PNG's pixels per metre, each way: what one format says, the other
// gives back unchanged where it can hold it.
#include <gtest/gtest.h>

#include "metadata/pixel_density.h"

using namespace tonvik;

TEST(PixelDensity, EveryDotsPerInchComesBackFromPixelsPerMetre) {
    for (int dpi = 1; dpi <= 65535; ++dpi) {
        const PngPhysical p = PhysicalFromDensity({1, static_cast<std::uint16_t>(dpi), 1});
        const std::optional<JpegDensity> back = DensityFromPhysical(p);
        ASSERT_TRUE(back) << dpi;
        ASSERT_EQ(back->unit, 1) << dpi;
        ASSERT_EQ(back->x, dpi);
        ASSERT_EQ(back->y, 1);
    }
    EXPECT_EQ(PhysicalFromDensity({1, 72, 72}).x, 2835U);
    EXPECT_EQ(PhysicalFromDensity({2, 40, 40}).x, 4000U);
    EXPECT_EQ(PhysicalFromDensity({0, 3, 2}).unit, 0);
}

TEST(PixelDensity, PixelsPerMetreTakeTheExactOrTheNearerUnit) {
    struct Case {
        PngPhysical in;
        int unit, x, y;
    };
    const Case cases[] = {
        {{4000, 4000, 1}, 2, 40, 40}, // exactly 40 per cm, 101.6 dpi
        {{4001, 4001, 1}, 2, 40, 40}, // 40.01 per cm beats 102 dpi (4016)
        {{3937, 3937, 1}, 1, 100, 100},
        {{3, 2, 0}, 0, 3, 2}, // aspect ratio only
    };
    for (const Case& c : cases) {
        const std::optional<JpegDensity> d = DensityFromPhysical(c.in);
        ASSERT_TRUE(d) << c.in.x;
        EXPECT_EQ(d->unit, c.unit) << c.in.x;
        EXPECT_EQ(d->x, c.x) << c.in.x;
        EXPECT_EQ(d->y, c.y) << c.in.x;
    }
    EXPECT_FALSE(DensityFromPhysical({0, 10, 1}));
    EXPECT_FALSE(DensityFromPhysical({70000, 70000, 0}));
    EXPECT_FALSE(DensityFromPhysical({4000000000U, 1, 1}));
}
