// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a photo carries besides its pixels: orientation applied on load, EXIF, XMP, IPTC
// and the ICC profile kept on save. The fixtures are written and read back with Exiv2.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "document/document.h"
#include "files/file_io.h"
#include "support/jpeg_png_fixtures.h"
#include "support/metadata_fixtures.h"
#include "support/temp_dir.h"

using namespace tonvik;
using namespace tonvik::document;
namespace tt = tonvik::testing;

namespace {

// Each pair of these colours is 510 apart in the summed channel distance that Nearest uses, so a
// pixel is still matched to its own quarter while its total error stays below 255.
constexpr TColor kRed = RGBColor(255, 0, 0), kGreen = RGBColor(0, 255, 0),
                 kBlue = RGBColor(0, 0, 255), kWhite = RGBColor(255, 255, 255);

// 32 x 16, four flat quarters: red, green on top, blue, white below.
void Quarters(int x, int y, std::uint8_t* s) {
    // The quarters meet at x = 16 and y = 8, multiples of the 8-pixel JPEG block, so no block of
    // brightness samples mixes two colours. For example (20, 3) lies in the top right quarter and
    // gives green.
    const TColor c = y < 8 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kWhite);
    s[0] = static_cast<std::uint8_t>(GetRValue(c));
    s[1] = static_cast<std::uint8_t>(GetGValue(c));
    s[2] = static_cast<std::uint8_t>(GetBValue(c));
}

// Width and height must agree with the thresholds in Quarters, or the four colours would no longer
// fill equal parts. The file has to come out without metadata, since one test compares against
// exactly that.
std::vector<std::uint8_t> QuartersJpeg() {
    tt::JpegLayout layout;
    layout.width = 32;
    layout.height = 16;
    layout.pixel = Quarters;
    return tt::MakeJpeg(layout);
}

// The sizes are those of the stored pixels, 32 x 16, whatever the orientation, so a sideways photo
// must have them exchanged when it is saved. The ICC profile and the XMP sizes are left unset;
// tests that need them fill them in.
tt::PhotoMetadata Photo(int orientation) {
    tt::PhotoMetadata m;
    m.orientation = orientation;
    m.dateTaken = "2024:05:17 14:03:22";
    m.make = "Tonvik Optics";
    m.model = "TX-1";
    m.copyright = "Anna Nowak";
    // Degrees, minutes and seconds as EXIF fractions: 4000/100 is 40 seconds. The tests compare
    // this as text, so the fraction must come back unreduced.
    m.gpsLatitude = "52/1 13/1 4000/100";
    m.pixelWidth = 32;
    m.pixelHeight = 16;
    m.xmpCreator = "Anna Nowak";
    m.iptcCopyright = "(c) Anna Nowak";
    m.hasThumbnail = true;
    return m;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps the bytes from newline translation. The stream is a temporary, so it is
    // flushed and closed at the end of this statement and the file can be reopened right after.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The nearest of the four quarter colours (JPEG blurs them a little).
TColor Nearest(TColor c) {
    TColor best = kRed;
    // The largest possible distance is 3 x 255 = 765, so the first colour always replaces this
    // start value.
    int bestDistance = 1 << 30;
    for (const TColor q : {kRed, kGreen, kBlue, kWhite}) {
        const int d = std::abs(GetRValue(c) - GetRValue(q)) +
                      std::abs(GetGValue(c) - GetGValue(q)) + std::abs(GetBValue(c) - GetBValue(q));
        // A pixel of (250, 8, 3) is 5 + 8 + 3 = 16 from red and 504 from white, so red wins. On a
        // tie the colour tried earlier stays.
        if (d < bestDistance) {
            best = q;
            bestDistance = d;
        }
    }
    return best;
}

// CornersOf and the orientation table fill this by position, so reordering the fields would
// silently change what both mean.
struct Corners {
    TColor topLeft, topRight, bottomLeft, bottomRight;
};

Corners CornersOf(const TBitmap& b) {
    // Samples are taken one pixel inside the border: for 32 x 16 at x = 1 and 30, y = 1 and 14,
    // each well within its quarter. The far positions follow the bitmap's own size, so a picture
    // turned to 16 x 32 needs no other code.
    const int r = b.Width() - 2, d = b.Height() - 2;
    return {Nearest(b.GetPixel(1, 1)), Nearest(b.GetPixel(r, 1)), Nearest(b.GetPixel(1, d)),
            Nearest(b.GetPixel(r, d))};
}

// Members are destroyed in reverse order, so the document goes before the directory it loaded
// from. Each test makes its own, which keeps files and settings of one case out of the next.
struct Loaded {
    tt::TempDir dir;
    Document doc;
    void Load(const std::string& name) { LoadPath(dir.File(name)); }
    void LoadPath(const std::string& path) {
        doc.SetFileName(path);
        // A fatal assertion needs a function returning void, and it ends only this function: after
        // a failed load the calling test still runs on.
        ASSERT_EQ(doc.LoadPicture({}), Document::LoadResult::Loaded);
    }
    // The quarters picture as a JPEG carrying `photo`'s metadata, loaded.
    void LoadPhoto(const std::string& name, const tt::PhotoMetadata& photo) {
        // The order matters: the JPEG must be on disk before metadata can be added to it, and
        // loading comes last so that the document sees both.
        WriteBytes(dir.File(name), QuartersJpeg());
        tt::WritePhotoMetadata(dir.File(name), photo);
        Load(name);
    }
};

// The search moves on by one byte after a match, so overlapping matches count too. The pattern is
// a std::string because it may hold a zero byte, as the ICC marker does.
std::size_t Count(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    std::size_t n = 0;
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), what.begin(), what.end())) != bytes.end(); ++it) {
        ++n;
    }
    return n;
}

} // namespace

// Width, height and corners describe the picture after loading, not as stored.
struct OrientationCase {
    int orientation;
    int width, height;
    Corners corners;
};

// Orientation 6 shows the stored picture turned a quarter clockwise: blue moves from bottom left
// to top left and red from top left to top right, giving 16 x 32 with blue, red over white, green.
// Orientations 5 to 8 exchange the sides. As the four colours differ, each orientation gives its
// own arrangement and no wrong turn can pass for the right one.
class LoadOrientation : public ::testing::TestWithParam<OrientationCase> {};

// The stored picture is red, green / blue, white; each orientation shows it upright.
INSTANTIATE_TEST_SUITE_P(
    AllEight, LoadOrientation,
    ::testing::Values(OrientationCase{1, 32, 16, {kRed, kGreen, kBlue, kWhite}},
                      OrientationCase{2, 32, 16, {kGreen, kRed, kWhite, kBlue}},
                      OrientationCase{3, 32, 16, {kWhite, kBlue, kGreen, kRed}},
                      OrientationCase{4, 32, 16, {kBlue, kWhite, kRed, kGreen}},
                      OrientationCase{5, 16, 32, {kRed, kBlue, kGreen, kWhite}},
                      OrientationCase{6, 16, 32, {kBlue, kRed, kWhite, kGreen}},
                      OrientationCase{7, 16, 32, {kWhite, kGreen, kBlue, kRed}},
                      OrientationCase{8, 16, 32, {kGreen, kWhite, kRed, kBlue}}),
    [](const auto& info) { return "Orientation" + std::to_string(info.param.orientation); });

TEST_P(LoadOrientation, JpegStandsUprightAndTheLogStaysEmpty) {
    const OrientationCase& c = GetParam();
    Loaded l;
    l.LoadPhoto("photo.jpg", Photo(c.orientation));
    const TBitmap& work = l.doc.Work();
    EXPECT_EQ(work.Width(), c.width);
    EXPECT_EQ(work.Height(), c.height);
    EXPECT_EQ(work.GetPixelFormat(), PixelFormat::pf24bit);
    const Corners got = CornersOf(work);
    EXPECT_EQ(got.topLeft, c.corners.topLeft);
    EXPECT_EQ(got.topRight, c.corners.topRight);
    EXPECT_EQ(got.bottomLeft, c.corners.bottomLeft);
    EXPECT_EQ(got.bottomRight, c.corners.bottomRight);
    // Turning the picture on load is not an edit, so it must leave no line in the log, and a
    // readable EXIF block must raise no warning.
    EXPECT_EQ(l.doc.Log().Text(), "");
    EXPECT_EQ(l.doc.MetadataWarning(), "");
}

TEST(LoadMetadata, PngExifOrientationIsApplied) {
    Loaded l;
    tt::PngLayout layout;
    layout.width = 32;
    layout.height = 16;
    // PNG samples are 16 bits wide here while Quarters writes bytes, hence the detour through a
    // small array. The copy widens without scaling: 255 stays 255.
    layout.pixel = [](int x, int y, std::uint16_t* s) {
        std::uint8_t rgb[3];
        Quarters(x, y, rgb);
        std::copy(rgb, rgb + 3, s);
    };
    TBitmap picture;
    const std::vector<std::uint8_t> plain = tt::MakePng(layout);
    // The bare picture is decoded first and then encoded again with an EXIF block, so the
    // orientation can only come from that block.
    DecodePng(plain.data(), plain.size(), PngTarget::Natural, picture);
    ImageMetadata exif;
    exif.exif = tt::MakeExifBlock(Photo(6));
    WriteBytes(l.dir.File("photo.png"), EncodePng(picture, false, &exif));
    l.Load("photo.png");
    const Corners got = CornersOf(l.doc.Work());
    // The two corners alone would also fit orientation 4, which has blue top left and green bottom
    // right too. The width of 16 tells the two apart.
    EXPECT_EQ(l.doc.Work().Width(), 16);
    EXPECT_EQ(got.topLeft, kBlue);
    EXPECT_EQ(got.bottomRight, kGreen);
}

TEST(LoadMetadata, WithoutMetadataThePictureIsAsDecoded) {
    const std::vector<std::uint8_t> jpeg = QuartersJpeg();
    TBitmap plain, withMetadata;
    ImageMetadata metadata;
    DecodeJpeg(jpeg.data(), jpeg.size(), plain);
    // Asking for metadata must not change the pixels, so the same bytes are decoded with and
    // without the extra argument.
    DecodeJpeg(jpeg.data(), jpeg.size(), withMetadata, &metadata);
    EXPECT_TRUE(metadata.Empty());
    // Fatal, because the loop below reads the same rows from both bitmaps and must not run past
    // the shorter one.
    ASSERT_EQ(plain.Height(), withMetadata.Height());
    for (int y = 0; y < plain.Height(); ++y) {
        EXPECT_EQ(0, std::memcmp(plain.ScanLine(y), withMetadata.ScanLine(y), plain.Stride()));
    }
}

TEST(LoadMetadata, DamagedExifStillOpensAsStoredWithAWarning) {
    std::vector<std::uint8_t> jpeg = QuartersJpeg();
    // The explicit lengths keep the zero bytes, at which a plain C string would end. A TIFF header
    // begins with II or MM; XX is neither, so the block is recognised as EXIF but cannot be read.
    const std::string segment =
        std::string("\xFF\xE1\x00\x12", 4) + std::string("Exif\0\0", 6) + "XX*\x01garbage!";
    // The first two bytes of a JPEG are its start marker, which must stay in front; the segment
    // goes right behind it.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    Loaded l;
    WriteBytes(l.dir.File("broken.jpg"), jpeg);
    l.Load("broken.jpg");
    EXPECT_EQ(l.doc.Work().Width(), 32);
    EXPECT_NE(l.doc.MetadataWarning().find("EXIF"), std::string::npos) << l.doc.MetadataWarning();
    // The unreadable block is dropped at load rather than carried along, so the save below has no
    // EXIF to pass on and the camera make reads back empty.
    EXPECT_TRUE(l.doc.Metadata().exif.empty());
    l.doc.SaveTo(SaveFormat::Jpeg, l.dir.File("out.jpg"));
    EXPECT_EQ(tt::ReadPhotoMetadata(l.dir.File("out.jpg")).make, "");
}

// Parameterised tests run under the name JpegAndPng/SaveMetadata, so they stay apart from the
// plain SaveMetadata tests further down, which do not use this class.
class SaveMetadata : public ::testing::TestWithParam<SaveFormat> {};
INSTANTIATE_TEST_SUITE_P(JpegAndPng, SaveMetadata,
                         ::testing::Values(SaveFormat::Jpeg, SaveFormat::Png),
                         [](const auto& info) {
                             return info.param == SaveFormat::Jpeg ? "Jpeg" : "Png";
                         });

// A portrait photo from a camera, brightened and saved: what it said about itself stays,
// what described the old pixels is brought up to date.
TEST_P(SaveMetadata, JpegPhotoKeepsItsTagsWithOrientationOneNewSizeAndNoThumbnail) {
    Loaded l;
    tt::PhotoMetadata photo = Photo(6);
    photo.icc = tt::MakeIccProfile(3000);
    l.LoadPhoto("photo.jpg", photo);
    // Brightness reads only the first of the four field texts. The edit makes the pixels differ
    // from those the thumbnail was made from.
    l.doc.Apply(Operation::Brightness, {"20", "0", "0", "0"});
    const std::string out = l.dir.File(GetParam() == SaveFormat::Jpeg ? "out.jpg" : "out.png");
    l.doc.SaveTo(GetParam(), out);

    const tt::PhotoMetadata saved = tt::ReadPhotoMetadata(out);
    // The pixels were already turned on load. Keeping 6 here would make a viewer turn them a
    // second time; for the same reason the stored 32 x 16 must now read 16 x 32.
    EXPECT_EQ(saved.orientation, 1);
    EXPECT_EQ(saved.pixelWidth, 16);
    EXPECT_EQ(saved.pixelHeight, 32);
    EXPECT_FALSE(saved.hasThumbnail);
    EXPECT_EQ(saved.dateTaken, photo.dateTaken);
    EXPECT_EQ(saved.make, photo.make);
    EXPECT_EQ(saved.model, photo.model);
    EXPECT_EQ(saved.copyright, photo.copyright);
    EXPECT_EQ(saved.gpsLatitude, photo.gpsLatitude);
    EXPECT_EQ(saved.xmpCreator, photo.xmpCreator);
    EXPECT_EQ(saved.icc, photo.icc);
    if (GetParam() == SaveFormat::Jpeg) {
        EXPECT_EQ(saved.iptcCopyright, photo.iptcCopyright);
    }
    // Loading what was saved shows it as it was saved: upright already.
    l.LoadPath(out);
    EXPECT_EQ(l.doc.Work().Width(), 16);
}

// Resized to a picture taller than wide: the XMP sizes state the new width and height,
// each on its own side.
TEST_P(SaveMetadata, XmpStatesTheNewWidthAndHeightAfterAResize) {
    Loaded l;
    tt::PhotoMetadata photo = Photo(1);
    photo.xmpWidth = 32;
    photo.xmpHeight = 16;
    l.LoadPhoto("photo.jpg", photo);
    // Resize takes its width from the second field and its height from the third. Going from 32 x
    // 16 to 12 x 20 swaps which side is longer, so exchanged or stale values would show.
    l.doc.Apply(Operation::Resize, {"0", "12", "20", "0"});
    const std::string out = l.dir.File(GetParam() == SaveFormat::Jpeg ? "out.jpg" : "out.png");
    l.doc.SaveTo(GetParam(), out);
    const tt::PhotoMetadata saved = tt::ReadPhotoMetadata(out);
    EXPECT_EQ(saved.xmpWidth, 12);
    EXPECT_EQ(saved.xmpHeight, 20);
    EXPECT_EQ(saved.pixelWidth, 12);
    EXPECT_EQ(saved.pixelHeight, 20);
    EXPECT_EQ(saved.xmpCreator, photo.xmpCreator);
}

// The saved pixels are RGB: a grey or CMYK profile would misdescribe them and is left out.
TEST_P(SaveMetadata, OnlyAnRgbProfileIsKept) {
    // ICC colour space signatures are four bytes long, so RGB is padded with a space.
    const std::pair<const char*, bool> cases[] = {{"RGB ", true}, {"GRAY", false}, {"CMYK", false}};
    for (const auto& [space, kept] : cases) {
        Loaded l;
        tt::PhotoMetadata photo = Photo(1);
        photo.icc = tt::MakeIccProfile(600, space);
        l.LoadPhoto("photo.jpg", photo);
        const std::string out = l.dir.File(GetParam() == SaveFormat::Jpeg ? "out.jpg" : "out.png");
        l.doc.SaveTo(GetParam(), out);
        const tt::PhotoMetadata saved = tt::ReadPhotoMetadata(out);
        // Refusing a profile must cost nothing else: the EXIF make is still expected when the
        // profile is gone.
        EXPECT_EQ(saved.icc, kept ? photo.icc : std::vector<std::uint8_t>{}) << space;
        EXPECT_EQ(saved.make, photo.make) << space;
    }
}

TEST(SaveMetadata, PngProfileAndExifReachPngAndJpeg) {
    Loaded l;
    tt::PhotoMetadata photo;
    photo.make = "Scanner";
    photo.icc = tt::MakeIccProfile(1000);
    ImageMetadata m;
    m.exif = tt::MakeExifBlock(photo);
    m.icc = photo.icc;
    TBitmap picture;
    picture.Allocate(4, 3, PixelFormat::pf24bit);
    WriteBytes(l.dir.File("in.png"), EncodePng(picture, false, &m));
    // The order matters: in.png is loaded first, and both outputs are saved from that document.
    // Reading in.png back as well shows that the fixture carried the data to begin with.
    for (const char* name : {"in.png", "out.png", "out.jpg"}) {
        if (std::string(name) != "in.png") {
            l.doc.SaveTo(std::string(name).ends_with("png") ? SaveFormat::Png : SaveFormat::Jpeg,
                         l.dir.File(name));
        } else {
            l.Load(name);
        }
        const tt::PhotoMetadata saved = tt::ReadPhotoMetadata(l.dir.File(name));
        EXPECT_EQ(saved.icc, photo.icc) << name;
        EXPECT_EQ(saved.make, "Scanner") << name;
    }
}

TEST(SaveMetadata, PngTextPhysicalSizeAndColourChunksSurvivePngToPng) {
    Loaded l;
    ImageMetadata m;
    // One entry of each text kind; the order, kind, key, text and language must all come back.
    m.texts = {{PngText::Kind::Text, "Title", "Zachód słońca", "", ""},
               {PngText::Kind::CompressedText, "Comment", std::string(500, 'z'), "", ""},
               {PngText::Kind::InternationalText, "Description", "Opis", "pl", "Opis"}};
    // Unit 1 means metres in PNG, so 11811 pixels per metre is about 300 per inch (11811 x
    // 0.0254).
    m.physical = PngPhysical{11811, 11811, 1};
    m.colour.srgbIntent = 0;
    TBitmap picture;
    picture.Allocate(3, 2, PixelFormat::pf24bit);
    WriteBytes(l.dir.File("in.png"), EncodePng(picture, false, &m));
    l.Load("in.png");
    l.doc.SaveTo(SaveFormat::Png, l.dir.File("out.png"));
    // The reference below is taken after this second load, so the values compared have been
    // through two writes and two reads.
    l.Load("out.png");
    const ImageMetadata& saved = l.doc.Metadata();
    ASSERT_EQ(saved.texts.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(saved.texts[i].kind, m.texts[i].kind);
        EXPECT_EQ(saved.texts[i].key, m.texts[i].key);
        EXPECT_EQ(saved.texts[i].text, m.texts[i].text);
        EXPECT_EQ(saved.texts[i].language, m.texts[i].language);
    }
    ASSERT_TRUE(saved.physical);
    EXPECT_EQ(saved.physical->x, 11811U);
    EXPECT_EQ(saved.physical->unit, 1);
    EXPECT_EQ(saved.colour.srgbIntent, 0);
}

TEST(SaveMetadata, LargeProfileIsSplitOverSeveralApp2SegmentsAndComesBackWhole) {
    Loaded l;
    tt::PhotoMetadata photo;
    photo.make = "Tonvik";
    photo.icc = tt::MakeIccProfile(150000);
    l.LoadPhoto("in.jpg", photo);
    EXPECT_EQ(l.doc.Metadata().icc, photo.icc);
    l.doc.SaveTo(SaveFormat::Jpeg, l.dir.File("out.jpg"));
    // A segment holds at most 65533 bytes after its length field, and 14 go to the marker text and
    // chunk numbers, leaving 65519. So 150000 bytes need three segments. The length 12 includes
    // the closing zero byte.
    EXPECT_EQ(Count(ReadFileBytes(l.dir.File("out.jpg")), std::string("ICC_PROFILE\0", 12)), 3U);
    EXPECT_EQ(tt::ReadPhotoMetadata(l.dir.File("out.jpg")).icc, photo.icc);
}

TEST(SaveMetadata, KeepOffWritesNone) {
    Loaded l;
    tt::PhotoMetadata photo = Photo(1);
    photo.icc = tt::MakeIccProfile(500);
    l.LoadPhoto("in.jpg", photo);
    // Switched off after loading, so the document already holds the metadata and it is the save
    // that must leave it out.
    l.doc.SetKeepMetadata(false);
    l.doc.SaveTo(SaveFormat::Jpeg, l.dir.File("out.jpg"));
    l.doc.SaveTo(SaveFormat::Png, l.dir.File("out.png"));
    for (const char* name : {"out.jpg", "out.png"}) {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(l.dir.File(name));
        // Both files are searched for the block names of both formats, and for the camera make in
        // case the text ended up somewhere else.
        for (const char* block : {"Exif", "eXIf", "ICC_PROFILE", "iCCP", "Tonvik Optics"}) {
            EXPECT_EQ(Count(bytes, block), 0U) << name << " " << block;
        }
    }
}
