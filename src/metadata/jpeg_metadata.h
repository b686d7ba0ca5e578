#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/jpeg_errors.h"
#include "metadata/metadata.h"

namespace tonvik {

// The APP1 (EXIF, XMP), APP2 (ICC) and APP13 (Photoshop, IPTC) segments of a file being
// read, up to kMaxMetadataBytes in all; what lies beyond is skipped and `overflow` set.
struct JpegSegments {
    struct Segment {
        int marker = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Segment> list;
    std::size_t bytes = 0;
    bool overflow = false;
};

// Between jpeg_create_decompress and jpeg_read_header: keeps those segments in `segments`
// (through the library's client_data) instead of skipping them.
void KeepJpegMetadataSegments(j_decompress_ptr cinfo, JpegSegments* segments);

// The metadata found in the kept segments.
ImageMetadata JpegMetadataFrom(const JpegSegments& segments);

// After jpeg_start_compress: writes EXIF, XMP, the Photoshop blocks and the ICC profile
// (in as many APP2 segments as it takes). Calls only the library, so it may run between a
// setjmp and the library's error jump.
void WriteJpegMarkers(j_compress_ptr cinfo, const ImageMetadata& metadata);

} // namespace tonvik
