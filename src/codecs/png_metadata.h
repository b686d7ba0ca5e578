// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include <png.h>

#include "metadata/metadata.h"
#include "metadata/png_text.h"

namespace tonvik {

// Before png_read_info: the text chunks go to `texts` as they arrive, not to the library.
void KeepPngTextChunks(png_structp png, PngTextsRead* texts);

// What a read PNG carried (iCCP or sRGB/gAMA/cHRM, eXIf, pHYs), from the info structure
// after png_read_end, with the text chunks kept by KeepPngTextChunks.
ImageMetadata ReadPngMetadata(png_structp png, png_infop info, PngTextsRead&& texts);

// The text chunks to write, pointing into `metadata` (which must outlive them): its
// texts and its XMP packet as the iTXt chunk "XML:com.adobe.xmp".
std::vector<png_text> PngTextChunks(const ImageMetadata& metadata);

// Before png_write_info: sets the chunks. A profile or colour chunk libpng finds
// inconsistent is left out with a warning rather than failing the file. Calls only the
// library, so it may run between a setjmp and the library's error jump.
void WritePngMetadata(png_structp png, png_infop info, const ImageMetadata& metadata,
                      std::vector<png_text>& texts);

} // namespace tonvik
