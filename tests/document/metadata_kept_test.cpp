// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Metadata kept as the file had it: the standard sRGB profile, the XMP packet byte for
// byte, JPEG comments and density, PNG text; what cannot be written is mended or left out
// with a warning, never a failed save.
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <zlib.h>

#include <gtest/gtest.h>

#include "codecs/png_codec.h"
#include "document/document.h"
#include "files/file_io.h"
#include "support/hostile_fixtures.h"
#include "support/jpeg_png_fixtures.h"
#include "support/metadata_fixtures.h"
#include "support/srgb_profile.h"
#include "support/temp_dir.h"

using namespace tonvik;
using namespace tonvik::document;
namespace tt = tonvik::testing;

namespace {

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

struct Files {
    tt::TempDir dir;
    Document doc;

    std::string Path(const std::string& name) const { return dir.File(name); }
    void Load(const std::string& name) {
        doc.SetFileName(Path(name));
        ASSERT_EQ(doc.LoadPicture({}), Document::LoadResult::Loaded);
    }
    void Save(const std::string& name) {
        doc.SaveTo(name.ends_with(".png") ? SaveFormat::Png : SaveFormat::Jpeg, Path(name));
    }
    // A small PNG carrying `m`, written as `name`.
    void WritePng(const std::string& name, const ImageMetadata& m) {
        TBitmap picture;
        picture.Allocate(4, 3, PixelFormat::pf24bit);
        WriteBytes(Path(name), EncodePng(picture, false, &m));
    }
    void WriteJpeg(const std::string& name) {
        tt::JpegLayout layout;
        layout.pixel = [](int x, int y, std::uint8_t* s) { s[0] = s[1] = s[2] = x * 30 + y; };
        WriteBytes(Path(name), tt::MakeJpeg(layout));
    }
};

} // namespace

// Cameras and editors embed HP's sRGB profile of 1998, which libpng knows as sRGB (and as
// one with a known fault): it goes into every format as the same bytes.
TEST(StandardProfile, KeptByteForByteThroughPngAndJpeg) {
    const std::vector<std::uint8_t> srgb = tt::StandardSrgbProfile();
    Files f;
    f.WriteJpeg("camera.jpg");
    tt::PhotoMetadata photo;
    photo.make = "Canon";
    photo.icc = srgb;
    tt::WritePhotoMetadata(f.Path("camera.jpg"), photo);
    f.Load("camera.jpg");
    for (const char* name : {"a.png", "b.png", "c.jpg"}) {
        f.Save(name);
        EXPECT_EQ(tt::ReadPhotoMetadata(f.Path(name)).icc, srgb) << name;
        f.Load(name);
        EXPECT_EQ(f.doc.Metadata().icc, srgb) << name;
        EXPECT_EQ(f.doc.MetadataWarning(), "") << name;
    }
}

namespace {

// A segment put right after the JPEG's start marker.
void InsertSegment(const std::string& path, int marker, const std::string& payload) {
    std::vector<std::uint8_t> jpeg = ReadFileBytes(path);
    const std::size_t length = payload.size() + 2;
    std::vector<std::uint8_t> segment{0xFF, static_cast<std::uint8_t>(marker),
                                      static_cast<std::uint8_t>(length >> 8),
                                      static_cast<std::uint8_t>(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    WriteBytes(path, jpeg);
}

const std::string kXmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);

// Odd but valid: single quotes, CRLF, a comment, an empty property, the camera's toolkit
// name, an old document id, and pixel properties that already hold the picture's 8 x 8.
std::string CameraPacket(const std::string& width, const std::string& height) {
    return "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\r\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/' x:xmptk='Camera Firmware 1.0'>\r\n"
           "<!-- written by the camera -->\r\n"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\r\n"
           " <rdf:Description rdf:about=''\txmlns:xmp='http://ns.adobe.com/xap/1.0/'\r\n"
           "   xmlns:xapMM='http://ns.adobe.com/xap/1.0/mm/' xapMM:DocumentID='adobe:docid:1'\r\n"
           "   xmlns:tiff='http://ns.adobe.com/tiff/1.0/' tiff:Orientation='1'\r\n"
           "   xmlns:exif='http://ns.adobe.com/exif/1.0/' xmp:Label=''>\r\n"
           "  <exif:PixelXDimension>" +
           width + "</exif:PixelXDimension>\r\n  <exif:PixelYDimension>" + height +
           "</exif:PixelYDimension>\r\n"
           " </rdf:Description>\r\n"
           "</rdf:RDF>\r\n"
           "</x:xmpmeta>\r\n" +
           std::string(40, ' ') + "\r\n<?xpacket end='w'?>";
}

} // namespace

TEST(XmpPacket, ComesBackByteForByteUnlessItsPixelsChanged) {
    Files f;
    f.WriteJpeg("in.jpg");
    const std::string packet = CameraPacket("8", "8");
    InsertSegment(f.Path("in.jpg"), 0xE1, kXmpHeader + packet);
    f.Load("in.jpg");
    for (const char* name : {"a.jpg", "b.png", "c.jpg"}) {
        f.Save(name);
        f.Load(name);
        EXPECT_EQ(f.doc.Metadata().xmp, packet) << name;
    }
    f.doc.Apply(Operation::Resize, {"20", "12", "6", "0"});
    f.Save("small.png");
    f.Load("small.png");
    std::string resized = CameraPacket("12", "6");
    resized.erase(resized.rfind("\r\n<?xpacket") - 1, 1); // a digit longer: padding pays
    EXPECT_EQ(f.doc.Metadata().xmp, resized);
}

TEST(XmpPacket, UnparsablePacketLosesOnlyItsOldSize) {
    Files f;
    f.WriteJpeg("in.jpg");
    const std::string broken = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:Description "
                               "xmlns:exif='http://ns.adobe.com/exif/1.0/' "
                               "exif:PixelXDimension='8' exif:PixelYDimension='8'><unclosed>";
    InsertSegment(f.Path("in.jpg"), 0xE1, kXmpHeader + broken);
    f.Load("in.jpg");
    EXPECT_EQ(f.doc.MetadataWarning(), "");
    f.doc.Apply(Operation::Resize, {"20", "5", "7", "0"});
    f.Save("out.jpg");
    f.Load("out.jpg");
    std::string expected = broken;
    expected.replace(expected.find("'8'"), 3, "'5'");
    expected.replace(expected.find("'8'"), 3, "'7'");
    EXPECT_EQ(f.doc.Metadata().xmp, expected);
}

TEST(XmpPacket, EntityDeclarationsDropThePacketWithAWarning) {
    const std::string bombs[] = {
        "<?xpacket begin=''?><!DOCTYPE x [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b "
        "'&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>]>"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>&c;</x:xmpmeta>",
        "<!DOCTYPE x [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><x:xmpmeta "
        "xmlns:x='adobe:ns:meta/'>&e;</x:xmpmeta>"};
    for (const std::string& bomb : bombs) {
        Files f;
        f.WriteJpeg("in.jpg");
        InsertSegment(f.Path("in.jpg"), 0xE1, kXmpHeader + bomb);
        f.Load("in.jpg");
        EXPECT_NE(f.doc.MetadataWarning().find("XMP"), std::string::npos);
        EXPECT_EQ(f.doc.Metadata().xmp, "");
        for (const char* name : {"out.jpg", "out.png"}) {
            f.Save(name);
            const std::vector<std::uint8_t> bytes = ReadFileBytes(f.Path(name));
            const std::string entity = "<!ENTITY";
            EXPECT_EQ(std::search(bytes.begin(), bytes.end(), entity.begin(), entity.end()),
                      bytes.end())
                << name;
        }
    }
}

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes AsBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A 4 x 3 PNG with the given chunks (type, data) before its end chunk.
Bytes PngWith(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    TBitmap picture;
    picture.Allocate(4, 3, PixelFormat::pf24bit);
    Bytes png = EncodePng(picture, false);
    Bytes extra;
    for (const auto& [type, data] : chunks) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            extra.push_back(static_cast<std::uint8_t>(data.size() >> shift));
        }
        const std::size_t start = extra.size();
        extra.insert(extra.end(), type.begin(), type.end());
        extra.insert(extra.end(), data.begin(), data.end());
        const uLong crc = crc32(0, extra.data() + start, static_cast<uInt>(extra.size() - start));
        for (int shift = 24; shift >= 0; shift -= 8) {
            extra.push_back(static_cast<std::uint8_t>(crc >> shift));
        }
    }
    png.insert(png.end() - 12, extra.begin(), extra.end());
    return png;
}

// Sets the density of the JFIF header MakeJpeg writes.
void SetJfifDensity(const std::string& path, int unit, int x, int y) {
    Bytes jpeg = ReadFileBytes(path);
    const std::string jfif("JFIF\0", 5);
    const auto at = std::search(jpeg.begin(), jpeg.end(), jfif.begin(), jfif.end()) + 7;
    const std::uint8_t fields[] = {static_cast<std::uint8_t>(unit),
                                   static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x),
                                   static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y)};
    std::copy(std::begin(fields), std::end(fields), at);
    WriteBytes(path, jpeg);
}

} // namespace

// A camera's comment and the density an editor set go on into JPEG as they were, and
// into PNG as a "Comment" text and pHYs that give the same back.
TEST(JpegCommentAndDensity, KeptInJpegAndCarriedThroughPng) {
    struct Case {
        int unit, x, y;
        std::uint32_t perMetreX, perMetreY;
    };
    const Case cases[] = {{1, 72, 72, 2835, 2835},     {1, 96, 96, 3780, 3780},
                          {1, 144, 144, 5669, 5669},   {1, 180, 180, 7087, 7087},
                          {1, 300, 600, 11811, 23622}, {2, 40, 40, 4000, 4000}};
    const std::string comment = "Zdjęcie z wakacji, Hel 2024";
    for (const Case& c : cases) {
        Files f;
        f.WriteJpeg("in.jpg");
        SetJfifDensity(f.Path("in.jpg"), c.unit, c.x, c.y);
        InsertSegment(f.Path("in.jpg"), 0xFE, "CREATOR: camera firmware");
        InsertSegment(f.Path("in.jpg"), 0xFE, comment);
        f.Load("in.jpg");
        for (const char* name : {"a.jpg", "b.png", "c.jpg"}) {
            f.Save(name);
            f.Load(name);
            const ImageMetadata& m = f.doc.Metadata();
            if (std::string(name).ends_with(".jpg")) {
                ASSERT_TRUE(m.density) << name;
                EXPECT_EQ(m.density->unit, c.unit) << name << " " << c.x;
                EXPECT_EQ(m.density->x, c.x) << name;
                EXPECT_EQ(m.density->y, c.y) << name;
                EXPECT_EQ(m.comments,
                          (std::vector<std::string>{comment, "CREATOR: camera firmware"}))
                    << name;
            } else {
                ASSERT_TRUE(m.physical);
                EXPECT_EQ(m.physical->unit, 1);
                EXPECT_EQ(m.physical->x, c.perMetreX);
                EXPECT_EQ(m.physical->y, c.perMetreY);
                ASSERT_EQ(m.texts.size(), 2U);
                EXPECT_EQ(m.texts[0].key, "Comment");
                EXPECT_EQ(m.texts[0].text, comment);
                EXPECT_EQ(m.texts[0].kind, PngText::Kind::InternationalText);
                EXPECT_EQ(m.texts[1].kind, PngText::Kind::Text);
            }
        }
    }
}

// Keywords PNG does not allow, and more text chunks than the library keeps by default:
// the picture saves, every text stays, the keywords mended where they can be.
TEST(PngTexts, BadKeywordsAreMendedOrLeftOutAndManyTextsAllStay) {
    std::vector<std::pair<std::string, Bytes>> chunks;
    const std::pair<std::string, std::string> bad[] = {
        {"", ""},
        {" Title", "Title"},
        {"Two  words", "Two words"},
        {"Ctrl\x01Key", "CtrlKey"},
        {"Trailing ", "Trailing"},
        {"\x02\x03", ""},
        {std::string(90, 'K'), std::string(79, 'K')}};
    for (const auto& [key, mended] : bad) {
        chunks.push_back({"tEXt", AsBytes(key + std::string(1, '\0') + "value")});
    }
    for (int i = 0; i < 200; ++i) {
        chunks.push_back({"tEXt", AsBytes("Note " + std::to_string(i) + std::string(1, '\0') +
                                          "text " + std::to_string(i))});
    }
    Files f;
    WriteBytes(f.Path("in.png"), PngWith(chunks));
    f.Load("in.png");
    EXPECT_NE(f.doc.MetadataWarning().find("keywords that PNG does not allow were mended"),
              std::string::npos)
        << f.doc.MetadataWarning();
    EXPECT_NE(f.doc.MetadataWarning().find("2 PNG text chunks without a usable keyword"),
              std::string::npos)
        << f.doc.MetadataWarning();
    f.Save("out.png");
    f.Load("out.png");
    const std::vector<PngText>& texts = f.doc.Metadata().texts;
    ASSERT_EQ(texts.size(), 205U);
    std::size_t i = 0;
    for (const auto& [key, mended] : bad) {
        if (!mended.empty()) {
            EXPECT_EQ(texts[i++].key, mended);
        }
    }
    EXPECT_EQ(texts[204].key, "Note 199");
    EXPECT_EQ(texts[204].text, "text 199");
}

// A packet too large for one JPEG segment: the save says so instead of dropping it
// silently; one that fits comes through byte for byte.
TEST(XmpPacket, TooLargeForJpegIsAWarningAndOneThatFitsIsKept) {
    const std::string fits = CameraPacket("4", "3") + std::string(57 << 10, ' ');
    const std::string tooLarge = CameraPacket("4", "3") + std::string(100 << 10, ' ');
    Files f;
    ImageMetadata m;
    m.xmp = fits;
    f.WritePng("fits.png", m);
    f.Load("fits.png");
    EXPECT_EQ(f.doc.SaveTo(SaveFormat::Jpeg, f.Path("fits.jpg")), "");
    f.Load("fits.jpg");
    EXPECT_EQ(f.doc.Metadata().xmp, fits);
    m.xmp = tooLarge;
    f.WritePng("large.png", m);
    f.Load("large.png");
    EXPECT_NE(f.doc.SaveTo(SaveFormat::Jpeg, f.Path("large.jpg")).find("XMP"), std::string::npos);
    EXPECT_EQ(f.doc.SaveTo(SaveFormat::Png, f.Path("large2.png")), "");
}

namespace {

#ifdef _WIN32
// No child process with a limit on its data there: the load only has to come back.
bool WithinMemory(std::size_t /*bytes*/, const std::function<bool()>& load) {
    try {
        return load();
    } catch (...) {
        return false;
    }
}
#else
// Runs `load` in a child process whose data may grow by at most `bytes`; true when it
// returned true there. Sanitizers reserve far more address space than they use: there the
// limit is not set.
bool WithinMemory([[maybe_unused]] std::size_t bytes, const std::function<bool()>& load) {
    const pid_t child = fork();
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        std::ifstream status("/proc/self/status");
        std::string line;
        std::size_t dataKb = 0;
        while (std::getline(status, line)) {
            if (line.starts_with("VmData:")) {
                dataKb = std::stoul(line.substr(7));
            }
        }
        const rlimit limit{dataKb * 1024 + bytes, dataKb * 1024 + bytes};
        setrlimit(RLIMIT_DATA, &limit);
#endif
        bool ok = false;
        try {
            ok = load();
        } catch (...) {
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

} // namespace

// Compressed text that inflates to 8 MB a chunk, 200 times: inflation stops at the 16 MB
// all metadata may hold, not after gigabytes.
TEST(MetadataBounds, CompressedTextBombsStopAtTheMetadataLimit) {
    const Bytes zeros = tt::DeflatedZeros(8 << 20);
    // Keyword, then zTXt's compression method, or iTXt's flag, method, language and
    // translated keyword.
    const std::pair<const char*, std::string> heads[] = {
        {"zTXt", std::string("Bomb\0\0", 6)}, {"iTXt", std::string("Bomb\0\1\0\0\0", 9)}};
    for (const auto& [type, head] : heads) {
        std::vector<std::pair<std::string, Bytes>> chunks;
        Bytes data = AsBytes(head);
        data.insert(data.end(), zeros.begin(), zeros.end());
        chunks.assign(200, {type, data});
        Files f;
        WriteBytes(f.Path("bomb.png"), PngWith(chunks));
        EXPECT_TRUE(WithinMemory(std::size_t{512} << 20, [&] {
            f.Load("bomb.png");
            return f.doc.Work().Width() == 4 && f.doc.Metadata().texts.empty() &&
                   f.doc.MetadataWarning().find("more than 16 MB") != std::string::npos;
        })) << type;
    }
}

// A small picture after 200000 one-byte APP1 segments: the first 1024 are kept, the rest
// skipped as they come, and the warning says so.
TEST(MetadataBounds, ManyTinySegmentsAreCountedAsTheyArrive) {
    Files f;
    f.WriteJpeg("in.jpg");
    Bytes jpeg = ReadFileBytes(f.Path("in.jpg"));
    Bytes flood;
    for (int i = 0; i < 200000; ++i) {
        flood.insert(flood.end(), {0xFF, 0xE1, 0x00, 0x03, 0x00});
    }
    jpeg.insert(jpeg.begin() + 2, flood.begin(), flood.end());
    WriteBytes(f.Path("flood.jpg"), jpeg);
    f.Load("flood.jpg");
    EXPECT_EQ(f.doc.Work().Width(), 8);
    EXPECT_NE(f.doc.MetadataWarning().find("198976 metadata segments beyond the first 1024"),
              std::string::npos)
        << f.doc.MetadataWarning();
    f.Save("out.jpg");
}
