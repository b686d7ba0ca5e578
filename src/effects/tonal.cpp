// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/tonal.h"

#include <algorithm>
#include <optional>

#include "core/errors.h"
#include "effects/streaming.h"
#include "effects/tonal_kernels.h"
#include "effects/tonal_linear.h"
#include "effects/tonal_tables.h"

namespace tonvik::effects {

namespace {

using detail::ActiveTonalKernels;
using detail::ChannelTable;
using detail::Streamed;

// Raises EInvalidOp if hits(b, g, r) holds for a pixel, read as it will be at 32 bits per
// pixel. Runs before anything changes, so a failed operation leaves the picture and its
// format as they were.
template <class Hits> void RefuseOverflow(const TBitmap& bmp, Hits hits) {
    // At 32 bits per pixel the channels are read straight from the row as B, G, R; other formats
    // go through GetPixel, since the picture must not be converted before the check has passed.
    const bool direct = bmp.GetPixelFormat() == PixelFormat::pf32bit;
    for (int y = 0; y < bmp.Height(); ++y) {
        const std::uint8_t* row = bmp.ScanLine(y);
        for (int x = 0; x < bmp.Width(); ++x) {
            int b, g, r;
            if (direct) {
                b = row[4 * x];
                g = row[4 * x + 1];
                r = row[4 * x + 2];
            } else {
                const TColor c = bmp.GetPixel(x, y);
                b = GetBValue(c);
                g = GetGValue(c);
                r = GetRValue(c);
            }
            if (hits(b, g, r)) {
                throw EInvalidOp();
            }
        }
    }
}

// Brings the picture to pf32bit and returns its pixels as one run: at 32 bits per pixel
// the rows follow each other without padding.
std::uint8_t* PixelRun(TBitmap& bmp, std::size_t& count) {
    bmp.SetPixelFormat(PixelFormat::pf32bit);
    count = static_cast<std::size_t>(bmp.Width()) * static_cast<std::size_t>(bmp.Height());
    // An empty picture has no row to point at. With a count of 0 Streamed works out zero bands, so
    // the null pointer is not used.
    return count == 0 ? nullptr : bmp.ScanLine(0);
}

// One value that does not overflow is enough for false, because a picture made only of that value
// would succeed.
bool AllOverflow(const ChannelTable& t) {
    return std::all_of(t.overflow.begin(), t.overflow.end(), [](bool o) { return o; });
}

// The factor 2.55 makes an amount of 100 a shift of about 255, the whole range of a channel.
ChannelTable BrightnessTable(int amount) {
    return detail::ShiftTable(detail::HeldProduct(amount, 2.55));
}

int Clamp255(int n) {
    return n < 0 ? 0 : (n > 255 ? 255 : n);
}

// The whole number k with value[v] = clamp(v + k) for every v, if the table is such a
// shift (k limited to -255..255).
bool AsShift(const ChannelTable& t, int& k) {
    // A shift upwards shows at value 0 and a shift downwards at value 255, where clamping cannot
    // hide it. For k = 40, value[0] is 40; for k = -40, value[0] is 0 and value[255] is 215, so k
    // = 215 - 255 = -40. A shift of 300 fills the table with 255 and is found as k = 255, which
    // gives the same table.
    if (t.value[0] > 0) {
        k = t.value[0];
    } else if (t.value[255] < 255) {
        k = t.value[255] - 255;
    } else {
        k = 0;
    }
    // The ends only suggest k. Every entry has to agree, or the table is no shift and must be
    // applied by lookup.
    for (int v = 0; v < 256; ++v) {
        if (t.value[v] != Clamp255(v + k)) {
            return false;
        }
    }
    return true;
}

// Applies one table per channel, in the order B, G, R. The overflow scan comes first, then the
// conversion to pf32bit, then the pixel loop, so a refused picture is still in its old format.
void ApplyShifts(TBitmap& bmp, const ChannelTable& tb, const ChannelTable& tg,
                 const ChannelTable& tr) {
    // The scan visits every pixel, so it is skipped when no table has an overflowing entry.
    if (tb.anyOverflow || tg.anyOverflow || tr.anyOverflow) {
        RefuseOverflow(bmp, [&](int b, int g, int r) {
            return tb.overflow[b] || tg.overflow[g] || tr.overflow[r];
        });
    }
    std::size_t count = 0;
    std::uint8_t* px = PixelRun(bmp, count);
    // The kernels get both forms of the shift, numbers and tables, and each level uses the one
    // that suits it; the two must describe the same change.
    detail::ChannelShift shift{{0, 0, 0}, {tb.value.data(), tg.value.data(), tr.value.data()}};
    // AsShift writes its k even when it returns false, and the && may leave later entries at 0.
    // That does no harm, as the other branch uses only the tables.
    if (AsShift(tb, shift.add[0]) && AsShift(tg, shift.add[1]) && AsShift(tr, shift.add[2])) {
        // With all three shifts 0 the pixels stay as they are, but the picture has already been
        // brought to pf32bit.
        if (shift.add[0] != 0 || shift.add[1] != 0 || shift.add[2] != 0) {
            const auto kernel = ActiveTonalKernels().shift;
            Streamed(px, count, [&](std::uint8_t* p, std::size_t n) { kernel(p, n, shift); });
        }
    } else {
        Streamed(px, count, [&](std::uint8_t* p, std::size_t n) {
            detail::MapChannels(p, n, tb.value.data(), tg.value.data(), tr.value.data());
        });
    }
}

} // namespace

void AdjustBrightness(TBitmap& bmp, int amount) {
    const ChannelTable t = BrightnessTable(amount);
    ApplyShifts(bmp, t, t, t);
}

void BalanceColours(TBitmap& bmp, int red, int green, int blue) {
    // The tables are passed blue first, to match the byte order of a pixel, while the parameters
    // come red first.
    ApplyShifts(bmp, BrightnessTable(blue), BrightnessTable(green), BrightnessTable(red));
}

bool BrightnessFailsAlways(int amount) {
    return AllOverflow(BrightnessTable(amount));
}

// A pixel fails when any of its channels does, so every pixel fails exactly when one
// channel fails for every value.
bool BalanceFailsAlways(int red, int green, int blue) {
    return BrightnessFailsAlways(red) || BrightnessFailsAlways(green) ||
           BrightnessFailsAlways(blue);
}

bool ContrastFailsAlways(int amount) {
    return AllOverflow(detail::ContrastTable(amount));
}

void NegateImage(TBitmap& bmp) {
    std::size_t count = 0;
    std::uint8_t* px = PixelRun(bmp, count);
    // 255 - v stays within 0..255, so no overflow check is needed before the conversion.
    Streamed(px, count, ActiveTonalKernels().negate);
}

void AdjustContrast(TBitmap& bmp, int amount) {
    const ChannelTable t = detail::ContrastTable(amount);
    if (t.anyOverflow) {
        RefuseOverflow(bmp, [&](int b, int g, int r) {
            return t.overflow[b] || t.overflow[g] || t.overflow[r];
        });
    }
    std::size_t count = 0;
    std::uint8_t* px = PixelRun(bmp, count);
    // An amount of 0 changes no pixel, yet the conversion above still takes place.
    if (amount != 0) {
        // The form is optional: without one the kernel gets a null pointer and works from the
        // table. It is a local here because the kernel receives only its address.
        const std::optional<detail::LinearForm> form = detail::ContrastForm(t);
        const auto kernel = ActiveTonalKernels().mapShared;
        Streamed(px, count, [&](std::uint8_t* p, std::size_t n) {
            kernel(p, n, t.value.data(), form ? &*form : nullptr);
        });
    }
}

void AdjustSaturation(TBitmap& bmp, int amount) {
    const detail::SaturationTable t = detail::MakeSaturationTable(amount);
    if (t.anyOverflow) {
        RefuseOverflow(bmp, [&](int b, int g, int r) {
            // Overflow depends on the channel and on the grey value of its own pixel, so the table
            // is indexed with both and cannot be judged per channel alone.
            const int grey = detail::GreyValue(b, g, r);
            return t.overflow[detail::SaturationIndex(b, grey)] ||
                   t.overflow[detail::SaturationIndex(g, grey)] ||
                   t.overflow[detail::SaturationIndex(r, grey)];
        });
    }
    std::size_t count = 0;
    std::uint8_t* px = PixelRun(bmp, count);
    if (amount != 0) {
        const std::optional<detail::LinearForm> form = detail::SaturationForm(amount, t);
        const auto kernel = ActiveTonalKernels().saturate;
        Streamed(px, count, [&](std::uint8_t* p, std::size_t n) {
            kernel(p, n, t.value.data(), form ? &*form : nullptr);
        });
    }
}

void MakeGreyScale(TBitmap& bmp) {
    std::size_t count = 0;
    std::uint8_t* px = PixelRun(bmp, count);
    // The mean of three bytes is at most 255, so this cannot overflow either.
    Streamed(px, count, ActiveTonalKernels().grey);
}

} // namespace tonvik::effects
