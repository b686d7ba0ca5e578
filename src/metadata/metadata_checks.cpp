// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The metadata of a loaded picture checked, and brought up to date for the picture being
// saved: EXIF through our own bounded walker, changed in place; XMP as text, or through
// Exiv2 where text cannot do it.
#include <exiv2/exiv2.hpp>

#include <mutex>
#include <optional>
#include <utility>

#include "metadata/exif_edit.h"
#include "metadata/exif_layout.h"
#include "metadata/metadata.h"
#include "metadata/png_text.h"
#include "metadata/xmp_text.h"

namespace tonvik {

namespace {

// The XMP toolkit inside Exiv2 is not thread-safe by itself; it takes this lock.
void LockXmp(void* data, bool lock) {
    auto* mutex = static_cast<std::mutex*>(data);
    if (lock) {
        mutex->lock();
    } else {
        mutex->unlock();
    }
}

void InitExiv2() {
    static std::once_flag once;
    static std::mutex xmpMutex;
    std::call_once(once, [] {
        // Its warnings about odd files would go to stderr; we report in one sentence.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(LockXmp, &xmpMutex);
    });
}

// Sets a property only where the packet has it.
bool Update(Exiv2::XmpData& data, const char* key, std::uint32_t value) {
    const auto it = data.findKey(Exiv2::XmpKey(key));
    if (it == data.end()) {
        return false;
    }
    it->setValue(std::to_string(value));
    return true;
}

// The packet as it came, its pixel properties changed as text; a packet written in a form
// only a parser can change goes through Exiv2, and one that cannot be parsed then is left
// out (a loaded one was checked by CheckXmp already).
std::string XmpForSave(const std::string& xmp, int width, int height) {
    if (XmpDeclaresEntities(xmp)) {
        return {};
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    if (std::optional<std::string> edited = SetXmpPixelProperties(xmp, w, h)) {
        return std::move(*edited);
    }
    Exiv2::XmpData data;
    if (Exiv2::XmpParser::decode(data, xmp) != 0) {
        return {};
    }
    bool changed = Update(data, "Xmp.tiff.Orientation", 1);
    changed |= Update(data, "Xmp.exif.PixelXDimension", w);
    changed |= Update(data, "Xmp.exif.PixelYDimension", h);
    changed |= Update(data, "Xmp.tiff.ImageWidth", w);
    changed |= Update(data, "Xmp.tiff.ImageLength", h);
    std::string packet;
    if (!changed || Exiv2::XmpParser::encode(packet, data) != 0) {
        return xmp;
    }
    return packet;
}

void AddWarning(MetadataReport& report, const std::string& sentence) {
    report.warning += (report.warning.empty() ? "" : ". ") + sentence;
}

// A packet with entity declarations is never parsed; one whose pixel properties cannot
// be changed as text must at least parse, or saving could not bring them up to date.
void CheckXmp(std::string& xmp, MetadataReport& report) {
    if (xmp.empty()) {
        return;
    }
    if (XmpDeclaresEntities(xmp)) {
        xmp.clear();
        AddWarning(report, "The picture's XMP data declares entities, which are not read; "
                           "it was left out");
        return;
    }
    if (SetXmpPixelProperties(xmp, 1, 1)) {
        return;
    }
    bool parsed = false;
    try {
        Exiv2::XmpData data;
        parsed = Exiv2::XmpParser::decode(data, xmp) == 0;
    } catch (const std::exception&) {
    }
    if (!parsed) {
        xmp.clear();
        AddWarning(report, "The picture's XMP data cannot be read; it was left out");
    }
}

std::string Reason(const std::exception& e) {
    std::string what = e.what();
    return what.empty() ? "no reason given" : what;
}

} // namespace

MetadataReport CheckMetadata(ImageMetadata& metadata) {
    MetadataReport report;
    if (metadata.overLimit || metadata.Bytes() > kMaxMetadataBytes) {
        metadata = ImageMetadata{};
        report.warning = "The picture carries more than 16 MB of metadata; it was left out";
        return report;
    }
    if (!metadata.readWarning.empty()) {
        AddWarning(report, std::exchange(metadata.readWarning, {}));
    }
    if (std::string keys = CheckPngKeywords(metadata.texts); !keys.empty()) {
        AddWarning(report, keys);
    }
    InitExiv2();
    CheckXmp(metadata.xmp, report);
    if (metadata.exif.empty()) {
        return report;
    }
    try {
        const ExifCheck check = CheckExifBlock(metadata.exif);
        report.orientation = check.orientation;
        if (!check.damage.empty()) {
            AddWarning(report, "The picture's EXIF data is damaged (" + check.damage +
                                   "); that part was left out");
        }
    } catch (const ExifError& e) {
        metadata.exif.clear();
        AddWarning(report, "The picture's EXIF data cannot be read (" + Reason(e) +
                               "); it was left out and the picture is shown as stored");
    }
    return report;
}

ImageMetadata MetadataForSave(const ImageMetadata& loaded, int width, int height) {
    ImageMetadata out = loaded;
    if (!IsRgbProfile(out.icc)) {
        out.icc.clear(); // we write RGB pixels only; a grey or CMYK profile would lie
    }
    InitExiv2();
    if (!out.exif.empty()) {
        try {
            UpdateExifForPicture(out.exif, width, height);
        } catch (const ExifError&) {
            out.exif.clear();
        }
    }
    if (!out.xmp.empty()) {
        try {
            out.xmp = XmpForSave(loaded.xmp, width, height);
        } catch (const std::exception&) {
            out.xmp.clear();
        }
    }
    return out;
}

} // namespace tonvik
