// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "metadata/pixel_density.h"

#include <cstdint>
#include <cstdlib>

namespace tonvik {

namespace {

// Converts pixel density between JPEG's JFIF units and PNG's pixels per metre. Going to PNG is one
// multiplication per axis; going to JPEG tries both inch and centimetre, converts each candidate
// back and keeps the unit that loses less. All steps use 64-bit integers, adding half the divisor
// to round. An aspect ratio has no unit and passes unscaled.
constexpr int kAspect = 0, kPerInch = 1, kPerCentimetre = 2;
constexpr std::int64_t kMax = 65535;

// An inch is 0.0254 m: dpi x 10000 / 254 pixels per metre, rounded to the nearest.
std::int64_t PerMetreFromPerInch(std::int64_t dpi) {
    // 300 dpi gives 3000127 / 254 = 11811, which PerInchFromPerMetre turns back into 300.
    return (dpi * 10000 + 127) / 254;
}

std::int64_t PerInchFromPerMetre(std::int64_t ppm) {
    return (ppm * 254 + 5000) / 10000;
}

// The JFIF value for one axis in `unit`, and how far its pixels per metre are from `ppm`.
struct Fit {
    std::int64_t value, error;
};

Fit FitAxis(std::int64_t ppm, int unit) {
    const std::int64_t value = unit == kPerInch ? PerInchFromPerMetre(ppm) : (ppm + 50) / 100;
    const std::int64_t back = unit == kPerInch ? PerMetreFromPerInch(value) : value * 100;
    // A density that rounds to 0 or exceeds 16 bits cannot be stored; the error of -1 marks it, as
    // real errors are never negative.
    if (value < 1 || value > kMax) {
        return {0, -1};
    }
    return {value, std::abs(back - ppm)};
}

} // namespace

PngPhysical PhysicalFromDensity(const JpegDensity& density) {
    const auto convert = [&](std::uint16_t v) -> std::uint32_t {
        switch (density.unit) {
        case kPerInch:
            return static_cast<std::uint32_t>(PerMetreFromPerInch(v));
        case kPerCentimetre:
            return std::uint32_t{v} * 100;
        default:
            return v;
        }
    };
    return {convert(density.x), convert(density.y), density.unit == kAspect ? 0 : 1};
}

std::optional<JpegDensity> DensityFromPhysical(const PngPhysical& physical) {
    if (physical.x == 0 || physical.y == 0) {
        return std::nullopt;
    }
    if (physical.unit != 1) {
        if (physical.x > kMax || physical.y > kMax) {
            return std::nullopt;
        }
        return JpegDensity{kAspect, static_cast<std::uint16_t>(physical.x),
                           static_cast<std::uint16_t>(physical.y)};
    }
    std::optional<JpegDensity> best;
    std::int64_t bestError = -1;
    for (const int unit : {kPerInch, kPerCentimetre}) {
        const Fit x = FitAxis(physical.x, unit), y = FitAxis(physical.y, unit);
        // Both axes share one unit, so a misfit on either rules the unit out.
        if (x.error < 0 || y.error < 0) {
            continue;
        }
        // Strictly less, so inches win a tie. 11811 per metre is 300 dpi with error 0 against 118
        // per cm with error 11; 4000 is 102 dpi with error 16 against 40 per cm with error 0.
        if (bestError < 0 || x.error + y.error < bestError) {
            bestError = x.error + y.error;
            best = JpegDensity{unit, static_cast<std::uint16_t>(x.value),
                               static_cast<std::uint16_t>(y.value)};
        }
    }
    return best;
}

} // namespace tonvik
