// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik {

// EXIF changed where the camera put it. A maker note holds offsets that are valid only at
// its place in the block (relative to the TIFF header, or to its own header with an
// encrypted part whose length must not change), so the block is never laid out anew:
// values are written into their entries, entries that do not hold are taken out of their
// directory, and the thumbnail is unlinked and its bytes blanked.

struct ExifCheck {
    int orientation = 1; // 1..8
    std::string damage;  // why something was taken out; empty when all of it holds
};

// Validates the block and takes out, in place, what does not hold: pointers to damaged or
// looping directories, entries whose values lie outside the block. Throws ExifError when
// the header or IFD0 cannot be read.
ExifCheck CheckExifBlock(std::vector<std::uint8_t>& block);

// Brings the block up to date for a picture of width x height with upright pixels:
// orientation 1, the pixel dimensions, and no thumbnail (it shows the old picture): IFD0
// no longer points to it and its bytes are zeroed, or cut off where they end the block.
// Throws ExifError when the header or IFD0 cannot be read.
void UpdateExifForPicture(std::vector<std::uint8_t>& block, int width, int height);

} // namespace tonvik
