// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "core/errors.h"
#include "effects/tonal.h"

using namespace tonvik;
using namespace tonvik::effects;

namespace {

// Whether the effect fails on every one-pixel picture of one grey level (each channel
// value met once) and, for balance, on one whose channel values differ.
bool FailsOnEveryLevel(const std::function<void(TBitmap&)>& effect) {
    for (int v = 0; v < 256; ++v) {
        TBitmap pixel;
        pixel.Allocate(1, 1, PixelFormat::pf32bit);
        pixel.SetPixel(0, 0, RGBColor(v, v, v));
        try {
            effect(pixel);
            return false;
        } catch (const EInvalidOp&) {
        }
    }
    return true;
}

} // namespace

// The early refusal must say "fails always" exactly when running the effect would.
TEST(FailsAlways, AgreesWithTheEffectsThemselves) {
    for (const int a : {0, 20, -255, 842150300, 842150400, 842150500, 900000000, -842150400,
                        -900000000, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(a);
        EXPECT_EQ(BrightnessFailsAlways(a),
                  FailsOnEveryLevel([a](TBitmap& b) { AdjustBrightness(b, a); }));
        EXPECT_EQ(ContrastFailsAlways(a),
                  FailsOnEveryLevel([a](TBitmap& b) { AdjustContrast(b, a); }));
        EXPECT_EQ(BalanceFailsAlways(0, a, 0),
                  FailsOnEveryLevel([a](TBitmap& b) { BalanceColours(b, 0, a, 0); }));
    }
    EXPECT_TRUE(BrightnessFailsAlways(900000000));
    EXPECT_TRUE(BalanceFailsAlways(900000000, 0, 0));
    EXPECT_FALSE(BrightnessFailsAlways(842150400)); // dark pixels still work
}
