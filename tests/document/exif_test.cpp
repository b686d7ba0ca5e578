// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// EXIF as cameras write it, through loading and saving: the block is changed where it
// lies, so the maker note's own offsets stay right; what does not hold is taken out with a
// warning; the thumbnail's picture does not survive.
#include <fstream>

#include <gtest/gtest.h>

#include "document/document.h"
#include "files/file_io.h"
#include "support/exif_fixtures.h"
#include "support/jpeg_png_fixtures.h"
#include "support/metadata_fixtures.h"
#include "support/temp_dir.h"

using namespace tonvik;
using namespace tonvik::document;
namespace tt = tonvik::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct ExifFile {
    tt::TempDir dir;
    Document doc;

    // A 40 x 24 JPEG carrying `block`, loaded.
    void Load(const Bytes& block) {
        tt::JpegLayout layout;
        layout.width = 40;
        layout.height = 24;
        layout.pixel = [](int x, int y, std::uint8_t* s) { s[0] = s[1] = s[2] = x * 5 + y; };
        const std::string path = dir.File("in.jpg");
        const Bytes file = tt::WithExifSegment(tt::MakeJpeg(layout), block);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
        LoadPath(path);
    }
    void LoadPath(const std::string& path) {
        doc.SetFileName(path);
        ASSERT_EQ(doc.LoadPicture({}), Document::LoadResult::Loaded);
    }
    // Saves in `format`, loads what was saved and gives its EXIF block.
    Bytes SaveAndReload(SaveFormat format) {
        const std::string out = dir.File(format == SaveFormat::Jpeg ? "out.jpg" : "out.png");
        doc.SaveTo(format, out);
        saved = ReadFileBytes(out);
        LoadPath(out);
        return doc.Metadata().exif;
    }
    Bytes saved; // the whole file last saved
};

bool SameBytes(const Bytes& a, const Bytes& b, std::size_t at, std::size_t n) {
    return a.size() >= at + n && b.size() >= at + n &&
           std::equal(a.begin() + static_cast<std::ptrdiff_t>(at),
                      a.begin() + static_cast<std::ptrdiff_t>(at + n),
                      b.begin() + static_cast<std::ptrdiff_t>(at));
}

void Put16(Bytes& b, std::size_t at, std::uint16_t v, bool bigEndian) {
    b[at + (bigEndian ? 0 : 1)] = static_cast<std::uint8_t>(v >> 8);
    b[at + (bigEndian ? 1 : 0)] = static_cast<std::uint8_t>(v);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v, bool bigEndian) {
    Put16(b, at + (bigEndian ? 0 : 2), static_cast<std::uint16_t>(v >> 16), bigEndian);
    Put16(b, at + (bigEndian ? 2 : 0), static_cast<std::uint16_t>(v), bigEndian);
}

} // namespace

// Stored in orientation 6, turned right once more: orientation 1 and 40 x 24 are written
// into the entries where they were, the maker note keeps every byte and its place, and
// the thumbnail is gone from the file.
TEST(ExifInPlace, MakerNotesKeepTheirPlaceAndTheThumbnailIsGone) {
    for (const bool nikon : {false, true}) {
        for (const SaveFormat format : {SaveFormat::Jpeg, SaveFormat::Png}) {
            const std::string name = std::string(nikon ? "nikon" : "canon") +
                                     (format == SaveFormat::Jpeg ? " to jpeg" : " to png");
            const tt::CameraExif camera =
                nikon ? tt::NikonStyleExif(6, 40, 24) : tt::CanonStyleExif(6, 40, 24);
            ExifFile f;
            f.Load(camera.block);
            EXPECT_EQ(f.doc.MetadataWarning(), "") << name;
            EXPECT_EQ(f.doc.Work().Width(), 24) << name;
            f.doc.Apply(Operation::TurnRight, {});
            const Bytes exif = f.SaveAndReload(format);
            EXPECT_TRUE(SameBytes(exif, camera.block, camera.makerNoteAt, camera.makerNoteSize))
                << name;
            EXPECT_TRUE(SameBytes(exif, camera.block, 0, camera.ifd0)) << name;
            EXPECT_LE(exif.size(), camera.thumbnailIfd) << name;
            EXPECT_FALSE(tt::Contains(f.saved, camera.thumbnail)) << name;
            const std::string path = f.dir.File(format == SaveFormat::Jpeg ? "out.jpg" : "out.png");
            const tt::PhotoMetadata read = tt::ReadPhotoMetadata(path);
            EXPECT_EQ(read.orientation, 1) << name;
            EXPECT_EQ(read.pixelWidth, 40) << name;
            EXPECT_EQ(read.pixelHeight, 24) << name;
            EXPECT_FALSE(read.hasThumbnail) << name;
            EXPECT_EQ(read.gpsLatitude, "52/1 13/1 4000/100") << name;
        }
    }
}

// Bytes that something kept points into are never blanked, even when the thumbnail's
// entries claim them too; and a thumbnail that does not end the block leaves zeros.
TEST(ExifInPlace, ThumbnailBytesSharedWithKeptDataStay) {
    tt::CameraExif camera = tt::CanonStyleExif(1, 40, 24);
    // The thumbnail now claims the whole maker note as well as its own bytes.
    Bytes block = camera.block;
    const std::size_t offsetField = camera.thumbnailIfd + 2 + 12 * 1 + 8;
    const std::size_t lengthField = camera.thumbnailIfd + 2 + 12 * 2 + 8;
    Put32(block, offsetField, static_cast<std::uint32_t>(camera.makerNoteAt), false);
    Put32(block, lengthField, static_cast<std::uint32_t>(block.size() - camera.makerNoteAt), false);
    block.insert(block.end(), {'k', 'e', 'e', 'p'}); // after the thumbnail, unknown to us
    ExifFile f;
    f.Load(block);
    const Bytes exif = f.SaveAndReload(SaveFormat::Jpeg);
    EXPECT_TRUE(SameBytes(exif, block, camera.makerNoteAt, camera.makerNoteSize));
    EXPECT_FALSE(tt::Contains(exif, camera.thumbnail));
    ASSERT_EQ(exif.size(), block.size());
    EXPECT_TRUE(SameBytes(exif, block, block.size() - 4, 4));
}

struct DamageCase {
    const char* name;
    void (*damage)(tt::CameraExif&);
    const char* warning; // "" for none
    bool kept;           // the rest of the block is kept
    bool gps;            // GPS survives
};

// Damage found in real photos and in made-up ones: what does not hold is taken out and
// said so; the camera, the maker note and what else holds stay.
TEST(ExifInPlace, DamageIsTakenOutWithAWarning) {
    const DamageCase cases[] = {
        {"IFD0 claims 65535 entries",
         [](tt::CameraExif& c) { Put16(c.block, c.ifd0, 0xFFFF, false); },
         "The picture's EXIF data cannot be read (IFD0 claims 65535 entries", false, false},
        {"GPS directory claims 65535 entries",
         [](tt::CameraExif& c) { Put16(c.block, c.gpsIfd, 0xFFFF, false); },
         "The picture's EXIF data is damaged (the GPS directory claims 65535 entries", true, false},
        {"GPS pointer beyond the block",
         [](tt::CameraExif& c) { Put32(c.block, c.gpsPointer, 0x7FFFFFF0, false); },
         "(the GPS directory lies outside the block", true, false},
        {"interoperability pointer loops to its own directory",
         [](tt::CameraExif& c) {
             Put32(c.block, c.interopPointer, static_cast<std::uint32_t>(c.exifIfd), false);
         },
         "(the interoperability directory overlaps another directory", true, true},
        {"interoperability pointer loops to IFD0",
         [](tt::CameraExif& c) { Put32(c.block, c.interopPointer, 8, false); },
         "(the interoperability directory overlaps another directory", true, true},
        {"thumbnail chain loops to itself",
         [](tt::CameraExif& c) {
             Put32(c.block, c.thumbnailIfd + 2 + 12 * 3, static_cast<std::uint32_t>(c.thumbnailIfd),
                   false);
         },
         "", true, true},
        {"thumbnail chain loops to IFD0",
         [](tt::CameraExif& c) { Put32(c.block, c.thumbnailIfd + 2 + 12 * 3, 8, false); }, "", true,
         true},
    };
    for (const DamageCase& c : cases) {
        tt::CameraExif camera = tt::CanonStyleExif(6, 40, 24);
        c.damage(camera);
        ExifFile f;
        f.Load(camera.block);
        const std::string& warning = f.doc.MetadataWarning();
        if (*c.warning == '\0') {
            EXPECT_EQ(warning, "") << c.name;
        } else {
            EXPECT_NE(warning.find(c.warning), std::string::npos) << c.name << ": " << warning;
        }
        EXPECT_EQ(f.doc.Work().Width(), c.kept ? 24 : 40) << c.name;
        const Bytes exif = f.SaveAndReload(SaveFormat::Jpeg);
        EXPECT_EQ(f.doc.MetadataWarning(), "") << c.name; // what was saved holds
        EXPECT_EQ(exif.empty(), !c.kept) << c.name;
        if (c.kept) {
            EXPECT_TRUE(SameBytes(exif, camera.block, camera.makerNoteAt, camera.makerNoteSize))
                << c.name;
            const tt::PhotoMetadata read = tt::ReadPhotoMetadata(f.dir.File("out.jpg"));
            EXPECT_EQ(read.make, "Canon") << c.name;
            EXPECT_EQ(read.gpsLatitude.empty(), !c.gps) << c.name;
            EXPECT_FALSE(read.hasThumbnail) << c.name;
        }
    }
}
