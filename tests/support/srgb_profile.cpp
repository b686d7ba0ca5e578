// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/srgb_profile.h"

#include <cmath>
#include <string>
#include <string_view>

namespace tonvik::testing {

namespace {

class Writer {
public:
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v >> 8));
        U8(static_cast<std::uint8_t>(v));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v >> 16));
        U16(static_cast<std::uint16_t>(v));
    }
    void Text(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    void Zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
    void PadTo4() { Zeros((4 - bytes.size() % 4) % 4); }
    // An XYZ value as s15Fixed16 numbers.
    void Xyz(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        U32(x);
        U32(y);
        U32(z);
    }
    std::vector<std::uint8_t> bytes;
};

// ICC v2 'desc': the text with its terminating zero in ASCII, no Unicode text, and the
// same text again as ScriptCode (in a field of 67 bytes).
void Description(Writer& w, std::string_view text) {
    const auto length = static_cast<std::uint8_t>(text.size() + 1);
    w.Text("desc");
    w.U32(0);
    w.U32(length);
    w.Text(text);
    w.U8(0);
    w.U32(0); // Unicode language
    w.U32(0); // Unicode count
    w.U16(0); // ScriptCode code
    w.U8(length);
    w.Text(text);
    w.Zeros(67 - text.size());
}

void XyzTag(Writer& w, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    w.Text("XYZ ");
    w.U32(0);
    w.Xyz(x, y, z);
}

// The sRGB tone curve sampled at 1024 points, rounded to 16 bits.
void Curve(Writer& w) {
    w.Text("curv");
    w.U32(0);
    w.U32(1024);
    for (int i = 0; i < 1024; ++i) {
        const double v = i / 1023.0;
        const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        w.U16(static_cast<std::uint16_t>(std::floor(linear * 65535 + 0.5)));
    }
}

void Header(Writer& w, std::uint32_t size) {
    w.U32(size);
    w.Text("Lino");
    w.U32(0x02100000); // version 2.1
    w.Text("mntrRGB XYZ ");
    w.U16(1998); // 1998-02-09 06:49:00
    w.U16(2);
    w.U16(9);
    w.U16(6);
    w.U16(49);
    w.U16(0);
    w.Text("acspMSFT");
    w.U32(0); // flags
    w.Text("IEC sRGB");
    w.Zeros(8); // attributes
    w.U32(0);   // perceptual
    w.Xyz(0xF6D6, 0x10000, 0xD32D);
    w.Text("HP  ");
    w.Zeros(44); // profile id and reserved
}

} // namespace

std::vector<std::uint8_t> StandardSrgbProfile() {
    struct Tag {
        const char* signature;
        std::uint32_t offset, size;
    };
    // Where each tag's data lies; the three tone curves share one.
    const Tag tags[] = {{"cprt", 336, 51},    {"desc", 388, 108},  {"wtpt", 496, 20},
                        {"bkpt", 516, 20},    {"rXYZ", 536, 20},   {"gXYZ", 556, 20},
                        {"bXYZ", 576, 20},    {"dmnd", 596, 112},  {"dmdd", 708, 136},
                        {"vued", 844, 134},   {"view", 980, 36},   {"lumi", 1016, 20},
                        {"meas", 1036, 36},   {"tech", 1072, 12},  {"rTRC", 1084, 2060},
                        {"gTRC", 1084, 2060}, {"bTRC", 1084, 2060}};
    Writer w;
    Header(w, 3144);
    w.U32(std::size(tags));
    for (const Tag& t : tags) {
        w.Text(t.signature);
        w.U32(t.offset);
        w.U32(t.size);
    }
    w.Text("text");
    w.U32(0);
    w.Text(std::string_view("Copyright (c) 1998 Hewlett-Packard Company\0", 43));
    w.PadTo4();
    Description(w, "sRGB IEC61966-2.1");
    XyzTag(w, 0xF351, 0x10000, 0x116CC); // media white point
    XyzTag(w, 0, 0, 0);                  // media black point
    XyzTag(w, 0x6FA2, 0x38F5, 0x0390);   // red, green and blue colorants
    XyzTag(w, 0x6299, 0xB785, 0x18DA);
    XyzTag(w, 0x24A0, 0x0F84, 0xB6CF);
    Description(w, "IEC http://www.iec.ch");
    Description(w, "IEC 61966-2.1 Default RGB colour space - sRGB");
    w.PadTo4();
    Description(w, "Reference Viewing Condition in IEC61966-2.1");
    w.PadTo4();
    w.Text("view");
    w.U32(0);
    w.Xyz(0x13A4FE, 0x145F2E, 0x10CF14);     // illuminant
    w.Xyz(0x3EDCC, 0x4130B, 0x35C9E);        // surround
    w.U32(1);                                // D50
    XyzTag(w, 0x4C0956, 0x500000, 0x571FE7); // luminance
    w.Text("meas");
    w.U32(0);
    w.U32(1);       // 1931 observer
    w.Xyz(0, 0, 0); // backing
    w.U32(0);       // geometry unknown
    w.U32(0x28F);   // flare 1 %
    w.U32(2);       // D65
    w.Text("sig ");
    w.U32(0);
    w.Text("CRT ");
    Curve(w);
    return w.bytes;
}

} // namespace tonvik::testing
