// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/errors.h"
#include "system/parallel.h"

namespace tonvik {

// Stores pictures as rows of packed pixels and copies, resizes and converts them between pixel
// formats. Allocate sets the size, format and stride that the row code relies on, and gives a
// palette format a palette if it has none. Conversions start in AssignConverted: a 32-bit target
// is filled by ExpandTo32, which may spread rows over threads, and other targets by ConvertPixels
// on the calling thread. ReadPixel and WritePixel hold the bit layout of each format, and GetPixel
// and SetPixel use the same pair.
int BitsPerPixel(PixelFormat pf) {
    switch (pf) {
    case PixelFormat::pf1bit:
        return 1;
    case PixelFormat::pf4bit:
        return 4;
    case PixelFormat::pf8bit:
        return 8;
    // The 15-bit format is stored in two bytes as well; its top bit carries no colour.
    case PixelFormat::pf15bit:
    case PixelFormat::pf16bit:
        return 16;
    case PixelFormat::pf24bit:
        return 24;
    case PixelFormat::pf32bit:
        return 32;
    }
    return 32;
}

bool HasPalette(PixelFormat pf) {
    return BitsPerPixel(pf) <= 8;
}

// Rounds a row up to a multiple of four bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 =
// 4 words, so 16 bytes with one of padding. Width 0 gives 0.
std::size_t RowBytes(int width, PixelFormat pf) {
    const std::size_t bits = static_cast<std::size_t>(width) * BitsPerPixel(pf);
    return (bits + 31) / 32 * 4;
}

#ifdef TONVIK_CHECK_ROWS
void TBitmap::CheckRow(int y) const {
    if (y < 0 || y >= height_) {
        std::fprintf(stderr, "TBitmap::ScanLine: row %d is outside the picture's %d rows\n", y,
                     height_);
        std::abort();
    }
}
#endif

void TBitmap::Allocate(int width, int height, PixelFormat pf) {
    CheckPictureSize(width, height);
    const std::size_t stride = RowBytes(width, pf);
    try {
        buffer_.Reserve(stride * static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
        ThrowNotEnoughMemory(width, height);
    }
    // The fields change only after the size check and the reservation have succeeded, so a failure
    // in either leaves the old size, format and stride in place.
    width_ = width;
    height_ = height;
    format_ = pf;
    stride_ = stride;
    // A palette already present is kept, so callers that want a particular one must set it before
    // calling Allocate.
    if (HasPalette(pf) && palette_.empty()) {
        palette_.resize(std::size_t{1} << BitsPerPixel(pf));
    }
}

void TBitmap::SetSize(int width, int height) {
    // An unchanged size returns early and leaves the pixels as they are. For a new size, nothing
    // here moves old pixels to fit the new stride.
    if (width == width_ && height == height_) {
        return;
    }
    Allocate(width, height, format_);
}

// Only the dimensions and stride are reset; the format and palette stay, so a later SetSize gives
// a picture of the same format.
void TBitmap::Clear() {
    width_ = 0;
    height_ = 0;
    stride_ = RowBytes(0, format_);
}

namespace {

// Below this many bytes a picture is converted or copied on the calling thread alone.
constexpr std::size_t kThreadedBytes = std::size_t{4} << 20;

// Calls rows(begin, end) over bands of the picture's rows: on the worker threads when
// the picture is large. Each row is written by one call, so the result does not depend
// on the threads.
template <typename Rows> void ForRows(int height, std::size_t bytes, const Rows& rows) {
    // For example, a 1024 x 1024 picture at 32 bits is exactly 4 MiB, which is not below the
    // limit, so it goes to ParallelFor.
    if (bytes < kThreadedBytes) {
        rows(0, height);
        return;
    }
    ParallelFor(height, BandGrain(height, 16), rows);
}

} // namespace

void TBitmap::Assign(const TBitmap& src) {
    if (&src == this) {
        return;
    }
    // The palette is copied ahead of Allocate, which would otherwise fill an empty one with
    // default entries.
    palette_ = src.palette_;
    Allocate(src.width_, src.height_, src.format_);
    const std::size_t bytes = stride_ * static_cast<std::size_t>(height_);
    if (bytes == 0) {
        return; // no memory at all: nothing to copy from or to
    }
    // Both pictures now have the same width and format, hence the same stride, so one offset
    // serves both and whole bands can be copied, padding included.
    ForRows(height_, bytes, [&](int begin, int end) {
        const std::size_t from = stride_ * static_cast<std::size_t>(begin);
        std::memcpy(buffer_.data() + from, src.buffer_.data() + from,
                    stride_ * static_cast<std::size_t>(end - begin));
    });
}

namespace {

// Reads pixel x of a row of any format as blue, green, red, fourth byte.
RGBQuad ReadPixel(const std::uint8_t* row, int x, PixelFormat pf, const std::vector<RGBQuad>& pal) {
    // Pixels may hold an index beyond a short palette; they read as RGBQuad{} instead of running
    // past the vector.
    auto fromPalette = [&](unsigned index) { return index < pal.size() ? pal[index] : RGBQuad{}; };
    switch (pf) {
    case PixelFormat::pf1bit:
        // The leftmost pixel sits in the highest bit: x = 10 is in byte 1, shifted down by 7 - 2 =
        // 5.
        return fromPalette((row[x >> 3] >> (7 - (x & 7))) & 1U);
    case PixelFormat::pf4bit:
        return fromPalette((x & 1) ? (row[x >> 1] & 0x0FU) : (row[x >> 1] >> 4));
    case PixelFormat::pf8bit:
        return fromPalette(row[x]);
    case PixelFormat::pf15bit: {
        const unsigned w = row[2 * x] | (row[2 * x + 1] << 8);
        const unsigned b = w & 31, g = (w >> 5) & 31, r = (w >> 10) & 31;
        // Repeating the top bits in the low ones stretches five bits over the full byte range: 31
        // becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132, while 0 stays 0.
        return {static_cast<std::uint8_t>((b << 3) | (b >> 2)),
                static_cast<std::uint8_t>((g << 3) | (g >> 2)),
                static_cast<std::uint8_t>((r << 3) | (r >> 2)), 0};
    }
    case PixelFormat::pf16bit: {
        const unsigned w = row[2 * x] | (row[2 * x + 1] << 8);
        const unsigned b = w & 31, g = (w >> 5) & 63, r = (w >> 11) & 31;
        // Green has six bits here, so it is shifted by two and filled with its top two bits: 63
        // becomes 252 | 3 = 255.
        return {static_cast<std::uint8_t>((b << 3) | (b >> 2)),
                static_cast<std::uint8_t>((g << 2) | (g >> 4)),
                static_cast<std::uint8_t>((r << 3) | (r >> 2)), 0};
    }
    case PixelFormat::pf24bit:
        return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
    case PixelFormat::pf32bit:
        return {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
    return {};
}

// Index of the palette entry nearest to the colour (exact match first).
unsigned NearestEntry(const std::vector<RGBQuad>& pal, unsigned count, RGBQuad c) {
    unsigned best = 0;
    int bestDist = 1 << 30;
    for (unsigned i = 0; i < count && i < pal.size(); ++i) {
        const int db = pal[i].b - c.b, dg = pal[i].g - c.g, dr = pal[i].r - c.r;
        const int dist = db * db + dg * dg + dr * dr;
        // The strict comparison keeps the lowest index among equal distances, and an empty palette
        // yields 0. The largest possible distance, 3 * 255 * 255 = 195075, is well below the
        // starting value.
        if (dist < bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    return best;
}

// The inverse of ReadPixel for one pixel. Palette formats store the index of the nearest entry,
// and the 15- and 16-bit formats drop the low bits of each channel, so a colour may read back
// changed.
void WritePixel(std::uint8_t* row, int x, PixelFormat pf, const std::vector<RGBQuad>& pal,
                RGBQuad c) {
    switch (pf) {
    case PixelFormat::pf1bit: {
        const unsigned bit = 7 - (x & 7);
        const unsigned i = NearestEntry(pal, 2, c);
        // Eight pixels share the byte, so only this pixel's bit is cleared and set; the 4-bit case
        // does the same with half a byte.
        row[x >> 3] = static_cast<std::uint8_t>((row[x >> 3] & ~(1U << bit)) | (i << bit));
        return;
    }
    case PixelFormat::pf4bit: {
        const unsigned i = NearestEntry(pal, 16, c);
        std::uint8_t& byte = row[x >> 1];
        byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | i)
                       : static_cast<std::uint8_t>((byte & 0x0F) | (i << 4));
        return;
    }
    case PixelFormat::pf8bit:
        row[x] = static_cast<std::uint8_t>(NearestEntry(pal, 256, c));
        return;
    case PixelFormat::pf15bit: {
        // Pure red (255, 0, 0) gives 31 << 10 = 0x7C00, stored low byte first as 00 7C.
        const unsigned w = (c.b >> 3) | ((c.g >> 3) << 5) | ((c.r >> 3) << 10);
        row[2 * x] = static_cast<std::uint8_t>(w);
        row[2 * x + 1] = static_cast<std::uint8_t>(w >> 8);
        return;
    }
    case PixelFormat::pf16bit: {
        const unsigned w = (c.b >> 3) | ((c.g >> 2) << 5) | ((c.r >> 3) << 11);
        row[2 * x] = static_cast<std::uint8_t>(w);
        row[2 * x + 1] = static_cast<std::uint8_t>(w >> 8);
        return;
    }
    case PixelFormat::pf24bit:
        row[3 * x] = c.b;
        row[3 * x + 1] = c.g;
        row[3 * x + 2] = c.r;
        return;
    case PixelFormat::pf32bit:
        row[4 * x] = c.b;
        row[4 * x + 1] = c.g;
        row[4 * x + 2] = c.r;
        row[4 * x + 3] = c.reserved;
        return;
    }
}

} // namespace

std::vector<RGBQuad> GreyPalette(unsigned count) {
    std::vector<RGBQuad> palette(count);
    for (unsigned i = 0; i < count; ++i) {
        // The ramp runs from 0 to 255 inclusive: 16 entries are 17 apart, and 2 entries are 0 and
        // 255. The division needs a count of at least 2.
        const auto v = static_cast<std::uint8_t>(i * 255 / (count - 1));
        palette[i] = {v, v, v, 0};
    }
    return palette;
}

void TBitmap::SetPixelFormat(PixelFormat pf) {
    if (pf == format_) {
        return;
    }
    // Converting into a separate object keeps the source pixels readable throughout, and an
    // exception on the way leaves this picture as it was.
    TBitmap converted;
    converted.AssignConverted(*this, pf);
    *this = std::move(converted);
}

void TBitmap::AssignConverted(const TBitmap& src, PixelFormat pf) {
    if (pf == src.format_) {
        Assign(src);
        return;
    }
    // Source and target cannot share one buffer during a conversion. SetPixelFormat calls back
    // with a temporary as the target, so this branch is not taken a second time.
    if (&src == this) {
        SetPixelFormat(pf);
        return;
    }
    // The picture and its converted copy are held together.
    CheckPictureBytes(src.width_, src.height_,
                      (src.stride_ + RowBytes(src.width_, pf)) *
                          static_cast<std::uint64_t>(src.height_));
    // The target's old palette must go before Allocate, which keeps any it finds; formats above 8
    // bits end up with none.
    palette_.clear();
    if (HasPalette(pf)) {
        // A grey ramp is the palette a picture gets when it is brought down to one.
        palette_ = GreyPalette(1U << BitsPerPixel(pf));
    }
    Allocate(src.width_, src.height_, pf);
    // The order matters: ExpandTo32 does its work inside the condition, and ConvertPixels runs
    // only when the target is not 32-bit or the expansion reports false.
    if (pf != PixelFormat::pf32bit || !src.ExpandTo32(*this)) {
        src.ConvertPixels(*this);
    }
}

// Any format to any other, pixel by pixel: the rare conversions.
void TBitmap::ConvertPixels(TBitmap& out) const {
    const PixelFormat pf = out.format_;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* in = ScanLine(y);
        std::uint8_t* row = out.ScanLine(y);
        // WritePixel merges packed pixels into the byte already there, and nothing else writes the
        // padding, so clearing the row gives every byte a defined value.
        std::memset(row, 0, out.stride_);
        for (int x = 0; x < width_; ++x) {
            RGBQuad c = ReadPixel(in, x, format_, palette_);
            if (format_ != PixelFormat::pf32bit) {
                c.reserved = 0;
            }
            WritePixel(row, x, pf, out.palette_, c);
        }
    }
}

namespace {

// One format's rows to B, G, R, 0, with the format fixed at compile time so the
// per-pixel dispatch folds away.
template <PixelFormat PF> void ExpandRows(const TBitmap& in, TBitmap& out) {
    const std::vector<RGBQuad>& pal = in.Palette();
    // The size of the 32-bit output, not of the packed input, decides whether threads are used.
    const std::size_t bytes = out.Stride() * static_cast<std::size_t>(out.Height());
    ForRows(in.Height(), bytes, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* row = in.ScanLine(y);
            std::uint8_t* o = out.ScanLine(y);
            for (int x = 0; x < in.Width(); ++x) {
                const RGBQuad c = ReadPixel(row, x, PF, pal);
                o[4 * x] = c.b;
                o[4 * x + 1] = c.g;
                o[4 * x + 2] = c.r;
                o[4 * x + 3] = 0;
            }
        }
    });
}

} // namespace

// The conversion every picture makes at its first operation.
bool TBitmap::ExpandTo32(TBitmap& out) const {
    switch (format_) {
    case PixelFormat::pf1bit:
        ExpandRows<PixelFormat::pf1bit>(*this, out);
        return true;
    case PixelFormat::pf4bit:
        ExpandRows<PixelFormat::pf4bit>(*this, out);
        return true;
    case PixelFormat::pf8bit:
        ExpandRows<PixelFormat::pf8bit>(*this, out);
        return true;
    case PixelFormat::pf15bit:
        ExpandRows<PixelFormat::pf15bit>(*this, out);
        return true;
    case PixelFormat::pf16bit:
        ExpandRows<PixelFormat::pf16bit>(*this, out);
        return true;
    case PixelFormat::pf24bit:
        ExpandRows<PixelFormat::pf24bit>(*this, out);
        return true;
    case PixelFormat::pf32bit:
        // A 32-bit source has nothing to expand; false tells the caller that out was not written.
        return false;
    }
    return false;
}

TColor TBitmap::GetPixel(int x, int y) const {
    const RGBQuad c = ReadPixel(ScanLine(y), x, format_, palette_);
    return RGBColor(c.r, c.g, c.b);
}

// In a palette format the pixel takes the nearest entry and the palette itself does not change, so
// GetPixel may return another colour than the one set.
void TBitmap::SetPixel(int x, int y, TColor color) {
    std::uint8_t* row = ScanLine(y);
    RGBQuad c{static_cast<std::uint8_t>(GetBValue(color)),
              static_cast<std::uint8_t>(GetGValue(color)),
              static_cast<std::uint8_t>(GetRValue(color)), 0};
    if (format_ == PixelFormat::pf32bit) {
        // TColor supplies only three channels here, so the pixel's existing fourth byte is carried
        // over; WritePixel would otherwise overwrite it with 0.
        c.reserved = row[4 * x + 3];
    }
    WritePixel(row, x, format_, palette_, c);
}

} // namespace tonvik
