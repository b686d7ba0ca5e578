#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "effects/simd_level.h"
#include "platform/bitmap.h"

// Runs the effects at every instruction-set level this machine offers, and describes where
// two pictures first differ.
namespace tonvik::testing {

inline std::vector<effects::SimdLevel> AvailableLevels() {
    std::vector<effects::SimdLevel> levels{effects::SimdLevel::Baseline};
    if (effects::SupportedSimdLevel() >= effects::SimdLevel::Avx2) {
        levels.push_back(effects::SimdLevel::Avx2);
    }
    if (effects::SupportedSimdLevel() >= effects::SimdLevel::Avx512) {
        levels.push_back(effects::SimdLevel::Avx512);
    }
    return levels;
}

inline const char* LevelName(effects::SimdLevel level) {
    switch (level) {
    case effects::SimdLevel::Avx512:
        return "AVX-512";
    case effects::SimdLevel::Avx2:
        return "AVX2";
    case effects::SimdLevel::Baseline:
        break;
    }
    return "baseline";
}

// Caps the level for one scope.
class ScopedLevel {
public:
    explicit ScopedLevel(effects::SimdLevel level) { effects::LimitSimdLevel(level); }
    ~ScopedLevel() { effects::LimitSimdLevel(effects::SimdLevel::Avx512); }
    ScopedLevel(const ScopedLevel&) = delete;
    ScopedLevel& operator=(const ScopedLevel&) = delete;
};

// Empty when both pictures hold the same size, format and bytes; otherwise where they first
// differ.
inline std::string FirstDifference(const TBitmap& got, const TBitmap& want) {
    if (got.Width() != want.Width() || got.Height() != want.Height() ||
        got.GetPixelFormat() != want.GetPixelFormat()) {
        return "size or format differs";
    }
    const int bytes = got.Width() * BitsPerPixel(got.GetPixelFormat()) / 8;
    for (int y = 0; y < got.Height(); ++y) {
        for (int i = 0; i < bytes; ++i) {
            if (got.ScanLine(y)[i] != want.ScanLine(y)[i]) {
                char text[96];
                std::snprintf(text, sizeof text, "byte %d of row %d: %d, expected %d", i, y,
                              got.ScanLine(y)[i], want.ScanLine(y)[i]);
                return text;
            }
        }
    }
    return {};
}

} // namespace tonvik::testing
