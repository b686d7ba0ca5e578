#pragma once

#include <vector>

#include <png.h>

#include "metadata/metadata.h"

namespace tonvik {

// What a read PNG carried (iCCP or sRGB/gAMA/cHRM, eXIf, text chunks, pHYs), from the
// info structure after png_read_end. The XMP packet's iTXt chunk goes to `xmp`.
ImageMetadata ReadPngMetadata(png_structp png, png_infop info);

// The text chunks to write, pointing into `metadata` (which must outlive them): its
// texts and its XMP packet as the iTXt chunk "XML:com.adobe.xmp".
std::vector<png_text> PngTextChunks(const ImageMetadata& metadata);

// Before png_write_info: sets the chunks. A profile or colour chunk libpng finds
// inconsistent is left out with a warning rather than failing the file. Calls only the
// library, so it may run between a setjmp and the library's error jump.
void WritePngMetadata(png_structp png, png_infop info, const ImageMetadata& metadata,
                      std::vector<png_text>& texts);

} // namespace tonvik
