#pragma once

#include <cstdint>
#include <string>

namespace tonvik {

// The one message a decoder raises, as EInvalidGraphic:
// "Cannot read the picture: the <kind> is damaged (<detail>)".
[[noreturn]] void ThrowDamaged(const char* kind, const std::string& detail);

// "Cannot read the picture: the <kind> uses <feature>, which cannot be read".
[[noreturn]] void ThrowUnsupported(const char* kind, const std::string& feature);

// CheckPictureSize for a size read from a file: a picture too large to hold is a picture
// that cannot be read, so the refusal comes as EInvalidGraphic like every other one.
void CheckDecodedSize(const char* kind, std::int64_t width, std::int64_t height);

} // namespace tonvik
