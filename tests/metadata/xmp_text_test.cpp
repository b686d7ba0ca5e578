// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The XMP packet changed as text: only the values of the pixel properties, every other
// byte as it was.
#include <gtest/gtest.h>

#include "metadata/xmp_text.h"

using namespace tonvik;

namespace {

// Written the way some tools do: single quotes, tabs, CRLF, a comment, an empty property,
// a toolkit name of its own, padding before the trailer.
const std::string kOddPacket =
    "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\r\n"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/' x:xmptk='Camera Firmware 1.0'>\r\n"
    "<!-- written by the camera -->\r\n"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\r\n"
    " <rdf:Description rdf:about=''\txmlns:dc='http://purl.org/dc/elements/1.1/'\r\n"
    "   xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmp:Label=''\r\n"
    "   xmlns:xapMM='http://ns.adobe.com/xap/1.0/mm/' xapMM:DocumentID='adobe:docid:1'>\r\n"
    "  <dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Morze</rdf:li></rdf:Alt></dc:title>\r\n"
    " </rdf:Description>\r\n"
    "</rdf:RDF>\r\n"
    "</x:xmpmeta>\r\n" +
    std::string(64, ' ') + "\r\n<?xpacket end='w'?>";

// Wraps a description in a small packet with `padding` spaces between the XMP and the trailer. The
// tests vary that number to state how much padding must be left after a change.
std::string WithPixels(const std::string& description, std::size_t padding = 20) {
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>" +
           description + "</rdf:RDF></x:xmpmeta>" + std::string(padding, ' ') +
           "<?xpacket end='w'?>";
}

} // namespace

TEST(XmpText, PacketWithoutPixelPropertiesStaysByteForByte) {
    // The function returns an optional, and an empty one does not equal a string, so this also
    // checks that a packet with nothing to change counts as handled.
    EXPECT_EQ(SetXmpPixelProperties(kOddPacket, 640, 480), kOddPacket);
    EXPECT_FALSE(XmpDeclaresEntities(kOddPacket));
}

// `name` becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct PixelCase {
    const char* name;
    std::string in, out; // rdf:Description as read, and as it must be written for 640 x 480
};

class XmpPixels : public ::testing::TestWithParam<PixelCase> {};

// The first case keeps the quotes and the spaces around "=". The second binds the TIFF namespace
// to the prefix T, so properties must be matched by namespace; it also resets Orientation to 1,
// drops the spaces around 4000 and leaves the word "Orientation" alone where it is the value of
// Make. The third needs no change.
INSTANTIATE_TEST_SUITE_P(
    Forms, XmpPixels,
    ::testing::Values(PixelCase{"Attributes",
                                "<rdf:Description xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
                                "exif:PixelXDimension=\"4000\"\n exif:PixelYDimension = '3000'/>",
                                "<rdf:Description xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
                                "exif:PixelXDimension=\"640\"\n exif:PixelYDimension = '480'/>"},
                      PixelCase{
                          "ElementsUnderAnotherPrefix",
                          "<rdf:Description xmlns:T='http://ns.adobe.com/tiff/1.0/'>"
                          "<T:Orientation>6</T:Orientation><T:ImageWidth> 4000 </T:ImageWidth>"
                          "<T:ImageLength>3000</T:ImageLength><T:Make>Orientation</T:Make>"
                          "</rdf:Description>",
                          "<rdf:Description xmlns:T='http://ns.adobe.com/tiff/1.0/'>"
                          "<T:Orientation>1</T:Orientation><T:ImageWidth>640</T:ImageWidth>"
                          "<T:ImageLength>480</T:ImageLength><T:Make>Orientation</T:Make>"
                          "</rdf:Description>"},
                      PixelCase{"AlreadyRight",
                                "<rdf:Description xmlns:tiff='http://ns.adobe.com/tiff/1.0/' "
                                "tiff:Orientation='1' tiff:ImageWidth='640'/>",
                                "<rdf:Description xmlns:tiff='http://ns.adobe.com/tiff/1.0/' "
                                "tiff:Orientation='1' tiff:ImageWidth='640'/>"}),
    [](const auto& info) { return info.param.name; });

TEST_P(XmpPixels, OnlyTheValuesChangeAndThePaddingKeepsTheLength) {
    const std::string in = WithPixels(GetParam().in);
    const std::optional<std::string> out = SetXmpPixelProperties(in, 640, 480);
    ASSERT_TRUE(out);
    // What the values lose, the padding gains. In "Attributes" 4000 becomes 640 and 3000 becomes
    // 480, two characters fewer, so 22 spaces are expected; "ElementsUnderAnotherPrefix" loses
    // four and gets 24.
    EXPECT_EQ(*out, WithPixels(GetParam().out, 20 + GetParam().in.size() - GetParam().out.size()));
    EXPECT_EQ(out->size(), in.size());
}

TEST(XmpText, FormsOnlyAParserCanChangeAreLeftToIt) {
    // A value nested in rdf:value, a name without a prefix that relies on a default namespace, and
    // an empty element with no value to overwrite.
    for (const char* description :
         {"<rdf:Description xmlns:tiff='http://ns.adobe.com/tiff/1.0/'><tiff:ImageWidth "
          "rdf:parseType='Resource'><rdf:value>4000</rdf:value></tiff:ImageWidth>"
          "</rdf:Description>",
          "<rdf:Description><Orientation xmlns='http://ns.adobe.com/tiff/1.0/'>6</Orientation>"
          "</rdf:Description>",
          "<rdf:Description xmlns:exif='http://ns.adobe.com/exif/1.0/'><exif:PixelXDimension/>"
          "</rdf:Description>"}) {
        // An empty result means the text edit declines the packet; a packet without such
        // properties comes back unchanged instead.
        EXPECT_FALSE(SetXmpPixelProperties(WithPixels(description), 640, 480)) << description;
    }
}

TEST(XmpText, EntityDeclarationsAreFoundInAnyEncoding) {
    // Entity b repeats a eight times, so the short reference &b; would expand to 64 letters.
    const std::string bomb = "<?xpacket begin=''?><!DOCTYPE x [<!ENTITY a 'aaaaaaaa'>"
                             "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>]><x:xmpmeta>&b;</x:xmpmeta>";
    EXPECT_TRUE(XmpDeclaresEntities(bomb));
    // A declaration counts even outside a DOCTYPE, and also when it names an external file.
    EXPECT_TRUE(XmpDeclaresEntities("<x><!ENTITY e SYSTEM 'file:///etc/passwd'></x>"));
    std::string utf16;
    // Each ASCII character followed by a zero byte is UTF-16, low byte first. No byte order mark
    // is added, and a plain byte search for "<!ENTITY" would miss the declaration.
    for (const char c : bomb) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_TRUE(XmpDeclaresEntities(utf16));
}
