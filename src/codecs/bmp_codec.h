// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/bitmap.h"
#include "files/byte_sink.h"

namespace tonvik {

// Decodes a Windows bitmap file (core/OS2, info, V4, V5 headers; bottom-up or top-down;
// 1, 4, 8, 16, 24, 32 bits; RLE4, RLE8; bit fields). The picture keeps its depth and
// palette where a pixel format holds it: 1/4/8 bits with their palette, 16 bits as
// pf15bit or pf16bit when the masks are the standard ones, 24 as pf24bit, 32 as pf32bit;
// any other layout (RLE, unusual masks) is expanded to the nearest format that holds it.
// With `widen`, a picture that would be pf24bit comes as pf32bit with the fourth byte 0,
// as its first operation makes it: one pass less where an operation is sure to follow.
// EInvalidGraphic on anything it cannot read; `out` is untouched then.
void DecodeBmp(const std::uint8_t* data, std::size_t size, TBitmap& out, bool widen = false);

// Encodes the bitmap in its current depth (palette included), uncompressed, bottom-up,
// with a BITMAPINFOHEADER; the fourth byte of a 32-bit pixel is written as held. The
// header goes first, then each row as it is encoded.
void EncodeBmp(const TBitmap& bmp, ByteSink& out);
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bmp);

} // namespace tonvik
