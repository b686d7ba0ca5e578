// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/limits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/bitmap.h"
#include "support/environment.h"

using namespace tonvik;

namespace {

// Sets TONVIK_MAX_MEGAPIXELS for one scope and restores what was there.
class ScopedLimit : public tonvik::testing::ScopedVariable {
public:
    // A null value gives the tests below the default of 128 megapixels, whatever the machine
    // running them has set.
    explicit ScopedLimit(const char* value) : ScopedVariable(kMaxMegapixelsVariable, value) {}
};

// Turns the outcome of CheckPictureBytes into text: the message of the refusal, or "" when the
// size was accepted. Any exception other than EOutOfResources passes through and fails the test.
std::string Refusal(std::int64_t w, std::int64_t h, std::uint64_t bytes = 0) {
    try {
        CheckPictureBytes(w, h, bytes);
    } catch (const EOutOfResources& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(Limits, SidesPixelsAndBytesAreRefusedWithTheLimitAndHowToRaiseIt) {
    const ScopedLimit limit(nullptr);
    struct Case {
        std::int64_t w, h;
        std::uint64_t bytes;
        const char* says; // empty: accepted
    };
    const std::int64_t mp = kPixelsPerMegapixel;
    // A megapixel is 2^20 pixels, so 16384 x 8192 = 2^27 is exactly 128 of them and one more row
    // is too many. 1 x 2^28 breaks both the side and the pixel limit, and the side is what gets
    // reported. The memory allowed is 10 bytes a pixel, 1280 MiB; one byte more is rounded up to
    // 1281 in the message.
    const Case cases[] = {
        {65535, 2048, 0, ""},
        {65536, 1, 0, "65536 x 1 pixels exceeds the limit of 65535 pixels a side"},
        {1, std::int64_t{1} << 28, 0, "exceeds the limit of 65535 pixels a side"},
        {16384, 8192, 0, ""}, // exactly 128 megapixels
        {16384, 8193, 0,
         "The picture is too large: 16384 x 8193 pixels exceeds the limit of 128 megapixels "
         "(set TONVIK_MAX_MEGAPIXELS to raise it)"},
        {1000, 1000, 10 * 128 * static_cast<std::uint64_t>(mp), ""},
        {1000, 1000, 10 * 128 * static_cast<std::uint64_t>(mp) + 1,
         "1000 x 1000 pixels need 1281 MiB of memory, more than the 1280 MiB allowed with the "
         "limit of 128 megapixels (set TONVIK_MAX_MEGAPIXELS to raise it)"},
        {-1, 5, 0, "Invalid picture size -1 x 5"},
    };
    for (const Case& c : cases) {
        const std::string refusal = Refusal(c.w, c.h, c.bytes);
        // Acceptance needs its own comparison: searching a message for "" succeeds in any string,
        // so a refusal would go unnoticed.
        if (*c.says == '\0') {
            EXPECT_EQ(refusal, "") << c.w << " x " << c.h;
        } else {
            EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        }
    }
}

TEST(Limits, TheVariableRaisesAndLowersThePixelLimit) {
    {
        const ScopedLimit limit("1024");
        // 65535 x 16384 is 16384 pixels short of 1024 megapixels.
        EXPECT_EQ(Refusal(65535, 16384), "");
        EXPECT_EQ(MaxPictureBytes(), std::uint64_t{10} << 30);
        // Only one megapixel in all, but the variable does not move the limit on a side.
        EXPECT_NE(Refusal(65536, 16).find("65535 pixels a side"), std::string::npos);
    }
    {
        const ScopedLimit limit("1");
        EXPECT_EQ(Refusal(1024, 1024), "");
        // One row beyond 1024 x 1024, which is exactly one megapixel.
        EXPECT_NE(Refusal(1024, 1025).find("limit of 1 megapixels"), std::string::npos);
        TBitmap bmp;
        // Allocate applies the same limit by itself: 4,000,000 pixels against 1,048,576. The limit
        // set in this scope counts at once, though another was in force just before.
        EXPECT_THROW(bmp.Allocate(2000, 2000, PixelFormat::pf8bit), EPictureTooLarge);
    }
}

TEST(Limits, TheVariableTakesEveryWholeNumberFromOneTo4096) {
    const std::pair<const char*, std::int64_t> cases[] = {
        // Accepted: the megapixels in force.
        {"1", 1},
        {"128", 128},
        {"4096", 4096},
        // Refused: no limit in force.
        {"0", 0},
        {"-5", 0},
        {"12x", 0},
        {"4097", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& [text, megapixels] : cases) {
        const ScopedLimit limit(text);
        if (megapixels != 0) {
            // A single pixel fits any valid limit, so a refusal here can only come from the
            // variable's text.
            EXPECT_EQ(Refusal(1, 1), "") << text;
            EXPECT_EQ(MaxMegapixels(), megapixels) << text;
            continue;
        }
        // A bad value refuses even a 1 x 1 picture and is quoted back; it does not fall back to
        // the default.
        EXPECT_NE(Refusal(1, 1).find("TONVIK_MAX_MEGAPIXELS is \"" + std::string(text) +
                                     "\": it must be a whole number of megapixels from 1 to 4096"),
                  std::string::npos)
            << text;
    }
    // The highest limit holds the largest picture the sides allow.
    const ScopedLimit highest("4096");
    // 65535 x 65535 is 4,294,836,225 pixels, 131,071 fewer than 4096 megapixels.
    EXPECT_EQ(Refusal(65535, 65535), "");
}

TEST(Limits, AFileBeyondWhatAnyPictureCanNeedIsTooLarge) {
    const ScopedLimit limit(nullptr);
    EXPECT_EQ(MaxFileBytes(), (std::uint64_t{2048} + 256) << 20);
    // The exception builds its message from the name and size it is given, so no file of 32 GiB is
    // needed.
    const EFileTooLarge e("a.png", std::uint64_t{32} << 30);
    EXPECT_STREQ(e.what(), "The file \"a.png\" is too large: 34359738368 bytes, more than the "
                           "2304 MiB a picture within the limit of 128 megapixels can need (set "
                           "TONVIK_MAX_MEGAPIXELS to raise it)");
}
