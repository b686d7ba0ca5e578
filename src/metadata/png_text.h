// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/metadata.h"

namespace tonvik {

// More text chunks than this are not kept: a file of tiny chunks would cost far more
// memory than its size.
constexpr std::size_t kMaxPngTexts = 4096;

// The text chunks of a PNG file being read, taken one by one as the file gives them: at
// most kMaxPngTexts, and compressed text inflated only as far as kMaxMetadataBytes in all
// allows, so a small chunk that would inflate to gigabytes costs no more than that.
class PngTextsRead {
public:
    // One chunk's type ("tEXt", "zTXt", "iTXt") and data. A chunk that is not well formed
    // is skipped, as libpng skips it.
    void Add(std::string_view type, const std::uint8_t* data, std::size_t size);

    std::vector<PngText> texts;
    std::string xmp; // the first iTXt "XML:com.adobe.xmp"
    std::size_t bytes = 0;
    std::size_t leftOut = 0; // chunks beyond kMaxPngTexts
    bool overLimit = false;  // the text held more than kMaxMetadataBytes
};

// A keyword as PNG allows it (1 to 79 Latin-1 letters or spaces, no space at either end or
// beside another): characters it cannot hold dropped, spaces joined. Empty when nothing
// usable is left.
std::string MendPngKeyword(std::string_view key);

// Mends the keywords of `texts` that PNG does not allow and leaves out those with none
// usable; the sentence says what was done (empty when nothing was).
std::string CheckPngKeywords(std::vector<PngText>& texts);

} // namespace tonvik
