/*
 * Applies a table of 3 x 3 weights to the three colour bytes of each pixel. Convolve3x3 brings
 * both bitmaps to 32 bits, checks the target's size and totals the weights, then gives ConvolveRow
 * three source rows per result row. The target's fourth bytes are not written.
 */
#include <cmath>

#include "effects/filters.h"
#include "platform/errors.h"

namespace tonvik::effects {

namespace {

// One step of a running sum: the product and the sum in extended precision, the result
// held as double.
double AddProduct(double sum, double weight, int value) {
    return static_cast<double>(static_cast<long double>(sum) +
                               static_cast<long double>(weight) * value);
}

std::uint8_t ToChannel(double sum) {
    // NaN fails both comparisons below and its conversion to an integer is undefined, so it is
    // caught first.
    if (std::isnan(sum)) {
        throw EInvalidOp();
    }
    if (sum > 255.0) {
        sum = 255.0;
    } else if (sum < 0.0) {
        sum = 0.0;
    }
    // The cast drops the fraction: 254.9 gives 254.
    return static_cast<std::uint8_t>(sum);
}

void ConvolveRow(const std::uint8_t* const rows[3], int width, const Kernel3x3& kernel,
                 double total, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        // At width 5, x = 4 reads columns 3, 4, 4.
        const int cols[3] = {x > 0 ? x - 1 : x, x, x + 1 < width ? x + 1 : x};
        double sum[3] = {0.0, 0.0, 0.0};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const std::uint8_t* p = rows[j] + 4 * cols[i];
                for (int c = 0; c < 3; ++c) {
                    // Weights are indexed column first, then row. Each step rounds, so another
                    // order can change the last bits.
                    sum[c] = AddProduct(sum[c], kernel.w[i][j], p[c]);
                }
            }
        }
        for (int c = 0; c < 3; ++c) {
            // Weights that total zero leave the sum undivided.
            if (total != 0.0) {
                sum[c] = static_cast<double>(static_cast<long double>(sum[c]) / total);
            }
            out[4 * x + c] = ToChannel(sum[c]);
        }
    }
}

} // namespace

void Convolve3x3(TBitmap& source, TBitmap& target, const Kernel3x3& kernel) {
    source.SetPixelFormat(PixelFormat::pf32bit);
    target.SetPixelFormat(PixelFormat::pf32bit);
    const int h = source.Height();
    const int w = source.Width();
    if (target.Width() < w || target.Height() < h) {
        throw Exception("The target picture is smaller than the source");
    }
    if (&source == &target) {
        // Every result pixel must see its neighbours as they were before the pass.
        TBitmap before;
        // The copy is a different object, so the nested call cannot enter this branch again.
        before.Assign(source);
        Convolve3x3(before, target, kernel);
        return;
    }
    double total = 0.0;
    for (const auto& column : kernel.w) {
        for (double weight : column) {
            total = static_cast<double>(static_cast<long double>(total) + weight);
        }
    }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* rows[3] = {source.ScanLine(y > 0 ? y - 1 : y), source.ScanLine(y),
                                       source.ScanLine(y + 1 < h ? y + 1 : y)};
        ConvolveRow(rows, w, kernel, total, target.ScanLine(y));
    }
}

} // namespace tonvik::effects
