// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik {

// True when the packet declares a document type or entities (<!DOCTYPE, <!ENTITY): XMP
// never needs them, and their expansion is how a small packet costs gigabytes.
bool XmpDeclaresEntities(std::string_view packet);

// The packet with the properties that describe the pixels set, where it has them:
// tiff:Orientation to 1, exif:PixelXDimension and tiff:ImageWidth to `width`,
// exif:PixelYDimension and tiff:ImageLength to `height`. Only their values change, as
// text; every other byte stays, and the packet's padding keeps its length where it can.
// Empty when one of them is written in a form that cannot be changed as text (a structure,
// an empty element, a default namespace).
std::optional<std::string> SetXmpPixelProperties(std::string_view packet, std::uint32_t width,
                                                 std::uint32_t height);

} // namespace tonvik
