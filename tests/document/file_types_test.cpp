// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/file_types.h"

#include <gtest/gtest.h>

using namespace tonvik::document;

TEST(FileTypes, AreFoundByTheLowerCasedExtensionOfTheFileName) {
    const FileType* jpeg = FindFileType("/photos/Holiday.JPEG");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->reader, Reader::Jpeg);
    EXPECT_EQ(jpeg->writer, SaveFormat::Jpeg);
    const FileType* icon = FindFileType("app.Ico");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->reader, Reader::Icon);
    EXPECT_FALSE(icon->writer) << "there is no icon writer";
    // Null is the answer both for an extension not in the table and for a name without one: the
    // dot in "folder.png/file" belongs to the folder, and "png" has no dot.
    for (const char* name : {"picture.gif", "README", "folder.png/file", "png"}) {
        EXPECT_EQ(FindFileType(name), nullptr) << name;
    }
}

TEST(FileTypes, ListTheirExtensionsForDialogsAndMessages) {
    // The arguments are the text before each extension, the separator, and the separator before
    // the last one. An icon can be read but not written, so .ico is missing from the second list.
    EXPECT_EQ(ReadExtensions("*", " ", " "), "*.jpg *.jpeg *.png *.bmp *.ico");
    EXPECT_EQ(WriteExtensions("", ", ", " or "), ".jpg, .jpeg, .png or .bmp");
}
