// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "metadata/exif_layout.h"

#include <algorithm>

namespace tonvik {

namespace {

// Turns an EXIF block into a table of offsets without changing a byte of it. A Walker reads the
// header first, because the byte order found there governs each later field, then IFD0, whose
// failure is thrown. A failure further on is recorded as damage or, in the chain after IFD0,
// passed over. The directories read so far are shared state: a new one is accepted only if it
// overlaps none of them, so the order of the walk decides which of two colliding directories is
// kept.
constexpr std::uint16_t kExifPointer = 0x8769, kGpsPointer = 0x8825, kInteropPointer = 0xA005;
constexpr std::uint16_t kLong = 4, kIfdType = 13;
// Cameras write one thumbnail directory; a longer chain is dropped on saving all the same.
constexpr std::size_t kMaxChain = 8;

// Takes four bits at a time from the top, so leading zeros stay: tag 0x112 gives "0x0112".
std::string Hex(std::uint16_t tag) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) {
        s += kDigits[(tag >> shift) & 0xF];
    }
    return s;
}

const char* NameOf(ExifIfd::Kind kind) {
    switch (kind) {
    case ExifIfd::Kind::Image:
        return "IFD0";
    case ExifIfd::Kind::Exif:
        return "the EXIF directory";
    case ExifIfd::Kind::Gps:
        return "the GPS directory";
    case ExifIfd::Kind::Interop:
        return "the interoperability directory";
    case ExifIfd::Kind::Thumbnail:
        break;
    }
    return "the thumbnail directory";
}

class Walker {
public:
    Walker(const std::uint8_t* data, std::size_t size) : bytes_{data, false}, size_(size) {}

    ExifLayout Walk() {
        ReadHeader();
        std::string reason;
        if (!ReadIfd(bytes_.U32(4), ExifIfd::Kind::Image, reason)) {
            throw ExifError(reason);
        }
        FollowPointer(0, kExifPointer, ExifIfd::Kind::Exif);
        FollowPointer(0, kGpsPointer, ExifIfd::Kind::Gps);
        // FollowPointer appends to the list being looped over, hence the index and the size read
        // anew on each turn. What it appends is of kind Interop, so the loop ends.
        for (std::size_t i = 1; i < layout_.ifds.size(); ++i) {
            if (layout_.ifds[i].kind == ExifIfd::Kind::Exif) {
                FollowPointer(i, kInteropPointer, ExifIfd::Kind::Interop);
            }
        }
        // Last, so that a next offset aimed at the EXIF or GPS directory loses the collision and
        // the directory stays known by its own kind.
        FollowChain();
        // A member is not moved from implicitly on return; without the move the whole layout would
        // be copied. The walker is spent afterwards.
        return std::move(layout_);
    }

private:
    void ReadHeader() {
        if (size_ < 8) {
            throw ExifError("shorter than its header");
        }
        const std::uint8_t* d = bytes_.data;
        if (d[0] == 'M' && d[1] == 'M') {
            bytes_.bigEndian = true;
        } else if (d[0] != 'I' || d[1] != 'I') {
            throw ExifError("no TIFF byte order mark");
        }
        layout_.bigEndian = bytes_.bigEndian;
        if (bytes_.U16(2) != 42) {
            throw ExifError("no TIFF header");
        }
    }

    // Ranges are half open, so directories may touch. IFD0 at 8 with two entries and a next offset
    // ends at 8 + 2 + 24 + 4 = 38: a directory at 38 passes, one at 36 does not.
    bool Overlaps(std::size_t begin, std::size_t end) const {
        return std::any_of(layout_.ifds.begin(), layout_.ifds.end(),
                           [&](const ExifIfd& ifd) { return begin < ifd.End() && ifd.at < end; });
    }

    bool ReadIfd(std::uint64_t offset, ExifIfd::Kind kind, std::string& reason) {
        // Offsets below 8 would lie in the header. The sum is done in 64 bits, so an offset near
        // the 32-bit limit cannot wrap round and pass.
        if (offset < 8 || offset + 2 > size_) {
            reason = std::string(NameOf(kind)) + " lies outside the block";
            return false;
        }
        const std::size_t at = offset;
        const std::size_t count = bytes_.U16(at);
        const std::uint64_t tableEnd = offset + 2 + std::uint64_t{12} * count;
        if (tableEnd > size_) {
            reason = std::string(NameOf(kind)) + " claims " + std::to_string(count) +
                     " entries, more than the block holds";
            return false;
        }
        // This also ends loops: a pointer back to a directory already read meets that directory's
        // own range.
        if (Overlaps(at, tableEnd)) {
            reason = std::string(NameOf(kind)) + " overlaps another directory";
            return false;
        }
        ExifIfd ifd;
        ifd.kind = kind;
        ifd.at = at;
        // Zero can stand for "no next offset" because no table starts before 8.
        ifd.nextAt = tableEnd + 4 <= size_ ? tableEnd : 0;
        ifd.entries.reserve(count);
        // The directory joins the list only after its entries are read, so within ReadEntry the
        // list's size is the index this directory will get.
        for (std::size_t i = 0; i < count; ++i) {
            ifd.entries.push_back(ReadEntry(at + 2 + 12 * i, kind, i));
        }
        layout_.ifds.push_back(std::move(ifd));
        return true;
    }

    ExifEntry ReadEntry(std::size_t at, ExifIfd::Kind kind, std::size_t index) {
        ExifEntry e;
        e.tag = bytes_.U16(at);
        e.type = bytes_.U16(at + 2);
        e.count = bytes_.U32(at + 4);
        e.at = at;
        e.valueAt = at + 8;
        // In 64 bits, since a 32-bit count times 8 can exceed 32 bits. One SHORT takes 2 bytes and
        // sits in the entry itself; one RATIONAL takes 8, so the entry's last four bytes are an
        // offset to it. An unknown type gives 0 and is kept without following anything.
        const std::uint64_t bytes = std::uint64_t{e.count} * ExifTypeSize(e.type);
        if (bytes > 4) {
            const std::uint64_t offset = bytes_.U32(at + 8);
            if (offset + bytes > size_) {
                if (kind != ExifIfd::Kind::Thumbnail) {
                    layout_.damage.push_back({layout_.ifds.size(), index,
                                              "the value of tag " + Hex(e.tag) + " in " +
                                                  NameOf(kind) + " lies outside the block"});
                }
                // The entry is still returned, with valueBytes 0, so that positions in the list
                // keep matching the indexes recorded as damage.
                return e;
            }
            e.valueAt = offset;
        }
        e.valueBytes = bytes;
        return e;
    }

    void FollowPointer(std::size_t parent, std::uint16_t tag, ExifIfd::Kind kind) {
        const std::size_t count = layout_.ifds[parent].entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A copy, because ReadIfd appends to the directories and may move them in memory,
            // which would leave a reference dangling.
            const ExifEntry e = layout_.ifds[parent].entries[i];
            if (e.tag != tag) {
                continue;
            }
            std::string reason;
            // One value of either type takes 4 bytes, so past this check valueAt is inside the
            // entry and can be read.
            if ((e.type != kLong && e.type != kIfdType) || e.count != 1) {
                reason = "the pointer to " + std::string(NameOf(kind)) + " is not an offset";
            } else {
                ReadIfd(bytes_.U32(e.valueAt), kind, reason);
            }
            // ReadIfd sets the reason only when it fails. The loop goes on after a match, so a
            // repeated pointer to the same directory is recorded too, as an overlap.
            if (!reason.empty()) {
                layout_.damage.push_back({parent, i, reason});
            }
        }
    }

    // The directories after IFD0. Their damage is not reported: saving drops them.
    void FollowChain() {
        std::size_t last = 0;
        for (std::size_t n = 0; n < kMaxChain && layout_.ifds[last].nextAt != 0; ++n) {
            const std::uint32_t next = bytes_.U32(layout_.ifds[last].nextAt);
            std::string reason;
            if (next == 0 || !ReadIfd(next, ExifIfd::Kind::Thumbnail, reason)) {
                return;
            }
            // The directory just read was appended at the end; its next offset carries the chain
            // on.
            last = layout_.ifds.size() - 1;
        }
    }

    ExifBytes bytes_;
    std::size_t size_;
    ExifLayout layout_;
};

} // namespace

std::uint16_t ExifBytes::U16(std::size_t at) const {
    const std::uint8_t* p = data + at;
    return static_cast<std::uint16_t>(bigEndian ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8));
}

std::uint32_t ExifBytes::U32(std::size_t at) const {
    const std::uint32_t high = U16(at), low = U16(at + 2);
    return bigEndian ? (high << 16) | low : (low << 16) | high;
}

std::size_t ExifTypeSize(std::uint16_t type) {
    // BYTE, ASCII, SHORT, LONG, RATIONAL, SBYTE, UNDEFINED, SSHORT, SLONG, SRATIONAL, FLOAT,
    // DOUBLE, IFD
    static constexpr std::size_t kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    // The bound check comes first, as the type is read straight from the block and can be up to
    // 65535.
    return type < std::size(kSizes) ? kSizes[type] : 0;
}

// The pointer leads into this layout's own vector: it is valid only while the layout lives and its
// directories are not added to or removed.
const ExifIfd* ExifLayout::Find(ExifIfd::Kind kind) const {
    const auto it = std::find_if(ifds.begin(), ifds.end(),
                                 [kind](const ExifIfd& ifd) { return ifd.kind == kind; });
    return it != ifds.end() ? &*it : nullptr;
}

// Looks only in the first directory of the kind, and gives the first entry when a tag is repeated.
const ExifEntry* ExifLayout::Find(ExifIfd::Kind kind, std::uint16_t tag) const {
    const ExifIfd* ifd = Find(kind);
    if (ifd == nullptr) {
        return nullptr;
    }
    const auto it = std::find_if(ifd->entries.begin(), ifd->entries.end(),
                                 [tag](const ExifEntry& e) { return e.tag == tag; });
    return it != ifd->entries.end() ? &*it : nullptr;
}

ExifLayout ReadExifLayout(const std::uint8_t* data, std::size_t size) {
    return Walker(data, size).Walk();
}

} // namespace tonvik
