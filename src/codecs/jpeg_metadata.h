// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codecs/jpeg_errors.h"
#include "metadata/metadata.h"

namespace tonvik {

// More segments than this are not kept: a file of tiny segments would cost far more
// memory than its size.
constexpr std::size_t kMaxJpegSegments = 1024;

// The APP1 (EXIF, XMP), APP2 (ICC), APP13 (Photoshop, IPTC) and COM segments of a file
// being read, counted as they arrive: up to kMaxMetadataBytes in all, beyond which the
// rest is skipped and `overflow` set, and up to kMaxJpegSegments, beyond which the rest is
// skipped and counted in `leftOut`.
struct JpegSegments {
    struct Segment {
        int marker = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Segment> list;
    std::size_t bytes = 0;
    std::size_t leftOut = 0;
    bool overflow = false;
    std::optional<JpegDensity> density; // from the JFIF header, when it says more than 1:1
};

// Between jpeg_create_decompress and jpeg_read_header: keeps those segments in `segments`
// (through the library's client_data) instead of skipping them.
void KeepJpegMetadataSegments(j_decompress_ptr cinfo, JpegSegments* segments);

// The metadata found in the kept segments.
ImageMetadata JpegMetadataFrom(const JpegSegments& segments);

// Between jpeg_read_header and the end of reading: notes the JFIF density in `segments`.
void KeepJpegDensity(j_decompress_ptr cinfo, JpegSegments& segments);

// Between jpeg_set_defaults and jpeg_start_compress: the JFIF density of the metadata, or
// the one its PNG pixel size gives.
void SetJpegDensity(j_compress_ptr cinfo, const ImageMetadata& metadata);

// After jpeg_start_compress: writes EXIF, XMP, the Photoshop blocks, the ICC profile (in
// as many APP2 segments as it takes) and the comments (a PNG's "Comment" texts too). Calls only the
// library, so it may run between a setjmp and the library's error jump.
void WriteJpegMarkers(j_compress_ptr cinfo, const ImageMetadata& metadata);

} // namespace tonvik
