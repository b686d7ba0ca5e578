// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the seed corpora of the fuzz targets: small valid files of many variants, made
// by the program's own writers (and a few hand-made layouts they do not write).
// Usage: make_fuzz_seeds CORPUS_DIR
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "core/bitmap.h"
#include "metadata/metadata.h"
#include "support/exif_fixtures.h"
#include "support/hostile_fixtures.h"

using namespace tonvik;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

TBitmap Picture(int w, int h, PixelFormat pf) {
    TBitmap bmp;
    if (HasPalette(pf)) {
        const unsigned count = 1U << BitsPerPixel(pf);
        for (unsigned i = 0; i < count; ++i) {
            bmp.Palette().push_back({static_cast<std::uint8_t>(i * 37),
                                     static_cast<std::uint8_t>(255 - i * 11),
                                     static_cast<std::uint8_t>(i * 90), 0});
        }
    }
    bmp.Allocate(w, h, pf);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bmp.SetPixel(x, y, RGBColor(x * 40, y * 50, (x + y) * 20));
        }
    }
    return bmp;
}

void Write(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// An 8-bit RLE file of 4 x 3 pixels: runs, a literal and the end marks.
Bytes Rle8() {
    const Bytes pixels = {2, 1, 2, 0, 0, 0, 0, 4, 1, 0, 1, 0, 0, 0, 4, 1, 0, 1};
    Bytes b = {'B', 'M'};
    Put32(b, 14 + 40 + 8 + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, 14 + 40 + 8);
    Put32(b, 40);
    Put32(b, 4);
    Put32(b, 3);
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 1); // BI_RLE8
    Put32(b, static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 2);
    Put32(b, 0);
    for (std::uint8_t v : {0, 0, 255, 0, 255, 255, 255, 0}) {
        b.push_back(v);
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// An icon file around the given entries (each a PNG or a DIB with its mask).
Bytes Icon(const std::vector<std::pair<int, Bytes>>& entries) {
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(entries.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (const auto& [edge, data] : entries) {
        b.push_back(static_cast<std::uint8_t>(edge == 256 ? 0 : edge));
        b.push_back(static_cast<std::uint8_t>(edge == 256 ? 0 : edge));
        b.push_back(0);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, 32);
        Put32(b, static_cast<std::uint32_t>(data.size()));
        Put32(b, offset);
        offset += static_cast<std::uint32_t>(data.size());
    }
    for (const auto& entry : entries) {
        b.insert(b.end(), entry.second.begin(), entry.second.end());
    }
    return b;
}

// The DIB of an icon entry: a 32-bit BMP without its file header, height doubled, and
// an AND mask after the pixels.
Bytes IconDib(int edge) {
    const Bytes bmp = EncodeBmp(Picture(edge, edge, PixelFormat::pf32bit));
    Bytes dib(bmp.begin() + 14, bmp.end());
    const std::uint32_t doubled = static_cast<std::uint32_t>(edge) * 2;
    for (int i = 0; i < 4; ++i) {
        dib[8 + i] = static_cast<std::uint8_t>(doubled >> (8 * i));
    }
    const std::size_t maskRow = (static_cast<std::size_t>(edge) + 31) / 32 * 4;
    dib.insert(dib.end(), maskRow * edge, 0x0F);
    return dib;
}

// The input of a target that reads its first byte as a choice.
Bytes Prefixed(std::uint8_t first, const Bytes& bytes) {
    Bytes input(bytes.size() + 1);
    input[0] = first;
    std::copy(bytes.begin(), bytes.end(), input.begin() + 1);
    return input;
}

// Files that declare far more than they hold (sides, rows, scans, data); each must be
// refused at once.
void WriteHostile(const fs::path& out) {
    namespace tt = tonvik::testing;
    const Bytes tallPng = tt::MakeRawPng(1, 1U << 28, 1, 0, Bytes(300 << 10));
    const Bytes padded = tt::MakeRawPng(8192, 8192, 8, 6, tt::DeflatedZeros(80000), 200000);
    Write(out / "png" / "tall_1_x_2e28.png", tallPng);
    Write(out / "png" / "image_data_padded.png", padded);
    Write(out / "ico" / "png_entry_2e28_x_1.ico",
          Prefixed(0, Icon({{256, tt::MakeRawPng(1U << 28, 1, 1, 0, Bytes(33 << 10))}})));
    Write(out / "bmp" / "rle_1_x_2e28.bmp", tt::MakeRleBmp(1, 1 << 28, 33 << 10));
    Write(out / "jpeg" / "scan_flood_4096.jpg", tt::MakeScanFlood(4096, 4096, 5000));
    Write(out / "jpeg" / "arithmetic_16384.jpg", tt::MakeJpegHeader(0xCA, 16384, 16384, 65533));
    // Near the limit of pixels with no picture data: sequential arithmetic coding, and
    // progressive Huffman coding at a bit a block.
    Write(out / "jpeg" / "arithmetic_sequential_11584.jpg",
          tt::MakeJpegHeader(0xC9, 11584, 11584, 65533));
    Write(out / "jpeg" / "progressive_bit_a_block_11584.jpg", tt::MakeScanFlood(11584, 11584, 0));
    Write(out / "open" / "png_padded", Prefixed(2, padded));
}

// A little-endian TIFF block with one IFD: orientation 6 and a one-entry GPS IFD.
Bytes ExifBlock() {
    Bytes b = {'I', 'I', 42, 0};
    Put32(b, 8);
    Put16(b, 2);
    for (unsigned v : {0x0112U, 3U}) { // Orientation, SHORT
        Put16(b, v);
    }
    Put32(b, 1);
    Put32(b, 6);
    for (unsigned v : {0x8825U, 4U}) { // GPS IFD pointer, LONG
        Put16(b, v);
    }
    Put32(b, 1);
    Put32(b, 38);
    Put32(b, 0);
    Put16(b, 1); // the GPS IFD at 38: GPSVersionID 2.3.0.0
    Put16(b, 0);
    Put16(b, 1);
    Put32(b, 4);
    for (std::uint8_t v : {2, 3, 0, 0}) {
        b.push_back(v);
    }
    Put32(b, 0);
    return b;
}

// The header of an RGB display profile (D50 connection space) and room for its tags.
Bytes IccProfile() {
    Bytes b(160, 0);
    b[3] = 160;
    const std::pair<const char*, int> fields[] = {
        {"mntr", 12}, {"RGB ", 16}, {"XYZ ", 20}, {"acsp", 36}};
    for (const auto& [tag, at] : fields) {
        std::copy(tag, tag + 4, b.begin() + at);
    }
    const std::uint8_t d50[] = {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D};
    std::copy(d50, d50 + 12, b.begin() + 68);
    return b;
}

ImageMetadata PhotoMetadata() {
    ImageMetadata m;
    m.exif = ExifBlock();
    m.xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
            "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
            "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' tiff:Orientation='6'/></rdf:RDF>"
            "</x:xmpmeta>";
    m.icc = IccProfile();
    m.texts = {{PngText::Kind::CompressedText, "Comment", "seed", "", ""}};
    m.physical = PngPhysical{2835, 2835, 1};
    return m;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const fs::path out = argv[1];
    const PixelFormat formats[] = {PixelFormat::pf1bit,  PixelFormat::pf4bit,  PixelFormat::pf8bit,
                                   PixelFormat::pf15bit, PixelFormat::pf16bit, PixelFormat::pf24bit,
                                   PixelFormat::pf32bit};
    for (PixelFormat pf : formats) {
        const std::string bits =
            std::to_string(BitsPerPixel(pf)) + (pf == PixelFormat::pf15bit ? "a" : "");
        const TBitmap pic = Picture(5, 3, pf);
        Write(out / "bmp" / ("bits" + bits + ".bmp"), EncodeBmp(pic));
        Write(out / "png" / ("bits" + bits + ".png"), EncodePng(pic, false));
        Write(out / "png" / ("bits" + bits + "_interlaced.png"), EncodePng(pic, true));
    }
    Write(out / "bmp" / "rle8.bmp", Rle8());
    const TBitmap colour = Picture(9, 7, PixelFormat::pf24bit);
    Write(out / "jpeg" / "baseline.jpg", EncodeJpeg(colour, false));
    Write(out / "jpeg" / "progressive.jpg", EncodeJpeg(colour, true));
    const Bytes icon =
        Icon({{16, IconDib(16)}, {32, EncodePng(Picture(32, 32, PixelFormat::pf32bit), false)}});
    // The icon target takes the requested edge from the first byte.
    Write(out / "ico" / "two_entries.ico", Prefixed(1, icon));
    // The open target takes the extension from the first byte: .jpg .JPEG .png .bmp .ico .gif
    const std::pair<std::uint8_t, Bytes> opens[] = {
        {0, EncodeJpeg(colour, true)},
        {2, EncodePng(Picture(4, 4, PixelFormat::pf8bit), true)},
        {3, Rle8()},
        {4, icon},
        {5, {'G', 'I', 'F'}},
    };
    for (const auto& [ext, bytes] : opens) {
        Write(out / "open" / ("ext" + std::to_string(ext)), Prefixed(ext, bytes));
    }
    WriteHostile(out);
    const ImageMetadata photo = PhotoMetadata();
    Write(out / "metadata" / "photo.jpg", EncodeJpeg(colour, false, &photo));
    Write(out / "metadata" / "photo.png", EncodePng(colour, false, &photo));
    Write(out / "exif" / "orientation_gps.tif", ExifBlock());
    // Cameras' layouts: maker notes with offsets from the TIFF header or their own, IFD1.
    Write(out / "exif" / "canon_maker_note.tif", tonvik::testing::CanonStyleExif(6, 40, 24).block);
    Write(out / "exif" / "nikon_maker_note.tif", tonvik::testing::NikonStyleExif(8, 40, 24).block);
    Write(out / "exif" / "packet.xmp", Bytes(photo.xmp.begin(), photo.xmp.end()));
    return 0;
}
