// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "metadata/exif_edit.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "metadata/exif_layout.h"

namespace tonvik {

namespace {

// Edits an EXIF block in place: takes out damaged entries, reads the orientation, and brings size,
// orientation and thumbnail into line with a changed picture. An Editor reads the block's layout
// once and then writes at the positions found there. Taking an entry out moves the bytes behind
// it, so entries are first marked and then removed together by ApplyRemovals. CheckExifBlock reads
// the layout afresh after such a removal, while UpdateExifForPicture makes its value changes
// before it.
constexpr std::uint16_t kImageWidth = 0x0100, kImageLength = 0x0101, kOrientation = 0x0112;
constexpr std::uint16_t kStripOffsets = 0x0111, kStripByteCounts = 0x0117;
constexpr std::uint16_t kJpegOffset = 0x0201, kJpegLength = 0x0202;
constexpr std::uint16_t kPixelX = 0xA002, kPixelY = 0xA003;
constexpr std::uint16_t kByte = 1, kShort = 3, kLong = 4, kSShort = 8, kSLong = 9;

using Range = std::pair<std::size_t, std::size_t>; // begin, end

// A whole number held by one BYTE, SHORT or LONG (signed or not); -1 when it is not.
long NumberOf(const ExifBytes& bytes, const ExifEntry& e) {
    // A single value of these types fits in the entry's own four-byte value field, so nothing
    // outside the directory is read.
    if (e.count != 1) {
        return -1;
    }
    switch (e.type) {
    case kByte:
        return bytes.data[e.valueAt];
    case kShort:
        return bytes.U16(e.valueAt);
    case kSShort:
        // Sign-extended, so 0xFFFF comes out as -1 and callers treat a negative SHORT like an
        // entry that holds no number.
        return static_cast<std::int16_t>(bytes.U16(e.valueAt));
    case kLong:
    case kSLong:
        return static_cast<long>(bytes.U32(e.valueAt));
    default:
        return -1;
    }
}

class Editor {
public:
    // Keeps a reference to the caller's block, which must outlive the Editor and must not be
    // resized by others meanwhile.
    explicit Editor(std::vector<std::uint8_t>& block)
        : block_(block),
          layout_(ReadExifLayout(block.data(), block.size())), bytes_{block.data(),
                                                                      layout_.bigEndian} {}

    const ExifLayout& Layout() const { return layout_; }

    // Writes `value` into the entry in its own type; an entry that cannot hold it is taken
    // out, since a stale size or orientation would misdescribe the picture.
    void Set(ExifIfd::Kind kind, std::uint16_t tag, std::uint32_t value) {
        // An entry that is absent stays absent; nothing is ever added to the block.
        const ExifEntry* e = layout_.Find(kind, tag);
        if (e == nullptr) {
            return;
        }
        const long limit = e->type == kByte     ? 0xFF
                           : e->type == kShort  ? 0xFFFF
                           : e->type == kSShort ? 0x7FFF
                                                : 0x7FFFFFFF;
        // A width of 70000 in a SHORT exceeds 65535, so the entry goes. So does one with several
        // values, a negative value or another type, for which NumberOf gives a negative number.
        if (NumberOf(bytes_, *e) < 0 || value > static_cast<std::uint32_t>(limit)) {
            // Only marked here: Remove does not correct the valueAt of the entries it moves, so
            // removing now could send the next Set to the wrong bytes.
            removals_.push_back(Locate(e));
        } else if (e->type == kByte) {
            block_[e->valueAt] = static_cast<std::uint8_t>(value);
        } else if (e->type == kShort || e->type == kSShort) {
            Put16(e->valueAt, static_cast<std::uint16_t>(value));
        } else {
            Put32(e->valueAt, value);
        }
    }

    void RemoveDamage() {
        for (const ExifDamage& d : layout_.damage) {
            removals_.emplace_back(d.ifd, d.entry);
        }
    }

    // Unlinks the directories after IFD0 and zeroes their bytes and the pictures they
    // point to, except bytes that something kept also uses; zeroes that end the block are
    // cut off.
    void DropThumbnail() {
        const ExifIfd& first = layout_.ifds.front();
        // A nextAt of 0 means the directory has no next-directory field to write to. An offset of
        // 0 in that field ends the chain.
        if (first.nextAt != 0) {
            Put32(first.nextAt, 0);
        }
        // The first 8 bytes are the TIFF header and are kept whatever the directories say.
        std::vector<Range> kept{{0, 8}}, blank;
        for (const ExifIfd& ifd : layout_.ifds) {
            auto& ranges = ifd.kind == ExifIfd::Kind::Thumbnail ? blank : kept;
            ranges.emplace_back(ifd.at, ifd.End());
            for (const ExifEntry& e : ifd.entries) {
                // Values of up to four bytes sit inside the entry and are covered by the
                // directory's own range.
                if (e.valueBytes > 4) {
                    ranges.emplace_back(e.valueAt, e.valueAt + e.valueBytes);
                }
            }
            if (ifd.kind == ExifIfd::Kind::Thumbnail) {
                AddPictures(ifd, kJpegOffset, kJpegLength, blank);
                AddPictures(ifd, kStripOffsets, kStripByteCounts, blank);
            }
        }
        Blank(Merged(std::move(kept)), Merged(std::move(blank)));
    }

    // Takes out the entries marked for removal, the last of each directory first so that
    // the positions of the others still hold.
    void ApplyRemovals() {
        std::sort(removals_.begin(), removals_.end());
        // An entry can be marked both as damaged and by Set. Removed twice, it would take the
        // entry that moved into its place along with it.
        removals_.erase(std::unique(removals_.begin(), removals_.end()), removals_.end());
        for (auto it = removals_.rbegin(); it != removals_.rend(); ++it) {
            Remove(it->first, it->second);
        }
        removals_.clear();
    }

private:
    // Turns a pointer from layout_.Find into a directory index and an entry index, the form in
    // which ApplyRemovals can sort the marks.
    std::pair<std::size_t, std::size_t> Locate(const ExifEntry* e) const {
        for (std::size_t i = 0; i < layout_.ifds.size(); ++i) {
            const auto& entries = layout_.ifds[i].entries;
            if (!entries.empty() && e >= &entries.front() && e <= &entries.back()) {
                return {i, static_cast<std::size_t>(e - entries.data())};
            }
        }
        return {0, 0};
    }

    // Writes in the block's own byte order: 0x1234 becomes 12 34 in a big-endian block and 34 12
    // in a little-endian one. Put32 orders its two halves the same way.
    void Put16(std::size_t at, std::uint16_t v) {
        block_[at + (layout_.bigEndian ? 0 : 1)] = static_cast<std::uint8_t>(v >> 8);
        block_[at + (layout_.bigEndian ? 1 : 0)] = static_cast<std::uint8_t>(v);
    }

    void Put32(std::size_t at, std::uint32_t v) {
        Put16(at + (layout_.bigEndian ? 0 : 2), static_cast<std::uint16_t>(v >> 16));
        Put16(at + (layout_.bigEndian ? 2 : 0), static_cast<std::uint16_t>(v));
    }

    // Entry `index` of directory `ifd` out: the later entries and the next-directory offset
    // move up by one entry, the freed 12 bytes are zeroed.
    void Remove(std::size_t ifd, std::size_t index) {
        ExifIfd& d = layout_.ifds[ifd];
        const std::size_t count = d.entries.size();
        // Start of the entry after the removed one. For a directory at 8 with 5 entries and index
        // 1, `from` is 34 and `tail` is 40: bytes 34 to 73 move to 22 to 61, and 62 to 73 are
        // zeroed. Values stored outside the directory stay put, so the offsets in other entries
        // still hold.
        const std::size_t from = d.at + 2 + 12 * (index + 1);
        const std::size_t tail = 12 * (count - 1 - index) + (d.nextAt != 0 ? 4 : 0);
        std::memmove(block_.data() + from - 12, block_.data() + from, tail);
        std::memset(block_.data() + from - 12 + tail, 0, 12);
        Put16(d.at, static_cast<std::uint16_t>(count - 1));
        d.entries.erase(d.entries.begin() + static_cast<std::ptrdiff_t>(index));
        // 0 marks a missing field and has to stay 0, not wrap round.
        if (d.nextAt != 0) {
            d.nextAt -= 12;
        }
    }

    // The pictures a thumbnail directory points to: offsets in one entry, lengths in the
    // other, element by element.
    void AddPictures(const ExifIfd& ifd, std::uint16_t offsetTag, std::uint16_t lengthTag,
                     std::vector<Range>& out) const {
        const ExifEntry* offsets = nullptr;
        const ExifEntry* lengths = nullptr;
        for (const ExifEntry& e : ifd.entries) {
            offsets = e.tag == offsetTag ? &e : offsets;
            lengths = e.tag == lengthTag ? &e : lengths;
        }
        if (offsets == nullptr || lengths == nullptr || !IsArray(*offsets) || !IsArray(*lengths)) {
            return;
        }
        // Where the two counts differ, only the elements that have both an offset and a length are
        // used.
        const std::uint32_t n = std::min(offsets->count, lengths->count);
        for (std::uint32_t i = 0; i < n; ++i) {
            // 64 bits wide so that the sum below cannot wrap: 0xFFFFFFF0 plus 0x20 would be 0x10
            // in 32 bits. A picture that starts past the block is skipped, one that runs past it
            // is clipped.
            const std::uint64_t begin = Element(*offsets, i), length = Element(*lengths, i);
            if (begin < block_.size()) {
                out.emplace_back(begin, std::min<std::uint64_t>(begin + length, block_.size()));
            }
        }
    }

    // A SHORT or LONG array whose values lie in the block.
    static bool IsArray(const ExifEntry& e) {
        return e.valueBytes != 0 && (e.type == kShort || e.type == kLong);
    }

    std::uint32_t Element(const ExifEntry& e, std::uint32_t i) const {
        const std::size_t at = e.valueAt + std::size_t{i} * ExifTypeSize(e.type);
        return e.type == kShort ? bytes_.U16(at) : bytes_.U32(at);
    }

    // Returns sorted ranges that neither overlap nor touch, which Blank relies on: {8, 20}, {15,
    // 30} and {30, 34} become {8, 34}. Empty ranges are dropped.
    static std::vector<Range> Merged(std::vector<Range> ranges) {
        std::sort(ranges.begin(), ranges.end());
        std::vector<Range> out;
        for (const Range& r : ranges) {
            if (!out.empty() && r.first <= out.back().second) {
                out.back().second = std::max(out.back().second, r.second);
            } else if (r.first < r.second) {
                out.push_back(r);
            }
        }
        return out;
    }

    // One pass over both sorted lists, so `k` only moves forward. With {0, 50} and {80, 90} kept
    // and {40, 100} to blank, it zeroes 50 to 79 and 90 to 99.
    void Blank(const std::vector<Range>& kept, const std::vector<Range>& blank) {
        auto k = kept.begin();
        for (const Range& b : blank) {
            for (std::size_t at = b.first; at < b.second;) {
                while (k != kept.end() && k->second <= at) {
                    ++k;
                }
                // When a kept range already covers `at`, `end` equals `at`, nothing is filled, and
                // the next step jumps to the end of that kept range.
                const std::size_t end =
                    k == kept.end() ? b.second : std::min(b.second, std::max(at, k->first));
                std::fill(block_.begin() + static_cast<std::ptrdiff_t>(at),
                          block_.begin() + static_cast<std::ptrdiff_t>(end), 0);
                at = k == kept.end() || end == b.second ? b.second : k->second;
            }
        }
        // The cut never goes below the last kept byte: in a block of 100 bytes with kept bytes up
        // to 90 and {40, 100} blanked, 90 bytes remain.
        const std::size_t keptEnd = kept.empty() ? 0 : kept.back().second;
        std::size_t size = block_.size();
        for (auto b = blank.rbegin(); b != blank.rend() && b->second >= size; ++b) {
            size = std::max(keptEnd, b->first);
        }
        // The block can only shrink here, even if a kept range reaches past its end.
        block_.resize(std::min(size, block_.size()));
    }

    std::vector<std::uint8_t>& block_;
    // Must stay declared before bytes_, whose initialiser reads layout_.bigEndian.
    ExifLayout layout_;
    // Holds a raw pointer into block_, which stays valid because the block is never made longer
    // here.
    ExifBytes bytes_;
    // Directory index and entry index of each marked entry, possibly with duplicates until
    // ApplyRemovals.
    std::vector<std::pair<std::size_t, std::size_t>> removals_;
};

// Gives the first reason and the number of the others, so three damaged entries end in "(and 2
// more)"; empty when there is no damage.
std::string DamageOf(const ExifLayout& layout) {
    if (layout.damage.empty()) {
        return {};
    }
    std::string reason = layout.damage.front().reason;
    if (layout.damage.size() > 1) {
        reason += " (and " + std::to_string(layout.damage.size() - 1) + " more)";
    }
    return reason;
}

} // namespace

ExifCheck CheckExifBlock(std::vector<std::uint8_t>& block) {
    ExifCheck check;
    // An Editor holds a reference and so cannot be assigned; the optional lets emplace build a new
    // one in its place.
    std::optional<Editor> editor(std::in_place, block);
    // Taken before the repair, since the second reading no longer sees the removed entries.
    check.damage = DamageOf(editor->Layout());
    if (!check.damage.empty()) {
        editor->RemoveDamage();
        editor->ApplyRemovals();
        editor.emplace(block); // the entries after a removed one have moved
    }
    if (const ExifEntry* e = editor->Layout().Find(ExifIfd::Kind::Image, kOrientation)) {
        const long value = NumberOf({block.data(), editor->Layout().bigEndian}, *e);
        // Anything outside 1 to 8, including the -1 of an unreadable entry, counts as 1, the
        // upright orientation. Without an entry the default of ExifCheck stands.
        check.orientation = value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return check;
}

void UpdateExifForPicture(std::vector<std::uint8_t>& block, int width, int height) {
    Editor editor(block);
    editor.RemoveDamage();
    // A negative size turns into a number above 0x7FFFFFFF, which Set refuses, so the entry is
    // removed instead of holding nonsense.
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    editor.Set(ExifIfd::Kind::Image, kOrientation, 1);
    editor.Set(ExifIfd::Kind::Image, kImageWidth, w);
    editor.Set(ExifIfd::Kind::Image, kImageLength, h);
    editor.Set(ExifIfd::Kind::Exif, kPixelX, w);
    editor.Set(ExifIfd::Kind::Exif, kPixelY, h);
    editor.DropThumbnail();
    editor.ApplyRemovals();
}

} // namespace tonvik
