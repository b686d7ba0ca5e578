// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "metadata/metadata.h"

namespace tonvik {

bool ImageMetadata::Empty() const {
    return exif.empty() && xmp.empty() && photoshop.empty() && icc.empty() && texts.empty() &&
           !physical && comments.empty() && !density && !colour.srgbIntent && !colour.gamma &&
           !colour.chromaticities;
}

std::size_t ImageMetadata::Bytes() const {
    std::size_t n = exif.size() + xmp.size() + icc.size();
    for (const auto& block : photoshop) {
        n += block.size();
    }
    for (const std::string& comment : comments) {
        n += comment.size();
    }
    for (const PngText& t : texts) {
        n += t.key.size() + t.text.size() + t.language.size() + t.translatedKey.size();
    }
    return n;
}

bool IsRgbProfile(const std::vector<std::uint8_t>& icc) {
    // The header's data colour space sits at bytes 16 to 19; the profile file's signature
    // "acsp" at 36 to 39.
    return icc.size() >= 128 && icc[16] == 'R' && icc[17] == 'G' && icc[18] == 'B' &&
           icc[19] == ' ' && icc[36] == 'a' && icc[37] == 'c' && icc[38] == 's' && icc[39] == 'p';
}

} // namespace tonvik
