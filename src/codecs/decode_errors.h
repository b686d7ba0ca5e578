// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace tonvik {

// The one message a decoder raises, as EInvalidGraphic:
// "Cannot read the picture: the <kind> is damaged (<detail>)".
[[noreturn]] void ThrowDamaged(const char* kind, const std::string& detail);

// "Cannot read the picture: the <kind> uses <feature>, which cannot be read".
[[noreturn]] void ThrowUnsupported(const char* kind, const std::string& feature);

// A size read from a file: no pixels is a damaged file (EInvalidGraphic); beyond the
// limits, EPictureTooLarge (see limits.h).
void CheckDecodedSize(const char* kind, std::int64_t width, std::int64_t height);

} // namespace tonvik
