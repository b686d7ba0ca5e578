#pragma once

#include <cstdint>

// The row loops of the fast filters. A source row is first widened once into a padded row:
// `padded` points at pixel 0 and holds pixels -1 .. width (4 values each, B, G, R, fourth
// byte), the two outside pixels repeating the nearest one. A row of the result is then
// computed from the padded rows above, at and below it; its fourth bytes come from `alpha`,
// the unchanged source row. One set of loops per instruction-set level, all giving the same
// bits.
namespace tonvik::effects::detail {

struct FilterKernels {
    void (*widen16)(const std::uint8_t* src, int width, std::int16_t* padded);
    void (*widen64)(const std::uint8_t* src, int width, double* padded);
    void (*blurRow)(const std::int16_t* up, const std::int16_t* mid, const std::int16_t* down,
                    int width, const std::uint8_t* alpha, std::uint8_t* out);
    void (*reliefRow)(const std::int16_t* up, const std::int16_t* mid, const std::int16_t* down,
                      int width, const std::uint8_t* alpha, std::uint8_t* out);
    void (*sharpenRow)(const double* up, const double* mid, const double* down, int width,
                       const std::uint8_t* alpha, std::uint8_t* out);
};

const FilterKernels& ActiveFilterKernels();
const FilterKernels& BaselineFilterKernels();
const FilterKernels& Avx2FilterKernels();
const FilterKernels& Avx512FilterKernels();

// The sharpen weights: the nearest doubles to -0.2 and 1.8.
constexpr double kSharpenSide = -0.2;
constexpr double kSharpenCentre = 1.8;

} // namespace tonvik::effects::detail
