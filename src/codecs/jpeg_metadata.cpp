// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codecs/jpeg_metadata.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

#include "metadata/pixel_density.h"

namespace tonvik {

namespace {

// Moves metadata between JPEG segments and ImageMetadata, in both directions. On reading,
// KeepJpegMetadataSegments installs a callback that copies segments into a JpegSegments reached
// through the library's client_data, KeepJpegDensity adds the density once the header is read, and
// JpegMetadataFrom sorts the result by marker and leading bytes. On writing, SetJpegDensity must
// run before compression starts, since the density goes into the file header, and WriteJpegMarkers
// after it, before the first row. JpegMetadataLeftOut tests sizes against the same one-segment
// limit that WriteSegment applies.
constexpr std::string_view kExifHeader{"Exif\0\0", 6};
// The lengths are given explicitly because these headers end in zero bytes, which a length taken
// from a C string would lose.
constexpr std::string_view kXmpHeader{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view kPhotoshopHeader{"Photoshop 3.0\0", 14};
constexpr std::string_view kIccHeader{"ICC_PROFILE\0", 12};
// A segment's 16-bit length counts its own two bytes, so 65535 - 2 are left for data, header
// included.
constexpr std::size_t kMaxSegmentData = 65533;
constexpr std::string_view kCommentKey = "Comment";

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::string_view header) {
    return bytes.size() >= header.size() &&
           std::memcmp(bytes.data(), header.data(), header.size()) == 0;
}

// The source is never suspending (memory or whole-file input), so an empty buffer that
// cannot be filled is the library's end-of-file warning, an error while reading.
bool Refill(j_decompress_ptr cinfo) {
    jpeg_source_mgr* src = cinfo->src;
    return src->bytes_in_buffer != 0 || src->fill_input_buffer(cinfo);
}

int NextByte(j_decompress_ptr cinfo) {
    if (!Refill(cinfo)) {
        FailJpeg(reinterpret_cast<j_common_ptr>(cinfo), "the data stops inside a segment");
    }
    --cinfo->src->bytes_in_buffer;
    return *cinfo->src->next_input_byte++;
}

// No exception may unwind through the library's C frames, so a failed allocation comes back as
// nullptr. Callers pass a length above zero, so nullptr cannot mean an empty segment.
std::uint8_t* AddSegment(JpegSegments& s, int marker, std::size_t length) {
    try {
        s.list.push_back({marker, std::vector<std::uint8_t>(length)});
        s.bytes += length;
        return s.list.back().bytes.data();
    } catch (...) {
        return nullptr;
    }
}

// The library's marker processor: reads one segment into JpegSegments. It owns no C++
// objects while the library may jump out of it.
boolean KeepSegment(j_decompress_ptr cinfo) {
    auto* segments = static_cast<JpegSegments*>(cinfo->client_data);
    // The high byte is read in a statement of its own because C++ does not fix the order in which
    // the operands of | are evaluated. Bytes 0x01 0x02 give 258, less the two length bytes: 256
    // bytes of data.
    const int high = NextByte(cinfo);
    const long length = ((high << 8) | NextByte(cinfo)) - 2L;
    if (length <= 0) {
        return TRUE; // as the library's own skipping treats it
    }
    const auto n = static_cast<std::size_t>(length);
    // Tested before the byte limit, so once the list is full further segments only raise `leftOut`
    // and no longer set `overflow`.
    if (segments->list.size() >= kMaxJpegSegments) {
        ++segments->leftOut;
        cinfo->src->skip_input_data(cinfo, length);
        return TRUE;
    }
    // The flag is sticky: after the first segment that does not fit, later ones are skipped even
    // if they are small enough.
    if (segments->overflow || segments->bytes + n > kMaxMetadataBytes) {
        segments->overflow = true;
        cinfo->src->skip_input_data(cinfo, length);
        return TRUE;
    }
    std::uint8_t* out = AddSegment(*segments, cinfo->unread_marker, n);
    if (out == nullptr) {
        FailJpeg(reinterpret_cast<j_common_ptr>(cinfo), "not enough memory for its metadata");
    }
    // A segment may span several fills of the source buffer: with 100 bytes wanted and 60
    // buffered, 60 are copied, the buffer is refilled and the other 40 follow.
    for (std::size_t done = 0; done < n;) {
        if (!Refill(cinfo)) {
            FailJpeg(reinterpret_cast<j_common_ptr>(cinfo), "the data stops inside a segment");
        }
        jpeg_source_mgr* src = cinfo->src;
        const std::size_t take = std::min(n - done, src->bytes_in_buffer);
        std::memcpy(out + done, src->next_input_byte, take);
        src->next_input_byte += take;
        src->bytes_in_buffer -= take;
        done += take;
    }
    return TRUE;
}

// ICC.1 Annex B.4: each APP2 holds a sequence number from 1 and the count of segments.
// A profile with a segment missing, repeated or numbered beyond the count is dropped.
std::vector<std::uint8_t> AssembleIcc(const JpegSegments& segments) {
    // Ordered by sequence number, so the segments may stand in the file in any order. The pointers
    // refer into `segments`, which stays unchanged here.
    std::map<int, const std::vector<std::uint8_t>*> parts;
    int count = 0;
    for (const auto& s : segments.list) {
        if (s.marker != JPEG_APP0 + 2 || !StartsWith(s.bytes, kIccHeader) ||
            s.bytes.size() < kIccHeader.size() + 2) {
            continue;
        }
        const int number = s.bytes[kIccHeader.size()];
        const int total = s.bytes[kIccHeader.size() + 1];
        // A `count` of 0 means no part has been seen yet; an accepted part has a total of at least
        // 1. emplace fails on a repeated number.
        if (number == 0 || number > total || (count != 0 && total != count) ||
            !parts.emplace(number, &s.bytes).second) {
            return {};
        }
        count = total;
    }
    // The numbers are distinct and lie within 1 to `count`, so equal sizes prove that none is
    // missing: parts 1 and 3 of 3 give 2, and the profile is dropped. Without any part both sides
    // are 0 and the result is empty.
    if (static_cast<int>(parts.size()) != count) {
        return {};
    }
    std::vector<std::uint8_t> icc;
    for (const auto& [number, bytes] : parts) {
        icc.insert(icc.end(), bytes->begin() + kIccHeader.size() + 2, bytes->end());
    }
    return icc;
}

void WriteSegment(j_compress_ptr cinfo, int marker, std::string_view header,
                  const std::uint8_t* data, std::size_t size) {
    if (header.size() + size > kMaxSegmentData) {
        return; // no room in one segment: left out rather than cut
    }
    // The library writes the length at once, so exactly this many bytes must follow.
    jpeg_write_m_header(cinfo, marker, static_cast<unsigned>(header.size() + size));
    for (const char c : header) {
        jpeg_write_m_byte(cinfo, static_cast<unsigned char>(c));
    }
    for (std::size_t i = 0; i < size; ++i) {
        jpeg_write_m_byte(cinfo, data[i]);
    }
}

} // namespace

void KeepJpegMetadataSegments(j_decompress_ptr cinfo, JpegSegments* segments) {
    // `segments` must outlive the reading of the markers, as the library holds only this pointer.
    cinfo->client_data = segments;
    for (const int marker : {JPEG_APP0 + 1, JPEG_APP0 + 2, JPEG_APP0 + 13, int{JPEG_COM}}) {
        jpeg_set_marker_processor(cinfo, marker, KeepSegment);
    }
}

ImageMetadata JpegMetadataFrom(const JpegSegments& segments) {
    ImageMetadata m;
    for (const auto& s : segments.list) {
        // The first segment with a payload wins; one that holds the header alone leaves the field
        // empty for a later one.
        if (s.marker == JPEG_APP0 + 1 && m.exif.empty() && StartsWith(s.bytes, kExifHeader)) {
            m.exif.assign(s.bytes.begin() + kExifHeader.size(), s.bytes.end());
        } else if (s.marker == JPEG_APP0 + 1 && m.xmp.empty() && StartsWith(s.bytes, kXmpHeader)) {
            m.xmp.assign(s.bytes.begin() + kXmpHeader.size(), s.bytes.end());
        } else if (s.marker == JPEG_APP0 + 13 && StartsWith(s.bytes, kPhotoshopHeader)) {
            // Kept with its header, which is why WriteJpegMarkers passes an empty header for these
            // blocks.
            m.photoshop.push_back(s.bytes);
        } else if (s.marker == JPEG_COM) {
            m.comments.emplace_back(s.bytes.begin(), s.bytes.end());
        }
    }
    m.icc = AssembleIcc(segments);
    m.overLimit = segments.overflow;
    m.density = segments.density;
    if (segments.leftOut > 0) {
        m.readWarning = std::to_string(segments.leftOut) + " metadata segments beyond the first " +
                        std::to_string(kMaxJpegSegments) + " were left out";
    }
    return m;
}

void KeepJpegDensity(j_decompress_ptr cinfo, JpegSegments& segments) {
    const JpegDensity d{cinfo->density_unit, cinfo->X_density, cinfo->Y_density};
    // Unit 0 gives only an aspect ratio, so 1:1 says nothing and is dropped, while 2:1 is kept, as
    // is 72 x 72 with unit 1. A zero on either axis is unusable.
    if (cinfo->saw_JFIF_marker && d.x != 0 && d.y != 0 && (d.unit != 0 || d.x != 1 || d.y != 1)) {
        segments.density = d;
    }
}

void SetJpegDensity(j_compress_ptr cinfo, const ImageMetadata& metadata) {
    std::optional<JpegDensity> d = metadata.density;
    if (!d && metadata.physical) {
        d = DensityFromPhysical(*metadata.physical);
    }
    // With neither source present, the values from jpeg_set_defaults stand.
    if (d) {
        cinfo->density_unit = static_cast<UINT8>(d->unit);
        cinfo->X_density = d->x;
        cinfo->Y_density = d->y;
    }
}

void WriteJpegMarkers(j_compress_ptr cinfo, const ImageMetadata& metadata) {
    if (!metadata.exif.empty()) {
        WriteSegment(cinfo, JPEG_APP0 + 1, kExifHeader, metadata.exif.data(), metadata.exif.size());
    }
    if (!metadata.xmp.empty()) {
        WriteSegment(cinfo, JPEG_APP0 + 1, kXmpHeader,
                     reinterpret_cast<const std::uint8_t*>(metadata.xmp.data()),
                     metadata.xmp.size());
    }
    for (const auto& block : metadata.photoshop) {
        WriteSegment(cinfo, JPEG_APP0 + 13, {}, block.data(), block.size());
    }
    if (!metadata.icc.empty()) {
        jpeg_write_icc_profile(cinfo, metadata.icc.data(),
                               static_cast<unsigned>(metadata.icc.size()));
    }
    const auto comment = [cinfo](const std::string& text) {
        WriteSegment(cinfo, JPEG_COM, {}, reinterpret_cast<const std::uint8_t*>(text.data()),
                     text.size());
    };
    std::for_each(metadata.comments.begin(), metadata.comments.end(), comment);
    for (const PngText& t : metadata.texts) {
        if (t.key == kCommentKey) {
            comment(t.text);
        }
    }
}

std::string JpegMetadataLeftOut(const ImageMetadata& metadata) {
    std::string what;
    const auto check = [&what](bool fits, const char* name) {
        if (!fits) {
            what += (what.empty() ? "" : ", ") + std::string(name);
        }
    };
    // Header and payload share the segment, so at most 65533 - 6 = 65527 bytes of EXIF fit. Absent
    // data passes, the header alone being small.
    check(kExifHeader.size() + metadata.exif.size() <= kMaxSegmentData, "the EXIF data");
    check(kXmpHeader.size() + metadata.xmp.size() <= kMaxSegmentData, "the XMP data");
    check(std::all_of(metadata.photoshop.begin(), metadata.photoshop.end(),
                      [](const auto& b) { return b.size() <= kMaxSegmentData; }),
          "an IPTC block");
    check(std::all_of(metadata.comments.begin(), metadata.comments.end(),
                      [](const auto& c) { return c.size() <= kMaxSegmentData; }),
          "a comment");
    // An empty result means that everything checked here fits. The ICC profile is not checked,
    // since it may be spread over several segments.
    return what.empty() ? what
                        : "Left out of the JPEG file, larger than one of its segments of 64 KB "
                          "holds: " +
                              what;
}

} // namespace tonvik
